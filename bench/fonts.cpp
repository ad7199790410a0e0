// Measuring names as the layout engine does: many short texts through the font service,
// in a face written as a standard PDF font and in an embedded one.

#include "layout/fonts/FontMeasurer.h"
#include "layout/fonts/FontService.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

// Given names change with each index, surnames with every seventh, and years run from 1700 to
// 1999, so the whole sequence repeats after 2,100 texts. Index 7, for example, gives "François
// Señor (1707)".
QStringList sampleNames(int count)
{
    const QStringList given = {QStringLiteral("Jürgen"),     QStringLiteral("François"),
                               QStringLiteral("Αλέξανδρος"), QStringLiteral("Иван"),
                               QStringLiteral("Anna Maria"), QStringLiteral("Søren")};
    const QStringList surnames = {QStringLiteral("Müller"),       QStringLiteral("Señor"),
                                  QStringLiteral("Παπαδόπουλος"), QStringLiteral("Сидоров"),
                                  QStringLiteral("Smith-Jones"),  QStringLiteral("Ødegård")};
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(given[i % given.size()] + QLatin1Char(' ') + surnames[(i / 7) % surnames.size()]
                     + QStringLiteral(" (%1)").arg(1700 + i % 300));
    return names;
}

void measureNames(benchmark::State& state, const char* face)
{
    tuvo::FontService& service = tuvo::fontService();
    // The decimal point matters: 300 / 72 in integers would be 4 instead of about 4.17.
    const tuvo::FontMeasurer measurer(service, 300.0 / 72);
    // Built before the timed loop, so that composing the strings does not count as measuring.
    const QStringList names = sampleNames(10000);
    const tuvo::FontSpec font{QString::fromLatin1(face), 30, {}}; // three times a 10 pt font
    for (auto _ : state) {
        qint64 total = 0;
        for (const QString& name : names)
            total += measurer.textWidth(font, name);
        // Using the sum keeps the optimizer from dropping the width calls, whose results nothing
        // else reads.
        benchmark::DoNotOptimize(total);
    }
    // Makes the reported rate names per second: three iterations count as 30,000 items.
    state.SetItemsProcessed(state.iterations() * names.size());
}

void BM_MeasureNamesArial(benchmark::State& state)
{
    measureNames(state, "Arial");
}
// The time shown is for one pass over all 10,000 names, not for one name.
BENCHMARK(BM_MeasureNamesArial)->Unit(benchmark::kMillisecond);

void BM_MeasureNamesEmbeddedFace(benchmark::State& state)
{
    measureNames(state, "Liberation Serif");
}
BENCHMARK(BM_MeasureNamesEmbeddedFace)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
