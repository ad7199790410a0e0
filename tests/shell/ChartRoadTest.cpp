#include "chartwindow/GraphForm.h"
#include "model/Individual.h"
#include "shell/MainRibbon.h"
#include "tests/shell/CommandFakes.h"
#include "tests/shell/MainFormFixture.h"

#include <QAction>
#include <QPointer>

namespace tuvo::test {
namespace {

// From a ribbon command on the sample family to an output whose every page is prepared,
// through the real output kinds and layouts, with a small chart window.
using ChartRoadTest = PickingMainFormTest;

TEST_F(ChartRoadTest, ARibbonCommandMakesTheOutputAndIdleTurnsPrepareAllItsPages)
{
    start(withFile(family));
    ASSERT_TRUE(FAMtree);
    QList<QPointer<TestChartWindow>> made;
    form->windows().setGraphFactory([&](std::unique_ptr<TGraphOutput> output) -> ChartWindowPort* {
        auto* window = new TestChartWindow(std::move(output));
        made.append(window);
        return window;
    });
    // A person with parents, so the ancestors have something to show.
    TIndividual* child = nullptr;
    for (TIndividual* p : *FAMtree->INDIviduals)
        if (!child && p->ChildOfFamilies.count() > 0)
            child = p;
    ASSERT_TRUE(child);

    const struct {
        const char* command;
        TGraphType kind;
        bool asksPerson;
    } roads[] = {
        {"ChartAncestors", gtAncestors, true},
        {"ReportAncestors", gtAncestorsList, true},
        {"ReportListOfPersons", gtIndiList, false},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.command);
        picker.calls.clear();
        picker.singles = {child};
        QAction* action = form->ribbon()->action(QLatin1String(road.command));
        ASSERT_TRUE(action);
        action->trigger();
        EXPECT_EQ(picker.calls.size(), road.asksPerson ? 1u : 0u);
        ASSERT_TRUE(!made.isEmpty() && made.back());
        TestChartWindow* window = made.back();
        TGraphOutput& output = window->output();
        EXPECT_EQ(output.graphtype, road.kind);
        EXPECT_EQ(output.LayoutName, QStringLiteral("Standard"));
        EXPECT_EQ(output.startindi, road.asksPerson ? child : nullptr);
        EXPECT_EQ(form->CurrentGraph(), window);

        int turns = 0;
        while (form->idle().runOnce() && turns < 1000)
            ++turns;
        EXPECT_GE(output.numpages, 1);
        EXPECT_EQ(output.preparedpages, output.numpages);
        EXPECT_FALSE(form->idle().isAwake());
    }
    EXPECT_EQ(form->windows().graphs().size(), 3);
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(ChartRoadTest, TheChartWindowOfTheProgramShowsTheOutputAndPreparesItsPages)
{
    start(withFile(family));
    ASSERT_TRUE(FAMtree);
    picker.singles = {person(0)};
    form->ribbon()->action(QStringLiteral("ReportAncestors"))->trigger();
    auto* window = dynamic_cast<TGraphForm*>(form->CurrentGraph());
    ASSERT_TRUE(window);
    TGraphOutput* output = window->GraphOutput();
    ASSERT_TRUE(output);
    EXPECT_EQ(output->graphtype, gtAncestorsList);
    EXPECT_EQ(output->LayoutName, QStringLiteral("Standard"));
    EXPECT_FALSE(window->setup);
    // The lines after the build stay in the log.
    EXPECT_TRUE(window->Log.contains(QStringLiteral("RunBuilder")));

    int turns = 0;
    while (form->idle().runOnce() && turns < 1000)
        ++turns;
    EXPECT_GE(output->numpages, 1);
    EXPECT_EQ(output->preparedpages, output->numpages);
    EXPECT_TRUE(ui->boxes.empty());
    QApplication::processEvents();
    saveScreenshot(form->grab().toImage(), QStringLiteral("mainform-ancestor-report"));
}

TEST_F(ChartRoadTest, WhatTheEngineSaysWhileBuildingReachesTheUser)
{
    start(withFile(family));
    ASSERT_TRUE(FAMtree);
    // A person without parents shares no ancestor with anybody: the cousins chart of the
    // two finds no link and says so in the program's message box.
    TIndividual* orphan = nullptr;
    for (TIndividual* p : *FAMtree->INDIviduals)
        if (!orphan && p->ChildOfFamilies.count() == 0)
            orphan = p;
    ASSERT_TRUE(orphan);
    TIndividual* other = person(0) == orphan ? person(1) : person(0);
    picker.singles = {orphan, other};
    form->ribbon()->action(QStringLiteral("ChartCousins"))->trigger();
    ASSERT_TRUE(dynamic_cast<TGraphForm*>(form->CurrentGraph()));
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, QStringLiteral("no link found"));
}

} // namespace
} // namespace tuvo::test
