// Speed of the suggestions of the type-ahead fields over generated trees: the surnames over
// 1,000,000 persons, where a prefix that matches many persons ends the walk early and a
// prefix that matches nobody walks every person, which is the case the user waits for
// longest; and the event editor's type and cause suggestions, which walk every event of
// every person when nothing matches, over 100,000 and 1,000,000 persons.
#include "bench/GeneratedTree.h"
#include "model/Completion.h"
#include "model/EventCompletion.h"
#include "model/Individual.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringList>

namespace {

using namespace tuvo;

constexpr std::int64_t kPersons = 1'000'000;

class GeneratedTreeFixture {
public:
    explicit GeneratedTreeFixture(std::int64_t persons) : persons(persons)
    {
        ok = bench::readGeneratedTree(persons, file);
    }
    ~GeneratedTreeFixture()
    {
        FreeFamTree();
        QFile::remove(file.name);
    }
    std::int64_t persons;
    bench::GeneratedGedcom file;
    bool ok = false;
};

// The open tree, of the size asked for: another size frees it and reads a new one.
GeneratedTreeFixture& tree(std::int64_t persons = kPersons)
{
    static std::unique_ptr<GeneratedTreeFixture> fixture;
    if (!fixture || fixture->persons != persons) {
        fixture.reset();
        fixture = std::make_unique<GeneratedTreeFixture>(persons);
    }
    return *fixture;
}

// A person's occupation type or death cause that no event has: every event of every person
// is looked at.
void eventTexts(benchmark::State& state, TEventCode code,
                void (*build)(QStringList&, TEventCode, const TRecord*, const QString&))
{
    if (!tree(state.range(0)).ok) {
        state.SkipWithError("the generated tree could not be read");
        return;
    }
    const TRecord* owner = FAMtree->INDIviduals->Items(0);
    QStringList items;
    for (auto _ : state) {
        items.clear();
        build(items, code, owner, QStringLiteral("Qxz"));
        benchmark::DoNotOptimize(items);
    }
    state.counters["persons"] = double(FAMtree->INDIviduals->count());
}

void BM_EventTypeSuggestionsWalkEveryEvent(benchmark::State& state)
{
    eventTexts(state, evOCCU, EventTypeBuildItems);
}
BENCHMARK(BM_EventTypeSuggestionsWalkEveryEvent)->Arg(100'000)->Arg(kPersons)->Unit(benchmark::kMillisecond);

void BM_CauseSuggestionsWalkEveryEvent(benchmark::State& state)
{
    eventTexts(state, evDEAT, CauseBuildItems);
}
BENCHMARK(BM_CauseSuggestionsWalkEveryEvent)->Arg(kPersons)->Unit(benchmark::kMillisecond);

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
