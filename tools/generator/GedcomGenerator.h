#pragma once

#include <QIODevice>

#include <cstdint>
#include <functional>
#include <string_view>

namespace tuvo::tools {

// Writes large, realistic, deterministic GEDCOM 5.5.1 files (UTF-8) for benchmarks and
// samples: a population that grows generation by generation, with names in several
// languages, events dated in every form GEDCOM knows, places, occupations, inline and
// shared notes, sources with citations, repositories and media links.
struct GeneratorOptions {
    std::int64_t persons = 1000;
    std::uint64_t seed = 1;
    bool crlf = true; // the line ends most producers write
    // 0: the population grows from founders, generation by generation. More: the first person's
    // ancestors over that many generations instead (each parent known with a chance of 9 in 10,
    // brothers and sisters beside them), up to `persons` persons: a tree of many ancestors.
    int ancestorGenerations = 0;
};

struct GeneratorCounts {
    std::int64_t individuals = 0;
    std::int64_t families = 0;
    std::int64_t sources = 0;
    std::int64_t repositories = 0;
    std::int64_t notes = 0;
    std::int64_t media = 0;
    std::int64_t bytes = 0;
};

// Receives the file in pieces; returns false to stop (a write error).
using GeneratorSink = std::function<bool(std::string_view)>;

// Returns false when the sink stopped the output.
bool generateGedcom(const GeneratorOptions& options, const GeneratorSink& sink,
                    GeneratorCounts* counts = nullptr);
// The same into an open device; false when a write fails.
bool generateGedcomInto(const GeneratorOptions& options, QIODevice& device,
                        GeneratorCounts* counts = nullptr);

// A small deterministic generator of random numbers whose sequence is the same on every
// platform and library (the standard distributions are not).
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next();
    // A number in [0, bound); bound > 0.
    std::uint32_t below(std::uint32_t bound);
    // A number in [low, high].
    int between(int low, int high);
    // True with the given probability in percent.
    bool chance(int percent) { return below(100) < static_cast<std::uint32_t>(percent); }

private:
    std::uint64_t m_state;
};

} // namespace tuvo::tools
