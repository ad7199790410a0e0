// Speed of the 8-bit GEDCOM line input: reading and splitting every line of a generated
// 100,000-person file.
#include "model/StringTools.h"
#include "tools/generator/GedcomGenerator.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

QString g_fileName;
std::int64_t g_fileBytes = 0;

bool generateFile()
{
    g_fileName = tuvo::CreateTempFile();
    QFile file(g_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    tuvo::tools::GeneratorOptions options;
    options.persons = 100000;
    tuvo::tools::GeneratorCounts counts;
    const bool ok = tuvo::tools::generateGedcom(
        options,
        [&](std::string_view piece) {
            return file.write(piece.data(), qint64(piece.size())) == qint64(piece.size());
        },
        &counts);
    g_fileBytes = counts.bytes;
    return ok && file.flush();
}

void BM_ReadAndSplitLines(benchmark::State& state)
{
    std::int64_t lines = 0;
    for (auto _ : state) {
        tuvo::TFILE f;
        if (!f.open(g_fileName)) {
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
    state.SetBytesProcessed(state.iterations() * g_fileBytes);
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
        generated = generateFile();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    if (!generated) {
        std::fprintf(stderr, "cannot write the benchmark file\n");
        if (!g_fileName.isEmpty())
            QFile::remove(g_fileName);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QFile::remove(g_fileName);
    return 0;
}
