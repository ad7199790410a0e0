// Speed of the synthetic GEDCOM generator that the other benchmarks read their files from.
#include "tools/generator/GedcomGenerator.h"

#include <benchmark/benchmark.h>

// Generates the text for the given number of persons and hands each piece to a callback that drops
// it, so no file writing is timed.
static void BM_GenerateGedcom(benchmark::State& state)
{
    tuvo::tools::GeneratorOptions options;
    options.persons = state.range(0);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        tuvo::tools::GeneratorCounts counts;
        tuvo::tools::generateGedcom(
            options, [](std::string_view s) { benchmark::DoNotOptimize(s.data()); return true; }, &counts);
        bytes += counts.bytes;
    }
    state.SetBytesProcessed(bytes);
    // The library divides this total by the elapsed time: 10 iterations of 100,000 persons in 2 s
    // give 500,000 per second.
    state.counters["persons/s"] = benchmark::Counter(double(state.iterations() * state.range(0)),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GenerateGedcom)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
