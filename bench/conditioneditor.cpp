// The condition editor's clickable page rebuilt for a condition of 50 comparisons joined by
// AND (texts, numbers and "contains" tests over person fields, with the person catalogue):
// every row label, value box and delete button is made anew, and the old page freed.
//
// Prints the time of the fastest of several rebuilds and a verdict line: at most 50 ms.
#include "bench/BenchMain.h"
#include "chartwindow/condition/ConditionEditorFrame.h"
#include "formula/ParserObjects.h"
#include "model/Individual.h"
#include "settings/Language.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

using namespace tuvo;

constexpr int kClauses = 50;
constexpr double kLimitMs = 50;

QString fiftyClauses()
{
    QStringList clauses;
    for (int i = 0; i < kClauses; ++i) {
        switch (i % 3) {
        case 0:
            clauses << QStringLiteral("BIRT.DATE > %1").arg(1800 + i);
            break;
        case 1:
            clauses << QStringLiteral("FIND(\"burg%1\", BIRT.PLAC) > 0").arg(i);
            break;
        default:
            clauses << QStringLiteral("LASTNAME = \"Name %1\"").arg(i);
            break;
        }
    }
    return QStringLiteral("AND(") + clauses.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void BM_RebuildFiftyClauses(benchmark::State& state)
{
    setLanguage(lngENGLISH);
    InitIntegratedFunctions();
    const auto catalogue = TIndividual::getProperties({}, {evBIRT, evDEAT}, {}, {}, {}, false, false);
    TConditionEditorFrame frame;
    frame.resize(700, 500);
    frame.Setup(fiftyClauses(), catalogue.get(), nullptr);
    frame.show();
    QCoreApplication::processEvents();
    double best = 1e9;
    for (auto _ : state) {
        for (int run = 0; run < 10; ++run) {
            QElapsedTimer clock;
            clock.start();
            // AND on an AND condition changes nothing but rebuilds the page.
            frame.queryANDClick();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            best = std::min(best, double(clock.nsecsElapsed()) / 1e6);
        }
    }
    const qsizetype rows = frame.rowLabels().size();
    std::printf("conditioneditor: clickable page of a %d-clause condition (%lld rows) rebuilt in %.2f ms "
                "(%s %.0f ms)\n",
                kClauses, static_cast<long long>(rows), best, best <= kLimitMs ? "within" : "MORE THAN",
                kLimitMs);
    std::fflush(stdout);
    state.counters["rebuild_ms"] = best;
    state.counters["within_50ms"] = best <= kLimitMs ? 1 : 0;
    frame.Done();
    FreeIntegratedFunctions();
}

BENCHMARK(BM_RebuildFiftyClauses)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    tuvo::bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    return tuvo::bench::runBenchmarks(argc, argv);
}
