// Descendant and ancestor trees of real shape in the Glow design, written to SVG and PDF:
// persons of a generated family file (varied names, dates, places and occupations), so
// that the boxes come in many sizes and few of them share a picture. The same tree is
// written in the Standard design beside it.
//
// Each case prints the boxes, the time in both designs and two verdicts: at most 5 s per
// 1,000 Glow boxes, and the Glow design at most 3 times as slow as the Standard one. Each
// design is written a few times, in turns, and judged on its fastest run (the Standard tree
// takes a few hundredths of a second, so one disturbed run would swing the ratio); the first
// run of each, with fresh memory and threads started, is printed on a line of its own.

#include "bench/BenchMain.h"
#include "bench/GeneratedTree.h"
#include "charts/output/GraphOutput.h"
#include "charts/output/OutputExport.h"
#include "charts/output/OutputFactory.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/draw/PictureRaster.h"
#include "layout/export/FileShadow.h"
#include "layout/export/ShadowsAhead.h"
#include "layout/fonts/FontService.h"
#include "layout/template/BuiltInFrames.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <sys/resource.h>

namespace {

using namespace tuvo;

constexpr std::int64_t kPersons = 20'000;
// The ancestor trees come from a family of many generations back from its first person, each
// parent known with a chance of 9 in 10: some hundred ancestors, with gaps as real research
// leaves them, in the same varied names, dates and places.
constexpr int kAncestorGenerations = 10;
constexpr std::int64_t kPedigreePersons = 5'000;
constexpr double kLimitSecondsPer1000 = 5;
constexpr double kLimitGlowToStandard = 3;
// How many times each design is written.
constexpr int kRuns = 3;
// The tree looked for: as near this many boxes as the family gives, no more.
constexpr int kWantedBoxes = 1000;

const QString glowLayout = QStringLiteral(TUVO_SOURCE_DIR "/resources/layouts/Glow_TuvoChartLayout");
const QString standardLayout = QStringLiteral(TUVO_SOURCE_DIR "/resources/layouts/Standard_TuvoChartLayout");

// The tree with its layout loaded, as a chart window has it before it builds.
std::unique_ptr<TGraphOutput> treeWithLayout(TGraphType kind, TIndividual* person, const QString& layout,
                                             TMeasureCanvas& measure)
{
    TIndividual* const persons[] = {person};
    QString diagnostic;
    std::unique_ptr<TGraphOutput> output = CreateGraphOutput(kind, persons, {}, nullptr, &diagnostic);
    if (!output || !output->LoadLayoutFromXMLFile(layout))
        return nullptr;
    output->measurecanvas = &measure;
    return output;
}

std::unique_ptr<TGraphOutput> builtTree(TGraphType kind, TIndividual* person, const QString& layout,
                                        TMeasureCanvas& measure)
{
    auto output = treeWithLayout(kind, person, layout, measure);
    if (output) {
        output->Throw();
        output->Build();
    }
    return output;
}

int boxCount(TGraphOutput& output)
{
    int boxes = 0;
    if (auto* tree = dynamic_cast<TGraphTree*>(&output))
        for (int g = tree->genmin; g <= tree->genmax; ++g)
            boxes += tree->row(g).Count();
    return boxes;
}

// The person of the generated family whose tree of that kind comes nearest the wanted size
// without passing it: among every 20th person for descendants (the oldest have the most), the
// first persons for ancestors (the family of many generations has them).
TIndividual* pickPerson(TGraphType kind, TMeasureCanvas& measure)
{
    TIndividual* best = nullptr;
    int bestBoxes = 0;
    const TIndividuals& persons = *FAMtree->INDIviduals;
    const int end = kind == gtAncestors ? std::min(persons.count(), 10) : persons.count();
    for (int i = 0; i < end; i += kind == gtAncestors ? 1 : 20) {
        auto output = builtTree(kind, persons[i], standardLayout, measure);
        const int boxes = output ? boxCount(*output) : 0;
        if (boxes <= kWantedBoxes && boxes > bestBoxes) {
            best = persons[i];
            bestBoxes = boxes;
        }
    }
    return best;
}

// The processor time of the process, in seconds, the export's worker threads with it: on a
// busy machine steadier than the clock.
double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The processor time of the calling thread alone (the writer's), in seconds.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The page faults of the process so far: each a page of memory touched for the first time (with
// transparent huge pages, up to 2 MB of fresh memory cleared by the kernel).
long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

struct ProcessorTime {
    double process = 0; // every thread's
    double writer = 0;  // the thread that writes the file
    long faults = 0;    // the process's page faults in the same time
};

// The figures of one design over its runs: the first, and the least of each over all runs.
struct DesignRuns {
    int runs = 0;
    bool failed = false;
    double firstSeconds = 0;
    ProcessorTime firstCpu;
    double seconds = 0;
    ProcessorTime cpu;

    void add(double runSeconds, const ProcessorTime& runCpu)
    {
        if (runSeconds < 0) {
            failed = true;
            return;
        }
        if (runs++ == 0) {
            firstSeconds = seconds = runSeconds;
            firstCpu = cpu = runCpu;
            return;
        }
        seconds = std::min(seconds, runSeconds);
        cpu.process = std::min(cpu.process, runCpu.process);
        cpu.writer = std::min(cpu.writer, runCpu.writer);
        cpu.faults = std::min(cpu.faults, runCpu.faults);
    }
};

double ratioOf(double glow, double standard)
{
    return standard > 0 ? glow / standard : 0;
}

// Seconds to build the tree, lay it out and write it in the layout's design, from pictures
// made anew; *cpu receives the processor seconds of the same work.
double writeSeconds(TGraphType kind, TIndividual* person, const QString& layout, const QString& path,
                    TMeasureCanvas& measure, int* boxes, ProcessorTime* cpu)
{
    ClearScaledPictureCache();
    ClearFrameMaskCache();
    auto output = treeWithLayout(kind, person, layout, measure);
    if (!output)
        return -1;
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = processSeconds();
    const double writerStart = threadSeconds();
    const long faultsStart = pageFaults();
    output->Throw();
    output->Build();
    output->StartPagination();
    PrepareAllPages(*output);
    *boxes = boxCount(*output);
    const TExportResult result = SaveOutput(*output, path);
    const double seconds = clock.nsecsElapsed() / 1e9;
    cpu->process = processSeconds() - cpuStart;
    cpu->writer = threadSeconds() - writerStart;
    cpu->faults = pageFaults() - faultsStart;
    // With TUVO_GLOWTREES_KEEP naming a folder, each file written stays there, so that the
    // files of two builds can be compared byte for byte.
    const QString keep = qEnvironmentVariable("TUVO_GLOWTREES_KEEP");
    if (result.written && !keep.isEmpty()) {
        const QString kept =
            QDir(keep).filePath(QStringLiteral("%1-%2.%3")
                                    .arg(QLatin1String(kind == gtDescendants ? "descendants" : "ancestors"),
                                         QFileInfo(layout).baseName(), QFileInfo(path).suffix()));
        QFile::remove(kept);
        QFile::copy(path, kept);
    }
    return result.written ? seconds : -1;
}

void BM_GlowRealTree(benchmark::State& state, TGraphType kind, const char* suffix)
{
    RegisterBuiltInFrames();
    InstallOutputPageReader();
    RegisterTreeKinds();
    const bool ancestors = kind == gtAncestors;
    if (!bench::generatedTreeOf(ancestors ? kPedigreePersons : kPersons,
                                ancestors ? kAncestorGenerations : 0)) {
        state.SkipWithError("the family file could not be generated or read");
        return;
    }
    const auto measure = TMeasureCanvas::forFontService(fontService());
    TIndividual* person = pickPerson(kind, *measure);
    if (!person) {
        state.SkipWithError("no person with such a tree");
        return;
    }
    const char* kindName = kind == gtDescendants ? "descendants" : "ancestors";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tree.") + QLatin1String(suffix));
    DesignRuns glowRuns, standardRuns;
    int boxes = 0;
    // With TUVO_GLOWTREES_ONLY naming one design ("Glow" or "Standard"), only that one is
    // written, so that an instruction count (callgrind) covers one design alone.
    const QString only = qEnvironmentVariable("TUVO_GLOWTREES_ONLY");
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            ProcessorTime cpu;
            if (only != QLatin1String("Glow")) {
                const double seconds =
                    writeSeconds(kind, person, standardLayout, path, *measure, &boxes, &cpu);
                standardRuns.add(seconds, cpu);
            }
            if (only != QLatin1String("Standard")) {
                const double seconds = writeSeconds(kind, person, glowLayout, path, *measure, &boxes, &cpu);
                glowRuns.add(seconds, cpu);
            }
        }
        if ((only.isEmpty() && standardRuns.failed) || glowRuns.failed)
            state.SkipWithError("the tree could not be written");
    }
    const double glow = glowRuns.seconds, standard = standardRuns.seconds;
    const ProcessorTime& glowCpu = glowRuns.cpu;
    const ProcessorTime& standardCpu = standardRuns.cpu;
    const double per1000 = boxes ? glow * 1000 / boxes : 0;
    const double ratio = ratioOf(glow, standard);
    std::printf("glowtrees %s %s: %d boxes of real shape, Glow %.2f s (%.2f s per 1,000: %s 5 s), Standard "
                "%.2f s, Glow x%.1f of Standard (%s 3x)\n",
                kindName, suffix, boxes, glow, per1000,
                per1000 <= kLimitSecondsPer1000 ? "within" : "MORE THAN", standard, ratio,
                ratio <= kLimitGlowToStandard ? "within goal" : "MORE THAN goal");
    std::printf("glowtrees %s %s: processor time Glow %.3f s, Standard %.3f s, Glow x%.1f of Standard, "
                "%d export workers; the writer's thread Glow %.3f s, Standard %.3f s\n",
                kindName, suffix, glowCpu.process, standardCpu.process,
                ratioOf(glowCpu.process, standardCpu.process), ExportWorkerThreads(), glowCpu.writer,
                standardCpu.writer);
    std::printf(
        "glowtrees %s %s: the fastest of %d runs above; the first run Glow %.2f s, Standard %.2f s, "
        "Glow x%.1f of Standard, processor time Glow %.3f s, Standard %.3f s; page faults of the first "
        "run Glow %ld, Standard %ld, of the fewest Glow %ld, Standard %ld\n",
        kindName, suffix, kRuns, glowRuns.firstSeconds, standardRuns.firstSeconds,
        ratioOf(glowRuns.firstSeconds, standardRuns.firstSeconds), glowRuns.firstCpu.process,
        standardRuns.firstCpu.process, glowRuns.firstCpu.faults, standardRuns.firstCpu.faults,
        glowRuns.cpu.faults, standardRuns.cpu.faults);
    std::fflush(stdout);
    state.counters["boxes"] = boxes;
    state.counters["glow_s"] = glow;
    state.counters["standard_s"] = standard;
    state.counters["glow_per_standard"] = ratio;
    state.counters["glow_cpu_s"] = glowCpu.process;
    state.counters["standard_cpu_s"] = standardCpu.process;
    state.counters["glow_writer_cpu_s"] = glowCpu.writer;
    state.counters["runs"] = kRuns;
    state.counters["glow_first_s"] = glowRuns.firstSeconds;
    state.counters["standard_first_s"] = standardRuns.firstSeconds;
    state.counters["glow_first_cpu_s"] = glowRuns.firstCpu.process;
    state.counters["standard_first_cpu_s"] = standardRuns.firstCpu.process;
    state.counters["glow_first_faults"] = double(glowRuns.firstCpu.faults);
    state.counters["glow_faults"] = double(glowRuns.cpu.faults);
}

BENCHMARK_CAPTURE(BM_GlowRealTree, descendants_svg, gtDescendants, "svg")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_GlowRealTree, descendants_pdf, gtDescendants, "pdf")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_GlowRealTree, ancestors_svg, gtAncestors, "svg")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_GlowRealTree, ancestors_pdf, gtAncestors, "pdf")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    tuvo::bench::offscreenUnlessSet();
    QGuiApplication app(argc, argv);
    // TUVO_GLOWTREES_WORKERS sets how many export workers make the shadows (0: the writer alone).
    if (qEnvironmentVariableIsSet("TUVO_GLOWTREES_WORKERS"))
        tuvo::SetExportWorkerThreads(qEnvironmentVariableIntValue("TUVO_GLOWTREES_WORKERS"));
    return tuvo::bench::runBenchmarks(argc, argv);
}
