/*
 * Tests the chart window's status bar in a real, shown widget, with a host that supplies page
 * numbers and records requests. Mouse clicks, typed text and slider moves go in through the bar,
 * and the tests read what arrived at the host. In the other direction they hand the bar a page
 * state, a zoom or field names and read its panels. The host only records, so its page stays the
 * same after a page request.
 */
#include "chartwindow/ChartPageCommands.h"
#include "chartwindow/ChartStatusBar.h"
#include "controls/WexoOfficeZoom.h"
#include "settings/Language.h"
#include "tests/support/TestSupport.h"

#include <QFrame>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <vector>

namespace tuvo {
namespace {

// A window of `count` pages on page `page` that records what its status bar asks of it.
class RecordingStatusHost final : public ChartStatusHost {
public:
    void panelClicked(int index) override { clicks.push_back(index); }
    void sliderZoomed(double zoom) override { zooms.push_back(zoom); }
    int shownPage() const override { return page; }
    int pageCount() const override { return count; }
    void goToPage(int p) override { pages.push_back(p); }

    int page = 2;
    int count = 5;
    std::vector<int> clicks;
    std::vector<double> zooms;
    std::vector<int> pages;
};

class ChartStatusBarTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        auto* column = new QVBoxLayout(&window);
        // No margins, so that the page box can be expected at x 0.
        column->setContentsMargins(0, 0, 0, 0);
        // The stretch pushes the bar to the bottom and leaves room above it, where the page box
        // opens.
        column->addStretch(1);
        // The window owns the bar through Qt's parent link. It is declared after the host, so it
        // is destroyed first and takes the bar along while the host still exists.
        bar = new TChartStatusBar(host, &window);
        column->addWidget(bar);
        bar->retranslate();
        window.resize(700, 300);
        // Needed for the visibility checks: Qt calls a child visible only when its window is
        // shown.
        window.show();
    }
    // Types text into the open page box and presses Return.
    void typePage(const QString& text)
    {
        bar->pageEdit()->setText(text);
        QTest::keyClick(bar->pageEdit(), Qt::Key_Return);
    }

    RecordingStatusHost host;
    QWidget window;
    TChartStatusBar* bar = nullptr;
};

TEST_F(ChartStatusBarTest, TheButtonsGoToTheWindowThePageTextOpensThePageBox)
{
    // Panel 2 is missing here because the bar handles it itself by opening the page box.
    for (int index : {0, 1, 3, 4, 9}) {
        host.clicks.clear();
        QTest::mouseClick(bar->panelButton(index), Qt::LeftButton);
        EXPECT_EQ(host.clicks, std::vector<int>{index});
    }
    host.clicks.clear();
    QTest::mouseClick(bar->panelButton(2), Qt::LeftButton);
    EXPECT_TRUE(host.clicks.empty());
    ASSERT_TRUE(bar->pageEditBox()->isVisible());
    // The box lies just above the status bar, at the window's left.
    EXPECT_EQ(bar->pageEditBox()->geometry().bottom() + 1, bar->geometry().top());
    EXPECT_EQ(bar->pageEditBox()->x(), 0);
    // The box opens with the host's current page filled in.
    EXPECT_EQ(bar->pageEdit()->text(), QStringLiteral("2"));

    // The page shown and what is no number keep the box open.
    for (const char* text : {"2", "x", ""}) {
        typePage(QLatin1String(text));
        EXPECT_TRUE(host.pages.empty()) << text;
        EXPECT_TRUE(bar->pageEditBox()->isVisible()) << text;
    }
    // Spaces around the number are accepted, and 4 lies within the host's 5 pages, so the request
    // goes out and the box closes.
    typePage(QStringLiteral(" 4 "));
    EXPECT_EQ(host.pages, std::vector<int>{4});
    EXPECT_FALSE(bar->pageEditBox()->isVisible());
}

TEST_F(ChartStatusBarTest, APageBoxOnlyWithPagesToGoTo)
{
    for (int count : {-1, 0, 1}) {
        host.count = count;
        // Calls the handler directly, so the result does not depend on whether the panel can be
        // clicked at the time.
        bar->panelClick(2);
        EXPECT_FALSE(bar->pageEditBox()->isVisible()) << count;
    }
}

TEST_F(ChartStatusBarTest, ThePanelsFollowThePage)
{
    struct Case {
        TPageState state;
        // Expected results: back covers panels 0 and 1, forward panels 3 and 4, while button and
        // edit describe panel 2 and its page box.
        bool back, forward, button, edit;
    };
    const Case cases[] = {
        {{1, 3, false, false, true, {}, QStringLiteral("Page 1 of 3")}, false, true, true, true},
        {{3, 3, false, true, false, {}, QStringLiteral("Page 3 of 3")}, true, false, true, true},
        {{1, 1, false, false, false, {}, QStringLiteral("Page 1 of 1")}, false, false, false, true},
        {{1, 1, true, false, false, {}, QStringLiteral("210 x 297 mm")}, false, false, false, false},
    };
    for (const Case& c : cases) {
        bar->showPage(c.state);
        const std::string name = c.state.status.toStdString();
        EXPECT_EQ(bar->panelText(2), c.state.status) << name;
        EXPECT_EQ(bar->panelEnabled(0), c.back) << name;
        EXPECT_EQ(bar->panelEnabled(1), c.back) << name;
        EXPECT_EQ(bar->panelEnabled(3), c.forward) << name;
        EXPECT_EQ(bar->panelEnabled(4), c.forward) << name;
        EXPECT_EQ(bar->panelIsButton(2), c.button) << name;
        // The box is never opened here, so isVisible would be false in every row. isVisibleTo
        // tells whether the edit would show if its box did.
        EXPECT_EQ(bar->pageEdit()->isVisibleTo(bar->pageEditBox()), c.edit) << name;
        EXPECT_EQ(bar->pageEdit()->text(), QString::number(c.state.page)) << name;
    }
}

TEST_F(ChartStatusBarTest, TheSliderZoomsWithinItsRangeAndFollowsZoomsMadeElsewhere)
{
    // A zoom beyond the slider's range: the panel says it, the slider stops at its end.
    bar->showZoom(900);
    EXPECT_EQ(bar->panelText(7), QStringLiteral("900%"));
    EXPECT_EQ(bar->zoomSlider()->Position(), ZoomGeometry::kMaximum);
    bar->showZoom(5);
    EXPECT_EQ(bar->zoomSlider()->Position(), ZoomGeometry::kMinimum);
    // Showing a zoom must not report one, or the slider's clamped value would come back as a
    // request and replace the zoom actually in use.
    EXPECT_TRUE(host.zooms.empty());

    // The slider counts in percent and the host gets a factor: 250 becomes 2.5.
    bar->zoomSlider()->SetPosition(250);
    EXPECT_EQ(host.zooms, std::vector<double>{2.5});
    host.zooms.clear();
    // Past the end the position is clamped first, so the host receives the maximum and not the
    // value asked for.
    bar->zoomSlider()->SetPosition(ZoomGeometry::kMaximum + 100);
    EXPECT_EQ(bar->zoomSlider()->Position(), ZoomGeometry::kMaximum);
    EXPECT_EQ(host.zooms, std::vector<double>{ZoomGeometry::kMaximum / 100.0});
}

TEST_F(ChartStatusBarTest, AWrittenFileIsNotedUntilFieldsAreSelected)
{
    bar->showFields(QString());
    EXPECT_EQ(bar->panelText(6), QString());
    bar->noteWritten(QStringLiteral("/tmp/chart.pdf"));
    // Keeps the whole text, since only the file name in it is checked, and compares it again at
    // the end.
    const QString note = bar->panelText(6);
    EXPECT_TRUE(note.contains(QStringLiteral("chart.pdf"))) << note.toStdString();
    bar->showFields(QStringLiteral("NAME"));
    EXPECT_EQ(bar->panelText(6), QStringLiteral("NAME"));
    // Field names cover the note without erasing it: once no field is selected, the same text
    // returns.
    bar->showFields(QString());
    EXPECT_EQ(bar->panelText(6), note);
}

} // namespace
} // namespace tuvo
