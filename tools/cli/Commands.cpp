// The table of subcommands. Each lives in a file of its own (Cmd*.cpp).
#include "tools/cli/Cli.h"

namespace tuvo::cli {

int runGenerate(const QStringList& arguments);

std::span<const Command> commands()
{
    static const Command table[] = {
        {"generate", "PERSONS OUT [--seed N] [--lf]",
         "Writes a synthetic UTF-8 GEDCOM file of PERSONS persons (deterministic by seed; '-' for "
         "standard output).",
         runGenerate},
    };
    return table;
}

} // namespace tuvo::cli
