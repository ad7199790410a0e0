#pragma once

#include <QString>
#include <QStringList>

// Where the settings layer finds the program's own files: the program itself (the
// portable settings file lies beside it), the folders the program reads language files,
// manuals and the temple file from, and the per-user and machine settings files. The
// defaults come from the platform layer; tests put every place into a folder of their own.
namespace tuvo {

struct ProgramLocations {
    QString programFile;   // full path of the running program
    QString programFolder; // read-only: files shipped with the program
    QString dataFolder;    // per-user files the program writes (downloads)
    QString configFolder;  // the per-user settings file
    // Machine-wide settings, read-only, searched in this order.
    QStringList machineFolders;
};

// The places in use: the defaults unless set.
const ProgramLocations& programLocations();
void setProgramLocations(const ProgramLocations& locations);
// Back to the defaults (the running program, AppFolders, $XDG_CONFIG_DIRS).
void resetProgramLocations();

// A file shipped with the program or downloaded later, by name: the per-user data folder
// first, so that a newer download wins over the shipped copy, then the program folder.
// Empty when neither holds it.
QString findProgramFile(const QString& name);

// The names (without folder) of the files that match a wildcard pattern ("*.lng") in
// either folder, each name once, sorted.
QStringList listProgramFiles(const QString& pattern);

} // namespace tuvo
