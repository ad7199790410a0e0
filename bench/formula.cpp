// Speed of the formula language: a condition is parsed once and evaluated for many records
// (a chart evaluates its box conditions once per box), and the cost of parsing it.
#include "formula/ParserTree.h"

#include <benchmark/benchmark.h>

#include <QHash>

namespace {

const QString kCondition =
    QStringLiteral("AND(VALUE(BIRT.DATE.YEAR) >= 1800, OR(SEX = \"M\", FIND(\"Smith\", NAME) > 0), "
                   "NOT(ISERROR(VALUE(DEAT.DATE.YEAR) - VALUE(BIRT.DATE.YEAR))), LEN(TRIM(NAME)) > 3)");

// Field values of a few records, answered the way a record answers its field paths.
struct Record {
    QHash<QString, QString> fields;
};

std::vector<Record> makeRecords()
{
    std::vector<Record> records;
    for (int i = 0; i < 64; ++i) {
        Record r;
        r.fields.insert(QStringLiteral("BIRT.DATE.YEAR"), QString::number(1750 + i * 3));
        r.fields.insert(QStringLiteral("DEAT.DATE.YEAR"), i % 5 ? QString::number(1800 + i * 3) : QString());
        r.fields.insert(QStringLiteral("SEX"), i % 2 ? QStringLiteral("M") : QStringLiteral("F"));
        r.fields.insert(QStringLiteral("NAME"),
                        i % 3 ? QStringLiteral("John Smith") : QStringLiteral("Ann Miller"));
        records.push_back(std::move(r));
    }
    return records;
}

void BM_EvaluateParsedCondition(benchmark::State& state)
{
    const std::vector<Record> records = makeRecords();
    const Record* current = &records[0];
    tuvo::TEvalHooks hooks;
    hooks.info = [&current](const QString& identifier) { return current->fields.value(identifier); };
    tuvo::TParserTree condition(kCondition); // parsed once
    std::int64_t holds = 0;
    size_t i = 0;
    for (auto _ : state) {
        current = &records[i++ % records.size()];
        condition.Evaluate(hooks);
        holds += condition.GetValueStr() == QLatin1String("TRUE");
    }
    benchmark::DoNotOptimize(holds);
    state.counters["evaluations/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EvaluateParsedCondition);

void BM_ParseCondition(benchmark::State& state)
{
    for (auto _ : state) {
        tuvo::TParserTree condition(kCondition);
        benchmark::DoNotOptimize(condition.op);
    }
    state.counters["parses/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseCondition);

void BM_EvaluateArithmetic(benchmark::State& state)
{
    tuvo::TParserTree formula(QStringLiteral("ROUND((1 + 2.5) * 3 ^ 2 / 7 - MOD(17, 5), 2) & \" cm\""));
    for (auto _ : state) {
        formula.Evaluate();
        benchmark::DoNotOptimize(formula.value_string.size());
    }
    state.counters["evaluations/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EvaluateArithmetic);

} // namespace

BENCHMARK_MAIN();
