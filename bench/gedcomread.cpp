// Speed and memory of opening a GEDCOM file: the whole read (lines, record readers and the
// passes after reading) of generated files of 100,000 and 1,000,000 persons, with the
// time of each pass after reading and the peak memory of the read.
#include "bench/GeneratedGedcom.h"
#include "bench/PeakMemory.h"
#include "gedcom/AfterReading.h"
#include "gedcom/GedcomReader.h"
#include "model/FamTree.h"
#include "model/ImportXref.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <map>

namespace {

std::map<std::int64_t, tuvo::bench::GeneratedGedcom> g_files;

void BM_ReadGedcom(benchmark::State& state)
{
    const tuvo::bench::GeneratedGedcom& file = g_files[state.range(0)];
    std::map<QString, double> passSeconds;
    long peakKb = 0;
    int individuals = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tuvo::NewFamTree();
        tuvo::bench::resetPeakMemory();
        state.ResumeTiming();
        tuvo::TGedcomReadOptions options;
        options.filename = file.name;
        options.ExceptionsToNotesSetting = tuvo::etnNoNotes;
        const tuvo::TGedcomReadResult result = tuvo::READgedcomFile(options);
        state.PauseTiming();
        if (!result.ok()) {
            state.SkipWithError("the generated file could not be read");
            break;
        }
        peakKb = std::max(peakKb, tuvo::bench::peakMemoryKb());
        individuals = tuvo::FAMtree->INDIviduals->count();
        for (const auto& [pass, seconds] : tuvo::LastAfterReadingTimes().passes)
            passSeconds[pass] += seconds;
        tuvo::FreeFamTree();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * file.bytes);
    state.counters["file_MB"] = double(file.bytes) / 1e6;
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
    state.counters["persons"] = individuals;
    for (const auto& [pass, seconds] : passSeconds) {
        QString key = QStringLiteral("pass_") + pass;
        key.replace(QLatin1Char(' '), QLatin1Char('_'));
        state.counters[key.toStdString()] =
            seconds / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    }
}
BENCHMARK(BM_ReadGedcom)->Arg(100000)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ReadGedcom)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the private temp folder is found through Qt
    // TUVO_PASS_WORKERS sets how many threads help the passes after reading (0: none).
    if (qEnvironmentVariableIsSet("TUVO_PASS_WORKERS"))
        tuvo::SetPassWorkers(qEnvironmentVariableIntValue("TUVO_PASS_WORKERS"));
    if (!tuvo::bench::startGedcomBenchmarks(argc, argv))
        return 1;
    bool generated = false;
    try {
        generated = tuvo::bench::generateTempGedcom(100000, g_files[100000])
                    && tuvo::bench::generateTempGedcom(1000000, g_files[1000000]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    if (generated)
        benchmark::RunSpecifiedBenchmarks();
    else
        std::fprintf(stderr, "cannot write the benchmark files\n");
    for (const auto& [persons, file] : g_files)
        QFile::remove(file.name);
    benchmark::Shutdown();
    return generated ? 0 : 1;
}
