/*
 * Drives the source and repository choosers and the call number dialog with synthetic clicks and
 * key presses, then checks what they leave in their public fields and in the global family tree.
 * The fixture sets the language to English and starts a fresh tree; its helpers fill that tree,
 * show a dialog and read its rows. Records are added before a dialog is built, because its rows
 * come from the tree. Dialogs are opened with show(), which returns at once, so the test can act
 * on them and still read their results after they have closed.
 */
#include "records/sources/EditCallNumberForm.h"
#include "records/sources/NewOrSelectForms.h"

#include "controls/WexoListBox.h"
#include "model/FamTree.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "settings/Language.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tuvo {
namespace {

// The registration is a side effect of initializing this constant while the program sets up its
// statics; the value itself is not read here.
const bool famTreeResetRegistered = test::addGlobalReset(&FreeFamTree);

class SourceDialogsTest : public test::TuvoTest {
protected:
    // Expected rows such as "untitled repository" are compared as English text. Two tests end in
    // German, so the language has to be set again here for the test that follows.
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        NewFamTree();
    }
    // The record is not added to a list here, yet the chooser shows it and the counts include it:
    // constructing a TSource enters it into FAMtree, which must therefore exist first.
    static TSource* addSource(const QString& title)
    {
        auto* src = new TSource;
        src->title = QStringList{title};
        src->Abbr = title;
        return src;
    }
    static TRepository* addRepository(const QString& name)
    {
        auto* repo = new TRepository;
        repo->name = name;
        return repo;
    }
    // Qt gives keyboard focus only to widgets of the active window, so the focus checks need this
    // wait. ASSERT_TRUE leaves just this helper when it fails; the calling test runs on with the
    // failure recorded.
    static void showActive(QDialog& dialog)
    {
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    static QStringList rows(const TRecordNewOrSelectForm& dialog)
    {
        QStringList texts;
        for (int i = 0; i < dialog.ListBox->count(); ++i)
            texts << dialog.ListBox->item(i)->text();
        return texts;
    }
};

// How each way of ending the dialogs comes out: focus and default button on opening, what
// Enter does there and after entering the title field, Cancel, Escape and the close box.
TEST_F(SourceDialogsTest, FocusDefaultButtonsAndEndings)
{
    // Created in reverse alphabetical order, so that "first" means the first row shown and not the
    // oldest record.
    TSource* beta = addSource(QStringLiteral("beta register"));
    TSource* alpha = addSource(QStringLiteral("Alpha register"));
    // The unnamed repository is older, but the chooser sorts it by its placeholder: "City archive"
    // comes before "untitled repository" and is the first row.
    addRepository(QString());
    TRepository* archive = addRepository(QStringLiteral("City archive"));

    enum class Do { Enter, EnterInTitle, ClickRowThenEnter, Cancel, Escape, CloseBox };
    // listFocused and selectDefault describe the dialog as it opens, before the action; result
    // describes it after closing.
    struct Case {
        const char* what;
        bool sources; // the source dialog, else the repository dialog
        Do action;
        bool listFocused, selectDefault;
        const char* result; // "first": the first row's record; "new": a new record; "": none
    } cases[] = {
        {"source: Enter selects the first source", true, Do::Enter, true, true, "first"},
        {"source: Enter in the title creates", true, Do::EnterInTitle, true, true, "new"},
        {"source: Cancel", true, Do::Cancel, true, true, ""},
        {"source: Escape", true, Do::Escape, true, true, ""},
        {"source: close box", true, Do::CloseBox, true, true, ""},
        {"repository: Enter creates", false, Do::Enter, false, false, "new"},
        {"repository: a clicked row is selected by Enter", false, Do::ClickRowThenEnter, false, false,
         "first"},
        {"repository: close box", false, Do::CloseBox, false, false, ""},
        {"repository: Cancel", false, Do::Cancel, false, false, ""},
    };
    // The tree is not renewed between cases, so created records stay and the counts are taken
    // afresh for each case. The first rows stay the same all the same: "Church book" sorts after
    // "Alpha register", and "Parish office" after "City archive".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int sourcesBefore = FAMtree->SOURces->count();
        const int repositoriesBefore = FAMtree->REPOsitories->count();
        std::unique_ptr<TRecordNewOrSelectForm> dialog;
        if (c.sources)
            dialog = std::make_unique<TSourceNewOrSelectForm>();
        else
            dialog = std::make_unique<TRepoNewOrSelectForm>();
        showActive(*dialog);
        EXPECT_EQ(dialog->ListBox->hasFocus(), c.listFocused);
        EXPECT_EQ(dialog->EditTitle->hasFocus(), !c.listFocused);
        EXPECT_EQ(dialog->SelectButton->isDefault(), c.selectDefault);
        // Select is enabled exactly where it is the default button. The repository chooser opens
        // without a selected row, so it starts with Create instead.
        EXPECT_EQ(dialog->SelectButton->isEnabled(), c.selectDefault);
        EXPECT_EQ(dialog->CreateButton->isDefault(), !c.selectDefault);
        switch (c.action) {
        case Do::Enter:
            // For sources the text is empty and no key is sent, so Return goes to the focused
            // list. For repositories the title has the focus and receives both the name and
            // Return.
            QTest::keyClicks(dialog->EditTitle, c.sources ? QString() : QStringLiteral("Parish office"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        case Do::EnterInTitle:
            QTest::mouseClick(dialog->EditTitle, Qt::LeftButton);
            // Entering the field is enough to move the default button; nothing has been typed yet.
            EXPECT_TRUE(dialog->CreateButton->isDefault());
            EXPECT_FALSE(dialog->SelectButton->isDefault());
            QTest::keyClicks(dialog->EditTitle, QStringLiteral("Church book"));
            QTest::keyClick(dialog->EditTitle, Qt::Key_Return);
            break;
        case Do::ClickRowThenEnter: {
            // visualItemRect answers in viewport coordinates, so the click must go to the viewport
            // and not to the list widget around it.
            const QRect first = dialog->ListBox->visualItemRect(dialog->ListBox->item(0));
            QTest::mouseClick(dialog->ListBox->viewport(), Qt::LeftButton, {}, first.center());
            EXPECT_TRUE(dialog->SelectButton->isDefault());
            EXPECT_TRUE(dialog->SelectButton->isEnabled());
            QTest::keyClick(dialog->ListBox, Qt::Key_Return);
            break;
        }
        case Do::Cancel:
            QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
            break;
        case Do::Escape:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            break;
        case Do::CloseBox:
            dialog->close();
            break;
        }
        EXPECT_FALSE(dialog->isVisible());
        // The downcast relies on c.sources having picked the constructed type above; a further
        // kind of dialog would need a branch in both places.
        TRecord* result = c.sources
                              ? static_cast<TRecord*>(static_cast<TSourceNewOrSelectForm&>(*dialog).source)
                              : static_cast<TRepoNewOrSelectForm&>(*dialog).repository;
        const QString expected = QString::fromLatin1(c.result);
        // For "new" this only rules out the known records; the counts below show that exactly one
        // was added.
        if (expected == QLatin1String("first"))
            EXPECT_EQ(result, c.sources ? static_cast<TRecord*>(alpha) : static_cast<TRecord*>(archive));
        else if (expected == QLatin1String("new"))
            EXPECT_TRUE(result && result != alpha && result != beta && result != archive);
        else
            EXPECT_EQ(result, nullptr);
        // The bool adds 0 or 1: a created source raises the source count by one and leaves the
        // repositories alone, and a cancelled dialog changes neither.
        EXPECT_EQ(FAMtree->SOURces->count(), sourcesBefore + (c.sources && expected == QLatin1String("new")));
        EXPECT_EQ(FAMtree->REPOsitories->count(),
                  repositoriesBefore + (!c.sources && expected == QLatin1String("new")));
    }
}

TEST_F(SourceDialogsTest, ListsInAlphabeticalOrderAndCreatesFromTheTitle)
{
    addSource(QStringLiteral("beta register"));
    addSource(QStringLiteral("Alpha register"));
    addRepository(QStringLiteral("Zeta library"));
    addRepository(QString());
    {
        TSourceNewOrSelectForm dialog;
        showActive(dialog);
        EXPECT_EQ(rows(dialog), (QStringList{"Alpha register", "beta register"}));
        test::saveScreenshot(dialog.grab().toImage(), QStringLiteral("source-chooser-en"));
        QTest::mouseClick(dialog.EditTitle, Qt::LeftButton);
        QTest::keyClicks(dialog.EditTitle, QStringLiteral("Census 1900"));
        QTest::mouseClick(dialog.CreateButton, Qt::LeftButton);
        // Stops the test here on null, since the next lines dereference the pointer.
        ASSERT_NE(dialog.source, nullptr);
        // The one typed text fills both the abbreviation and the title, the latter as a single
        // line.
        EXPECT_EQ(dialog.source->Abbr, QStringLiteral("Census 1900"));
        EXPECT_EQ(dialog.source->title, QStringList{QStringLiteral("Census 1900")});
        EXPECT_TRUE(FAMtree->Touched());
    }
    {
        TSourceNewOrSelectForm dialog;
        showActive(dialog);
        // The order ignores case: by character code the capital C of "Census 1900" would come
        // before the small b of "beta register".
        EXPECT_EQ(rows(dialog), (QStringList{"Alpha register", "beta register", "Census 1900"}));
    }
    {
        TRepoNewOrSelectForm dialog;
        showActive(dialog);
        EXPECT_EQ(rows(dialog), (QStringList{"untitled repository", "Zeta library"}));
        EXPECT_EQ(dialog.ListBox->selectedItems().size(), 0);
        test::saveScreenshot(dialog.grab().toImage(), QStringLiteral("repository-chooser-en"));
    }
    // The switch comes before the dialogs are constructed, so that they are built with German
    // texts.
    setLanguage(lngGERMAN);
    TRepoNewOrSelectForm german;
    showActive(german);
    // The window is wide enough for its caption in a title bar, also the long German one.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    EXPECT_GT(german.width(), QFontMetrics(titleFont).horizontalAdvance(german.windowTitle()) + 100);
    test::saveScreenshot(german.grab().toImage(), QStringLiteral("repository-chooser-de"));
    TSourceNewOrSelectForm germanSources;
    showActive(germanSources);
    test::saveScreenshot(germanSources.grab().toImage(), QStringLiteral("source-chooser-de"));
}

TEST_F(SourceDialogsTest, NoSourcesOpensOnTheTitleField)
{
    TSourceNewOrSelectForm dialog;
    showActive(dialog);
    // With sources in the tree the list would have the focus; an empty list has no row that Enter
    // could select.
    EXPECT_TRUE(dialog.EditTitle->hasFocus());
    EXPECT_FALSE(dialog.SelectButton->isEnabled());
    // Select without a row does nothing.
    dialog.SelectButton->click();
    // QAbstractButton::click() has no effect on a disabled button, so the dialog stays open.
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(SourceDialogsTest, CallNumberDialog)
{
    TEditCallNumberForm dialog;
    EXPECT_EQ(dialog.MediaType->count(), 14);
    EXPECT_EQ(dialog.mediaType(), smtUnknown);
    EXPECT_EQ(dialog.MediaType->currentText(), QStringLiteral("other"));
    QStringList shown;
    for (int i = 0; i < dialog.MediaType->count(); ++i)
        shown << dialog.MediaType->itemText(i);
    // The entries are ordered by their displayed text, which depends on the language. A combo box
    // index is therefore no media type; the type has to be read through mediaType().
    QStringList sorted = shown;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    EXPECT_EQ(shown, sorted);

    dialog.setCallNumber(QStringLiteral("M-12"), smtMap);
    EXPECT_EQ(dialog.MediaType->currentText(), QStringLiteral("Map"));
    showActive(dialog);
    test::saveScreenshot(dialog.grab().toImage(), QStringLiteral("call-number-en"));
    // Escape confirms like the one button.
    QTest::keyClick(dialog.Title, Qt::Key_Escape);
    // QDialog by itself answers Escape with reject(), so Accepted shows that this form treats the
    // key differently. The values set before showing must survive it.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Title->text(), QStringLiteral("M-12"));
    EXPECT_EQ(dialog.mediaType(), smtMap);

    TEditCallNumberForm enter;
    showActive(enter);
    QTest::keyClick(enter.Title, Qt::Key_Return);
    EXPECT_EQ(enter.result(), QDialog::Accepted);
    // Only the close box ends it without OK.
    TEditCallNumberForm closed;
    showActive(closed);
    closed.close();
    // Rejected is also the value a new QDialog starts with, so this shows that closing did not
    // turn it into Accepted.
    EXPECT_EQ(closed.result(), QDialog::Rejected);

    setLanguage(lngGERMAN);
    TEditCallNumberForm german;
    showActive(german);
    test::saveScreenshot(german.grab().toImage(), QStringLiteral("call-number-de"));
}

} // namespace
} // namespace tuvo
