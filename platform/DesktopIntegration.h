#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The desktop's side of the program: its desktop entry and the default program for family
// tree files, both kept by the freedesktop.org tools (xdg-mime). Every external program
// runs through a ProcessRunner, so that tests can put a recording fake in its place.
namespace tuvo {

struct ProcessResult {
    bool started = false; // false when the program could not be started at all
    int exitCode = -1;    // -1 when it crashed or did not finish in time
    QByteArray out;
};

using ProcessRunner = std::function<ProcessResult(const QString& program, const QStringList& arguments)>;

// Runs a program to its end (half a minute at most) and collects what it printed.
ProcessResult runProcess(const QString& program, const QStringList& arguments);

inline const QString kGedcomMimeType = QStringLiteral("application/x-gedcom");
inline const QString kDesktopFileName = QStringLiteral("tuvo.desktop");

// One argument of a desktop entry's Exec line: quoted, with the characters the quoting
// and the entry's own escaping reserve escaped, so that any program path survives.
QString desktopExecArgument(const QString& argument);

// The desktop entry that opens family tree files with the program.
QString desktopFileText(const QString& programPath);

// Where the per-user desktop entry lies ($XDG_DATA_HOME/applications/tuvo.desktop).
QString desktopFilePath();

// Writes the per-user desktop entry for the program; false with *error when it could not
// be written.
bool writeDesktopFile(const QString& programPath, QString* error = nullptr);

// Whether the desktop has a program that opens files of the MIME type. True when that
// cannot be told (no xdg-mime): opening then tries.
bool desktopHasProgramFor(const QString& mimeType, const ProcessRunner& run);

// Which program opens family tree files.
enum class TGedAssociation { None, ThisProgram, OtherProgram };
TGedAssociation queryGedAssociation(const ProcessRunner& run);

// Makes the program the one that opens family tree files: its desktop entry, then
// xdg-mime. False with *error when a step failed.
bool associateGedFiles(const QString& programPath, const ProcessRunner& run, QString* error = nullptr);

} // namespace tuvo
