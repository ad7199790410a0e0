// tuvo-cli gedcom compare: lists the facts of a GEDCOM file that the file written from it
// lost, changed or added.
#include "tools/cli/Cli.h"
#include "tools/cli/FactCompare.h"
#include "tools/cli/GedcomFacts.h"

namespace tuvo::cli {

// The first name on the command line is the original, the second the file written from it. The
// arguments are checked first, then the id map is read, then the two files, and any failure ends
// the command before a comparison is printed.
int runGedcomCompare(const QStringList& arguments)
{
    const Command& self = command("gedcom compare");
    QStringList files;
    QString mapPath;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--id-map")) {
            if (i + 1 >= arguments.size())
                return usageError(self, QStringLiteral("--id-map needs FILE"));
            mapPath = arguments[++i];
        } else if (argument.startsWith(QLatin1String("--"))) {
            return usageError(self, QStringLiteral("unknown option ") + argument);
        } else {
            files.append(argument);
        }
    }
    if (files.size() != 2)
        return usageError(self, QStringLiteral("needs ORIGINAL and WRITTEN"));

    GedcomIdMap map;
    QString error;
    if (!mapPath.isEmpty() && !ReadGedcomIdMap(mapPath, &map, &error)) {
        err() << "tuvo-cli gedcom compare: " << error << Qt::endl;
        return ExitBadInput;
    }
    GedcomFactFile original;
    GedcomFactFile written;
    // The || stops at the first failure, so error holds the message of the file that failed, and
    // the second file is not read after a bad first one.
    if (!ReadGedcomFacts(files[0], &original, &error) || !ReadGedcomFacts(files[1], &written, &error)) {
        err() << "tuvo-cli gedcom compare: " << error << Qt::endl;
        return ExitBadInput;
    }
    // Without --id-map the comparison gets a null pointer instead of an empty map.
    const FactComparison comparison =
        CompareGedcomFacts(original, written, mapPath.isEmpty() ? nullptr : &map);
    PrintFactComparison(comparison, out());
    // Differences within what the comparison allows are still handed to the printer but leave the
    // exit code at ExitOk.
    return comparison.outsideAllowed() == 0 ? ExitOk : ExitDifference;
}

} // namespace tuvo::cli
