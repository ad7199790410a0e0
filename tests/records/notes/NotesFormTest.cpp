/*
 * Exercises the notes window and the functions behind it: searching notes, finding the users of a
 * note, linking, unlinking and deleting. The tests build a small tree in the global FAMtree, and
 * those that need a window open one, drive it with simulated keys and clicks, and then read back
 * the tree, the widgets and the calls recorded by a fake main window. ListNotes, NoteUsers and
 * UnlinkNote are also called directly, without a form. The fixture installs its fakes before a
 * form exists and deletes the form before it takes them away.
 */
#include "records/notes/NotesForm.h"

#include "controls/WexoListBox.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Name.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "model/Task.h"
#include "records/RecordWindowRegistration.h"
#include "records/notes/NoteUsers.h"
#include "settings/Language.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/FormLanguage.h"
#include "tests/model/TreeFixtures.h"
#include "tests/records/EventPickerScript.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/ScriptedPicker.h"
#include "tests/uicore/ScriptedQuestions.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tuvo {
namespace {

// The fixture makes a tree in SetUp but does not free it in TearDown; this hands that job to the
// global reset. The constant exists for the side effect of its initialiser.
const bool notesFormTreeReset = test::addGlobalReset(&FreeFamTree);

// Needs a current tree: the note is not added to any list here, yet the tests find it in
// FAMtree->Notes, so constructing it enters it there.
TNote* note(const QStringList& lines)
{
    auto* n = new TNote();
    n->Text = lines;
    return n;
}

// The citation hangs on nothing yet. The caller passes it to AddSourceCit of a person or an event,
// as NoteUsers and UnlinkNote have to reach it from there.
TSourceCit* cite(TSource* source)
{
    auto* cit = new TSourceCit();
    cit->SetSource(source);
    return cit;
}

// Keeps the order of the rows, so a comparison with a list of strings checks the sorting as well
// as the content.
QStringList texts(const std::vector<TNoteUserRow>& rows)
{
    QStringList result;
    for (const TNoteUserRow& row : rows)
        result << row.text;
    return result;
}

class NotesTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        NewFamTree();
        installMainWindowPort(&mainWindow);
        // The raw pointer is taken before the move, because the installed services own the object
        // afterwards. It must not be used once TearDown has installed null.
        auto fake = std::make_unique<test::ScriptedUiServices>();
        ui = fake.get();
        installUiServices(std::move(fake));
    }
    void TearDown() override
    {
        // The form goes first, while the services and the main window it may call are still
        // installed. In tests that opened no form the pointer is null, and deleting null does
        // nothing.
        delete form.data();
        resetRecordServices();
        installUiServices(nullptr);
        installMainWindowPort(nullptr);
        TuvoTest::TearDown();
    }
    void openForm()
    {
        // Overwriting the pointer does not delete the form it held, so a test that opens a second
        // form deletes the first one itself.
        form = new TNotesForm();
        form->show();
    }
    // Reads the model and not the painted list, so rows scrolled out of view count too. The form
    // must be open.
    QStringList listed() const
    {
        QStringList rows;
        for (int i = 0; i < form->NotesList->rowCount(); ++i)
            rows << form->NotesList->index(i, 0).data().toString();
        return rows;
    }

    test::RecordingMainWindow mainWindow;
    test::ScriptedUiServices* ui = nullptr;
    // Becomes null by itself when the form is destroyed, so a test may delete the form and
    // TearDown can still delete through the same pointer.
    QPointer<TNotesForm> form;
};

// An entry shows the first line of its note, while the search covers the other lines too:
// "hamburg" stands in the third line of the first note and finds "Emigration".
TEST_F(NotesTest, SearchTable)
{
    note({QStringLiteral("Emigration"), QStringLiteral("by ship"), QStringLiteral("the HAMBURG line")});
    // A note without lines is still listed, with an empty text, and sorts before the others.
    note({});
    note({QStringLiteral("baptism"), QStringLiteral("in Bremen")});
    note({QStringLiteral("Census 1900")});
    struct Case {
        QString typed;
        QStringList expected;
    };
    // The empty search lists all notes and ignores case in sorting, as "baptism" comes before
    // "Census". Blanks around the typed text are dropped, and a question mark stands for one
    // character: "b?p" meets the "bap" of "baptism", "19?0" meets "1900". With a star in front,
    // "*ship" finds the line "by ship".
    const Case cases[] = {
        {QString(), {QString(), QStringLiteral("baptism"), QStringLiteral("Census 1900"), QStringLiteral("Emigration")}},
        {QStringLiteral("hamburg"), {QStringLiteral("Emigration")}},
        {QStringLiteral("  brem  "), {QStringLiteral("baptism")}},
        {QStringLiteral("b?p"), {QStringLiteral("baptism")}},
        {QStringLiteral("19?0"), {QStringLiteral("Census 1900")}},
        {QStringLiteral("*ship"), {QStringLiteral("Emigration")}},
        {QStringLiteral("Zanzibar"), {}},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (const TNoteEntry& entry : ListNotes(*FAMtree, NoteSearchPattern(c.typed)))
            got << entry.text;
        EXPECT_EQ(got, c.expected) << qPrintable(c.typed);
    }
}

// Typing starts a timer of 300 ms and the list is filled when it fires, so a quick typist does not
// cause a search for each letter.
TEST_F(NotesTest, TypingRefillsOnceAfterThePause)
{
    note({QStringLiteral("Emigration"), QStringLiteral("the HAMBURG line")});
    note({QStringLiteral("baptism")});
    openForm();
    EXPECT_EQ(listed().size(), 2);
    QTest::keyClicks(form->Edit1, QStringLiteral("hamb"));
    // The four keys are sent without a delay, so the timer is still running here and both rows
    // must be there.
    EXPECT_EQ(listed().size(), 2) << "nothing before the pause";
    EXPECT_TRUE(form->FillTimer->isActive());
    EXPECT_EQ(form->FillTimer->interval(), 300);
    // Waiting runs the event loop, which lets the timer fire. The 2000 ms are an upper limit, and
    // a timer that kept repeating would fail here.
    QTRY_VERIFY_WITH_TIMEOUT(!form->FillTimer->isActive(), 2000);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Emigration")});
    // These letters are added to those already in the field, so the search is now for "hambzz",
    // which neither note contains.
    QTest::keyClicks(form->Edit1, QStringLiteral("zz"));
    QTRY_VERIFY_WITH_TIMEOUT(!form->FillTimer->isActive(), 2000);
    EXPECT_TRUE(listed().isEmpty());
    // With no row there is no selected note, so editing must be off, and the list shows its
    // message for the empty state.
    EXPECT_FALSE(form->ButtonEditNote->isEnabled());
    EXPECT_EQ(form->Listbox->NoItemsText(), getLNG(5209));
}

TEST_F(NotesTest, UsersOfANote)
{
    TNote* n = note({QStringLiteral("Shared")});
    TIndividual* anna = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    // Anna has the note twice, on herself and on her birth, but is expected in one row.
    anna->AddNote(n);
    test::addEvent(anna, evBIRT)->AddNote(n);
    TIndividual* bert = test::addPerson(QStringLiteral("Bert"), QStringLiteral("Adler"), male);
    // A note on a name counts for the person who bears the name.
    bert->NameGet(0)->AddNote(n);
    TIndividual* carl = test::addPerson(QStringLiteral("Carl"), QStringLiteral("Cohn"), male);
    TIndividual* dora = test::addPerson(QStringLiteral("Dora"), QStringLiteral("Cohn"), female);
    TFamily* family = test::addFamily(carl, dora);
    // A note on a family gives a row for each partner, here Carl and Dora.
    family->AddNote(n);
    auto* hidden = new TSource();
    hidden->Abbr = QStringLiteral("Not listed");
    // This citation belongs to a marriage. Its source has no note of its own, and no row is
    // expected for it.
    TSourceCit* familyCit = cite(hidden);
    familyCit->AddNote(n);
    test::addEvent(family, evMARR)->AddSourceCit(familyCit);
    auto* census = new TSource();
    census->Abbr = QStringLiteral("Census");
    // The citation sits in the death event of Emil, who is not among the expected rows. Census is,
    // and it also has the note itself.
    TSourceCit* personCit = cite(census);
    personCit->AddNote(n);
    test::addEvent(test::addPerson(QStringLiteral("Emil"), QStringLiteral("Engel"), male), evDEAT)
        ->AddSourceCit(personCit);
    census->AddNote(n);
    auto* place = new TLocation(QStringLiteral("Bremen"));
    place->AddNote(n);
    auto* repository = new TRepository();
    repository->name = QStringLiteral("Archive");
    repository->AddNote(n);
    auto* task = new TTask();
    task->title = QStringLiteral("Find the ship");
    // The task is put into the list of the tree by hand, while the place, the repository and the
    // sources are found after mere construction.
    FAMtree->TASKs->Add(task);
    task->AddNote(n);

    // The order counts: Bert was linked after Anna, yet "Adler" stands before "Berger". Records
    // other than persons have their kind in front of the name.
    EXPECT_EQ(texts(NoteUsers(*FAMtree, n)),
              (QStringList{QStringLiteral("Adler, Bert"), QStringLiteral("Berger, Anna"), QStringLiteral("Cohn, Carl"),
                           QStringLiteral("Cohn, Dora"), QStringLiteral("Location: Bremen"),
                           QStringLiteral("Repository: Archive"), QStringLiteral("Source: Census"),
                           QStringLiteral("Task: Find the ship")}));
}

// The add button links the selected note to records of persons the user chooses: the person
// picker, then one event picker per person, offering only what lacks the note; a cancelled
// picker links nothing for its person.
TEST_F(NotesTest, LinksTheNoteForTwoPersonsThroughTheEventPicker)
{
    TNote* n = note({QStringLiteral("Shared")});
    TIndividual* anna = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    TEvent* birth = test::addEvent(anna, evBIRT, QStringLiteral("1850"));
    TIndividual* ben = test::addPerson(QStringLiteral("Ben"), QStringLiteral("Berger"), male);
    TFamily* family = test::addFamily(ben, anna);
    TEvent* marriage = test::addEvent(family, evMARR, QStringLiteral("1875"));
    TIndividual* carl = test::addPerson(QStringLiteral("Carl"), QStringLiteral("Cohn"), male);
    // This event must be missing from what the picker offers, and it is the first of the four uses
    // counted at the end.
    birth->AddNote(n);
    // Building the tree has marked it as changed. Clearing the mark here lets the later check
    // prove that the button changed something.
    TreeUntouch();
    test::ScriptedPicker picker;
    picker.multiples = {{anna, ben, carl}};
    // The scripted picker is a local object, so the former one is kept and put back before the
    // local one dies.
    PersonPicker* before = personPicker();
    installPersonPicker(&picker);
    openForm();
    form->Listbox->setCurrentIndex(form->NotesList->index(0, 0));
    {
        // The three answers are used in the order of the chosen persons: Anna takes herself, Ben
        // takes himself and the marriage, and the empty list is the cancelled picker for Carl.
        test::EventPickerScript pickers({{anna}, {ben, marriage}, {}});
        QTest::mouseClick(form->ButtonAddPeople, Qt::LeftButton);
        // Put back straight after the click, before an ASSERT can leave the test and keep a
        // pointer to the dead local picker installed.
        installPersonPicker(before);
        EXPECT_EQ(pickers.answered, 3);
        ASSERT_FALSE(pickers.offered.empty());
        const auto& annas = pickers.offered[0];
        EXPECT_EQ(std::count(annas.begin(), annas.end(), birth), 0) << "it has the note already";
        // The marriage is an event of the family, yet it is offered for Anna along with her own
        // records.
        EXPECT_EQ(std::count(annas.begin(), annas.end(), marriage), 1);
    }
    ASSERT_EQ(picker.calls.size(), 1u);
    EXPECT_TRUE(anna->HasNote(n));
    EXPECT_TRUE(ben->HasNote(n));
    EXPECT_TRUE(marriage->HasNote(n));
    EXPECT_FALSE(carl->HasNote(n));
    EXPECT_FALSE(family->HasNote(n));
    // Birth, Anna, Ben and the marriage make four. The family record stays without the note, as
    // only its event was chosen.
    EXPECT_EQ(n->usage, 4);
    EXPECT_TRUE(FAMtree->Touched());
    // Three links were made by one click, but the main window hears of the note once.
    EXPECT_EQ(mainWindow.notesChanged, std::vector<TNote*>{n});
    EXPECT_EQ(texts(NoteUsers(*FAMtree, n)),
              (QStringList{QStringLiteral("Berger, Anna"), QStringLiteral("Berger, Ben")}));
}

// UnlinkNote takes the record behind a row and removes the note from whatever that row stands for,
// not just from the record itself.
TEST_F(NotesTest, UnlinkingRowsOfEachKind)
{
    TNote* n = note({QStringLiteral("Shared")});
    TIndividual* anna = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    TIndividual* carl = test::addPerson(QStringLiteral("Carl"), QStringLiteral("Berger"), male);
    anna->NameGet(0)->AddNote(n);
    TEvent* birth = test::addEvent(anna, evBIRT);
    birth->AddNote(n);
    auto* census = new TSource();
    census->Abbr = QStringLiteral("Census");
    TSourceCit* birthCit = cite(census);
    birthCit->AddNote(n);
    birth->AddSourceCit(birthCit);
    TFamily* family = test::addFamily(carl, anna);
    family->AddNote(n);
    census->AddNote(n);
    // Carl's citation of the census belongs to the part of the source: it is checked after the
    // census has been unlinked.
    TSourceCit* carlCit = cite(census);
    carlCit->AddNote(n);
    carl->AddSourceCit(carlCit);
    auto* place = new TLocation(QStringLiteral("Bremen"));
    place->AddNote(n);
    auto* task = new TTask();
    FAMtree->TASKs->Add(task);
    task->AddNote(n);
    TreeUntouch();

    // Anna does not hold the note herself, yet the call returns true, because it was removed from
    // her name, her birth, the citation in that birth and her family.
    EXPECT_TRUE(UnlinkNote(*FAMtree, anna, n));
    EXPECT_FALSE(anna->NameGet(0)->HasNote(n));
    EXPECT_FALSE(birth->HasNote(n));
    EXPECT_FALSE(birthCit->HasNote(n));
    EXPECT_FALSE(family->HasNote(n));
    EXPECT_TRUE(FAMtree->Touched());

    // A source takes the citations of it along, so the note also leaves the citation that hangs on
    // Carl.
    EXPECT_TRUE(UnlinkNote(*FAMtree, census, n));
    EXPECT_FALSE(census->HasNote(n));
    EXPECT_FALSE(carlCit->HasNote(n));
    for (TRecord* record : std::vector<TRecord*>{place, task}) {
        EXPECT_TRUE(UnlinkNote(*FAMtree, record, n));
        // The result tells whether something was removed, so a second call for the same record
        // returns false.
        EXPECT_FALSE(UnlinkNote(*FAMtree, record, n));
    }
    EXPECT_TRUE(NoteUsers(*FAMtree, n).empty());
    // Eight links were made above. Zero shows that the count went down with every one of them.
    EXPECT_EQ(n->usage, 0);
}

TEST_F(NotesTest, UnlinkButtonAndGoToPerson)
{
    TNote* n = note({QStringLiteral("Shared")});
    TIndividual* anna = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    anna->AddNote(n);
    auto* place = new TLocation(QStringLiteral("Bremen"));
    place->AddNote(n);
    openForm();
    // No note was selected by hand: the window selects one as it opens and fills the users, with
    // Anna first and the place after her.
    ASSERT_EQ(form->People->count(), 2);
    // Rows of persons carry a hint, the row of a place has none.
    EXPECT_FALSE(form->People->item(0)->toolTip().isEmpty());
    EXPECT_TRUE(form->People->item(1)->toolTip().isEmpty());
    // The first user is current from the start, so the button leads to Anna without a click on her
    // row.
    QTest::mouseClick(form->ButtonGotoPerson, Qt::LeftButton);
    EXPECT_EQ(mainWindow.shown.back(), anna);
    // Unlinking acts on the current row. The place loses the note, Anna keeps it, and one row
    // remains.
    form->People->setCurrentRow(1);
    QTest::mouseClick(form->ButtonDeletePeople, Qt::LeftButton);
    EXPECT_FALSE(place->HasNote(n));
    EXPECT_EQ(form->People->count(), 1);
    EXPECT_EQ(mainWindow.notesChanged.back(), n);
}

// The users follow every note the user selects, by mouse or by keyboard, not only the one
// selected as the window opened.
TEST_F(NotesTest, TheUsersFollowTheNoteSelectedByMouseAndKeys)
{
    TNote* alpha = note({QStringLiteral("Alpha")});
    TNote* beta = note({QStringLiteral("Beta")});
    TNote* gamma = note({QStringLiteral("Gamma")});
    // Each note gets a different single user, so the text of the row tells which note the list
    // belongs to.
    test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female)->AddNote(alpha);
    test::addPerson(QStringLiteral("Bert"), QStringLiteral("Adler"), male)->AddNote(beta);
    test::addPerson(QStringLiteral("Carl"), QStringLiteral("Cohn"), male)->AddNote(gamma);
    openForm();
    ASSERT_EQ(listed().size(), 3);
    // A hidden list yields a marker in place of its rows, so rows left over in an invisible list
    // cannot pass for the right ones.
    const auto users = [&] {
        QStringList rows;
        for (int i = 0; i < form->People->count(); ++i)
            rows << form->People->item(i)->text();
        return form->People->isVisible() ? rows : QStringList{QStringLiteral("<hidden>")};
    };
    EXPECT_EQ(users(), QStringList{QStringLiteral("Berger, Anna")});

    // visualRect gives coordinates of the viewport, so the click has to be sent there and not to
    // the list itself.
    const QRect second = form->Listbox->visualRect(form->NotesList->index(1, 0));
    QTest::mouseClick(form->Listbox->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(users(), QStringList{QStringLiteral("Adler, Bert")});
    EXPECT_TRUE(form->ButtonGotoPerson->isEnabled());

    form->Listbox->setFocus();
    // The click left the second row current, so Down leads to the third note and Home back to the
    // first.
    QTest::keyClick(form->Listbox, Qt::Key_Down);
    EXPECT_EQ(users(), QStringList{QStringLiteral("Cohn, Carl")});
    QTest::keyClick(form->Listbox, Qt::Key_Home);
    EXPECT_EQ(users(), QStringList{QStringLiteral("Berger, Anna")});
}

TEST_F(NotesTest, DeletingANoteAsksFirst)
{
    TNote* a = note({QStringLiteral("Alpha")});
    TNote* b = note({QStringLiteral("Beta")});
    TIndividual* anna = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    // With three events and a name using it, the note has to be removed from several records at
    // once.
    for (int i = 0; i < 3; ++i)
        test::addEvent(anna, evRESI)->AddNote(b);
    anna->NameGet(0)->AddNote(b);
    openForm();
    form->Listbox->setFocus();
    form->Listbox->setCurrentIndex(form->NotesList->index(1, 0));
    ASSERT_EQ(form->selectedNote(), b);

    test::ScriptedQuestions questions;
    // The first question is refused and the second accepted, so the key must leave the note alone
    // and the button must delete it.
    questions.answers = {false, true};
    QTest::keyClick(form->Listbox, Qt::Key_Delete);
    ASSERT_EQ(questions.asked.size(), 1);
    EXPECT_TRUE(questions.asked[0].contains(getLNG(8506)));
    EXPECT_TRUE(FAMtree->Notes->contains(b));

    QTest::mouseClick(form->ButtonDeleteNote, Qt::LeftButton);
    EXPECT_EQ(questions.asked.size(), 2);
    // From here on b serves as a value to look for; the test does not read the note through it any
    // more.
    EXPECT_FALSE(FAMtree->Notes->contains(b));
    EXPECT_FALSE(anna->NameGet(0)->HasNote(b));
    EXPECT_EQ(anna->GetEvent(0)->NotesCount(), 0);
    // One report in all: the refused attempt sent none, and the four uses did not send one each.
    EXPECT_EQ(mainWindow.notesChanged.size(), 1u);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Alpha")});
    EXPECT_EQ(form->selectedNote(), a) << "the last row, as the deleted one was the last";
    EXPECT_TRUE(FAMtree->Touched());
}

TEST_F(NotesTest, ALongNoteIsElidedInItsRowAndShownWholeAsItsHint)
{
    const QString longText =
        QStringLiteral("A baptism event note (the event of baptism (not LDS) performed in "
                       "infancy or later, see also christening)");
    note({longText});
    note({QStringLiteral("Short")});
    // The form is built anew for each language, because its labels take part in the layout that is
    // measured below.
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        delete form.data();
        openForm();
        // The small fixed size forces the text to be cut, and the pending events must be handled
        // before the widths are right.
        form->resize(340, 420);
        QApplication::processEvents();
        const QModelIndex row = form->NotesList->index(0, 0);
        ASSERT_EQ(row.data().toString(), longText);
        QListView* list = form->Listbox;
        // If the text fitted into the list, the checks below would pass without any eliding, so
        // this must hold first.
        ASSERT_GT(list->fontMetrics().horizontalAdvance(longText), list->viewport()->width());
        // The row ends inside the list (elided there), and nothing scrolls sideways.
        EXPECT_LE(list->visualRect(row).right(), list->viewport()->width()) << int(language);
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << int(language);
        // Looks the row up by position, as a mouse pointer would, and reads the hint from there.
        EXPECT_EQ(list->indexAt(list->visualRect(row).center()).data(Qt::ToolTipRole).toString(), longText);
        test::saveScreenshot(form->grab().toImage(), language == lngGERMAN
                                                         ? QStringLiteral("notes-window-long-de")
                                                         : QStringLiteral("notes-window-long-en"));
    }
    setLanguage(lngENGLISH);
}

TEST_F(NotesTest, RegisteredWindowRebuildsAndScreenshots)
{
    // Static, so that the registry is still alive while TearDown resets the services which the
    // registration has filled.
    static WindowRegistry windows;
    RegisterRecordWindows(windows);
    ASSERT_TRUE(windows.hasFactory(TWindowKind::NotesForm));
    QWidget* opened = windows.open(TWindowKind::NotesForm);
    // There is one window for each kind: asking again returns the one already open.
    EXPECT_EQ(windows.open(TWindowKind::NotesForm), opened);
    opened->show();
    // The note comes after the window has opened, so the row counted below is the work of
    // rebuildNotes.
    note({QStringLiteral("Added elsewhere")});
    ASSERT_TRUE(recordServices().rebuildNotes);
    recordServices().rebuildNotes();
    EXPECT_EQ(static_cast<TNotesForm*>(opened)->NotesList->rowCount(), 1);
    // This window was not stored in the form pointer, so TearDown would not delete it.
    closeAndFree(opened);

    TIndividual* anna = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    anna->AddNote(note({QStringLiteral("Emigrated 1881"), QStringLiteral("with her brother")}));
    note({QStringLiteral("Church records burnt in 1842")});
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        delete form.data();
        openForm();
        form->resize(340, 420);
        // By now there are three notes, sorted as "Added elsewhere", "Church records" and
        // "Emigrated 1881". The third is the one linked to Anna, so the picture shows a filled
        // list of users.
        form->Listbox->setCurrentIndex(form->NotesList->index(2, 0));
        const QString suffix = language == lngGERMAN ? QStringLiteral("-de") : QStringLiteral("-en");
        test::saveScreenshot(form->grab().toImage(), QStringLiteral("notes-window") + suffix);
        EXPECT_EQ(form->windowTitle(), getLNG(5200));
        EXPECT_EQ(form->Edit1->placeholderText(), getLNG(5599));
    }
    setLanguage(lngENGLISH);
}

} // namespace
} // namespace tuvo
