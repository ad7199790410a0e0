// tuvo-cli gedcom write | roundtrip: reads a GEDCOM file and writes it again, or checks
// that writing and reading back keeps the tree.
#include "gedcom/GedcomReader.h"
#include "gedcom/GedcomWriter.h"
#include "gedcom/WriteRoundTrip.h"
#include "model/FamTree.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CmdGedcom.h"

#include <QTemporaryDir>

namespace tuvo::cli {

namespace {

// Splits FILE arguments from "--charset NAME"; false (with a usage error) for anything else.
bool parseArguments(const char* name, const QStringList& arguments, int fileCount, QStringList* files,
                    std::uint8_t* charset, int* exitCode)
{
    *charset = 8;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--charset")) {
            const QString value = arguments.value(++i);
            if (value == QLatin1String("utf8"))
                *charset = 8;
            else if (value == QLatin1String("ansi"))
                *charset = 3;
            else if (value == QLatin1String("ansel"))
                *charset = 2;
            else {
                *exitCode = usageError(command(name), QStringLiteral("--charset takes utf8, ansi or ansel"));
                return false;
            }
        } else if (argument.startsWith(QLatin1String("--"))) {
            *exitCode = usageError(command(name), QStringLiteral("unknown option ") + argument);
            return false;
        } else {
            files->append(argument);
        }
    }
    if (files->size() != fileCount) {
        *exitCode = positionalError(command(name), *files, fileCount,
                                    fileCount == 1 ? QStringLiteral("needs FILE")
                                                   : QStringLiteral("needs FILE and OUT"));
        return false;
    }
    return true;
}

void listTexts(QTextStream& stream, const TUnencodableTexts& texts)
{
    for (const QString& text : texts.texts)
        stream << "  " << text << '\n';
    if (texts.count > texts.texts.size())
        stream << "  ... (" << texts.count << " lines in all)\n";
}

} // namespace

int runGedcomWrite(const QStringList& arguments)
{
    QStringList files;
    std::uint8_t charset = 8;
    int exitCode = ExitOk;
    if (!parseArguments("gedcom write", arguments, 2, &files, &charset, &exitCode))
        return exitCode;
    TGedcomReadResult read;
    QString error;
    if (!LoadGedcomFile(files[0], &read, &error)) {
        err() << "tuvo-cli gedcom write: " << error << Qt::endl;
        return ExitBadInput;
    }
    ReportReadProblems("gedcom write", files[0], read);
    TGedcomWriteOptions options;
    options.filename = files[1];
    options.characterset = charset;
    exitCode = ExitOk;
    try {
        try {
            WRITEgedcomFile(options);
        } catch (const EGedcomCharsetError& e) {
            err() << "tuvo-cli gedcom write: " << e.text() << " Writing UTF-8 instead. The texts:\n";
            listTexts(err(), e.unencodable);
            err().flush();
            options.characterset = 8;
            WRITEgedcomFile(options);
        }
    } catch (const EGedcomWriteError& e) {
        err() << "tuvo-cli gedcom write: " << e.text() << Qt::endl;
        exitCode = ExitBadInput;
    }
    FreeFamTree();
    return exitCode;
}

int runGedcomRoundtrip(const QStringList& arguments)
{
    QStringList files;
    std::uint8_t charset = 8;
    int exitCode = ExitOk;
    if (!parseArguments("gedcom roundtrip", arguments, 1, &files, &charset, &exitCode))
        return exitCode;
    // Sets the reader up and checks the file once before the round trip reads it.
    TGedcomReadResult read;
    QString error;
    if (!LoadGedcomFile(files[0], &read, &error)) {
        err() << "tuvo-cli gedcom roundtrip: " << error << Qt::endl;
        return ExitBadInput;
    }
    ReportReadProblems("gedcom roundtrip", files[0], read);
    FreeFamTree();
    QTemporaryDir work;
    if (!work.isValid()) {
        err() << "tuvo-cli gedcom roundtrip: no temporary folder: " << work.errorString() << Qt::endl;
        return ExitBadInput;
    }
    const TRoundTripResult result = GedcomRoundTrip(files[0], charset, work.path());
    FreeFamTree();
    switch (result.status) {
    case TRoundTripResult::Equal:
        return ExitOk;
    case TRoundTripResult::Different:
        for (const QString& line : result.onlyBefore)
            out() << "- " << line << '\n';
        for (const QString& line : result.onlyAfter)
            out() << "+ " << line << '\n';
        out().flush();
        return ExitDifference;
    case TRoundTripResult::Refused:
        out() << "refused: " << result.error << '\n';
        listTexts(out(), result.refused);
        out().flush();
        return ExitDifference;
    default:
        err() << "tuvo-cli gedcom roundtrip: " << result.error << Qt::endl;
        return ExitBadInput;
    }
}

} // namespace tuvo::cli
