#pragma once

#include <QString>
#include <QStringList>

// Where the program keeps its files. Per-user folders follow the XDG base directories;
// nothing is ever written to the program's own folder.
namespace tuvo::AppFolders {

QString configFolder();  // $XDG_CONFIG_HOME/tuvo (settings)
QString dataFolder();    // $XDG_DATA_HOME/tuvo (language files, manuals, the temple file)
QString cacheFolder();   // $XDG_CACHE_HOME/tuvo (import log, thumbnails)
QString programFolder(); // the folder of the running program (read-only resources)

// The user's documents folder: the desktop's documents folder when it exists, else the
// home folder. Never a folder that is not there.
QString documentsFolder();

// The machine-wide settings folders, most important first: <dir>/tuvo for every folder
// of $XDG_CONFIG_DIRS (default /etc/xdg). Read only; the program never writes there.
QStringList machineConfigFolders();

// A folder only this user can enter (mode 0700), created on first use below the cache
// folder. Temporary files go here, never under predictable names in a shared /tmp.
// Returns an empty text and sets *error when the folder cannot be made safe.
QString privateTempFolder(QString* error = nullptr);

} // namespace tuvo::AppFolders
