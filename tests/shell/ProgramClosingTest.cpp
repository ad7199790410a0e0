/*
 * Checks the order in which the program closes. A recording host, fake windows and counters take
 * the place of the main window, and one log receives the host's calls and the windows' own, so the
 * whole sequence can be compared as a single line of text. The fixture opens an editor, a list, a
 * chart and a viewer; a test then either prepares to close, which the save question can still
 * cancel, or shuts down, which also frees the tree.
 */
#include "shell/ProgramClosing.h"

#include "model/FamTree.h"
#include "tests/shell/MainFormFixture.h"
#include "uicore/SavedOutputs.h"

#include <QPointer>

namespace tuvo::test {
namespace {

// Writes down what closing asks of the main window, in one log with the windows' own calls.
class RecordingClosingHost final : public ProgramClosingHost {
public:
    QStringList log;
    bool saveAnswer = true;
    void finishPendingChecks() override { log << QStringLiteral("finish checks"); }
    bool askToSave() override
    {
        log << QStringLiteral("ask to save");
        return saveAnswer;
    }
    void treeWindowsClosed() override { log << QStringLiteral("tree windows closed"); }
    void welcomeOff() override { log << QStringLiteral("welcome off"); }
    void storeWindowPlace() override { log << QStringLiteral("store place"); }
};

// In the fresh settings folder of the main window's tests, without the main window, on a
// named tree: an editor, a list window, a chart window and a medium viewer to open.
class ProgramClosingTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        InitProgram();
        NewFamTree()->GEDfilename = family;
        for (TWindowKind kind : {TWindowKind::IndiForm, TWindowKind::SourcesForm}) {
            const QString name = kind == TWindowKind::IndiForm ? QStringLiteral("editor") : QStringLiteral("list");
            windows.setFactory(kind, [this, name] {
                auto* window = new FakeRecordWindow(name, host.log);
                // An editor writes what it holds back into the tree as it closes.
                window->onClose = [this, name] {
                    // FAMtree is looked at when the window closes, not when it is made, so a tree
                    // freed too early would show up in the log as "without a tree".
                    host.log << name + (FAMtree ? QStringLiteral(" wrote back") : QStringLiteral(" without a tree"));
                };
                return window;
            });
        }
    }
    void openWindows()
    {
        windows.open(TWindowKind::IndiForm);
        windows.open(TWindowKind::SourcesForm);
        chart = new FakeChartWindow(QStringLiteral("chart"), host.log);
        windows.addGraph(chart);
        viewer = new QWidget;
        windows.addMulti(TMultiWindowKind::MediaViewer, viewer);
        host.log.clear();
    }
    void TearDown() override
    {
        // A window that closing has already deleted leaves a null QPointer, and deleting null does
        // nothing, so this fits both outcomes.
        delete chart.data();
        delete viewer.data();
        MainFormTest::TearDown();
    }

    std::string steps() const { return host.log.join(u'|').toStdString(); }

    // The order of these members matters: closing is built from host, windows and outputs, so it
    // is declared after them and destroyed before them.
    RecordingClosingHost host;
    WindowRegistry windows;
    int outputsCleared = 0;
    SavedOutputs outputs{.clear = [this] { ++outputsCleared; }};
    int pluginsUnloaded = 0;
    TProgramClosing closing{host, windows, outputs, [this] { ++pluginsUnloaded; }};
    QPointer<FakeChartWindow> chart;
    QPointer<QWidget> viewer;
};

TEST_F(ProgramClosingTest, TheEditorsCloseBeforeTheSaveQuestionAndACancelKeepsTheCharts)
{
    const struct {
        const char* name;
        bool goOn;
    } answers[] = {{"Cancel", false}, {"go on", true}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.name);
        openWindows();
        host.saveAnswer = answer.goOn;
        EXPECT_EQ(closing.prepareToClose(), answer.goOn);
        // On Cancel the editors are gone already, since what they write back must be in the tree
        // before the question is put; the chart and the viewer stay.
        std::string expected = "finish checks|editor.close|editor wrote back|editor.deleted|"
                               "list.close|list wrote back|list.deleted|ask to save";
        if (answer.goOn)
            expected += "|chart.close|chart.deleted|tree windows closed";
        EXPECT_EQ(steps(), expected);
        EXPECT_EQ(bool(chart), !answer.goOn);
        EXPECT_EQ(bool(viewer), !answer.goOn);
        EXPECT_NE(FAMtree, nullptr);
        EXPECT_FALSE(closing.isDown());
        delete chart.data();
        delete viewer.data();
    }
}

TEST_F(ProgramClosingTest, ShuttingDownStoresTheFileClosesTheWindowsThenFreesTheTreeOnce)
{
    openWindows();
    closing.shutDown();
    EXPECT_TRUE(closing.isDown());
    // Shutting down neither finishes checks nor asks about saving. The editors still find a tree
    // to write to, so it is freed after they have closed.
    EXPECT_EQ(steps(), "welcome off|store place|editor.close|editor wrote back|editor.deleted|"
                       "list.close|list wrote back|list.deleted|chart.close|chart.deleted|tree windows closed");
    EXPECT_FALSE(viewer);
    EXPECT_EQ(FAMtree, nullptr);
    EXPECT_EQ(outputsCleared, 1);
    EXPECT_EQ(pluginsUnloaded, 1);
    EXPECT_TRUE(storedSettings().contains(QStringLiteral("LastGedcomFile=") + family)) << qPrintable(storedSettings());

    // The window's destructor shuts down too: the second call does nothing.
    host.log.clear();
    closing.shutDown();
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_EQ(pluginsUnloaded, 1);
}

} // namespace
} // namespace tuvo::test
