#pragma once

// Scaling checks: does a reader's time grow in step with its input? A reader that rescans
// its input for every character takes a hundred times as long for ten times the input;
// these checks show it as a growth factor.
//
// Each check builds an input of n units, of 10n and (when asked) of 100n, times one reading
// of each (the fastest of several runs taken in turns, so that a busy machine disturbs it
// little), and prints a line such as
//
//     scaling css/unterminated-comments: 20000 -> 1.21 ms, 200000 -> 12.9 ms (x10.7),
//         2000000 -> 131 ms (x10.2); x10.4 per step: within 15x
//
// and the same figures as benchmark counters (ms_n, ms_10n, ms_100n; x_10n and x_100n, the
// growth to that size; x10_mean; within_15x, 1 or 0). The verdict goes by the mean growth
// per tenfold step. Times are the processor time of the reading thread, so that other work
// on a shared machine does not decide the verdict. Building the input is never timed.
//
// Use, in any benchmark program (the program's main runs the registered benchmarks):
//
//     #include "bench/Scaling.h"
//
//     TUVO_SCALING("css/unterminated-comments", 20000, 3, [](std::int64_t n) {
//         const QString text = QStringLiteral("/*").repeated(n);   // the input, untimed
//         return [text] { tuvo::TCSSstylesheet::CreateFromString(text); };   // one reading
//     });
//
// The second argument is the smallest size, the third the number of sizes (2: n and 10n;
// 3: also 100n, where that stays cheap). The function builds the input of the size it is
// given and returns a callable that reads it once; the callable runs several times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <time.h>

namespace tuvo::bench {

// Ten times the input may cost at most this many times the time.
inline constexpr double kScalingLimit = 15.0;

using ScalingRun = std::function<void()>;
using ScalingInput = std::function<ScalingRun(std::int64_t size)>;

// The processor time of the calling thread, page faults included: on a machine busy with
// other work the wall clock of a run grows with the load, this does not.
inline double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Processor seconds of the fastest run of each input. The inputs take turns, one run each a
// round, for at least 3 rounds and more while all rounds so far took under two seconds (at most
// 50): a spell of load on a shared machine (a busy sibling core, a full cache) then slows one
// round of every size, not all runs of one size, and the fastest run of each is an unloaded one.
inline std::vector<double> fastestRuns(const std::vector<ScalingRun>& runs)
{
    std::vector<double> fastest(runs.size(), 1e300);
    double total = 0;
    for (int round = 0; round < 50 && (round < 3 || total < 2.0); ++round) {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const double start = threadSeconds();
            runs[i]();
            const double seconds = threadSeconds() - start;
            fastest[i] = std::min(fastest[i], seconds);
            total += seconds;
        }
    }
    return fastest;
}

struct ScalingResult {
    std::vector<std::int64_t> sizes;
    std::vector<double> seconds;
    std::vector<double> growth; // growth[i]: seconds[i + 1] / seconds[i]
    double meanGrowth = 0;      // per tenfold step, smallest to largest size
    bool within = true;
};

inline ScalingResult measureScaling(const char* name, std::int64_t n, int steps, const ScalingInput& input)
{
    ScalingResult result;
    std::string line = std::string("scaling ") + name + ":";
    std::vector<ScalingRun> runs;
    std::int64_t size = n;
    for (int step = 0; step < steps; ++step, size *= 10) {
        runs.push_back(input(size));
        result.sizes.push_back(size);
    }
    const std::vector<double> fastest = fastestRuns(runs);
    for (int step = 0; step < steps; ++step) {
        const double seconds = fastest[std::size_t(step)];
        size = result.sizes[std::size_t(step)];
        result.seconds.push_back(seconds);
        char part[96];
        std::snprintf(part, sizeof part, "%s %lld -> %.3g ms", step ? "," : "", static_cast<long long>(size),
                      seconds * 1e3);
        line += part;
        if (step > 0) {
            // Below a microsecond the clock says little; such a reading is fast enough.
            const double growth = seconds / std::max(result.seconds[std::size_t(step) - 1], 1e-6);
            result.growth.push_back(growth);
            std::snprintf(part, sizeof part, " (x%.1f)", growth);
            line += part;
        }
    }
    // The verdict goes by the growth per tenfold step from the smallest size to the largest,
    // so that one step disturbed by a busy machine or a cache boundary does not decide it; a
    // reader that rescans its input grows about a hundredfold on every step.
    if (steps > 1) {
        result.meanGrowth =
            std::pow(result.seconds.back() / std::max(result.seconds.front(), 1e-6), 1.0 / double(steps - 1));
        result.within = result.meanGrowth <= kScalingLimit;
        char part[64];
        std::snprintf(part, sizeof part, "; x%.1f per step", result.meanGrowth);
        line += part;
    }
    line += result.within ? ": within 15x" : ": MORE THAN 15x";
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return result;
}

// Registers a check as the benchmark "scaling/<name>", run once.
inline bool registerScaling(const char* name, std::int64_t n, int steps, ScalingInput input)
{
    const std::string benchmarkName = std::string("scaling/") + name;
    benchmark::RegisterBenchmark(benchmarkName.c_str(),
                                 [name, n, steps, input](benchmark::State& state) {
                                     ScalingResult result;
                                     for (auto _ : state)
                                         result = measureScaling(name, n, steps, input);
                                     static const char* const timeNames[] = {"ms_n", "ms_10n", "ms_100n"};
                                     static const char* const growthNames[] = {"x_10n", "x_100n"};
                                     for (std::size_t i = 0; i < result.seconds.size() && i < 3; ++i)
                                         state.counters[timeNames[i]] = result.seconds[i] * 1e3;
                                     for (std::size_t i = 0; i < result.growth.size() && i < 2; ++i)
                                         state.counters[growthNames[i]] = result.growth[i];
                                     state.counters["x10_mean"] = result.meanGrowth;
                                     state.counters["within_15x"] = result.within ? 1 : 0;
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return true;
}

} // namespace tuvo::bench

#define TUVO_SCALING_JOIN2(a, b) a##b
#define TUVO_SCALING_JOIN(a, b) TUVO_SCALING_JOIN2(a, b)
// Registers a scaling check at start-up; see the top of this file.
#define TUVO_SCALING(name, n, steps, ...)                                                                    \
    [[maybe_unused]] static const bool TUVO_SCALING_JOIN(tuvoScaling_, __LINE__) =                           \
        ::tuvo::bench::registerScaling(name, n, steps, __VA_ARGS__)
