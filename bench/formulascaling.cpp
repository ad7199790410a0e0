// Scaling of formulas that other people's files may hold: a long run of "&" is parsed and
// evaluated in time and memory in step with its length, its text built in one buffer.
#include "bench/BenchMain.h"
#include "bench/PeakMemory.h"
#include "bench/Scaling.h"
#include "formula/ParserTree.h"

#include <cstdio>

namespace {

// "x" & "x" & ... with `terms` terms, six characters a term as users write them.
QString concatRun(std::int64_t terms)
{
    return QStringLiteral("\"x\"") + QStringLiteral(" & \"x\"").repeated(terms - 1);
}

QString parseAndEvaluate(const QString& text)
{
    tuvo::TParserTree formula(text);
    formula.Evaluate();
    return formula.GetValueStr();
}

TUVO_SCALING("formula/concat-run", 2000, 3, [](std::int64_t n) {
    const QString text = concatRun(n);
    return [text] { benchmark::DoNotOptimize(parseAndEvaluate(text).size()); };
});

// The peak memory of parsing and evaluating runs of a thousand to a million terms; the
// value of the longest is a million characters, the most a text value may hold.
void BM_ConcatRunPeakMemory(benchmark::State& state)
{
    const std::int64_t terms = state.range(0);
    const QString text = concatRun(terms);
    long peakKb = 0;
    qsizetype length = 0;
    for (auto _ : state) {
        const long before = tuvo::bench::statusKb("VmRSS:");
        tuvo::bench::resetPeakMemory();
        length = parseAndEvaluate(text).size();
        peakKb = tuvo::bench::peakMemoryKb() - before;
    }
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
    state.counters["value_chars"] = double(length);
    std::printf("memory formula/concat-run: %lld terms -> %.1f MB above the start\n",
                static_cast<long long>(terms), double(peakKb) / 1024.0);
    std::fflush(stdout);
}
BENCHMARK(BM_ConcatRunPeakMemory)
    ->Arg(1'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return tuvo::bench::runBenchmarks(argc, argv);
}
