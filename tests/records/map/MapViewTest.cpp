#include "records/map/MapView.h"

#include <QPoint>

#include <gtest/gtest.h>

#include <climits>

namespace tuvo::test {
namespace {

TMapView viewOf(int w, int h, TLatLonRect box)
{
    TMapView view;
    view.W = w;
    view.H = h;
    view.Bounds = box;
    view.CalcZoomFact();
    return view;
}

const TLatLonRect kFit{-85, -179, 85, 179};

struct ProjectionCase {
    const char* what;
    int w, h;
    TLatLonRect box;
    double zoomfact;
    double lon, lat;
    QPoint pixel;
};

TEST(MapViewTest, ScaleAndProjectionAndTheirInverse)
{
    const ProjectionCase cases[] = {
        // More than 2.1 times as wide as high: the longitudes fill the width, the top and
        // bottom latitudes are cut.
        {"wide window, west edge", 1600, 400, kFit, 1600 / 358.0, -179, 0, {0, 200}},
        {"wide window, north-east corner", 1600, 400, kFit, 1600 / 358.0, 179, 85, {1600, -180}},
        // Narrower: the 170 degrees of latitude fill the height, the sides are cut.
        {"narrow window, centre", 800, 600, kFit, 600 / 170.0, 0, 0, {400, 300}},
        {"narrow window, north-west corner", 800, 600, kFit, 600 / 170.0, -179, 85, {-232, 0}},
        // Beyond the date line the longitudes run on past 180.
        {"across the date line", 200, 200, {-10, 170, 10, 190}, 10, 185, 0, {150, 100}},
        {"across the date line, west side", 200, 200, {-10, -190, 10, -170}, 10, -185, 5, {50, 50}},
        // Never more than 360 degrees across or 180 down.
        {"whole world and more", 720, 360, {-170, -400, 170, 400}, 2, 0, 0, {360, 180}},
        // A box of no height takes 1.0 before the minimum scales.
        {"box of no height", 720, 100, {5, 0, 5, 10}, 2, 5, 5, {360, 50}},
    };
    for (const ProjectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TMapView view = viewOf(c.w, c.h, c.box);
        EXPECT_NEAR(view.zoomfact, c.zoomfact, 1e-9);
        EXPECT_EQ(view.project(c.lon, c.lat), c.pixel);
        double lon = 0;
        double lat = 0;
        view.revproject(c.pixel.x(), c.pixel.y(), lon, lat);
        EXPECT_NEAR(lon, c.lon, 0.5 / view.zoomfact);
        EXPECT_NEAR(lat, c.lat, 0.5 / view.zoomfact);
    }
}

TEST(MapViewTest, FarPointsAreClampedToTheIntegerRange)
{
    const TMapView view = viewOf(800, 600, kFit);
    EXPECT_EQ(view.project(1e300, -1e300), QPoint(INT_MAX, INT_MAX));
    EXPECT_EQ(view.project(-1e300, 1e300), QPoint(-INT_MAX, -INT_MAX));
}

TEST(MapViewTest, TheVisibleBoxReplacesTheAskedOne)
{
    TMapView view;
    view.W = 1600;
    view.H = 400;
    view.Bounds = kFit;
    view.fitBoundsToArea();
    EXPECT_NEAR(view.Bounds.lonmin, -179, 1e-9);
    EXPECT_NEAR(view.Bounds.lonmax, 179, 1e-9);
    EXPECT_NEAR(view.Bounds.latmax, 400 / 2.0 / (1600 / 358.0), 1e-9);
    EXPECT_NEAR(view.Bounds.latmin, -view.Bounds.latmax, 1e-9);
}

TEST(MapViewTest, PanningStopsAtThePolesAndKeepsTheHeight)
{
    // The point at 70 N is dragged down to 50 N: the map moves 20 degrees north.
    const TLatLonRect north = PannedBox({60, -10, 80, 10}, 70, 0, 50, 0);
    EXPECT_DOUBLE_EQ(north.latmax, 90);
    EXPECT_DOUBLE_EQ(north.latmin, 70);
    const TLatLonRect south = PannedBox({-80, -10, -60, 10}, -70, 0, -40, 0);
    EXPECT_DOUBLE_EQ(south.latmin, -90);
    EXPECT_DOUBLE_EQ(south.latmax, -70);
    // More than a turn of longitude comes back by one turn.
    const TLatLonRect east = PannedBox({-10, 300, 10, 350}, 0, 0, 0, -20);
    EXPECT_DOUBLE_EQ(east.lonmin, -40);
    EXPECT_DOUBLE_EQ(east.lonmax, 10);
    const TLatLonRect west = PannedBox({-10, -350, 10, -300}, 0, 0, 0, 20);
    EXPECT_DOUBLE_EQ(west.lonmin, -10);
    EXPECT_DOUBLE_EQ(west.lonmax, 40);
}

TEST(MapViewTest, OneWheelNotchMakesTheBoxTwelvePercentSmaller)
{
    const TLatLonRect box = WheelBox({-10, -20, 10, 20}, 120);
    EXPECT_NEAR(box.latmin, -8.8, 1e-12);
    EXPECT_NEAR(box.latmax, 8.8, 1e-12);
    EXPECT_NEAR(box.lonmin, -17.6, 1e-12);
    EXPECT_NEAR(box.lonmax, 17.6, 1e-12);
    const TLatLonRect fast = WheelBox({-10, -20, 10, 20}, 2400);
    EXPECT_NEAR(fast.latmax, 1, 1e-12);
    EXPECT_GT(fast.lonmax, fast.lonmin);
    const TLatLonRect out = WheelBox({0, 0, 10, 10}, -120);
    EXPECT_NEAR(out.latmax - out.latmin, 11.2, 1e-12);
    EXPECT_NEAR(out.lonmin + out.lonmax, 10, 1e-12);
}

TEST(MapViewTest, ZoomingInAndOutKeepsTheCentre)
{
    const TLatLonRect in = ScaledBox({0, 10, 20, 50}, 0.5);
    EXPECT_DOUBLE_EQ(in.latmin, 5);
    EXPECT_DOUBLE_EQ(in.latmax, 15);
    EXPECT_DOUBLE_EQ(in.lonmin, 20);
    EXPECT_DOUBLE_EQ(in.lonmax, 40);
    const TLatLonRect out = ScaledBox({0, 10, 20, 50}, 2);
    EXPECT_DOUBLE_EQ(out.latmin, -10);
    EXPECT_DOUBLE_EQ(out.lonmax, 70);
}

TEST(MapViewTest, GridSpacingAndLabels)
{
    const std::pair<double, int> spacings[] = {{4, 15}, {10, 15}, {10.01, 5}, {50, 5}, {50.01, 1}};
    for (const auto& [zoomfact, spacing] : spacings)
        EXPECT_EQ(GridSpacing(zoomfact), spacing) << zoomfact;
    const std::pair<int, const char*> labels[] = {{-195, "165°"}, {-180, "180°"}, {-15, "-15°"}, {0, "0°"},
                                                  {180, "180°"},  {195, "-165°"}, {360, "0°"}};
    for (const auto& [degrees, label] : labels)
        EXPECT_EQ(GridLongitudeLabel(degrees), QString::fromUtf8(label)) << degrees;
}

TEST(MapViewTest, PositionText)
{
    const struct {
        double lat, lon;
        const char* text;
    } cases[] = {
        {0, 0, "0° 0' 0\"S : 0° 0' 0\"W"},
        {48.1372, 11.5756, "48° 8' 14\"N : 11° 34' 32\"E"},
        {-33.5, -70.25, "33° 30' 0\"S : 70° 15' 0\"W"},
        // Seconds that round to 60 carry into the minutes, and those into the degrees.
        {10.99999, 0.5, "11° 0' 0\"N : 0° 30' 0\"E"},
        // Longitudes beyond the date line are told as the side they lie on.
        {1, 190, "1° 0' 0\"N : 170° 0' 0\"W"},
        {1, -180, "1° 0' 0\"N : 180° 0' 0\"E"},
        {1, -200, "1° 0' 0\"N : 160° 0' 0\"E"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapPositionText(c.lat, c.lon), QString::fromUtf8(c.text)) << c.lat << " " << c.lon;
}

} // namespace
} // namespace tuvo::test
