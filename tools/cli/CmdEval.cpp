#include "tools/cli/Cli.h"

#include "formula/ParserTree.h"

namespace tuvo::cli {

int runEval(const QStringList& arguments)
{
    const Command& self = command("eval");
    bool printCode = false;
    QStringList positional;
    bool optionsEnded = false; // after "--" a formula may start with "--"
    for (const QString& a : arguments) {
        if (optionsEnded)
            positional << a;
        else if (a == QLatin1String("--"))
            optionsEnded = true;
        else if (a == QLatin1String("--code"))
            printCode = true;
        else if (a.startsWith(QLatin1String("--")))
            return usageError(self, QStringLiteral("unknown option ") + a);
        else
            positional << a;
    }
    if (positional.size() != 1)
        return positionalError(self, positional, 1, QStringLiteral("needs a FORMULA"));

    // The parse errors are read from the parser log: some leave a value (a stray ")").
    // When the formula's value is an error, its message comes first ("1 2" is "operator or
    // operand missing"), and the log's first line after it says where the parser stopped.
    std::vector<TParserLogLine> log;
    parser_logto = &log;
    parser_logginglevel = kParserLogErrors;
    TParserTree tree(positional.first());
    parser_logto = nullptr;
    parser_logginglevel = 0;
    if (!log.empty()) {
        const TParserLogLine& first = log.front();
        const QString logged = first.text.mid(QStringLiteral("ERROR: ").size());
        if (tree.value_type == vtError && tree.value_string != logged)
            err() << "tuvo-cli eval: " << tree.value_string << Qt::endl;
        err() << "tuvo-cli eval: " << logged;
        if (first.error)
            err() << " (at character " << first.error->pos << ')';
        err() << Qt::endl;
        return ExitBadInput;
    }
    if (!printCode)
        tree.Evaluate();
    if (tree.value_type == vtError) {
        err() << "tuvo-cli eval: " << tree.value_string << Qt::endl;
        return ExitBadInput;
    }
    out() << (printCode ? tree.GetCode() : tree.GetValueStr() + u'\n');
    out().flush();
    return ExitOk;
}

} // namespace tuvo::cli
