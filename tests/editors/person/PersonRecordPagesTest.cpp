#include "editors/person/PersonRecordPages.h"

#include "controls/WexoListBox.h"
#include "editors/event/EditEventForm.h"
#include "editors/EditNoteForm.h"
#include "editors/EditorRegistration.h"
#include "editors/NoteCommands.h"
#include "model/IndividualTexts.h"
#include "settings/DateFormat.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "tests/editors/FakePersonEditor.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/Screenshots.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/DragTags.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// Initialised at program start, before a test body runs, so the call registers FreeFamTree in
// time. The variable exists to give that call a place outside a function; its value is not read.
const bool recordPagesTreeReset = test::addGlobalReset(&FreeFamTree);

// Each test gets a fresh instance, but the tree, the UI services, the record services and the date
// format are process-wide. Whatever SetUp or a test changes there has to be put back in TearDown,
// or it leaks into the next test.
class PersonRecordPagesTest : public test::TuvoTest {
protected:
    // The order matters: language and date format come before the texts and dates that depend on
    // them, the tree before its persons, and the port and UI services before the editors that may
    // use them. The pages come last because they need the editor, the registry and a pager.
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        SetDateFormat(QStringLiteral("d.M.yyyy"));
        NewFamTree();
        anna = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
        birth = test::addEvent(anna, evBIRT, QStringLiteral("10 JAN 1800"), QStringLiteral("Ulm"));
        karl = test::addPerson(QStringLiteral("Karl"), QStringLiteral("Berger"), male);
        family = test::addFamily(karl, anna);
        // Building the tree counts as changing it. Clearing the mark here lets a test read
        // Touched() as the effect of its own actions.
        TreeUntouch();
        installMainWindowPort(&mainWindow);
        auto fake = std::make_unique<test::ScriptedUiServices>();
        // The raw pointer is taken before the move below, after which fake is null. Ownership lies
        // with the installed services; ui is for scripting answers and reading boxes.
        ui = fake.get();
        installUiServices(std::move(fake));
        RegisterEditors(windows);
        editor = new test::FakePersonEditor(log);
        editor->person = anna;
        // Set after RegisterEditors so that this is the factory in force for IndiForm. It hands
        // out the one editor made above, not a new one for each call.
        windows.setFactory(TWindowKind::IndiForm, [this] { return editor; });
        windows.open(TWindowKind::IndiForm);
        pager = new QTabWidget(editor);
        // A plain first tab gives index 0 to something other than a record page. A test can then
        // see whether showing a record or dropping data switched the tab.
        pager->addTab(new QWidget(pager), QStringLiteral("Data"));
        personPages = new TPersonRecordPages(TPersonRecordPages::Side::Person, *editor, windows, pager);
        marriagePager = new QTabWidget(editor);
        marriagePager->addTab(new QWidget(marriagePager), QStringLiteral("Data"));
        familyPages =
            new TPersonRecordPages(TPersonRecordPages::Side::Partnership, *editor, windows, marriagePager);
        // Two pagers of 350 pixels fill the width of 700, so neither covers the other and rows of
        // both can be clicked at their real positions.
        editor->resize(700, 400);
        pager->setGeometry(0, 0, 350, 400);
        marriagePager->setGeometry(350, 0, 350, 400);
        editor->show();
        // Clicks, focus and row rectangles need a window that is really on screen. A fatal failure
        // here makes GoogleTest skip the test body, while TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    }
    // Windows are closed first, while the services and the port they may call are still installed.
    // The global hooks are cleared next, before the members they refer to are destroyed, and the
    // base class comes last.
    void TearDown() override
    {
        windows.close(TWindowKind::EditEventForm);
        windows.close(TWindowKind::IndiForm);
        SetNoteEditorWindows(nullptr);
        resetRecordServices();
        installUiServices(nullptr);
        installMainWindowPort(nullptr);
        // The switch to icons is a global setting that one of the tests turns on, so it is reset
        // here for all of them.
        ShowMediaIcons = false;
        resetDateFormat();
        TuvoTest::TearDown();
    }

    // Returns the texts in row order, so comparing the result with a QStringList checks the
    // sorting as well as the contents.
    static QStringList lines(const QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        return texts;
    }
    // Item views take mouse input on their viewport, and visualItemRect answers in viewport
    // coordinates, so the click goes there. The row must exist, and the list's page should be the
    // current tab.
    static void clickRow(QListWidget* list, int row)
    {
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    // Right-clicks the row and answers the enabled state of the menu items by text.
    static QMap<QString, QAction*> menuOn(QListWidget* list, QMenu* menu, int row)
    {
        list->setFocus();
        const QPoint at = list->visualItemRect(list->item(row)).center();
        // sendEvent delivers the event at once, so the list has prepared its menu for this row by
        // the time the actions are read below.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        QMap<QString, QAction*> actions;
        // The key is the translated text, so callers look an action up by getLNG in the current
        // language. A text that is not in the menu yields a null action from value(). The pointers
        // still belong to the menu and can be triggered after it is hidden.
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                actions.insert(action->text(), action);
        // An open popup would catch the following clicks and keys, so it is closed before the test
        // goes on.
        menu->hide();
        return actions;
    }
    // Drops the drag data on the widget as the user does; answers whether it was taken.
    static bool dropOn(QWidget* target, QMimeData* data, QPoint at = {})
    {
        // Takes over the data at once, so it is freed on each way out, including a refused enter.
        // The events below only borrow the pointer.
        std::unique_ptr<QMimeData> owned(data);
        // A null point means "no position given" and becomes the centre of the widget. For QPoint
        // that is x = 0 and y = 0, so the top left corner itself cannot be asked for.
        if (at.isNull())
            at = target->rect().center();
        // Qt sends a drop only to a widget that accepted the drag when it entered. The same order
        // is kept here, and a refused enter ends the attempt with false.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, owned.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, owned.get(), Qt::LeftButton,
                           Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        // Qt's drop events start out ignored, so true means that the target accepted this one
        // expressly.
        return dropped.isAccepted();
    }
    // Null when no event editor is open, which the tests use to check that a command opened
    // nothing.
    TEditEventForm* eventEditor() const
    {
        return qobject_cast<TEditEventForm*>(windows.window(TWindowKind::EditEventForm));
    }
    TNote* newNote(const QString& text)
    {
        auto* note = new TNote();
        note->Text = {text};
        return note;
    }
    // File name and title get the same text, so an expected line is the same whichever of the two
    // a list shows.
    TMultimedia* newMedium(const QString& file)
    {
        auto* medium = new TMultimedia();
        medium->filename = file;
        medium->title = file;
        return medium;
    }

    WindowRegistry windows;
    test::RecordingMainWindow mainWindow;
    test::ScriptedUiServices* ui = nullptr;
    // The fake editor adds an entry such as "writeBack" or "showPersonAgain" when the pages call
    // it. Entries pile up within a test, so one that compares the whole list clears it first.
    QStringList log;
    test::FakePersonEditor* editor = nullptr;
    QTabWidget* pager = nullptr;
    QTabWidget* marriagePager = nullptr;
    TPersonRecordPages* personPages = nullptr;
    TPersonRecordPages* familyPages = nullptr;
    TIndividual* anna = nullptr;
    TIndividual* karl = nullptr;
    TEvent* birth = nullptr;
    TFamily* family = nullptr;
};

TEST_F(PersonRecordPagesTest, ListsTheNotesOfTheEventsAfterTheOwnNotesWithTheirPrefix)
{
    anna->AddNote(newNote(QStringLiteral("Zither player")));
    anna->AddNote(newNote(QStringLiteral("Born on a farm")));
    birth->AddNote(newNote(QStringLiteral("Midwife present")));
    TreeUntouch();
    // The own notes were added as "Zither player", "Born on a farm" and are listed the other way
    // round, by text. A row number is therefore not an index for anna->Note(); the check of
    // Note(0) below holds this apart.
    personPages->setRecord(anna);
    EXPECT_EQ(lines(personPages->Notes),
              QStringList({QStringLiteral("Born on a farm"), QStringLiteral("Zither player"),
                           QStringLiteral("of ") + GetDescription(birth) + QStringLiteral(": Midwife present")}));
    // Listing reorders nothing that is saved.
    EXPECT_EQ(anna->Note(0)->Text.value(0), QStringLiteral("Zither player"));
    EXPECT_FALSE(FAMtree->Touched());
    // Showing a record leaves the user on the tab in front, here the plain "Data" page.
    EXPECT_EQ(pager->currentIndex(), 0);
}

TEST_F(PersonRecordPagesTest, DeletingANoteAsksOnlyWhenNoOtherHolderHasIt)
{
    TNote* shared = newNote(QStringLiteral("Shared with Karl"));
    TNote* own = newNote(QStringLiteral("Only Anna's"));
    anna->AddNote(shared);
    anna->AddNote(own);
    karl->AddNote(shared);
    personPages->setRecord(anna);
    pager->setCurrentWidget(personPages->NotesPage);

    clickRow(personPages->Notes, 1); // "Shared with Karl", after "Only Anna's"
    QTest::mouseClick(personPages->DeleteNote, Qt::LeftButton);
    // Karl still holds the note, so taking it from Anna loses no text and no question is asked.
    // The note object has to survive, as Karl's link to it is checked below.
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_FALSE(anna->HasNote(shared));
    EXPECT_TRUE(karl->HasNote(shared));
    EXPECT_TRUE(log.contains(QStringLiteral("writeBack")));
    EXPECT_TRUE(log.contains(QStringLiteral("showPersonAgain")));

    clickRow(personPages->Notes, 0);
    // The question comes up and is answered while the key click is still being handled, so the
    // answer must be queued beforehand.
    ui->answers = {IDYES};
    personPages->Notes->setFocus();
    QTest::keyClick(personPages->Notes, Qt::Key_Delete);
    EXPECT_EQ(ui->boxes.size(), 1u); // the question whether to delete the note completely
    EXPECT_EQ(anna->NotesCount(), 0);
    EXPECT_EQ(personPages->Notes->count(), 0);
}

TEST_F(PersonRecordPagesTest, AWitnessLineOpensTheAttendedEventAndGoesToItsPerson)
{
    // Karl attends Anna's birth as a godparent and has no event of his own. His events page
    // therefore shows exactly one line, for an event that belongs to somebody else.
    birth->AddAttendant(karl, anna, wiGodParent);
    // The pages send their commands to the editor, which has its own idea of the person shown. It
    // has to agree with the record given to setRecord.
    editor->person = karl;
    personPages->setRecord(karl);
    pager->setCurrentWidget(personPages->EventsPage);
    ASSERT_EQ(personPages->Events->count(), 1);

    const QPoint row = personPages->Events->visualItemRect(personPages->Events->item(0)).center();
    QTest::mouseClick(personPages->Events->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(personPages->Events->viewport(), Qt::LeftButton, {}, row);
    ASSERT_NE(eventEditor(), nullptr);
    EXPECT_EQ(eventEditor()->currentEvent, birth);
    // The form is opened for the event's owner, not for the witness whose page was clicked.
    // Otherwise an edit would be booked on Karl.
    EXPECT_EQ(eventEditor()->addto, anna);

    QMap<QString, QAction*> menu = menuOn(personPages->Events, personPages->EventMenu, 0);
    EXPECT_TRUE(menu.value(getLNG(4200))->isEnabled());
    // Making an event primary concerns the owner's events, so it is not offered on a witness line.
    EXPECT_FALSE(menu.value(getLNG(1923))->isEnabled());
    menuOn(personPages->Events, personPages->EventMenu, 0).value(getLNG(4200))->trigger();
    EXPECT_EQ(editor->person, anna);
}

TEST_F(PersonRecordPagesTest, MakeEventPrimaryOnlyForASecondEventOfItsCode)
{
    TEvent* baker = test::addEvent(anna, evOCCU);
    baker->eventtype = QStringLiteral("Baker");
    personPages->setRecord(anna);
    pager->setCurrentWidget(personPages->EventsPage);
    // Finds the row by the event pointer kept in the item's user data, which spares the test any
    // assumption about the sort order. The answer -1 means that the event is not listed and is no
    // usable row.
    const auto rowOf = [this](const TEvent* event) {
        for (int i = 0; i < personPages->Events->count(); ++i)
            if (personPages->Events->item(i)->data(Qt::UserRole).value<void*>() == event)
                return i;
        return -1;
    };
    // Opens the menu anew for each question, because the enabled state is worked out for the row
    // under the pointer.
    const auto primaryEnabled = [&](const TEvent* event) {
        return menuOn(personPages->Events, personPages->EventMenu, rowOf(event)).value(getLNG(1923))->isEnabled();
    };
    EXPECT_FALSE(primaryEnabled(baker)); // the only one of its code

    TEvent* miller = test::addEvent(anna, evOCCU);
    miller->eventtype = QStringLiteral("Miller");
    baker->isprimary = true;
    // The second event and the mark were set directly in the tree, so the list has to be refilled
    // before Miller has a row to click.
    personPages->RebuildEvents();
    EXPECT_FALSE(primaryEnabled(baker)); // primary already
    EXPECT_TRUE(primaryEnabled(miller));

    TreeUntouch();
    // Kept to show the two effects apart: moving the mark touches the tree, yet the person's own
    // modification date stays as it was.
    const TDateTime stamp = anna->Modification();
    menuOn(personPages->Events, personPages->EventMenu, rowOf(miller)).value(getLNG(1923))->trigger();
    EXPECT_TRUE(miller->isprimary);
    EXPECT_FALSE(baker->isprimary);
    EXPECT_EQ(anna->FindPrimary(evOCCU), miller);
    EXPECT_TRUE(FAMtree->Touched()); // saved as the primary mark, so the tree has changed
    EXPECT_EQ(anna->Modification(), stamp);
}

TEST_F(PersonRecordPagesTest, EventKeysAddEditAndDeleteEvents)
{
    personPages->setRecord(anna);
    pager->setCurrentWidget(personPages->EventsPage);
    personPages->Events->setFocus();
    QTest::keyClick(personPages->Events, Qt::Key_Insert);
    ASSERT_NE(eventEditor(), nullptr);
    EXPECT_EQ(eventEditor()->currentEvent->code, evEVEN);
    // The birth is entry 1 of this person, so the new event gets number 2.
    EXPECT_EQ(eventEditor()->currentEvent->entrynum, 2);
    EXPECT_TRUE(eventEditor()->add);
    // Closed without confirming, so the new event must not stay with Anna. The count of 0 after
    // deleting the birth below proves it: a leftover would make it 1.
    windows.close(TWindowKind::EditEventForm);

    clickRow(personPages->Events, 0);
    log.clear();
    QTest::keyClick(personPages->Events, Qt::Key_Delete);
    EXPECT_EQ(anna->EventCount(), 0);
    EXPECT_EQ(personPages->Events->count(), 0);
    // Comparing the whole log fixes the order too. What is typed in the editor is written back
    // before the event goes, and the person is shown again afterwards.
    EXPECT_EQ(log, QStringList({QStringLiteral("writeBack"), QStringLiteral("showPersonAgain")}));
}

TEST_F(PersonRecordPagesTest, DeletingTheEventOfTheOpenEventEditorClosesIt)
{
    personPages->setRecord(anna);
    personPages->editSlotEvent(evBIRT);
    // A QPointer turns null when its object is destroyed, so the test may still look at it after
    // the form is gone. The form refers to the event about to be deleted and must not outlive it
    // on screen.
    QPointer<TEditEventForm> form = eventEditor();
    ASSERT_TRUE(form);
    pager->setCurrentWidget(personPages->EventsPage);
    clickRow(personPages->Events, 0);
    QTest::mouseClick(personPages->DeleteEvent, Qt::LeftButton);
    EXPECT_EQ(anna->EventCount(), 0);
    EXPECT_TRUE(!form || form->isHidden());
    // An object given to deleteLater waits for the event loop, which does not run here by itself.
    // Sending the deferred deletions makes the destruction happen now, so the next check is
    // certain.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
}

TEST_F(PersonRecordPagesTest, ThePortraitOpensTheFirstOwnMediumOrAddsOne)
{
    std::vector<TRecordWithMMandNotes*> linkedTo;
    // The hook stands in for the dialog that adds media and returns no window. It refers to a
    // local variable, so it may be called only during this test; resetRecordServices in TearDown
    // takes it out.
    recordServices().AddMedia = [&](TRecordWithMMandNotes* record) -> QWidget* {
        linkedTo.push_back(record);
        return nullptr;
    };
    std::vector<TMultimedia*> opened;
    recordServices().EditMedium = [&](TMultimedia* medium, QAbstractItemView*) { opened.push_back(medium); };
    birth->AddMedium(newMedium(QStringLiteral("baptism.jpg")));
    personPages->setRecord(anna);
    personPages->openFirstMediumOrAdd(); // an event's medium is no portrait
    EXPECT_EQ(linkedTo, std::vector<TRecordWithMMandNotes*>{anna});
    EXPECT_TRUE(opened.empty());
    TMultimedia* own = newMedium(QStringLiteral("portrait.jpg"));
    anna->AddMedium(own);
    // The medium was added directly to Anna. The refill lets the pages find it, and the same call
    // that asked for a new medium before now opens this one.
    personPages->RebuildMedia();
    personPages->openFirstMediumOrAdd();
    EXPECT_EQ(opened, std::vector<TMultimedia*>{own});
}

TEST_F(PersonRecordPagesTest, APartnershipSideWithoutPartnershipTakesNoCommand)
{
    // A null record is allowed and means that there is no partnership to work on.
    familyPages->setRecord(nullptr);
    EXPECT_FALSE(familyPages->AddEvent->isEnabled());
    EXPECT_FALSE(familyPages->AddNote->isEnabled());
    familyPages->Events->setFocus();
    // A key reaches the list without passing the disabled button, so it is tried separately. The
    // empty log shows that not even a write-back was started.
    QTest::keyClick(familyPages->Events, Qt::Key_Insert);
    EXPECT_EQ(eventEditor(), nullptr);
    EXPECT_TRUE(log.isEmpty());
    familyPages->setRecord(family);
    QMap<QString, QAction*> menu = menuOn(familyPages->Events, familyPages->EventMenu, 0);
    EXPECT_FALSE(menu.contains(getLNG(4200))); // going to a witnessed person is the person's
    EXPECT_TRUE(menu.value(getLNG(4260))->isEnabled());
    EXPECT_TRUE(menu.value(getLNG(1919))->isEnabled()); // "Add Task" for the partnership
    EXPECT_FALSE(menu.value(getLNG(1922))->isEnabled());
}

// A person editor whose window holds the birth slot emptied: writing back takes the birth.
struct EmptyingEditor final : PersonEditorLink {
    TIndividual* person = nullptr;
    TIndividual* shownPerson() const override { return person; }
    void writeBack() override
    {
        // The birth has no more than this date and place. With both emptied nothing is left of it,
        // and the person's event count falls from 1 to 0.
        person->SetPrimaryDateStr(evBIRT, QString());
        person->SetPrimaryLocation(evBIRT, QString());
    }
    // Does nothing, so when a list is found empty after a command, the pages themselves have
    // refilled it.
    void showPersonAgain() override {}
    void showPerson(TIndividual*, TFamily*) override {}
};

TEST_F(PersonRecordPagesTest, AnEventThatTheWriteBackTookIsNeitherOpenedNorDeleted)
{
    EmptyingEditor emptying;
    emptying.person = anna;
    QTabWidget emptyingPager;
    emptyingPager.addTab(new QWidget(&emptyingPager), QStringLiteral("Data"));
    // Declared after the editor and the pager it uses, so it is destroyed before them.
    TPersonRecordPages pages(TPersonRecordPages::Side::Person, emptying, windows, &emptyingPager);
    pages.setRecord(anna);
    // Both commands write back first and lose the selected event in doing so. Each must notice
    // this and stop, instead of using the pointer it read from the row.
    for (auto command : {&TPersonRecordPages::EditEventClick, &TPersonRecordPages::DeleteEventClick}) {
        ASSERT_EQ(pages.Events->count(), 1);
        pages.Events->setCurrentRow(0);
        (pages.*command)(); // the birth is freed by the write-back (ASan)
        EXPECT_EQ(anna->EventCount(), 0);
        EXPECT_EQ(pages.Events->count(), 0);
        EXPECT_EQ(eventEditor(), nullptr);
        // The round has used up the birth, so the next command needs a new one. From the first
        // round on the fixture's birth pointer is stale, which is why the event is added again and
        // not reused.
        test::addEvent(anna, evBIRT, QStringLiteral("10 JAN 1800"));
        pages.RebuildEvents();
    }
}

TEST_F(PersonRecordPagesTest, ASlotsDetailsOpenItsPrimaryEventOrANewOne)
{
    personPages->setRecord(anna);
    personPages->editSlotEvent(evBIRT);
    ASSERT_NE(eventEditor(), nullptr);
    EXPECT_EQ(eventEditor()->currentEvent, birth);
    EXPECT_FALSE(eventEditor()->add);
    windows.close(TWindowKind::EditEventForm);

    familyPages->setRecord(family);
    familyPages->editSlotEvent(evMARR);
    ASSERT_NE(eventEditor(), nullptr);
    EXPECT_EQ(eventEditor()->currentEvent->code, evMARR);
    // The family has no marriage yet, so the slot starts a new event for it. The birth above
    // existed and was opened for editing instead.
    EXPECT_TRUE(eventEditor()->add);
    EXPECT_EQ(eventEditor()->addto, family);
    // The slot has already decided the code, so the user may not change it in the form.
    EXPECT_FALSE(eventEditor()->EventCode->isEnabled());
}

TEST_F(PersonRecordPagesTest, TakesTheDropsOfTheOtherWindowsOnItsSide)
{
    TNote* note = newNote(QStringLiteral("From the notes window"));
    TMultimedia* medium = newMedium(QStringLiteral("portrait.jpg"));
    auto* source = new TSource();
    int notesRebuilds = 0;
    recordServices().rebuildNotes = [&] { ++notesRebuilds; };
    // The result belongs to the caller, while the record inside is a bare pointer. One note can
    // thus be dragged several times, even after a refused drop.
    const auto data = [](TDragTag tag, void* record, const QString& text = {}, int code = 0) {
        return MakeDragData({tag, record, text, code});
    };
    // Nothing is taken while no record is shown.
    EXPECT_FALSE(dropOn(personPages->Notes, data(TDragTag::Note, note)));

    personPages->setRecord(anna);
    familyPages->setRecord(family);
    struct Case {
        TDragTag tag;
        void* record;
        QString text;
        int code;
        bool person, partnership;
    };
    // Expected answers for the person's and the partnership's side. The tag alone does not decide:
    // an event value is taken for an occupation but refused for a birth, and a name suits only the
    // person. A note suits both.
    const Case cases[] = {
        {TDragTag::Place, nullptr, QStringLiteral("Ulm"), 0, false, false},
        {TDragTag::Repository, nullptr, QString(), 0, false, false},
        {TDragTag::NameValue, nullptr, QStringLiteral("Huber"), 0, true, false},
        {TDragTag::EventValue, nullptr, QStringLiteral("Baker"), evOCCU, true, false},
        {TDragTag::EventValue, nullptr, QStringLiteral("Ulm"), evBIRT, false, false},
        {TDragTag::Note, note, QString(), 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.tag));
        // canDrop only asks and changes nothing. The temporary unique_ptr lives until the end of
        // the whole expression, long enough for the call, and then frees the data.
        EXPECT_EQ(personPages->canDrop(std::unique_ptr<QMimeData>(data(c.tag, c.record, c.text, c.code)).get()),
                  c.person);
        EXPECT_EQ(familyPages->canDrop(std::unique_ptr<QMimeData>(data(c.tag, c.record, c.text, c.code)).get()),
                  c.partnership);
    }

    // Dropped on the sources list on purpose: the kind of data picks the page, not the list under
    // the pointer. The note therefore lands on the notes page, which comes to the front.
    EXPECT_TRUE(dropOn(personPages->Sources, data(TDragTag::Note, note)));
    EXPECT_TRUE(anna->HasNote(note));
    EXPECT_EQ(pager->currentWidget(), personPages->NotesPage);
    EXPECT_EQ(personPages->Notes->count(), 1);
    EXPECT_EQ(notesRebuilds, 1);

    EXPECT_TRUE(dropOn(personPages->Events, data(TDragTag::Medium, medium)));
    EXPECT_TRUE(anna->HasMedium(medium));
    EXPECT_EQ(pager->currentWidget(), personPages->MediaPage);
    EXPECT_TRUE(dropOn(personPages->Media->viewport(), data(TDragTag::Medium, medium)));
    EXPECT_EQ(anna->MediaCount(), 1); // a medium the person has is not added twice

    EXPECT_TRUE(dropOn(familyPages->Notes, data(TDragTag::Source, source)));
    EXPECT_TRUE(family->HasSource(source));
    EXPECT_EQ(marriagePager->currentWidget(), familyPages->SourcesPage);
    EXPECT_EQ(familyPages->Sources->count(), 1);

    EXPECT_TRUE(dropOn(personPages->Notes, data(TDragTag::NameValue, nullptr, QStringLiteral("Huber"))));
    EXPECT_TRUE(dropOn(personPages->Notes,
                       data(TDragTag::NameValue, nullptr, QStringLiteral("Maria"), kGivenNamesValue)));
    // Berger plus the two dropped names make 3. "Huber" came with code 0 and became a last name;
    // "Maria" came with kGivenNamesValue and became a first name.
    ASSERT_EQ(anna->NameCount(), 3);
    EXPECT_EQ(anna->NameGet(1)->Lastname(), QByteArray("Huber"));
    EXPECT_EQ(anna->NameGet(2)->Firstname(), QByteArray("Maria"));

    // An occupation dropped twice is one event.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(dropOn(personPages->Notes, data(TDragTag::EventValue, nullptr, QStringLiteral("Baker"), evOCCU)));
    // The birth and one occupation. The second drop was accepted as well but found Baker already
    // there.
    EXPECT_EQ(anna->EventCount(), 2);
    ASSERT_NE(anna->FindPrimary(evOCCU), nullptr);
    EXPECT_EQ(anna->FindPrimary(evOCCU)->eventtype, QStringLiteral("Baker"));
    EXPECT_EQ(anna->FindPrimary(evOCCU)->entrynum, 2);
    EXPECT_EQ(pager->currentWidget(), personPages->EventsPage);
    EXPECT_EQ(personPages->Events->count(), 2);
}

TEST_F(PersonRecordPagesTest, OnlyTheRecordsOwnMediaMove)
{
    TMultimedia* first = newMedium(QStringLiteral("first.jpg"));
    TMultimedia* second = newMedium(QStringLiteral("second.jpg"));
    TMultimedia* ofBirth = newMedium(QStringLiteral("baptism.jpg"));
    anna->AddMedium(first);
    anna->AddMedium(second);
    birth->AddMedium(ofBirth);
    TreeUntouch();
    // The spy must exist before setRecord, because showing the record already announces the first
    // medium.
    QSignalSpy portrait(personPages, &TPersonRecordPages::firstMediumChanged);
    personPages->setRecord(anna);
    pager->setCurrentWidget(personPages->MediaPage);
    TRecordMediaList* list = personPages->Media;
    ASSERT_EQ(list->count(), 3);
    ASSERT_FALSE(portrait.isEmpty());
    EXPECT_EQ(portrait.last().at(0).toString(), QStringLiteral("first.jpg"));

    // Answers the pair "can move up, can move down" for a row. Of Anna's two media the first can
    // only go down and the second only up, although the birth's line still follows it.
    const auto enabled = [&](int row) {
        QMap<QString, QAction*> menu = menuOn(list, personPages->MediaMenu, row);
        return std::pair(menu.value(getLNG(1926))->isEnabled(), menu.value(getLNG(1927))->isEnabled());
    };
    EXPECT_EQ(enabled(0), std::pair(false, true));
    EXPECT_EQ(enabled(1), std::pair(true, false));
    EXPECT_EQ(enabled(2), std::pair(false, false)); // the birth's medium

    // Dragged onto the first line: the event's medium stays, the own one moves.
    const QPoint top = list->visualItemRect(list->item(0)).center();
    // The list accepts this drop and yet changes nothing: order and touched mark are the same
    // afterwards. Acceptance alone does not prove a move.
    EXPECT_TRUE(dropOn(list->viewport(), list->rowDragData(2), top));
    EXPECT_EQ(anna->Medium(0), first);
    EXPECT_FALSE(FAMtree->Touched());
    // Row 1 onto row 0 turns first, second into second, first. The selection goes along to row 0,
    // and the new first medium is announced.
    EXPECT_TRUE(dropOn(list->viewport(), list->rowDragData(1), top));
    EXPECT_EQ(anna->Medium(0), second);
    EXPECT_EQ(anna->Medium(1), first);
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(portrait.last().at(0).toString(), QStringLiteral("second.jpg"));

    // The menu's move; on another list the dragged medium is attached, not moved.
    menuOn(list, personPages->MediaMenu, 0).value(getLNG(1927))->trigger();
    EXPECT_EQ(anna->Medium(0), first);
    familyPages->setRecord(family);
    // The move down has restored first, second, so row 1 is "second" again. The family gets a link
    // to the same medium while Anna keeps both of hers.
    EXPECT_TRUE(dropOn(familyPages->Media->viewport(), list->rowDragData(1)));
    EXPECT_EQ(family->Medium(0), second);
    EXPECT_EQ(anna->MediaCount(), 2);
}

TEST_F(PersonRecordPagesTest, TheMediaMenuSwitchesEveryMediaListBetweenListAndIcons)
{
    anna->AddMedium(newMedium(QStringLiteral("first.jpg")));
    personPages->setRecord(anna);
    pager->setCurrentWidget(personPages->MediaPage);
    TRecordMediaList* list = personPages->Media;
    QMap<QString, QAction*> menu = menuOn(list, personPages->MediaMenu, 0);
    EXPECT_TRUE(menu.value(getLNG(1928))->isChecked());
    EXPECT_FALSE(menu.value(getLNG(1929))->isChecked());
    menu.value(getLNG(1929))->trigger();
    EXPECT_TRUE(ShowMediaIcons);
    EXPECT_EQ(list->viewMode(), QListView::IconMode);
    // QListView::setViewMode also resets dragging and accepting drops from the movement setting,
    // so both could be lost in the switch to icons.
    EXPECT_TRUE(list->dragEnabled() && list->viewport()->acceptDrops()); // media still move
    // One announcement, and without a particular medium, since the setting concerns the lists as a
    // whole.
    EXPECT_EQ(mainWindow.mediaChanged, std::vector<TMultimedia*>{nullptr});
    EXPECT_TRUE(menuOn(list, personPages->MediaMenu, 0).value(getLNG(1929))->isChecked());
    // The list's hot keys open and remove as its buttons do.
    std::vector<TMultimedia*> opened;
    recordServices().EditMedium = [&](TMultimedia* medium, QAbstractItemView*) { opened.push_back(medium); };
    clickRow(list, 0);
    QTest::keyClick(list, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(opened, std::vector<TMultimedia*>{anna->Medium(0)});
}

TEST_F(PersonRecordPagesTest, RemovingAMediumFreesItOnlyWhenNothingElseUsesIt)
{
    TMultimedia* shared = newMedium(QStringLiteral("shared.jpg"));
    TMultimedia* own = newMedium(QStringLiteral("own.jpg"));
    anna->AddMedium(shared);
    anna->AddMedium(own);
    karl->AddMedium(shared);
    personPages->setRecord(anna);
    pager->setCurrentWidget(personPages->MediaPage);
    clickRow(personPages->Media, 0);
    QTest::mouseClick(personPages->DeleteMedium, Qt::LeftButton);
    EXPECT_EQ(karl->Medium(0), shared);
    // Karl still uses the shared medium, so only Anna's link is gone and the tree keeps both. Her
    // own medium has moved up to row 0, and its removal below leaves 1 in the tree.
    EXPECT_EQ(FAMtree->Multimedias->count(), 2);
    clickRow(personPages->Media, 0);
    QTest::mouseClick(personPages->DeleteMedium, Qt::LeftButton);
    EXPECT_EQ(anna->MediaCount(), 0);
    EXPECT_EQ(FAMtree->Multimedias->count(), 1);
    // Unlike the last holder's note, a medium is removed without a question, even when it is
    // freed.
    EXPECT_TRUE(ui->boxes.empty());
}

// The media and notes pages are the shared pages, with the person's own ways: clicks add,
// move and remove a medium and a note, and the medium of an event shows under the own ones.
TEST_F(PersonRecordPagesTest, ClicksAddMoveAndRemoveAMediumAndANote)
{
    TMultimedia* first = newMedium(QStringLiteral("first.jpg"));
    anna->AddMedium(first);
    TMultimedia* ofBirth = newMedium(QStringLiteral("baptism.jpg"));
    birth->AddMedium(ofBirth);
    TreeUntouch();
    std::vector<TRecordWithMMandNotes*> linkedTo;
    recordServices().AddMedia = [&](TRecordWithMMandNotes* record) -> QWidget* {
        linkedTo.push_back(record);
        // Attaches a medium as the dialog would. The page has to refill its list after the hook
        // returns, with the new line before that of the event.
        record->AddMedium(newMedium(QStringLiteral("added.jpg")));
        return nullptr;
    };
    personPages->setRecord(anna);
    pager->setCurrentWidget(personPages->MediaPage);
    TRecordMediaList* media = personPages->Media;
    const QString ofBirthLine = QStringLiteral("of ") + GetDescription(birth) + QStringLiteral(": baptism.jpg");
    EXPECT_EQ(lines(media), QStringList({QStringLiteral("first.jpg"), ofBirthLine}));

    QTest::mouseClick(personPages->AddMedium, Qt::LeftButton);
    EXPECT_EQ(linkedTo, std::vector<TRecordWithMMandNotes*>{anna});
    ASSERT_EQ(anna->MediaCount(), 2);
    TMultimedia* added = anna->Medium(1);
    EXPECT_EQ(lines(media), QStringList({QStringLiteral("first.jpg"), QStringLiteral("added.jpg"), ofBirthLine}));
    EXPECT_TRUE(log.contains(QStringLiteral("writeBack")));

    menuOn(media, personPages->MediaMenu, 1).value(getLNG(1926))->trigger(); // Move Up
    EXPECT_EQ(anna->Medium(0), added);
    EXPECT_EQ(anna->Medium(1), first);
    EXPECT_EQ(media->currentRow(), 0);
    EXPECT_EQ(lines(media).value(0), QStringLiteral("added.jpg"));

    clickRow(media, 0);
    QTest::mouseClick(personPages->DeleteMedium, Qt::LeftButton);
    EXPECT_EQ(anna->MediaCount(), 1);
    EXPECT_EQ(anna->Medium(0), first);
    // The event's medium goes from the event, not from the person.
    clickRow(media, 1);
    QTest::mouseClick(personPages->DeleteMedium, Qt::LeftButton);
    // Row 1 was the birth's line, as "first.jpg" was the only own medium left. The command has to
    // find the record that holds the medium, not take the person on show.
    EXPECT_EQ(birth->MediaCount(), 0);
    EXPECT_EQ(anna->MediaCount(), 1);
    EXPECT_EQ(lines(media), QStringList{QStringLiteral("first.jpg")});

    pager->setCurrentWidget(personPages->NotesPage);
    QTest::mouseClick(personPages->AddNote, Qt::LeftButton);
    // Several note editors may be open at once, so the registry keeps them in a list and not as a
    // single window.
    const QList<QWidget*> noteEditors = windows.multi(TMultiWindowKind::NoteEditor);
    ASSERT_EQ(noteEditors.size(), 1);
    auto* noteEditor = qobject_cast<TEditNoteForm*>(noteEditors.front());
    ASSERT_NE(noteEditor, nullptr);
    QTest::keyClicks(noteEditor->Memo, QStringLiteral("Sang in the choir"));
    QTest::mouseClick(noteEditor->OK, Qt::LeftButton);
    ASSERT_EQ(anna->NotesCount(), 1);
    // The new note is announced; the person editor refills its pages then (these pages stand
    // alone here).
    ASSERT_FALSE(mainWindow.notesChanged.empty());
    EXPECT_EQ(mainWindow.notesChanged.back(), anna->Note(0));
    personPages->RebuildNotes();
    EXPECT_EQ(lines(personPages->Notes), QStringList{QStringLiteral("Sang in the choir")});
    clickRow(personPages->Notes, 0);
    ui->answers = {IDYES};
    QTest::mouseClick(personPages->DeleteNote, Qt::LeftButton);
    EXPECT_EQ(anna->NotesCount(), 0);
    EXPECT_EQ(personPages->Notes->count(), 0);
}

// Showing a person, paging through the lists, selecting lines and opening their menus
// changes nothing.
TEST_F(PersonRecordPagesTest, LookingAtThePagesChangesNothing)
{
    anna->AddMedium(newMedium(QStringLiteral("first.jpg")));
    anna->AddMedium(newMedium(QStringLiteral("second.jpg")));
    birth->AddMedium(newMedium(QStringLiteral("baptism.jpg")));
    anna->AddNote(newNote(QStringLiteral("Zither player")));
    birth->AddNote(newNote(QStringLiteral("Midwife present")));
    TreeUntouch();
    // Set after the records are attached, as a known starting value. Any later stamp would replace
    // the 0.
    anna->SetModification(0);
    birth->SetModification(0);
    personPages->setRecord(anna);
    familyPages->setRecord(family);
    for (QWidget* page : {personPages->EventsPage, personPages->SourcesPage, personPages->NotesPage,
                          personPages->MediaPage}) {
        pager->setCurrentWidget(page);
        QCoreApplication::processEvents();
    }
    // The menus are opened for each row, but no action is triggered. Even working out the enabled
    // states must leave the data alone.
    for (int row = 0; row < personPages->Media->count(); ++row) {
        clickRow(personPages->Media, row);
        menuOn(personPages->Media, personPages->MediaMenu, row);
    }
    for (int row = 0; row < personPages->Notes->count(); ++row)
        clickRow(personPages->Notes, row);
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(anna->Modification(), 0);
    EXPECT_EQ(birth->Modification(), 0);
    EXPECT_EQ(anna->Medium(0)->filename, QStringLiteral("first.jpg"));
    EXPECT_FALSE(log.contains(QStringLiteral("writeBack")));
}

TEST_F(PersonRecordPagesTest, CitationsOfThePersonItsEventsAndItsNamesAreListedAndRemoved)
{
    auto* source = new TSource();
    source->title = QStringList{QStringLiteral("Parish register")};
    // Stands for the user's choice in a source dialog, so the button below gets this source at
    // once.
    recordServices().chooseSource = [source](QWidget*) { return source; };
    std::vector<TSourceCit*> opened;
    recordServices().editSource = [&](TSource*, TSourceCit* cit) { opened.push_back(cit); };
    auto* ofName = new TSourceCit();
    ofName->SetSource(source);
    anna->NameAddSourceCit(0, ofName);
    auto* ofBirth = new TSourceCit();
    ofBirth->SetSource(source);
    birth->AddSourceCit(ofBirth);
    personPages->setRecord(anna);
    pager->setCurrentWidget(personPages->SourcesPage);
    // Anna has no citation of her own yet: one line is the birth's and one the name's.
    ASSERT_EQ(personPages->Sources->count(), 2);
    EXPECT_TRUE(personPages->Sources->item(0)->text().startsWith(QStringLiteral("of ")));

    QTest::mouseClick(personPages->AddSource, Qt::LeftButton);
    ASSERT_EQ(anna->SourceCitsCount(), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], anna->SourceCit(0));
    // The new own citation joins the other two, and it was also opened for editing straight away.
    EXPECT_EQ(personPages->Sources->count(), 3);

    // The name's citation, listed last: taken from the name and freed (ASan).
    clickRow(personPages->Sources, 2);
    QTest::mouseClick(personPages->EditSource, Qt::LeftButton);
    // An existing citation is shown through the main window, whereas the new one above went to the
    // editSource hook.
    ASSERT_EQ(mainWindow.shown.size(), 1u);
    EXPECT_EQ(mainWindow.shown[0], ofName);
    QTest::mouseClick(personPages->DeleteSource, Qt::LeftButton);
    EXPECT_EQ(anna->NameSourceCitsCount(0), 0);
    // The three lines less the one removed. The source itself is still cited by Anna and by her
    // birth.
    EXPECT_EQ(personPages->Sources->count(), 2);
}

TEST_F(PersonRecordPagesTest, ALongSourceTitleShowsInFullUnderThePointer)
{
    auto* source = new TSource();
    const QString title =
        QStringLiteral("Evangelisch-reformierte Kirchgemeinde Oberdiessbach, Taufrodel, Eherodel "
                       "und Totenrodel 1780-1875, Band III");
    source->title = QStringList{title};
    auto* cit = new TSourceCit();
    cit->SetSource(source);
    anna->AddSourceCit(cit);
    personPages->setRecord(anna);
    pager->setCurrentWidget(personPages->SourcesPage);
    QApplication::processEvents();
    TWexoListBox* list = personPages->Sources;
    ASSERT_EQ(list->count(), 1);
    // Makes sure that the title really is wider than the list. If it fitted, the tooltip would
    // prove nothing about cut-off lines.
    ASSERT_GT(list->fontMetrics().horizontalAdvance(title), list->viewport()->width());
    const QPoint at = list->visualItemRect(list->item(0)).center();
    // A move without a button held is plain hovering. It goes straight to the viewport, so the
    // result does not depend on where the real pointer is.
    QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     {});
    QApplication::sendEvent(list->viewport(), &move);
    EXPECT_EQ(list->toolTip(), title);
    test::saveScreenshot(editor->grab().toImage(), QStringLiteral("person-record-pages-long-source-en"));
}

TEST_F(PersonRecordPagesTest, PagesInBothLanguages)
{
    TEvent* baker = test::addEvent(anna, evOCCU);
    baker->eventtype = QStringLiteral("Baker");
    anna->AddNote(newNote(QStringLiteral("Moved to Ulm in 1820")));
    birth->AddNote(newNote(QStringLiteral("Midwife present")));
    anna->AddMedium(newMedium(QStringLiteral("portrait.jpg")));
    personPages->setRecord(anna);
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        // Changing the language does not reach the pages by itself here, so both are told to
        // retranslate. The expected texts are read through getLNG after the change and follow the
        // same language.
        setLanguage(language);
        personPages->retranslate();
        familyPages->retranslate();
        EXPECT_EQ(pager->tabText(pager->indexOf(personPages->NotesPage)), getLNG(5200));
        EXPECT_EQ(pager->tabText(pager->indexOf(personPages->MediaPage)), getLNG(5300));
        EXPECT_EQ(personPages->DeleteMedium->toolTip(), getLNG(4282));
        EXPECT_EQ(familyPages->Events->NoItemsText(), getLNG(5409));
        const QString suffix = language == lngENGLISH ? QStringLiteral("-en") : QStringLiteral("-de");
        for (QWidget* page : {personPages->EventsPage, personPages->NotesPage, personPages->MediaPage}) {
            pager->setCurrentWidget(page);
            // The file name joins the page's object name and the language, so three pages in two
            // languages give six separate pictures.
            test::saveScreenshot(editor->grab().toImage(),
                                 QStringLiteral("person-record-pages-") + page->objectName() + suffix);
        }
    }
    // The language is global as well, and this fixture's TearDown does not set it, so the test
    // ends in the language it began with.
    setLanguage(lngENGLISH);
}

} // namespace
} // namespace tuvo
