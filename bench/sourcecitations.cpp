// The source editor's citation list for a source that each of 100,000 persons cites (one
// row per person, with a page on every other one): collecting and sorting the rows, and
// filling the editor's list with them.
#include "records/sources/SourceCitations.h"
#include "bench/BenchMain.h"
#include "controls/WexoListBox.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/Name.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "records/sources/EditSourceForm.h"
#include "records/sources/SourceCitationPane.h"
#include "settings/Language.h"

#include <QApplication>
#include <QListWidget>

namespace {

using namespace tuvo;

constexpr int kPersons = 100'000;

TSource* citedByEverybody()
{
    static TSource* source = nullptr;
    if (source)
        return source;
    NewFamTree();
    FAMtree->BeginLoading();
    source = new TSource;
    source->Abbr = QStringLiteral("Census");
    static const char* const surnames[] = {"Smith",  "Miller", "Brown",  "Wagner",
                                           "Becker", "Lee",    "Nguyen", "Garcia"};
    for (int i = 0; i < kPersons; ++i) {
        auto* person = new TIndividual;
        auto* name = new TName;
        name->FFirstName = QByteArray("Given") + QByteArray::number(i * 7919 % kPersons);
        name->FLastName = surnames[i % 8];
        person->NameAdd(name);
        auto* cit = new TSourceCit;
        cit->SetSource(source);
        if (i % 2)
            cit->page = QString::number(i % 500);
        person->AddSourceCit(cit);
    }
    FAMtree->EndLoading();
    return source;
}

void BM_CollectRows(benchmark::State& state)
{
    const TSource* source = citedByEverybody();
    std::size_t rows = 0;
    for (auto _ : state)
        rows = CollectSourceCits(source).size();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_CollectRows)->Name("citation rows/100000 persons")->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EditorList(benchmark::State& state)
{
    TSource* source = citedByEverybody();
    TEditSourceForm editor;
    editor.src = source;
    for (auto _ : state)
        editor.Citations->BuildSourceCits();
    state.counters["rows"] = double(editor.Citations->ListSourceCits->count());
}
BENCHMARK(BM_EditorList)
    ->Name("source editor citation list/100000 persons")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    tuvo::bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    setLanguage(lngENGLISH);
    const int result = tuvo::bench::runBenchmarks(argc, argv);
    FreeFamTree();
    return result;
}
