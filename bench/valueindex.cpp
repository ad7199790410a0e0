// The value indexes over a generated family file of 1,000,000 persons: the unconnected parts
// of the tree, and the surname index (every distinct surname collected and put in the
// locale's order, as the window lists them) with the persons of one surname. Here (a shared
// machine under load) about 0.55 s and 0.3 s.
#include "model/valueindex/ValueIndex.h"
#include "bench/BenchMain.h"
#include "bench/GeneratedTree.h"
#include "model/Individual.h"
#include "model/valueindex/Islands.h"

#include <QCollator>
#include <QCoreApplication>

#include <algorithm>

namespace {

using namespace tuvo;
using namespace tuvo::valueindex;

void BM_Islands(benchmark::State& state)
{
    if (!bench::generatedTreeOf(state.range(0))) {
        state.SkipWithError("the family file could not be generated or read");
        return;
    }
    std::size_t islands = 0;
    for (auto _ : state) {
        const std::vector<TIsland> found = IslandsBuilder(*FAMtree);
        islands = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["persons"] = double(FAMtree->INDIviduals->count());
    state.counters["islands"] = double(islands);
}
BENCHMARK(BM_Islands)
    ->Name("value index/islands")
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_SurnameIndex(benchmark::State& state)
{
    if (!bench::generatedTreeOf(state.range(0))) {
        state.SkipWithError("the family file could not be generated or read");
        return;
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::size_t values = 0, persons = 0;
    for (auto _ : state) {
        std::vector<TValueEntry> entries = CollectValues(*FAMtree, emLastnames);
        std::sort(entries.begin(), entries.end(), [&](const TValueEntry& a, const TValueEntry& b) {
            return collator.compare(a.text, b.text) < 0;
        });
        values = entries.size();
        persons = entries.empty() ? 0 : PersonsWithValue(*FAMtree, emLastnames, entries.front()).size();
    }
    state.counters["persons"] = double(FAMtree->INDIviduals->count());
    state.counters["surnames"] = double(values);
    state.counters["listed"] = double(persons);
}
BENCHMARK(BM_SurnameIndex)
    ->Name("value index/surnames")
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int result = tuvo::bench::runBenchmarks(argc, argv);
    FreeFamTree();
    return result;
}
