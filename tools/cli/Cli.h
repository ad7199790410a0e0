#pragma once

#include <QStringList>
#include <QTextStream>

#include <span>

// tuvo-cli: the developers' command-line tool. Results go to standard output, errors to
// standard error, always in English.
namespace tuvo::cli {

enum ExitCode : int {
    ExitOk = 0,
    ExitUsage = 1,      // wrong arguments
    ExitBadInput = 2,   // unreadable or invalid input
    ExitDifference = 3, // a check found a difference
};

struct Command {
    const char* name;      // one or more words: "generate", "gedcom stats"
    const char* arguments; // for the usage line
    const char* summary;
    int (*run)(const QStringList& arguments);
    // Further lines for --help that the program works out (nullptr: none).
    QString (*more)() = nullptr;
};

// Every subcommand, in the order --help lists them.
std::span<const Command> commands();

// Runs the command named by the leading words of arguments (without the program name).
int run(const QStringList& arguments);

QTextStream& out();
QTextStream& err();

// Prints the usage line of a command to standard error and returns ExitUsage.
int usageError(const Command& command, const QString& problem);

// The usage error for positional arguments that are not `wanted` many: the first extra one
// is named, too few give `missing` ("needs FILE").
int positionalError(const Command& command, const QStringList& positional, qsizetype wanted,
                    const QString& missing);

// The command that handles `name`, for its own usage messages.
const Command& command(const char* name);

} // namespace tuvo::cli
