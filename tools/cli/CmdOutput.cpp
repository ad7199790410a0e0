// tuvo-cli output | bookmarks: writes a chart, report or book of a family file without a
// window, built by the same objects as the chart window; lists the saved outputs.
#include "tools/cli/CmdOutput.h"
#include "charts/books/GraphBook.h"
#include "charts/export/ExportSize.h"
#include "charts/export/PictureExport.h"
#include "charts/lists/ListRegistration.h"
#include "charts/lists/OutlineKinds.h"
#include "charts/output/Bookmarks.h"
#include "charts/output/EngineHost.h"
#include "charts/output/OutputExport.h"
#include "charts/output/OutputFactory.h"
#include "charts/output/PageReps.h"
#include "charts/print/ChartPages.h"
#include "charts/print/ChartPrinter.h"
#include "charts/print/OutputRendering.h"
#include "charts/print/WexoPrintDocument.h"
#include "charts/trees/GraphTree.h"
#include "gedcom/GedcomReader.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RecordReps.h"
#include "layout/fonts/FontService.h"
#include "layout/template/RenderSettings.h"
#include "model/FamTree.h"
#include "settings/Language.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CmdGedcom.h"

#include <QFile>
#include <QHash>
#include <QMarginsF>
#include <QPageSize>

#include <cmath>
#include <optional>

namespace tuvo::cli {

namespace {

// What parseOutputArguments collects for the rest of the command. Once it has succeeded, exactly
// one of out and printTo is set. The margins and the overlap are optional values so that a given 0
// differs from an option left out, which keeps the layout's own value.
struct OutputArguments {
    QStringList positional;
    QStringList personIds;
    QStringList eventTags;
    QString layout;
    QString layoutFolder;
    QString out;
    QString bookmark;
    bool hasBookmark = false;
    TLanguages language = lngENGLISH; // the language of the texts the output shows
    // Pictures.
    double dpi = 96;
    // Printing to the PDF printer.
    QString printTo;
    // Filled by --pages, --copies and --collate. A to of 0 stands for the last page, whose number
    // is not known until the output has been laid out.
    TPrintChoice choice;
    QString paper;
    bool landscape = false;
    std::optional<QMarginsF> margins; // left, top, right, bottom
    std::optional<double> overlap;
};

// The value of an option that takes one; false (and a usage error) when it is missing.
bool optionValue(const QStringList& arguments, qsizetype& i, QString* value, int* exitCode)
{
    *value = arguments.value(++i);
    // value() gives an empty string past the end, so a missing value and an empty one both fail
    // here. With --dpi as the last of three arguments, i becomes 3 and arguments[2] still names
    // the option for the message.
    if (i < arguments.size() && !value->isEmpty())
        return true;
    *exitCode = usageError(command("output"), arguments[i - 1] + QStringLiteral(" needs a value"));
    return false;
}

// A number option's value; false (and a usage error) when it is none.
bool numberValue(const QStringList& arguments, qsizetype& i, double* number, int* exitCode)
{
    QString value;
    if (!optionValue(arguments, i, &value, exitCode))
        return false;
    bool ok = false;
    *number = value.toDouble(&ok);
    if (ok && std::isfinite(*number))
        return true;
    *exitCode = usageError(command("output"), arguments[i - 1] + QStringLiteral(" needs a number"));
    return false;
}

// "3-5", "3-" (to the last page) or "4".
bool parsePages(const QString& text, TPrintChoice* choice)
{
    // "4" gives one part, "3-5" two, and "3-5-7" three, which is refused. "-5" gives an empty
    // first part, which toInt turns down below.
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() > 2)
        return false;
    bool ok = false;
    choice->from = parts[0].toInt(&ok);
    if (!ok || choice->from < 1)
        return false;
    choice->to = choice->from;
    if (parts.size() == 2) {
        // An empty second part leaves ok true from the first number, so "3-" becomes from 3, to 0.
        // "5-3" is refused because its end lies before its start.
        choice->to = parts[1].isEmpty() ? 0 : parts[1].toInt(&ok);
        if (!ok || (choice->to != 0 && choice->to < choice->from))
            return false;
    }
    choice->all = false;
    return true;
}

// Walks the words once; an option with a value moves i past that value. Rules that join several
// options are checked after the loop, because the options may come in any order. Repeated --person
// and --events options add up, while for other options with a value the last one counts. On false,
// exitCode holds what the command must return.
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
            // Empty parts are dropped, so "A,,B" gives two tags. Whether a tag exists is checked
            // later, in runOutput, once the event code tables are set up.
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
        } else if (argument == QLatin1String("--dpi")) {
            if (!numberValue(arguments, i, &parsed->dpi, exitCode))
                return false;
            if (parsed->dpi <= 0) {
                *exitCode = usageError(command("output"), QStringLiteral("--dpi needs a resolution above 0"));
                return false;
            }
        } else if (argument == QLatin1String("--print-to")) {
            if (!optionValue(arguments, i, &parsed->printTo, exitCode))
                return false;
        } else if (argument == QLatin1String("--pages")) {
            if (!optionValue(arguments, i, &value, exitCode))
                return false;
            if (!parsePages(value, &parsed->choice)) {
                *exitCode =
                    usageError(command("output"), QStringLiteral("--pages takes FROM-TO, FROM- or PAGE"));
                return false;
            }
        } else if (argument == QLatin1String("--copies")) {
            double copies = 0;
            if (!numberValue(arguments, i, &copies, exitCode))
                return false;
            // The number is read as a double so that a fraction can be seen: 2.5 differs from its
            // truncated 2 and is refused. The range test also keeps the conversion to int below
            // within bounds.
            if (copies < 1 || copies > 1000 || copies != std::trunc(copies)) {
                *exitCode = usageError(command("output"), QStringLiteral("--copies takes 1 to 1000"));
                return false;
            }
            parsed->choice.copies = int(copies);
        } else if (argument == QLatin1String("--collate")) {
            parsed->choice.collate = true;
        } else if (argument == QLatin1String("--paper")) {
            if (!optionValue(arguments, i, &parsed->paper, exitCode))
                return false;
        } else if (argument == QLatin1String("--landscape")) {
            parsed->landscape = true;
        } else if (argument == QLatin1String("--margins")) {
            if (!optionValue(arguments, i, &value, exitCode))
                return false;
            const QStringList sides = value.split(QLatin1Char(','));
            QList<double> mm;
            for (const QString& side : sides) {
                bool ok = false;
                mm.append(side.toDouble(&ok));
                // A side that is no number, negative or not finite empties the list and ends the
                // loop, so the size test below sees 0 entries. "10,x,10,10" fails that way, and
                // "10,20" fails with 2 entries.
                if (!ok || mm.back() < 0 || !std::isfinite(mm.back()))
                    mm.clear();
                if (mm.isEmpty())
                    break;
            }
            if (mm.size() != 1 && mm.size() != 4) {
                *exitCode = usageError(command("output"),
                                       QStringLiteral("--margins takes MM or LEFT,TOP,RIGHT,BOTTOM"));
                return false;
            }
            // One value serves for the four sides: "10" becomes 10, 10, 10, 10.
            parsed->margins = mm.size() == 1 ? QMarginsF(mm[0], mm[0], mm[0], mm[0])
                                             : QMarginsF(mm[0], mm[1], mm[2], mm[3]);
        } else if (argument == QLatin1String("--overlap")) {
            double overlap = 0;
            if (!numberValue(arguments, i, &overlap, exitCode))
                return false;
            parsed->overlap = std::max(overlap, 0.0); // a negative overlap counts 0
        } else if (argument == QLatin1String("--bookmark")) {
            if (!optionValue(arguments, i, &parsed->bookmark, exitCode))
                return false;
            parsed->hasBookmark = true;
        } else if (argument == QLatin1String("--language")) {
            if (!optionValue(arguments, i, &value, exitCode))
                return false;
            if (value != QLatin1String("en") && value != QLatin1String("de")) {
                *exitCode = usageError(command("output"), QStringLiteral("--language takes en or de"));
                return false;
            }
            parsed->language = value == QLatin1String("de") ? lngGERMAN : lngENGLISH;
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
    // A bookmark brings its own kind, so the family file is then the one positional argument.
    // Without a bookmark the kind comes before it.
    const qsizetype wanted = parsed->hasBookmark ? 1 : 2;
    if (parsed->positional.size() != wanted) {
        *exitCode = positionalError(output, parsed->positional, wanted,
                                    parsed->hasBookmark ? QStringLiteral("needs FAMILY.ged")
                                                        : QStringLiteral("needs KIND and FAMILY.ged"));
        return false;
    }
    // The two sides are equal when both options are missing and also when both are given, so this
    // one test demands exactly one of them.
    if (parsed->out.isEmpty() == parsed->printTo.isEmpty()) {
        *exitCode = usageError(output, QStringLiteral("needs --out FILE or --print-to FILE.pdf"));
        return false;
    }
    if (!parsed->printTo.isEmpty() && ExportFormatOf(parsed->printTo) != TExportFormat::PDF) {
        *exitCode = usageError(output, QStringLiteral("--print-to takes a .pdf file"));
        return false;
    }
    // The name must belong to a document format or a picture format. Which of the two it is
    // decides in runOutput between SaveOutput and savePicture.
    if (!parsed->out.isEmpty() && ExportFormatOf(parsed->out) == TExportFormat::None
        && PictureFormatOf(parsed->out) == TPictureFormat::None) {
        *exitCode = usageError(
            output,
            QStringLiteral("--out takes a .pdf, .svg, .html, .rtf, .txt, .bmp, .jpg, .tga or .gif file"));
        return false;
    }
    return true;
}

// Returns the code it was given, so that a caller can report and leave in one statement.
int fail(int code, const QString& message)
{
    err() << "tuvo-cli output: " << message << Qt::endl;
    return code;
}

// What the engine tells the user (a cap reached, a link not found) goes to standard error
// at once; of its running status ("Pages: 12") the last line is said when the work is done.
class StderrEngineHost final : public EngineHost {
public:
    ~StderrEngineHost() override
    {
        if (!m_status.isEmpty())
            err() << "tuvo-cli output: " << m_status << Qt::endl;
    }
    void message(const QString& text) override { err() << "tuvo-cli output: " << text << Qt::endl; }
    // Each new status replaces the one before; the destructor prints the last, and nothing if
    // there was none.
    void status(const QString& text) override { m_status = text; }
    void progress(int) override {}
    bool yield() override { return true; }

private:
    QString m_status;
};

QString kindNames()
{
    // The help and the message for an unknown kind get here before runOutput makes its own call,
    // so the kinds are registered here first.
    prepareEngine();
    QStringList names;
    // The preview kind draws the layout gallery's samples; it is nothing to write.
    for (int kind = gtPreview + 1; kind < kGraphTypeCount; ++kind)
        if (CanMakeOutput(TGraphType(kind)))
            names << GraphTypeName(TGraphType(kind));
    return names.join(QStringLiteral(", "));
}

// Lays the output out for the paper, margins and overlap asked for, then prints it to the
// PDF printer as the chart window does.
int printToPdf(TGraphOutput& output, const OutputArguments& parsed)
{
    // A reference to the output's own settings: the changes below must be in place before
    // ApplyLayoutPaper and the pagination.
    TRenderSettings& layout = *output.rendersettings;
    // A paper named on the command line goes before the layout's own size, and A4 is used when
    // neither gives one. An unknown name ends the command before anything is printed.
    if (!parsed.paper.isEmpty()) {
        const std::optional<QPageSize> size = PaperByName(parsed.paper);
        if (!size)
            return fail(ExitUsage, QStringLiteral("unknown paper ") + parsed.paper);
        const QSizeF mm = size->size(QPageSize::Millimeter);
        layout.PaperWidth = mm.width();
        layout.PaperHeight = mm.height();
    } else if (layout.PaperWidth <= 0 || layout.PaperHeight <= 0) {
        layout.PaperWidth = 210;
        layout.PaperHeight = 297;
    }
    // Width and height are swapped when the paper's direction differs from the one asked for. A4
    // with --landscape goes from 210 x 297 to 297 x 210. Without the option, a layout that is
    // wider than high is turned upright.
    if (parsed.landscape != (layout.PaperWidth > layout.PaperHeight))
        std::swap(layout.PaperWidth, layout.PaperHeight);
    if (parsed.margins) {
        layout.LeftMargin = parsed.margins->left();
        layout.TopMargin = parsed.margins->top();
        layout.RightMargin = parsed.margins->right();
        layout.BottomMargin = parsed.margins->bottom();
    }
    if (parsed.overlap)
        layout.Overlap = *parsed.overlap;
    // Worked out last, since paper, direction and margins all enter into it. Upright A4 with
    // margins of 10 mm leaves 190 x 277 mm.
    layout.PrintWidth = layout.PaperWidth - layout.LeftMargin - layout.RightMargin;
    layout.PrintHeight = layout.PaperHeight - layout.TopMargin - layout.BottomMargin;
    if (layout.PrintWidth < kMinSheetStepMM || layout.PrintHeight < kMinSheetStepMM)
        return fail(ExitUsage, QStringLiteral("the margins leave no printable area on the paper"));
    // Neighbouring sheets advance by the printable size less the overlap. With 190 mm to print on,
    // an overlap of 190 mm would advance by 0, and the sheets would never get across the chart.
    if (layout.PrintWidth - layout.Overlap < kMinSheetStepMM
        || layout.PrintHeight - layout.Overlap < kMinSheetStepMM)
        return fail(ExitUsage, QStringLiteral("the overlap leaves sheets that advance by less than 1 mm"));
    TWexoPrintDocument document;
    ApplyLayoutPaper(output, document);
    // 96 dots per inch, or about 3.78 per millimetre. It is set before the pagination, and the
    // output's width and height are read after it.
    output.destHorzDpmm = output.destVertDpmm = 96 / 25.4;
    output.StartPagination();
    PrepareAllPages(output);
    // Size and page count are copied once PrepareAllPages is done, and the sheet count below
    // relies on them.
    document.Width = output.width;
    document.Height = output.height;
    document.NumPages = int(output.numpages);
    const bool tree = IsTreeGraph(output);
    // A tree is one large picture spread over sheets, so its last page is the number of sheets: 3
    // wide and 2 high give 6. Other outputs count their own pages.
    const int last = tree ? document.PagesWide() * document.PagesHigh() : int(output.numpages);
    TPrintRequest request;
    // The last page has to be known here, because an open range such as "3-" ends there.
    request.range = RangeOf(parsed.choice, last);
    request.title = output.caption(1);
    request.creator = QStringLiteral("Wexo Tuvo! ") + TuvoVersion;
    request.pdfFile = parsed.printTo;
    const TPrintResult result = PrintToPdf(
        document, layout, tree, request,
        [&output](QPainter& painter, int page, const QRect& visible, QPoint offset, double h, double v) {
            RenderOutputPage(output, painter, page, visible, offset, h, v, 1, false, false);
        },
        output.host());
    // A result that is not printed but carries no error text is reported as a range without pages,
    // as when --pages starts after the last page.
    if (!result.printed)
        return fail(ExitBadInput,
                    QStringLiteral("cannot print to ") + parsed.printTo + QStringLiteral(": ")
                        + (result.error.isEmpty() ? QStringLiteral("no page in the range") : result.error));
    return ExitOk;
}

// The current page (a tree: the whole tree) as a picture, within the size limits of the
// export dialog.
int savePicture(TGraphOutput& output, const OutputArguments& parsed)
{
    // Calc may return a lower resolution than the one asked for. The user is told, and the picture
    // is then saved with size.dpi, not with the value from the command line.
    const TExportSize size = Calc(output.width, output.height, parsed.dpi);
    if (size.dpi != parsed.dpi)
        err() << "tuvo-cli output: the resolution is lowered to " << size.dpi << " dpi (" << size.w << " x "
              << size.h << " pixels)" << Qt::endl;
    const TPictureResult result = SavePicture(output, 1, parsed.out, size.dpi);
    if (!result.written)
        return fail(ExitBadInput,
                    QStringLiteral("cannot write ") + parsed.out + QStringLiteral(": ") + result.error);
    return ExitOk;
}

} // namespace

// Registers the factories and output kinds that the engine looks things up in. It must run before
// an output is created or the kinds are listed.
void prepareEngine()
{
    // A local static is initialised once, on the first call, so the callers need not know whether
    // another has been here before and nothing is registered twice.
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

// Asks the engine for the names, so the help follows the registered kinds without a list of its
// own.
QString outputKindsHelp()
{
    return QStringLiteral("KIND is one of: ") + kindNames();
}

// Goes from cheap to costly: arguments, kind and event tags are checked before the family file is
// read, and the output is created, given its layout and checked against the file format before it
// is built. From there the way splits into PDF printing, picture and document.
int runOutput(const QStringList& arguments)
{
    // Help is looked for anywhere among the words and before parsing, so it also works beside
    // arguments that would be refused.
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        const Command& output = command("output");
        out() << "usage: tuvo-cli output " << output.arguments << "\n\n"
              << output.summary << "\n\n"
              << outputKindsHelp() << Qt::endl;
        return ExitOk;
    }
    OutputArguments parsed;
    int exitCode = ExitOk;
    if (!parseOutputArguments(arguments, &parsed, &exitCode))
        return exitCode;

    // Kind and events stay empty with a bookmark, which is turned into an output by
    // CreateFromBookmark instead.
    TGraphType kind = gtNone;
    TEventCodeSet events;
    if (!parsed.hasBookmark) {
        const std::optional<TGraphType> named = GraphTypeFromName(parsed.positional[0]);
        if (!named || *named == gtNone)
            return usageError(
                command("output"),
                QStringLiteral("unknown kind %1; KIND is one of: %2").arg(parsed.positional[0], kindNames()));
        kind = *named;
    }
    // The tables are set up before the first tag is looked up.
    InitEventCodeTables();
    for (const QString& tag : parsed.eventTags) {
        const TEventCode code = eventcodefromstr(QStringView(tag));
        if (code == evNONE)
            return usageError(command("output"), QStringLiteral("unknown event tag ") + tag);
        // The tags are joined into a set, so naming one twice changes nothing.
        events = events | TEventCodeSet{code};
    }

    // The family file is the last positional argument with and without a bookmark.
    const QString familyFile = parsed.positional.back();
    QHash<QString, TIndividual*> personsById;
    if (!ReadFamilyWithIds("output", familyFile, &personsById))
        return ExitBadInput;
    // Set before the output is created, so that its texts come in this language.
    setLanguage(parsed.language);
    prepareEngine();

    QString diagnostic;
    StderrEngineHost host; // outlives the output
    std::unique_ptr<TGraphOutput> output;
    if (parsed.hasBookmark) {
        TBookmarks bookmarks;
        const QString file = BookmarksFileFor(familyFile);
        // A failed load ends the command if nothing was read although the file exists. If the file
        // is missing, the search below reports that there is no such bookmark; if some bookmarks
        // were read, they can still be used.
        if (!bookmarks.LoadFromXMLfile(file) && bookmarks.items.empty() && QFile::exists(file))
            return fail(ExitBadInput, QStringLiteral("cannot read the bookmarks file ") + file);
        const TBookmark* bookmark = bookmarks.Find(parsed.bookmark);
        if (!bookmark)
            return fail(ExitBadInput, QStringLiteral("no bookmark \"%1\" in %2").arg(parsed.bookmark, file));
        output = CreateFromBookmark(*bookmark, &diagnostic);
    } else {
        TPersonList persons;
        for (const QString& id : parsed.personIds) {
            // value() gives a null pointer for an id that is not in the map. One unknown person
            // ends the command rather than being left out of the chart.
            TIndividual* person = personsById.value(BareId(id));
            if (!person)
                return fail(ExitBadInput, QStringLiteral("no person %1 in %2").arg(id, familyFile));
            persons.push_back(person);
        }
        // The persons are passed in the order of the --person options. A null result is handled
        // below, together with that of the bookmark way.
        output = CreateGraphOutput(kind, persons, events, nullptr, &diagnostic);
        // The program's own standard layout first, as the chart window does.
        if (output)
            output->LoadLayout(QStringLiteral("Standard"), QString());
    }
    if (!output)
        return fail(ExitUsage, diagnostic);
    output->enginehost = &host;
    // The diagnostic can also come with an output that was created; then it is a warning and the
    // work goes on.
    if (!diagnostic.isEmpty())
        err() << "tuvo-cli output: " << diagnostic << Qt::endl;
    // False for a picture file and also for printing, where out is empty, so the format test below
    // applies to documents alone.
    const bool document = !parsed.out.isEmpty() && ExportFormatOf(parsed.out) != TExportFormat::None;
    if (document && !OutputOffersFormat(*output, ExportFormatOf(parsed.out)))
        return fail(ExitUsage, FormatRefusal(*output, parsed.out));
    // Loaded after the standard layout or the bookmark, so the layout asked for has the last word.
    // It has to be in place before Build().
    if (!parsed.layout.isEmpty()) {
        const bool loaded = parsed.layoutFolder.isEmpty()
                                ? output->LoadLayout(parsed.layout)
                                : output->LoadLayout(parsed.layout, parsed.layoutFolder);
        if (!loaded)
            return fail(ExitBadInput, QStringLiteral("cannot load the layout \"%1\"").arg(parsed.layout));
    }

    // The output gets a bare pointer while this variable keeps the canvas alive, so it must stay
    // in scope through building and writing. It is set before Throw() and Build().
    const std::unique_ptr<TMeasureCanvas> measure = TMeasureCanvas::forFontService(fontService());
    output->measurecanvas = measure.get();
    output->Throw();
    output->Build();
    // Printing leaves before the pagination below, because printToPdf must first change paper,
    // margins and overlap and then starts the pagination itself.
    if (!parsed.printTo.isEmpty())
        return printToPdf(*output, parsed);
    output->StartPagination();
    PrepareAllPages(*output);
    if (!document)
        return savePicture(*output, parsed);
    const TExportResult result = SaveOutput(*output, parsed.out);
    // The notices are printed before the result is tested, so they appear even when writing
    // failed.
    for (const QString& notice : result.notices)
        err() << "tuvo-cli output: " << notice << Qt::endl;
    if (!result.written)
        return fail(ExitBadInput,
                    QStringLiteral("cannot write ") + parsed.out + QStringLiteral(": ") + result.error);
    return ExitOk;
}

// Reads the family file first, so one that cannot be read is an error even if its bookmarks file
// is sound. A family without bookmarks prints nothing and ends with ExitOk.
int runBookmarks(const QStringList& arguments)
{
    if (arguments.size() != 1 || arguments[0].startsWith(QLatin1String("--")))
        return positionalError(command("bookmarks"), arguments, 1, QStringLiteral("needs FAMILY.ged"));
    QHash<QString, TIndividual*> personsById;
    if (!ReadFamilyWithIds("bookmarks", arguments[0], &personsById))
        return ExitBadInput;
    TBookmarks bookmarks;
    const QString file = BookmarksFileFor(arguments[0]);
    // A family file without saved outputs has no bookmarks file.
    if (!bookmarks.LoadFromXMLfile(file) && bookmarks.items.empty() && QFile::exists(file)) {
        err() << "tuvo-cli bookmarks: cannot read " << file << Qt::endl;
        return ExitBadInput;
    }
    // One line for each bookmark: the type name, a tab, then the caption, which is the text to
    // look at for the --bookmark option of the output command.
    for (const auto& bookmark : bookmarks.items)
        out() << bookmark->TypeName() << '\t' << bookmark->caption << '\n';
    out().flush();
    return ExitOk;
}

} // namespace tuvo::cli
