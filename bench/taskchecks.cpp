// Speed of the research-task checks over a whole tree: 100,000 persons in families of
// parents and three children, 10,000 of them with a death before the birth, so that a run
// keeps 10,000 automatic tasks up to date (each failing person looks its task up, and
// every open task is checked once more at the end of the run).
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Name.h"
#include "model/Task.h"
#include "model/TaskCheck.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

using namespace tuvo;

constexpr int kPersons = 100'000;

TEvent* addDatedEvent(TRecordWithEvents* owner, TEventCode code, int day, int month, int year)
{
    auto* e = new TEvent(code);
    e->FDate.day = std::uint16_t(day);
    e->FDate.month = std::uint16_t(month);
    e->FDate.year = std::uint16_t(year);
    e->entrynum = owner->EventCount() + 1;
    owner->AddEvent(e);
    return e;
}

TIndividual* addPerson(int number, TGender sex, int birthYear, bool implausible = false)
{
    auto* p = new TIndividual();
    auto* name = new TName();
    name->FFirstName = QByteArray("Given") + QByteArray::number(number % 97);
    name->FLastName = QByteArray("Family") + QByteArray::number(number % 1013);
    p->NameAdd(name);
    p->Fsex = sex;
    addDatedEvent(p, evBIRT, 1 + number % 28, 1 + number % 12, birthYear);
    // Died "before" being born: rule 1000 makes a task for the person.
    const int deathYear = implausible ? birthYear - 5 : birthYear + 60;
    addDatedEvent(p, evDEAT, 1 + number % 28, 1 + number % 12, deathYear);
    return p;
}

// Couples with three children each.
void buildTree()
{
    NewFamTree();
    FAMtree->BeginLoading();
    int number = 0;
    while (number < kPersons) {
        const int year = 1800 + (number / 1000) % 100;
        TIndividual* father = addPerson(number++, male, year);
        TIndividual* mother = addPerson(number++, female, year + 2);
        auto* family = new TFamily();
        family->Husband = father;
        family->Wife = mother;
        father->Marriages().Add(family);
        mother->Marriages().Add(family);
        addDatedEvent(family, evMARR, 1, 6, year + 25);
        for (int c = 0; c < 3 && number < kPersons; ++c) {
            // One child in six has the implausible dates (children have no children of
            // their own here, so no other rule fails because of them).
            const bool implausible = (number / 5 * 3 + c) % 6 == 0;
            TIndividual* child = addPerson(number++, c % 2 ? male : female, year + 27 + 2 * c, implausible);
            family->Children.Add(child, csGenetic, csGenetic);
            child->ChildOfFamilies.Add(family);
        }
    }
    FAMtree->EndLoading();
}

// Both runs report the tasks and the rate the same way and leave nothing behind.
void reportAndFree(benchmark::State& state)
{
    state.counters["tasks"] = double(FAMtree->TASKs->count());
    state.counters["persons/s"] =
        benchmark::Counter(double(state.iterations()) * kPersons, benchmark::Counter::kIsRate);
    FreeFamTree();
    FreeTaskChecks();
}

// The first run over the tree: every task is new.
void BM_RunForTreeFirstRun(benchmark::State& state)
{
    InitTaskChecks();
    for (auto _ : state) {
        state.PauseTiming();
        buildTree();
        state.ResumeTiming();
        benchmark::DoNotOptimize(TaskChecks.RunForTree());
    }
    reportAndFree(state);
}
BENCHMARK(BM_RunForTreeFirstRun)->Unit(benchmark::kMillisecond);

// Later runs: the 10,000 tasks exist, are found and refreshed, and are re-checked.
void BM_RunForTreeWithTasks(benchmark::State& state)
{
    InitTaskChecks();
    buildTree();
    TaskChecks.RunForTree();
    for (auto _ : state)
        benchmark::DoNotOptimize(TaskChecks.RunForTree());
    reportAndFree(state);
}
BENCHMARK(BM_RunForTreeWithTasks)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
