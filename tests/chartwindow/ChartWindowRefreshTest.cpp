#include "charts/books/GraphBook.h"
#include "chartwindow/GraphForm.h"
#include "chartwindow/preview/WexoPrintPreview.h"
#include "layout/template/BuiltInFrames.h"
#include "layout/template/RenderSettings.h"
#include "tests/chartwindow/GeneratedFamily.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/MainWindowPort.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace tuvo {
namespace {

// What a chart window shows and offers after its work and after each page change.
class ChartWindowRefreshTest : public test::GeneratedFamilyTest {
protected:
    void SetUp() override
    {
        GeneratedFamilyTest::SetUp();
        RegisterBuiltInFrames();
        installMainWindowPort(&mainWindow);
    }
    void TearDown() override
    {
        window.reset();
        installMainWindowPort(nullptr);
        GeneratedFamilyTest::TearDown();
    }

    test::RecordingMainWindow mainWindow;
};

// Counts the paints a widget gets.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* watched) { watched->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST_F(ChartWindowRefreshTest, TheViewsPaintAgainWhenABuildEnds)
{
    // The engine yields while it builds (the program's host lets the windows repaint then);
    // the views paint without contents meanwhile.
    test::ProbeHost host;
    TGraphForm& form = open(gtAncestors, &host);
    QWidget* page = form.pageView()->viewport();
    PaintCounter paints(page);
    int during = 0;
    host.probe = [&] {
        if (form.busy()) {
            page->repaint();
            during = paints.paints;
        }
        return true;
    };
    form.RunBuilder();
    host.probe = nullptr;
    ASSERT_GT(during, 0) << "nothing painted while the engine worked";
    QApplication::processEvents();
    EXPECT_GT(paints.paints, during) << "the view stayed as it was painted while busy";
}

TEST_F(ChartWindowRefreshTest, PagingThroughABookBringsTheCommandsOfEachSection)
{
    TGraphForm& form = open(gtBookOfPersons);
    auto* book = dynamic_cast<TGraphBook*>(form.GraphOutput());
    ASSERT_TRUE(book);
    form.PrepareAllPages();
    ASSERT_GT(book->numpages, 2);
    form.curpage = 1;
    form.PageCheck();
    QToolButton* next = form.statusBar().panelButton(3);
    ASSERT_TRUE(next);
    std::vector<TGraphOutput*> seen{form.TargetOutput()};
    for (int page = 2; page <= book->numpages; ++page) {
        const int asked = mainWindow.enableMenus;
        QTest::mouseClick(next, Qt::LeftButton);
        ASSERT_EQ(form.curpage, page);
        // The main window recomputes its commands (the Layout page) for the page's section.
        EXPECT_GT(mainWindow.enableMenus, asked) << "page " << page;
        if (form.TargetOutput() != seen.back())
            seen.push_back(form.TargetOutput());
    }
    EXPECT_GE(seen.size(), 2u);
    // Back to the first page by its button: the first section again.
    const int asked = mainWindow.enableMenus;
    QTest::mouseClick(form.statusBar().panelButton(0), Qt::LeftButton);
    EXPECT_EQ(form.curpage, 1);
    EXPECT_EQ(form.TargetOutput(), seen.front());
    EXPECT_GT(mainWindow.enableMenus, asked);
}

// How many pixel rows of a page's picture in a view carry ink (text, lines, frames).
int inkedRows(TWexoPrintPreview& view, int page)
{
    const QImage image = view.viewport()->grab().toImage();
    const QPoint o = view.ContentOffset(page - 1);
    const QRect sheet = QRect(o, QSize(view.geometry().PagePixelWidth(), view.geometry().PagePixelHeight()))
                            .adjusted(2, 2, -2, -2)
                            .intersected(image.rect());
    int rows = 0;
    for (int y = sheet.top(); y <= sheet.bottom(); ++y) {
        for (int x = sheet.left(); x <= sheet.right(); ++x)
            if (qGray(image.pixel(x, y)) < 200) {
                ++rows;
                break;
            }
    }
    return rows;
}

TEST_F(ChartWindowRefreshTest, ThumbnailsShowTheTextOfEveryPaperOrientation)
{
    // A list of every person fills its pages with lines of text; the thumbnails show them as
    // lines however small the pages become (a landscape page is the smallest).
    TGraphForm& form = open(gtIndiList);
    struct Case {
        const char* name;
        void (TChartPageCommands::*orientation)();
    };
    for (const Case& c : {Case{"landscape", &TChartPageCommands::PageLandscapeExecute},
                          Case{"portrait", &TChartPageCommands::PagePortraitExecute},
                          Case{"landscape again", &TChartPageCommands::PageLandscapeExecute}}) {
        (form.pageCommands().*c.orientation)();
        QCoreApplication::processEvents();
        ASSERT_GT(form.GraphOutput()->preparedpages, 1) << c.name;
        TWexoPrintPreview& thumbnails = *form.thumbnails();
        ASSERT_TRUE(thumbnails.isVisible()) << c.name;
        const int height = thumbnails.geometry().PagePixelHeight();
        ASSERT_GT(height, 20) << c.name;
        for (int page : {1, 2})
            EXPECT_GT(inkedRows(thumbnails, page), height / 4)
                << c.name << ": page " << page << " of the thumbnails is nearly blank";
    }
    test::saveScreenshot(form.grab().toImage(), QStringLiteral("chartwindow-landscape-thumbnails"));
}

// Every chart design, saved and read again, gives the chart the size it had.
TEST_F(ChartWindowRefreshTest, ASavedLayoutReloadsToTheSameChartSize)
{
    const QString folder = test::freshFolder(QStringLiteral("layout-size"));
    for (const char* name :
         {"Standard", "Glow", "Color", "Condensed", "Pinned", "Tahiti", "Hamburg by Night"}) {
        for (TGraphType kind : {gtAncestors, gtDescendants}) {
            TGraphForm& form = open(kind, nullptr, [&](TGraphOutput& output) {
                ASSERT_TRUE(output.LoadLayout(QLatin1String(name), QString())) << name;
            });
            const QSizeF editing(form.GraphOutput()->width, form.GraphOutput()->height);
            const QString file = QDir(folder).filePath(
                QStringLiteral("%1-%2.TuvoChartLayout").arg(QLatin1String(name)).arg(int(kind)));
            ASSERT_TRUE(form.GraphOutput()->rendersettings->SaveToXMLFile(file));
            TGraphForm& again = open(kind, nullptr, [&](TGraphOutput& output) {
                ASSERT_TRUE(output.LoadLayoutFromXMLFile(file)) << name;
            });
            const QSizeF reloaded(again.GraphOutput()->width, again.GraphOutput()->height);
            EXPECT_NEAR(reloaded.width(), editing.width(), 0.01) << name << " kind " << int(kind);
            EXPECT_NEAR(reloaded.height(), editing.height(), 0.01) << name << " kind " << int(kind);
        }
    }
}

} // namespace
} // namespace tuvo
