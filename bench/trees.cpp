// Tree charts of families with much pedigree collapse (cousins marry, ancestors repeat),
// with the standard chart layout and the machine's fonts: building the boxes, measuring and
// placing them, balancing and routing, for trees of 10,000 and of 100,000 boxes.
//
// "copied": the ancestors of the youngest person, each repeated ancestry shown again; the
// upper rows grow to thousands of boxes; the build stops at the box count asked for.
// "linked": every ancestor shown once and the repeated lines drawn to the one box, on a
// family of 24 generations of 400 (4,000) couples: about 6,000 (46,000) boxes, as many as
// there are ancestors. (On families much wider still the balancing of such a tree does not
// settle and runs to its pass limit.)
//
// Each tree prints the time of each step, balancingCount and the peak memory, and a verdict
// line: 10,000 boxes in at most 0.5 s, 100,000 in at most 15 times that. The times are the
// thread's processor time, so that a busy machine disturbs them little; the time the steps
// took on the clock is printed beside them.
#include "bench/BenchMain.h"
#include "bench/CollapsedFamily.h"
#include "bench/PeakMemory.h"
#include "bench/Scaling.h"
#include "charts/output/OutputFactory.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RecordReps.h"
#include "layout/fonts/FontService.h"
#include "layout/template/RenderSettings.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Name.h"
#include "model/SharedStamp.h"
#include "settings/Language.h"
#include "tools/generator/GedcomGenerator.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

using namespace tuvo;

constexpr double kLimitSeconds = 0.5; // for 10,000 boxes

using bench::collapsedFamily;

struct TreeCase {
    const char* name;
    TImplexHandling implex;
    int generations;
    int width; // for the smaller tree; ten times as wide for the larger
};

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct StepTimes {
    std::int64_t boxes = 0;
    double build = 0, layouter = 0, balancer = 0, router = 0; // seconds of processor time
    double clock = 0;                                         // seconds on the clock, in all
    std::int32_t balancingCount = 0;
    long peakKb = 0;
    double total() const { return build + layouter + balancer + router; }
};

StepTimes layOut(const TreeCase& c, std::int64_t boxes, TMeasureCanvas& canvas)
{
    StepTimes times;
    NewFamTree();
    TIndividual* youngest = nullptr;
    {
        // The records made at one time, with one reading of the clock.
        const TSharedStamp stamp;
        youngest = collapsedFamily(c.generations, boxes >= 100000 ? 10 * c.width : c.width);
    }
    bench::resetPeakMemory();
    TIndividual* const persons[] = {youngest};
    QString diagnostic;
    std::unique_ptr<TGraphOutput> output = CreateGraphOutput(gtAncestors, persons, {}, nullptr, &diagnostic);
    auto* tree = dynamic_cast<TGraphTree*>(output.get());
    if (!tree || !tree->LoadLayout(QStringLiteral("Standard"), QString())) {
        std::printf("trees %s: the tree or its layout could not be made %s\n", c.name, qPrintable(diagnostic));
        FreeFamTree();
        return times;
    }
    TRenderSettings& layout = *tree->rendersettings;
    layout.ImplexHandling = c.implex;
    layout.GenerationLimitAncestors = c.generations + 1;
    tree->boxcap = boxes;
    tree->measurecanvas = &canvas;
    tree->Throw();
    QElapsedTimer clock;
    clock.start();
    // The steps of PreparePage one by one, to time each.
    auto step = [](double& seconds, auto run) {
        const double start = threadSeconds();
        run();
        seconds = threadSeconds() - start;
    };
    step(times.build, [&] { tree->Build(); });
    tree->StartPagination();
    step(times.layouter, [&] { tree->PlaceRows(); });
    step(times.balancer, [&] { tree->Balancer(); });
    step(times.router, [&] { tree->Router(); });
    times.clock = double(clock.nsecsElapsed()) / 1e9;
    times.peakKb = bench::peakMemoryKb();
    times.balancingCount = tree->balancingCount;
    for (int g = tree->genmin; g <= tree->genmax; ++g)
        times.boxes += tree->row(g).Count() + tree->famrow(g).Count();
    output.reset();
    FreeFamTree();
    return times;
}

// The fastest of a few runs, by the sum of the steps.
StepTimes fastest(const TreeCase& c, std::int64_t boxes, TMeasureCanvas& canvas, int runs)
{
    StepTimes best;
    for (int i = 0; i < runs; ++i) {
        const StepTimes t = layOut(c, boxes, canvas);
        if (i == 0 || t.total() < best.total())
            best = t;
    }
    return best;
}

void print(const TreeCase& c, const StepTimes& t)
{
    std::printf("trees %s: %lld boxes: build %.1f ms, measure and place %.1f ms, balance %.1f ms "
                "(balancingCount %d), route %.1f ms; %.1f ms in all (%.1f ms on the clock); peak memory %.0f MB\n",
                c.name, static_cast<long long>(t.boxes), t.build * 1e3, t.layouter * 1e3, t.balancer * 1e3,
                t.balancingCount, t.router * 1e3, t.total() * 1e3, t.clock * 1e3, double(t.peakKb) / 1024.0);
    std::fflush(stdout);
}

void BM_TreeLayout(benchmark::State& state, TreeCase c)
{
    setLanguage(lngENGLISH);
    InstallRepFactory();
    InstallOutputPageReader();
    RegisterTreeKinds();
    auto canvas = TMeasureCanvas::forFontService(fontService());
    StepTimes small, large;
    for (auto _ : state) {
        small = fastest(c, 10000, *canvas, 3);
        print(c, small);
        // Twice, so that both sizes are measured with the memory the process already holds:
        // the first run also pays for fresh pages, which the smaller tree's later runs reuse.
        large = fastest(c, 100000, *canvas, 2);
        print(c, large);
    }
    const double growth = large.total() / std::max(small.total(), 1e-6);
    const bool fast = small.total() <= kLimitSeconds;
    const bool within = growth <= bench::kScalingLimit;
    std::printf("trees %s: %lld boxes in %.3f s (%s 0.5 s), %lld in x%.1f (%s 15x)\n", c.name,
                static_cast<long long>(small.boxes), small.total(), fast ? "within" : "MORE THAN",
                static_cast<long long>(large.boxes), growth, within ? "within" : "MORE THAN");
    std::fflush(stdout);
    for (const auto& [prefix, t] : {std::pair{"10k_", small}, std::pair{"100k_", large}}) {
        const std::string p = prefix;
        state.counters[p + "build_ms"] = t.build * 1e3;
        state.counters[p + "place_ms"] = t.layouter * 1e3;
        state.counters[p + "balance_ms"] = t.balancer * 1e3;
        state.counters[p + "route_ms"] = t.router * 1e3;
        state.counters[p + "balancingCount"] = t.balancingCount;
        state.counters[p + "peak_MB"] = double(t.peakKb) / 1024.0;
    }
    state.counters["x_100k"] = growth;
    state.counters["within_0.5s"] = fast ? 1 : 0;
    state.counters["within_15x"] = within ? 1 : 0;
}

BENCHMARK_CAPTURE(BM_TreeLayout, copied, TreeCase{"copied", ihCopy, 40, 40})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_TreeLayout, linked, TreeCase{"linked", ihLink, 24, 400})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    tuvo::bench::offscreenUnlessSet();
    QGuiApplication app(argc, argv);
    return tuvo::bench::runBenchmarks(argc, argv);
}
