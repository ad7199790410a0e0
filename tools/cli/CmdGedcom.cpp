// tuvo-cli gedcom stats | dump: reads a GEDCOM file and prints its counts or its canonical
// dump.
#include "tools/cli/CmdGedcom.h"

#include "gedcom/CharacterSets.h"
#include "gedcom/GedcomReader.h"
#include "gedcom/ReaderDispatch.h"
#include "model/FamTree.h"
#include "model/ImportXref.h"
#include "model/Individual.h"
#include "model/TreeDump.h"
#include "settings/Language.h"
#include "tools/cli/Cli.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace tuvo::cli {

long PeakRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    }
    return 0;
}

namespace {

// Why a file cannot be read, in words; empty when it can be.
QString unreadableReason(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("no such file");
    if (info.isDir())
        return QStringLiteral("it is a folder");
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    if (!info.isReadable())
        return QStringLiteral("no permission to read it");
    return QString();
}

} // namespace

bool LoadGedcomFile(const QString& path, TGedcomReadResult* result, QString* error,
                    TGedcomReadOptions* options)
{
    static const bool prepared = [] {
        InstallGedcomReading();
        setLanguage(lngENGLISH);
        // TUVO_PASS_WORKERS sets how many threads help the passes after reading (0: none),
        // so that readings with and without them can be compared.
        if (qEnvironmentVariableIsSet("TUVO_PASS_WORKERS"))
            SetPassWorkers(qEnvironmentVariableIntValue("TUVO_PASS_WORKERS"));
        return true;
    }();
    (void)prepared;
    if (const QString reason = unreadableReason(path); !reason.isEmpty()) {
        *error = QStringLiteral("cannot read ") + path + QStringLiteral(": ") + reason;
        return false;
    }
    TGedcomReadOptions defaults;
    defaults.ExceptionsToNotesSetting = etnNoNotes;
    TGedcomReadOptions& o = options ? *options : defaults;
    o.filename = path;
    *result = ReadAsOpenDocument(o);
    if (!result->ok()) {
        switch (result->status) {
        case TGedcomReadStatus::CannotOpen:
            *error = QStringLiteral("cannot read ") + path + QStringLiteral(": ") + result->error;
            break;
        case TGedcomReadStatus::NotGedcom:
            *error = path + QStringLiteral(": ") + result->error;
            break;
        default:
            *error = QStringLiteral("reading ") + path + QStringLiteral(" failed: ") + result->error;
            break;
        }
        return false;
    }
    FAMtree->GEDfilename = path;
    return true;
}

void ReportReadProblems(const char* name, const QString& path, const TGedcomReadResult& result)
{
    if (result.cutShort)
        err() << "tuvo-cli " << name << ": " << CutShortMessage(path, result) << '\n';
    if (result.problems > 0)
        err() << "tuvo-cli " << name << ": " << result.problems << " problem(s) logged in " << result.logPath
              << '\n';
    err().flush();
}

namespace {

// The one argument FILE of a gedcom subcommand and its option "--line-pieces BYTES" (the
// size of the pieces in which lines are split ahead on a thread; 0 none), or a usage error.
bool fileArgument(const char* name, const QStringList& arguments, QString* path, TGedcomReadOptions* options,
                  int* exitCode)
{
    QStringList files;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--line-pieces")) {
            bool ok = false;
            options->linePieceBytes = arguments.value(++i).toLongLong(&ok);
            if (!ok || options->linePieceBytes < 0) {
                *exitCode = usageError(command(name), QStringLiteral("--line-pieces takes a number from 0"));
                return false;
            }
        } else if (argument.startsWith(QLatin1String("--"))) {
            *exitCode = usageError(command(name), QStringLiteral("unknown option ") + argument);
            return false;
        } else {
            files.append(argument);
        }
    }
    if (files.size() != 1) {
        *exitCode = positionalError(command(name), files, 1, QStringLiteral("needs FILE"));
        return false;
    }
    *path = files[0];
    return true;
}

} // namespace

int runGedcomStats(const QStringList& arguments)
{
    QString path;
    int exitCode = ExitOk;
    TGedcomReadOptions options;
    options.ExceptionsToNotesSetting = etnNoNotes;
    if (!fileArgument("gedcom stats", arguments, &path, &options, &exitCode))
        return exitCode;
    QElapsedTimer timer;
    timer.start();
    TGedcomReadResult result;
    QString error;
    if (!LoadGedcomFile(path, &result, &error, &options)) {
        err() << "tuvo-cli gedcom stats: " << error << Qt::endl;
        return ExitBadInput;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    ReportReadProblems("gedcom stats", path, result);
    const TFamTree& tree = *FAMtree;
    QTextStream& o = out();
    o << "charset: " << CharacterSetName(tree.GEDSource.code) << '\n'
      << "producer: " << tree.GEDSource.internal << '\n'
      << "individuals: " << tree.INDIviduals->count() << '\n'
      << "families: " << tree.FAMilies->count() << '\n'
      << "sources: " << tree.SOURces->count() << '\n'
      << "repositories: " << tree.REPOsitories->count() << '\n'
      << "notes: " << tree.Notes->count() << '\n'
      << "media: " << tree.Multimedias->count() << '\n'
      << "submitters: " << tree.SUBMitters->count() << '\n'
      << "tasks: " << tree.TASKs->count() << '\n'
      << "places: " << tree.Locations->count() << '\n'
      << "log-problems: " << result.problems << '\n';
    if (result.problems > 0)
        o << "log: " << result.logPath << '\n';
    if (result.skippedRecords > 0)
        o << "skipped: " << result.skippedRecords << '\n';
    o << "seconds: " << QString::number(seconds, 'f', 3) << '\n'
      << "peak-rss-mb: " << PeakRssMb() << Qt::endl;
    // The process ends with the command: the tree goes with it instead of being freed record
    // by record, which takes a second for a million persons. It stays reachable through the
    // open tree, so a leak checker finds nothing lost.
    return ExitOk;
}

int runGedcomDump(const QStringList& arguments)
{
    QString path;
    int exitCode = ExitOk;
    TGedcomReadOptions options;
    options.ExceptionsToNotesSetting = etnNoNotes;
    if (!fileArgument("gedcom dump", arguments, &path, &options, &exitCode))
        return exitCode;
    TGedcomReadResult result;
    QString error;
    if (!LoadGedcomFile(path, &result, &error, &options)) {
        err() << "tuvo-cli gedcom dump: " << error << Qt::endl;
        return ExitBadInput;
    }
    ReportReadProblems("gedcom dump", path, result);
    // The name as given, so that the dump does not depend on the folder it was made in.
    FAMtree->GEDfilename = QFileInfo(path).fileName();
    DumpTree(*FAMtree, out());
    out().flush();
    FreeFamTree();
    return ExitOk;
}

// The family file read with the GEDCOM id of every person; false with a message.
bool ReadFamilyWithIds(const char* name, const QString& path, QHash<QString, TIndividual*>* persons)
{
    QHash<QString, const void*> records;
    TGedcomReadOptions options;
    options.ExceptionsToNotesSetting = etnNoNotes;
    options.onRecordId = [&records](const void* record, QStringView id) {
        records.insert(id.toString(), record);
    };
    TGedcomReadResult result;
    QString error;
    if (!LoadGedcomFile(path, &result, &error, &options)) {
        err() << "tuvo-cli " << name << ": " << error << Qt::endl;
        return false;
    }
    QHash<const void*, TIndividual*> known;
    for (TIndividual* person : *FAMtree->INDIviduals)
        known.insert(person, person);
    for (auto entry = records.cbegin(); entry != records.cend(); ++entry)
        if (TIndividual* person = known.value(entry.value()))
            persons->insert(entry.key(), person);
    return true;
}

QString BareId(const QString& id)
{
    if (id.size() > 2 && id.startsWith(QLatin1Char('@')) && id.endsWith(QLatin1Char('@')))
        return id.mid(1, id.size() - 2);
    return id;
}

} // namespace tuvo::cli
