/*
 * Tests how a TChangeHub passes announcements about family tree records on to open windows, charts
 * and saved outputs. A test opens fake windows through a WindowRegistry, calls a free Announce
 * function or a hub method, and compares what the fakes wrote down. The fakes and the saved-output
 * callbacks share one log, so a comparison covers the order of calls across windows as well as the
 * calls themselves. The log grows until take() empties it, so earlier entries must be taken before
 * a new step is checked. Batches hold announcements back until they end, and posted calls wait for
 * the event loop.
 */
#include "shell/ChangeNotifications.h"

#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/RecordChanges.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "model/Task.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/SavedOutputs.h"
#include "uicore/WindowRegistry.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <functional>

namespace tuvo {
namespace {

using test::FakeChartWindow;
using test::FakeRecordWindow;
using K = TWindowKind;

// Gives each test a new family tree, a registry whose factories build fake windows, and a hub
// connected to both the registry and the saved outputs. The Announce functions take no hub
// argument; the hub member only has to exist for them to reach it.
class ChangeHubTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        NewFamTree();
        saved.removePerson = [this](const TIndividual*) { log.append(QStringLiteral("Saved.removePerson")); };
        saved.replacePerson = [this](const TIndividual*, const TIndividual*) {
            log.append(QStringLiteral("Saved.replacePerson"));
        };
        // Registers factories only; a window is built when open() or the hub asks for its kind.
        // Each lambda keeps its own QString copy of the name, as the loop variables are gone by
        // the time it runs.
        for (auto [kind, name] : kKinds)
            windows.setFactory(kind, [this, name = QString::fromLatin1(name)] {
                return new FakeRecordWindow(name, log);
            });
    }
    // Windows go before the tree and before the members are destroyed, because a closing fake
    // still writes to log.
    void TearDown() override
    {
        for (auto [kind, name] : kKinds)
            windows.close(kind);
        windows.closeGraphs();
        for (QWidget* w : windows.multi(TMultiWindowKind::RepositoryEditor))
            delete w;
        for (QWidget* w : windows.multi(TMultiWindowKind::MediaViewer))
            delete w;
        FreeFamTree();
        TuvoTest::TearDown();
    }
    // Opens the kind's window, shown or hidden.
    FakeRecordWindow* open(K kind, bool shown = true)
    {
        // The cast holds because SetUp() registers a FakeRecordWindow factory for each kind in
        // kKinds; a kind outside that table has no factory here.
        auto* w = static_cast<FakeRecordWindow*>(windows.open(kind));
        w->setVisible(shown);
        return w;
    }
    void openAll(bool shown = true)
    {
        for (auto [kind, name] : kKinds)
            open(kind, shown);
    }
    // The window is allocated here and deleted in TearDown(), which covers RepositoryEditor and
    // MediaViewer only; another multi kind would need its own cleanup there.
    FakeRecordWindow* addMulti(TMultiWindowKind kind, const char* name)
    {
        auto* w = new FakeRecordWindow(QString::fromLatin1(name), log);
        windows.addMulti(kind, w);
        return w;
    }
    // Returns the entries since the last call and empties the log, so a second take() with nothing
    // in between yields an empty list.
    QStringList take()
    {
        QStringList taken = log;
        log.clear();
        return taken;
    }

    // The names become the prefixes of the log entries, such as "Notes.noteChanged". SetUp() and
    // TearDown() both walk this table, so a kind added here is registered and closed without
    // further changes.
    static constexpr std::pair<K, const char*> kKinds[] = {
        {K::IndiForm, "Indi"},       {K::EditEventForm, "Event"}, {K::EditNameForm, "Name"},
        {K::NotesForm, "Notes"},     {K::MediaForm, "Media"},     {K::SourcesForm, "Sources"},
        {K::EditSourceForm, "Source"}, {K::EditLocationForm, "Place"}, {K::LocationsForm, "Places"},
        {K::EditTaskForm, "Task"},   {K::TaskForm, "Tasks"},      {K::MapForm, "Map"},
        {K::StatusForm, "Status"},
    };
    QStringList log;
    WindowRegistry windows;
    SavedOutputs saved;
    // Declared last because it is built from windows and saved: members are constructed in this
    // order and destroyed in reverse, so both outlive the hub.
    TChangeHub hub{windows, saved};
};

// Every record window hears every announcement, shown or hidden, and takes from it what
// it shows: a window not on any list no longer goes stale.
TEST_F(ChangeHubTest, EachAnnouncementReachesEveryOpenRecordWindow)
{
    open(K::NotesForm);
    open(K::SourcesForm, false);
    addMulti(TMultiWindowKind::RepositoryEditor, "Repo");
    auto* note = new TNote();
    auto* source = new TSource();
    auto* repository = new TRepository();
    auto* person = new TIndividual();
    auto* medium = new TMultimedia();
    // Builds the expected entries in the order the three windows were opened, which is also the
    // order in which they hear.
    const auto all = [](const char* call) {
        return QStringList{QStringLiteral("Notes.") + QLatin1String(call),
                           QStringLiteral("Sources.") + QLatin1String(call),
                           QStringLiteral("Repo.") + QLatin1String(call)};
    };
    struct Case {
        std::function<void()> announce;
        QStringList heard;
    } cases[] = {
        {[&] { AnnounceChanged(note); }, all("noteChanged")},
        {[&] { AnnounceRemoving(note); }, all("noteChanged")},
        {[&] { AnnounceChanged(source); }, all("sourceChanged")},
        {[&] { AnnounceChanged(repository); }, all("repositoryChanged")},
        {[&] { AnnounceMediumChanged(medium); }, all("mediaChanged")},
        {[&] { AnnounceMediumChanged(nullptr); }, all("mediaChanged")},
        {[&] { AnnounceRemoved(person, TRecordKind::Person); }, all("personDeleted")},
        {[&] { AnnounceCurrentPerson(person); }, all("dataUpdate")},
        {[&] { HandBackEdits(); }, all("writeBack")},
        // What is gone is not handed on as a note, and nothing named is nothing done.
        {[&] { AnnounceRemoved(note, TRecordKind::Note); }, {}},
        {[&] { AnnounceChanged(nullptr); }, {}},
    };
    // take() empties the log after each case, so the cases don't affect each other. A null medium
    // still reaches all three windows, whereas a null passed to AnnounceChanged() reaches none.
    for (const Case& c : cases) {
        c.announce();
        EXPECT_EQ(take(), c.heard);
    }
}

// Bulk work announces once, when the outermost batch closes; a person about to go is
// announced at once even inside a batch, as whoever holds it must let go first.
TEST_F(ChangeHubTest, ABatchAnnouncesOnceAtItsEnd)
{
    open(K::NotesForm);
    auto* chart = new FakeChartWindow(QStringLiteral("Chart"), log);
    windows.addGraph(chart);
    auto* note = new TNote();
    std::vector<TIndividual*> people;
    {
        const TChangeBatch outer;
        {
            const TChangeBatch inner;
            // Makes 2000 announcements, 1000 added persons and 1000 changes of the same note,
            // which shrink to three log entries when the outer batch ends. The record window then
            // hears personDeleted and mediaChanged, not noteChanged.
            for (int i = 0; i < 1000; ++i) {
                people.push_back(new TIndividual());
                AnnounceAdded(people.back());
                AnnounceChanged(note);
            }
        }
        // The inner batch has already ended here; nothing goes out because the outer one is still
        // open.
        EXPECT_TRUE(take().isEmpty());
        EXPECT_TRUE(TChangeBatch::active());
    }
    EXPECT_FALSE(TChangeBatch::active());
    EXPECT_EQ(take(), (QStringList{"Notes.personDeleted", "Notes.mediaChanged", "Chart.ApplyChanges"}));
    {
        const TChangeBatch quiet;
    }
    EXPECT_TRUE(take().isEmpty()); // nothing announced, nothing heard
    {
        const TChangeBatch batch;
        AnnounceRemoving(people.front());
        // Checked while the batch is still open: a close put off until its end would leave this
        // list empty.
        EXPECT_EQ(take().filter(QStringLiteral(".close")), QStringList{"Chart.close"});
    }
}

// An observer that goes while an announcement is on its way is skipped; one that comes
// hears from the next announcement on.
TEST_F(ChangeHubTest, ObserversMayComeAndGoWhileTheyHear)
{
    FakeRecordWindow* first = open(K::NotesForm);
    open(K::MediaForm);
    auto* note = new TNote();
    // Notes was opened first and hears first, so Media is closed before its turn comes. The
    // expected list therefore has no "Media.noteChanged".
    first->onNote = [this] { windows.close(K::MediaForm); };
    const int before = ChangeObserverCount();
    AnnounceChanged(note);
    EXPECT_EQ(take(), (QStringList{"Notes.noteChanged", "Media.close", "Media.deleted"}));
    EXPECT_EQ(ChangeObserverCount(), before - 1);
    // Without this reset the second announcement would ask for Media to be closed again.
    first->onNote = {};
    AnnounceChanged(note);
    EXPECT_EQ(take(), QStringList{"Notes.noteChanged"});
}

TEST_F(ChangeHubTest, AMediumAnnouncedClosesEveryViewerOfTheMedium)
{
    open(K::MediaForm);
    auto* medium = new TMultimedia();
    auto* other = new TMultimedia();
    FakeRecordWindow* viewers[] = {addMulti(TMultiWindowKind::MediaViewer, "View1"),
                                   addMulti(TMultiWindowKind::MediaViewer, "View2"),
                                   addMulti(TMultiWindowKind::MediaViewer, "View3")};
    viewers[0]->medium = medium;
    viewers[1]->medium = medium;
    viewers[2]->medium = other;
    // A closing viewer lets go of its medium and announces the change itself.
    for (FakeRecordWindow* viewer : {viewers[0], viewers[1]})
        viewer->onClose = [viewer, medium] {
            // Cleared before announcing, so that the nested announcement no longer finds this
            // viewer holding the medium while it is already closing.
            viewer->medium = nullptr;
            AnnounceMediumChanged(medium);
        };
    AnnounceMediumChanged(medium);
    // Only View3 is left, as it shows the other medium.
    EXPECT_EQ(windows.multi(TMultiWindowKind::MediaViewer).size(), 1);
    const QStringList calls = take();
    // The second closes within the first's announcement, before the first is gone.
    EXPECT_EQ(calls.filter(QStringLiteral(".deleted")), (QStringList{"View2.deleted", "View1.deleted"}));
    // Three announcements are made: the one above, one from View1 as it closes and, nested in
    // that, one from View2. Media and View3 each hear all of them.
    EXPECT_EQ(calls.count(QStringLiteral("Media.mediaChanged")), 3); // each announcement refreshes once
    EXPECT_EQ(calls.count(QStringLiteral("View3.mediaChanged")), 3);
}

TEST_F(ChangeHubTest, ShowObjectOpensTheEditorOfEachKind)
{
    QStringList opened;
    hub.openers().editRepository = [&](TRepository*) { opened.append(QStringLiteral("repository")); };
    // One opener serves sources and citations alike; a citation that is not null tells them apart,
    // and "?" would show up if both were null.
    hub.openers().editSource = [&](TSource* s, TSourceCit* c) {
        opened.append(c ? QStringLiteral("citation") : s ? QStringLiteral("source") : QStringLiteral("?"));
    };
    hub.openers().editTask = [&](TTask*) { opened.append(QStringLiteral("task")); };
    auto* husband = new TIndividual();
    auto* wife = new TIndividual();
    auto* both = new TFamily();
    both->Husband = husband;
    both->Wife = wife;
    auto* wifeOnly = new TFamily();
    wifeOnly->Wife = wife;
    auto* empty = new TFamily();
    auto* source = new TSource();
    TSourceCit citation;
    citation.SetSource(source);

    struct Case {
        TRecord* record;
        // A family shows its husband, or its wife if there is no husband. With neither, the editor
        // still opens but shows null.
        TRecord* personShown;
    } people[] = {{husband, husband}, {both, husband}, {wifeOnly, wife}, {empty, nullptr}};
    for (const Case& c : people) {
        hub.ShowObject(c.record);
        // Looked up again on each pass, since ShowObject() may have replaced the window.
        auto* editor = static_cast<FakeRecordWindow*>(windows.window(K::IndiForm));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->shown, c.personShown);
        EXPECT_TRUE(editor->isVisible());
    }
    auto* task = new TTask();
    FAMtree->TASKs->Add(task); // the tree frees it
    for (TRecord* record : std::initializer_list<TRecord*>{new TRepository(), source, &citation, task,
                                                           new TNote(), nullptr})
        hub.ShowObject(record);
    // Six records were passed but only four openers ran: the note and the null pointer add
    // nothing.
    EXPECT_EQ(opened, (QStringList{"repository", "source", "citation", "task"}));

    // A place always gets a fresh editor, even for the place already shown.
    auto* place = new TLocation(QStringLiteral("Linz"));
    hub.ShowObject(place);
    QWidget* first = windows.window(K::EditLocationForm);
    hub.ShowObject(place);
    EXPECT_NE(windows.window(K::EditLocationForm), nullptr);
    // The order matters: the old editor is closed and deleted before the new one gets the place.
    EXPECT_EQ(take().filter(QStringLiteral("Place.")),
              (QStringList{"Place.showRecord", "Place.close", "Place.deleted", "Place.showRecord"}));
    (void)first;
}

TEST_F(ChangeHubTest, ShowObjectByUidPrefersThePerson)
{
    QStringList opened;
    hub.openers().editSource = [&](TSource*, TSourceCit*) { opened.append(QStringLiteral("source")); };
    const QByteArray uid("0123456789ABCDEF0123456789ABCDEF");
    auto* person = new TIndividual();
    person->AddUIDHex(uid);
    auto* source = new TSource();
    // The source gets the same UID as the person, so the first lookup has two candidates and must
    // pick the person without calling the source opener.
    source->AddUIDHex(uid);
    auto* sourceOnly = new TSource();
    const QByteArray otherUid("FEDCBA9876543210FEDCBA9876543210");
    sourceOnly->AddUIDHex(otherUid);

    hub.ShowObjectByUID(QString::fromLatin1(uid));
    ASSERT_NE(windows.window(K::IndiForm), nullptr);
    EXPECT_EQ(static_cast<FakeRecordWindow*>(windows.window(K::IndiForm))->shown, person);
    EXPECT_TRUE(opened.isEmpty());
    hub.ShowObjectByUID(QString::fromLatin1(otherUid));
    EXPECT_EQ(opened, QStringList{"source"});
    // opened is never cleared, so the unchanged single entry shows that text which is no UID opens
    // nothing more.
    hub.ShowObjectByUID(QStringLiteral("not a uid"));
    EXPECT_EQ(opened, QStringList{"source"});
}

TEST_F(ChangeHubTest, APersonAboutToGoClosesTheChartsAndLeavesTheSavedOutputs)
{
    auto* person = new TIndividual();
    auto* partner = new TIndividual();
    FAMtree->SetHomeIndividual(person);
    auto* first = new FakeChartWindow(QStringLiteral("Chart1"), log);
    auto* second = new FakeChartWindow(QStringLiteral("Chart2"), log);
    windows.addGraph(first);
    windows.addGraph(second);
    take();

    // Only announces; the person object stays alive and is used again below.
    AnnounceRemoving(person);
    // The hub came first, the charts in the order they were opened.
    EXPECT_EQ(take(), (QStringList{"Saved.removePerson", "Chart1.close", "Chart1.deleted", "Chart2.close",
                                   "Chart2.deleted"}));
    EXPECT_TRUE(windows.graphs().isEmpty());
    EXPECT_EQ(FAMtree->HomeIndividual, nullptr);

    // A merge keeps the partner in the person's place.
    FAMtree->SetHomeIndividual(person);
    // With a partner given, the saved outputs get replacePerson instead of removePerson, and the
    // home person moves to the partner instead of becoming null. No chart entries appear because
    // both charts have already closed.
    AnnounceRemoving(person, partner);
    EXPECT_EQ(take(), QStringList{"Saved.replacePerson"});
    EXPECT_EQ(FAMtree->HomeIndividual, partner);
    // Another person is not the home person; a family is not a person.
    auto* family = new TFamily();
    AnnounceRemoving(family);
    EXPECT_TRUE(take().isEmpty());
    EXPECT_EQ(FAMtree->HomeIndividual, partner);

    // Afterwards the lists rebuild and the charts build again.
    open(K::LocationsForm, false);
    auto* chart = new FakeChartWindow(QStringLiteral("Chart3"), log);
    windows.addGraph(chart);
    take();
    // The second stage, after the removal. The expected list has no "Saved." entry, as the saved
    // outputs were dealt with in the AnnounceRemoving() stage, and the chart is rebuilt rather
    // than closed.
    AnnounceRemoved(person, TRecordKind::Person);
    EXPECT_EQ(take(), (QStringList{"Places.personDeleted", "Chart3.ApplyChanges"}));
}

TEST_F(ChangeHubTest, CurrentPersonReachesEveryChartAndTheStatusWindow)
{
    auto* person = new TIndividual();
    open(K::StatusForm, false);
    // These charts live on the stack, so they are destroyed at the end of the test body, before
    // TearDown() calls closeGraphs().
    FakeChartWindow one(QStringLiteral("One"), log);
    FakeChartWindow two(QStringLiteral("Two"), log);
    windows.addGraph(&one);
    windows.addGraph(&two);
    take();
    AnnounceCurrentPerson(person);
    EXPECT_EQ(take(), (QStringList{"Status.dataUpdate", "One.SelectIndi", "Two.SelectIndi"}));
    EXPECT_EQ(two.selected, person);
    // A changed field makes the charts apply changes but leaves their selection alone, and the
    // status window gets no dataUpdate. A changed place, or the whole place kind, has the same
    // effect on the charts.
    AnnounceChanged(person, caFields);
    EXPECT_EQ(take(), (QStringList{"One.ApplyChanges", "Two.ApplyChanges"}));
    auto* place = new TLocation(QStringLiteral("Linz"));
    AnnounceChanged(place);
    EXPECT_EQ(take(), (QStringList{"One.ApplyChanges", "Two.ApplyChanges"}));
    AnnounceKindChanged(TRecordKind::Place);
    EXPECT_EQ(take(), (QStringList{"One.ApplyChanges", "Two.ApplyChanges"}));
    AnnounceChanged(new TNote()); // not shown in a chart
    EXPECT_TRUE(take().filter(QStringLiteral("ApplyChanges")).isEmpty());
}

TEST_F(ChangeHubTest, PostedCallsActOnlyOnWhatStillExists)
{
    auto* kept = new TIndividual();
    auto* gone = new TIndividual();
    hub.PostShowObject(gone);
    // Deleted between posting and processEvents(), so the queued call finds its person gone and
    // must not open an editor.
    delete gone;
    QApplication::processEvents();
    EXPECT_EQ(windows.window(K::IndiForm), nullptr);
    hub.PostShowObject(kept);
    QApplication::processEvents();
    ASSERT_NE(windows.window(K::IndiForm), nullptr);

    auto* closing = new QWidget;
    auto* staying = new QWidget;
    hub.PostMessageBringToFront(closing);
    hub.PostMessageBringToFront(staying);
    delete closing;
    QApplication::processEvents();
    // A new QWidget starts hidden, so being visible proves that the posted call reached it, even
    // though the one posted before it had lost its widget.
    EXPECT_TRUE(staying->isVisible());
    delete staying;
}

} // namespace
} // namespace tuvo
