// The duplicate search over a generated family file of 100,000 persons into which one
// person in a hundred was copied once more, with the same name and sex and a birth a few
// years off: the similar search over the whole tree, the sorting of the couples it found,
// and the same-UID pairs.
#include "bench/BenchMain.h"
#include "bench/GeneratedTree.h"
#include "model/Event.h"
#include "model/IDMergeList.h"
#include "model/Individual.h"
#include "model/Name.h"
#include "model/merge/SimilarSearch.h"
#include "tools/generator/GedcomGenerator.h"

#include <QCoreApplication>
#include <QFile>

namespace {

using namespace tuvo;

constexpr std::int64_t kPersons = 100'000;

// Copies one person in a hundred; the copy's birth lies up to four years off the original's.
int plantNearCopies()
{
    tools::SplitMix64 random(47);
    const int count = FAMtree->INDIviduals->count();
    int planted = 0;
    for (int i = 0; i < count / 100; ++i) {
        const TIndividual* original = (*FAMtree->INDIviduals)[int(random.below(std::uint32_t(count)))];
        const TName* name = original->NameGet(0);
        if (!name)
            continue;
        auto* copy = new TIndividual();
        auto* copiedName = new TName();
        copiedName->FFirstName = name->FFirstName;
        copiedName->FLastName = name->FLastName;
        copy->NameAdd(copiedName);
        copy->Fsex = original->Fsex;
        if (const TEvent* birth = original->FindPrimary(evBIRT); birth && birth->FDate.year != 0) {
            auto* copiedBirth = new TEvent(evBIRT);
            copiedBirth->FDate.SetGEDstr(QString::number(int(birth->FDate.year) + random.between(-4, 4)));
            copy->AddEvent(copiedBirth);
        }
        ++planted;
    }
    return planted;
}

bool treeWithCopies(int& planted)
{
    static int copies = -1;
    if (copies >= 0 && FAMtree) {
        planted = copies;
        return true;
    }
    bench::GeneratedGedcom file;
    const bool ok = bench::readGeneratedTree(kPersons, file);
    QFile::remove(file.name);
    if (!ok)
        return false;
    copies = planted = plantNearCopies();
    return true;
}

void BM_SimilarSearch(benchmark::State& state)
{
    int planted = 0;
    if (!treeWithCopies(planted)) {
        state.SkipWithError("the family file could not be generated or read");
        return;
    }
    std::size_t couples = 0;
    for (auto _ : state) {
        TMergeList list;
        CreateSimilarMergeList(*FAMtree, list);
        couples = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["persons"] = double(FAMtree->INDIviduals->count());
    state.counters["planted"] = planted;
    state.counters["couples"] = double(couples);
}
BENCHMARK(BM_SimilarSearch)->Name("similar search/100000 + 1% copies")->Unit(benchmark::kMillisecond)->Iterations(3);

// The couples in the order the search window lists them (names with dates compared last).
void BM_SortCouples(benchmark::State& state)
{
    int planted = 0;
    if (!treeWithCopies(planted)) {
        state.SkipWithError("the family file could not be generated or read");
        return;
    }
    TMergeList found;
    CreateSimilarMergeList(*FAMtree, found);
    for (auto _ : state) {
        state.PauseTiming();
        TMergeList list = found;
        state.ResumeTiming();
        SortMergeList(list);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["couples"] = double(found.size());
}
BENCHMARK(BM_SortCouples)
    ->Name("sorting the couples/100000 + 1% copies")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_SameUidPairs(benchmark::State& state)
{
    int planted = 0;
    if (!treeWithCopies(planted)) {
        state.SkipWithError("the family file could not be generated or read");
        return;
    }
    for (auto _ : state) {
        TMergeList list;
        CreateIDMergeList(*FAMtree, list);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_SameUidPairs)->Name("same-UID pairs/100000")->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int result = tuvo::bench::runBenchmarks(argc, argv);
    FreeFamTree();
    return result;
}
