/*
 * Holds the world map as layers of curves and fills it from a compact byte format in which a curve
 * is a start point followed by one-byte moves. A load parses layer and curve headers through a
 * checked reader, hands each run of step bytes to the layer's decoder, and puts the finished
 * layers in front of the grid only when the whole input has parsed. initGIS() has to run before
 * gis is used, and it puts the grid in first so that later loads find a last layer to stay in
 * front of. Locator and distance helpers stand apart from this data.
 */
#include "model/GISclasses.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

// The resource is compiled into a static library: registering it explicitly keeps it
// whatever the linker decides to drop.
static void initMapResource()
{
    // Q_INIT_RESOURCE declares a function of its own and must expand outside any namespace, which
    // is why this wrapper is global and called with a leading "::".
    Q_INIT_RESOURCE(map);
}

namespace tuvo {

TGIS* gis = nullptr;
// Points into a layer owned by gis, so it is valid only as long as that layer is.
TGISLayer* grid = nullptr;

namespace {

// The latitude pre-check in GISpreparation.cpp uses the same radius; it rejects correctly only
// while the two agree.
constexpr double earthRadiusKm = 6378;

// Only ever grows the rectangle. The default one is inside out (latmin 95, latmax -95), so the
// first point sets all four sides.
void widen(TLatLonRect& r, TLatLon p)
{
    r.latmin = std::min<double>(r.latmin, p.lat);
    r.latmax = std::max<double>(r.latmax, p.lat);
    r.lonmin = std::min<double>(r.lonmin, p.lon);
    r.lonmax = std::max<double>(r.lonmax, p.lon);
}

// Bounds-checked little-endian reads over the resource; every read says whether the
// bytes were there, so a damaged resource is rejected before anything is read past its end.
class TinyReader {
public:
    explicit TinyReader(const QByteArray& data) : FData(data) {}
    qsizetype remaining() const { return FData.size() - FPos; }
    bool atEnd() const { return FPos >= FData.size(); }
    // The reads and skip() below do not check for themselves: a call to has() must cover their
    // bytes first.
    bool has(qsizetype n) const { return n >= 0 && remaining() >= n; }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(FData.constData()) + FPos; }
    void skip(qsizetype n) { FPos += n; }
    int32_t int32()
    {
        int32_t v = qFromLittleEndian<int32_t>(bytes());
        FPos += 4;
        return v;
    }
    uint32_t uint32()
    {
        uint32_t v = qFromLittleEndian<uint32_t>(bytes());
        FPos += 4;
        return v;
    }
    float single()
    {
        uint32_t bits = uint32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

private:
    // A reference, not a copy: the array must outlive the reader.
    const QByteArray& FData;
    qsizetype FPos = 0;
};

// Curve count 4, name 16, colour 4 bytes.
constexpr qsizetype layerHeaderSize = 24;
// Start latitude, start longitude and scale 4 bytes each, closed flag 1, step count 4.
constexpr qsizetype curveHeaderSize = 17;

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

// ---- TCoastLine ----

void TCoastLine::Add(TLatLon p)
{
    FPoints.push_back(p);
    widen(bounds, p);
}

void TCoastLine::SetItem(int i, TLatLon p)
{
    FPoints.at(static_cast<size_t>(i)) = p;
    widen(bounds, p);
}

// Leaves the bounds as they were, possibly too wide; RecalcBounds tightens them. i must be a valid
// index.
void TCoastLine::Delete(int i)
{
    FPoints.erase(FPoints.begin() + i);
}

bool TCoastLine::closed() const
{
    if (FPoints.size() < 2)
        return true;
    // Exact comparison works for decoded rings because the decoder repeats the start point itself,
    // not a computed neighbour.
    return FPoints.front().lat == FPoints.back().lat && FPoints.front().lon == FPoints.back().lon;
}

void TCoastLine::RecalcBounds()
{
    bounds = TLatLonRect();
    for (const TLatLon& p : FPoints)
        widen(bounds, p);
}

// ---- TCurves ----

TCoastLine* TCurves::Add()
{
    FItems.push_back(std::make_unique<TCoastLine>());
    return FItems.back().get();
}

void TCurves::Add(std::unique_ptr<TCoastLine> curve)
{
    FItems.push_back(std::move(curve));
}

void TCurves::SetItem(int i, std::unique_ptr<TCoastLine> curve)
{
    FItems.at(static_cast<size_t>(i)) = std::move(curve);
}

void TCurves::Delete(int i)
{
    FItems.erase(FItems.begin() + i);
}

std::unique_ptr<TCoastLine> TCurves::Extract(int i)
{
    std::unique_ptr<TCoastLine> result = std::move(FItems.at(static_cast<size_t>(i)));
    FItems.erase(FItems.begin() + i);
    return result;
}

int TCurves::IndexOf(const TCoastLine* curve) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == curve)
            return static_cast<int>(i);
    return -1;
}

int TCurves::MaxCurveLength() const
{
    int result = 0;
    for (const auto& c : FItems)
        result = std::max(result, c->Count());
    return result;
}

int TCurves::PointCount() const
{
    int result = 0;
    for (const auto& c : FItems) {
        result += c->Count();
        // closed() is also true below two points, so the count is tested too: a triangle stored as
        // 4 points counts 3, a lone point stays 1 and an empty curve 0.
        if (c->Count() >= 2 && c->closed())
            --result;
    }
    return result;
}

// ---- TGISLayer ----

void TGISLayer::CurveFromTinyData(bool closed, int stepct, int distbits, int headingbits,
                                  const uint8_t* steps, float fact, float lon_start, float lat_start)
{
    (void)distbits; // the distance is what is left above the heading bits
    // The low headingbits of a step byte are the direction, counted anticlockwise from east; the
    // bits above are the distance less one. With 6 heading bits, byte 80 gives distance (80 >> 6)
    // + 1 = 2 and heading 80 & 63 = 16, a quarter turn, so the curve moves 2 / fact degrees north.
    const int headingres = 1 << headingbits;
    std::vector<double> sines(static_cast<size_t>(headingres));
    std::vector<double> cosines(static_cast<size_t>(headingres));
    for (int h = 0; h < headingres; ++h) {
        const double angle = 2 * std::numbers::pi * h / headingres;
        sines[static_cast<size_t>(h)] = std::sin(angle);
        cosines[static_cast<size_t>(h)] = std::cos(angle);
    }
    auto curve = std::make_unique<TCoastLine>();
    curve->Points().reserve(static_cast<size_t>(stepct) + 2);
    const TLatLon first{lat_start, lon_start};
    curve->Add(first);
    // The position is carried in double and rounded only for the stored points, so rounding does
    // not pile up along the curve. TinyAdvance in the encoder does the same sums; change both
    // together.
    double lat = lat_start;
    double lon = lon_start;
    for (int i = 0; i < stepct; ++i) {
        const int distance = (steps[i] >> headingbits) + 1;
        const auto heading = static_cast<size_t>(steps[i] & (headingres - 1));
        lat += distance * sines[heading] / fact;
        lon += distance * cosines[heading] / fact;
        curve->Add(TLatLon{static_cast<float>(lat), static_cast<float>(lon)});
    }
    // The encoder leaves out a ring's last point, and the steps end only near the start, so the
    // exact first point is added again.
    if (closed)
        curve->Add(first);
    curves.Add(std::move(curve));
}

// ---- TGisLayers ----

TGISLayer* TGisLayers::FindByName(const QString& name) const
{
    for (const auto& layer : FItems)
        if (layer->LayerName == name)
            return layer.get();
    return nullptr;
}

TGISLayer* TGisLayers::InsertBeforeLast(std::unique_ptr<TGISLayer> layer)
{
    TGISLayer* result = layer.get();
    // In an empty list the new layer becomes the last one itself. With only Grid present,
    // inserting A and then B gives A, B, Grid.
    auto where = FItems.empty() ? FItems.end() : FItems.end() - 1;
    FItems.insert(where, std::move(layer));
    return result;
}

void TGisLayers::Add(std::unique_ptr<TGISLayer> layer)
{
    FItems.push_back(std::move(layer));
}

void TGisLayers::Delete(int i)
{
    FItems.erase(FItems.begin() + i);
}

// ---- TGIS ----

bool TGIS::LoadTinyRes(const QString& resname, QString* error)
{
    ::initMapResource();
    QFile file(QStringLiteral(":/map/%1.tinymap").arg(resname));
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Map data \"%1\" not found").arg(resname));
    return LoadTinyData(file.readAll(), error);
}

bool TGIS::LoadTinyData(const QByteArray& data, QString* error)
{
    // Decoded apart first: a damaged resource must not leave half its layers behind.
    std::vector<std::unique_ptr<TGISLayer>> loaded;
    TinyReader in(data);
    // No layer count is stored: layers follow each other until the bytes run out, and empty data
    // succeeds without adding any.
    while (!in.atEnd()) {
        if (!in.has(layerHeaderSize))
            return fail(error, QStringLiteral("Map data: layer header cut short"));
        const int32_t curvecount = in.int32();
        const char* name = reinterpret_cast<const char*>(in.bytes());
        // A name may fill all 16 bytes without a closing zero, so the length is capped.
        const QString shortname = QString::fromLatin1(name, static_cast<qsizetype>(strnlen(name, 16)));
        in.skip(16);
        const uint32_t color = in.uint32();
        if (curvecount < 0)
            return fail(error, QStringLiteral("Map data: negative curve count"));
        auto layer = std::make_unique<TGISLayer>();
        layer->LayerName = shortname;
        layer->color = color;
        for (int32_t c = 0; c < curvecount; ++c) {
            if (!in.has(curveHeaderSize))
                return fail(error, QStringLiteral("Map data: curve header cut short"));
            const float lat_start = in.single();
            const float lon_start = in.single();
            const float fact = in.single();
            const bool closed = in.bytes()[0] != 0;
            in.skip(1);
            const int32_t pointct = in.int32();
            // One byte per step. The decoder reads through a bare pointer and relies on this
            // check.
            if (pointct < 0 || !in.has(pointct))
                return fail(error, QStringLiteral("Map data: curve steps cut short"));
            // The decoder divides by fact. NaN would pass "fact <= 0", hence the separate
            // finiteness tests.
            if (!std::isfinite(lat_start) || !std::isfinite(lon_start) || !std::isfinite(fact) || fact <= 0)
                return fail(error, QStringLiteral("Map data: invalid curve start or scale"));
            // 2 distance bits and 6 heading bits must match the 4 distances and 64 headings in
            // MakeTinyFile.
            layer->CurveFromTinyData(closed, pointct, 2, 6, in.bytes(), fact, lon_start, lat_start);
            in.skip(pointct);
        }
        loaded.push_back(std::move(layer));
    }
    // Nothing can be rejected from here on. The layers keep their order in the data provided the
    // list already has a last layer.
    for (auto& layer : loaded)
        FGisLayers.InsertBeforeLast(std::move(layer));
    return true;
}

int TGIS::MaxCurveLength() const
{
    int result = 0;
    for (int i = 0; i < FGisLayers.Count(); ++i)
        result = std::max(result, FGisLayers.GetLayer(i)->curves.MaxCurveLength());
    return result;
}

// ---- coordinates ----

bool MaidenheadLoc2Deg(const QString& locator, double& longitude, double& latitude)
{
    QString loc = locator;
    const bool subsquare = loc.size() == 6;
    if (loc.size() == 4)
        loc += QStringLiteral("MM");
    else if (!subsquare)
        return false;
    loc = loc.toUpper();
    auto inRange = [&](int i, char lo, char hi) {
        return loc[i] >= QLatin1Char(lo) && loc[i] <= QLatin1Char(hi);
    };
    if (!inRange(0, 'A', 'R') || !inRange(1, 'A', 'R') || !inRange(2, '0', '9') || !inRange(3, '0', '9')
        || !inRange(4, 'A', 'X') || !inRange(5, 'A', 'X'))
        return false;
    auto value = [&](int field, int square, int sub) {
        double x = 10.0 * (loc[field].unicode() - 'A') + (loc[square].unicode() - '0')
                   + (loc[sub].unicode() - 'A') / 24.0;
        // Half a subsquare, to reach its centre; the short form is centred already.
        if (subsquare)
            x += 1.0 / 48;
        return x;
    };
    // Characters 0, 2, 4 give longitude in units of two degrees, 1, 3, 5 latitude in single
    // degrees. JN58 gives 2 * 95.5 - 180 = 11 and 138.5 - 90 = 48.5.
    longitude = 2 * value(0, 2, 4) - 180;
    latitude = value(1, 3, 5) - 90;
    return true;
}

double distance_km(TLatLon a, TLatLon b)
{
    constexpr double rad = std::numbers::pi / 180;
    const double lat1 = a.lat * rad, lon1 = a.lon * rad, lat2 = b.lat * rad, lon2 = b.lon * rad;
    // The dot product of the two points' unit vectors, which is the cosine of the angle between
    // them. One degree along the equator comes to about 111.3 km.
    double c = std::cos(lat1) * std::cos(lon1) * std::cos(lat2) * std::cos(lon2)
               + std::cos(lat1) * std::sin(lon1) * std::cos(lat2) * std::sin(lon2)
               + std::sin(lat1) * std::sin(lat2);
    // Rounding can carry the cosine just past +-1 for equal or opposite points; arccos of
    // that would be NaN.
    c = std::clamp(c, -1.0, 1.0);
    return std::acos(c) * earthRadiusKm;
}

// ---- program-wide map data ----

void initGIS()
{
    // A repeated call keeps the existing map and its loaded layers.
    if (gis)
        return;
    gis = new TGIS;
    auto layer = std::make_unique<TGISLayer>();
    layer->LayerName = QStringLiteral("Grid");
    layer->color = gisGray;
    layer->hasgrid = true;
    // Taken before the move; the layer's address stays the same when the list takes it over.
    grid = layer.get();
    gis->FGisLayers.Add(std::move(layer));
}

void freeGIS()
{
    delete gis;
    // Cleared so that initGIS() can build a new map and no pointer to the freed grid remains.
    gis = nullptr;
    grid = nullptr;
}

} // namespace tuvo
