// The chart window on large outputs: a person list of a generated family file of 100,000
// persons shown with its first ten pages, then prepared one page per idle turn (the longest
// turn is reported), and its thumbnail strip repainting; the page view repainting an
// ancestor tree of 10,000 boxes at 100 % on a 1600 x 1000 view.
#include "bench/BenchMain.h"
#include "bench/CollapsedFamily.h"
#include "bench/GeneratedTree.h"
#include "charts/lists/ListRegistration.h"
#include "charts/output/OutputFactory.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "chartwindow/GraphForm.h"
#include "chartwindow/preview/WexoPrintPreview.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

using namespace tuvo;

// Measures how responsive the chart window is in one long benchmark with two halves. The first
// opens a list window, times the build, then calls the idle handler turn by turn and repaints the
// thumbnails. The second replaces the global family tree by a small, heavily interlinked one and
// repaints its ancestor chart at two zooms. The halves share FAMtree, so the list window must be
// gone before the tree is exchanged. Building is timed once, repaints as the best of several runs.
constexpr std::int64_t kPersons = 100'000;

// Sums the processor time of all threads; set beside the wall time it shows whether a slow figure
// comes from work or from waiting.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Milliseconds of one repaint of a preview into a picture of its view's size; the fastest
// of a few.
double repaintMs(TWexoPrintPreview& view, int runs = 5)
{
    // Qt's raster painter works in premultiplied ARGB, so drawing into this format needs no
    // conversion that would blur the timing.
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    // Higher than any real repaint in milliseconds, so the first run always replaces it.
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        // A new painter for each run, made before the clock starts: its set-up is not timed, and
        // no pen, clip or transform carries over from the previous run.
        QPainter painter(&image);
        QElapsedTimer clock;
        clock.start();
        view.paintView(painter);
        best = std::min(best, double(clock.nsecsElapsed()) / 1e6);
    }
    return best;
}

// Returns a shown window that is not built yet; the caller runs RunBuilder so that it can time it.
// Returns null, after printing the diagnostic, if the output or its layout fails.
std::unique_ptr<TGraphForm> openWindow(TGraphType kind, TIndividual* person, QSize size,
                                       std::int64_t boxcap = 0)
{
    TIndividual* const persons[] = {person};
    QString diagnostic;
    std::unique_ptr<TGraphOutput> output = CreateGraphOutput(
        kind, person ? std::span<TIndividual* const>(persons) : std::span<TIndividual* const>(), {}, nullptr,
        &diagnostic);
    if (!output || !output->LoadLayout(QStringLiteral("Standard"), QString())) {
        std::printf("chartwindow: the output could not be made %s\n", qPrintable(diagnostic));
        return nullptr;
    }
    // The cast gives null for a list, so a box cap has an effect on tree charts alone; the default
    // of 0 leaves a tree's own settings as they are.
    if (auto* tree = dynamic_cast<TGraphTree*>(output.get()); tree && boxcap > 0) {
        // Every repeated ancestry shown again, up to the box count.
        tree->boxcap = boxcap;
        // Set while the output is still in hand, ahead of the build that reads the settings.
        tree->rendersettings->ImplexHandling = ihCopy;
        tree->rendersettings->GenerationLimitAncestors = 41;
    }
    auto window = std::make_unique<TGraphForm>(std::move(output));
    window->resize(size);
    window->show();
    return window;
}

void BM_ChartWindow(benchmark::State& state)
{
    bench::GeneratedGedcom file;
    if (!bench::readGeneratedTree(kPersons, file)) {
        state.SkipWithError("the family file could not be generated or read");
        QFile::remove(file.name);
        return;
    }
    InstallOutputPageReader();
    RegisterTreeKinds();
    RegisterListKinds();
    for (auto _ : state) {
        // The list: shown with ten pages, then page by page.
        std::unique_ptr<TGraphForm> list = openWindow(gtIndiList, nullptr, {1200, 900});
        // Leaves the loop for the shared clean-up below; openWindow has already printed the
        // reason.
        if (!list)
            break;
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = cpuSeconds();
        list->RunBuilder();
        // Building only queues repaints and other events. Handling them here makes the time shown
        // include the first painting.
        QCoreApplication::processEvents();
        const double shownS = double(clock.nsecsElapsed()) / 1e9;
        const double shownCpu = cpuSeconds() - cpu0;
        // The window's own timing lines: how much of it is the build, how much the pages.
        for (const QString& line : list->Log)
            if (line.startsWith(QLatin1String("RunBuilder-Build"))
                || line.startsWith(QLatin1String("RunLayouter-PreparePage")))
                std::printf("chartwindow list: %s\n", qPrintable(line));
        std::vector<double> turnMs;
        // At most 300 turns, fewer if the handler reports that it is done. The first turn always
        // runs, so turnMs is never empty and the front, median and maximum below are valid.
        for (int turn = 0; turn < 300; ++turn) {
            QElapsedTimer clockTurn;
            clockTurn.start();
            const bool done = list->IdleHandler();
            // Stored before the test for the end, so the last turn counts as well.
            turnMs.push_back(double(clockTurn.nsecsElapsed()) / 1e6);
            if (done)
                break;
        }
        const int turns = int(turnMs.size());
        const auto longest = std::max_element(turnMs.begin(), turnMs.end());
        const double longestTurn = *longest;
        // A copy is sorted because turnMs must keep its order: the turn number of the longest is
        // its distance from the start plus one. The median is the upper middle, the third of four
        // values.
        std::vector<double> sorted = turnMs;
        std::sort(sorted.begin(), sorted.end());
        std::printf("chartwindow idle turns: first %.1f ms, median %.1f ms, longest %.1f ms at turn %d\n",
                    turnMs.front(), sorted[sorted.size() / 2], longestTurn,
                    int(longest - turnMs.begin()) + 1);
        const double strip = repaintMs(*list->thumbnails());
        std::printf("chartwindow list of %lld persons: shown with %d pages in %.3f s (%.3f s processor) "
                    "[limit 1.5 s]; longest of %d idle turns %.1f ms [limit 20 ms]; thumbnail strip %.1f ms "
                    "[limit 30 ms]\n",
                    static_cast<long long>(FAMtree->INDIviduals->count()), 10, shownS, shownCpu, turns,
                    longestTurn, strip);
        state.counters["list_shown_s"] = shownS;
        state.counters["idle_turn_max_ms"] = longestTurn;
        state.counters["thumbnails_ms"] = strip;
        // Closes the list window before the persons it was made from are freed below.
        list.reset();

        // The tree: the ancestors of a family with much pedigree collapse, 10,000 boxes.
        FreeFamTree();
        // collapsedFamily puts its persons into the open tree, so a new one has to stand ready
        // first.
        NewFamTree();
        TIndividual* youngest = bench::collapsedFamily(40, 40);
        std::unique_ptr<TGraphForm> tree = openWindow(gtAncestors, youngest, {1600, 1000}, 10000);
        if (!tree)
            break;
        tree->RunBuilder();
        // The page view itself 1600 x 1000.
        QCoreApplication::processEvents();
        const QSize port = tree->pageView()->viewport()->size();
        // The window is larger than its page view by toolbars and borders, so it grows by what the
        // view lacks: a view of 1350 x 900 in a window of 1600 x 1000 makes it 1850 x 1100. The
        // events that follow carry the new size through the layouts.
        tree->resize(tree->size() + QSize(1600, 1000) - port);
        QCoreApplication::processEvents();
        auto* graph = dynamic_cast<TGraphTree*>(tree->GraphOutput());
        std::int64_t boxes = 0;
        // Both ends are included, and a generation's persons and families stand in separate rows,
        // so the two counts are added.
        for (int g = graph->genmin; g <= graph->genmax; ++g)
            boxes += graph->row(g).Count() + graph->famrow(g).Count();
        TWexoPrintPreview& view = *tree->pageView();
        // Taken once the view has its final size, and kept for the second measurement, since the
        // zoom is set to 1.0 in between.
        const double fit = view.ZoomFactorPageFit(1, 1);
        view.SetZoom(1.0);
        // Moves to the middle of page 1, so the repaint at 100 % draws the inside of the chart and
        // not a corner.
        view.MoveTo(1, tree->GraphOutput()->width / 2, tree->GraphOutput()->height / 2);
        const double at100 = repaintMs(view);
        view.SetZoom(fit);
        const double atFit = repaintMs(view);
        // Zooms are factors, so fit is multiplied by 100 here: 0.125 prints as 12.5 %.
        std::printf("chartwindow tree of %lld boxes (%.0f x %.0f mm): repaint at 100 %% on %d x %d: %.1f ms "
                    "[limit 50 ms]; at fit zoom %.1f %%: %.1f ms\n",
                    static_cast<long long>(boxes), tree->GraphOutput()->width, tree->GraphOutput()->height,
                    view.viewport()->width(), view.viewport()->height(), at100, fit * 100, atFit);
        state.counters["tree_boxes"] = double(boxes);
        state.counters["tree_repaint_ms"] = at100;
        std::fflush(stdout);
    }
    // The windows of the loop body are gone by now. This frees whichever tree is open, the
    // generated one after an early break or the small one after a full pass.
    FreeFamTree();
    QFile::remove(file.name);
}
BENCHMARK(BM_ChartWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Sets the platform before QApplication reads it during construction.
    tuvo::bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    return tuvo::bench::runBenchmarks(argc, argv);
}
