// Speed of the formula language: a condition is parsed once and evaluated for many records
// (a chart evaluates its box conditions once per box), and the cost of parsing it.
#include "formula/ParserTree.h"

#include <benchmark/benchmark.h>

#include <QHash>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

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

// ---- scaling: the time to parse and evaluate a formula grows with its length, not faster

// "1" followed by `groups` times "+2*3-4": a run of operators, 1 + 3 * groups terms.
QString operatorRun(int groups)
{
    return QStringLiteral("1") + QStringLiteral("+2*3-4").repeated(groups);
}

// A run of `terms` terms in `depth` nested parentheses: "(1+(1+(...)+1)+1)".
QString nestedRun(int depth, int terms)
{
    QString inner = QStringLiteral("1") + QStringLiteral("+1").repeated(terms - 1);
    for (int i = 0; i < depth; ++i)
        inner = QStringLiteral("(1+") + inner + QStringLiteral("+1)");
    return inner;
}

double secondsToParseAndEvaluate(const QString& text)
{
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        tuvo::TParserTree formula(text);
        formula.Evaluate();
        benchmark::DoNotOptimize(formula.value_numeric);
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Prints one line per size: its time and the growth factor from the size before (10 is
// linear for sizes ten times apart; 100 would be quadratic).
void printScaling(const char* name, const std::vector<std::pair<qsizetype, QString>>& texts)
{
    std::printf("scaling of %s (parse + evaluate):\n", name);
    double previous = 0;
    for (const auto& [size, text] : texts) {
        const double seconds = secondsToParseAndEvaluate(text);
        if (previous > 0)
            std::printf("  %9lld characters %10.3f ms  growth x%.1f\n", (long long)size, seconds * 1e3,
                        seconds / previous);
        else
            std::printf("  %9lld characters %10.3f ms\n", (long long)size, seconds * 1e3);
        previous = seconds;
    }
}

void checkScaling()
{
    std::vector<std::pair<qsizetype, QString>> runs;
    for (int groups : {333, 3'333, 33'333, 333'333}) {
        QString text = operatorRun(groups);
        runs.emplace_back(text.size(), std::move(text));
    }
    printScaling("a run of operators", runs);
    // Nesting is limited (64 levels), so the nested texts grow by their runs: 6 levels of
    // parentheses around runs ten times longer each, and 60 levels around the same.
    std::vector<std::pair<qsizetype, QString>> nested;
    for (int terms : {1'000, 10'000, 100'000, 1'000'000}) {
        QString text = nestedRun(60, terms);
        nested.emplace_back(text.size(), std::move(text));
    }
    printScaling("a run inside 60 levels of parentheses", nested);
    std::vector<std::pair<qsizetype, QString>> depths;
    for (int depth : {6, 60}) {
        QString text = nestedRun(depth, 1);
        depths.emplace_back(text.size(), std::move(text));
    }
    printScaling("parentheses nested 6 and 60 deep", depths);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    checkScaling();
    return 0;
}
