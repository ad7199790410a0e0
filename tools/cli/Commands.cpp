// The table of subcommands. Each lives in a file of its own (Cmd*.cpp).
#include "tools/cli/Cli.h"

namespace tuvo::cli {

int runGenerate(const QStringList& arguments);
int runEval(const QStringList& arguments);

std::span<const Command> commands()
{
    static const Command table[] = {
        {"generate", "PERSONS OUT [--seed N] [--lf]",
         "Writes a synthetic UTF-8 GEDCOM file of PERSONS persons (deterministic by seed; '-' for "
         "standard output).",
         runGenerate},
        {"eval", "[--code] [--] FORMULA",
         "Evaluates a formula without record values and prints its value as text (errors read "
         "\"#ERROR ...\"); with --code prints its canonical text instead.",
         runEval},
    };
    return table;
}

} // namespace tuvo::cli
