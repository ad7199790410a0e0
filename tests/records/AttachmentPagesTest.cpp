// The one set of note, citation and media pages, driven by clicks in two editors that set it
// up differently: the event editor (notes in alphabetical order, kind pictures before the
// media, the event written back first) and the place editor.

#include "editors/AttachmentPages.h"

#include "controls/WexoListBox.h"
#include "editors/event/EditEventForm.h"
#include "editors/EditNoteForm.h"
#include "editors/EditorRegistration.h"
#include "editors/NoteCommands.h"
#include "model/Event.h"
#include "model/GISclasses.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "records/RecordWindowRegistration.h"
#include "records/places/EditLocationForm.h"
#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/Screenshots.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace tuvo::test {
namespace {

// One editor's window and its three pages, and the record they attach to.
struct Editor {
    QWidget* window = nullptr;
    QTabWidget* pager = nullptr;
    TRecordNotesPage* notes = nullptr;
    TRecordCitationsPage* citations = nullptr;
    TRecordMediaPage* media = nullptr;
    // The base that events and places share, so one test body can count notes, citations and media
    // on either record.
    TRecordWithMMandNotesAndSources* holder = nullptr;
};

// Gives each test a fresh tree with one person, her birth, a place and a source. The services that
// would otherwise ask the user are replaced by callbacks, so a click on an add button runs to its
// end without a dialog.
class AttachmentPagesTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        NewFamTree();
        anna = addPerson("Anna", "Zeller", female);
        birth = addEvent(anna, evBIRT, "1900", "Munich");
        munich = new TLocation(QStringLiteral("Munich"));
        source = new TSource();
        source->title << QStringLiteral("Parish register");
        installMainWindowPort(&main);
        RegisterRecordWindows(windows);
        RegisterEditors(windows);
        RecordServices& services = recordServices();
        // Stands in for the source chooser: the answer is the fixture's one source, which the test
        // later expects behind the citation.
        services.chooseSource = [this](QWidget*) { return source; };
        services.editSource = [this](TSource*, TSourceCit* cit) { opened.push_back(cit); };
        // Links a new medium to whatever record the page passes in, so the later MediaCount on the
        // holder also shows that the page passed the right one. The null result means that no
        // window was opened for it.
        services.AddMedia = [](TRecordWithMMandNotes* linkTo) -> QWidget* {
            auto* medium = new TMultimedia();
            medium->filename = QStringLiteral("letter.jpg");
            medium->format = QStringLiteral("JPG");
            linkTo->AddMedium(medium);
            return nullptr;
        };
        TreeUntouch();
    }
    void TearDown() override
    {
        // A test that stopped early can leave note editors open. They are found among the
        // top-level widgets, while the two record editors are closed by their kind.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<TEditNoteForm*>(window))
                window->close();
        windows.close(TWindowKind::EditEventForm);
        windows.close(TWindowKind::EditLocationForm);
        // Deletions posted by closing windows run here, before the tree is freed, because the
        // windows point to its records.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetNoteEditorWindows(nullptr);
        // The callbacks hold this fixture's address and must not outlive it.
        resetRecordServices();
        installMainWindowPort(nullptr);
        FreeFamTree();
        TuvoTest::TearDown();
    }

    // The two editors name their pages differently; this and placeEditor bring them to the same
    // fields. The values must stand in the order in which Editor declares them.
    Editor eventEditor()
    {
        TEditEventForm* form = DoEditEvent(windows, birth, true, true, QStringLiteral("Anna"), anna, false);
        return {form, form->PageControl, form->NotesPage, form->SourcesPage, form->MediaPage, birth};
    }
    Editor placeEditor()
    {
        TEditLocationForm* form = DoEditLocation(windows, munich);
        return {form, form->PageControl, form->Notes, form->Sources, form->Media, munich};
    }

    // The note editor the add button opened, given its text and confirmed.
    static void writeNote(const QString& text)
    {
        TEditNoteForm* editor = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TEditNoteForm*>(window); form && form->isVisible())
                editor = form;
        // A failed assertion leaves only this helper, not the test that called it; there the check
        // of the note count then stops the test.
        ASSERT_NE(editor, nullptr) << "no note editor open";
        QTest::keyClicks(editor->Memo, text);
        QTest::mouseClick(editor->OK, Qt::LeftButton);
    }

    WindowRegistry windows;
    RecordingMainWindow main;
    TIndividual* anna = nullptr;
    TEvent* birth = nullptr;
    TLocation* munich = nullptr;
    TSource* source = nullptr;
    // The citations handed to the citation editor, in the order of the calls.
    std::vector<TSourceCit*> opened;
};

TEST_F(AttachmentPagesTest, ANoteACitationAndAMediumAddedInEitherEditor)
{
    const struct {
        const char* name;
        std::function<Editor()> open;
    } editors[] = {{"event", [this] { return eventEditor(); }}, {"place", [this] { return placeEditor(); }}};
    for (const auto& e : editors) {
        SCOPED_TRACE(e.name);
        // The list belongs to the fixture, so without this the second round would still hold the
        // event's citation and the comparison below would fail.
        opened.clear();
        const Editor editor = e.open();
        ASSERT_NE(editor.window, nullptr);

        // The pages lie behind tabs; each is brought to the front first, so that the click reaches
        // a visible button.
        editor.pager->setCurrentWidget(editor.notes);
        QTest::mouseClick(editor.notes->ButtonAddNote, Qt::LeftButton);
        writeNote(QStringLiteral("Baptised the same day"));
        ASSERT_EQ(editor.holder->NotesCount(), 1);
        EXPECT_EQ(editor.holder->Note(0)->Text.join(u' '), "Baptised the same day");
        // The note was confirmed in a window of its own, so the list is filled again before its
        // rows are counted.
        editor.notes->refill();
        ASSERT_EQ(editor.notes->List->count(), 1);
        EXPECT_TRUE(editor.notes->ButtonEditNote->isEnabled()) << "the first note is selected";

        editor.pager->setCurrentWidget(editor.citations);
        QTest::mouseClick(editor.citations->AddSource, Qt::LeftButton);
        ASSERT_EQ(editor.holder->SourceCitsCount(), 1);
        EXPECT_EQ(editor.holder->SourceCit(0)->source(), source);
        // One entry with this very pointer: the citation editor was opened once, for the citation
        // that hangs on the record and not for a copy.
        EXPECT_EQ(opened, std::vector<TSourceCit*>{editor.holder->SourceCit(0)});
        EXPECT_EQ(editor.citations->List->count(), 1);

        editor.pager->setCurrentWidget(editor.media);
        QTest::mouseClick(editor.media->SourceMediaAdd, Qt::LeftButton);
        // The record and the list are checked separately, since a medium could be linked without
        // being shown.
        ASSERT_EQ(editor.holder->MediaCount(), 1);
        ASSERT_EQ(editor.media->List->count(), 1);
        EXPECT_EQ(editor.media->List->item(0)->text(), "letter.jpg");
        // Only the event editor leads each medium with the picture of its kind.
        EXPECT_EQ(editor.media->List->item(0)->icon().isNull(), editor.holder == munich);

        // Each page's tab shows a picture once its list has items.
        for (QWidget* page : std::initializer_list<QWidget*>{editor.notes, editor.citations, editor.media})
            EXPECT_FALSE(editor.pager->tabIcon(editor.pager->indexOf(page)).isNull());
        saveScreenshot(editor.window->grab().toImage(), QStringLiteral("attachment-pages-") + e.name);
        // The window is closed and its posted deletion run before the next round, so the second
        // editor does not open beside the first.
        editor.window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AttachmentPagesTest, TheEventEditorListsItsNotesInAlphabeticalOrder)
{
    // The notes are added against the alphabet, so a list that merely keeps the order of adding
    // cannot pass for a sorted one. Both records get the same two notes, which leaves the editor
    // as the only difference.
    for (const char* text : {"Zither lessons", "Apprenticeship"}) {
        auto* note = new TNote();
        note->Text << QString::fromLatin1(text);
        birth->AddNote(note);
        munich->AddNote(note);
    }
    const Editor event = eventEditor();
    event.pager->setCurrentWidget(event.notes);
    event.notes->refill();
    ASSERT_EQ(event.notes->List->count(), 2);
    EXPECT_EQ(event.notes->List->item(0)->text(), "Apprenticeship");
    event.window->close();
    const Editor place = placeEditor();
    ASSERT_EQ(place.notes->List->count(), 2);
    EXPECT_EQ(place.notes->List->item(0)->text(), "Zither lessons") << "the place keeps its own order";
}

TEST_F(AttachmentPagesTest, ThePagesInBothLanguages)
{
    // The window is opened after each change of language, so its captions are made in that
    // language.
    for (const auto& [language, name] : {std::pair{lngENGLISH, "en"}, std::pair{lngGERMAN, "de"}}) {
        PreLanguage();
        PostLanguage(language);
        const Editor editor = placeEditor();
        // The captions are compared with the language table and not with spelled-out texts, so one
        // line serves both languages.
        EXPECT_EQ(editor.pager->tabText(editor.pager->indexOf(editor.notes)), getLNG(5200));
        EXPECT_EQ(editor.notes->ButtonAddNote->toolTip(), getLNG(4270));
        EXPECT_EQ(editor.media->SourceMediaDelete->toolTip(), getLNG(4282));
        editor.pager->setCurrentWidget(editor.notes);
        // The same size in both languages makes the pictures comparable.
        editor.window->resize(480, 320);
        saveScreenshot(editor.window->grab().toImage(), QStringLiteral("attachment-pages-place-notes-") + name);
        editor.window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The loop ends in German and the language is shared by the whole program, so English is put
    // back for what runs next.
    PreLanguage();
    PostLanguage(lngENGLISH);
}

} // namespace
} // namespace tuvo::test
