// Selecting by rubber band on a tree chart of 10,000 boxes: the boxes and text lines inside
// a rectangle over the whole tree are listed and every frame and font they were drawn with
// is picked (select-mode on, so each person box brings its variants). The first band picks
// everything, a second one with Ctrl takes it all away again.
//
// Prints the processor time of the fastest of several runs and a verdict line: at most
// 50 ms for the band over the whole tree.
#include "charts/selection/Selection.h"
#include "bench/BenchMain.h"
#include "bench/CollapsedFamily.h"
#include "charts/output/OutputFactory.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RecordReps.h"
#include "layout/fonts/FontService.h"
#include "layout/template/RenderSettings.h"
#include "model/FamTree.h"
#include "model/SharedStamp.h"
#include "settings/Language.h"

#include <QGuiApplication>

#include <cstdio>
#include <ctime>

namespace {

using namespace tuvo;

constexpr double kLimitMs = 50;

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void BM_RectangleSelection(benchmark::State& state)
{
    setLanguage(lngENGLISH);
    InstallRepFactory();
    InstallOutputPageReader();
    RegisterTreeKinds();
    auto canvas = TMeasureCanvas::forFontService(fontService());
    NewFamTree();
    TIndividual* youngest = nullptr;
    {
        const TSharedStamp stamp;
        youngest = bench::collapsedFamily(40, 40);
    }
    TIndividual* const persons[] = {youngest};
    std::unique_ptr<TGraphOutput> output = CreateGraphOutput(gtAncestors, persons, {}, nullptr, nullptr);
    auto* tree = dynamic_cast<TGraphTree*>(output.get());
    if (!tree || !tree->LoadLayout(QStringLiteral("Standard"), QString())) {
        state.SkipWithError("the tree could not be made");
        FreeFamTree();
        return;
    }
    TRenderSettings& layout = *tree->rendersettings;
    layout.ImplexHandling = ihCopy;
    layout.GenerationLimitAncestors = 41;
    // Person boxes in two variants, as the conditional formats of the ribbon make them.
    TRenderContents& indi = layout.IndiContents();
    indi.conditionalframes = std::make_unique<TConditionalRenderFrames>();
    indi.conditionalframes->Add(QStringLiteral("SEX=\"M\""), std::make_unique<TRenderFrame>());
    indi.conditionalframes->Add(QStringLiteral("SEX=\"F\""), std::make_unique<TRenderFrame>());
    tree->boxcap = 10000;
    tree->measurecanvas = canvas.get();
    tree->Throw();
    tree->Build();
    tree->StartPagination();
    tree->PreparePage(1);
    std::int64_t boxes = 0;
    for (int g = tree->genmin; g <= tree->genmax; ++g)
        boxes += tree->row(g).Count() + tree->famrow(g).Count();

    TChartSelection selection;
    double best = 1e9;
    std::size_t reps = 0, frames = 0, fonts = 0;
    for (auto _ : state) {
        for (int run = 0; run < 5; ++run) {
            const double start = threadSeconds();
            std::vector<TRep*> inside;
            std::vector<TFontInRect> met;
            tree->RepsAndFontsIn(1, -1, -1, tree->width + 2, tree->height + 2, inside, met);
            selection.SelectRect(inside, met, false, true);
            const double picked = threadSeconds();
            frames = selection.sel_frames().size();
            fonts = selection.sel_fonts().size();
            reps = inside.size();
            selection.SelectRect(inside, met, true, true);
            benchmark::DoNotOptimize(selection.empty());
            best = std::min(best, picked - start);
            selection.Clear();
        }
    }
    const double ms = best * 1e3;
    std::printf("selection: band over a tree of %lld boxes (%zu records inside): %zu frames and %zu fonts "
                "picked in %.2f ms of processor time (%s %.0f ms)\n",
                static_cast<long long>(boxes), reps, frames, fonts, ms,
                ms <= kLimitMs ? "within" : "MORE THAN", kLimitMs);
    std::fflush(stdout);
    state.counters["band_ms"] = ms;
    state.counters["boxes"] = double(boxes);
    state.counters["within_50ms"] = ms <= kLimitMs ? 1 : 0;
    output.reset();
    FreeFamTree();
}

BENCHMARK(BM_RectangleSelection)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    tuvo::bench::offscreenUnlessSet();
    QGuiApplication app(argc, argv);
    return tuvo::bench::runBenchmarks(argc, argv);
}
