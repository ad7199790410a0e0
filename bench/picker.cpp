// The person picker over generated family files: listing everybody and listing under a
// surname condition (the filter, the locale's sort keys and the sort) for 100,000 and
// 1,000,000 persons, and "All Relatives" marked from one person with parents among 100,000.
#include "bench/BenchMain.h"
#include "bench/GeneratedTree.h"
#include "formula/ParserTree.h"
#include "model/Individual.h"
#include "model/PersonPickerList.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>

namespace {

using namespace tuvo;

// Both captures below share this body, and the last capture argument chooses between everybody and
// one surname. The condition is built once before the loop, so the runs time the fill alone and
// not the building of the condition.
void BM_PickerFill(benchmark::State& state, bool bySurname)
{
    // SkipWithError does not leave the function, so the return is needed to keep the code below
    // from using a tree that was not read.
    if (!bench::generatedTreeOf(state.range(0))) {
        state.SkipWithError("the family file could not be generated or read");
        return;
    }
    std::unique_ptr<TParserTree> condition;
    if (bySurname) {
        // The surname comes from the person in the middle of the list, index 50,000 of 100,000, so
        // the condition names one that occurs in the tree.
        const QString surname = FAMtree->INDIviduals->Items(FAMtree->INDIviduals->count() / 2)->GetLastName();
        condition = std::make_unique<TParserTree>(QStringLiteral("LASTNAME = \"%1\"").arg(surname));
    } else {
        condition = std::make_unique<TParserTree>(QStringLiteral("NAMEMATCH(\"\")"));
    }
    TPersonPickerList list;
    for (auto _ : state) {
        // The list gets a bare pointer; condition is declared before list and therefore outlives
        // it.
        list.fill(FAMtree, condition.get());
        benchmark::DoNotOptimize(list.count());
    }
    state.counters["persons"] = double(FAMtree->INDIviduals->count());
    state.counters["rows"] = list.count();
}
BENCHMARK_CAPTURE(BM_PickerFill, everybody, false)
    ->Name("picker fill/everybody")
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_PickerFill, surname, true)
    ->Name("picker fill/surname condition")
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_AllRelatives(benchmark::State& state)
{
    if (!bench::generatedTreeOf(100'000)) {
        state.SkipWithError("the family file could not be generated or read");
        return;
    }
    TPersonPickerList list;
    list.fill(FAMtree, nullptr);
    // TagRows takes row numbers, so the person is first turned into its row in the list filled
    // without a condition.
    const int start = list.IndexOfObject(bench::withParents(FAMtree->INDIviduals->count() / 2, 1));
    std::size_t marked = 0;
    for (auto _ : state) {
        const std::vector<bool> rows = TagRows(list, {start}, tagAncestors | tagFullTree);
        // Each run overwrites the number, so the counter shows one run's marks and not the sum of
        // five.
        marked = std::size_t(std::count(rows.begin(), rows.end(), true));
    }
    state.counters["marked"] = double(marked);
}
BENCHMARK(BM_AllRelatives)->Name("All Relatives/100000")->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int result = tuvo::bench::runBenchmarks(argc, argv);
    FreeFamTree();
    return result;
}
