// tuvo-cli layout preview | import: a layout file's preview as the save-layout dialog draws
// it, and the conversion of old layouts as the import wizard does it.
#include "charts/layouts/LayoutImport.h"
#include "charts/layouts/LayoutPreview.h"
#include "layout/template/LayoutNames.h"
#include "layout/template/RenderSettings.h"
#include "model/EventCodes.h"
#include "settings/Language.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CmdOutput.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tuvo::cli {

namespace {

// Returns the code it was given, so that a caller can report and leave in one statement.
int failLayout(const char* name, int code, const QString& message)
{
    err() << "tuvo-cli " << name << ": " << message << Qt::endl;
    return code;
}

// The kind a layout file was saved from (its options name it), else the family's first.
TGraphType layoutKind(const QByteArray& bytes, const QString& suffix)
{
    // Searches the raw text, because the kind is needed before the XML is loaded. For
    // class="options" id="X" the captured name is X; a name that is unknown or means gtNone falls
    // through to the default for the suffix.
    static const QRegularExpression options(QStringLiteral("class=\"options\" id=\"([^\"]+)\""));
    const QRegularExpressionMatch match = options.match(QString::fromUtf8(bytes));
    if (match.hasMatch())
        if (const std::optional<TGraphType> kind = GraphTypeFromName(match.captured(1)); kind && *kind != gtNone)
            return *kind;
    return suffix == kReportLayoutFamily ? gtIndiList : gtAncestors;
}

} // namespace

// Checks the arguments and the file's suffix and size first, then sets up language, event codes
// and engine, and loads the layout last, since loading comes after that setup and needs the kind.
int runLayoutPreview(const QStringList& arguments)
{
    const Command& self = command("layout preview");
    QStringList positional;
    int size = 48;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--size")) {
            // value() gives an empty string past the end of the list, so a missing size is refused
            // by the same test as a wrong one.
            const QString value = arguments.value(++i);
            if (value != QLatin1String("48") && value != QLatin1String("96"))
                return usageError(self, QStringLiteral("--size takes 48 or 96"));
            size = value.toInt();
        } else if (arguments[i].startsWith(QLatin1String("--"))) {
            return usageError(self, QStringLiteral("unknown option ") + arguments[i]);
        } else {
            positional << arguments[i];
        }
    }
    if (positional.size() != 2)
        return positionalError(self, positional, 2, QStringLiteral("needs FILE and OUT.png"));
    const QString& file = positional[0];
    const QString suffix = QFileInfo(file).suffix();
    // The comparison is case-sensitive, so a suffix in other capitals is refused.
    if (suffix != kChartLayoutFamily && suffix != kReportLayoutFamily)
        return usageError(self, QStringLiteral("FILE must be a .TuvoChartLayout or .TuvoReportLayout file"));
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return failLayout("layout preview", ExitBadInput, QStringLiteral("cannot read ") + file);
    // Asking for one byte more than the limit shows that a file is too large without reading the
    // rest of it.
    const QByteArray bytes = in.read(kMaxLayoutFileBytes + 1);
    if (bytes.size() > kMaxLayoutFileBytes)
        return failLayout("layout preview", ExitBadInput, file + QStringLiteral(" is too large for a layout"));
    setLanguage(lngENGLISH);
    InitEventCodeTables();
    prepareEngine();
    TRenderSettings layout;
    layout.graphtype = layoutKind(bytes, suffix);
    if (!layout.LoadFromXML(bytes))
        return failLayout("layout preview", ExitBadInput, QStringLiteral("cannot read the layout ") + file);
    // A template names no paper of its own; the chart window gives it the printer's. Here it
    // is A4, as for tuvo-cli output.
    if (layout.PaperWidth <= 0 || layout.PaperHeight <= 0) {
        layout.PaperWidth = 210;
        layout.PaperHeight = 297;
    }
    // Both sizes come from one call, and --size merely picks which picture is saved.
    const TLayoutPreviews previews = MakePreviews(layout);
    const QImage& picture = size == 96 ? previews.preview96 : previews.preview48;
    // The format is named, so the file is a PNG whatever the extension of OUT is.
    if (!picture.save(positional[1], "PNG"))
        return failLayout("layout preview", ExitBadInput, QStringLiteral("cannot write ") + positional[1]);
    return ExitOk;
}

// Converts one layout after the other and carries on after a failure, so one bad layout does not
// hold up the rest. A folder without old layouts prints nothing and ends with ExitOk.
int runLayoutImport(const QStringList& arguments)
{
    const Command& self = command("layout import");
    if (arguments.size() != 1 || arguments[0].startsWith(QLatin1String("--")))
        return positionalError(self, arguments, 1, QStringLiteral("needs FOLDER"));
    const QString& folder = arguments[0];
    if (!QFileInfo(folder).isDir())
        return failLayout("layout import", ExitBadInput, folder + QStringLiteral(" is no folder"));
    // The failure test in the loop looks for English words, so the language is fixed before the
    // first conversion.
    setLanguage(lngENGLISH);
    int exitCode = ExitOk;
    for (const QString& name : OldLayoutNames(folder)) {
        const QString line = ConvertLayout(folder, name);
        out() << line << Qt::endl;
        // The result line is the sign of failure used here. If its wording changes, this test must
        // change with it, or failures would end with ExitOk.
        if (line.contains(QLatin1String(" failed.")))
            exitCode = ExitBadInput;
    }
    return exitCode;
}

} // namespace tuvo::cli
