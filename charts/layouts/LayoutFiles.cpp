/*
 * Maps chart and report kinds to layout families and file paths, and renames or deletes a user's
 * layout file. Both operations build their paths with LayoutFilePath and return a message on
 * refusal or failure, an empty string on success. They touch the family's default layout setting
 * only after the file operation, so a refusal leaves it as it was.
 */
#include "charts/layouts/LayoutFiles.h"

#include "charts/output/GraphOutput.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace tuvo {

namespace {

bool hasDefault(const QString& family)
{
    return family == kChartLayoutFamily || family == kReportLayoutFamily;
}

} // namespace

QString LayoutFamilyOf(TGraphType kind)
{
    if (IsChartKind(kind))
        return kChartLayoutFamily;
    if (IsReportKind(kind))
        return kReportLayoutFamily;
    return {};
}

QString LayoutFilePath(const QString& name, const QString& family)
{
    return QDir(LayoutFolder()).filePath(name + u'.' + family);
}

// Any family but the report one gives the chart setting, so the callers here ask hasDefault first.
QString& DefaultLayoutOf(const QString& family)
{
    return family == kReportLayoutFamily ? DefaultReportLayout : DefaultChartLayout;
}

QString RenameLayoutFile(const QString& family, const QString& oldName, const QString& newName)
{
    if (newName == oldName)
        return {};
    if (CheckLayoutName(newName, family) != TLayoutNameFault::None)
        return getLNG(kTextLayoutNameUnusable).arg(newName);
    // A built-in layout's name is taken too: the loader would always pick the built-in one.
    const auto& builtIns = builtInLayouts(family);
    const bool builtInName = std::any_of(builtIns.begin(), builtIns.end(), [&](const TBuiltInLayout& b) {
        return LayoutNameWithoutStars(QLatin1String(b.name)).compare(newName, Qt::CaseInsensitive) == 0;
    });
    if (builtInName || QFile::exists(LayoutFilePath(newName, family)))
        return getLNG(kTextLayoutNameTaken).arg(newName);
    if (!QFile::rename(LayoutFilePath(oldName, family), LayoutFilePath(newName, family)))
        return getLNG(kTextLayoutRenameFailed).arg(oldName);
    // The setting holds a name, not a path, and would go on naming the old file without this.
    if (hasDefault(family) && DefaultLayoutOf(family) == oldName)
        DefaultLayoutOf(family) = newName;
    return {};
}

QString DeleteLayoutFile(const QString& family, const QString& name)
{
    const QString file = LayoutFilePath(name, family);
    // A failed remove counts as success when no file is left, so deleting a layout whose file has
    // already gone still resets the default.
    if (!QFile::remove(file) && QFile::exists(file))
        return getLNG(kTextLayoutDeleteFailed).arg(name);
    // The default falls back only when its file is really gone.
    if (hasDefault(family) && DefaultLayoutOf(family) == name)
        DefaultLayoutOf(family) = QStringLiteral("Standard");
    return {};
}

} // namespace tuvo
