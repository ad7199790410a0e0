// Painting a chart of many boxes with a colourised decorative frame: the first paint
// scales and colours the frame once per box size, every repaint after it only copies.

#include "layout/draw/FrameDrawing.h"
#include "layout/draw/PictureRaster.h"
#include "layout/draw/QPainterCanvas.h"
#include "layout/template/BuiltInFrames.h"
#include "layout/template/RenderSettings.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>

namespace {

constexpr int kBoxes = 10000;

void paintBoxes(QImage& image, const tuvo::TRenderFrame& frame)
{
    tuvo::QPainterCanvas canvas(&image);
    // 100 columns of 100 boxes, 60 x 30 pixels each, overlapping a little.
    for (int i = 0; i < kBoxes; ++i)
        tuvo::RenderFrame(frame, canvas, {0, 0, (i % 100) * 18.6, (i / 100) * 10.5, 60, 30, 1, 1, 1}, false,
                          {}, tuvo::coLeft);
}

void BM_FrameBoxesRepaint(benchmark::State& state)
{
    tuvo::RegisterBuiltInFrames();
    tuvo::TRenderFrame frame;
    frame.fill = true;
    frame.picture = true;
    frame.colorize = true;
    frame.fillcolor = 0xE0F8FF;
    frame.linecolor = 0x804020;
    frame.SetPicFile(QStringLiteral("*CFRAME05"));
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    tuvo::ClearScaledPictureCache();
    QElapsedTimer first;
    first.start();
    paintBoxes(image, frame);
    const double firstPaint = first.nsecsElapsed() / 1e9;
    for (auto _ : state)
        paintBoxes(image, frame);
    state.counters["first_paint_s"] = firstPaint;
    state.counters["boxes"] = kBoxes;
}
BENCHMARK(BM_FrameBoxesRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
