// Boxes with a colourised decorative frame and a soft shadow (the Glow design).
//
// Painting: the first paint scales and colours the frame once per box size, every repaint
// after it only copies.
//
// Export: ancestor trees of full pedigrees in the Glow design written to SVG and PDF, 127
// boxes (7 generations) and 1,023 (10 generations). Boxes alike share one embedded picture
// of their frame and one of their shadow, so the time and the file grow with the distinct
// boxes. Each case prints its time, the file's size per box and the pictures it embeds,
// and a verdict: 1,000 boxes within 5 s per format, the SVG under 10 KB per box.

#include "bench/BenchMain.h"
#include "bench/CollapsedFamily.h"
#include "charts/output/GraphOutput.h"
#include "charts/output/OutputExport.h"
#include "charts/output/OutputFactory.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RecordReps.h"
#include "layout/draw/FrameDrawing.h"
#include "layout/draw/PictureRaster.h"
#include "layout/draw/QPainterCanvas.h"
#include "layout/fonts/FontService.h"
#include "layout/pdf/ShadowFuncs.h"
#include "layout/template/BuiltInFrames.h"
#include "layout/template/RenderSettings.h"
#include "model/FamTree.h"
#include "model/SharedStamp.h"
#include "settings/Language.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {

using namespace tuvo;

constexpr int kBoxes = 10000;

void paintBoxes(QImage& image, const TRenderFrame& frame)
{
    QPainterCanvas canvas(&image);
    // 100 columns of 100 boxes, 60 x 30 pixels each, overlapping a little.
    for (int i = 0; i < kBoxes; ++i)
        RenderFrame(frame, canvas, {0, 0, (i % 100) * 18.6, (i / 100) * 10.5, 60, 30, 1, 1, 1}, false, {},
                    coLeft);
}

void BM_FrameBoxesRepaint(benchmark::State& state)
{
    RegisterBuiltInFrames();
    TRenderFrame frame;
    frame.fill = true;
    frame.picture = true;
    frame.colorize = true;
    frame.fillcolor = 0xE0F8FF;
    frame.linecolor = 0x804020;
    frame.SetPicFile(QStringLiteral("*CFRAME05"));
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    ClearScaledPictureCache();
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

// The shadows of Glow boxes of 40 widths (40 to 79 mm by 22 mm) as a file gets them: the
// frame's silhouette at three pixels per measuring pixel, then the blurred alpha. Every
// width is drawn anew each time, as boxes of real trees rarely share a size.
void BM_GlowFileShadowPixels(benchmark::State& state)
{
    RegisterBuiltInFrames();
    TRenderFrame frame;
    frame.fill = true;
    frame.picture = true;
    frame.colorize = true;
    frame.fillcolor = 0xFFFFFF;
    frame.linecolor = 0x909090;
    frame.SetPicFile(QStringLiteral("*CFRAME05"));
    frame.shadowgaussmm = 0.5f;
    const double dpmm = TMeasureCanvas::kMeasuringDpi / 25.4, zoom = 3, scale = dpmm * zoom;
    const int margin = 2 * int(std::trunc(frame.shadowgaussmm * scale));
    TBitmap32 mask;
    std::vector<std::uint32_t> memory;
    std::int64_t pixels = 0;
    for (auto _ : state) {
        for (int width = 40; width < 80; ++width) {
            mask.reshape(int(std::lround(width * scale)), int(std::lround(22 * scale)));
            RenderFrameMask(frame, mask, width, 22, dpmm, zoom, memory);
            const TGrayBitmap8 shadow = CreateShadowAlpha(mask.width(), mask.height(), margin, mask,
                                                          float(frame.shadowgaussmm * scale));
            benchmark::DoNotOptimize(shadow.row(0));
            pixels += std::int64_t(shadow.width()) * shadow.height();
        }
    }
    state.counters["shadow_pixels"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GlowFileShadowPixels)->Unit(benchmark::kMillisecond);

constexpr double kLimitSecondsPer1000 = 5;
constexpr double kLimitSvgKbPerBox = 10;

// Everyone's parents are two persons of their own: 2^generations - 1 persons, names drawn
// from a few, so that boxes come in a handful of widths as in a real family.
TIndividual* fullPedigree(int generations)
{
    tools::SplitMix64 rng(20261215);
    TIndividual* youngest = bench::newPerson(rng, male, 1950);
    std::vector<TIndividual*> row{youngest};
    for (int gen = 1; gen < generations; ++gen) {
        std::vector<TIndividual*> parents;
        for (TIndividual* child : row) {
            auto* family = new TFamily();
            family->Husband = bench::newPerson(rng, male, 1950 - 28 * gen);
            family->Wife = bench::newPerson(rng, female, 1953 - 28 * gen);
            family->Husband->Marriages().Add(family);
            family->Wife->Marriages().Add(family);
            family->Children.Add(child, csGenetic, csGenetic);
            child->ChildOfFamilies.Add(family);
            parents.push_back(family->Husband);
            parents.push_back(family->Wife);
        }
        row = std::move(parents);
    }
    return youngest;
}

// How many pictures a written file embeds.
int embeddedPictures(const QByteArray& file, bool svg)
{
    return int(svg ? file.count("data:image/") : file.count("/Subtype /Image"));
}

void BM_GlowTreeExport(benchmark::State& state, int generations, const char* suffix)
{
    setLanguage(lngENGLISH);
    InstallRepFactory();
    InstallOutputPageReader();
    RegisterTreeKinds();
    RegisterBuiltInFrames();
    NewFamTree();
    TIndividual* youngest = nullptr;
    {
        const TSharedStamp stamp;
        youngest = fullPedigree(generations);
    }
    TIndividual* const persons[] = {youngest};
    QString diagnostic;
    std::unique_ptr<TGraphOutput> output = CreateGraphOutput(gtAncestors, persons, {}, nullptr, &diagnostic);
    if (!output
        || !output->LoadLayoutFromXMLFile(
            QStringLiteral(TUVO_SOURCE_DIR "/resources/layouts/Glow_TuvoChartLayout"))) {
        state.SkipWithError("the tree or its layout could not be made");
        FreeFamTree();
        return;
    }
    const auto measure = TMeasureCanvas::forFontService(fontService());
    output->measurecanvas = measure.get();
    output->Throw();
    output->Build();
    output->StartPagination();
    PrepareAllPages(*output);
    int boxes = 0;
    if (auto* tree = dynamic_cast<TGraphTree*>(output.get()))
        for (int g = tree->genmin; g <= tree->genmax; ++g)
            boxes += tree->row(g).Count();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tree.") + QLatin1String(suffix));
    const bool svg = QLatin1String(suffix) == QLatin1String("svg");
    // Each write starts without the pictures the process scaled and encoded before.
    ClearScaledPictureCache();
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const TExportResult result = SaveOutput(*output, path);
        seconds = clock.nsecsElapsed() / 1e9;
        if (!result.written)
            state.SkipWithError(qPrintable(result.error));
    }
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const double kbPerBox = boxes ? bytes.size() / 1024.0 / boxes : 0;
    const double secondsPer1000 = boxes ? seconds * 1000 / boxes : 0;
    const bool fast = secondsPer1000 <= kLimitSecondsPer1000;
    const bool small = !svg || kbPerBox < kLimitSvgKbPerBox;
    std::printf("frames %s: %d Glow boxes in %.2f s (%.2f s per 1,000: %s 5 s), %.1f KB per box%s, %d "
                "pictures embedded\n",
                suffix, boxes, seconds, secondsPer1000, fast ? "within" : "MORE THAN", kbPerBox,
                svg ? (small ? " (under 10 KB)" : " (MORE THAN 10 KB)") : "", embeddedPictures(bytes, svg));
    std::fflush(stdout);
    state.counters["boxes"] = boxes;
    state.counters["s_per_1000_boxes"] = secondsPer1000;
    state.counters["KB_per_box"] = kbPerBox;
    state.counters["pictures"] = embeddedPictures(bytes, svg);
    state.counters["within_limits"] = fast && small ? 1 : 0;
    output.reset();
    FreeFamTree();
}

BENCHMARK_CAPTURE(BM_GlowTreeExport, svg_127, 7, "svg")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_GlowTreeExport, pdf_127, 7, "pdf")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_GlowTreeExport, svg_1023, 10, "svg")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_GlowTreeExport, pdf_1023, 10, "pdf")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    tuvo::bench::offscreenUnlessSet();
    QGuiApplication app(argc, argv);
    return tuvo::bench::runBenchmarks(argc, argv);
}
