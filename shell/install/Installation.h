#pragma once

#include <QString>
#include <QStringList>

// Installing the program for the user alone, without administrator rights: the program and
// its companion files (language files, manuals, the "tuvo-" plug-ins) copied to a folder,
// its desktop entry and icon, a launcher on the desktop when the user has one, the install
// record in the user's settings, and a manifest of every file written, which the removal
// follows.
namespace tuvo {

struct TInstallPlaces {
    QString programFile;   // the running program
    QString programFolder; // its companion files
    QString dataHome;      // $XDG_DATA_HOME: applications/ and icons/ go there
    QString desktopFolder; // a launcher is put there when the folder exists
    QString manifestFile;  // the list of written files
};
TInstallPlaces defaultInstallPlaces();

// Where a standard installation goes: $XDG_DATA_HOME/tuvo/program.
QString DefaultInstallFolder();

// Installs into todir and records language (with LNGfile for a language file) and version;
// false with *error when any file could not be written (the others stay written and listed).
bool DoInstallation(const QString& todir, const QString& language, const TInstallPlaces& places,
                    QString* error = nullptr);

// Removes what the installation wrote and the program's files in the install folder (never
// anything else, such as a family file), the folder when that leaves it empty, and the
// install record. *removed lists what was removed: the files, then the record's values.
bool DoUninstallation(const TInstallPlaces& places, QString* error = nullptr, QStringList* removed = nullptr);

// The version an install record names (the machine's, else the user's); empty when the
// program was never installed this way (a package leaves no record).
QString InstallRecordVersion();

// The installed program's files of a folder by their names: "tuvo", "tuvo-*.pdf", "*.lng".
bool IsProgramFileName(const QString& name);

} // namespace tuvo
