/*
 * Keeps the one set of folders the settings layer works with and searches two of them for program
 * files. The set is filled from the platform's defaults on first use, or earlier by
 * setProgramLocations(), and stays until it is reset. Both search functions look in the data
 * folder before the program folder.
 */
#include "settings/ProgramFiles.h"

#include "platform/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace tuvo {

namespace {

// Empty means "not yet determined", which makes programLocations() compute the defaults.
std::optional<ProgramLocations>& installed()
{
    static std::optional<ProgramLocations> locations;
    return locations;
}

ProgramLocations defaults()
{
    ProgramLocations locations;
    locations.programFile = QCoreApplication::applicationFilePath();
    locations.programFolder = AppFolders::programFolder();
    locations.dataFolder = AppFolders::dataFolder();
    locations.configFolder = AppFolders::configFolder();
    locations.machineFolders << locations.programFolder;
    // The writable location comes first in this list; the rest are the machine's folders
    // ($XDG_CONFIG_DIRS, /etc/xdg by default).
    const QStringList configs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // Starts at 1 to leave out the user's own writable folder; /etc/xdg, for instance, becomes
    // /etc/xdg/tuvo.
    for (qsizetype i = 1; i < configs.size(); ++i)
        locations.machineFolders << configs[i] + QStringLiteral("/tuvo");
    return locations;
}

} // namespace

const ProgramLocations& programLocations()
{
    if (!installed())
        installed() = defaults();
    return *installed();
}

void setProgramLocations(const ProgramLocations& locations)
{
    installed() = locations;
}

void resetProgramLocations()
{
    // References obtained from programLocations() are invalid after this.
    installed().reset();
}

QString findProgramFile(const QString& name)
{
    if (name.isEmpty())
        return {};
    for (const QString& folder : {programLocations().dataFolder, programLocations().programFolder}) {
        // An empty folder must be skipped, because QDir takes an empty path as the current
        // directory.
        if (folder.isEmpty())
            continue;
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QStringList listProgramFiles(const QString& pattern)
{
    QStringList names;
    for (const QString& folder : {programLocations().dataFolder, programLocations().programFolder}) {
        if (folder.isEmpty())
            continue;
        const QStringList found = QDir(folder).entryList({pattern}, QDir::Files | QDir::Readable);
        for (const QString& name : found) {
            // A downloaded file and its shipped copy share a name and are listed once.
            if (!names.contains(name))
                names << name;
        }
    }
    names.sort();
    return names;
}

} // namespace tuvo
