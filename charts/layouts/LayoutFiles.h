#pragma once

#include "layout/template/LayoutNames.h"
#include "layout/template/LayoutTypes.h"

#include <QString>

// The user's layout files in the layout folder, renamed and deleted as the layout gallery
// and the ribbon's gallery do it: names are checked first, a rename never replaces another
// layout, every file operation's result is checked, and the default layout of the family
// follows only a change that really happened.
namespace tuvo {

// Texts of the refusals and failures.
inline constexpr int kTextLayoutNameUnusable = 30760; // "A layout cannot be named "%1": ..."
inline constexpr int kTextLayoutNameTaken = 30761;    // "A layout named "%1" exists already."
inline constexpr int kTextLayoutRenameFailed = 30762; // "The layout "%1" could not be renamed."
inline constexpr int kTextLayoutDeleteFailed = 30763; // "The layout "%1" could not be deleted."

// "TuvoChartLayout" for the chart kinds, "TuvoReportLayout" for the report kinds, else
// empty.
QString LayoutFamilyOf(TGraphType kind);
// The file of a user layout of the family in the layout folder.
QString LayoutFilePath(const QString& name, const QString& family);
// The setting that names the family's default layout.
QString& DefaultLayoutOf(const QString& family);

// Each returns the message to show, empty when it worked. Renaming to the same name does
// nothing.
QString RenameLayoutFile(const QString& family, const QString& oldName, const QString& newName);
QString DeleteLayoutFile(const QString& family, const QString& name);

} // namespace tuvo
