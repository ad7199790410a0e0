// Preparation of the built-in map data from public shoreline files: loaders, unwrapping at
// the date line, joining of pieces, thinning, and the chain-code encoder. Only developer
// tools call these; the running program decodes the finished data.

#include "model/GISclasses.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tuvo {

namespace {

constexpr double kmPerDegree = 6378 * std::numbers::pi / 180;

bool failPreparing(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

std::unique_ptr<TGISLayer> newLoadedLayer(const QString& name)
{
    auto layer = std::make_unique<TGISLayer>();
    layer->LayerName = name;
    layer->color = gisTeal;
    return layer;
}

// Reads a text file line by line, trimmed. Lines go to onLine; false when unreadable.
template <typename Fn> bool forEachLine(const QString& filename, QString* error, Fn onLine)
{
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly))
        return failPreparing(error, QStringLiteral("Cannot open %1: %2").arg(filename, file.errorString()));
    while (!file.atEnd())
        onLine(QString::fromLatin1(file.readLine()).trimmed());
    return true;
}

// Coordinates outside the globe (or not numbers at all) would break the unwrapping's
// arithmetic; such points are passed over.
bool usable(double lat, double lon)
{
    return std::isfinite(lat) && std::isfinite(lon) && std::abs(lat) <= 90 && std::abs(lon) <= 720;
}

// The text formats share one rule: a separator line starts a new curve. Points before the
// first separator (the first polygon of an ArcInfo file, whose "END" follows it) make a
// curve of their own instead of being dropped; a separator without points makes none.
class TextCurveBuilder {
public:
    explicit TextCurveBuilder(TGISLayer* layer) : FLayer(layer) {}
    void startCurve() { FCurrent = nullptr; }
    void addPoint(double lat, double lon)
    {
        if (!usable(lat, lon))
            return;
        if (!FCurrent)
            FCurrent = FLayer->curves.Add();
        FCurrent->Add(TLatLon{static_cast<float>(lat), static_cast<float>(lon)});
    }

private:
    TGISLayer* FLayer;
    TCoastLine* FCurrent = nullptr;
};

// A point line "a<sep>b"; false when either number cannot be read.
bool splitNumbers(const QString& line, qsizetype sep, double& first, double& second)
{
    bool ok1 = false, ok2 = false;
    first = line.left(sep).trimmed().toDouble(&ok1);
    second = line.mid(sep + 1).trimmed().toDouble(&ok2);
    return ok1 && ok2;
}

bool near(TLatLon a, TLatLon b, double maxkm)
{
    // Cheap rejection first: no two points are closer than their difference in latitude.
    if (std::abs(double(a.lat) - double(b.lat)) * kmPerDegree > maxkm + 0.001)
        return false;
    return distance_km(a, b) < maxkm;
}

int quadrant(double lon)
{
    return static_cast<int>((lon + 180) / 90);
}

int32_t bigEndianInt(const uint8_t* p)
{
    return qFromBigEndian<int32_t>(p);
}

void putInt32(QByteArray& out, int32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void putSingle(QByteArray& out, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    char b[4];
    qToLittleEndian(bits, b);
    out.append(b, 4);
}

} // namespace

// ---- TCoastLine ----

void TCoastLine::Wrap180()
{
    if (FPoints.empty())
        return;
    // Only a ring can go round the globe; an open line that crosses the date line once
    // just continues beyond it.
    const bool ring = FPoints.size() >= 3 && closed();
    double offset = 0;
    int previous = quadrant(FPoints[0].lon);
    for (size_t i = 1; i < FPoints.size(); ++i) {
        const int q = quadrant(FPoints[i].lon);
        if (q > 2 && previous == 0)
            offset -= 360;
        else if (q == 0 && previous > 2)
            offset += 360;
        previous = q;
        FPoints[i].lon = static_cast<float>(FPoints[i].lon + offset);
    }
    if (offset != 0 && ring) {
        // The ring goes once round the globe (Antarctica): close it along the south pole.
        const TLatLon first = FPoints.front();
        FPoints.pop_back();
        const float lastlon = FPoints.back().lon;
        FPoints.push_back(TLatLon{-90, lastlon});
        FPoints.push_back(TLatLon{-90, first.lon});
        FPoints.push_back(first);
    }
    RecalcBounds();
}

void TCoastLine::SimplifyByMinDist(double minkm)
{
    const size_t n = FPoints.size();
    if (n < 3)
        return;
    // Walks back from the next-to-last point; first and last are always kept. Marks and
    // compacts once, since removing one by one is quadratic on long shorelines.
    std::vector<bool> keep(n, true);
    TLatLon lastkept = FPoints[n - 1];
    for (size_t i = n - 2; i >= 1; --i) {
        if (distance_km(FPoints[i], lastkept) < minkm)
            keep[i] = false;
        else
            lastkept = FPoints[i];
    }
    size_t out = 0;
    for (size_t i = 0; i < n; ++i)
        if (keep[i])
            FPoints[out++] = FPoints[i];
    FPoints.resize(out);
    RecalcBounds();
}

double TCoastLine::Perimeter() const
{
    double result = 0;
    for (size_t i = 1; i < FPoints.size(); ++i)
        result += distance_km(FPoints[i - 1], FPoints[i]);
    if (!closed())
        result += distance_km(FPoints.back(), FPoints.front());
    return result;
}

// ---- TCurves ----

void TCurves::Cleanup()
{
    for (;;) {
        const int before = Count();
        // From the last to the first; a join removes the offered curve itself, so the
        // curves still to come keep their places.
        for (int i = Count() - 1; i >= 0; --i) {
            TCoastLine* curve = GetItem(i);
            if (curve->Count() <= 1)
                Delete(i);
            else
                TryToAttach(curve, 0.1);
        }
        if (Count() == before)
            break;
    }
}

bool TCurves::TryToAttach(TCoastLine* curve, double maxkm)
{
    if (curve->Count() < 1)
        return false;
    const std::vector<TLatLon>& pts = curve->Points();
    const TLatLon cs = pts.front();
    const TLatLon ce = pts.back();
    for (int j = Count() - 1; j >= 0; --j) {
        TCoastLine* other = GetItem(j);
        if (other == curve || other->Count() < 1)
            continue;
        std::vector<TLatLon>& target = other->Points();
        const TLatLon os = target.front();
        const TLatLon oe = target.back();
        // The touching point is already on the other curve; the rest continues it.
        if (near(os, cs, maxkm)) {
            target.insert(target.begin(), pts.rbegin(), pts.rend() - 1);
        } else if (near(oe, cs, maxkm)) {
            target.insert(target.end(), pts.begin() + 1, pts.end());
        } else if (near(os, ce, maxkm)) {
            target.insert(target.begin(), pts.begin(), pts.end() - 1);
        } else if (near(oe, ce, maxkm)) {
            target.insert(target.end(), pts.rbegin() + 1, pts.rend());
        } else {
            continue;
        }
        other->RecalcBounds();
        Delete(IndexOf(curve));
        return true;
    }
    return false;
}

void TCurves::SimplifyByMinDist(const ProgressFn& progress, double minkm)
{
    long long total = 0;
    for (const auto& c : FItems)
        total += c->Count();
    long long done = 0;
    std::vector<std::unique_ptr<TCoastLine>> kept;
    kept.reserve(FItems.size());
    for (size_t i = 0; i < FItems.size(); ++i) {
        std::unique_ptr<TCoastLine>& c = FItems[i];
        done += c->Count();
        if (c->Count() >= 3 && c->Perimeter() >= 3 * minkm) {
            c->SimplifyByMinDist(minkm);
            kept.push_back(std::move(c));
        }
        if (progress && (i + 1) % 100 == 0 && total > 0)
            progress(static_cast<int>(done * 100 / total));
    }
    FItems = std::move(kept);
}

// ---- encoder ----

void TinyCalc(TLatLon to, double fromlat, double fromlon, int headingres, int& heading, int& distance,
              double fact)
{
    const double dlat = to.lat - fromlat;
    const double dlon = to.lon - fromlon;
    double angle;
    if (dlon == 0)
        angle = dlat < 0 ? -90 : 90;
    else
        angle = std::atan2(dlat, dlon) * 180 / std::numbers::pi;
    if (angle < 0)
        angle += 360;
    distance = static_cast<int>(std::nearbyint(std::sqrt(dlat * dlat + dlon * dlon) * fact));
    heading = static_cast<int>(std::nearbyint(angle / 360 * headingres)) % headingres;
}

void TinyAdvance(double& lat, double& lon, int distance, int heading, int headingres, int distres,
                 double fact)
{
    (void)distres;
    // The same arithmetic as the decoder, so that encoder and decoder stay in step.
    const double angle = 2 * std::numbers::pi * heading / headingres;
    lat += distance * std::sin(angle) / fact;
    lon += distance * std::cos(angle) / fact;
}

uint8_t TinyPack(int distance, int heading, int distres, int headingres)
{
    (void)distres;
    return static_cast<uint8_t>(headingres * (distance - 1) + heading);
}

std::vector<TTinyFileCurve> TGISLayer::MakeTinyFile(float fact) const
{
    constexpr int headingres = 64;
    constexpr int distres = 4;
    std::vector<TTinyFileCurve> result;
    for (int c = 0; c < curves.Count(); ++c) {
        const TCoastLine* curve = curves.GetItem(c);
        const std::vector<TLatLon>& p = curve->Points();
        if (p.empty())
            continue;
        TTinyFileCurve tiny;
        tiny.lat_start = p[0].lat;
        tiny.lon_start = p[0].lon;
        tiny.fact = fact;
        tiny.closed = curve->closed();
        double lat = p[0].lat;
        double lon = p[0].lon;
        const int last = static_cast<int>(p.size()) - (tiny.closed ? 2 : 1);
        auto putStep = [&](int distance, int heading) {
            tiny.points.push_back(TinyPack(distance, heading, distres, headingres));
            TinyAdvance(lat, lon, distance, heading, headingres, distres, fact);
        };
        for (int i = 1; i <= last; ++i) {
            int heading, distance;
            TinyCalc(p[i], lat, lon, headingres, heading, distance, fact);
            // Points that barely move on in nearly the same (or the reverse) direction
            // are dropped in favour of the next one.
            while (distance < distres && i < last) {
                int nextheading, nextdistance;
                TinyCalc(p[i + 1], lat, lon, headingres, nextheading, nextdistance, fact);
                int diff = std::abs(nextheading - heading) % headingres;
                if (diff > headingres / 2)
                    diff = headingres - diff;
                if (diff > 4 && diff < 28)
                    break;
                ++i;
                heading = nextheading;
                distance = nextdistance;
            }
            // Long moves are aimed anew after every byte: one heading held over many
            // bytes would drift sideways by up to a twentieth of the distance.
            for (int guard = distance + 8; distance > distres && guard > 0; --guard) {
                putStep(distres, heading);
                TinyCalc(p[i], lat, lon, headingres, heading, distance, fact);
            }
            if (distance > 0)
                putStep(distance, heading);
        }
        if (tiny.points.size() > 2)
            result.push_back(std::move(tiny));
    }
    return result;
}

QByteArray TinyLayerBytes(const QString& shortname, uint32_t color, const std::vector<TTinyFileCurve>& curves)
{
    QByteArray out;
    putInt32(out, static_cast<int32_t>(curves.size()));
    QByteArray name = shortname.toLatin1().left(15);
    name.append(QByteArray(16 - name.size(), '\0'));
    out.append(name);
    putInt32(out, static_cast<int32_t>(color));
    for (const TTinyFileCurve& c : curves) {
        putSingle(out, c.lat_start);
        putSingle(out, c.lon_start);
        putSingle(out, c.fact);
        out.append(c.closed ? '\1' : '\0');
        putInt32(out, static_cast<int32_t>(c.points.size()));
        out.append(reinterpret_cast<const char*>(c.points.data()), static_cast<qsizetype>(c.points.size()));
    }
    return out;
}

// ---- loaders ----

bool TGIS::Load(const QString& filename, const QString& layername, QString* error)
{
    const int before = FGisLayers.Count();
    const QString ext = QFileInfo(filename).suffix().toUpper();
    bool ok = true;
    if (ext == QLatin1String("MIF")) {
        ok = LoadMapInfoMIF(filename, layername, error);
    } else if (ext == QLatin1String("B")) {
        ok = LoadGSHHS_B(filename, layername, error);
    } else if (ext == QLatin1String("BDY")) {
        ok = LoadBDY(filename, layername, error);
    } else if (ext == QLatin1String("TINYMAP")) {
        ok = LoadTinymap(filename, layername, error);
    } else if (ext == QLatin1String("DAT")) {
        QFile file(filename);
        if (!file.open(QIODevice::ReadOnly))
            return failPreparing(error, QStringLiteral("Cannot open %1: %2").arg(filename, file.errorString()));
        const QString firstLine = QString::fromLatin1(file.readLine()).trimmed();
        file.close();
        if (firstLine == QLatin1String("# -b"))
            ok = LoadMapgenDAT(filename, layername, error);
        else if (firstLine == QLatin1String("1"))
            ok = LoadArcInfoDAT(filename, layername, error);
    }
    // Only the layers just loaded: unwrapping twice would wrap a closed polar curve again.
    const int added = FGisLayers.Count() - before;
    const int firstNew = std::max(0, before - 1); // new layers stand before the last one
    for (int l = firstNew; l < firstNew + added; ++l) {
        TCurves& curves = FGisLayers.GetLayer(l)->curves;
        for (int c = 0; c < curves.Count(); ++c)
            if (curves.GetItem(c)->Count() > 0)
                curves.GetItem(c)->Wrap180();
    }
    return ok;
}

bool TGIS::LoadTinymap(const QString&, const QString&, QString*)
{
    return true;
}

bool TGIS::LoadBDY(const QString& filename, const QString& layername, QString* error)
{
    TGISLayer* layer = FGisLayers.InsertBeforeLast(newLoadedLayer(layername));
    TextCurveBuilder builder(layer);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return forEachLine(filename, error, [&](QString line) {
        const qsizetype brace = line.indexOf(QLatin1Char('{'));
        if (brace >= 0)
            line.truncate(brace);
        for (const QString& token : line.split(blanks, Qt::SkipEmptyParts)) {
            double lat, lon;
            const qsizetype plus = token.indexOf(QLatin1Char('+'));
            if (token == QLatin1String("-1"))
                builder.startCurve();
            else if (plus >= 0 && splitNumbers(token, plus, lat, lon))
                builder.addPoint(lat, lon);
        }
    });
}

bool TGIS::LoadMapgenDAT(const QString& filename, const QString& layername, QString* error)
{
    TGISLayer* layer = FGisLayers.InsertBeforeLast(newLoadedLayer(layername));
    TextCurveBuilder builder(layer);
    return forEachLine(filename, error, [&](const QString& line) {
        double lon, lat;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (line == QLatin1String("# -b"))
            builder.startCurve();
        else if (tab >= 0 && splitNumbers(line, tab, lon, lat))
            builder.addPoint(lat, lon);
    });
}

bool TGIS::LoadArcInfoDAT(const QString& filename, const QString& layername, QString* error)
{
    TGISLayer* layer = FGisLayers.InsertBeforeLast(newLoadedLayer(layername));
    TextCurveBuilder builder(layer);
    return forEachLine(filename, error, [&](const QString& line) {
        double lon, lat;
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (line == QLatin1String("END"))
            builder.startCurve();
        else if (comma >= 0 && splitNumbers(line, comma, lon, lat))
            builder.addPoint(lat, lon);
    });
}

bool TGIS::LoadMapInfoMIF(const QString& filename, const QString& layername, QString* error)
{
    TGISLayer* layer = FGisLayers.InsertBeforeLast(newLoadedLayer(layername));
    TextCurveBuilder builder(layer);
    bool inRegion = false;
    return forEachLine(filename, error, [&](const QString& line) {
        if (!inRegion) {
            // MapInfo keywords are not case-sensitive ("Region" in most files).
            inRegion = line.startsWith(QLatin1String("REGION"), Qt::CaseInsensitive);
            return;
        }
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        if (blank < 0) {
            builder.startCurve();
            return;
        }
        // A point keeps whatever of it could be read; an unreadable number counts as 0.
        double lon = line.left(blank).toDouble();
        double lat = line.mid(blank + 1).trimmed().toDouble();
        builder.addPoint(lat, lon);
    });
}

bool TGIS::LoadGMTcoast(const QString& filename, const QString& layername, QString* error)
{
    TGISLayer* layers[4];
    for (int level = 0; level < 4; ++level)
        layers[level] = FGisLayers.InsertBeforeLast(newLoadedLayer(layername + QString::number(level + 1)));
    static const QRegularExpression levelText(QStringLiteral("Level\\s+(\\d+)"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    TCoastLine ignored;
    TCoastLine* current = &ignored;
    return forEachLine(filename, error, [&](const QString& line) {
        if (line.startsWith(QLatin1Char('>'))) {
            const QRegularExpressionMatch m = levelText.match(line);
            const int level = m.hasMatch() ? m.captured(1).toInt() : 0;
            current = level >= 1 && level <= 4 ? layers[level - 1]->curves.Add() : &ignored;
            return;
        }
        const QStringList parts = line.split(blanks, Qt::SkipEmptyParts);
        bool ok1 = false, ok2 = false;
        if (parts.size() < 2)
            return;
        const double lon = parts[0].toDouble(&ok1);
        const double lat = parts[1].toDouble(&ok2);
        if (ok1 && ok2 && usable(lat, lon))
            current->Add(TLatLon{static_cast<float>(lat), static_cast<float>(lon)});
    });
}

bool TGIS::LoadGSHHS_B(const QString& filename, const QString& layername, QString* error)
{
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly))
        return failPreparing(error, QStringLiteral("Cannot open %1: %2").arg(filename, file.errorString()));
    const QByteArray data = file.readAll();
    TGISLayer* layers[4];
    for (int level = 0; level < 4; ++level)
        layers[level] = FGisLayers.InsertBeforeLast(newLoadedLayer(layername + QString::number(level + 1)));

    // Two header layouts exist: the older one of 36 bytes holds the plain level in its
    // third field; the newer one of 44 bytes packs a version number above the level there
    // and adds three fields. The first header tells which one the file uses.
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    const qsizetype size = data.size();
    qsizetype headerSize = 36;
    if (size >= 12 && ((bigEndianInt(bytes + 8) >> 8) & 255) != 0)
        headerSize = 44;
    qsizetype pos = 0;
    while (pos < size) {
        if (size - pos < headerSize)
            return failPreparing(error, QStringLiteral("%1: polygon header cut short").arg(filename));
        const int32_t n = bigEndianInt(bytes + pos + 4);
        int level = bigEndianInt(bytes + pos + 8) & 255;
        pos += headerSize;
        if (n < 0 || (size - pos) / 8 < n)
            return failPreparing(error, QStringLiteral("%1: polygon points cut short").arg(filename));
        // Antarctica comes twice, as ice front (5) and grounding line (6); the ice front
        // is the shoreline, the grounding line would draw the continent a second time.
        if (level == 5)
            level = 1;
        TCoastLine* curve = nullptr;
        if (level >= 1 && level <= 4 && n > 0)
            curve = layers[level - 1]->curves.Add();
        for (int32_t i = 0; curve && i < n; ++i) {
            double lon = bigEndianInt(bytes + pos + 8 * i) / 1e6;
            const double lat = bigEndianInt(bytes + pos + 8 * i + 4) / 1e6;
            if (lon > 180)
                lon -= 360;
            curve->Add(TLatLon{static_cast<float>(lat), static_cast<float>(lon)});
        }
        if (curve)
            curve->Add(curve->GetItem(0));
        pos += 8 * static_cast<qsizetype>(n);
    }
    return true;
}

} // namespace tuvo
