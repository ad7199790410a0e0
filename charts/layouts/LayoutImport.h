#pragma once

#include "layout/template/LayoutTypes.h"

#include <QString>
#include <QStringList>

#include <functional>

// Converting the layouts of the program's first version (INI files "*.layout" in the layout
// folder) into layout files: one chart or report layout per section of a kind found in the
// old file. The sections "Trees" and "Lists" hold what all charts and all reports share.
namespace tuvo {

// The old layouts in the folder by name without extension, sorted.
QStringList OldLayoutNames(const QString& folder);

// The kind an old section converts to ("DescendentsTree", spelt as old files do, is the
// descendants tree); gtNone for a section that converts to nothing.
TGraphType OldSectionKind(const QString& section);

// Converts the old layout name + ".layout" in the folder and answers its report line: the
// name, then " done." for a file of one section, one "." per converted section and " done."
// for several, " failed." for a section that converts to nothing. A file that cannot be
// read, or a layout that cannot be written, ends the line with " failed." and the reason.
// lineChanged, when given, sees the line each time it grows. An existing layout of the same
// name is replaced.
QString ConvertLayout(const QString& folder, const QString& name,
                      const std::function<void(const QString&)>& lineChanged = {});

} // namespace tuvo
