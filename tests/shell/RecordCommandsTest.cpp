#include "model/Individual.h"
#include "model/Multimedia.h"
#include "model/Task.h"
#include "records/map/MapForm.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/SetupHooks.h"
#include "shell/MainRibbon.h"
#include "tests/model/TaskFixtures.h"
#include "tests/shell/CommandFakes.h"
#include "tests/shell/MainFormFixture.h"
#include "uicore/MapWindowPort.h"
#include "uicore/MediumViewerPort.h"
#include "uicore/RecordServices.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace tuvo::test {
namespace {

// Answers every question dialog that opens with Yes or No and notes its question.
class QuestionAnswerer {
public:
    // Must exist before the command that asks, because that command does not return until its
    // question is answered. The timer looks for an open dialog every 5 ms; a tick that finds none,
    // or another kind of modal window, does nothing.
    explicit QuestionAnswerer(bool yes) : m_yes(yes)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<TConfirmForm*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // The text is read before the click, which can end the dialog. Tests compare the
            // length of this list with the number of questions they expect.
            questions << dialog->Label1->text();
            (m_yes ? dialog->Button1 : dialog->Button2)->click();
        });
        // The connection has no context object and captures this. That holds because the timer is
        // a member and is destroyed before the other members, so no tick can reach a dead object.
        m_timer.start();
    }
    QStringList questions;

private:
    bool m_yes;
    QTimer m_timer;
};

// A medium viewer with its map command, the position of its medium and a title typed in.
class ViewerStandIn final : public QWidget, public RecordWindow, public MediumViewerPort {
public:
    ViewerStandIn()
    {
        // The object names are part of the contract: the test runs a command by the name
        // ShowPersons and counts how often this action was triggered.
        showMap.setObjectName(QStringLiteral("ShowMap"));
        showPersons.setObjectName(QStringLiteral("ShowPersons"));
        QObject::connect(&showPersons, &QAction::triggered, [this] { ++personsShown; });
    }
    QWidget* widget() override { return this; }
    bool hasMedium() const override { return true; }
    TMediaFormStyle mediumStyle() const override { return mfsPicture; }
    // Both coordinates are exact in binary, so the logged text and the limits 3 degrees away come
    // out without rounding.
    double MapLatitude() const override { return 50.5; }
    double MapLongitude() const override { return 8.25; }
    QString titleText() const override { return title; }
    TMultimedia* shownMedium() const override { return medium; }

    // The actions are members and also children of the widget. Members are destroyed before the
    // QWidget base, so they leave its child list before it deletes what is left there.
    QAction showMap{this};
    QAction showPersons{this};
    TMultimedia* medium = nullptr;
    QString title;
    int personsShown = 0;
};

// Writes each map call to the log as one line with its arguments, so a test can check values and
// order together.
class MapStandIn final : public QWidget, public RecordWindow, public MapWindowPort {
public:
    // Keeps a reference, so the list must outlive the window.
    explicit MapStandIn(QStringList& log) : m_log(log) {}
    QWidget* widget() override { return this; }
    int maptypeid() const override { return 0; }
    void SetMapType(int maptype) override { m_log << QStringLiteral("SetMapType %1").arg(maptype); }
    void ZoomIn() override { m_log << QStringLiteral("ZoomIn"); }
    void ZoomOut() override { m_log << QStringLiteral("ZoomOut"); }
    void ZoomFit() override { m_log << QStringLiteral("ZoomFit"); }
    void ExportToFile() override { m_log << QStringLiteral("ExportToFile"); }
    // Takes latitude first, while zoomto below takes longitude first; the expected log lines
    // depend on both orders.
    void ShowMediumLocation(double latitude, double longitude, TMultimedia*) override
    {
        m_log << QStringLiteral("ShowMediumLocation %1 %2").arg(latitude).arg(longitude);
    }
    void zoomto(double lonmin, double latmin, double lonmax, double latmax) override
    {
        m_log << QStringLiteral("zoomto %1 %2 %3 %4").arg(lonmin).arg(latmin).arg(lonmax).arg(latmax);
    }

private:
    QStringList& m_log;
};

// Google Test builds a new fixture object for each test, so the log starts empty every time.
class RecordCommandsTest : public PickingMainFormTest {
protected:
    QStringList log;
};

TEST_F(RecordCommandsTest, ASharedWindowOpensOnceAndAfterwardsOnlyComesToTheFront)
{
    start(withFile(family));
    // The factories hold a reference to this local counter, so they must not run after the test
    // body has ended.
    int made = 0;
    for (TWindowKind kind : {TWindowKind::NotesForm, TWindowKind::LastNamesForm})
        form->windows().setFactory(kind, [&] {
            ++made;
            return new FakeRecordWindow(QStringLiteral("W%1").arg(made), log);
        });
    // Libraries register their windows at start-up, before the commands' states are set.
    form->EnableMenusNow(false);
    // The first round makes W1 for the notes and W2 for the last names. The second finds both in
    // the registry, so four requests leave the counter at 2. One kind goes through the ribbon and
    // the other through the direct call.
    for (int run = 0; run < 2; ++run) {
        form->ribbon()->action(QStringLiteral("EditNotes"))->trigger();
        form->OpenRecordWindow(TWindowKind::LastNamesForm);
    }
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(form->windows().shown(TWindowKind::NotesForm));
    EXPECT_TRUE(form->windows().shown(TWindowKind::LastNamesForm));
}

TEST_F(RecordCommandsTest, ValueIndexCommandsOpenTheWindowOfTheirMode)
{
    start(withFile(family));
    const std::pair<const char*, TWindowKind> rows[] = {
        {"EditLastNames", TWindowKind::LastNamesForm},
        {"EditEducation", TWindowKind::EducationForm},
        {"EditEventTypes", TWindowKind::EventTypesForm},
    };
    // The name is copied into the lambda because the factory runs after this loop; the view points
    // to a string literal, which lives as long as the program.
    for (const auto& [action, kind] : rows)
        form->windows().setFactory(kind, [&, name = QLatin1String(action)] { return new FakeRecordWindow(name, log); });
    form->EnableMenusNow(false);
    for (const auto& [action, kind] : rows) {
        SCOPED_TRACE(action);
        form->ribbon()->action(QLatin1String(action))->trigger();
        EXPECT_TRUE(form->windows().shown(kind));
    }
}

TEST_F(RecordCommandsTest, EditingAPersonStartsThePickerAtTheEditorsPersonAndShowsTheChoice)
{
    start(withFile(family));
    form->windows().setFactory(TWindowKind::IndiForm, [&] {
        auto* editor = new FakeRecordWindow(QStringLiteral("Indi"), log);
        // The editor already shows person 2, and the picker is expected to start there.
        editor->shown = person(2);
        return editor;
    });
    form->windows().open(TWindowKind::IndiForm);
    form->EnableMenusNow(false);
    // Answers are used up in order: the first call gets person 6, the second a null pointer, which
    // stands for a cancelled choice.
    picker.singles = {person(6), nullptr};
    form->ribbon()->action(QStringLiteral("EditEditIndi"))->trigger();
    ASSERT_EQ(picker.calls.size(), 1u);
    EXPECT_EQ(picker.calls[0].mode, modeSelect);
    EXPECT_EQ(picker.calls[0].preset, TPickedPersons{person(2)});
    auto* editor = dynamic_cast<FakeRecordWindow*>(form->windows().window(TWindowKind::IndiForm));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->shown, person(6));
    // Write-back has to come first; otherwise edits typed for person 2 would be lost when the
    // editor moves on to person 6.
    EXPECT_EQ(log, (QStringList{"Indi.writeBack", "Indi.showRecord"}));

    // Cancelled: nothing changes.
    form->records().EditEditIndiExecute();
    EXPECT_EQ(editor->shown, person(6));
    // The start follows the editor: person 6 from the first choice, no longer person 2.
    EXPECT_EQ(picker.calls.back().preset, TPickedPersons{person(6)});

    // A new person goes to the editor.
    picker.singles = {person(8)};
    form->records().EditNewIndiExecute();
    EXPECT_EQ(picker.calls.back().mode, modeNew);
    // Read through the pointer fetched earlier, so this also shows that the open editor was
    // reused.
    EXPECT_EQ(editor->shown, person(8));
}

TEST_F(RecordCommandsTest, DeletingThePersonTheEditorShowsWritesBackAsksAndClosesTheEditor)
{
    start(withFile(family));
    TIndividual* doomed = person(3);
    form->windows().setFactory(TWindowKind::IndiForm, [&] {
        auto* editor = new FakeRecordWindow(QStringLiteral("Indi"), log);
        editor->shown = doomed;
        editor->closesOnRemoving = true;
        return editor;
    });
    form->windows().open(TWindowKind::IndiForm);
    const int before = FAMtree->INDIviduals->count();
    // One answer for the picker, itself a list with a single person.
    picker.multiples = {{doomed}};
    // Clears the change flag, so that Touched at the end can only come from the deletion.
    TreeUntouch();
    QuestionAnswerer answers(true);
    form->ribbon()->action(QStringLiteral("EditDeleteIndi"))->trigger();
    // Objects passed to deleteLater go only when their DeferredDelete event is handled; sending
    // those events here lets the registry be checked right away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(picker.calls.size(), 1u);
    EXPECT_TRUE(picker.calls[0].multiple);
    EXPECT_EQ(picker.calls[0].preset, TPickedPersons{doomed});
    EXPECT_EQ(answers.questions.size(), 1);
    EXPECT_TRUE(answers.questions.value(0).contains(getLNG(8507)));
    // Only the first place is fixed: edits are written back before anything is asked or removed.
    // The close may come anywhere later.
    EXPECT_EQ(log.value(0), QStringLiteral("Indi.writeBack"));
    EXPECT_TRUE(log.contains(QStringLiteral("Indi.close")));
    EXPECT_EQ(form->windows().window(TWindowKind::IndiForm), nullptr);
    // The count shows that one person went, the lookup after it that it was this one.
    EXPECT_EQ(FAMtree->INDIviduals->count(), before - 1);
    EXPECT_FALSE(FAMtree->INDIviduals->contains(doomed));
    // The tree changed: closing will ask to save it.
    EXPECT_TRUE(FAMtree->Touched());
}

TEST_F(RecordCommandsTest, SeveralPersonsAreAskedForOnceAndNoKeepsThemAll)
{
    start(withFile(family));
    // No comes first, because that round leaves both persons in the tree for the Yes round to pick
    // again.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        const int before = FAMtree->INDIviduals->count();
        TIndividual* first = person(1);
        TIndividual* second = person(2);
        // The same person twice is deleted once.
        picker.multiples = {{first, second, first}};
        TreeUntouch();
        // Made anew in each round, so its list of questions starts empty.
        QuestionAnswerer answers(yes);
        form->records().EditDeleteIndiExecute();
        EXPECT_EQ(answers.questions.size(), 1);
        // Several persons get a different question text from the single person of the test above.
        EXPECT_TRUE(answers.questions.value(0).contains(getLNG(8511)));
        // Three entries name two persons, so Yes lowers the count by 2, not 3.
        EXPECT_EQ(FAMtree->INDIviduals->count(), yes ? before - 2 : before);
        EXPECT_EQ(FAMtree->Touched(), yes);
    }
}

TEST_F(RecordCommandsTest, CheckingTasksNowSaysHowManyWereAdded)
{
    start();
    // Without a tree the settings dialog's button does nothing.
    ASSERT_TRUE(setupFormHooks().checkTasksNow);
    setupFormHooks().checkTasksNow();
    EXPECT_TRUE(ui->boxes.empty());

    NewFamTree();
    // The rounds share one tree: 0, 1 and 3 new persons add up to 4 at the end. The last message
    // still says 3, since tasks found in earlier rounds are not counted again.
    const struct {
        int newFaults;
        const char* message;
    } cases[] = {{0, "No new task was added"}, {1, "One new task was added"}, {3, "3 new tasks were added"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newFaults);
        // Each person who died before being born fails one rule.
        for (int n = 0; n < c.newFaults; ++n)
            personWith(QStringLiteral("P%1").arg(FAMtree->INDIviduals->count()), female, "1900", "1890");
        // Emptied in each round, so a size of 1 means one box for this check.
        ui->boxes.clear();
        setupFormHooks().checkTasksNow();
        ASSERT_EQ(ui->boxes.size(), 1u);
        EXPECT_EQ(ui->boxes[0].text, QLatin1String(c.message));
        EXPECT_EQ(ui->boxes[0].caption, kProgramCaption);
    }
}

TEST_F(RecordCommandsTest, SetAsDefaultViewChecksOnlyThatMapType)
{
    start();
    // The position in this list is the map type: 4 is MapGoogleSat and 2 is MapGoogleMaps1.
    const QStringList names{"MapStandard",   "MapStandardPlusGrid", "MapGoogleMaps1",
                            "MapGoogleTopo", "MapGoogleSat",        "MapGoogleSatText"};
    // Commands the form does not have yet are added under their names as its children, where
    // findChild can reach them.
    for (const QString& name : names)
        if (!form->findChild<QAction*>(name))
            (new QAction(form.get()))->setObjectName(name);
    // Another default checks its own command.
    form->records().SetDefaultMapType(4);
    EXPECT_TRUE(form->findChild<QAction*>(QStringLiteral("MapGoogleSat"))->isChecked());
    // The round with -1 relies on the one before it: the default stays 2 and the same command
    // stays checked.
    for (int index : {2, -1}) {
        form->records().MapSetStandardExecute(index);
        EXPECT_EQ(DefaultMapType, 2);
        // Collects every checked command, so a mark left on MapGoogleSat from the earlier default
        // would fail the comparison.
        QStringList checked;
        for (const QString& name : names)
            if (form->findChild<QAction*>(name)->isChecked())
                checked << name;
        EXPECT_EQ(checked, QStringList{"MapGoogleMaps1"});
    }
}

TEST_F(RecordCommandsTest, MediumToMapOnlyWhileTheViewerCanShowTheMap)
{
    start(withFile(family));
    TreeUntouch();
    form->windows().setFactory(TWindowKind::MapForm, [&] { return new MapStandIn(log); });
    auto* medium = new TMultimedia();
    medium->title = QStringLiteral("Old");
    // Cleared again after the medium was made and titled, so that a later change can only come
    // from the command.
    TreeUntouch();
    auto* viewer = new ViewerStandIn;
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->medium = medium;
    viewer->title = QStringLiteral("Harbour");
    form->windows().addMulti(TMultiWindowKind::MediaViewer, viewer);
    viewer->show();
    viewer->activateWindow();
    // Activation arrives through the event loop, so the test waits for it before asking which
    // viewer is current.
    ASSERT_TRUE(QTest::qWaitFor([viewer] { return QApplication::activeWindow() == viewer; }));
    ASSERT_EQ(form->records().CurrentMedium(), viewer);

    // With the viewer's own command disabled, the main form's command must do nothing at all: no
    // map window, no title written, no change to the tree.
    viewer->showMap.setEnabled(false);
    form->records().MediatoMapExecute();
    EXPECT_EQ(form->windows().window(TWindowKind::MapForm), nullptr);
    EXPECT_EQ(medium->title, QStringLiteral("Old"));
    EXPECT_FALSE(FAMtree->Touched());

    viewer->showMap.setEnabled(true);
    form->records().MediatoMapExecute();
    EXPECT_NE(form->windows().window(TWindowKind::MapForm), nullptr);
    // The area reaches 3 degrees each way from the medium: longitude 8.25 gives 5.25 to 11.25,
    // latitude 50.5 gives 47.5 to 53.5.
    EXPECT_EQ(log, (QStringList{"ShowMediumLocation 50.5 8.25", "zoomto 5.25 47.5 11.25 53.5"}));
    // The title typed in the viewer goes to the medium on the way to the map, and that is what
    // changes the tree.
    EXPECT_EQ(medium->title, QStringLiteral("Harbour"));
    EXPECT_TRUE(FAMtree->Touched());

    // The viewer's own commands run on it.
    form->records().MediaCommandExecute(QStringLiteral("ShowPersons"));
    EXPECT_EQ(viewer->personsShown, 1);
    // The viewer deletes itself on closing, so it must not be used after this.
    viewer->close();
}

TEST_F(RecordCommandsTest, MediumToMapMarksTheMediumOnTheMapWindowAndItsMarkerOpensIt)
{
    start(withFile(family));
    auto* medium = new TMultimedia();
    medium->title = QStringLiteral("Harbour");
    auto* viewer = new ViewerStandIn;
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->medium = medium;
    viewer->title = medium->title;
    form->windows().addMulti(TMultiWindowKind::MediaViewer, viewer);
    viewer->show();
    viewer->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([viewer] { return QApplication::activeWindow() == viewer; }));
    viewer->showMap.setEnabled(true);

    form->records().MediatoMapExecute();
    // No factory was replaced here, so the registry makes the real map window.
    auto* map = dynamic_cast<TMapForm*>(form->windows().window(TWindowKind::MapForm));
    ASSERT_TRUE(map);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(map));
    EXPECT_TRUE(map->MediumLocEnabled);
    EXPECT_EQ(map->MediumLocMM, medium);
    // Runs the remaining zoom steps by hand instead of waiting for the animation.
    while (map->zooming())
        map->zoomStep();
    // The map shows the medium's surroundings, 3 degrees each way (the longer side fills
    // the window).
    const TLatLonRect shown = map->Bounds();
    EXPECT_NEAR((shown.latmin + shown.latmax) / 2, 50.5, 0.01);
    EXPECT_NEAR((shown.lonmin + shown.lonmax) / 2, 8.25, 0.01);
    EXPECT_NEAR(std::max(shown.latmax - shown.latmin, shown.lonmax - shown.lonmin), 6.0, 0.01);

    // With the viewer gone, the click below can reach the medium only through the marker and the
    // record service.
    viewer->close();
    std::vector<TMultimedia*> opened;
    // Kept and put back after the click, because the replacement writes to a local vector.
    const auto editMedium = recordServices().EditMedium;
    recordServices().EditMedium = [&](TMultimedia* m, QAbstractItemView*) { opened.push_back(m); };
    // repaint() draws at once, while update() would only post a request; the marker is looked up
    // after a finished drawing.
    map->PaintBox1->repaint();
    const QPoint marker = map->PaintBox1->view().project(8.25, 50.5);
    ASSERT_TRUE(map->PaintBox1->rect().contains(marker));
    // The mouse's events go to the map itself: on the offscreen screen the main window may
    // lie over it where the mouse would be.
    const auto mouse = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(marker), map->PaintBox1->mapToGlobal(QPointF(marker)), button,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(map->PaintBox1, &event);
    };
    // The move comes first, so that the map knows which medium lies under the pointer before the
    // button goes down.
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(map->PaintBox1->mouseMedium(), medium);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    recordServices().EditMedium = editMedium;
    // Press and release together open the medium exactly once.
    EXPECT_EQ(opened, std::vector<TMultimedia*>{medium});
    map->close();
}

} // namespace
} // namespace tuvo::test
