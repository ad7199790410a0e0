// The export of a part of a generated tree of 100,000 persons, as the export wizard and
// tuvo-cli export make it: the relatives of a person in the middle of the list marked and
// written, and the ancestors of the last person with parents the generator wrote (one of the
// youngest).
//
// Prints a verdict line per case: at most 1.5 s for the relatives, 0.5 s for the ancestors.
#include "bench/GeneratedTree.h"
#include "gedcom/ExportWriting.h"
#include "gedcom/GedcomReader.h"
#include "model/FamTree.h"
#include "model/Individual.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

using namespace tuvo;

bench::GeneratedGedcom g_file;
QString g_out;

void exportCase(benchmark::State& state, const char* label, void (*select)(TIndividual*), TIndividual* start,
                double limitSeconds)
{
    double best = 1e9;
    int persons = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        FAMtree->ClearAllTagsForExport();
        select(start);
        CreateGedcom(g_out, TExportOptions(), WRITEgedcomFile, nullptr, &persons);
        best = std::min(best, double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["persons"] = persons;
    std::printf("verdict %s: %.3f s for %d persons (limit %.1f s) %s\n", label, best, persons, limitSeconds,
                best <= limitSeconds ? "ok" : "TOO SLOW");
}

void BM_ExportRelatives(benchmark::State& state)
{
    exportCase(state, "relatives", ExportRelatives, bench::withParents(FAMtree->INDIviduals->count() / 2, 1), 1.5);
}

void BM_ExportAncestorsOfYoungest(benchmark::State& state)
{
    exportCase(state, "ancestors of the youngest", ExportAncestors,
               bench::withParents(FAMtree->INDIviduals->count() - 1, -1), 0.5);
}

BENCHMARK(BM_ExportRelatives)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportAncestorsOfYoungest)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the private temp folder is found through Qt
    if (!bench::startGedcomBenchmarks(argc, argv))
        return 1;
    bool ready = bench::generateTempGedcom(100000, g_file);
    if (ready) {
        NewFamTree();
        TGedcomReadOptions options;
        options.filename = g_file.name;
        options.ExceptionsToNotesSetting = etnNoNotes;
        ready = READgedcomFile(options).ok() && FAMtree->INDIviduals->count() > 0;
        g_out = g_file.name + QStringLiteral("-export.ged");
    }
    if (ready)
        benchmark::RunSpecifiedBenchmarks();
    else
        std::fprintf(stderr, "cannot make or read the benchmark file\n");
    FreeFamTree();
    for (const QString& file : {g_file.name, g_out, g_out + QStringLiteral(".backup")})
        QFile::remove(file);
    benchmark::Shutdown();
    return ready ? 0 : 1;
}
