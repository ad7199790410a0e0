/*
 * Tests a zoom slider first as pure arithmetic and then as a widget. The ZoomGeometry tests
 * convert between zoom positions and pixels, and find the part under a pixel, on one constexpr
 * geometry. The step functions are checked separately with a table of start values. The widget
 * tests give TWexoOfficeZoom the same 147 x 18 size, so their click points can be read from the
 * geometry tests, and they count OnPositionChanged signals to show that only real changes are
 * announced.
 */
#include "controls/WexoOfficeZoom.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// The status bars' slider: 147 × 18 with an indicator strip 44 pixels wide.
constexpr ZoomGeometry kStatusBar{147, 18, 44};

TEST(ZoomGeometry, StatusBarSizes)
{
    EXPECT_EQ(kStatusBar.buttonWidth(), 18);
    EXPECT_EQ(kStatusBar.halfIndicator(), 5);
    EXPECT_EQ(kStatusBar.trackStart(), 25);
    EXPECT_EQ(kStatusBar.middle(), 73);
}

// Both mapping suites use this struct with the position first, although in the pixel-to-position
// suite the pixel is the input and the position the expected result.
struct PixelCase {
    int position;
    int pixel;
};

class ZoomPositionToPixel : public ::testing::TestWithParam<PixelCase> {};

// The track has two scales that meet at 100 on pixel 73: 10 to 100 takes 48 pixels, and 100 to 500
// takes another 48. So 200 lies at 73 + 100 * 48 / 400 = 85. Positions outside 10 to 500 are not
// clamped: 1000 gives 73 + 108 = 181, beyond the widget's width.
TEST_P(ZoomPositionToPixel, MapsEachHalfLinearly)
{
    EXPECT_EQ(kStatusBar.pixelForPosition(GetParam().position), GetParam().pixel);
}

INSTANTIATE_TEST_SUITE_P(StatusBar, ZoomPositionToPixel,
                         ::testing::Values(PixelCase{10, 25}, PixelCase{50, 46}, PixelCase{100, 73},
                                           PixelCase{200, 85}, PixelCase{500, 121}, PixelCase{0, 20},
                                           PixelCase{1000, 181}));

class ZoomPixelToPosition : public ::testing::TestWithParam<PixelCase> {};

// Unlike the opposite direction, this one clamps, so pixel 0 gives 10 and pixel 147 gives 500.
// Pixels within three of the middle snap to 100: pixel 76 would otherwise give 125. Pixel 79 is
// outside that zone and gives 100 + 6 * 400 / 48 = 150.
TEST_P(ZoomPixelToPosition, StaysWithinTenAndFiveHundred)
{
    EXPECT_EQ(kStatusBar.positionForPixel(GetParam().pixel), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(StatusBar, ZoomPixelToPosition,
                         ::testing::Values(PixelCase{10, 25}, PixelCase{100, 70}, PixelCase{100, 73},
                                           PixelCase{100, 76}, PixelCase{55, 49}, PixelCase{150, 79},
                                           PixelCase{500, 121},
                                           // Between a button and the track's end the
                                           // arithmetic leaves 10 to 500.
                                           PixelCase{10, 19}, PixelCase{10, 0}, PixelCase{500, 128},
                                           PixelCase{500, 147}));

TEST(ZoomGeometry, PixelAndPositionAgreeOnTheTrack)
{
    for (int position : {10, 20, 50, 90, 100, 200, 300, 500}) {
        const int pixel = kStatusBar.pixelForPosition(position);
        // Pixels are compared, not positions, because the 401 positions from 100 to 500 share 49
        // pixels and a position may come back slightly different. The indicator must still land on
        // the same pixel.
        EXPECT_EQ(kStatusBar.pixelForPosition(kStatusBar.positionForPixel(pixel)), pixel) << position;
    }
}

TEST(ZoomGeometry, Parts)
{
    EXPECT_EQ(kStatusBar.partAt(0), ZoomGeometry::Part::Minus);
    EXPECT_EQ(kStatusBar.partAt(17), ZoomGeometry::Part::Minus);
    EXPECT_EQ(kStatusBar.partAt(18), ZoomGeometry::Part::Track);
    // The plus button starts at 130, not at 147 - 18 = 129, so that pixel still belongs to the
    // track.
    EXPECT_EQ(kStatusBar.partAt(129), ZoomGeometry::Part::Track);
    EXPECT_EQ(kStatusBar.partAt(130), ZoomGeometry::Part::Plus);
}

struct StepCase {
    int from;
    int down;
    int up;
};

class ZoomSteps : public ::testing::TestWithParam<StepCase> {};

// Stepping down from a value between multiples skips the nearest one: 105 goes to 90 and 495 to
// 480, while stepping up goes to 110 and 500. A value already past a limit stays put when stepped
// further out, as 5 down and 800 up do, and returns to the limit when stepped inwards.
TEST_P(ZoomSteps, GoToTheNextMultipleOfTen)
{
    EXPECT_EQ(zoomStepDown(GetParam().from), GetParam().down);
    EXPECT_EQ(zoomStepUp(GetParam().from), GetParam().up);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoomSteps,
                         ::testing::Values(StepCase{100, 90, 110}, StepCase{105, 90, 110},
                                           StepCase{10, 10, 20}, StepCase{11, 10, 20}, StepCase{19, 10, 20},
                                           StepCase{500, 490, 500}, StepCase{495, 480, 500},
                                           StepCase{5, 5, 10}, StepCase{800, 500, 800}));

class ZoomSliderWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        zoom.resize(147, 18);
        zoom.useStandardPictures();
        zoom.SetPosition(100);
        zoom.show();
    }
    TWexoOfficeZoom zoom;
};

TEST_F(ZoomSliderWidget, ButtonsStepAndStopAtTheEnds)
{
    QSignalSpy changed(&zoom, &TWexoOfficeZoom::OnPositionChanged);
    // From 100 it takes 40 steps of ten to reach 500. The last five clicks change nothing and must
    // not raise the signal, hence the count of 40 below.
    for (int i = 0; i < 45; ++i)
        QTest::mouseClick(&zoom, Qt::LeftButton, {}, QPoint(140, 9));
    EXPECT_EQ(zoom.Position(), 500);
    EXPECT_EQ(changed.count(), 40);
    // Going down from 500 to 10 takes 49 clicks; the other six test the lower stop.
    for (int i = 0; i < 55; ++i)
        QTest::mouseClick(&zoom, Qt::LeftButton, {}, QPoint(5, 9));
    EXPECT_EQ(zoom.Position(), 10);
}

TEST_F(ZoomSliderWidget, PressNearTheMiddleGivesExactlyHundred)
{
    zoom.SetPosition(250);
    // Pixel 75 is two from the middle, so it snaps to 100 where the plain arithmetic would give
    // about 117.
    QTest::mouseClick(&zoom, Qt::LeftButton, {}, QPoint(75, 9));
    EXPECT_EQ(zoom.Position(), 100);
}

TEST_F(ZoomSliderWidget, DraggingFiresOncePerChange)
{
    QSignalSpy changed(&zoom, &TWexoOfficeZoom::OnPositionChanged);
    QTest::mousePress(&zoom, Qt::LeftButton, {}, QPoint(85, 9));
    EXPECT_EQ(zoom.Position(), 200);
    EXPECT_EQ(zoom.IndicatorMode(), TBtnMode::modePressed);
    // This move stays on the pressed pixel, so the position remains 200 and no signal may follow.
    // The event is built by hand to carry the left button as held, as during a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(85, 9), zoom.mapToGlobal(QPointF(85, 9)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&zoom, &move);
    QMouseEvent further(QEvent::MouseMove, QPointF(121, 9), zoom.mapToGlobal(QPointF(121, 9)), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&zoom, &further);
    QTest::mouseRelease(&zoom, Qt::LeftButton, {}, QPoint(121, 9));
    EXPECT_EQ(zoom.Position(), 500);
    // One change from 100 to 200 at the press and one to 500 at the second move; the release at
    // the same pixel adds none.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(zoom.IndicatorMode(), TBtnMode::modeHot);
}

TEST_F(ZoomSliderWidget, CodeMayGoBeyondTheTrack)
{
    zoom.SetPosition(800);
    EXPECT_EQ(zoom.Position(), 800);
    // A click on minus from 800 returns to the upper limit in one step, as zoomStepDown does, and
    // not to 790.
    QTest::mouseClick(&zoom, Qt::LeftButton, {}, QPoint(5, 9));
    EXPECT_EQ(zoom.Position(), 500);
}

} // namespace
} // namespace tuvo
