// The chart window on large outputs of a generated family file of 100,000 persons: a person
// list shown with its first ten pages, then prepared one page per idle turn (the longest
// turn is reported); the page view repainting a descendant tree of about 10,000 boxes at
// 100 % on a 1600 x 1000 view; the thumbnail strip of the list repainting.
#include "bench/BenchMain.h"
#include "bench/GeneratedTree.h"
#include "charts/lists/ListKinds.h"
#include "charts/output/OutputFactory.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "chartwindow/GraphForm.h"
#include "chartwindow/preview/WexoPrintPreview.h"
#include "model/FamTree.h"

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

constexpr std::int64_t kPersons = 100'000;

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
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        QPainter painter(&image);
        QElapsedTimer clock;
        clock.start();
        view.paintView(painter);
        best = std::min(best, double(clock.nsecsElapsed()) / 1e6);
    }
    return best;
}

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
    if (auto* tree = dynamic_cast<TGraphTree*>(output.get()); tree && boxcap > 0)
        tree->boxcap = boxcap;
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
        if (!list)
            break;
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = cpuSeconds();
        list->RunBuilder();
        const double shownS = double(clock.nsecsElapsed()) / 1e9;
        const double shownCpu = cpuSeconds() - cpu0;
        double longestTurn = 0;
        int turns = 0;
        for (; turns < 300; ++turns) {
            QElapsedTimer turn;
            turn.start();
            const bool done = list->IdleHandler();
            longestTurn = std::max(longestTurn, double(turn.nsecsElapsed()) / 1e6);
            if (done)
                break;
        }
        const double strip = repaintMs(*list->thumbnails());
        std::printf("chartwindow list of %lld persons: shown with %d pages in %.3f s (%.3f s processor) "
                    "[limit 1.5 s]; longest of %d idle turns %.1f ms [limit 20 ms]; thumbnail strip %.1f ms "
                    "[limit 30 ms]\n",
                    static_cast<long long>(FAMtree->INDIviduals->count()), 10, shownS, shownCpu, turns,
                    longestTurn, strip);
        state.counters["list_shown_s"] = shownS;
        state.counters["idle_turn_max_ms"] = longestTurn;
        state.counters["thumbnails_ms"] = strip;
        list.reset();

        // The tree: descendants of the first ancestor, about 10,000 boxes.
        std::unique_ptr<TGraphForm> tree =
            openWindow(gtDescendants, (*FAMtree->INDIviduals)[0], {1600, 1000}, 10000);
        if (!tree)
            break;
        tree->RunBuilder();
        auto* graph = dynamic_cast<TGraphTree*>(tree->GraphOutput());
        std::int64_t boxes = 0;
        for (int g = graph->genmin; g <= graph->genmax; ++g)
            boxes += graph->row(g).Count() + graph->famrow(g).Count();
        TWexoPrintPreview& view = *tree->pageView();
        const double fit = view.ZoomFactorPageFit(1, 1);
        view.SetZoom(1.0);
        view.MoveTo(1, tree->GraphOutput()->width / 2, tree->GraphOutput()->height / 2);
        const double at100 = repaintMs(view);
        view.SetZoom(fit);
        const double atFit = repaintMs(view);
        std::printf("chartwindow tree of %lld boxes (%.0f x %.0f mm): repaint at 100 %% on %d x %d: %.1f ms "
                    "[limit 50 ms]; at fit zoom %.1f %%: %.1f ms\n",
                    static_cast<long long>(boxes), tree->GraphOutput()->width, tree->GraphOutput()->height,
                    view.viewport()->width(), view.viewport()->height(), at100, fit * 100, atFit);
        state.counters["tree_boxes"] = double(boxes);
        state.counters["tree_repaint_ms"] = at100;
        std::fflush(stdout);
    }
    FreeFamTree();
    QFile::remove(file.name);
}
BENCHMARK(BM_ChartWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    tuvo::bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    return tuvo::bench::runBenchmarks(argc, argv);
}
