/*
 * Drives the favourites dialogs and SaveBookmark against a saved list held by a recording main
 * window. The fixture installs a fake printer, scripted UI services, the window port and an empty
 * family tree, and takes them down again after each test. Tests fill main.savedOutputs, act on
 * real widgets through key and mouse events, and compare the list as "type:caption" strings. Modal
 * questions are answered from the side by a timer, so the answers must be queued before the action
 * that asks. After a change, changeNoted checks both the tree's modified mark and the window's
 * command update, and resets them.
 */
#include "chartwindow/options/BookmarkForms.h"
#include "charts/output/Bookmarks.h"
#include "chartwindow/GraphForm.h"
#include "model/FamTree.h"
#include "settings/Language.h"
#include "settings/ui/Confirm.h"
#include "tests/chartwindow/ChartWindowFakes.h"
#include "tests/uicore/UiFakes.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

namespace tuvo {
namespace {

// Answers each question dialog from a list (No once it is used up) and counts the questions.
class ScriptedQuestions {
public:
    ScriptedQuestions()
    {
        m_timer.setInterval(5);
        // A modal dialog blocks the code that opened it, but its own event loop still delivers
        // timer events, so the answer comes from here. The timer is a member, so the captured this
        // outlives every call.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The cast yields null when no modal widget is open and also when another kind of
            // dialog is on top, so the form for adding a favourite is neither clicked nor counted.
            auto* dialog = qobject_cast<TConfirmForm*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++asked;
            // The front answer is read before it is popped. With answers {true} and two questions,
            // the first gets Button1, the second Button2, and asked ends at 2.
            const bool yes = !answers.empty() && answers.front();
            if (!answers.empty())
                answers.pop_front();
            (yes ? dialog->Button1 : dialog->Button2)->click();
        });
        m_timer.start();
    }
    std::deque<bool> answers;
    int asked = 0;

private:
    QTimer m_timer;
};

// Builds the same text as saved() does for a chart favourite, so an expected list can be compared
// directly. Captions must be Latin-1.
QString entry(TGraphType kind, const char* caption)
{
    return GraphTypeName(kind) + u':' + QLatin1String(caption);
}

// An output that saves itself as a favourite of its kind.
class SavableOutput final : public test::FakeOutput {
public:
    explicit SavableOutput(TGraphType kind) { graphtype = kind; }
    std::unique_ptr<TBookmark> CreateBookmark() override
    {
        // The kind is read when the favourite is made, so it follows graphtype even if that was
        // changed after construction.
        return std::make_unique<TGraphOutputBookmark>(graphtype);
    }
};

class BookmarkFormsTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        installPrinterBackend(std::make_unique<test::FakePrinter>());
        auto services = std::make_unique<test::ScriptedUiServices>();
        // The plain pointer is taken before the move, because services is empty afterwards and the
        // installed object belongs to the installer.
        ui = services.get();
        installUiServices(std::move(services));
        installMainWindowPort(&main);
        NewFamTree();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the tree goes first, while the window port and the services are
        // still installed, and the port is cleared before the member main is destroyed.
        FreeFamTree();
        installMainWindowPort(nullptr);
        installUiServices(nullptr);
        installPrinterBackend(nullptr);
        TuvoTest::TearDown();
    }
    TBookmark& add(TGraphType kind, const char* caption)
    {
        auto bookmark = std::make_unique<TGraphOutputBookmark>(kind);
        bookmark->caption = QLatin1String(caption);
        main.savedOutputs.items.push_back(std::move(bookmark));
        // The local pointer is empty after the move, so the reference comes from the list. It
        // stays valid only while the favourite is in the list, and a replacing save or a delete
        // ends it.
        return *main.savedOutputs.items.back();
    }
    TBookmark& addBook(const char* caption)
    {
        auto bookmark = std::make_unique<TGraphBookBookmark>();
        bookmark->caption = QLatin1String(caption);
        main.savedOutputs.items.push_back(std::move(bookmark));
        return *main.savedOutputs.items.back();
    }
    QStringList saved() const
    {
        // Keeps the stored order, unlike rows(), which reads the sorted display. That lets a test
        // see which entry was removed and where a new one went.
        QStringList names;
        for (const auto& b : main.savedOutputs.items)
            names << b->TypeName() + u':' + b->caption;
        return names;
    }
    static QStringList rows(const QListWidget* list)
    {
        QStringList texts;
        for (int k = 0; k < list->count(); ++k)
            texts << list->item(k)->text();
        return texts;
    }
    // The tree is marked modified and the main window recomputed its commands since the last call.
    ::testing::AssertionResult changeNoted()
    {
        // Both values are read before they are reset, so the failure text can show them. A later
        // check that the tree is untouched relies on this reset.
        const bool touched = FAMtree->Touched();
        const int menus = main.enableMenus;
        TreeUntouch();
        main.enableMenus = 0;
        if (touched && menus > 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "touched " << touched << ", EnableMenus " << menus;
    }

    test::RecordingMainWindow main;
    test::ScriptedUiServices* ui = nullptr;
    ScriptedQuestions questions;
};

TEST_F(BookmarkFormsTest, EachKindIsListedOnItsTab)
{
    // Eight favourites go in but only five are expected on the tabs: gtNone, gtBookOfAncestors and
    // gtBookOfPersons appear on none, and the books tab shows just the entry made by addBook.
    add(gtNone, "none");
    add(gtAncestors, "Tree");
    add(gtAncestorsPage, "Page");
    add(gtAncestorsList, "List");
    add(gtUserDefinedPage, "Own page");
    add(gtBookOfAncestors, "Book of ancestors");
    add(gtBookOfPersons, "Book of persons");
    addBook("Book");
    TBookmarksForm form(bmReports);
    EXPECT_EQ(form.Tab->currentIndex(), 1);
    // "Tree" was added before "Page", so this order shows that the tab sorts by caption.
    EXPECT_EQ(rows(form.list(bmCharts)), (QStringList{"Page", "Tree"}));
    EXPECT_EQ(rows(form.list(bmReports)), (QStringList{"List", "Own page"}));
    EXPECT_EQ(rows(form.list(bmBooks)), QStringList{"Book"});
    // The buttons depend on the current row of their own tab: choosing a row among the charts
    // enables the chart buttons and leaves those of the reports disabled.
    EXPECT_FALSE(form.deleteButton(bmCharts)->isEnabled());
    form.list(bmCharts)->setCurrentRow(0);
    EXPECT_TRUE(form.deleteButton(bmCharts)->isEnabled());
    EXPECT_TRUE(form.renameButton(bmCharts)->isEnabled());
    EXPECT_FALSE(form.renameButton(bmReports)->isEnabled());
}

TEST_F(BookmarkFormsTest, ARenameMayRepeatANameAndSavingThenReplacesTheFirst)
{
    add(gtAncestors, "Smith");
    add(gtDescendants, "Jones");
    {
        TBookmarksForm form(bmCharts);
        form.show();
        QListWidget* list = form.list(bmCharts);
        list->setFocus();
        list->setCurrentRow(0); // "Jones", sorted
        QTest::keyClick(list, Qt::Key_F2);
        // F2 opens the item's editor as a child of the list's viewport, not of the list itself.
        // The assertion stops the test before the pointer is used.
        auto* editor = list->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Smith"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits the edit once the key is handled.
        QCoreApplication::processEvents();
        // Display row 0 was the second stored entry, so the rename had to find its favourite by
        // more than the row number. The stored order is unchanged, and two entries now share a
        // caption.
        EXPECT_EQ(saved(), (QStringList{entry(gtAncestors, "Smith"), entry(gtDescendants, "Smith")}));
        EXPECT_TRUE(changeNoted());
    }
    questions.answers = {true};
    SavableOutput report(gtIndiList);
    EXPECT_TRUE(SaveBookmark(main.savedOutputs, report, QStringLiteral("Smith")));
    // The first "Smith", the ancestors entry, is removed and the new one is appended, while the
    // second "Smith" stays. The match goes by caption alone, since the replaced entry was of
    // another kind.
    EXPECT_EQ(saved(), (QStringList{entry(gtDescendants, "Smith"), entry(gtIndiList, "Smith")}));
    EXPECT_EQ(questions.asked, 1);
    EXPECT_TRUE(changeNoted());
    // Declined: nothing changes.
    questions.answers = {false};
    EXPECT_FALSE(SaveBookmark(main.savedOutputs, report, QStringLiteral("Smith")));
    EXPECT_EQ(saved(), (QStringList{entry(gtDescendants, "Smith"), entry(gtIndiList, "Smith")}));
    EXPECT_FALSE(FAMtree->Touched());
}

TEST_F(BookmarkFormsTest, TheWindowSavesItsOutputUnderTheNameGiven)
{
    add(gtIndiList, "Everyone");
    TGraphForm window(std::make_unique<SavableOutput>(gtAncestors));
    window.show();
    window.RunBuilder();
    window.EndSetup();
    // Queued before the trigger, because trigger() returns only after the dialog has closed. The
    // function runs inside the dialog's event loop, types the name and confirms it.
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TBookmarkAddForm*>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        form->Edit1->selectAll();
        QTest::keyClicks(form->Edit1, QStringLiteral("Everyone"));
        QTest::keyClick(form->Edit1, Qt::Key_Return);
    });
    // "Everyone" is already taken by a list favourite, so confirming the name raises the question
    // whether to replace it. With Yes, the ancestors entry is all that remains.
    questions.answers = {true};
    window.action(QStringLiteral("AddBookmark"))->trigger();
    EXPECT_EQ(saved(), QStringList{entry(gtAncestors, "Everyone")});
    EXPECT_TRUE(changeNoted());
}

TEST_F(BookmarkFormsTest, DeletingAsksOnceAndDecliningKeepsEverything)
{
    add(gtAncestors, "Tree");
    addBook("Book");
    TBookmarksForm form(bmBooks);
    form.show();
    QListWidget* list = form.list(bmBooks);
    list->setCurrentRow(0);
    questions.answers = {false};
    // The mouse click and the Delete key further down take the same route: each asks one question,
    // so asked goes from 1 to 2.
    QTest::mouseClick(form.deleteButton(bmBooks), Qt::LeftButton);
    EXPECT_EQ(questions.asked, 1);
    EXPECT_EQ(rows(list), QStringList{"Book"});
    EXPECT_EQ(saved().size(), 2);
    EXPECT_FALSE(FAMtree->Touched());
    questions.answers = {true};
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(questions.asked, 2);
    EXPECT_TRUE(rows(list).isEmpty());
    EXPECT_EQ(saved(), QStringList{entry(gtAncestors, "Tree")});
    EXPECT_TRUE(changeNoted());
    // The list is empty now, so there is no current row and the button must be off again.
    EXPECT_FALSE(form.deleteButton(bmBooks)->isEnabled());
}

TEST_F(BookmarkFormsTest, Screenshots)
{
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    add(gtAncestors, "Ancestors of Ann Smith");
    // The ampersand and angle brackets would vanish if the text were read as a shortcut mark or as
    // rich text, so the picture shows whether the caption appears literally.
    add(gtDescendants, "Descendants of John Smith & Jane <Jones>");
    add(gtIndiList, "Everyone");
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        // The language is set before the forms are built, and both forms are built anew in each
        // round, so their texts come out in that language.
        setLanguage(language);
        const QString suffix = language == lngENGLISH ? QStringLiteral("en") : QStringLiteral("de");
        TBookmarksForm form(bmCharts);
        form.show();
        form.list(bmCharts)->setCurrentRow(0);
        // Lets pending layout and paint events run, so that the grabbed picture shows the finished
        // form.
        QCoreApplication::processEvents();
        test::saveScreenshot(form.grab().toImage(), QStringLiteral("favourites-") + suffix);
        SavableOutput output(gtAncestors);
        TBookmarkAddForm adding(output);
        adding.show();
        QCoreApplication::processEvents();
        test::saveScreenshot(adding.grab().toImage(), QStringLiteral("favourite-add-") + suffix);
    }
}

} // namespace
} // namespace tuvo
