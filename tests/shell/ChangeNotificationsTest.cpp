#include "shell/ChangeNotifications.h"

#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Note.h"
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

namespace tuvo {
namespace {

using test::FakeChartWindow;
using test::FakeRecordWindow;
using K = TWindowKind;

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
        for (auto [kind, name] : kKinds)
            windows.setFactory(kind, [this, name = QString::fromLatin1(name)] {
                return new FakeRecordWindow(name, log);
            });
    }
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
        auto* w = static_cast<FakeRecordWindow*>(windows.open(kind));
        w->setVisible(shown);
        return w;
    }
    void openAll(bool shown = true)
    {
        for (auto [kind, name] : kKinds)
            open(kind, shown);
    }
    FakeRecordWindow* addMulti(TMultiWindowKind kind, const char* name)
    {
        auto* w = new FakeRecordWindow(QString::fromLatin1(name), log);
        windows.addMulti(kind, w);
        return w;
    }
    QStringList take()
    {
        QStringList taken = log;
        log.clear();
        return taken;
    }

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
    TChangeHub hub{windows, saved};
};

TEST_F(ChangeHubTest, EachNotificationRefreshesItsWindowsInOrder)
{
    openAll();
    // Hidden windows are skipped, except where a step says "exists".
    open(K::EditTaskForm, false);
    open(K::SourcesForm, false);
    open(K::EditNameForm, false);
    addMulti(TMultiWindowKind::RepositoryEditor, "Repo1")->hide();
    addMulti(TMultiWindowKind::RepositoryEditor, "Repo2");
    auto* note = new TNote();
    auto* source = new TSource();
    auto* repository = new TRepository();

    hub.NoteChanged(note);
    EXPECT_EQ(take(), (QStringList{"Notes.noteChanged", "Indi.noteChanged", "Event.noteChanged",
                                   "Place.noteChanged", "Source.noteChanged", "Repo2.noteChanged",
                                   "Repo1.noteChanged"}));
    hub.SourceChanged(source);
    EXPECT_EQ(take(), (QStringList{"Indi.sourceChanged", "Source.sourceChanged", "Event.sourceChanged",
                                   "Place.sourceChanged", "Sources.sourceChanged", "Name.sourceChanged"}));
    hub.RepositoryChanged(repository);
    EXPECT_EQ(take(), (QStringList{"Source.repositoryChanged"}));
    hub.MediaChanged(nullptr);
    EXPECT_EQ(take(), (QStringList{"Media.mediaChanged", "Indi.mediaChanged", "Event.mediaChanged",
                                   "Place.mediaChanged", "Source.mediaChanged", "Map.mediaChanged"}));
    // Nothing named, nothing done.
    hub.NoteChanged(nullptr);
    hub.SourceChanged(nullptr);
    hub.RepositoryChanged(nullptr);
    EXPECT_TRUE(take().isEmpty());
}

TEST_F(ChangeHubTest, MediaChangedClosesEveryViewerOfTheMedium)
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
    // A closing viewer lets go of its medium and reports the change itself.
    for (FakeRecordWindow* viewer : {viewers[0], viewers[1]})
        viewer->onClose = [this, viewer, medium] {
            viewer->medium = nullptr;
            hub.MediaChanged(medium);
        };
    hub.MediaChanged(medium);
    EXPECT_EQ(windows.multi(TMultiWindowKind::MediaViewer).size(), 1);
    const QStringList calls = take();
    EXPECT_EQ(calls.filter(QStringLiteral(".deleted")), (QStringList{"View1.deleted", "View2.deleted"}));
    EXPECT_EQ(calls.count(QStringLiteral("Media.mediaChanged")), 3); // each call refreshes once
    EXPECT_EQ(calls.first(), QStringLiteral("View2.close")); // the last opened first
}

TEST_F(ChangeHubTest, ShowObjectOpensTheEditorOfEachKind)
{
    QStringList opened;
    hub.openers().editRepository = [&](TRepository*) { opened.append(QStringLiteral("repository")); };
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
        TRecord* personShown;
    } people[] = {{husband, husband}, {both, husband}, {wifeOnly, wife}, {empty, nullptr}};
    for (const Case& c : people) {
        hub.ShowObject(c.record);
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
    EXPECT_EQ(opened, (QStringList{"repository", "source", "citation", "task"}));

    // A place always gets a fresh editor, even for the place already shown.
    auto* place = new TLocation(QStringLiteral("Linz"));
    hub.ShowObject(place);
    QWidget* first = windows.window(K::EditLocationForm);
    hub.ShowObject(place);
    EXPECT_NE(windows.window(K::EditLocationForm), nullptr);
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
    hub.ShowObjectByUID(QStringLiteral("not a uid"));
    EXPECT_EQ(opened, QStringList{"source"});
}

TEST_F(ChangeHubTest, DeletingAPersonClosesItsEditorsAndChartsAndLeavesTheSavedOutputs)
{
    auto* person = new TIndividual();
    auto* partner = new TIndividual();
    auto* family = new TFamily();
    family->Husband = person;
    family->Wife = partner;
    person->Marriages().Add(family);
    partner->Marriages().Add(family);
    FAMtree->SetHomeIndividual(person);
    open(K::IndiForm)->shown = person;
    open(K::EditEventForm)->shown = family;
    auto* first = new FakeChartWindow(QStringLiteral("Chart1"), log);
    auto* second = new FakeChartWindow(QStringLiteral("Chart2"), log);
    windows.addGraph(first);
    windows.addGraph(second);
    take();

    hub.BeforeIndiDelete(person, nullptr);
    EXPECT_EQ(take(), (QStringList{"Indi.writeBack", "Indi.close", "Indi.deleted", "Event.close", "Event.deleted",
                                   "Chart2.close", "Chart2.deleted", "Chart1.close", "Chart1.deleted",
                                   "Saved.removePerson"}));
    EXPECT_EQ(FAMtree->HomeIndividual, nullptr);

    // Another person: the editor stays and shows its person again afterwards.
    open(K::IndiForm)->shown = partner;
    for (K kind : {K::LocationsForm, K::NotesForm, K::MediaForm, K::TaskForm})
        open(kind, false); // rebuilt also while hidden
    auto* chart = new FakeChartWindow(QStringLiteral("Chart3"), log);
    FAMtree->SetHomeIndividual(person);
    take();
    hub.BeforeIndiDelete(person, partner); // a merge keeps the partner
    EXPECT_EQ(take(), (QStringList{"Indi.writeBack", "Saved.replacePerson"}));
    EXPECT_EQ(FAMtree->HomeIndividual, partner);
    windows.addGraph(chart);
    hub.AfterIndiDelete();
    EXPECT_EQ(take(), (QStringList{"Places.personDeleted", "Notes.personDeleted", "Media.personDeleted",
                                   "Tasks.personDeleted", "Indi.personDeleted", "Chart3.ApplyChanges"}));
}

TEST_F(ChangeHubTest, CurrentPersonReachesEveryChartAndTheStatusWindow)
{
    auto* person = new TIndividual();
    open(K::IndiForm)->shown = person;
    open(K::StatusForm, false);
    FakeChartWindow one(QStringLiteral("One"), log);
    FakeChartWindow two(QStringLiteral("Two"), log);
    windows.addGraph(&one);
    windows.addGraph(&two);
    take();
    hub.CurrentIndiChanged();
    EXPECT_EQ(take(), (QStringList{"One.SelectIndi", "Two.SelectIndi", "Status.dataUpdate"}));
    EXPECT_EQ(two.selected, person);
    hub.DataChangedForLayout();
    EXPECT_EQ(take(), (QStringList{"One.ApplyChanges", "Two.ApplyChanges"}));
}

TEST_F(ChangeHubTest, PostedCallsActOnlyOnWhatStillExists)
{
    auto* kept = new TIndividual();
    auto* gone = new TIndividual();
    hub.PostShowObject(gone);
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
    EXPECT_TRUE(staying->isVisible());
    delete staying;
}

} // namespace
} // namespace tuvo
