#pragma once

#include <QString>

// What the program sets up before its first window, in this order: the settings store,
// the language, the formula functions, the name simplification, the event code tables,
// the calendars, the map grid, the research-task rules and their settings, the window
// positions, the dialog fonts, the GEDCOM record readers, the font service and the icon
// of every window. Nothing of it runs from a static constructor.
namespace tuvo {

void InitProgram();

// The program's version as shown: "0.1.0", or with a prerelease number "0.1.0 beta 7".
QString VersionText(const QString& version, int prerelease);
// The running program's version, from the build.
QString ProgramVersion();

// The drawing of the program's own icon (a resource path): the title bars' and the desktop
// entry's.
QString ProgramIconFile();

} // namespace tuvo
