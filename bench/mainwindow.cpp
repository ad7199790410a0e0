// The program's main window: from start to the first shown window with an empty settings
// folder, and opening a generated 100,000-person file through the main window's loader
// (progress bar, title, task checks on), then a second such file that replaces the first,
// then the first again; time, page faults and peak memory of each, and how long the
// replaced tree then takes to be freed in the background; then openings of the first file
// and readings of it alone in turn, for what opening in the window adds to the reading.
// Saving such a tree from the window, and merging the saved file into the open tree, where
// every person then arrives twice under its UID; the merge also without its reading, which
// is the reader's own benchmark.
#include "bench/BenchMain.h"
#include "bench/GeneratedGedcom.h"
#include "bench/PeakMemory.h"
#include "charts/output/Bookmarks.h"
#include "gedcom/GedcomReader.h"
#include "model/FamTree.h"
#include "model/FamTreeDisposal.h"
#include "model/IDMergeList.h"
#include "model/Individual.h"
#include "model/Source.h"
#include "platform/HeapStatistics.h"
#include "settings/ProgramFiles.h"
#include "settings/ProgramSettings.h"
#include "settings/RegistryFuncs.h"
#include "shell/MainForm.h"
#include "shell/ProgramStart.h"
#include "uicore/UiServices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

tuvo::bench::GeneratedGedcom g_first;
tuvo::bench::GeneratedGedcom g_second;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::unique_ptr<tuvo::TMainForm> startProgram()
{
    tuvo::InitProgram();
    tuvo::TMainFormOptions options;
    options.version = tuvo::ProgramVersion();
    auto form = std::make_unique<tuvo::TMainForm>(options);
    form->FormCreate();
    bool launched = false;
    QObject::connect(form.get(), &tuvo::TMainForm::launched, [&launched] { launched = true; });
    form->show();
    while (!launched)
        QApplication::processEvents();
    return form;
}

// The dialogs answered at once: the open dialog gives the file named, every question No
// (the save question at closing too: opening ran the task checks, which changed the tree).
class AnsweringUiServices final : public tuvo::UiServices {
public:
    explicit AnsweringUiServices(QString file)
        : m_file(std::move(file))
    {
    }
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&, int*) override
    {
        return m_file;
    }
    int messageBox(const QString&, const QString&, int) override { return 7; } // IDNO

private:
    QString m_file;
};

void closeProgram(std::unique_ptr<tuvo::TMainForm>& form)
{
    // The task checks of an opening add tasks; nothing is saved, so no save question waits.
    tuvo::TreeUntouch();
    tuvo::installUiServices(std::make_unique<AnsweringUiServices>(QString()));
    form->close();
    form.reset();
    tuvo::installUiServices(nullptr);
    // The next start again finds an empty settings folder.
    QDir(tuvo::programLocations().configFolder).removeRecursively();
}

void BM_StartToFirstShownWindow(benchmark::State& state)
{
    for (auto _ : state) {
        auto form = startProgram();
        state.PauseTiming();
        closeProgram(form);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstShownWindow)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenGenerated100k(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    // The first file; the second, which replaces it; the first again, read where the
    // freed tree was.
    constexpr int kOpens = 3;
    static const char* const kNames[kOpens] = {"first", "second", "third"};
    auto form = startProgram();
    double seconds[kOpens] = {};
    long peak[kOpens] = {};
    long before[kOpens] = {}; // resident memory when the opening starts
    long after[kOpens] = {};  // and once the file is open
    double heapBeforeMB[kOpens] = {}; // the heap's allocated bytes when the opening starts
    double heapMB[kOpens] = {};       // and once the file is open
    double cpu[kOpens] = {};          // processor time: on a busy machine the wall clock says little
    long faults[kOpens] = {};         // pages faulted in: dear on a virtual machine
    double checksAfter[kOpens] = {};  // until the task checks were done, once the window showed the tree
    double longestPause[kOpens] = {}; // the longest piece of them, when the window did not answer
    int tasks[kOpens] = {};           // the tasks the checks left in the tree
    double freedAfter = 0;            // until the replaced tree is freed, once the last opening returned
    long freedRss = 0;
    double freedHeapMB = 0;
    int persons = 0;
    for (auto _ : state) {
        for (int i = 0; i < kOpens; ++i) {
            // The tree the previous opening replaced is freed by now, as it would be at a
            // user's pace.
            tuvo::FinishFamTreeDisposal();
            tuvo::bench::resetPeakMemory();
            before[i] = tuvo::bench::statusKb("VmRSS:");
            heapBeforeMB[i] = double(tuvo::MemoryUsed()) / 1048576.0;
            const long faultsBefore = tuvo::bench::minorFaults();
            const auto start = Clock::now();
            const std::clock_t cpuStart = std::clock();
            if (!form->files().LoadFile(i == 1 ? g_second.name : g_first.name)) {
                state.SkipWithError("the generated file could not be read");
                return;
            }
            seconds[i] = std::chrono::duration<double>(Clock::now() - start).count();
            cpu[i] = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
            // The task checks a large tree leaves for later run in pieces while the window
            // answers: until they are done, and the longest the window did not answer.
            const auto shown = Clock::now();
            double longest = 0;
            while (form->taskChecksPending()) {
                const auto turn = Clock::now();
                QApplication::processEvents();
                longest = std::max(longest, std::chrono::duration<double>(Clock::now() - turn).count());
            }
            checksAfter[i] = std::chrono::duration<double>(Clock::now() - shown).count();
            longestPause[i] = longest;
            tasks[i] = tuvo::FAMtree->TASKs->count();
            faults[i] = tuvo::bench::minorFaults() - faultsBefore;
            peak[i] = tuvo::bench::peakMemoryKb();
            after[i] = tuvo::bench::statusKb("VmRSS:");
            heapMB[i] = double(tuvo::MemoryUsed()) / 1048576.0;
            persons = tuvo::FAMtree->INDIviduals->count();
        }
        const auto start = Clock::now();
        tuvo::FinishFamTreeDisposal();
        freedAfter = std::chrono::duration<double>(Clock::now() - start).count();
        freedRss = tuvo::bench::statusKb("VmRSS:");
        freedHeapMB = double(tuvo::MemoryUsed()) / 1048576.0;
    }
    state.counters["persons"] = persons;
    for (int i = 0; i < kOpens; ++i) {
        const std::string name = kNames[i];
        state.counters[name + "_s"] = seconds[i];
        state.counters[name + "_cpu_s"] = cpu[i];
        state.counters[name + "_peak_MB"] = double(peak[i]) / 1024.0;
        state.counters[name + "_faults"] = double(faults[i]);
        std::printf(
            "open 100,000 persons, %s: %.2f s (%.2f s CPU, %ld page faults), peak %.0f MB (%.0f MB before, "
            "%.0f MB after); heap %.0f MB before, %.0f MB after\n",
            kNames[i], seconds[i], cpu[i], faults[i], double(peak[i]) / 1024.0, double(before[i]) / 1024.0,
            double(after[i]) / 1024.0, heapBeforeMB[i], heapMB[i]);
        state.counters[name + "_checks_s"] = checksAfter[i];
        std::printf(
            "  task checks done %.2f s after the window showed the tree (%d tasks); the window answered "
            "within %.0f ms meanwhile\n",
            checksAfter[i], tasks[i], longestPause[i] * 1000.0);
    }
    state.counters["heap_after_MB"] = heapMB[kOpens - 1];
    state.counters["replaced_freed_s"] = freedAfter;
    state.counters["heap_freed_MB"] = freedHeapMB;
    std::printf("the replaced tree freed in the background %.2f s after the last opening returned: %.0f MB, "
                "heap %.0f MB\n",
                freedAfter, double(freedRss) / 1024.0, freedHeapMB);
    // The goal: openings of the first file in the window, until the window has handled what
    // the opening asked of it (command states, title, painting), against readings alone of
    // the same file into a tree of their own, beside the open one as the opening reads. They
    // take turns, so that a busy machine weighs on both alike, and their medians are compared;
    // their processor times too, which a busy machine disturbs less.
    constexpr int kPairs = 7;
    std::vector<double> openings;
    std::vector<double> readings;
    std::vector<double> openingsCpu;
    std::vector<double> readingsCpu;
    for (int pair = 0; pair < kPairs; ++pair) {
        tuvo::FinishFamTreeDisposal();
        auto start = Clock::now();
        std::clock_t cpuStart = std::clock();
        if (!form->files().LoadFile(g_first.name)) {
            state.SkipWithError("the generated file could not be read");
            return;
        }
        QApplication::sendPostedEvents();
        openings.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        openingsCpu.push_back(double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
        while (form->taskChecksPending())
            QApplication::processEvents();
        tuvo::FinishFamTreeDisposal();
        auto alone = std::make_unique<tuvo::TFamTree>();
        tuvo::TGedcomReadOptions readAlone;
        readAlone.filename = g_first.name;
        readAlone.ExceptionsToNotesSetting = tuvo::etnNoNotes;
        start = Clock::now();
        cpuStart = std::clock();
        if (!tuvo::READgedcomFile(*alone, readAlone).ok()) {
            state.SkipWithError("the generated file could not be read alone");
            return;
        }
        readings.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        readingsCpu.push_back(double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
        alone.reset();
    }
    closeProgram(form);
    const double opening = median(openings);
    const double reading = median(readings);
    const double ratio = opening / reading;
    state.counters["read_alone_s"] = reading;
    state.counters["x_read_alone"] = ratio;
    std::printf("goal open 100,000 persons in the program (window shown): %.2f s (%.2f to %.2f), the reading "
                "alone %.2f s (%.2f to %.2f), medians of %d in turn, ratio %.2fx (goal <= 1.2x: %s)\n",
                opening, *std::min_element(openings.begin(), openings.end()),
                *std::max_element(openings.begin(), openings.end()), reading,
                *std::min_element(readings.begin(), readings.end()),
                *std::max_element(readings.begin(), readings.end()), kPairs, ratio,
                ratio <= 1.2 ? "within goal" : "MORE THAN goal");
    const double cpuRatio = median(openingsCpu) / median(readingsCpu);
    state.counters["x_read_alone_cpu"] = cpuRatio;
    std::printf("  in processor time %.2f s against %.2f s, ratio %.2fx\n", median(openingsCpu),
                median(readingsCpu), cpuRatio);
}
BENCHMARK(BM_OpenGenerated100k)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_SaveAndMergeGenerated100k(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    auto form = startProgram();
    double saveSeconds = 0;
    double mergeSeconds = 0;
    // Processor time beside the wall clock: on a busy machine the wall clock says little.
    double saveCpu = 0;
    double mergeCpu = 0;
    double readCpu = 0; // of the merge file alone
    std::size_t pairs = 0;
    int persons = 0;
    for (auto _ : state) {
        if (!form->files().LoadFile(g_first.name)) {
            state.SkipWithError("the generated file could not be read");
            return;
        }
        // Every person with a UID, so that the merged file brings each one again.
        for (tuvo::TIndividual* person : *tuvo::FAMtree->INDIviduals)
            person->NeedUIDHex();
        auto start = Clock::now();
        std::clock_t cpuStart = std::clock();
        form->saving().FileSaveExecute();
        saveSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        saveCpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        if (tuvo::FAMtree->Touched()) {
            state.SkipWithError("the tree was not saved");
            return;
        }
        tuvo::installUiServices(std::make_unique<AnsweringUiServices>(g_first.name));
        start = Clock::now();
        cpuStart = std::clock();
        form->files().FileMergeExecute();
        mergeSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        mergeCpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        tuvo::installUiServices(nullptr);
        persons = tuvo::FAMtree->INDIviduals->count();
        tuvo::TMergeList list;
        tuvo::CreateIDMergeList(*tuvo::FAMtree, list);
        pairs = list.size();
        // The reading's share: the same file read into the same tree as the merge reads it.
        if (!form->files().LoadFile(g_first.name)) {
            state.SkipWithError("the saved file could not be read");
            return;
        }
        tuvo::TGedcomReadOptions options;
        options.filename = g_first.name;
        options.filesrc = new tuvo::TSource();
        cpuStart = std::clock();
        if (!tuvo::READgedcomFile(options).ok()) {
            state.SkipWithError("the saved file could not be merged");
            return;
        }
        readCpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    }
    state.counters["persons_after_merge"] = persons;
    state.counters["uid_pairs"] = double(pairs);
    state.counters["save_s"] = saveSeconds;
    state.counters["merge_s"] = mergeSeconds;
    state.counters["save_cpu_s"] = saveCpu;
    state.counters["merge_cpu_s"] = mergeCpu;
    state.counters["merge_read_cpu_s"] = readCpu;
    std::printf("save 100,000 persons from the window: %.2f s (%.2f s CPU); merge 100,000 into 100,000: %.2f s "
                "(%.2f s CPU, %zu UID pairs; reading the file %.2f s CPU, the rest %.2f s CPU)\n",
                saveSeconds, saveCpu, mergeSeconds, mergeCpu, pairs, readCpu, mergeCpu - readCpu);
    closeProgram(form);
}
BENCHMARK(BM_SaveAndMergeGenerated100k)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    tuvo::bench::offscreenUnlessSet();
    // An empty settings folder of its own, so no developer's settings are read or written.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    if (!tuvo::bench::generateTempGedcom(100000, g_first) || !tuvo::bench::generateTempGedcom(100000, g_second)) {
        std::fprintf(stderr, "cannot write the benchmark files\n");
        return 1;
    }
    const int result = tuvo::bench::runBenchmarks(argc, argv);
    // Saving left a backup and the saved outputs beside the first file.
    for (const QString& file : {g_first.name, g_first.name + QStringLiteral(".backup"),
                                tuvo::BookmarksFileFor(g_first.name)})
        QFile::remove(file);
    QFile::remove(g_second.name);
    return result;
}
