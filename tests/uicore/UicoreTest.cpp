#include "charts/output/Bookmarks.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/CommandRunner.h"
#include "uicore/IdleScheduler.h"
#include "uicore/PrinterBackend.h"
#include "uicore/SavedOutputs.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

using test::FakeChartWindow;
using test::FakeRecordWindow;
using test::ScriptedUiServices;

class UicoreTest : public test::TuvoTest {
protected:
    void TearDown() override
    {
        installUiServices(nullptr);
        TuvoTest::TearDown();
    }
    QStringList log;
};

TEST_F(UicoreTest, SharedWindowsAreMadeOnceAndForgottenWhenClosed)
{
    WindowRegistry windows;
    int made = 0;
    windows.setFactory(TWindowKind::NotesForm, [&] {
        ++made;
        return new FakeRecordWindow(QStringLiteral("Notes"), log);
    });
    EXPECT_EQ(windows.window(TWindowKind::NotesForm), nullptr);
    EXPECT_EQ(windows.open(TWindowKind::MapForm), nullptr); // no factory registered
    QWidget* first = windows.open(TWindowKind::NotesForm);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(windows.open(TWindowKind::NotesForm), first);
    EXPECT_FALSE(windows.shown(TWindowKind::NotesForm)); // exists, not shown
    first->show();
    EXPECT_TRUE(windows.shown(TWindowKind::NotesForm));
    // A window that closes itself is deleted and the kind is free again.
    first->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows.window(TWindowKind::NotesForm), nullptr);
    EXPECT_NE(windows.open(TWindowKind::NotesForm), nullptr);
    EXPECT_EQ(made, 2);
    windows.close(TWindowKind::NotesForm);
    EXPECT_EQ(log, (QStringList{"Notes.close", "Notes.deleted", "Notes.close", "Notes.deleted"}));
}

TEST_F(UicoreTest, SeveralWindowsOfAKindAreListedLastFirst)
{
    WindowRegistry windows;
    auto* a = new FakeRecordWindow(QStringLiteral("A"), log);
    auto* b = new FakeRecordWindow(QStringLiteral("B"), log);
    auto* c = new FakeRecordWindow(QStringLiteral("C"), log);
    for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c)})
        windows.addMulti(TMultiWindowKind::MediaViewer, w);
    delete b;
    EXPECT_EQ(windows.multi(TMultiWindowKind::MediaViewer), (QList<QWidget*>{c, a}));
    EXPECT_TRUE(windows.multi(TMultiWindowKind::RepositoryEditor).isEmpty());
    closeAndFree(a);
    closeAndFree(c);
    EXPECT_TRUE(windows.multi(TMultiWindowKind::MediaViewer).isEmpty());
}

TEST_F(UicoreTest, ChartWindowsCloseLastFirst)
{
    WindowRegistry windows;
    auto* one = new FakeChartWindow(QStringLiteral("One"), log);
    auto* two = new FakeChartWindow(QStringLiteral("Two"), log);
    windows.addGraph(one);
    windows.addGraph(two);
    windows.addGraph(one); // once only
    EXPECT_EQ(windows.graphs(), (QList<ChartWindowPort*>{one, two}));
    windows.closeGraphs();
    EXPECT_EQ(log, (QStringList{"Two.close", "Two.deleted", "One.close", "One.deleted"}));
    EXPECT_TRUE(windows.graphs().isEmpty());
}

TEST_F(UicoreTest, IdleTimeServesOneChartWindowAfterTheOther)
{
    FakeChartWindow first(QStringLiteral("First"), log, 2);
    FakeChartWindow second(QStringLiteral("Second"), log, 2);
    QList<ChartWindowPort*> open{&first, &second};
    TIdleScheduler idle([&] { return open; });
    EXPECT_FALSE(idle.isAwake());
    idle.wake();
    EXPECT_TRUE(idle.isAwake());
    // Each turn of the event loop prepares one page.
    for (int turn = 0; turn < 10 && idle.isAwake(); ++turn)
        QApplication::processEvents();
    EXPECT_EQ(log, (QStringList{"First.page", "First.page", "Second.page", "Second.page"}));
    EXPECT_FALSE(idle.isAwake());
    // New work wakes it again; without work a turn puts it back to sleep.
    second.pagesLeft = 2;
    idle.wake();
    EXPECT_TRUE(idle.runOnce());  // a page prepared, one left
    EXPECT_FALSE(idle.runOnce()); // the last page: every window is done
    EXPECT_FALSE(idle.isAwake());
}

TEST_F(UicoreTest, AFailingCommandShowsTheErrorBoxAndTheProgramGoesOn)
{
    auto scripted = std::make_unique<ScriptedUiServices>();
    ScriptedUiServices& ui = *scripted;
    installUiServices(std::move(scripted));
    int statePasses = 0;
    TCommandRunner runner([&] { ++statePasses; });
    QAction failing;
    failing.setObjectName(QStringLiteral("Failing"));
    QAction working;
    working.setObjectName(QStringLiteral("Working"));
    int worked = 0;
    runner.bind(
        &failing, [] { throw std::runtime_error("disk full"); }, true);
    runner.bind(&working, [&] {
        EXPECT_NE(QApplication::overrideCursor(), nullptr); // busy while it runs
        ++worked;
    });
    failing.trigger();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("disk full"));
    EXPECT_EQ(statePasses, 1); // asked for, and done also after a failure
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    working.trigger();
    EXPECT_EQ(worked, 1);
    EXPECT_EQ(statePasses, 1); // not asked for
    EXPECT_FALSE(runner.run(QStringLiteral("Unbound")));
}

// A window that lists persons by name refills once the change is done, however many
// persons the change announced, and not at all when it closed meanwhile.
class RefillingWindow final : public FakeRecordWindow {
public:
    using FakeRecordWindow::FakeRecordWindow;
    void personChanged(TRecord* /*record*/) override { refillOnceChangeIsDone([this] { ++refills; }); }
    int refills = 0;
};

TEST_F(UicoreTest, AWindowRefillsOnceAfterTheChangesItHeard)
{
    RefillingWindow window(QStringLiteral("list"), log);
    for (int person = 0; person < 3; ++person)
        window.personChanged(nullptr);
    EXPECT_EQ(window.refills, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.refills, 1);
    window.personChanged(nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.refills, 2);

    // A window closed before its refill ran takes the refill with it (a refill of the freed
    // window would fail under the address sanitizer).
    auto* closing = new RefillingWindow(QStringLiteral("closing"), log);
    closing->personChanged(nullptr);
    delete closing;
    QCoreApplication::processEvents();
    EXPECT_EQ(window.refills, 2);
}

TEST_F(UicoreTest, SavedOutputsAreReadFromBesideTheFamilyFileWithoutDoubling)
{
    const QString family =
        QDir(test::freshFolder(QStringLiteral("saved-outputs"))).filePath(QStringLiteral("smith.ged"));
    TBookmarks written;
    auto chart = std::make_unique<TGraphOutputBookmark>(gtAncestors);
    chart->caption = QStringLiteral("Ancestors");
    written.items.push_back(std::move(chart));
    ASSERT_TRUE(written.SaveToXMLfile(BookmarksFileFor(family)));

    TBookmarks bookmarks;
    const SavedOutputs outputs = SavedOutputsOf(bookmarks);
    outputs.loadBeside(BookmarksFileFor(family));
    outputs.loadBeside(BookmarksFileFor(family)); // a second opening replaces the list
    ASSERT_EQ(bookmarks.items.size(), 1u);
    EXPECT_EQ(bookmarks.items.front()->caption, QStringLiteral("Ancestors"));
    outputs.clear();
    EXPECT_TRUE(bookmarks.items.empty());
}

TEST_F(UicoreTest, ThePdfPrinterIsAlwaysOffered)
{
    const auto backend = makeSystemPrinterBackend();
    const QStringList names = backend->printerNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_TRUE(backend->isPdfPrinter(names.last()));
    EXPECT_FALSE(backend->pageSizes(names.last()).isEmpty());
    EXPECT_FALSE(backend->defaultPrinter().isEmpty());
    // Its paper keeps a printable border, not none.
    ASSERT_TRUE(backend->selectPrinter(names.last()));
    const std::optional<TPrinterPaper> paper = backend->currentPaper();
    ASSERT_TRUE(paper.has_value());
    EXPECT_NEAR(paper->minLeft, 4.23, 0.01);
    EXPECT_NEAR(paper->minBottom, 4.23, 0.01);
}

} // namespace
} // namespace tuvo
