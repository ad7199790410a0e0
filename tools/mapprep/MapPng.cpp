// Draws map data into a PNG (equirectangular, land filled) so that a person can check it:
//
//   tuvo-mappng map.png                      the data built into the program
//   tuvo-mappng map.png --data file.tinymap  a file made by tuvo-mapprep
//
// Like the map window, every curve is drawn three times, 360 degrees apart, so that land
// reaching beyond the date line shows on the other side. Open curves are drawn in red:
// there should be none.

#include "model/GISclasses.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cstdio>

using namespace tuvo;

int main(int argc, char** argv)
{
    // No window is shown: draw without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws map data into a PNG"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("the PNG file to write"));
    QCommandLineOption dataFile(QStringLiteral("data"),
                                QStringLiteral("map data file instead of the built-in data"),
                                QStringLiteral("file"));
    QCommandLineOption width(QStringLiteral("width"), QStringLiteral("image width in pixels (default 2400)"),
                             QStringLiteral("pixels"), QStringLiteral("2400"));
    QCommandLineOption box(QStringLiteral("box"),
                           QStringLiteral("west,south,east,north to draw (default the world)"),
                           QStringLiteral("box"), QStringLiteral("-180,-90,180,90"));
    parser.addOptions({dataFile, width, box});
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(1);

    initGIS();
    QString error;
    bool loaded;
    if (parser.isSet(dataFile)) {
        QFile file(parser.value(dataFile));
        loaded = file.open(QIODevice::ReadOnly) && gis->LoadTinyData(file.readAll(), &error);
    } else {
        loaded = gis->LoadTinyRes(QStringLiteral("MAP"), &error);
    }
    if (!loaded) {
        std::fprintf(stderr, "cannot load the map data: %s\n", qPrintable(error));
        return 2;
    }
    const QStringList edges = parser.value(box).split(QLatin1Char(','));
    if (edges.size() != 4) {
        std::fprintf(stderr, "--box needs west,south,east,north\n");
        return 1;
    }
    const double west = edges[0].toDouble(), south = edges[1].toDouble();
    const double east = edges[2].toDouble(), north = edges[3].toDouble();
    const int w = std::max(100, parser.value(width).toInt());
    const double scale = w / (east - west);
    const int h = std::max(50, static_cast<int>((north - south) * scale));

    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(170, 200, 230));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor land(235, 225, 200);
    const QColor water(170, 200, 230);
    int open = 0;
    for (int l = 0; l < gis->Layers().Count(); ++l) {
        const TGISLayer* layer = gis->Layers().GetLayer(l);
        // Land, lakes, islands in lakes, ponds: land and water by turns.
        const QColor fill = l % 2 == 0 ? land : water;
        for (int c = 0; c < layer->curves.Count(); ++c) {
            const TCoastLine* curve = layer->curves.GetItem(c);
            for (double offset : {-360.0, 0.0, 360.0}) {
                QPolygonF polygon;
                polygon.reserve(curve->Count());
                for (const TLatLon& p : curve->Points())
                    polygon << QPointF((p.lon + offset - west) * scale, (north - p.lat) * scale);
                if (curve->closed()) {
                    painter.setPen(QPen(fill, 0.6)); // as the map window: outline in the fill colour
                    painter.setBrush(fill);
                    painter.drawPolygon(polygon);
                } else {
                    painter.setPen(QPen(Qt::red, 2));
                    painter.drawPolyline(polygon);
                }
            }
            if (!curve->closed())
                ++open;
        }
    }
    painter.setPen(QPen(QColor(128, 128, 128), 0.5, Qt::DotLine));
    for (int lon = -180; lon <= 180; lon += 30)
        painter.drawLine(QPointF((lon - west) * scale, 0), QPointF((lon - west) * scale, h));
    for (int lat = -90; lat <= 90; lat += 30)
        painter.drawLine(QPointF(0, (north - lat) * scale), QPointF(w, (north - lat) * scale));
    painter.end();
    const QString output = parser.positionalArguments().at(0);
    if (!image.save(output, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 2;
    }
    std::printf("%d layers, %d open curves drawn; wrote %s\n", gis->Layers().Count() - 1, open,
                qPrintable(output));
    freeGIS();
    return 0;
}
