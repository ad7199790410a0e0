// The reading and writing goals for large family files, each printed as one line with the
// figure measured and its verdict ("within goal" or "MORE THAN goal"):
//
//   - reading 100,000 generated persons as a whole process (tuvo-cli gedcom stats): time and
//     peak memory, and the time against a lexing-only pass over the same file in the same run
//     (tuvo-cli gedcom lex: the file read, its lines split, their tags counted);
//   - reading 1,000,000 persons: time, peak memory, and the growth from 100,000;
//   - writing the tree of 1,000,000 persons (in this process, the reading not timed);
//   - reading a file whose note is one line of 500 MB: peak memory against the line.
//
// Whole-process figures are the fastest of a few runs (the machine may be shared); peak
// memory is the largest resident size the tool reports of itself ("peak-rss-mb", its
// VmHWM). The kernel's figure for a child (ru_maxrss) is no use here: it keeps the
// largest size the process had before it started the tool, so after the writing goal
// has held a tree of a million persons, every tool run would seem to need as much.
#include "bench/GeneratedGedcom.h"
#include "gedcom/GedcomReader.h"
#include "gedcom/GedcomWriter.h"
#include "model/FamTree.h"
#include "model/StringTools.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

QString g_toolReport; // what the command-line tool printed last

struct ProcessRun {
    bool ok = false;
    double seconds = 0;
    double peakMB = 0;
};

// Runs the command-line tool with arguments, its output thrown away, and measures it whole.
ProcessRun runTool(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    std::string program = TUVO_CLI_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // What the tool prints goes to a file, for the peak it reports of itself.
    const std::string report = g_toolReport.toStdString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ProcessRun run;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return run;
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    QFile printed(QString::fromStdString(report));
    if (printed.open(QIODevice::ReadOnly))
        for (const QByteArray& text : printed.readAll().split('\n'))
            if (text.startsWith("peak-rss-mb:"))
                run.peakMB = text.mid(12).trimmed().toDouble();
    if (run.peakMB <= 0)
        run.ok = false; // the tool said nothing of its memory
    return run;
}

// The fastest of runs (and the smallest peak, which hardly varies).
ProcessRun fastestOf(int runs, const std::vector<std::string>& arguments)
{
    ProcessRun best;
    for (int i = 0; i < runs; ++i) {
        const ProcessRun run = runTool(arguments);
        if (!run.ok)
            return run;
        if (!best.ok || run.seconds < best.seconds)
            best.seconds = run.seconds;
        best.peakMB = best.ok ? std::min(best.peakMB, run.peakMB) : run.peakMB;
        best.ok = true;
    }
    return best;
}

const char* verdict(bool within)
{
    return within ? "within goal" : "MORE THAN goal";
}

void line(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

tuvo::bench::GeneratedGedcom g_100k;
tuvo::bench::GeneratedGedcom g_1m;
QString g_longLine;
ProcessRun g_read100k;

void BM_Read100kWholeProcess(benchmark::State& state)
{
    const std::string file = g_100k.name.toStdString();
    ProcessRun read;
    ProcessRun lex;
    for (auto _ : state) {
        read = fastestOf(5, {"gedcom", "stats", file});
        lex = fastestOf(5, {"gedcom", "lex", file});
    }
    if (!read.ok || !lex.ok) {
        state.SkipWithError("tuvo-cli failed");
        return;
    }
    g_read100k = read;
    const double ratio = read.seconds / lex.seconds;
    char text[512];
    std::snprintf(text, sizeof text,
                  "goal read 100,000 persons, whole process: %.3f s, peak %.0f MB (goal <= 150 MB: %s); "
                  "lexing only %.3f s, ratio %.2fx (goal <= 2.5x: %s)",
                  read.seconds, read.peakMB, verdict(read.peakMB <= 150), lex.seconds, ratio,
                  verdict(ratio <= 2.5));
    line(text);
    state.counters["read_s"] = read.seconds;
    state.counters["read_peak_MB"] = read.peakMB;
    state.counters["lex_s"] = lex.seconds;
    state.counters["x_lex"] = ratio;
}
BENCHMARK(BM_Read100kWholeProcess)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_Read1MWholeProcess(benchmark::State& state)
{
    ProcessRun read;
    for (auto _ : state)
        read = fastestOf(2, {"gedcom", "stats", g_1m.name.toStdString()});
    if (!read.ok || !g_read100k.ok) {
        state.SkipWithError("tuvo-cli failed");
        return;
    }
    const double growth = read.seconds / g_read100k.seconds;
    char text[512];
    // Ten times the persons may cost ten times the time, with a tenth for noise.
    std::snprintf(text, sizeof text,
                  "goal read 1,000,000 persons, whole process: %.2f s (goal <= 5 s: %s), peak %.0f MB (goal "
                  "<= 1024 MB: %s); x%.1f the time of 100,000 (goal x10: %s)",
                  read.seconds, verdict(read.seconds <= 5), read.peakMB, verdict(read.peakMB <= 1024), growth,
                  verdict(growth <= 11));
    line(text);
    state.counters["read_s"] = read.seconds;
    state.counters["read_peak_MB"] = read.peakMB;
    state.counters["x_100k"] = growth;
}
BENCHMARK(BM_Read1MWholeProcess)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Seconds to write the 1M file (read before the clock starts) with `threads` formatting
// threads (0: the writer's choice), and the bytes written; a negative time after a failure.
double write1M(benchmark::State& state, int threads, std::int64_t& bytes)
{
    const QString target = tuvo::CreateTempFile();
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tuvo::NewFamTree();
        tuvo::TGedcomReadOptions read;
        read.filename = g_1m.name;
        read.ExceptionsToNotesSetting = tuvo::etnNoNotes;
        if (!tuvo::READgedcomFile(read).ok()) {
            state.SkipWithError("the generated file could not be read");
            return -1;
        }
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        tuvo::TGedcomWriteOptions options;
        options.filename = target;
        options.workerThreads = threads;
        try {
            bytes = tuvo::WRITEgedcomFile(options).bytes;
        } catch (const tuvo::EGedcomWriteError& e) {
            state.SkipWithError(e.what());
            seconds = -1;
            break;
        }
        seconds = double(timer.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        tuvo::FreeFamTree();
        state.ResumeTiming();
    }
    QFile::remove(target);
    QFile::remove(target + QStringLiteral(".backup"));
    return seconds;
}

void BM_Write1M(benchmark::State& state)
{
    std::int64_t bytes = 0;
    const double seconds = write1M(state, 0, bytes);
    if (seconds < 0)
        return;
    char text[256];
    std::snprintf(text, sizeof text, "goal write 1,000,000 persons: %.2f s, %.0f MB (goal <= 3 s: %s)",
                  seconds, double(bytes) / 1e6, verdict(seconds <= 3));
    line(text);
    state.counters["write_s"] = seconds;
}
BENCHMARK(BM_Write1M)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The same write on one thread, for how much the formatting threads gain (no goal).
void BM_Write1MOneThread(benchmark::State& state)
{
    std::int64_t bytes = 0;
    const double seconds = write1M(state, 1, bytes);
    if (seconds < 0)
        return;
    char text[256];
    std::snprintf(text, sizeof text, "write 1,000,000 persons on one thread: %.2f s, %.0f MB", seconds,
                  double(bytes) / 1e6);
    line(text);
    state.counters["write_s"] = seconds;
}
BENCHMARK(BM_Write1MOneThread)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

constexpr std::int64_t kLongLineBytes = 500'000'000;

void BM_OneLongLine(benchmark::State& state)
{
    ProcessRun read;
    for (auto _ : state)
        read = fastestOf(1, {"gedcom", "stats", g_longLine.toStdString()});
    if (!read.ok) {
        state.SkipWithError("tuvo-cli failed");
        return;
    }
    const double times = read.peakMB * 1048576.0 / double(kLongLineBytes);
    char text[256];
    std::snprintf(text, sizeof text,
                  "goal one text line of 500 MB: %.2f s, peak %.0f MB, %.2fx the line (goal <= 3x: %s)",
                  read.seconds, read.peakMB, times, verdict(times <= 3));
    line(text);
    state.counters["peak_MB"] = read.peakMB;
    state.counters["x_line"] = times;
}
BENCHMARK(BM_OneLongLine)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A note record whose text is one line of kLongLineBytes plain letters.
bool writeLongLineFile(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool ok = file.write("0 HEAD\r\n1 CHAR UTF-8\r\n0 @N1@ NOTE ") > 0;
    const QByteArray block(1 << 20, 'x');
    for (std::int64_t left = kLongLineBytes; ok && left > 0; left -= block.size())
        ok = file.write(block.constData(), std::min<std::int64_t>(left, block.size())) > 0;
    return ok && file.write("\r\n0 TRLR\r\n") > 0 && file.flush();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the private temp folder is found through Qt
    if (!tuvo::bench::startGedcomBenchmarks(argc, argv))
        return 1;
    bool generated = false;
    try {
        g_longLine = tuvo::CreateTempFile();
        g_toolReport = tuvo::CreateTempFile();
        generated = tuvo::bench::generateTempGedcom(100000, g_100k)
                    && tuvo::bench::generateTempGedcom(1000000, g_1m) && writeLongLineFile(g_longLine);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    if (generated)
        benchmark::RunSpecifiedBenchmarks();
    else
        std::fprintf(stderr, "cannot write the benchmark files\n");
    for (const QString& name : {g_100k.name, g_1m.name, g_longLine, g_toolReport})
        if (!name.isEmpty())
            QFile::remove(name);
    benchmark::Shutdown();
    return generated ? 0 : 1;
}
