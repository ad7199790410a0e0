/*
 * Tests the decoder of the compact map format, and two calculations on positions: Maidenhead
 * locators and great-circle distances. TinyBytes writes map data by hand, so that the decoder is
 * measured against known bytes and not against whatever the encoder produces. Decoded layers go
 * into the global gis in front of its grid layer, which stays last. Loading is all or nothing:
 * after damaged data only the grid layer may be there.
 */
#include "model/GISclasses.h"

#include "tests/support/TestSupport.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <numbers>

using namespace tuvo;

namespace {

// The variable is there for its initializer, which registers the reset while static objects are
// set up. The old map is freed before a new one is made, so a map starts again with nothing but
// its grid layer.
const bool gisReset = tuvo::test::addGlobalReset([] {
    freeGIS();
    initGIS();
});

class GISTest : public tuvo::test::TuvoTest {};

// Builds map data byte by byte, independent of the encoder.
class TinyBytes {
public:
    // Writes the 24 bytes of a layer header: curve count, name and colour. The field starts as
    // zeros and strncpy copies at most 16 characters, so a short name is padded with zeros and one
    // of 16 characters has no terminator. The count is written as given, and the caller must add
    // that many curves for the data to be valid.
    TinyBytes& layer(int32_t curves, const char* name, uint32_t color)
    {
        int32(curves);
        char field[16] = {};
        std::strncpy(field, name, 16);
        FData.append(field, 16);
        return uint32(color);
    }
    // Writes 17 bytes of header (start position, steps per degree, closed flag, step count),
    // followed by one byte for each step.
    TinyBytes& curve(float lat, float lon, float fact, bool closed, const std::vector<uint8_t>& steps)
    {
        single(lat);
        single(lon);
        single(fact);
        FData.append(closed ? '\1' : '\0');
        int32(static_cast<int32_t>(steps.size()));
        FData.append(reinterpret_cast<const char*>(steps.data()), static_cast<qsizetype>(steps.size()));
        return *this;
    }
    TinyBytes& int32(int32_t v) { return uint32(static_cast<uint32_t>(v)); }
    TinyBytes& uint32(uint32_t v)
    {
        char b[4];
        // The byte order is fixed, so the data is the same on any machine.
        qToLittleEndian(v, b);
        FData.append(b, 4);
        return *this;
    }
    TinyBytes& single(float f)
    {
        uint32_t bits;
        // Copies the bit pattern of the float; a cast would convert its value to a whole number
        // instead.
        std::memcpy(&bits, &f, 4);
        return uint32(bits);
    }
    const QByteArray& data() const { return FData; }

private:
    QByteArray FData;
};

// A closed curve: 1 step east, 4 north, 2 west, then back to the start.
QByteArray handMadeFirstLayer()
{
    // A step byte holds the length less 1 in its top two bits and the heading in the lower six,
    // counted in 64ths of a turn from east through north. So 0xD0 is length 3 + 1 = 4 with heading
    // 16, north, and 0x60 is length 1 + 1 = 2 with heading 32, west.
    return TinyBytes().layer(1, "coast", 0x00808000).curve(10, 20, 60, true, {0x00, 0xD0, 0x60}).data();
}

// Two layers: the closed curve above and an open one (4 steps south).
QByteArray handMadeData()
{
    return handMadeFirstLayer()
           + TinyBytes()
                 .layer(1, "lakes-and-rivers", 0x00FF0000) // 16 characters: no zero byte
                 .curve(-5, -170, 30, false, {0xF0})
                 .data();
}

// One curve whose step count field says stepct, followed by no steps.
QByteArray withStepCount(int32_t stepct)
{
    // The empty curve ends with its step count of 0. Those 4 bytes are cut off and replaced, which
    // leaves 24 + 17 = 41 bytes with a count that does not fit them.
    return TinyBytes().layer(1, "x", 0).curve(0, 0, 60, false, {}).data().chopped(4)
           + TinyBytes().int32(stepct).data();
}

void expectPoint(const TCoastLine* c, int i, double lat, double lon)
{
    SCOPED_TRACE(i);
    // 1e-5 degrees is about a metre, far less than a step of 1/60 degree, so a wrong step cannot
    // hide in the tolerance.
    EXPECT_NEAR(c->GetItem(i).lat, lat, 1e-5);
    EXPECT_NEAR(c->GetItem(i).lon, lon, 1e-5);
}

} // namespace

TEST_F(GISTest, StartsWithTheGridLayerOnly)
{
    ASSERT_NE(gis, nullptr);
    ASSERT_EQ(gis->Layers().Count(), 1);
    EXPECT_EQ(gis->Layers().GetLayer(0), grid);
    EXPECT_EQ(grid->LayerName, QStringLiteral("Grid"));
    EXPECT_EQ(grid->color, 0x808080u);
    EXPECT_TRUE(grid->hasgrid);
    EXPECT_EQ(grid->curves.Count(), 0);
    EXPECT_EQ(gis->Layers().FindByName(QStringLiteral("Grid")), grid);
    // Names are matched with regard to case.
    EXPECT_EQ(gis->Layers().FindByName(QStringLiteral("grid")), nullptr);
    EXPECT_EQ(gis->MaxCurveLength(), 0);
}

TEST_F(GISTest, DecodesHandMadeDataBeforeTheGridLayer)
{
    QString error;
    ASSERT_TRUE(gis->LoadTinyData(handMadeData(), &error)) << qPrintable(error);
    ASSERT_EQ(gis->Layers().Count(), 3);
    EXPECT_EQ(gis->Layers().GetLayer(2), grid);

    const TGISLayer* coast = gis->Layers().GetLayer(0);
    EXPECT_EQ(coast->LayerName, QStringLiteral("coast"));
    EXPECT_EQ(coast->color, 0x00808000u);
    EXPECT_TRUE(coast->visible);
    ASSERT_EQ(coast->curves.Count(), 1);
    const TCoastLine* square = coast->curves.GetItem(0);
    // The start, three steps and the closing point. The steps alone end 4/60 north and 1/60 west
    // of the start, so the decoder has to add the last point itself.
    ASSERT_EQ(square->Count(), 5);
    expectPoint(square, 0, 10, 20);
    expectPoint(square, 1, 10, 20 + 1 / 60.0);                 // 1 step east
    expectPoint(square, 2, 10 + 4 / 60.0, 20 + 1 / 60.0);      // 4 steps north
    expectPoint(square, 3, 10 + 4 / 60.0, 20 - 1 / 60.0);      // 2 steps west
    EXPECT_EQ(square->GetItem(4).lat, square->GetItem(0).lat); // the closing point, exactly
    EXPECT_EQ(square->GetItem(4).lon, square->GetItem(0).lon);
    EXPECT_TRUE(square->closed());
    EXPECT_NEAR(square->bounds.latmax, 10 + 4 / 60.0, 1e-5);
    EXPECT_NEAR(square->bounds.lonmin, 20 - 1 / 60.0, 1e-5);

    const TGISLayer* lakes = gis->Layers().GetLayer(1);
    EXPECT_EQ(lakes->LayerName, QStringLiteral("lakes-and-rivers"));
    const TCoastLine* line = lakes->curves.GetItem(0);
    ASSERT_EQ(line->Count(), 2);
    expectPoint(line, 1, -5 - 4 / 30.0, -170); // 4 steps south at 30 steps per degree
    EXPECT_FALSE(line->closed());

    EXPECT_EQ(gis->MaxCurveLength(), 5);
    // PointCount leaves out the repeated closing point and gives 4 for the square, while
    // MaxCurveLength takes in all 5. The open line repeats nothing, so both its points count.
    EXPECT_EQ(coast->curves.PointCount(), 4);
    EXPECT_EQ(lakes->curves.PointCount(), 2);
}

TEST_F(GISTest, RejectsDamagedDataWithoutReadingPastItsEnd)
{
    const QByteArray whole = handMadeData();
    // The whole data has 44 + 42 = 86 bytes. Each shorter length is tried except 0, which is
    // valid, and 44, where the first layer ends.
    for (qsizetype size = 1; size < whole.size(); ++size) {
        if (size == handMadeFirstLayer().size())
            continue; // a whole layer: complete data
        SCOPED_TRACE(size);
        // An exactly sized heap block, so that the address sanitizer sees any read past it.
        std::vector<char> block(whole.constData(), whole.constData() + size);
        QString error;
        // fromRawData wraps the block without copying it. A copy would have a buffer of its own
        // with a zero byte after the data, and a read past the end could go unnoticed.
        EXPECT_FALSE(gis->LoadTinyData(QByteArray::fromRawData(block.data(), size), &error));
        EXPECT_FALSE(error.isEmpty());
        // This also holds for lengths above 44, where the first layer is complete and only the
        // second is cut.
        EXPECT_EQ(gis->Layers().Count(), 1); // nothing of it is kept
    }
    struct Case {
        const char* what;
        QByteArray data;
    };
    // A step moves by 1/scale degrees, so a scale of zero or NaN yields no usable position. The
    // huge step count must be checked against the bytes that are left, of which there are none.
    const Case cases[] = {
        {"negative curve count", TinyBytes().layer(-1, "x", 0).data()},
        {"negative step count", withStepCount(-1)},
        {"huge step count", withStepCount(0x7FFFFFFF)},
        {"zero scale", TinyBytes().layer(1, "x", 0).curve(0, 0, 0, false, {0}).data()},
        {"scale not a number", TinyBytes().layer(1, "x", 0).curve(0, 0, NAN, false, {0}).data()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(gis->LoadTinyData(c.data));
        EXPECT_EQ(gis->Layers().Count(), 1);
    }
    // Empty data is a map with no layers and not an error, unlike a resource name that does not
    // exist.
    EXPECT_TRUE(gis->LoadTinyData(QByteArray()));
    EXPECT_FALSE(gis->LoadTinyRes(QStringLiteral("NOSUCHMAP")));
}

TEST_F(GISTest, BuiltInMapDecodesIntoFourLayersOfClosedCurves)
{
    QString error;
    ASSERT_TRUE(gis->LoadTinyRes(QStringLiteral("MAP"), &error)) << qPrintable(error);
    ASSERT_EQ(gis->Layers().Count(), 5);
    EXPECT_EQ(gis->Layers().GetLayer(4), grid);
    // Starts far above the real counts, so that the first layer passes the comparison.
    int previousCount = 1 << 30;
    bool aroundThePole = false;
    for (int l = 0; l < 4; ++l) {
        SCOPED_TRACE(l);
        const TGISLayer* layer = gis->Layers().GetLayer(l);
        EXPECT_EQ(layer->LayerName, QStringLiteral("gshhs_h.b%1").arg(l + 1));
        EXPECT_EQ(layer->color, gisTeal);
        // Land, lakes, islands in lakes, ponds: each fewer than the one before.
        EXPECT_GT(layer->curves.Count(), 0);
        EXPECT_LT(layer->curves.Count(), previousCount);
        previousCount = layer->curves.Count();
        for (int c = 0; c < layer->curves.Count(); ++c) {
            const TCoastLine* curve = layer->curves.GetItem(c);
            ASSERT_TRUE(curve->closed()) << "curve " << c;
            // Along the pole the decoded position may stray by a fraction of a step.
            ASSERT_GE(curve->bounds.latmin, -90 - 1 / 60.0);
            ASSERT_LE(curve->bounds.latmax, 90);
            ASSERT_GE(curve->bounds.lonmin, -181);
            ASSERT_LE(curve->bounds.lonmax, 360);
            // Antarctica reaches from edge to edge of the map and is closed along the pole.
            if (curve->bounds.latmin < -89.99 && curve->bounds.lonmax - curve->bounds.lonmin > 359.9)
                aroundThePole = true;
        }
    }
    EXPECT_TRUE(aroundThePole);
    const int points = gis->Layers().GetLayer(0)->curves.PointCount();
    // These are rough lower limits. A decoder that lost most points could still return closed
    // curves in four layers, but it would fail here.
    EXPECT_GT(points, 100000);
    EXPECT_GT(gis->MaxCurveLength(), 10000);
}

TEST(MaidenheadTest, LocatorsGiveTheCentreOfTheirSquare)
{
    struct Case {
        const char* locator;
        bool valid;
        double longitude;
        double latitude;
    };
    // JO62 worked out: J is letter 9, so 9 x 20 - 180 = 0, plus 6 x 2 = 12, plus 1 to the centre,
    // gives longitude 13. O is letter 14, so 14 x 10 - 90 = 50, plus 2, plus 0.5, gives latitude
    // 52.5. With QM the cell shrinks to 5 by 2.5 minutes: 12 + 80/60 + 2.5/60 = 13.375.
    const Case cases[] = {
        {"JO62", true, 13.0, 52.5},
        {"JO62QM", true, 13.375, 52.5208333},
        {"jo62qm", true, 13.375, 52.5208333},
        {"Jo62Qm", true, 13.375, 52.5208333},
        {"AA00AA", true, -180 + 1 / 12.0 - 1 / 24.0, -90 + 1 / 48.0},
        {"RR99XX", true, 180 - 1 / 24.0, 90 - 1 / 48.0},
        {"AA00", true, -179, -89.5},
        {"JO6", false, 0, 0},
        {"JS62", false, 0, 0},   // field beyond R
        {"JO6A", false, 0, 0},   // square must be a digit
        {"JO62QY", false, 0, 0}, // sub-square beyond X
        {"JO62Q", false, 0, 0},
        {"JO62QMAA", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locator);
        // Both start outside the valid range, so a call that reports success without setting them
        // fails.
        double longitude = 999, latitude = 999;
        ASSERT_EQ(MaidenheadLoc2Deg(QString::fromLatin1(c.locator), longitude, latitude), c.valid);
        if (c.valid) {
            EXPECT_NEAR(longitude, c.longitude, 1e-6);
            EXPECT_NEAR(latitude, c.latitude, 1e-6);
        }
    }
}

TEST(DistanceTest, GreatCircleDistances)
{
    // Half the circumference for a radius of 6378 km, about 20037 km. One degree along a great
    // circle is 1/180 of it, about 111.3 km, which is what the case across the date line expects,
    // and not the distance of 359 degrees.
    const double halfRound = std::numbers::pi * 6378;
    struct Case {
        TLatLon a;
        TLatLon b;
        double km;
        double tolerance;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, 0, 1e-9},
        {{52.52f, 13.405f}, {52.52f, 13.405f}, 0, 1e-3}, // rounding must not give NaN
        {{-33.8688f, 151.2093f}, {-33.8688f, 151.2093f}, 0, 1e-3},
        {{0, 0}, {0, 180}, halfRound, 1e-6},      // antipodes
        {{45, 10}, {-45, -170}, halfRound, 1e-3}, // antipodes
        {{90, 0}, {-90, 0}, halfRound, 1e-6},
        {{0, 0}, {0, 90}, halfRound / 2, 1e-6},
        {{0, 179.5f}, {0, -179.5f}, halfRound / 180, 1e-3},      // across the date line
        {{52.5200f, 13.4050f}, {48.8566f, 2.3522f}, 878.8, 1.0}, // Berlin - Paris
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.lat << "," << c.a.lon << " " << c.b.lat << "," << c.b.lon);
        const double d = distance_km(c.a, c.b);
        ASSERT_FALSE(std::isnan(d));
        EXPECT_NEAR(d, c.km, c.tolerance);
        // Swapping the two points must not change the distance.
        EXPECT_NEAR(distance_km(c.b, c.a), d, 1e-9);
    }
}
