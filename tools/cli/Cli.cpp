/*
 * Picks the command that a command line names and hands it the remaining arguments, and holds the
 * help text, the usage errors and the two streams that the commands share. run() deals with an
 * empty line and the help words first, then takes the entry of commands() whose name covers the
 * most leading words. Handlers find their own entry through command() and return the exit code
 * that usageError() gives them.
 */
#include "tools/cli/Cli.h"

#include <cstring>

namespace tuvo::cli {

// One buffered stream serves all callers, so their pieces stay in order. Text that ends in a plain
// newline character can wait in the buffer until a flush or Qt::endl.
QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

const Command& command(const char* name)
{
    for (const Command& c : commands()) {
        if (std::strcmp(c.name, name) == 0)
            return c;
    }
    std::abort(); // a command asked for its own entry by a name that is not in the table
}

int usageError(const Command& c, const QString& problem)
{
    err() << "tuvo-cli " << c.name << ": " << problem << "\n"
          << "usage: tuvo-cli " << c.name << ' ' << c.arguments << Qt::endl;
    return ExitUsage;
}

// Expects a count already known to be wrong: exactly `wanted` arguments would be reported as
// missing. With wanted 1 and the arguments a b, positional[1] names b.
int positionalError(const Command& c, const QStringList& positional, qsizetype wanted, const QString& missing)
{
    if (positional.size() > wanted)
        return usageError(c, QStringLiteral("unexpected argument \"") + positional[wanted] + u'"');
    return usageError(c, missing);
}

namespace {

void printHelp(QTextStream& stream)
{
    stream << "usage: tuvo-cli COMMAND [ARGUMENTS]\n\n"
           << "The developers' tool of Tuvo. Exit codes: 0 success, 1 wrong usage,\n"
           << "2 unreadable or invalid input, 3 a check that found a difference.\n\n"
           << "Commands:\n";
    for (const Command& c : commands()) {
        stream << "  " << c.name << ' ' << c.arguments << "\n"
               << "      " << c.summary << "\n";
        if (c.more)
            stream << "      " << c.more() << "\n";
    }
    stream.flush();
}

// How many leading arguments spell the command's name.
qsizetype matchedWords(const Command& c, const QStringList& arguments)
{
    // All words must match or the result is 0: "gedcom stats" gives 2 for gedcom stats a.ged, but
    // 0 for gedcom alone.
    const QStringList words = QString::fromLatin1(c.name).split(QLatin1Char(' '));
    if (arguments.size() < words.size())
        return 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (arguments[i] != words[i])
            return 0;
    }
    return words.size();
}

// A first word that only begins command names ("gedcom") needs one of their next words.
int unknownCommand(const QStringList& arguments)
{
    const QString& word = arguments.first();
    QStringList subcommands;
    QStringList usages;
    for (const Command& c : commands()) {
        const QStringList words = QString::fromLatin1(c.name).split(QLatin1Char(' '));
        if (words.size() > 1 && words.first() == word) {
            subcommands << words[1];
            usages << QStringLiteral("usage: tuvo-cli ") + QLatin1String(c.name) + u' '
                          + QLatin1String(c.arguments);
        }
    }
    if (subcommands.isEmpty()) {
        err() << "tuvo-cli: unknown command \"" << arguments.join(QLatin1Char(' ')) << "\"\n";
        printHelp(err());
        return ExitUsage;
    }
    if (arguments.size() > 1)
        err() << "tuvo-cli: unknown " << word << " subcommand \"" << arguments[1] << "\"\n";
    err() << "tuvo-cli: " << word << " needs a subcommand: " << subcommands.join(QStringLiteral(", ")) << '\n'
          << usages.join(QLatin1Char('\n')) << Qt::endl;
    return ExitUsage;
}

} // namespace

int run(const QStringList& arguments)
{
    if (arguments.isEmpty()) {
        printHelp(err());
        return ExitUsage;
    }
    if (arguments.first() == QLatin1String("--help") || arguments.first() == QLatin1String("-h")
        || arguments.first() == QLatin1String("help")) {
        printHelp(out());
        return ExitOk;
    }
    const Command* best = nullptr;
    qsizetype bestWords = 0;
    for (const Command& c : commands()) {
        const qsizetype words = matchedWords(c, arguments);
        // Starting from 0, the strict comparison skips entries without a match and lets a longer
        // name win over a shorter one, whatever their order in the table.
        if (words > bestWords) {
            best = &c;
            bestWords = words;
        }
    }
    if (!best)
        return unknownCommand(arguments);
    return best->run(arguments.mid(bestWords));
}

} // namespace tuvo::cli
