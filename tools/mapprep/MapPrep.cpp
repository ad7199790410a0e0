// Builds the built-in map data (four shoreline layers in the chain-coded format) from the
// text dump of GMT's binned GSHHG shorelines. resources/map/MAP.tinymap was made with GMT
// 6.4.0 and GSHHG 2.3.7 (Debian packages gmt and gmt-gshhg-high) by
//
//   gmt coast -Rd -Dh -W -M > coast.txt
//   tuvo-mapprep coast.txt resources/map/MAP.tinymap --min-km 3
//
// GMT cuts its shorelines at the edges of its bins and at the date line. The pieces are
// joined again, thinned, made continuous across the date line (Antarctica closed along the
// south pole) and encoded; the result is decoded once more and checked before it is
// written. Neither GMT nor this tool is needed to build the program.

#include "model/GISclasses.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace tuvo;

namespace {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Joins the pieces of one layer. Curves that are closed already are islands inside one
// bin: they are kept out of the joining, so that a piece ending near an island is never
// glued to it.
void joinPieces(TCurves& curves, double closekm)
{
    // Taken from the back (cheap), then put back in their first order.
    std::vector<std::unique_ptr<TCoastLine>> all;
    while (curves.Count() > 0)
        all.push_back(curves.Extract(curves.Count() - 1));
    std::reverse(all.begin(), all.end());
    TCurves open;
    std::vector<std::unique_ptr<TCoastLine>> closed;
    for (auto& curve : all) {
        if (curve->Count() >= 3 && curve->closed())
            closed.push_back(std::move(curve));
        else
            open.Add(std::move(curve));
    }
    const int pieces = open.Count();
    open.Cleanup();
    const int joined = open.Count();
    int stillOpen = 0;
    for (auto& c : closed)
        curves.Add(std::move(c));
    for (int i = 0; i < open.Count(); ++i) {
        TCoastLine* c = open.GetItem(i);
        // The last join may leave the ends a hair apart; close the ring exactly.
        if (!c->closed() && distance_km(c->GetItem(0), c->GetItem(c->Count() - 1)) < closekm)
            c->Points().back() = c->Points().front();
        if (!c->closed()) {
            ++stillOpen;
            const TLatLon a = c->GetItem(0), b = c->GetItem(c->Count() - 1);
            out() << "  open: " << c->Count() << " points from " << a.lon << "," << a.lat << " to " << b.lon
                  << "," << b.lat << "\n";
        }
    }
    all.clear();
    while (open.Count() > 0)
        all.push_back(open.Extract(open.Count() - 1));
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        curves.Add(std::move(*it));
    out() << "  " << pieces << " open pieces joined into " << joined << " curves, " << stillOpen
          << " still open\n";
}

// A closed curve that goes once round the globe (Antarctica) is turned to start where it
// crosses the date line, with a point on the line at either end, so that unwrapping closes
// it along the map's edges: neither across the land nor short of the edge. After thinning,
// which would drop one of the two points (on the sphere they are the same).
void startAtDateLine(TCoastLine& curve)
{
    std::vector<TLatLon>& p = curve.Points();
    if (p.size() < 3 || !curve.closed())
        return;
    std::vector<size_t> jumps;
    for (size_t i = 1; i < p.size(); ++i)
        if (std::abs(p[i].lon - p[i - 1].lon) > 180)
            jumps.push_back(i);
    if (jumps.size() % 2 == 0)
        return;
    p.pop_back();
    std::rotate(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(jumps.front()), p.end());
    const TLatLon before = p.back();
    const TLatLon after = p.front();
    const double edge = before.lon > 0 ? 180 : -180;
    const double afterlon = after.lon + 2 * edge;
    const double t = afterlon == before.lon ? 0 : (edge - before.lon) / (afterlon - before.lon);
    const auto lat = static_cast<float>(before.lat + t * (after.lat - before.lat));
    p.push_back(TLatLon{lat, static_cast<float>(edge)});
    p.insert(p.begin(), TLatLon{lat, static_cast<float>(-edge)});
    p.push_back(p.front());
    curve.RecalcBounds();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Builds the built-in map data from GMT's shoreline dump"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("input"), QStringLiteral("text from gmt coast -W -M"));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("the map data file to write"));
    QCommandLineOption minKm(QStringLiteral("min-km"), QStringLiteral("thinning distance in km (default 3)"),
                             QStringLiteral("km"), QStringLiteral("3"));
    QCommandLineOption fact(QStringLiteral("fact"), QStringLiteral("steps per degree (default 60)"),
                            QStringLiteral("steps"), QStringLiteral("60"));
    QCommandLineOption name(QStringLiteral("name"), QStringLiteral("layer name prefix (default gshhs_h.b)"),
                            QStringLiteral("prefix"), QStringLiteral("gshhs_h.b"));
    parser.addOptions({minKm, fact, name});
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        parser.showHelp(1);
    const double minkm = parser.value(minKm).toDouble();
    const float steps = parser.value(fact).toFloat();
    if (minkm <= 0 || steps <= 0) {
        std::fprintf(stderr, "--min-km and --fact must be positive\n");
        return 1;
    }

    initGIS();
    QString error;
    if (!gis->LoadGMTcoast(args[0], parser.value(name), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    QByteArray data;
    for (int l = 0; l + 1 < gis->Layers().Count(); ++l) {
        TGISLayer* layer = gis->Layers().GetLayer(l);
        out() << layer->LayerName << ": " << layer->curves.Count() << " pieces, "
              << layer->curves.PointCount() << " points\n";
        joinPieces(layer->curves, 0.1);
        layer->curves.SimplifyByMinDist(nullptr, minkm);
        // Curves joined across the date line jump by 360 degrees there; unwrapping makes
        // them continuous, and the one curve that goes round the globe is closed along
        // the south pole. After thinning: on the sphere the pole is one point, and the
        // thinning would drop one end of the closing line along it.
        for (int c = 0; c < layer->curves.Count(); ++c) {
            startAtDateLine(*layer->curves.GetItem(c));
            layer->curves.GetItem(c)->Wrap180();
        }
        const std::vector<TTinyFileCurve> tiny = layer->MakeTinyFile(steps);
        const QByteArray bytes = TinyLayerBytes(layer->LayerName, gisTeal, tiny);
        out() << "  thinned to " << layer->curves.Count() << " curves, " << layer->curves.PointCount()
              << " points; encoded " << tiny.size() << " curves in " << bytes.size() << " bytes\n";
        data += bytes;
    }
    out().flush();

    // What was written must decode into closed curves, or the map could not fill it.
    TGIS check;
    if (!check.LoadTinyData(data, &error)) {
        std::fprintf(stderr, "encoded data does not decode: %s\n", qPrintable(error));
        return 2;
    }
    for (int l = 0; l < check.Layers().Count(); ++l) {
        const TCurves& curves = check.Layers().GetLayer(l)->curves;
        for (int c = 0; c < curves.Count(); ++c)
            if (!curves.GetItem(c)->closed()) {
                std::fprintf(stderr, "layer %d curve %d is open\n", l, c);
                return 2;
            }
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[1]));
        return 2;
    }
    out() << "wrote " << data.size() << " bytes to " << args[1] << "\n";
    freeGIS();
    return 0;
}
