// The drawn world map of the map window: the whole world fitted into 1600 x 1000 pixels, and
// one country (Germany) filling the same area, each drawn from the built-in shoreline data.
#include "bench/BenchMain.h"
#include "model/GISclasses.h"
#include "records/map/MapView.h"
#include "records/map/VectorMapPainter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace {

using namespace tuvo;

// Times PaintMapLayers on two boxes of latitude and longitude. Both benchmarks go through
// paintMap, which fits the box into an image once and then repaints that image in each pass. They
// share one TGIS, loaded and prepared on the first call of worldMap and kept until the process
// ends, so that loading falls outside the timed loop.
const TGIS& worldMap()
{
    static TGIS* world = [] {
        auto* loaded = new TGIS;
        loaded->LoadTinyRes(QStringLiteral("MAP"));
        PrepareMapLayers(*loaded);
        return loaded;
    }();
    return *world;
}

void paintMap(benchmark::State& state, const TLatLonRect& box)
{
    const TGIS& world = worldMap();
    QImage image(1600, 1000, QImage::Format_RGB32);
    TMapView view;
    view.W = image.width();
    view.H = image.height();
    view.Bounds = box;
    view.fitBoundsToArea();
    for (auto _ : state) {
        image.fill(QColor(240, 240, 240));
        QPainter painter(&image);
        PaintMapLayers(painter, view, world, Qt::darkGray);
        // Ends the painting before the pixels are handed on, while the image is still being
        // measured.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["pixels per degree"] = view.zoomfact;
}

void BM_WorldAtFit(benchmark::State& state)
{
    paintMap(state, {-85, -179, 85, 179});
}
BENCHMARK(BM_WorldAtFit)
    ->Name("map/the world at fit in 1600 x 1000 (<= 30 ms)")
    ->Unit(benchmark::kMillisecond);

void BM_OneCountry(benchmark::State& state)
{
    paintMap(state, {47, 5.5, 55.5, 15.5});
}
BENCHMARK(BM_OneCountry)->Name("map/one country in 1600 x 1000 (<= 15 ms)")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which picks its platform plugin when it is constructed.
    tuvo::bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    return tuvo::bench::runBenchmarks(argc, argv);
}
