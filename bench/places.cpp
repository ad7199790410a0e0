// The places window over a generated family file of 1,000,000 persons: filling it (every
// event's place with its person, names in any case joined, sorted and listed), the same
// under a search, and the place-name suggestions of a type-ahead field that walk every
// event because nothing matches.
#include "bench/BenchMain.h"
#include "bench/GeneratedTree.h"
#include "records/places/LocationsForm.h"
#include "records/places/PlaceNames.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>

namespace {

using namespace tuvo;

constexpr std::int64_t kPersons = 1'000'000;

bool tree()
{
    static const bool ok = [] {
        bench::GeneratedGedcom file;
        const bool read = bench::readGeneratedTree(kPersons, file);
        QFile::remove(file.name);
        return read;
    }();
    return ok;
}

void fillWindow(benchmark::State& state, const QString& search)
{
    if (!tree()) {
        state.SkipWithError("the generated tree could not be read");
        return;
    }
    TLocationsForm form(nullptr);
    form.Edit1->setText(search);
    form.show();
    QApplication::processEvents();
    for (auto _ : state)
        form.Rebuild();
    state.counters["places"] = double(form.placeNames().count());
    state.counters["persons"] = double(FAMtree->INDIviduals->count());
}

void BM_PlacesWindowFill(benchmark::State& state)
{
    fillWindow(state, {});
}
BENCHMARK(BM_PlacesWindowFill)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlacesWindowSearch(benchmark::State& state)
{
    fillWindow(state, QStringLiteral("a"));
}
BENCHMARK(BM_PlacesWindowSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlaceSuggestionsNoMatchWalksEveryEvent(benchmark::State& state)
{
    if (!tree()) {
        state.SkipWithError("the generated tree could not be read");
        return;
    }
    QStringList items;
    for (auto _ : state) {
        items.clear();
        BuildLocationLookup(items, QStringLiteral("Qxz"));
        benchmark::DoNotOptimize(items);
    }
}
BENCHMARK(BM_PlaceSuggestionsNoMatchWalksEveryEvent)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    const int result = bench::runBenchmarks(argc, argv);
    FreeFamTree();
    return result;
}
