// Speed of the surname suggestions of the type-ahead fields over a generated tree of
// 1,000,000 persons: a prefix that matches many persons ends the walk early; a prefix that
// matches nobody walks every person, which is the case the user waits for longest.
#include "bench/GeneratedTree.h"
#include "model/Completion.h"
#include "model/Individual.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringList>

namespace {

using namespace tuvo;

constexpr std::int64_t kPersons = 1'000'000;

class GeneratedTreeFixture {
public:
    GeneratedTreeFixture() { ok = bench::readGeneratedTree(kPersons, file); }
    ~GeneratedTreeFixture()
    {
        FreeFamTree();
        QFile::remove(file.name);
    }
    bench::GeneratedGedcom file;
    bool ok = false;
};

GeneratedTreeFixture& tree()
{
    static GeneratedTreeFixture fixture;
    return fixture;
}

void suggest(benchmark::State& state, const QString& typed)
{
    if (!tree().ok) {
        state.SkipWithError("the generated tree could not be read");
        return;
    }
    QStringList items;
    for (auto _ : state) {
        items.clear();
        BuildLastnameLookup(items, typed);
        benchmark::DoNotOptimize(items);
    }
    state.counters["suggested"] = double(items.size());
    state.counters["persons"] = double(FAMtree->INDIviduals->count());
}

void BM_SurnameSuggestionsCommonPrefix(benchmark::State& state)
{
    const TIndividual* first = tree().ok ? FAMtree->INDIviduals->Items(0) : nullptr;
    suggest(state, first ? first->GetLastName().left(3) : QStringLiteral("Mül"));
}
BENCHMARK(BM_SurnameSuggestionsCommonPrefix)->Unit(benchmark::kMillisecond);

void BM_SurnameSuggestionsNoMatchWalksEveryone(benchmark::State& state)
{
    suggest(state, QStringLiteral("Qxz"));
}
BENCHMARK(BM_SurnameSuggestionsNoMatchWalksEveryone)->Unit(benchmark::kMillisecond);

void BM_SurnameSuggestionsNonAsciiPrefix(benchmark::State& state)
{
    suggest(state, QStringLiteral("Ørs"));
}
BENCHMARK(BM_SurnameSuggestionsNonAsciiPrefix)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
