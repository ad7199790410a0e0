/*
 * Checks the note editor, a window that stays open beside others, so the tests get it back from
 * DoEditNote or DoAddNote and work on it directly. Typed text stays in the window until OK writes
 * it to the note; Cancel and Escape throw it away, and a new note left blank is not added. OK
 * reports the note to the main window, whose recording double lists it in notesChanged, while the
 * tree's Touched mark shows whether something was written. Deleting goes through DeleteNoteOf,
 * which asks only when the last holder lets go.
 */
#include "editors/EditNoteForm.h"

#include "editors/EditorRegistration.h"
#include "model/NoteHolders.h"
#include "settings/Language.h"
#include "settings/ui/Confirm.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/MainWindowPort.h"
#include "uicore/WindowRegistry.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// The variable exists only to run the registration while statics are initialised; the fixture
// builds a tree in SetUp and does not free it in TearDown itself.
const bool famTreeResetRegistered = test::addGlobalReset(&FreeFamTree);

class EditNoteFormTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        NewFamTree();
        person = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
        note = new TNote();
        note->Text = QStringList{QStringLiteral("Emigrated 1881"), QStringLiteral("with her brother")};
        person->AddNote(note);
        // Building the tree may mark it as changed; clearing the mark here lets Touched speak for
        // the test alone.
        TreeUntouch();
        installMainWindowPort(&mainWindow);
        auto fake = std::make_unique<test::ScriptedUiServices>();
        // The services take over the object, so the plain pointer is fetched first; it must not be
        // used once TearDown has replaced the services.
        ui = fake.get();
        installUiServices(std::move(fake));
    }
    void TearDown() override
    {
        installUiServices(nullptr);
        // mainWindow is a member installed by address, so the port is cleared before the fixture
        // goes.
        installMainWindowPort(nullptr);
        TuvoTest::TearDown();
    }
    static void replaceText(TEditNoteForm& editor, const QString& text)
    {
        editor.Memo->selectAll();
        QTest::keyClicks(editor.Memo, text);
    }
    // A closed editor may be hidden or already deleted; the QPointer turns null in the second
    // case, so both count as closed.
    static bool open(const QPointer<TEditNoteForm>& editor) { return editor && editor->isVisible(); }

    test::RecordingMainWindow mainWindow;
    test::ScriptedUiServices* ui = nullptr;
    TIndividual* person = nullptr;
    TNote* note = nullptr;
};

TEST_F(EditNoteFormTest, ExistingNoteShownWithItsCaption)
{
    note->restriction = resConfidential;
    QPointer<TEditNoteForm> editor = DoEditNote(note, QStringLiteral("Anna Berger"));
    ASSERT_TRUE(open(editor));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Note of Anna Berger"));
    EXPECT_EQ(editor->Memo->toPlainText(), QStringLiteral("Emigrated 1881\nwith her brother"));
    EXPECT_TRUE(editor->Confidential->isChecked());
    EXPECT_EQ(editor->Memo->textCursor().position(), 0);
    editor->close();

    editor = DoEditNote(note);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Note"));
    editor->close();
}

TEST_F(EditNoteFormTest, UnchangedOkWritesNothingButReports)
{
    QPointer<TEditNoteForm> editor = DoEditNote(note);
    QTest::mouseClick(editor->OK, Qt::LeftButton);
    EXPECT_FALSE(open(editor));
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(mainWindow.notesChanged, std::vector<TNote*>{note});
}

TEST_F(EditNoteFormTest, ChangesAreWrittenAndMarkTheTree)
{
    struct Case {
        const char* name;
        TRestrictionNotice before;
        std::function<void(TEditNoteForm&)> edit;
        QStringList text;
        TRestrictionNotice after;
    };
    const QStringList old{QStringLiteral("Emigrated 1881"), QStringLiteral("with her brother")};
    const Case cases[] = {
        {"text",
         resNone,
         [](TEditNoteForm& e) { replaceText(e, QStringLiteral("Emigrated 1882")); },
         {QStringLiteral("Emigrated 1882")},
         resNone},
        {"confidential", resNone,
         [](TEditNoteForm& e) {
             // A click without a position hits the middle of the widget, which may lie right of a
             // short caption, where a check box does not react; x = 6 aims at the box itself.
             QTest::mouseClick(e.Confidential, Qt::LeftButton, {}, QPoint(6, e.Confidential->height() / 2));
         },
         old, resConfidential},
        // Any other restriction is saved as one the box can show.
        {"locked", resLocked, [](TEditNoteForm&) {}, old, resNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one note, so text, restriction and the tree's mark are set back for each.
        // In the last row OK without an edit still writes: resLocked becomes resNone and the tree
        // is marked.
        note->Text = old;
        note->restriction = c.before;
        TreeUntouch();
        TEditNoteForm* editor = DoEditNote(note);
        c.edit(*editor);
        QTest::mouseClick(editor->OK, Qt::LeftButton);
        EXPECT_EQ(note->Text, c.text);
        EXPECT_EQ(note->restriction, c.after);
        EXPECT_TRUE(FAMtree->Touched());
    }
}

TEST_F(EditNoteFormTest, NewNoteEntersTheTreeOnlyOnOk)
{
    const int notesBefore = FAMtree->Notes->count();
    // Cancel, Escape and a blank text leave the tree as it was.
    const std::function<void(TEditNoteForm&)> endings[] = {
        [](TEditNoteForm& e) {
            QTest::keyClicks(e.Memo, QStringLiteral("draft"));
            QTest::mouseClick(e.Cancel, Qt::LeftButton);
        },
        [](TEditNoteForm& e) {
            QTest::keyClicks(e.Memo, QStringLiteral("draft"));
            QTest::keyClick(e.Memo, Qt::Key_Escape);
        },
        [](TEditNoteForm& e) {
            // Three spaces are enough to enable OK, as the window closes on the click, but they
            // count as no text.
            QTest::keyClicks(e.Memo, QStringLiteral("   "));
            QTest::mouseClick(e.OK, Qt::LeftButton);
        },
    };
    for (const auto& end : endings) {
        QPointer<TEditNoteForm> editor = DoAddNote(person, QStringLiteral("Anna Berger"));
        EXPECT_EQ(FAMtree->Notes->count(), notesBefore);
        end(*editor);
        EXPECT_FALSE(open(editor));
        EXPECT_EQ(FAMtree->Notes->count(), notesBefore);
        EXPECT_FALSE(FAMtree->Touched());
        EXPECT_EQ(person->NotesCount(), 1);
    }
    EXPECT_TRUE(mainWindow.notesChanged.empty());

    TEditNoteForm* editor = DoAddNote(person, QStringLiteral("Anna Berger"));
    EXPECT_FALSE(editor->OK->isEnabled());
    QTest::keyClicks(editor->Memo, QStringLiteral("Born at sea"));
    EXPECT_TRUE(editor->OK->isEnabled());
    QTest::mouseClick(editor->OK, Qt::LeftButton);
    ASSERT_EQ(FAMtree->Notes->count(), notesBefore + 1);
    // Index 0 is the note from SetUp, so the new one is at 1.
    TNote* added = person->Note(1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Text, QStringList{QStringLiteral("Born at sea")});
    EXPECT_EQ(added->usage, 1);
    EXPECT_TRUE(FAMtree->Touched());
    // The three abandoned editors reported nothing, so this one note is the whole list.
    EXPECT_EQ(mainWindow.notesChanged, std::vector<TNote*>{added});
}

TEST_F(EditNoteFormTest, NewNoteOfAName)
{
    TName* name = person->NameGet(0);
    TEditNoteForm* editor = DoAddNote(name);
    QTest::keyClicks(editor->Memo, QStringLiteral("Spelled Bergher in the register"));
    QTest::mouseClick(editor->OK, Qt::LeftButton);
    ASSERT_EQ(name->NoteCount(), 1);
    EXPECT_EQ(name->Note(0)->Text, QStringList{QStringLiteral("Spelled Bergher in the register")});
}

TEST_F(EditNoteFormTest, TwoEditorsAtOnce)
{
    auto* second = new TNote();
    second->Text = QStringList{QStringLiteral("Second")};
    QPointer<TEditNoteForm> a = DoEditNote(note);
    QPointer<TEditNoteForm> b = DoEditNote(second);
    // A second call for the same note opens a second window instead of raising the first.
    QPointer<TEditNoteForm> c = DoEditNote(note);
    EXPECT_TRUE(open(a) && open(b) && open(c));
    EXPECT_NE(a, c);
    replaceText(*b, QStringLiteral("Changed"));
    QTest::mouseClick(b->OK, Qt::LeftButton);
    EXPECT_EQ(second->Text, QStringList{QStringLiteral("Changed")});
    EXPECT_TRUE(open(a) && open(c));
    // Both a and c edit the same note; cancelling one must neither change the note nor close the
    // other.
    QTest::mouseClick(a->Cancel, Qt::LeftButton);
    EXPECT_EQ(note->Text.first(), QStringLiteral("Emigrated 1881"));
    EXPECT_TRUE(open(c));
    c->close();
}

// A note held by a person and by one of its names: its usage counts only the person.
TEST_F(EditNoteFormTest, DeletingANoteHeldByAPersonAndAName)
{
    TName* name = person->NameGet(0);
    name->AddNote(note);
    // Two holders, yet usage is 1: the name's link is missing from it, so usage alone cannot tell
    // whether a name still needs the note.
    ASSERT_EQ(note->usage, 1);

    // The name still has it: the person only lets go, without a question.
    EXPECT_EQ(DeleteNoteOf(person, note), TNoteRemoval::Detached);
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_FALSE(person->HasNote(note));
    EXPECT_TRUE(name->HasNote(note));
    EXPECT_EQ(FAMtree->Notes->count(), 1);

    // The last holder asks, and No keeps everything.
    ui->answers = {mrNo};
    EXPECT_EQ(DeleteNoteOf(name, note), TNoteRemoval::Kept);
    EXPECT_TRUE(name->HasNote(note));

    ui->answers = {mrYes};
    EXPECT_EQ(DeleteNoteOf(name, note), TNoteRemoval::Deleted);
    EXPECT_EQ(name->NoteCount(), 0);
    EXPECT_EQ(FAMtree->Notes->count(), 0);
}

TEST_F(EditNoteFormTest, CitationsCountAmongTheHolders)
{
    auto* source = new TSource();
    auto* citation = new TSourceCit();
    citation->SetSource(source);
    person->AddSourceCit(citation);
    citation->AddNote(note);
    // The two are the person and the citation; the source behind the citation is not counted.
    EXPECT_EQ(NoteHolderCount(*FAMtree, note), 2);
    // No answer is scripted for this call, because a note with another holder is let go without a
    // question.
    EXPECT_EQ(DeleteNoteOf(person, note), TNoteRemoval::Detached);
    ui->answers = {mrYes};
    EXPECT_EQ(DeleteNoteOf(citation, note), TNoteRemoval::Deleted);
    EXPECT_EQ(citation->NotesCount(), 0);
    EXPECT_EQ(FAMtree->Notes->count(), 0);
}

TEST_F(EditNoteFormTest, ClosesUnsavedWhenItsNoteOrTargetGoes)
{
    auto* other = new TNote();
    TIndividual* brother = test::addPerson(QStringLiteral("Karl"), QStringLiteral("Berger"), male);
    QPointer<TEditNoteForm> onNote = DoEditNote(note);
    QPointer<TEditNoteForm> onOther = DoEditNote(other);
    QPointer<TEditNoteForm> forAnna = DoAddNote(person);
    QPointer<TEditNoteForm> forKarl = DoAddNote(brother);
    // The link names the person beside the name, so this editor can close when the person goes,
    // though only the name would receive the note.
    QPointer<TEditNoteForm> forKarlsName = DoAddNote(TNoteLink(brother->NameGet(0), brother));
    for (TEditNoteForm* editor : {onNote.data(), forKarl.data(), forKarlsName.data()})
        QTest::keyClicks(editor->Memo, QStringLiteral("unsaved"));
    const int notesBefore = FAMtree->Notes->count();

    FAMtree->DropNote(note);
    delete note;
    EXPECT_FALSE(open(onNote));
    EXPECT_TRUE(open(onOther) && open(forAnna) && open(forKarl));

    delete brother;
    EXPECT_FALSE(open(forKarl));
    EXPECT_FALSE(open(forKarlsName));
    EXPECT_TRUE(open(onOther) && open(forAnna));
    // One note fewer is the dropped one; a draft saved on closing would have raised the count.
    EXPECT_EQ(FAMtree->Notes->count(), notesBefore - 1);

    AnnounceTreeClosing();
    EXPECT_FALSE(open(onOther) || open(forAnna));
    EXPECT_TRUE(mainWindow.notesChanged.empty());
}

TEST_F(EditNoteFormTest, EditorsAreKeptWithTheOtherWindows)
{
    WindowRegistry windows;
    RegisterEditors(windows);
    QPointer<TEditNoteForm> added = DoAddNote(person);
    QPointer<TEditNoteForm> edited = DoEditNote(note);
    EXPECT_EQ(windows.multi(TMultiWindowKind::NoteEditor).size(), 2);
    // The registry is a local object, so the editors' pointer to it is cleared before it goes out
    // of scope. Editors deleted afterwards must still leave its list.
    SetNoteEditorWindows(nullptr);
    delete added;
    delete edited;
    EXPECT_TRUE(windows.multi(TMultiWindowKind::NoteEditor).isEmpty());
}

TEST_F(EditNoteFormTest, Screenshots)
{
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        TEditNoteForm* editor = DoEditNote(note, QStringLiteral("Anna Berger"));
        test::saveScreenshot(editor->grab().toImage(), language == lngENGLISH
                                                           ? QStringLiteral("EditNoteForm-en")
                                                           : QStringLiteral("EditNoteForm-de"));
        editor->close();
    }
}

} // namespace
} // namespace tuvo
