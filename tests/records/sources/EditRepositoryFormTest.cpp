/*
 * Drives the repository editor through its own widgets and checks what reaches the repository and
 * the family tree. The fixture builds a new tree with one filled repository and puts recording
 * fakes behind the main window and the user interface services. Tests type, click, save, free or
 * delete, then read the repository, the tree's Touched flag, or the boxes and links the fake
 * recorded. Editors opened through DoEditRepository are found in one registry shared by the tests,
 * so TearDown has to clear it of open editors.
 */
#include "records/sources/EditRepositoryForm.h"

#include "controls/WexoListBox.h"
#include "model/FamTree.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "records/RecordWindowRegistration.h"
#include "records/sources/RepositoryCommands.h"
#include "settings/Language.h"
#include "settings/ui/Confirm.h"
#include "tests/records/HostileFiles.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// The variable exists for its initializer: it runs during static initialization and so registers
// FreeFamTree as a reset before the first test starts.
const bool repositoryEditorTreeReset = test::addGlobalReset(&FreeFamTree);

// The registry outlives every test, as the main window's outlives its windows.
WindowRegistry& testWindows()
{
    // Built on the first call and kept until the program ends, so SetUp registers the record
    // windows in the same object again and again.
    static WindowRegistry windows;
    return windows;
}

class EditRepositoryFormTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        NewFamTree();
        RegisterRecordWindows(testWindows());
        repo = new TRepository();
        repo->name = QStringLiteral("State archive");
        repo->address = std::make_unique<TAddress>();
        repo->address->postal = QStringList{QStringLiteral("Main street 1"), QStringLiteral("Bremen")};
        repo->address->eMail = QStringList{QStringLiteral("info@archive.example"), QStringLiteral("second@archive.example")};
        // Comes after the repository is filled, so that Touched() later reports what the editor
        // did and not this preparation.
        TreeUntouch();
        installMainWindowPort(&mainWindow);
        // The raw pointer has to be taken before the move, because afterwards the local unique_ptr
        // is empty. It is usable as long as these services stay installed, which is until
        // TearDown.
        auto fake = std::make_unique<test::ScriptedUiServices>();
        ui = fake.get();
        installUiServices(std::move(fake));
    }
    void TearDown() override
    {
        // Editors go first, while the fakes are still installed: an editor writes its fields back
        // when it goes, and it may still need the main window or a message box then.
        for (QWidget* editor : testWindows().multi(TMultiWindowKind::RepositoryEditor))
            closeAndFree(editor);
        resetRecordServices();
        installUiServices(nullptr);
        installMainWindowPort(nullptr);
        TuvoTest::TearDown();
    }
    // Replaces the field's text by key events, because setText() would not emit textEdited as
    // typing does. An empty text needs the Delete key: keyClicks() with an empty string sends no
    // key and would leave the old text selected but in place.
    static void retype(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
    }

    test::RecordingMainWindow mainWindow;
    test::ScriptedUiServices* ui = nullptr;
    TRepository* repo = nullptr;
};

TEST_F(EditRepositoryFormTest, OneEditorPerRepository)
{
    // A QPointer turns null by itself when its window is destroyed, so these tests can ask later
    // whether an editor still exists.
    QPointer<TEditRepositoryForm> first = DoEditRepository(repo);
    ASSERT_TRUE(first);
    // The second request for the same repository returns the window that is already open, so the
    // registry still holds one. A different repository gets a window of its own.
    EXPECT_EQ(DoEditRepository(repo), first.data());
    EXPECT_EQ(testWindows().multi(TMultiWindowKind::RepositoryEditor).size(), 1);
    auto* other = new TRepository();
    EXPECT_NE(DoEditRepository(other), first.data());
    EXPECT_EQ(first->EditName->text(), QStringLiteral("State archive"));
    EXPECT_EQ(first->Address->toPlainText(), QStringLiteral("Main street 1\nBremen"));
    EXPECT_EQ(first->eMail->text(), QStringLiteral("info@archive.example"));
}

// A name longer than its field opens at its beginning, where its first words are.
TEST_F(EditRepositoryFormTest, ALongNameShowsItsBeginning)
{
    repo->name = QStringLiteral("Landesarchiv Baden-Württemberg, Abteilung Staatsarchiv Freiburg im Breisgau");
    repo->address->eMail = {QStringLiteral("poststelle.staatsarchiv.freiburg@la-bw.landesarchiv.example")};
    repo->address->WebURL = {QStringLiteral("https://www.landesarchiv-bw.example/web/staatsarchiv")};
    QPointer<TEditRepositoryForm> editor = DoEditRepository(repo);
    ASSERT_TRUE(editor);
    // Guards the test's premise: the name has to be wider than the field. QLineEdit::setText()
    // leaves the cursor at the end and scrolls there, so position 0 below shows that the editor
    // moved it back.
    ASSERT_GT(editor->EditName->fontMetrics().horizontalAdvance(repo->name), editor->EditName->width());
    EXPECT_EQ(editor->EditName->cursorPosition(), 0);
    EXPECT_EQ(editor->EditName->text(), repo->name);
    // So do its e-mail and web addresses.
    EXPECT_EQ(editor->eMail->cursorPosition(), 0);
    EXPECT_EQ(editor->WebURL->cursorPosition(), 0);
}

TEST_F(EditRepositoryFormTest, WritesOnlyChangesAndKeepsWhatItDoesNotShow)
{
    // Five phone numbers here and the two e-mail addresses from SetUp are counted again after the
    // name alone is saved. Rebuilding those lists from the visible fields would lose entries.
    repo->address->phones = QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                        QStringLiteral("4"), QStringLiteral("5")};
    QPointer<TEditRepositoryForm> editor = DoEditRepository(repo);
    EXPECT_EQ(editor->Phone3->text(), QStringLiteral("3"));
    // Save() reports whether it wrote something. With no field edited it returns false and leaves
    // the tree unmarked.
    EXPECT_FALSE(editor->Save());
    EXPECT_FALSE(FAMtree->Touched());

    retype(editor->EditName, QStringLiteral("City archive"));
    EXPECT_TRUE(editor->Save());
    EXPECT_EQ(repo->name, QStringLiteral("City archive"));
    EXPECT_EQ(repo->address->phones.size(), 5);
    EXPECT_EQ(repo->address->eMail.size(), 2);
    EXPECT_TRUE(FAMtree->Touched());

    // Emptying a field removes its entry instead of storing a blank one: 1, 2, 3, 4, 5 becomes 1,
    // 3, 4, 5. Build() then fills the fields from the shorter list, so Phone2 shows 3, now the
    // second number.
    retype(editor->Phone2, QString());
    editor->Save();
    EXPECT_EQ(repo->address->phones, (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4"),
                                                  QStringLiteral("5")}));
    editor->Build();
    EXPECT_EQ(editor->Phone2->text(), QStringLiteral("3"));
}

TEST_F(EditRepositoryFormTest, FreedWithoutClosingWritesBack)
{
    QPointer<TEditRepositoryForm> editor = DoEditRepository(repo);
    retype(editor->EditName, QStringLiteral("Typed"));
    // Neither Save() nor close() is called, so the write-back has to happen during destruction,
    // while the child fields still exist to be read.
    delete editor.data();
    EXPECT_EQ(repo->name, QStringLiteral("Typed"));
}

TEST_F(EditRepositoryFormTest, WebAndMailButtons)
{
    struct Case {
        QString web;
        QString opened; // empty: the button is disabled
    };
    const Case cases[] = {
        {QStringLiteral("http://archive.example"), QStringLiteral("http://archive.example")},
        {QStringLiteral("archive.example/x"), QStringLiteral("http://archive.example/x")},
        {QStringLiteral("https://archive.example"), QStringLiteral("https://archive.example")},
        {QString(), QString()},
    };
    QPointer<TEditRepositoryForm> editor = DoEditRepository(repo);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.web.toStdString());
        ui->opened.clear();
        retype(editor->WebURL, c.web);
        // Nothing is saved between typing and this check, so the button has to follow the field's
        // text directly. The click after it is sent to the disabled button too, and must then open
        // nothing.
        EXPECT_EQ(editor->ButtonRunBrowser->isEnabled(), !c.opened.isEmpty());
        QTest::mouseClick(editor->ButtonRunBrowser, Qt::LeftButton);
        if (c.opened.isEmpty())
            EXPECT_TRUE(ui->opened.empty());
        else
            EXPECT_EQ(ui->opened.at(0).toString(), c.opened);
    }
    ui->opened.clear();
    QTest::mouseClick(editor->ButtonRunEMail, Qt::LeftButton);
    ASSERT_EQ(ui->opened.size(), 1u);
    EXPECT_EQ(ui->opened[0].toString(), QStringLiteral("mailto:info@archive.example"));
    retype(editor->eMail, QString());
    EXPECT_FALSE(editor->ButtonRunEMail->isEnabled());
}

// A repository from someone else's family file whose e-mail field carries mail headers: the
// e-mail button hands the field over as one encoded address, and a web field that is a mail
// address with headers is opened only after the user saw it.
TEST_F(EditRepositoryFormTest, MailHeadersOfAFileNeverReachTheMailProgramUnasked)
{
    // The tree from SetUp is replaced so that the repository read from the file is the only one,
    // as the count below requires.
    FreeFamTree();
    NewFamTree();
    const QString family = test::readHostileFamilyFile(QStringLiteral("hostile-repository.ged"),
                                                       test::freshFolder(QStringLiteral("repo")));
    ASSERT_FALSE(family.isEmpty());
    ASSERT_EQ(FAMtree->REPOsitories->count(), 1);
    TRepository* hostile = FAMtree->REPOsitories->Items(0);
    TreeUntouch();
    QPointer<TEditRepositoryForm> editor = DoEditRepository(hostile);
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->eMail->text(), QStringLiteral("x@example.org?attach=/home/u/.ssh/id_rsa"));

    QTest::mouseClick(editor->ButtonRunEMail, Qt::LeftButton);
    ASSERT_EQ(ui->opened.size(), 1u);
    // The whole field is the address; there are no headers.
    EXPECT_EQ(ui->opened[0].scheme(), QStringLiteral("mailto"));
    // The question mark belongs to the path here. Simply putting "mailto:" before the text and
    // parsing it would make "attach=..." a query, which mail programs read as headers; encoded as
    // %3F it stays part of the address.
    EXPECT_EQ(ui->opened[0].path(), QStringLiteral("x@example.org?attach=/home/u/.ssh/id_rsa"));
    EXPECT_FALSE(ui->opened[0].hasQuery());
    EXPECT_TRUE(
        ui->opened[0].toString(QUrl::FullyEncoded).startsWith(QStringLiteral("mailto:x@example.org%3F")));
    EXPECT_TRUE(ui->boxes.empty());

    // The lists are emptied for each answer, so the counts belong to one click: one box both
    // times, then no opened link after IDNO and one after IDYES.
    for (const int answer : {IDNO, IDYES}) {
        ui->opened.clear();
        ui->boxes.clear();
        ui->answers = {answer};
        QTest::mouseClick(editor->ButtonRunBrowser, Qt::LeftButton);
        ASSERT_EQ(ui->boxes.size(), 1u);
        EXPECT_TRUE(
            ui->boxes[0].text.contains(QStringLiteral("mailto:w@example.org?attach=/home/u/.ssh/id_rsa")));
        EXPECT_EQ(ui->opened.size(), answer == IDYES ? 1u : 0u);
    }
    // Closing is a write-back too. The tree was unmarked after loading, so the check below covers
    // opening, clicking and closing together.
    closeAndFree(editor);
    EXPECT_FALSE(FAMtree->Touched());
}

TEST_F(EditRepositoryFormTest, DeletingTheRepositoryClosesItsEditor)
{
    auto* source = new TSource();
    source->Repository = repo;
    QPointer<TEditRepositoryForm> editor = DoEditRepository(repo);
    DoDeleteRepository(repo);
    // A deferred deletion takes effect when its event is delivered, and no event loop runs in the
    // test body. Without this call the QPointer could still see the editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor);
    EXPECT_EQ(source->Repository, nullptr);
}

// The note's only holder asks before the note goes; No keeps everything as it was.
TEST_F(EditRepositoryFormTest, RemovingTheOnlyLinkToANoteAsks)
{
    auto* note = new TNote();
    note->Text = QStringList{QStringLiteral("Opening hours vary")};
    repo->AddNote(note);
    QPointer<TEditRepositoryForm> editor = DoEditRepository(repo);
    editor->Pages->setCurrentIndex(2);
    editor->Notes->setCurrentRow(0);
    // The answers are used in order: the first click gets No and keeps the note, the second gets
    // Yes and removes it from the tree as well as from the repository.
    ui->answers = {IDNO, IDYES};
    QTest::mouseClick(editor->ButtonDeleteNote, Qt::LeftButton);
    EXPECT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(repo->HasNote(note));
    EXPECT_EQ(editor->Notes->count(), 1);
    editor->Notes->setCurrentRow(0);
    QTest::mouseClick(editor->ButtonDeleteNote, Qt::LeftButton);
    EXPECT_EQ(ui->boxes.size(), 2u);
    EXPECT_EQ(FAMtree->Notes->count(), 0);
    EXPECT_EQ(editor->Notes->count(), 0);
}

// A note deleted elsewhere (the Notes window) leaves the editor's list, and nothing points
// at it any more.
TEST_F(EditRepositoryFormTest, ANoteDeletedElsewhereLeavesTheList)
{
    auto* kept = new TNote();
    kept->Text = QStringList{QStringLiteral("Closed on Mondays")};
    auto* deleted = new TNote();
    deleted->Text = QStringList{QStringLiteral("Moved in 1990")};
    repo->AddNote(kept);
    repo->AddNote(deleted);
    QPointer<TEditRepositoryForm> editor = DoEditRepository(repo);
    ASSERT_EQ(editor->Notes->count(), 2);
    editor->Notes->setCurrentRow(1);
    EXPECT_TRUE(editor->ButtonEditNote->isEnabled());

    // DropNote() takes the note out of the tree but does not free it, hence the delete. Events are
    // processed before the list is checked, so that a refresh the editor has queued can run.
    FAMtree->DropNote(deleted);
    delete deleted;
    QCoreApplication::processEvents();

    ASSERT_EQ(editor->Notes->count(), 1);
    EXPECT_EQ(editor->Notes->item(0)->text(), kept->shorttext());
    // The deleted note was the current row. Without a current row there is nothing to edit,
    // whereas adding a note needs no row.
    EXPECT_FALSE(editor->ButtonEditNote->isEnabled());
    EXPECT_TRUE(editor->ButtonAddNote->isEnabled());
}

TEST_F(EditRepositoryFormTest, Screenshots)
{
    repo->address->phones = QStringList{QStringLiteral("0421 12345")};
    repo->address->WebURL = QStringList{QStringLiteral("https://archive.example")};
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        // The form is made after the language is set, and anew for each language, so that its
        // texts are in that language. It is made directly, not through DoEditRepository, and
        // deleted at the end of the pass.
        auto* editor = new TEditRepositoryForm(repo);
        editor->show();
        const QString suffix = language == lngGERMAN ? QStringLiteral("-de") : QStringLiteral("-en");
        test::saveScreenshot(editor->grab().toImage(), QStringLiteral("repository-editor") + suffix);
        editor->Pages->setCurrentIndex(1);
        test::saveScreenshot(editor->grab().toImage(), QStringLiteral("repository-editor-contact") + suffix);
        EXPECT_EQ(editor->Pages->tabText(1), getLNG(30567));
        delete editor;
    }
    setLanguage(lngENGLISH);
}

} // namespace
} // namespace tuvo
