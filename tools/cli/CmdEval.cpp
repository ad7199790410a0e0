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
        return usageError(self, QStringLiteral("needs exactly one FORMULA"));

    TParserTree tree(positional.first());
    if (printCode) {
        out() << tree.GetCode();
    } else {
        // Errors are values ("#ERROR ..."), so any formula is a success here.
        tree.Evaluate();
        out() << tree.GetValueStr() << '\n';
    }
    out().flush();
    return ExitOk;
}

} // namespace tuvo::cli
