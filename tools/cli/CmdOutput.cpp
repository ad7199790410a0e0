// tuvo-cli output | bookmarks: writes a chart, report or book of a family file without a
// window, built by the same objects as the chart window; lists the saved outputs.
#include "charts/books/GraphBook.h"
#include "charts/lists/ListKinds.h"
#include "charts/lists/OutlineKinds.h"
#include "charts/output/Bookmarks.h"
#include "charts/output/OutputExport.h"
#include "charts/output/OutputFactory.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "gedcom/GedcomReader.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RecordReps.h"
#include "layout/fonts/FontService.h"
#include "model/FamTree.h"
#include "settings/Language.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CmdGedcom.h"

#include <QFile>
#include <QHash>

namespace tuvo::cli {

namespace {

struct OutputArguments {
    QStringList positional;
    QStringList personIds;
    QStringList eventTags;
    QString layout;
    QString layoutFolder;
    QString out;
    QString bookmark;
    bool hasBookmark = false;
};

// The value of an option that takes one; false (and a usage error) when it is missing.
bool optionValue(const QStringList& arguments, qsizetype& i, QString* value, int* exitCode)
{
    *value = arguments.value(++i);
    if (i < arguments.size() && !value->isEmpty())
        return true;
    *exitCode = usageError(command("output"), arguments[i - 1] + QStringLiteral(" needs a value"));
    return false;
}

bool parseOutputArguments(const QStringList& arguments, OutputArguments* parsed, int* exitCode)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        QString value;
        if (argument == QLatin1String("--person")) {
            if (!optionValue(arguments, i, &value, exitCode))
                return false;
            parsed->personIds << value;
        } else if (argument == QLatin1String("--events")) {
            if (!optionValue(arguments, i, &value, exitCode))
                return false;
            parsed->eventTags << value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        } else if (argument == QLatin1String("--layout")) {
            if (!optionValue(arguments, i, &parsed->layout, exitCode))
                return false;
        } else if (argument == QLatin1String("--layout-folder")) {
            if (!optionValue(arguments, i, &parsed->layoutFolder, exitCode))
                return false;
        } else if (argument == QLatin1String("--out")) {
            if (!optionValue(arguments, i, &parsed->out, exitCode))
                return false;
        } else if (argument == QLatin1String("--bookmark")) {
            if (!optionValue(arguments, i, &parsed->bookmark, exitCode))
                return false;
            parsed->hasBookmark = true;
        } else if (argument.startsWith(QLatin1String("--"))) {
            *exitCode = usageError(command("output"), QStringLiteral("unknown option ") + argument);
            return false;
        } else {
            parsed->positional << argument;
        }
    }
    const Command& output = command("output");
    if (parsed->hasBookmark && (!parsed->personIds.isEmpty() || !parsed->eventTags.isEmpty())) {
        *exitCode =
            usageError(output, QStringLiteral("--bookmark takes the persons and events of the bookmark"));
        return false;
    }
    const qsizetype wanted = parsed->hasBookmark ? 1 : 2;
    if (parsed->positional.size() != wanted) {
        *exitCode = positionalError(output, parsed->positional, wanted,
                                    parsed->hasBookmark ? QStringLiteral("needs FAMILY.ged")
                                                        : QStringLiteral("needs KIND and FAMILY.ged"));
        return false;
    }
    if (parsed->out.isEmpty()) {
        *exitCode = usageError(output, QStringLiteral("needs --out FILE"));
        return false;
    }
    if (ExportFormatOf(parsed->out) == TExportFormat::None) {
        *exitCode = usageError(output, QStringLiteral("--out takes a .pdf, .svg, .html, .rtf or .txt file"));
        return false;
    }
    return true;
}

// The family file read with the GEDCOM id of every person; false with a message.
bool readFamily(const char* name, const QString& path, QHash<QString, TIndividual*>* persons)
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

QString bareId(const QString& id)
{
    if (id.size() > 2 && id.startsWith(QLatin1Char('@')) && id.endsWith(QLatin1Char('@')))
        return id.mid(1, id.size() - 2);
    return id;
}

void prepareEngine()
{
    static const bool prepared = [] {
        InstallRepFactory();
        InstallOutputPageReader();
        RegisterTreeKinds();
        RegisterListKinds();
        RegisterOutlineKinds();
        RegisterBookKinds();
        return true;
    }();
    (void)prepared;
}

int fail(int code, const QString& message)
{
    err() << "tuvo-cli output: " << message << Qt::endl;
    return code;
}

} // namespace

int runOutput(const QStringList& arguments)
{
    OutputArguments parsed;
    int exitCode = ExitOk;
    if (!parseOutputArguments(arguments, &parsed, &exitCode))
        return exitCode;

    TGraphType kind = gtNone;
    TEventCodeSet events;
    if (!parsed.hasBookmark) {
        const std::optional<TGraphType> named = GraphTypeFromName(parsed.positional[0]);
        if (!named || *named == gtNone)
            return usageError(command("output"), QStringLiteral("unknown kind ") + parsed.positional[0]);
        kind = *named;
    }
    InitEventCodeTables();
    for (const QString& tag : parsed.eventTags) {
        const TEventCode code = eventcodefromstr(QStringView(tag));
        if (code == evNONE)
            return usageError(command("output"), QStringLiteral("unknown event tag ") + tag);
        events = events | TEventCodeSet{code};
    }

    const QString familyFile = parsed.positional.back();
    QHash<QString, TIndividual*> personsById;
    if (!readFamily("output", familyFile, &personsById))
        return ExitBadInput;
    prepareEngine();

    QString diagnostic;
    std::unique_ptr<TGraphOutput> output;
    if (parsed.hasBookmark) {
        TBookmarks bookmarks;
        const QString file = BookmarksFileFor(familyFile);
        if (!bookmarks.LoadFromXMLfile(file) && bookmarks.items.empty() && QFile::exists(file))
            return fail(ExitBadInput, QStringLiteral("cannot read the bookmarks file ") + file);
        const TBookmark* bookmark = bookmarks.Find(parsed.bookmark);
        if (!bookmark)
            return fail(ExitBadInput, QStringLiteral("no bookmark \"%1\" in %2").arg(parsed.bookmark, file));
        output = CreateFromBookmark(*bookmark, &diagnostic);
    } else {
        TPersonList persons;
        for (const QString& id : parsed.personIds) {
            TIndividual* person = personsById.value(bareId(id));
            if (!person)
                return fail(ExitBadInput, QStringLiteral("no person %1 in %2").arg(id, familyFile));
            persons.push_back(person);
        }
        output = CreateGraphOutput(kind, persons, events, nullptr, &diagnostic);
        // The program's own standard layout first, as the chart window does.
        if (output)
            output->LoadLayout(QStringLiteral("Standard"), QString());
    }
    if (!output)
        return fail(ExitUsage, diagnostic);
    if (!diagnostic.isEmpty())
        err() << "tuvo-cli output: " << diagnostic << Qt::endl;
    if (!OutputOffersFormat(*output, ExportFormatOf(parsed.out)))
        return fail(ExitUsage, FormatRefusal(*output, parsed.out));
    if (!parsed.layout.isEmpty()) {
        const bool loaded = parsed.layoutFolder.isEmpty()
                                ? output->LoadLayout(parsed.layout)
                                : output->LoadLayout(parsed.layout, parsed.layoutFolder);
        if (!loaded)
            return fail(ExitBadInput, QStringLiteral("cannot load the layout \"%1\"").arg(parsed.layout));
    }

    const std::unique_ptr<TMeasureCanvas> measure = TMeasureCanvas::forFontService(fontService());
    output->measurecanvas = measure.get();
    output->Throw();
    output->Build();
    output->StartPagination();
    PrepareAllPages(*output);
    const TExportResult result = SaveOutput(*output, parsed.out);
    for (const QString& notice : result.notices)
        err() << "tuvo-cli output: " << notice << Qt::endl;
    if (!result.written)
        return fail(ExitBadInput,
                    QStringLiteral("cannot write ") + parsed.out + QStringLiteral(": ") + result.error);
    return ExitOk;
}

int runBookmarks(const QStringList& arguments)
{
    if (arguments.size() != 1 || arguments[0].startsWith(QLatin1String("--")))
        return positionalError(command("bookmarks"), arguments, 1, QStringLiteral("needs FAMILY.ged"));
    QHash<QString, TIndividual*> personsById;
    if (!readFamily("bookmarks", arguments[0], &personsById))
        return ExitBadInput;
    TBookmarks bookmarks;
    const QString file = BookmarksFileFor(arguments[0]);
    // A family file without saved outputs has no bookmarks file.
    if (!bookmarks.LoadFromXMLfile(file) && bookmarks.items.empty() && QFile::exists(file)) {
        err() << "tuvo-cli bookmarks: cannot read " << file << Qt::endl;
        return ExitBadInput;
    }
    for (const auto& bookmark : bookmarks.items)
        out() << bookmark->TypeName() << '\t' << bookmark->caption << '\n';
    out().flush();
    return ExitOk;
}

} // namespace tuvo::cli
