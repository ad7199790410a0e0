// tuvo-cli export | portable: the export wizard's two file roads without a window: a chosen
// part of a family file, filtered for privacy, as a GEDCOM file or as a portable copy of the
// program with the data.
#include "gedcom/ExportWriting.h"
#include "gedcom/PortableCopy.h"
#include "model/ExportSelection.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CmdGedcom.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

namespace tuvo::cli {

namespace {

// Filled by parseArguments(). Once that succeeds, files holds exactly two entries, the family file
// and then the target. select is still the raw text here; readAndSelect() takes it apart, so a
// wrong value is reported only after the family file has been read.
struct ExportArguments {
    QStringList files;
    QString select = QStringLiteral("all");
    TExportOptions options;
    QString program; // portable only
};

// The value of "--name VALUE" among `choices`; false with a usage error otherwise.
template <typename T>
bool choose(const char* name, const QString& option, const QString& value,
            std::initializer_list<std::pair<const char*, T>> choices, T* result, int* exitCode)
{
    QStringList names;
    for (const auto& [text, choice] : choices) {
        if (value == QLatin1String(text)) {
            *result = choice;
            return true;
        }
        // The names gather while the search goes on, so after a miss the message can list every
        // accepted value.
        names.append(QLatin1String(text));
    }
    *exitCode =
        usageError(command(name), option + QStringLiteral(" takes ") + names.join(QStringLiteral(", ")));
    return false;
}

// On false the usage error is already printed and *exitCode set; on true *exitCode is left as it
// was.
bool parseArguments(const char* name, const QStringList& arguments, bool portable, ExportArguments* parsed,
                    int* exitCode)
{
    TExportOptions& o = parsed->options;
    // Without options nothing is held back: confidential data and living persons go out in full
    // until --confidential or --living says otherwise.
    o.OptionsWithConfidentialData = true;
    o.OptionsLiving = olAll;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--select")) {
            // value() gives an empty string past the end of the list, so a trailing --select ends
            // in the usage error of readAndSelect(). With --living and --media the empty string
            // matches no choice and fails in choose().
            parsed->select = arguments.value(++i);
        } else if (argument == QLatin1String("--living")) {
            if (!choose<TOptionsLiving>(name, argument, arguments.value(++i),
                                        {{"all", olAll},
                                         {"name", olRemoveData},
                                         {"surname", olRemoveDataAndName},
                                         {"remove", olRemoveIndi}},
                                        &o.OptionsLiving, exitCode))
                return false;
        } else if (argument == QLatin1String("--media")) {
            if (!choose<TMediaExportOption>(name, argument, arguments.value(++i),
                                            {{"all", meoAll}, {"urls", meoURLs}, {"none", meoNone}},
                                            &o.OptionsWithMedia, exitCode))
                return false;
        } else if (argument == QLatin1String("--confidential")) {
            o.OptionsWithConfidentialData = false;
        } else if (argument == QLatin1String("--no-notes")) {
            o.OptionsWithNotes = false;
        } else if (argument == QLatin1String("--no-sources")) {
            o.OptionsWithSources = false;
        } else if (portable && argument == QLatin1String("--with-media")) {
            o.OptionsINcludeMedia = true;
        } else if (portable && argument == QLatin1String("--program")) {
            parsed->program = arguments.value(++i);
        } else if (argument.startsWith(QLatin1String("--"))) {
            *exitCode = usageError(command(name), QStringLiteral("unknown option ") + argument);
            return false;
        } else {
            parsed->files.append(argument);
        }
    }
    // Done after the loop so that the order of the options does not matter: --with-media --media
    // none still ends with meoAll.
    if (o.OptionsINcludeMedia)
        o.OptionsWithMedia = meoAll;
    if (parsed->files.size() != 2) {
        *exitCode = positionalError(command(name), parsed->files, 2,
                                    portable ? QStringLiteral("needs FILE and DIR")
                                             : QStringLiteral("needs FILE and OUT"));
        return false;
    }
    return true;
}

// Reads the family file and marks the persons --select names; false with a message. The
// clock starts once the file is read.
bool readAndSelect(const char* name, const ExportArguments& parsed, int* exitCode,
                   QElapsedTimer* clock = nullptr)
{
    QHash<QString, TIndividual*> persons;
    if (!ReadFamilyWithIds(name, parsed.files[0], &persons)) {
        *exitCode = ExitBadInput;
        return false;
    }
    if (clock)
        clock->start();
    FAMtree->GEDfilename = parsed.files[0];
    // Has to come before the selection below, which sets the marks anew.
    FAMtree->ClearAllTagsForExport();
    // "ancestors:I1" splits into the kind "ancestors" and the id "I1". The second section runs to
    // the end of the text, so an id with a colon of its own stays whole.
    const QString kind = parsed.select.section(QLatin1Char(':'), 0, 0);
    const QString id = parsed.select.section(QLatin1Char(':'), 1);
    // "all:I1" is not accepted as "all": it finds no walk below and ends in the usage error.
    if (kind == QLatin1String("all") && id.isEmpty()) {
        ExportAll(*FAMtree);
        return true;
    }
    void (*walk)(TIndividual*) = nullptr;
    if (kind == QLatin1String("ancestors"))
        walk = ExportAncestors;
    else if (kind == QLatin1String("descendants"))
        walk = ExportDescendents;
    else if (kind == QLatin1String("relatives"))
        walk = ExportRelatives;
    // Catches both an unknown kind and a known one without an id, such as "ancestors:".
    if (!walk || id.isEmpty()) {
        *exitCode =
            usageError(command(name),
                       QStringLiteral("--select takes all, ancestors:ID, descendants:ID or relatives:ID"));
        return false;
    }
    // The keys of persons carry no at-signs, so BareId() lets "@I1@" and "I1" find the same
    // person. An id that is not there gives a null pointer.
    TIndividual* start = persons.value(BareId(id));
    if (!start) {
        err() << "tuvo-cli " << name << ": no person " << id << " in " << parsed.files[0] << Qt::endl;
        *exitCode = ExitBadInput;
        return false;
    }
    walk(start);
    return true;
}

} // namespace

// Wrong arguments return at once, before a tree is opened. From the reading on, each outcome runs
// down to the release of the tree at the end, so the steps between set exitCode instead of
// returning.
int runExport(const QStringList& arguments)
{
    ExportArguments parsed;
    int exitCode = ExitOk;
    if (!parseArguments("export", arguments, false, &parsed, &exitCode))
        return exitCode;
    QElapsedTimer clock;
    // The clock is started inside, after the reading, so the seconds printed below cover selecting
    // and writing only.
    if (readAndSelect("export", parsed, &exitCode, &clock)) {
        try {
            int persons = 0;
            CreateGedcom(parsed.files[1], parsed.options, WRITEgedcomFile, nullptr, &persons);
            out() << "persons: " << persons << '\n'
                  << "seconds: " << QString::number(double(clock.elapsed()) / 1000.0, 'f', 3) << Qt::endl;
        } catch (const EGedcomWriteError& e) {
            err() << "tuvo-cli export: " << e.text() << Qt::endl;
            exitCode = ExitBadInput;
        }
    }
    // A wrong --select or an unknown person also gets here with the tree still open. The test
    // covers a reading that left none.
    if (FAMtree)
        FreeFamTree();
    return exitCode;
}

int runPortable(const QStringList& arguments)
{
    ExportArguments parsed;
    int exitCode = ExitOk;
    if (!parseArguments("portable", arguments, true, &parsed, &exitCode))
        return exitCode;
    if (readAndSelect("portable", parsed, &exitCode)) {
        try {
            // The running program is the command-line tool, so programFile is replaced: by the
            // --program value, or else by the file named kPortableProgramName in the tool's own
            // folder. An empty --program counts as not given.
            TPortableSources sources = RunningProgramSources();
            sources.programFile =
                parsed.program.isEmpty()
                    ? QDir(QCoreApplication::applicationDirPath()).filePath(kPortableProgramName)
                    : parsed.program;
            // Preparing comes first because its plan tells CopyPortableFiles() what to do. The
            // family file is reported as written before the copying starts, with its path relative
            // to the plan's folder.
            const TPortableCopyPlan plan =
                PreparePortableCopy(parsed.files[1], parsed.options, sources, WRITEgedcomFile);
            out() << "written: " << QDir(plan.folder).relativeFilePath(plan.familyFile) << '\n';
            const TPortableCopyReport report =
                CopyPortableFiles(plan, [](const QString& line) { out() << line << '\n'; });
            // The progress lines end without a flush; this one puts them out before the list of
            // failures goes to the other stream.
            out().flush();
            if (!report.failed.isEmpty()) {
                err() << "tuvo-cli portable: not copied: " << report.failed.join(QStringLiteral(", "))
                      << Qt::endl;
                // Failed copies come back in the report, and a single one is enough to change the
                // exit code.
                exitCode = ExitBadInput;
            }
        } catch (const EGedcomWriteError& e) {
            err() << "tuvo-cli portable: " << e.text() << Qt::endl;
            exitCode = ExitBadInput;
        }
    }
    if (FAMtree)
        FreeFamTree();
    return exitCode;
}

} // namespace tuvo::cli
