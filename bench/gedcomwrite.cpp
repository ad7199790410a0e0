// Speed of saving: a tree of 1,000,000 persons built in memory is written as a GEDCOM
// file through the safe save (temporary file beside the target, sync, rename, backup).
#include "gedcom/GedcomWriter.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/StringTools.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

namespace {

// Both loops of buildTree stop at this count. The goal line printed by main spells out 1,000,000
// and 3 s on its own, so a change here has to be made there too.
constexpr int kPersons = 1000000;

const char* const kGiven[] = {"Anna",   "Johann",     "Maria",     "Friedrich", "Elisabeth",
                              "Karl",   "Margarethe", "Wilhelm",   "Sophie",    "Heinrich",
                              "Louise", "August",     "Charlotte", "Georg"};
const char* const kSurnames[] = {"Berg", "Schmidt", "Meyer", "Hoffmann", "Wagner",  "Becker",  "Schulz",
                                 "Koch", "Richter", "Klein", "Wolf",     "Neumann", "Schwarz", "Zimmermann"};
const char* const kPlaces[] = {"Hamburg", "Bremen", "Hannover", "Kassel", "Leipzig", "Dresden", "Kiel"};

// Fills the event in completely before handing it to its owner, which can be a person or a family.
// The pointer returned is only for further changes, and the callers here ignore it.
tuvo::TEvent* addEvent(tuvo::TRecordWithEvents* owner, tuvo::TEventCode code, const QString& date,
                       const QString& place)
{
    auto* e = new tuvo::TEvent(code);
    e->FDate.SetGEDstr(date);
    e->place.name = place;
    e->isprimary = true;
    owner->AddEvent(e);
    return e;
}

// Couples with three children each, generation after generation, every person born and
// most of them dead, with places that have coordinates.
void buildTree()
{
    using namespace tuvo;
    NewFamTree();
    FAMtree->BeginLoading();
    // Events name their place by text alone, so both sides draw on kPlaces to keep the spelling
    // the same.
    for (const char* name : kPlaces) {
        auto* place = new TLocation(QString::fromLatin1(name));
        place->latitude = 50.5f;
        place->longitude = 9.25f;
    }
    // A fixed seed makes the picks repeat from run to run, so timings compare like with like.
    std::mt19937 random(42);
    // Takes the table by reference, because std::size needs the array itself and not a pointer to
    // it.
    auto pick = [&](auto& table) { return table[random() % std::size(table)]; };
    std::vector<TIndividual*> previous;
    int made = 0;
    auto person = [&](TGender sex, int year) {
        auto* p = new TIndividual();
        auto* name = new TName();
        name->FFirstName = pick(kGiven);
        name->FLastName = pick(kSurnames);
        p->NameAdd(name);
        p->Fsex = sex;
        p->CreateUID();
        addEvent(p, evBIRT, QStringLiteral("%1 MAR %2").arg(1 + random() % 28).arg(year),
                 QString::fromLatin1(pick(kPlaces)));
        // Three in four get a death, at an age of 40 to 79.
        if (random() % 4 != 0)
            addEvent(p, evDEAT, QString::number(year + 40 + random() % 40),
                     QString::fromLatin1(pick(kPlaces)));
        ++made;
        return p;
    };
    int year = 1600;
    while (made < kPersons) {
        std::vector<TIndividual*> next;
        // Only the first generation has to make its husbands. Each couple has two sons (k = 0 and
        // 2), so couples double: 1000, 2000, 4000. The first generation adds 5000 persons, the
        // second 8000, and the limit is reached in the eighth.
        const size_t couples = previous.empty() ? 1000 : previous.size();
        // The count is tested here and again before each child, so the last family may have fewer
        // than three children.
        for (size_t c = 0; c < couples && made < kPersons; ++c) {
            TIndividual* husband = previous.empty() ? person(male, year) : previous[c];
            TIndividual* wife = person(female, year);
            auto* family = new TFamily();
            family->Husband = husband;
            family->Wife = wife;
            // The marriage is entered on the family and on both spouses, as each child is below on
            // both sides; links must agree in both directions.
            husband->Marriages().Add(family);
            wife->Marriages().Add(family);
            family->MarriageStatus = msMarried;
            addEvent(family, evMARR, QString::number(year + 25), QString::fromLatin1(pick(kPlaces)));
            for (int k = 0; k < 3 && made < kPersons; ++k) {
                TIndividual* child = person(k % 2 ? female : male, year + 27 + k);
                family->Children.Add(child, csGenetic, csGenetic);
                child->ChildOfFamilies.Add(family);
                if (!(k % 2))
                    next.push_back(child);
            }
        }
        // The sons of this generation marry in the next.
        previous = std::move(next);
        // Sons born in year + 27 and year + 29 thus marry wives born in year + 30.
        year += 30;
    }
    FAMtree->EndLoading();
}

QString g_target;
// Kept outside the benchmark function because each repetition is a separate call; main takes the
// medians after the last one.
std::vector<double> g_seconds; // wall clock of each write
std::vector<double> g_cpu;     // processor time: on a busy machine the wall clock says little

// Sorts its own copy, so the caller's order stays. Three values give the middle one, an even
// number the upper of the two middle ones, none gives 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_WriteMillionPersons(benchmark::State& state)
{
    std::int64_t bytes = 0;
    double seconds = 0;
    double cpu = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Counts the processor time of all threads of the process, so it can exceed the wall clock
        // when several work at once.
        const std::clock_t cpuStart = std::clock();
        tuvo::TGedcomWriteOptions options;
        options.filename = g_target;
        try {
            bytes = tuvo::WRITEgedcomFile(options).bytes;
        } catch (const tuvo::EGedcomWriteError& e) {
            state.SkipWithError(e.what());
            // A failed write leaves before its times are stored, so it cannot distort the medians.
            return;
        }
        seconds = double(timer.nsecsElapsed()) / 1e9;
        cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        g_seconds.push_back(seconds);
        g_cpu.push_back(cpu);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["persons"] = kPersons;
    state.counters["MB"] = double(bytes) / 1e6;
    state.counters["cpu_s"] = cpu;
    std::printf("gedcom write: %d persons, %.1f MB in %.3f s (%.3f s CPU), %.1f MB/s\n", kPersons,
                double(bytes) / 1e6, seconds, cpu, double(bytes) / 1e6 / seconds);
}
BENCHMARK(BM_WriteMillionPersons)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the private temp folder is found through Qt
    benchmark::Initialize(&argc, argv);
    // Checked before the costly tree is built, so a mistyped option ends the run at once.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        g_target = QDir(tuvo::GetTempDir()).filePath(QStringLiteral("bench-gedcomwrite.ged"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    tuvo::GEDCOMAPPVersion = QStringLiteral("bench");
    // Built once, outside every timing; all repetitions write this same tree.
    buildTree();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Empty when a filter left the benchmark out or no write succeeded. A missed goal changes only
    // the text, not the exit status.
    if (!g_seconds.empty()) {
        const double seconds = median(g_seconds);
        std::printf(
            "goal write 1,000,000 persons: %.2f s (median of %zu, %.2f s CPU), ratio to the goal %.2fx "
            "(goal <= 3 s: %s)\n",
            seconds, g_seconds.size(), median(g_cpu), seconds / 3.0,
            seconds <= 3.0 ? "within goal" : "MORE THAN goal");
    }
    QFile::remove(g_target);
    QFile::remove(g_target + QStringLiteral(".backup"));
    tuvo::FreeFamTree();
    return 0;
}
