/*
 * Drives the layout commands against a fake host and checks what they ask of it, in which order,
 * and what state they leave behind. The host writes each request into one list, so a test compares
 * a whole sequence instead of single calls. A load first asks whether the host is busy, then
 * brackets its work between setup on and setup off. The output's name and modified flag show
 * whether a load took effect, and the scripted UI services collect the message boxes a user would
 * have seen.
 */
#include "chartwindow/layouts/ChartLayoutCommands.h"
#include "settings/Language.h"
#include "tests/chartwindow/ChartWindowFakes.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/UiServices.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace tuvo {
namespace {

// A window that writes down what the layout commands ask of it, in order.
class RecordingLayoutHost final : public ChartLayoutHost {
public:
    QWidget window;
    // Declared before target, whose initializer reads it; members are built in the order of their
    // declaration.
    std::unique_ptr<test::FakeOutput> output = std::make_unique<test::FakeOutput>();
    TGraphOutput* target = output.get(); // nullptr: a book page in no section
    bool busy = false;
    bool settingUp = false;
    QStringList calls;

    QWidget* layoutWindow() override { return &window; }
    TGraphOutput* shownOutput() const override { return output.get(); }
    TGraphOutput* TargetOutput() const override { return target; }
    // Answers whether the caller has to stop. Only a busy host writes a line, so an idle one
    // leaves no trace of the question in calls.
    bool deferWhileBusy(bool rebuild) override
    {
        if (busy)
            calls << (rebuild ? QStringLiteral("rebuild later") : QStringLiteral("layout later"));
        return busy;
    }
    void setSettingUp(bool on) override
    {
        settingUp = on;
        calls << (on ? QStringLiteral("setup on") : QStringLiteral("setup off"));
    }
    void ClearSelection() override { calls << QStringLiteral("clear selection"); }
    void SetHandMode(bool on) override { calls << (on ? QStringLiteral("hand") : QStringLiteral("arrow")); }
    void RunBuilder() override { calls << QStringLiteral("build"); }
    void PageCheck() override { calls << QStringLiteral("page check"); }
    void focusPageView() override { calls << QStringLiteral("focus"); }
};

class ChartLayoutCommandsTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        auto services = std::make_unique<test::ScriptedUiServices>();
        // The raw pointer is taken before the move, since the installed services are owned
        // elsewhere afterwards and the tests still read their boxes.
        ui = services.get();
        installUiServices(std::move(services));
        host.window.setWindowTitle(QStringLiteral("Chart"));
        // Starts as modified, so that a load that worked shows by clearing the flag and a refused
        // one by leaving it set.
        host.output->LayoutModified = true;
    }
    void TearDown() override
    {
        installUiServices(nullptr);
        TuvoTest::TearDown();
    }

    test::ScriptedUiServices* ui = nullptr;
    RecordingLayoutHost host;
    // Must stay below host: it is bound to host, so it is built after it and destroyed before it.
    TChartLayoutCommands commands{host};
};

TEST_F(ChartLayoutCommandsTest, ALoadedLayoutIsBuiltWithTheWindowHeldStill)
{
    commands.LoadLayoutFromResource(QStringLiteral("Standard"));
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("setup on"), QStringLiteral("clear selection"),
                                       QStringLiteral("arrow"), QStringLiteral("build"),
                                       QStringLiteral("setup off"), QStringLiteral("focus")}));
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_EQ(host.output->LayoutName, QStringLiteral("Standard"));
    // SetUp had set this flag, so the load itself cleared it.
    EXPECT_FALSE(host.output->LayoutModified);
}

TEST_F(ChartLayoutCommandsTest, WhatCannotLoadNowChangesNothing)
{
    struct Case {
        const char* what;
        bool busy;
        bool inSection;
        QStringList calls;
    } cases[] = {
        // The engine is inside a pass: the output must not change under it.
        {"busy", true, true, {QStringLiteral("rebuild later")}},
        // A book itself loads no layout; the window is not left set up.
        {"book page in no section",
         false,
         false,
         {QStringLiteral("setup on"), QStringLiteral("clear selection"), QStringLiteral("setup off")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases share one host, so the lines of the case before have to go first.
        host.calls.clear();
        host.busy = c.busy;
        host.target = c.inSection ? host.output.get() : nullptr;
        // Mine differs from the name the output already carries, so the unchanged name below
        // proves that nothing was loaded.
        commands.LoadLayoutFromFile(QStringLiteral("Mine"));
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_FALSE(host.settingUp);
        EXPECT_EQ(host.output->LayoutName, QStringLiteral("Standard"));
        EXPECT_TRUE(host.output->LayoutModified);
        EXPECT_TRUE(ui->boxes.empty());
    }
}

TEST_F(ChartLayoutCommandsTest, AnUnreadableLayoutIsReportedOverTheWindowAndStillBuilt)
{
    commands.LoadLayoutFromFile(QStringLiteral("No such layout"));
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(ui->boxes[0].text.contains(QStringLiteral("No such layout.TuvoReportLayout")));
    EXPECT_EQ(ui->boxes[0].caption, QStringLiteral("Chart"));
    // The failure is told but does not end the command: the build still runs, and the window is
    // released from its setup.
    EXPECT_TRUE(host.calls.contains(QStringLiteral("build")));
    EXPECT_FALSE(host.settingUp);
}

} // namespace
} // namespace tuvo
