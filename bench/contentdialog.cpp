// The field tree of the content dialog for a tree of 100,000 persons: the event kinds the
// persons and families hold are counted in one pass over the tree, the person catalogue is
// built for them and the top level of the tree is filled (the groups open when chosen).
//
// Prints the processor time of the fastest of several runs and a verdict line: at most
// 100 ms for the whole field tree.
#include "bench/BenchMain.h"
#include "bench/GeneratedTree.h"
#include "chartwindow/GraphContentForm.h"

#include <QApplication>
#include <QFile>
#include <QTreeWidget>

#include <cstdio>
#include <ctime>

namespace {

using namespace tuvo;

constexpr double kLimitMs = 100;
constexpr std::int64_t kPersons = 100000;

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void BM_FieldTree(benchmark::State& state)
{
    bench::GeneratedGedcom file;
    const bool read = bench::readGeneratedTree(kPersons, file);
    QFile::remove(file.name);
    if (!read) {
        state.SkipWithError("the family file could not be made or read");
        return;
    }
    TGraphContentForm dialog;
    dialog.listtype = 1;
    dialog.mode = cmIndi;
    double best = 1e9;
    int nodes = 0;
    for (auto _ : state) {
        for (int run = 0; run < 5; ++run) {
            const double start = threadSeconds();
            dialog.BuildList();
            best = std::min(best, threadSeconds() - start);
            nodes = dialog.ContentTree->topLevelItemCount();
        }
    }
    const double ms = best * 1e3;
    std::printf("contentdialog: field tree for %lld persons (%lld families), event kinds counted, %d top "
                "nodes, in %.2f ms of processor time (%s %.0f ms)\n",
                static_cast<long long>(FAMtree->INDIviduals->count()),
                static_cast<long long>(FAMtree->FAMilies->count()), nodes, ms,
                ms <= kLimitMs ? "within" : "MORE THAN", kLimitMs);
    std::fflush(stdout);
    state.counters["fieldtree_ms"] = ms;
    state.counters["within_100ms"] = ms <= kLimitMs ? 1 : 0;
    FreeFamTree();
}

BENCHMARK(BM_FieldTree)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    tuvo::bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    return tuvo::bench::runBenchmarks(argc, argv);
}
