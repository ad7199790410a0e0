/*
 * Turns the command line into generator options and writes the generated GEDCOM data either to
 * standard output or to a file. The arguments are checked in full before an output is opened. Both
 * ways call the same generator, which also fills the counts; these are printed after a file was
 * written, but not for "-", where standard output carries the data itself.
 */
#include "tools/cli/Cli.h"
#include "tools/generator/GedcomGenerator.h"

#include <QFile>
#include <QSaveFile>

namespace tuvo::cli {

int runGenerate(const QStringList& arguments)
{
    const Command& self = command("generate");
    tools::GeneratorOptions options;
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--seed")) {
            bool ok = false;
            // With --seed as the last word, ok stays false, so the missing number is refused
            // instead of becoming seed 0.
            options.seed = i + 1 < arguments.size() ? arguments[++i].toULongLong(&ok) : 0;
            if (!ok)
                return usageError(self, QStringLiteral("--seed needs a whole number"));
        } else if (a == QLatin1String("--lf")) {
            options.crlf = false;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usageError(self, QStringLiteral("unknown option ") + a);
        } else {
            positional << a;
        }
    }
    if (positional.size() != 2)
        return positionalError(self, positional, 2, QStringLiteral("needs PERSONS and OUT"));
    bool ok = false;
    options.persons = positional[0].toLongLong(&ok);
    if (!ok || options.persons < 1 || options.persons > 100'000'000)
        return usageError(self, QStringLiteral("PERSONS must be a number from 1 to 100000000"));

    const QString path = positional[1];
    tools::GeneratorCounts counts;
    if (path == QLatin1String("-")) {
        QFile stdOut;
        if (!stdOut.open(stdout, QIODevice::WriteOnly))
            return ExitBadInput;
        return tools::generateGedcomInto(options, stdOut, &counts) ? ExitOk : ExitBadInput;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        err() << "tuvo-cli generate: cannot write " << path << ": " << file.errorString() << Qt::endl;
        return ExitBadInput;
    }
    // QSaveFile replaces the target in commit(), which the || reaches after a successful
    // generation. A failed run therefore leaves an existing file of that name as it was.
    if (!tools::generateGedcomInto(options, file, &counts) || !file.commit()) {
        err() << "tuvo-cli generate: writing " << path << " failed: " << file.errorString() << Qt::endl;
        return ExitBadInput;
    }
    out() << "individuals: " << counts.individuals << "\nfamilies: " << counts.families
          << "\nsources: " << counts.sources << "\nrepositories: " << counts.repositories
          << "\nnotes: " << counts.notes << "\nmedia: " << counts.media << "\nbytes: " << counts.bytes
          << Qt::endl;
    return ExitOk;
}

} // namespace tuvo::cli
