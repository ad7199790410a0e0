/*
 * Lists old INI layouts and converts them, section by section, into XML layout files in the same
 * folder. ConvertLayout loads the file, drops the two shared sections, maps each remaining section
 * to a kind with OldSectionKind and passes it to convertSection, which reads the settings and
 * saves them. Progress and failures are gathered in one growing text line, which is both reported
 * to the callback and returned.
 */
#include "charts/layouts/LayoutImport.h"

#include "charts/layouts/LayoutFiles.h"
#include "charts/output/GraphOutput.h"
#include "charts/print/ChartPages.h"
#include "layout/template/RenderSettings.h"
#include "platform/IniFile.h"
#include "settings/Language.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace tuvo {

namespace {

// "the file could not be read"
constexpr int kTextUnreadable = 30381;

bool convertible(TGraphType kind)
{
    // The preview kind and the books have no layouts of their own.
    return (IsChartKind(kind) && kind != gtPreview) || IsReportKind(kind);
}

// The kind's name in a converted layout's name: its text without "&", empty for none.
QString displayName(TGraphType kind)
{
    const int text = GraphTypeInfo[kind].textno;
    return text > 0 ? getLNG(text).remove(u'&') : QString();
}

// Writes the section as the layout baseName (without folder) of the kind; false and the
// reason when it cannot be read or written.
bool convertSection(TGraphType kind, const QString& name, const QString& folder, const QString& baseName,
                    const QString& section, const IniFile& ini, QString* reason)
{
    // Callers pass only kinds that OldSectionKind accepted, so the family is never empty here.
    const QString family = LayoutFamilyOf(kind);
    if (CheckLayoutName(baseName, family) != TLayoutNameFault::None) {
        *reason = getLNG(kTextLayoutNameUnusable).arg(baseName);
        return false;
    }
    TRenderSettings settings;
    settings.graphtype = kind;
    // The shared section is named along with the kind's own one: "Trees" for charts, "Lists" for
    // reports.
    if (!settings.LoadFromIniFile(name, IsChartKind(kind) ? QStringLiteral("Trees") : QStringLiteral("Lists"),
                                  section, &ini, folder)) {
        *reason = getLNG(kTextUnreadable);
        return false;
    }
    return settings.SaveToXMLFile(LayoutFileName(folder, baseName, kind), reason);
}

} // namespace

QStringList OldLayoutNames(const QString& folder)
{
    QStringList names;
    if (folder.isEmpty())
        return names;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.layout")}, QDir::Files | QDir::Readable, QDir::Name);
    // Qt's name filter ignores case by default, so "A.LAYOUT" can get through it. ConvertLayout
    // appends a lower-case ".layout", so only names with exactly that suffix are listed.
    for (const QFileInfo& file : files)
        if (file.suffix() == QLatin1String("layout"))
            names << file.completeBaseName();
    names.sort();
    return names;
}

TGraphType OldSectionKind(const QString& section)
{
    QString name = section;
    name.replace(QStringLiteral("Descendent"), QStringLiteral("Descendant"));
    const std::optional<TGraphType> kind = GraphTypeFromName(name);
    return kind && convertible(*kind) ? *kind : gtNone;
}

QString ConvertLayout(const QString& folder, const QString& name,
                      const std::function<void(const QString&)>& lineChanged)
{
    QString line = name;
    const auto grow = [&](const QString& text) {
        line += text;
        if (lineChanged)
            lineChanged(line);
    };
    // The callback sees the bare name before any slow work starts.
    grow({});
    const QString path = QDir(folder).filePath(name + QStringLiteral(".layout"));
    QString error;
    std::optional<IniFile> ini;
    if (QFileInfo(path).isFile())
        ini = IniFile::load(path, {}, &error);
    // For a path that is no file nothing is loaded and error stays empty, so the general text
    // stands in.
    if (!ini) {
        grow(QStringLiteral(" failed. ") + (error.isEmpty() ? getLNG(kTextUnreadable) : error));
        return line;
    }
    QStringList sections = ini->sections();
    sections.removeAll(QStringLiteral("Lists"));
    sections.removeAll(QStringLiteral("Trees"));
    // A single section keeps the old layout's own name; no kind has to be told apart.
    if (sections.size() == 1) {
        const TGraphType kind = OldSectionKind(sections.front());
        if (kind == gtNone)
            grow(QStringLiteral(" failed."));
        else if (convertSection(kind, name, folder, name, sections.front(), *ini, &error))
            grow(QStringLiteral(" done."));
        else
            grow(QStringLiteral(" failed. ") + error);
        return line;
    }
    // Several sections would overwrite each other under one name, so each gets its kind's text
    // appended. A failed section does not stop the others: two good ones in "Big" give "Big..
    // done."
    for (const QString& section : std::as_const(sections)) {
        const TGraphType kind = OldSectionKind(section);
        if (kind == gtNone)
            grow(QStringLiteral(" failed."));
        else if (convertSection(kind, name, folder, name + u' ' + displayName(kind), section, *ini, &error))
            grow(QStringLiteral("."));
        else
            grow(QStringLiteral(" failed. ") + error);
    }
    grow(QStringLiteral(" done."));
    return line;
}

} // namespace tuvo
