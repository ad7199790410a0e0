#include "chartwindow/GraphForm.h"
#include "controls/ribbon/Ribbon.h"
#include "settings/ui/Confirm.h"
#include "shell/MainRibbon.h"
#include "tests/shell/CommandFakes.h"
#include "tests/shell/MainFormFixture.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTest>

namespace tuvo::test {
namespace {

// The program's own chart windows in the work area of the main window, opened on the
// sample family and closed on every road a user takes.
class ChartWindowClosingTest : public PickingMainFormTest {
protected:
    void SetUp() override
    {
        PickingMainFormTest::SetUp();
        writeSettings("[Tuvo]\nTasksCheckOnOpen=0\n");
        other = folder + QStringLiteral("/other.ged");
        QFile::copy(family, other);
    }
    QMdiArea* workArea() const { return form->findChild<QMdiArea*>(); }
    // An ancestor chart of the first person, shown and focused as the ribbon command leaves it.
    QPointer<TGraphForm> openChart()
    {
        picker.singles = {person(0)};
        form->ribbon()->action(QStringLiteral("ChartAncestors"))->trigger();
        QApplication::processEvents();
        return dynamic_cast<TGraphForm*>(form->CurrentGraph());
    }
    // Deletions that closing scheduled have run.
    static void settle()
    {
        for (int turn = 0; turn < 3; ++turn) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    bool layoutPageActive() const
    {
        TRibbon* ribbon = form->ribbon()->ribbon();
        TRibbonPage* layout = ribbon->page(QStringLiteral("RibbonPageLayout"));
        return layout && ribbon->isPageShown(layout) && ribbon->activePage() == layout;
    }

    QString other;
};

TEST_F(ChartWindowClosingTest, NoEmptyFrameStaysBehindAClosedChart)
{
    enum class Road { OpenAnotherFile, TabButton, ClosesItself };
    const struct {
        const char* name;
        Road road;
    } roads[] = {
        {"another file opened with Ctrl+O", Road::OpenAnotherFile},
        {"the chart's tab closed by its button", Road::TabButton},
        {"the chart window closing itself", Road::ClosesItself},
    };
    start(withFile(family));
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        QPointer<TGraphForm> chart = openChart();
        ASSERT_TRUE(chart);
        EXPECT_TRUE(layoutPageActive()); // a chart opens on its Layout page
        ASSERT_EQ(workArea()->subWindowList().size(), 1);
        QPointer<QMdiSubWindow> frame = workArea()->subWindowList().constFirst();
        test::saveScreenshot(form->grab().toImage(), QStringLiteral("chart-before-closing"));

        switch (road.road) {
        case Road::OpenAnotherFile:
            ui->files.push_back(other);
            QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
            break;
        case Road::TabButton: {
            QTabBar* tabs = workArea()->findChild<QTabBar*>();
            ASSERT_TRUE(tabs);
            QWidget* button = tabs->tabButton(tabs->currentIndex(), QTabBar::RightSide);
            ASSERT_TRUE(button);
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
        case Road::ClosesItself:
            chart->close();
            break;
        }
        settle();
        EXPECT_FALSE(chart);
        EXPECT_FALSE(frame);
        EXPECT_TRUE(workArea()->subWindowList().isEmpty());
        EXPECT_TRUE(form->windows().graphs().isEmpty());
        EXPECT_EQ(form->CurrentGraph(), nullptr);
        TRibbon* ribbon = form->ribbon()->ribbon();
        EXPECT_FALSE(ribbon->isPageShown(ribbon->page(QStringLiteral("RibbonPageLayout"))));
        test::saveScreenshot(form->grab().toImage(), QStringLiteral("chart-after-closing"));
    }
    EXPECT_EQ(FAMtree->GEDfilename, other);
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(ChartWindowClosingTest, CancelAtTheSaveQuestionKeepsTheChartAndTheFile)
{
    start(withFile(family));
    QPointer<TGraphForm> chart = openChart();
    ASSERT_TRUE(chart);
    QPointer<QMdiSubWindow> frame = workArea()->subWindowList().value(0);
    const QString caption = chart->windowTitle();
    const QByteArray bytes = [&] {
        QFile file(family);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    TreeTouch();
    ASSERT_TRUE(layoutPageActive());

    ui->answers = {IDCANCEL};
    EXPECT_FALSE(form->close());
    settle();
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, getLNG(8520));
    EXPECT_TRUE(form->isVisible());
    ASSERT_TRUE(chart);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->widget(), chart.data());
    EXPECT_TRUE(chart->isVisible());
    EXPECT_EQ(chart->windowTitle(), caption);
    EXPECT_EQ(form->windows().graphs().size(), 1);
    EXPECT_EQ(form->CurrentGraph(), chart.data());
    EXPECT_TRUE(chart->GraphOutput());
    EXPECT_TRUE(layoutPageActive());
    EXPECT_EQ(FAMtree->GEDfilename, family);
    EXPECT_TRUE(FAMtree->Touched());
    QFile file(family);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    test::saveScreenshot(form->grab().toImage(), QStringLiteral("chart-kept-after-cancel"));

    // No, and the program closes: the chart window goes with it.
    ui->answers = {IDNO};
    EXPECT_TRUE(form->close());
    settle();
    EXPECT_FALSE(chart);
    EXPECT_FALSE(frame);
}

// Two charts of one kind are two tabs; a click on a tab makes its chart the one the ribbon acts
// on, and closing the other leaves it so.
TEST_F(ChartWindowClosingTest, ASecondChartOfTheSameKindIsATabOfItsOwn)
{
    start(withFile(family));
    QPointer<TGraphForm> first = openChart();
    QPointer<TGraphForm> second = openChart();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    ASSERT_NE(first.data(), second.data());
    EXPECT_EQ(form->windows().graphs().size(), 2);
    QTabBar* tabs = workArea()->findChild<QTabBar*>();
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 1);
    test::saveScreenshot(form->grab().toImage(), QStringLiteral("two-charts-of-one-kind"));

    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QApplication::processEvents();
    EXPECT_EQ(form->CurrentGraph(), first.data());
    EXPECT_TRUE(layoutPageActive());

    QWidget* button = tabs->tabButton(1, QTabBar::RightSide);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    EXPECT_FALSE(second);
    ASSERT_TRUE(first);
    EXPECT_EQ(workArea()->subWindowList().size(), 1);
    EXPECT_EQ(form->CurrentGraph(), first.data());
    EXPECT_TRUE(layoutPageActive());
    EXPECT_TRUE(ui->boxes.empty());
}

} // namespace
} // namespace tuvo::test
