// Speed of the 8-bit GEDCOM line input: reading and splitting every line of a generated
// 100,000-person file.
#include "bench/GeneratedGedcom.h"
#include "model/StringTools.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

tuvo::bench::GeneratedGedcom g_file;

void BM_ReadAndSplitLines(benchmark::State& state)
{
    std::int64_t lines = 0;
    for (auto _ : state) {
        tuvo::TFILE f;
        if (!f.open(g_file.name)) {
            state.SkipWithError("cannot open the generated file");
            return;
        }
        tuvo::TLineBuffer line;
        while (tuvo::GETline8asm(f, line)) {
            int level = 0;
            char* key = nullptr;
            char* value = nullptr;
            tuvo::SplitLine8asm(line.line, level, key, value);
            benchmark::DoNotOptimize(level);
            benchmark::DoNotOptimize(key);
            benchmark::DoNotOptimize(value);
            ++lines;
        }
    }
    state.SetBytesProcessed(state.iterations() * g_file.bytes);
    state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadAndSplitLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the private temp folder is found through Qt
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bool generated = false;
    try {
        generated = tuvo::bench::generateTempGedcom(100000, g_file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    if (!generated) {
        std::fprintf(stderr, "cannot write the benchmark file\n");
        if (!g_file.name.isEmpty())
            QFile::remove(g_file.name);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QFile::remove(g_file.name);
    return 0;
}
