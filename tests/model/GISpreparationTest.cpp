/*
 * Follows coastlines from raw input to finished map data: curves are unwrapped at the date line,
 * joined, thinned, encoded into step bytes and read from several source formats. MakeTinyFile
 * turns the curves of a layer into step bytes, TinyLayerBytes adds the layer header, and
 * LoadTinyData decodes the result, which lets the tests compare a curve with its own round trip.
 * The file loaders put their layers in front of the last one, so their tests first add an empty
 * layer in its place.
 */
#include "model/GISclasses.h"

#include "tests/support/TestSupport.h"

#include <QFile>
#include <QtEndian>

#include <cmath>
#include <numbers>
#include <random>

using namespace tuvo;

namespace {

class GISPrepTest : public tuvo::test::TuvoTest {};

// Builds a curve from latitude and longitude pairs and leaves it to the caller, who usually passes
// it on to a TCurves list. An empty list gives an empty curve.
std::unique_ptr<TCoastLine> curveOf(std::initializer_list<TLatLon> points)
{
    auto c = std::make_unique<TCoastLine>();
    for (const TLatLon& p : points)
        c->Add(p);
    return c;
}

// Takes out the longitudes alone, so that a test can compare a whole curve in one line. Exact
// comparison works where the values are whole degrees, which floats hold without rounding.
std::vector<double> lons(const TCoastLine* c)
{
    std::vector<double> result;
    for (const TLatLon& p : c->Points())
        result.push_back(p.lon);
    return result;
}

void expectPoints(const TCoastLine* c, const std::vector<TLatLon>& expected)
{
    // A failed ASSERT leaves only this helper, and the calling test runs on. It has to stop here
    // all the same, because the loop would otherwise read past the end of expected.
    ASSERT_EQ(c->Count(), static_cast<int>(expected.size()));
    for (int i = 0; i < c->Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(c->GetItem(i).lat, expected[static_cast<size_t>(i)].lat, 1e-4);
        EXPECT_NEAR(c->GetItem(i).lon, expected[static_cast<size_t>(i)].lon, 1e-4);
    }
}

// Distance in degrees from p to the nearest point of the polyline.
double toPolyline(TLatLon p, const std::vector<TLatLon>& line)
{
    // Each segment is treated as a line in a flat plane of degrees, as the step format does, with
    // no allowance for latitude. The point is projected onto the segment, and t is clamped to 0..1
    // so that beyond an end the distance to that end counts. A segment of length zero takes t = 0
    // to avoid a division by zero. A line with fewer than two points gives 1e9, which fails any
    // limit used here.
    double best = 1e9;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const double ax = line[i].lon, ay = line[i].lat;
        const double dx = line[i + 1].lon - ax, dy = line[i + 1].lat - ay;
        const double len2 = dx * dx + dy * dy;
        double t = len2 == 0 ? 0 : ((p.lon - ax) * dx + (p.lat - ay) * dy) / len2;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(p.lon - (ax + t * dx), p.lat - (ay + t * dy)));
    }
    return best;
}

// Encodes one curve, writes it in the built-in format and decodes it again.
std::unique_ptr<TGIS> roundTrip(std::unique_ptr<TCoastLine> curve, float fact)
{
    // The curve is moved in, so a caller must copy its points beforehand if it wants to compare
    // them. The new TGIS has no grid layer, which puts the decoded layer at index 0.
    TGISLayer layer;
    layer.curves.Add(std::move(curve));
    const QByteArray data = TinyLayerBytes(QStringLiteral("t"), gisTeal, layer.MakeTinyFile(fact));
    auto decoded = std::make_unique<TGIS>();
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that has a result.
    EXPECT_TRUE(decoded->LoadTinyData(data));
    return decoded;
}

} // namespace

TEST_F(GISPrepTest, Wrap180UnwrapsAtTheDateLine)
{
    // From 179 to -179 is a jump of -358 degrees. Adding 360 makes it a move of 2 degrees east, to
    // 181; the second curve goes the other way, to -181. The bounds must follow the new values.
    auto east = curveOf({{0, 179}, {0, -179}});
    east->Wrap180();
    EXPECT_EQ(lons(east.get()), (std::vector<double>{179, 181}));
    EXPECT_EQ(east->bounds.lonmax, 181);

    auto west = curveOf({{0, -179}, {0, 179}});
    west->Wrap180();
    EXPECT_EQ(lons(west.get()), (std::vector<double>{-179, -181}));
    EXPECT_EQ(west->bounds.lonmin, -181);

    // Crossing there and back (Chukotka): continuous, still closed, nothing added.
    auto there = curveOf({{60, 170}, {60, -170}, {65, -170}, {65, 170}, {60, 170}});
    there->Wrap180();
    EXPECT_EQ(lons(there.get()), (std::vector<double>{170, 190, 190, 170, 170}));
    EXPECT_TRUE(there->closed());

    // Once round the globe (Antarctica): closed along the south pole.
    auto round = curveOf({{-70, -120}, {-70, -30}, {-70, 60}, {-70, 150}, {-70, -120}});
    // Unwrapped, the last point would lie at 240, a full turn from the start at -120, and the
    // curve would no longer be closed. So two points on the pole are put in, below the last and
    // the first longitude, and the curve goes back along -90.
    round->Wrap180();
    expectPoints(round.get(),
                 {{-70, -120}, {-70, -30}, {-70, 60}, {-70, 150}, {-90, 150}, {-90, -120}, {-70, -120}});
    EXPECT_TRUE(round->closed());
    EXPECT_EQ(round->bounds.latmin, -90);
}

TEST_F(GISPrepTest, CleanupJoinsPiecesInAllFourOrientations)
{
    const float gap = 0.05f / 111.3f; // about 50 m of latitude
    struct Case {
        const char* what;
        std::initializer_list<TLatLon> piece;
        std::vector<double> joined;
    };
    // Each name gives the end of the curve first and the end of the piece second. In "end to
    // start" the curve's end at longitude 2 meets the first point of the piece. The result keeps
    // the direction of the curve, so a piece that runs the other way is reversed.
    const Case cases[] = {
        {"start to start", {{gap, 0}, {0, -1}, {0, -2}}, {-2, -1, 0, 1, 2}},
        {"end to start", {{gap, 2}, {0, 3}, {0, 4}}, {0, 1, 2, 3, 4}},
        {"start to end", {{0, -2}, {0, -1}, {gap, 0}}, {-2, -1, 0, 1, 2}},
        {"end to end", {{0, 4}, {0, 3}, {gap, 2}}, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TCurves curves;
        curves.Add(curveOf({{0, 0}, {0, 1}, {0, 2}}));
        curves.Add(curveOf(c.piece));
        curves.Cleanup();
        ASSERT_EQ(curves.Count(), 1);
        EXPECT_EQ(lons(curves.GetItem(0)), c.joined);
        for (const TLatLon& p : curves.GetItem(0)->Points())
            EXPECT_EQ(p.lat, 0); // the touching point of the piece is dropped, not the curve's
        // The joined longitudes rise in all four cases, so the last is the largest. The bounds
        // must have grown with the curve.
        EXPECT_EQ(curves.GetItem(0)->bounds.lonmax, c.joined.back());
    }
}

TEST_F(GISPrepTest, CleanupClosesRingsAndDropsStrayPoints)
{
    TCurves curves;
    curves.Add(curveOf({{0, 0}, {0, 1}}));
    curves.Add(curveOf({{5, 5}}));         // one point: removed
    curves.Add(curveOf({}));               // empty: removed
    curves.Add(curveOf({{1, 1}, {0, 0}})); // closes the ring begun by the first and third
    curves.Add(curveOf({{0, 1}, {1, 1}}));
    curves.Add(curveOf({{0.002f, 10}, {1, 10}})); // 220 m from the next: left alone
    curves.Add(curveOf({{0, 10}, {-1, 10}}));
    curves.Cleanup();
    // Seven curves become three: the ring, and the two pieces whose ends lie 0.002 x 111.3 = 0.22
    // km apart.
    ASSERT_EQ(curves.Count(), 3);
    EXPECT_TRUE(curves.GetItem(0)->closed());
    // Three corners and the repeated first one; the points where pieces met appear once.
    EXPECT_EQ(curves.GetItem(0)->Count(), 4);
    EXPECT_FALSE(curves.GetItem(1)->closed());
    EXPECT_FALSE(curves.GetItem(2)->closed());
}

TEST_F(GISPrepTest, TryToAttachTakesTheLastCurveThatTouches)
{
    TCurves curves;
    TCoastLine* first = curves.Add();
    first->Add({0, -1});
    first->Add({0, 0});
    TCoastLine* second = curves.Add();
    second->Add({0, 0});
    second->Add({1, 0});
    TCoastLine* piece = curves.Add();
    piece->Add({0, 0});
    piece->Add({0, 1});
    // The ends coincide, but their distance of 0 is not less than a limit of 0.
    EXPECT_FALSE(curves.TryToAttach(piece, 0)); // nothing is closer than 0 km
    ASSERT_TRUE(curves.TryToAttach(piece, 0.1));
    // Both curves touch the piece at {0, 0}. The later one gets its points, the first keeps its
    // two, and the piece leaves the list, so it is not used after this.
    ASSERT_EQ(curves.Count(), 2);
    EXPECT_EQ(curves.GetItem(0)->Count(), 2);
    EXPECT_EQ(lons(curves.GetItem(1)), (std::vector<double>{1, 0, 0})); // start to start: reversed
}

TEST_F(GISPrepTest, ThinningKeepsEndsAndWalksBack)
{
    auto line = std::make_unique<TCoastLine>();
    for (int i = 0; i <= 10; ++i)
        line->Add({0, i * 0.01f}); // 1.11 km apart
    line->SimplifyByMinDist(3);
    const std::vector<double> kept = lons(line.get());
    // The walk starts at the end, 0.1, and keeps the next point at least 3 km away. 0.08 is 2.2 km
    // off and is dropped, 0.07 is 3.3 km off and stays, then 0.04 and 0.01. The start is kept
    // although it is only 1.1 km from 0.01.
    const std::vector<double> expected{0, 0.01, 0.04, 0.07, 0.1};
    ASSERT_EQ(kept.size(), expected.size());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_NEAR(kept[i], expected[i], 1e-6);
    EXPECT_NEAR(line->bounds.lonmax, 0.1, 1e-6);
}

TEST_F(GISPrepTest, ThinningALayerDropsShortCurvesAndReportsProgress)
{
    TCurves curves;
    curves.Add(curveOf({{0, 0}, {0, 1}}));                         // fewer than 3 points
    curves.Add(curveOf({{0, 0}, {0, 0.01f}, {0.01f, 0}, {0, 0}})); // perimeter 3.8 km < 3 x 3 km
    // Triangles with sides of about 110 km and more, well above both limits, so all 248 survive.
    // With the two short curves the list begins with 250, which gives a report at 100 and at 200
    // but none at 300.
    for (int i = 0; i < 248; ++i)
        curves.Add(
            curveOf({{float(i) / 10, 0}, {float(i) / 10, 1}, {float(i) / 10 + 1, 1}, {float(i) / 10, 0}}));
    std::vector<int> progress;
    curves.SimplifyByMinDist([&](int percent) { progress.push_back(percent); }, 3);
    EXPECT_EQ(curves.Count(), 248);
    EXPECT_EQ(progress.size(), 2u); // after the 100th and the 200th curve
    EXPECT_LT(progress[0], progress[1]);
    EXPECT_LE(progress[1], 100);
}

TEST_F(GISPrepTest, PerimeterCountsTheWayBackOfAnOpenCurve)
{
    auto open = curveOf({{0, 0}, {0, 1}, {1, 1}});
    auto closed = curveOf({{0, 0}, {0, 1}, {1, 1}, {0, 0}});
    // The open curve needs the last of these legs added for the way back. The closed one already
    // has it as a segment, and its way back adds 0.
    const double expected =
        distance_km({0, 0}, {0, 1}) + distance_km({0, 1}, {1, 1}) + distance_km({1, 1}, {0, 0});
    EXPECT_NEAR(open->Perimeter(), expected, 1e-9);
    EXPECT_NEAR(closed->Perimeter(), expected, 1e-9);
}

TEST_F(GISPrepTest, HeadingsDistancesAndStepBytes)
{
    struct Case {
        TLatLon to;
        int heading;
        int distance;
    };
    // Headings count 64ths of a turn from east through north: north is 16, west 32, south 48. One
    // step north and one east is 45 degrees, so heading 8, and its length of 1.41 is rounded to 1.
    // When the target is the current position the distance is 0 and the heading is 16.
    const Case cases[] = {
        {{0, 10 / 60.0f}, 0, 10}, {{3 / 60.0f, 0}, 16, 3},        {{0, -2 / 60.0f}, 32, 2},
        {{-4 / 60.0f, 0}, 48, 4}, {{1 / 60.0f, 1 / 60.0f}, 8, 1}, {{-1 / 60.0f, 1 / 60.0f}, 56, 1},
        {{0, 0}, 16, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.lat << "," << c.to.lon);
        // Neither value can be a result, so an output that is not set shows up.
        int heading = -1, distance = -1;
        TinyCalc(c.to, 0, 0, 64, heading, distance, 60);
        EXPECT_EQ(heading, c.heading);
        EXPECT_EQ(distance, c.distance);
    }
    // The byte is (length - 1) x 64 + heading: 3 x 64 = 192 = 0xC0, then 1 x 64 = 0x40, then 0 +
    // 63. Lengths of 1 to 4 with 64 headings use up the 256 values of a byte.
    EXPECT_EQ(TinyPack(4, 0, 4, 64), 0xC0);
    EXPECT_EQ(TinyPack(2, 0, 4, 64), 0x40);
    EXPECT_EQ(TinyPack(1, 63, 4, 64), 63);
    double lat = 0, lon = 0;
    TinyAdvance(lat, lon, 4, 16, 64, 4, 60);
    EXPECT_NEAR(lat, 4 / 60.0, 1e-12);
    // Needs a tolerance because the cosine of a quarter turn does not come out as exactly 0.
    EXPECT_NEAR(lon, 0, 1e-12);
}

TEST_F(GISPrepTest, EncoderWritesStepBytes)
{
    struct Case {
        const char* what;
        std::initializer_list<TLatLon> points;
        std::vector<uint8_t> bytes; // empty: the curve is left out
    };
    // A byte covers at most 4 steps, so 10 steps east are 4 + 4 + 2, or 0xC0 0xC0 0x40. In the
    // spike the 2 steps east disappear and the 10 steps west are counted from the start. The
    // corner keeps its 2 steps east (0x40) before 4 + 4 + 2 north. Eight steps need only two
    // bytes, and such a curve is left out.
    const Case cases[] = {
        {"10 steps due east", {{0, 0}, {0, 10 / 60.0f}}, {0xC0, 0xC0, 0x40}},
        {"short steps on a straight line are merged",
         {{0, 0}, {0, 1 / 60.0f}, {0, 2 / 60.0f}, {0, 10 / 60.0f}},
         {0xC0, 0xC0, 0x40}},
        {"a short spike is cut off", {{0, 0}, {0, 2 / 60.0f}, {0, -10 / 60.0f}}, {0xE0, 0xE0, 0x60}},
        {"a corner is kept", {{0, 0}, {0, 2 / 60.0f}, {10 / 60.0f, 2 / 60.0f}}, {0x40, 0xD0, 0xD0, 0x50}},
        {"two bytes are too few", {{0, 0}, {0, 8 / 60.0f}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TGISLayer layer;
        layer.curves.Add(curveOf(c.points));
        const std::vector<TTinyFileCurve> tiny = layer.MakeTinyFile(60);
        if (c.bytes.empty()) {
            EXPECT_TRUE(tiny.empty());
            continue;
        }
        ASSERT_EQ(tiny.size(), 1u);
        EXPECT_EQ(tiny[0].points, c.bytes);
        EXPECT_EQ(tiny[0].lat_start, c.points.begin()->lat);
        // The start and the scale travel with the step bytes, since these hold only relative
        // moves.
        EXPECT_EQ(tiny[0].fact, 60);
        EXPECT_FALSE(tiny[0].closed);
    }
}

TEST_F(GISPrepTest, EncodeThenDecodeStaysWithinOneStep)
{
    constexpr float fact = 60;
    constexpr double step = 1 / 60.0;
    // The fixed seed gives the same walk in each run, so a failure can be repeated.
    std::mt19937 random(20260);
    std::uniform_real_distribution<double> angle(0, 2 * std::numbers::pi);
    // Each move is longer than the 4 steps of one byte and so takes several. Since a heading can
    // only be a 64th of a turn, the encoder has to correct its course on the way to stay within
    // one step.
    std::uniform_real_distribution<double> length(5, 60); // steps; long moves must not drift
    auto walk = std::make_unique<TCoastLine>();
    double lat = 40, lon = 10;
    for (int i = 0; i < 300; ++i) {
        walk->Add({static_cast<float>(lat), static_cast<float>(lon)});
        const double a = angle(random), d = length(random) * step;
        lat += d * std::sin(a);
        lon += d * std::cos(a);
    }
    walk->Add(walk->GetItem(0));
    // Copied before the curve is moved into the round trip.
    const std::vector<TLatLon> source = walk->Points();
    std::unique_ptr<TGIS> decoded = roundTrip(std::move(walk), fact);
    ASSERT_EQ(decoded->Layers().Count(), 1);
    const TCoastLine* result = decoded->Layers().GetLayer(0)->curves.GetItem(0);
    EXPECT_TRUE(result->closed());
    // Distances are checked both ways. This direction catches decoded points that stray from the
    // source; the loop after it catches source points that the result cuts off.
    for (const TLatLon& p : result->Points())
        ASSERT_LE(toPolyline(p, source), step);
    for (const TLatLon& p : source) // every corner is met: no point was dropped
        ASSERT_LE(toPolyline(p, result->Points()), step);

    // A smooth coast of short steps: points are merged, the shape stays.
    auto circle = std::make_unique<TCoastLine>();
    // The circumference is 2 x pi x 2 degrees, or 754 steps, so the 600 moves are about 1.26 steps
    // long each. Points have to be merged into longer steps, hence fewer than 600 in the result.
    for (int i = 0; i < 600; ++i) {
        const double a = 2 * std::numbers::pi * i / 600;
        circle->Add({static_cast<float>(50 + 2 * std::sin(a)), static_cast<float>(-20 + 2 * std::cos(a))});
    }
    circle->Add(circle->GetItem(0));
    const std::vector<TLatLon> round = circle->Points();
    decoded = roundTrip(std::move(circle), fact);
    const TCoastLine* decodedCircle = decoded->Layers().GetLayer(0)->curves.GetItem(0);
    EXPECT_LT(decodedCircle->Count(), 600);
    for (const TLatLon& p : decodedCircle->Points())
        ASSERT_LE(toPolyline(p, round), step);
    for (const TLatLon& p : round)
        ASSERT_LE(toPolyline(p, decodedCircle->Points()), step);
}

TEST_F(GISPrepTest, LayerBytesCarryNameColourAndCurves)
{
    TGISLayer layer;
    // The sides are half a degree or more, 30 steps at this scale, so the curve has enough bytes
    // not to be left out.
    layer.curves.Add(curveOf({{1, 2}, {1, 2.5f}, {1.5f, 2.5f}, {1, 2}}));
    const QByteArray data =
        TinyLayerBytes(QStringLiteral("a-name-that-is-too-long"), 0x123456, layer.MakeTinyFile(60));
    TGIS decoded;
    // Layers follow one another with no header around them, so the same bytes twice are a valid
    // map of two layers.
    ASSERT_TRUE(decoded.LoadTinyData(data + data));
    ASSERT_EQ(decoded.Layers().Count(), 2);
    // The encoder keeps 15 characters of the name and so leaves a zero byte at the end of the
    // 16-byte field.
    EXPECT_EQ(decoded.Layers().GetLayer(0)->LayerName, QStringLiteral("a-name-that-is-"));
    EXPECT_EQ(decoded.Layers().GetLayer(0)->color, 0x123456u);
    const TCoastLine* c = decoded.Layers().GetLayer(1)->curves.GetItem(0);
    EXPECT_TRUE(c->closed());
    EXPECT_EQ(c->GetItem(0).lat, 1);
    EXPECT_EQ(c->GetItem(0).lon, 2);
}

// ---- loaders ----

TEST_F(GISPrepTest, TextLoadersReadTheirFormats)
{
    // The point lists that several of the formats share; where a file differs, its case spells out
    // its own points.
    const std::vector<TLatLon> first{{50.25f, 10.5f}, {50.5f, 11}, {51, 12}};
    const std::vector<TLatLon> second{{40, -5}, {41, -6}};
    struct Case {
        const char* file;
        std::vector<TLatLon> curve0;
        std::vector<TLatLon> curve1;
    };
    const Case cases[] = {
        {"mapgen.dat", first, second},
        {"arcinfo.dat", {{50.25f, 10.5f}, {50.5f, 11}}, {{40, -5}, {41, -6}, {42, -7}}},
        {"regions.mif", {{50.25f, 10.5f}, {50.5f, 11}, {51, 0}}, second},
        {"borders.bdy", first, second},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TGIS map;
        map.Layers().Add(std::make_unique<TGISLayer>()); // stands in for the grid layer
        QString error;
        ASSERT_TRUE(map.Load(tuvo::test::dataPath(QStringLiteral("map/")) + QLatin1String(c.file),
                             QStringLiteral("loaded"), &error))
            << qPrintable(error);
        ASSERT_EQ(map.Layers().Count(), 2);
        const TGISLayer* layer = map.Layers().GetLayer(0);
        EXPECT_EQ(layer->LayerName, QStringLiteral("loaded"));
        EXPECT_EQ(layer->color, gisTeal);
        EXPECT_TRUE(layer->visible);
        ASSERT_EQ(layer->curves.Count(), 2);
        expectPoints(layer->curves.GetItem(0), c.curve0);
        expectPoints(layer->curves.GetItem(1), c.curve1);
    }
}

TEST_F(GISPrepTest, LoadersPassOverPointsOffTheGlobe)
{
    TGIS map;
    map.Layers().Add(std::make_unique<TGISLayer>());
    // Bad points are dropped one by one: the load still succeeds, and the good points around them
    // stay together in one curve.
    ASSERT_TRUE(map.Load(tuvo::test::dataPath(QStringLiteral("map/badpoints.dat")), QStringLiteral("x")));
    ASSERT_EQ(map.Layers().GetLayer(0)->curves.Count(), 1);
    expectPoints(map.Layers().GetLayer(0)->curves.GetItem(0), {{50, 10}, {51, 11}});
}

TEST_F(GISPrepTest, LoadPassesOverUnknownFiles)
{
    TGIS map;
    map.Layers().Add(std::make_unique<TGISLayer>());
    // An unknown file counts as success but adds no layer, so a caller cannot tell from the result
    // alone that something was loaded. A missing file, by contrast, fails with a message.
    EXPECT_TRUE(map.Load(tuvo::test::dataPath(QStringLiteral("map/other.dat")), QStringLiteral("x")));
    EXPECT_TRUE(map.Load(tuvo::test::dataPath(QStringLiteral("map/other.tinymap")), QStringLiteral("x")));
    EXPECT_EQ(map.Layers().Count(), 1);
    QString error;
    EXPECT_FALSE(
        map.Load(tuvo::test::dataPath(QStringLiteral("map/missing.dat")), QStringLiteral("x"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(GISPrepTest, GMTcoastLoaderSortsSegmentsByLevel)
{
    TGIS map;
    map.Layers().Add(std::make_unique<TGISLayer>());
    ASSERT_TRUE(
        map.LoadGMTcoast(tuvo::test::dataPath(QStringLiteral("map/gmtcoast.txt")), QStringLiteral("g")));
    ASSERT_EQ(map.Layers().Count(), 5);
    // Level 3 has no segments but still gets its layer, so the layer index remains the level less
    // 1.
    const int counts[] = {2, 1, 0, 1};
    for (int l = 0; l < 4; ++l) {
        EXPECT_EQ(map.Layers().GetLayer(l)->LayerName, QStringLiteral("g%1").arg(l + 1));
        EXPECT_EQ(map.Layers().GetLayer(l)->curves.Count(), counts[l]);
    }
    expectPoints(map.Layers().GetLayer(0)->curves.GetItem(0), {{50, -10}, {50.5f, -9}});
    expectPoints(map.Layers().GetLayer(0)->curves.GetItem(1), {{-16, 179.5f}, {-16.5f, 180}});
}

namespace {

// A GSHHS polygon file, big-endian: headers of 36 bytes (plain level) or 44 bytes (level
// with a version number above it, and three more fields).
class GshhsFile {
public:
    // The layout is fixed for the whole file and decides the header length: 9 numbers of 4 bytes
    // make 36, and 11 make 44.
    explicit GshhsFile(bool newLayout) : FNew(newLayout) {}
    // Appends a header and its points, which are given as longitude before latitude, the reverse
    // of TLatLon. The points are written as they are, with no closing point added.
    GshhsFile& polygon(int level, std::initializer_list<std::pair<double, double>> lonlat)
    {
        put(FId++);
        put(static_cast<int32_t>(lonlat.size()));
        // In the new layout the level fills only the low byte. The reader has to mask out the 12
        // and the 1 above it, or no level would match.
        put(FNew ? level | (12 << 8) | (1 << 24) : level);
        for (int i = 0; i < 5; ++i) // west, east, south, north, area
            put(0);
        if (FNew) {
            put(0);  // area_full
            put(-1); // container
            put(-1); // ancestor
        } else {
            put(0); // greenwich and source, 16 bits each
        }
        for (const auto& [lon, lat] : lonlat) {
            // Positions are stored in millionths of a degree: 352.5 becomes 352500000, which fits
            // in 32 bits.
            put(static_cast<int32_t>(std::lround(lon * 1e6)));
            put(static_cast<int32_t>(std::lround(lat * 1e6)));
        }
        return *this;
    }
    // Writes the bytes it is given and not the collected polygons, so that a test can write a
    // shortened file. The file is closed when it goes out of scope, before the caller reads it.
    QString write(const QByteArray& data) const
    {
        const QString path = tuvo::test::freshFolder(QStringLiteral("gshhs")) + QStringLiteral("/shore.b");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }
    QString write() const { return write(FData); }
    const QByteArray& data() const { return FData; }

private:
    void put(int32_t v)
    {
        char b[4];
        qToBigEndian(v, b);
        FData.append(b, 4);
    }
    bool FNew;
    int32_t FId = 0;
    QByteArray FData;
};

} // namespace

TEST_F(GISPrepTest, GSHHSLoaderReadsBothHeaderLayouts)
{
    const std::initializer_list<std::pair<double, double>> triangle{{350, 10}, {355, 10}, {352.5, 12}};
    struct Case {
        const char* what;
        GshhsFile file;
        std::vector<int> counts;
    };
    // Levels 1 to 4 go to layers 0 to 3. A level of 7 is dropped without failing the load, and a
    // level of 5 joins layer 0, which makes 2 there.
    const Case cases[] = {
        {"36-byte headers",
         GshhsFile(false).polygon(1, triangle).polygon(2, triangle).polygon(3, triangle).polygon(7, triangle),
         {1, 1, 1, 0}},
        // Antarctica: the ice front (5) is the shoreline; the grounding line (6) is left out.
        {"44-byte headers",
         GshhsFile(true).polygon(1, triangle).polygon(5, triangle).polygon(6, triangle).polygon(4, triangle),
         {2, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TGIS map;
        map.Layers().Add(std::make_unique<TGISLayer>());
        QString error;
        ASSERT_TRUE(map.Load(c.file.write(), QStringLiteral("gshhs_x.b"), &error)) << qPrintable(error);
        ASSERT_EQ(map.Layers().Count(), 5);
        for (int l = 0; l < 4; ++l) {
            EXPECT_EQ(map.Layers().GetLayer(l)->LayerName, QStringLiteral("gshhs_x.b%1").arg(l + 1));
            EXPECT_EQ(map.Layers().GetLayer(l)->curves.Count(), c.counts[static_cast<size_t>(l)]);
        }
        // Longitudes from 0 to 360 are brought into the range around zero: 350 - 360 = -10 and
        // 352.5 - 360 = -7.5. The triangle was written with three points, so the loader adds the
        // first again to close it.
        expectPoints(map.Layers().GetLayer(0)->curves.GetItem(0),
                     {{10, -10}, {10, -5}, {12, -7.5f}, {10, -10}});
    }
}

TEST_F(GISPrepTest, GSHHSLoaderRejectsCutFiles)
{
    const QByteArray whole = GshhsFile(true).polygon(1, {{1, 1}, {2, 2}, {3, 1}}).data();
    // The file has 44 + 3 x 8 = 68 bytes. A length of 20 ends inside the header, and 64 ends
    // inside the last point, after its longitude.
    for (qsizetype size : {qsizetype(20), whole.size() - 4}) {
        TGIS map;
        map.Layers().Add(std::make_unique<TGISLayer>());
        QString error;
        EXPECT_FALSE(map.LoadGSHHS_B(GshhsFile(true).write(whole.left(size)), QStringLiteral("x"), &error));
        EXPECT_FALSE(error.isEmpty());
    }
}
