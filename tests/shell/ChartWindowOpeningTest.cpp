#include "tests/chartwindow/ChartWindowFakes.h"
#include "tests/shell/MainFormFixture.h"

namespace tuvo::test {
namespace {

TEST_F(MainFormTest, AnOutputOpensInAChartWindowOfTheMainWindow)
{
    start(withFile(family));
    auto made = std::make_unique<FakeOutput>(3);
    FakeOutput* output = made.get();
    ChartWindowPort* window = form->outputs().OpenGraphOutput(std::move(made));
    ASSERT_TRUE(window);
    EXPECT_EQ(form->windows().graphs(), QList<ChartWindowPort*>{window});
    EXPECT_EQ(form->CurrentGraph(), window);
    EXPECT_EQ(output->numpages, 3);
    EXPECT_TRUE(window->widget()->isVisible());
    EXPECT_EQ(window->widget()->windowTitle(), QStringLiteral("Fake page 1 (Standard)"));
    form->windows().closeGraphs();
    EXPECT_TRUE(form->windows().graphs().isEmpty());
}

} // namespace
} // namespace tuvo::test
