// tuvo-cli gedcom write | roundtrip: reads a GEDCOM file and writes it again (with the map
// of the ids the writer gave the records, for gedcom compare), or checks that writing and
// reading back keeps the tree.
#include "gedcom/GedcomReader.h"
#include "gedcom/GedcomWriter.h"
#include "gedcom/WriteRoundTrip.h"
#include "model/FamTree.h"
#include "model/Submitter.h"
#include "platform/Clock.h"
#include "platform/UidSource.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CmdGedcom.h"

#include <QHash>
#include <QSaveFile>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace tuvo::cli {

namespace {

struct WriteArguments {
    QStringList files;
    TCharacterSet charset = UTF8;
    QString idMap;                         // gedcom write only: where the id map goes
    std::uint8_t unknownTags = etnToNotes; // gedcom write only: the reader's setting
    bool repeatable = false;               // gedcom write only: fixed clock and UID sequence
    int threads = 0;                       // gedcom write only: the writer's threads (0: its choice)
};

// Splits FILE arguments from "--charset NAME" and, for gedcom write, "--id-map FILE" and
// "--unknown-tags notes|drop", "--repeatable" and "--threads N"; false (with a usage error) for anything else.
bool parseWriteArguments(const char* name, const QStringList& arguments, int fileCount, WriteArguments* parsed,
                    int* exitCode)
{
    const bool writing = fileCount == 2;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--charset")) {
            const QString value = arguments.value(++i);
            if (value == QLatin1String("utf8"))
                parsed->charset = UTF8;
            else if (value == QLatin1String("ansi"))
                parsed->charset = ANSI;
            else if (value == QLatin1String("ansel"))
                parsed->charset = ANSEL;
            else {
                *exitCode = usageError(command(name), QStringLiteral("--charset takes utf8, ansi or ansel"));
                return false;
            }
        } else if (writing && argument == QLatin1String("--id-map")) {
            parsed->idMap = arguments.value(++i);
            if (parsed->idMap.isEmpty()) {
                *exitCode = usageError(command(name), QStringLiteral("--id-map needs FILE"));
                return false;
            }
        } else if (writing && argument == QLatin1String("--unknown-tags")) {
            const QString value = arguments.value(++i);
            if (value == QLatin1String("notes"))
                parsed->unknownTags = etnToNotes;
            else if (value == QLatin1String("drop"))
                parsed->unknownTags = etnNoNotes;
            else {
                *exitCode = usageError(command(name), QStringLiteral("--unknown-tags takes notes or drop"));
                return false;
            }
        } else if (writing && argument == QLatin1String("--repeatable")) {
            parsed->repeatable = true;
        } else if (writing && argument == QLatin1String("--threads")) {
            bool ok = false;
            parsed->threads = arguments.value(++i).toInt(&ok);
            if (!ok || parsed->threads < 1) {
                *exitCode = usageError(command(name), QStringLiteral("--threads takes a number from 1"));
                return false;
            }
        } else if (argument.startsWith(QLatin1String("--"))) {
            *exitCode = usageError(command(name), QStringLiteral("unknown option ") + argument);
            return false;
        } else {
            parsed->files.append(argument);
        }
    }
    if (parsed->files.size() != fileCount) {
        *exitCode = positionalError(command(name), parsed->files, fileCount,
                                    fileCount == 1 ? QStringLiteral("needs FILE")
                                                   : QStringLiteral("needs FILE and OUT"));
        return false;
    }
    return true;
}

// The ids of one read and the following write, for the id map.
class IdMapRecorder {
public:
    void read(const void* record, QStringView id) { m_read.insert(record, u'@' + id.toString() + u'@'); }
    void submitterRead(const void* submitter, const QByteArray& id)
    {
        QString bare = QString::fromLatin1(id).trimmed();
        if (bare.startsWith(u'@') && bare.endsWith(u'@') && bare.size() > 2)
            bare = bare.mid(1, bare.size() - 2);
        if (!bare.isEmpty())
            m_read.insert(submitter, u'@' + bare + u'@');
    }
    void written(const void* record, const QByteArray& id) { m_written.emplace_back(record, id); }
    void restartWrite() { m_written.clear(); }

    // One line per record that was read with an id and written: the old id, a tab, the
    // new id, in the order of the written file.
    bool save(const QString& path, QString* error) const
    {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            for (const auto& [record, id] : m_written) {
                const auto old = m_read.constFind(record);
                if (old != m_read.constEnd())
                    file.write(old->toUtf8() + '\t' + id + '\n');
            }
            if (file.commit())
                return true;
        }
        *error = QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString();
        return false;
    }

private:
    QHash<const void*, QString> m_read;
    std::vector<std::pair<const void*, QByteArray>> m_written;
};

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
    WriteArguments parsed;
    int exitCode = ExitOk;
    if (!parseWriteArguments("gedcom write", arguments, 2, &parsed, &exitCode))
        return exitCode;
    if (parsed.repeatable) {
        // Two writes of one file give the same bytes: the header's date and time and the UIDs
        // the write adds come from a fixed clock and a counter instead of the system.
        setClock(std::make_unique<FixedClock>(QDateTime(QDate(2000, 1, 1), QTime(12, 0))));
        setUidSource(std::make_unique<SequenceUidSource>());
    }
    IdMapRecorder ids;
    TGedcomReadOptions readOptions;
    readOptions.ExceptionsToNotesSetting = parsed.unknownTags;
    if (!parsed.idMap.isEmpty())
        readOptions.onRecordId = [&](const void* record, QStringView id) { ids.read(record, id); };
    TGedcomReadResult read;
    QString error;
    if (!LoadGedcomFile(parsed.files[0], &read, &error, &readOptions)) {
        err() << "tuvo-cli gedcom write: " << error << Qt::endl;
        return ExitBadInput;
    }
    ReportReadProblems("gedcom write", parsed.files[0], read);
    if (const TSubmitter* submitter = FAMtree->FileSubmitter)
        ids.submitterRead(submitter, submitter->xref_id);
    TGedcomWriteOptions options;
    options.filename = parsed.files[1];
    options.characterset = parsed.charset;
    options.workerThreads = parsed.threads;
    if (!parsed.idMap.isEmpty())
        options.onNumbered = [&](const void* record, const QByteArray& id) { ids.written(record, id); };
    exitCode = ExitOk;
    try {
        TGedcomWriteResult written;
        try {
            written = WRITEgedcomFile(options);
        } catch (const EGedcomCharsetError& e) {
            err() << "tuvo-cli gedcom write: " << e.text() << " Writing UTF-8 instead. The texts:\n";
            listTexts(err(), e.unencodable);
            err().flush();
            options.characterset = UTF8;
            ids.restartWrite();
            written = WRITEgedcomFile(options);
        }
        for (const QString& notice : written.notices)
            err() << "tuvo-cli gedcom write: " << notice << '\n';
        err().flush();
        if (!parsed.idMap.isEmpty() && !ids.save(parsed.idMap, &error)) {
            err() << "tuvo-cli gedcom write: " << error << Qt::endl;
            exitCode = ExitBadInput;
        }
    } catch (const EGedcomWriteError& e) {
        err() << "tuvo-cli gedcom write: " << e.text() << Qt::endl;
        exitCode = ExitBadInput;
    }
    // The process ends with the command: the tree goes with it instead of being freed record
    // by record, which takes a second for a million persons. It stays reachable through the
    // open tree, so a leak checker finds nothing lost.
    return exitCode;
}

int runGedcomRoundtrip(const QStringList& arguments)
{
    WriteArguments parsed;
    int exitCode = ExitOk;
    if (!parseWriteArguments("gedcom roundtrip", arguments, 1, &parsed, &exitCode))
        return exitCode;
    const QStringList& files = parsed.files;
    const TCharacterSet charset = parsed.charset;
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
