// The robustness loops of the tests, timed: the same seeded generators make the same
// damaged GEDCOM files, formulas, style sheets and layout files, each is read once, and the
// slowest input of each loop is reported with its size. A loop whose slowest input takes
// long shows where a reader still has a slow path.
#include "bench/BenchMain.h"
#include "formula/ParserTree.h"
#include "gedcom/GedcomReader.h"
#include "gedcom/ReaderDispatch.h"
#include "layout/template/CSS.h"
#include "layout/template/RenderSettings.h"
#include "model/FamTree.h"
#include "model/StringTools.h"
#include "settings/Language.h"
#include "tools/fuzz/DamagedInputs.h"

#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

struct Slowest {
    double seconds = 0;
    int index = -1;
    qsizetype size = 0;
};

// Times read(i) for every input and reports the slowest as counters.
void timeEach(benchmark::State& state, const char* loop, int count,
              const std::function<qsizetype(int)>& sizeOf, const std::function<void(int)>& read)
{
    Slowest slowest;
    double total = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            // The faster of two readings, so that a moment of a busy machine does not make
            // an input the slowest.
            double seconds = 1e300;
            for (int run = 0; run < 2; ++run) {
                const auto start = std::chrono::steady_clock::now();
                read(i);
                seconds = std::min(
                    seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            }
            total += seconds;
            if (seconds > slowest.seconds)
                slowest = {seconds, i, sizeOf(i)};
        }
    }
    std::printf("fuzz %s: %d inputs in %.1f ms, slowest %.3f ms (input %d, %lld characters)\n", loop, count,
                total * 1e3, slowest.seconds * 1e3, slowest.index, static_cast<long long>(slowest.size));
    std::fflush(stdout);
    state.counters["inputs"] = count;
    state.counters["slowest_ms"] = slowest.seconds * 1e3;
    state.counters["slowest_input"] = slowest.index;
    state.counters["slowest_size"] = double(slowest.size);
}

QByteArray testFile(const char* name)
{
    QFile file(QStringLiteral(TUVO_TEST_DATA_DIR "/gedcom/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BM_DamagedGedcomFiles(benchmark::State& state)
{
    const QList<QByteArray> seeds = {testFile("rec-allged.ged"), testFile("rec-bronte.ged"),
                                     testFile("rec-REMARR.GED")};
    QRandomGenerator random(20261214u);
    const QList<QByteArray> files = tuvo::fuzz::damagedGedcomFiles(seeds, 120, random);
    // Written before the clock runs: only the reading is timed.
    QStringList names;
    for (const QByteArray& bytes : files) {
        names.append(tuvo::CreateTempFile());
        QFile file(names.back());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }
    timeEach(
        state, "gedcom", int(files.size()), [&](int i) { return files[i].size(); },
        [&](int i) {
            tuvo::NewFamTree();
            tuvo::TGedcomReadOptions options;
            options.filename = names[i];
            benchmark::DoNotOptimize(tuvo::READgedcomFile(options).ok());
            tuvo::FreeFamTree();
        });
    for (const QString& name : names)
        QFile::remove(name);
}
BENCHMARK(BM_DamagedGedcomFiles)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DamagedFormulas(benchmark::State& state)
{
    std::mt19937 random(4242);
    const QStringList texts = tuvo::fuzz::damagedFormulas(3000, random);
    tuvo::TEvalHooks hooks;
    hooks.info = [](const QString& identifier) {
        return identifier == QLatin1String("NAME") ? QStringLiteral("Ann Smith") : QStringLiteral("12");
    };
    timeEach(
        state, "formula", int(texts.size()), [&](int i) { return texts[i].size(); },
        [&](int i) {
            tuvo::TParserTree tree(texts[i]);
            tree.Evaluate(hooks);
            tuvo::TParserTree again(tree.GetCode());
            again.Evaluate(hooks);
            benchmark::DoNotOptimize(again.GetValueStr().size());
        });
}
BENCHMARK(BM_DamagedFormulas)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DamagedStyleSheets(benchmark::State& state)
{
    QRandomGenerator rng(20261214);
    const QStringList sheets = tuvo::fuzz::damagedStyleSheets(tuvo::fuzz::styleSheetSeed(), 1500, rng);
    timeEach(
        state, "css", int(sheets.size()), [&](int i) { return sheets[i].size(); },
        [&](int i) {
            const auto sheet = tuvo::TCSSstylesheet::CreateFromString(sheets[i]);
            benchmark::DoNotOptimize(
                sheet.MatchingRules(tuvo::ParseSelector(u"body div.indi span.LASTNAME")).size());
        });
}
BENCHMARK(BM_DamagedStyleSheets)->Iterations(1)->Unit(benchmark::kMillisecond);

// The tests damage a random template; here the seed is the default one of the same kind.
void BM_DamagedLayoutFiles(benchmark::State& state)
{
    tuvo::TRenderSettings generated;
    generated.graphtype = tuvo::gtIndiList;
    generated.SortList.AddSort(QStringLiteral("LASTNAME"), tuvo::sortnullslast, true);
    QByteArray seed;
    generated.SaveToXMLstream(seed, false);
    QRandomGenerator rng(31337);
    const QList<QByteArray> files = tuvo::fuzz::damagedLayoutFiles(seed, 150, rng);
    timeEach(
        state, "layout", int(files.size()), [&](int i) { return files[i].size(); },
        [&](int i) {
            tuvo::TRenderSettings target;
            target.graphtype = tuvo::gtIndiList;
            benchmark::DoNotOptimize(target.LoadFromXML(files[i]));
        });
}
BENCHMARK(BM_DamagedLayoutFiles)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    tuvo::bench::offscreenUnlessSet();
    QGuiApplication app(argc, argv);
    tuvo::InstallGedcomReading();
    tuvo::setLanguage(tuvo::lngENGLISH);
    return tuvo::bench::runBenchmarks(argc, argv);
}
