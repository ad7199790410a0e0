#pragma once

#include "settings/ShellServices.h"

#include <QList>
#include <QString>

// The About page of the settings dialog: the program's version, who makes it, the loaded
// plug-ins and the system it runs on, one HTML line each.
namespace tuvo {

// Who makes the program, as the About page and the language list name it.
QString MakerName();

// A plug-in's line: its description and version ("1.2" + sub-minor, then the release
// comment), or its file name when it has no description.
QString PluginLine(const PluginFacts& plugin);

// The system's line: the operating system's name, its kernel, and the Qt version.
QString SystemLines();

// The whole page for these plug-ins; the portable mark only in portable mode.
QString AboutPageHtml(const QList<PluginFacts>& plugins, bool portable);

// The page's links: fetch the feed now, install the offered update.
inline const QString kCheckLink = QStringLiteral("#check");
inline const QString kUpdateLink = QStringLiteral("#update");

} // namespace tuvo
