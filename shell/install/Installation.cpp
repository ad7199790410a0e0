/*
 * Copies the program for one user, registers it with the desktop and undoes both again.
 * DoInstallation collects each target in a Writer, then stores the folder and version in the
 * settings and the targets in the manifest. DoUninstallation works from these two sources: the
 * manifest's files first, then what the recorded folder still holds. IsProgramFileName is shared
 * by both directions, so a new kind of companion file has to be added there to be both copied and
 * removed. A single failed file stops neither direction; failures are gathered and reported
 * together at the end.
 */
#include "shell/install/Installation.h"

#include "platform/DesktopIntegration.h"
#include "settings/Language.h"
#include "settings/ProgramFiles.h"
#include "settings/RegistryFuncs.h"
#include "shell/ProgramStart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace tuvo {

namespace {

const QString kProgramName = QStringLiteral("tuvo");

// Notes the outcome of each file instead of stopping at the first failure. written becomes the
// manifest, so it holds targets; failed is for the message and holds the source of a copy but the
// target of a write.
struct Writer {
    QStringList written;
    QStringList failed;

    // Copies unless source and target are the same file; the target is replaced.
    void copy(const QString& from, const QString& to)
    {
        const QFileInfo source(from);
        const QFileInfo target(to);
        if (target.exists() && source.canonicalFilePath() == target.canonicalFilePath()) {
            // Installing into the program's own folder copies nothing, yet the file counts as
            // written so that the manifest lists it.
            written.append(to);
            return;
        }
        // QFile::copy refuses to overwrite, so an existing target has to go first. Removing one
        // that does not exist does no harm.
        QFile::remove(to);
        if (QFile::copy(from, to))
            written.append(to);
        else
            failed.append(from);
    }
    void write(const QString& to, const QByteArray& bytes)
    {
        // QSaveFile writes to a temporary file and puts it in place with commit(), so a write that
        // fails halfway leaves the earlier file as it was.
        QSaveFile file(to);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
            written.append(to);
        else
            failed.append(to);
    }
};

// A missing or unreadable manifest gives an empty list, as on the first installation. Skipping
// empty parts drops the one after the final line break.
QStringList readManifest(const QString& file)
{
    QFile manifest(file);
    if (!manifest.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(manifest.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TInstallPlaces defaultInstallPlaces()
{
    TInstallPlaces places;
    places.programFile = programLocations().programFile;
    places.programFolder = programLocations().programFolder;
    places.dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Qt answers with the home folder when there is no desktop folder. desktopFolder then stays
    // empty, and DoInstallation puts no launcher into the home folder.
    if (desktop != QDir::homePath())
        places.desktopFolder = desktop;
    places.manifestFile = programLocations().configFolder + QStringLiteral("/install-manifest.txt");
    return places;
}

QString DefaultInstallFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tuvo/program");
}

// "tuvo" has to match exactly, while the manuals and language files match in any case:
// "Tuvo-German-2-1.PDF" and "de.LNG" are accepted, "Tuvo" and "tuvo-x.so" are not. Plug-ins are
// matched separately by both callers.
bool IsProgramFileName(const QString& name)
{
    return name == kProgramName
           || (name.startsWith(QLatin1String("tuvo-"), Qt::CaseInsensitive)
               && name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
           || QFileInfo(name).suffix().compare(QLatin1String("lng"), Qt::CaseInsensitive) == 0;
}

bool DoInstallation(const QString& todir, const QString& language, const TInstallPlaces& places, QString* error)
{
    Writer out;
    // Made absolute because the folder goes into the desktop entry, the settings and the manifest,
    // which are read later from other working directories.
    const QString folder = QDir::cleanPath(QDir(todir).absolutePath());
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Cannot create the folder ") + folder;
        // The one early return: nothing has been copied or recorded yet.
        return false;
    }
    const QString program = folder + u'/' + kProgramName;
    // The running program may have another file name; the copy is named "tuvo", the name the
    // desktop entry and the removal use.
    out.copy(places.programFile, program);

    // The companion files, by the same rules the removal follows.
    const QDir source(places.programFolder);
    // The program itself is passed over here, as it was copied above.
    for (const QString& name : source.entryList(QDir::Files, QDir::Name))
        if (name != kProgramName && IsProgramFileName(name))
            out.copy(source.filePath(name), folder + u'/' + name);
    const QStringList plugins = QDir(source.filePath(QStringLiteral("plugins")))
                                    .entryList({QStringLiteral("tuvo-*.so")}, QDir::Files, QDir::Name);
    if (!plugins.isEmpty() && QDir().mkpath(folder + QStringLiteral("/plugins")))
        for (const QString& name : plugins)
            out.copy(source.filePath(QStringLiteral("plugins/") + name), folder + QStringLiteral("/plugins/") + name);

    // The desktop's side: the entry that starts the program, its icon, a launcher.
    const QString entry = places.dataHome + QStringLiteral("/applications/") + kDesktopFileName;
    QDir().mkpath(QFileInfo(entry).absolutePath());
    out.write(entry, desktopFileText(program).toUtf8());
    const QString icon = places.dataHome + QStringLiteral("/icons/hicolor/scalable/apps/tuvo.svg");
    QDir().mkpath(QFileInfo(icon).absolutePath());
    // An icon source that cannot be opened is left out without counting as a failure; a failed
    // write of the icon does count.
    QFile iconSource(ProgramIconFile());
    if (iconSource.open(QIODevice::ReadOnly))
        out.write(icon, iconSource.readAll());
    if (!places.desktopFolder.isEmpty() && QFileInfo(places.desktopFolder).isDir()) {
        const QString launcher = places.desktopFolder + u'/' + kDesktopFileName;
        out.write(launcher, desktopFileText(program).toUtf8());
        // Some desktops start a launcher on the desktop only when it is executable, so the owner's
        // right is added to those the file has.
        QFile::setPermissions(launcher, QFile::permissions(launcher) | QFile::ExeOwner);
    }

    // The record is written even when single files failed, so a later removal still finds the
    // folder in InstallDir.
    RegSetString({}, QStringLiteral("Language"), language);
    // A language file goes with its name, as the settings keep it.
    if (language == LNGnames[lngEXTERNAL])
        RegSetString({}, QStringLiteral("LanguageFile"), LNGfile);
    // The command line installs before the main window has set the running version.
    RegSetString({}, QStringLiteral("Version"), TuvoVersion.isEmpty() ? ProgramVersion() : TuvoVersion);
    RegSetString({}, QStringLiteral("InstallDir"), folder);

    QDir().mkpath(QFileInfo(places.manifestFile).absolutePath());
    // New files are added to those already listed, each once. After an installation into one
    // folder and then into another the manifest names the files of both, and one removal covers
    // them.
    QStringList manifest = readManifest(places.manifestFile);
    for (const QString& file : out.written)
        if (!manifest.contains(file))
            manifest.append(file);
    // A Writer of its own keeps the manifest from listing itself, while its failure still joins
    // the others.
    Writer record;
    record.write(places.manifestFile, manifest.join(u'\n').toUtf8() + '\n');
    out.failed += record.failed;
    if (!out.failed.isEmpty() && error)
        *error = QStringLiteral("Cannot copy file ") + out.failed.join(QStringLiteral(", "));
    return out.failed.isEmpty();
}

bool DoUninstallation(const TInstallPlaces& places, QString* error, QStringList* removed)
{
    // Read before the record is deleted below, since the sweep of the folder depends on it.
    const QString folder = RegGetStringDef({}, QStringLiteral("InstallDir"), QString());
    QStringList failed;
    // A file that is already gone counts neither as failed nor as removed, so the manifest and the
    // folder sweep may name the same file.
    const auto remove = [&failed, removed](const QString& file) {
        if (!QFileInfo::exists(file))
            return;
        if (!QFile::remove(file))
            failed.append(file);
        else if (removed && !removed->contains(file))
            removed->append(file);
    };
    for (const QString& file : readManifest(places.manifestFile)) {
        // Only files the installation writes: never a family file or anything else that
        // may have come to lie under a listed name's folder.
        const QFileInfo info(file);
        // The name decides, not the manifest alone: a listed "notes.txt" would be passed over and
        // left in place.
        const bool own = IsProgramFileName(info.fileName()) || info.fileName() == kDesktopFileName
                         || info.fileName() == QLatin1String("tuvo.svg")
                         || (info.fileName().startsWith(QLatin1String("tuvo-")) && info.suffix() == QLatin1String("so"));
        if (own)
            remove(file);
    }
    // Catches program files the manifest does not name, such as a language file put there after
    // the installation.
    if (!folder.isEmpty()) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files))
            if (IsProgramFileName(name))
                remove(dir.filePath(name));
        for (const QString& name : QDir(dir.filePath(QStringLiteral("plugins"))).entryList({QStringLiteral("tuvo-*.so")}, QDir::Files))
            remove(dir.filePath(QStringLiteral("plugins/") + name));
        // rmdir removes a folder only when it is empty. The plug-in folder goes first, as it would
        // otherwise keep the install folder from being empty.
        dir.rmdir(QStringLiteral("plugins"));
        QDir().rmdir(folder); // only when empty
    }
    remove(places.manifestFile);
    // The install record goes with the files: the program no longer counts as installed.
    if (!RegGetStringDef({}, QStringLiteral("Version"), QString()).isEmpty() || !folder.isEmpty()) {
        RegDelete({}, QStringLiteral("Version"));
        RegDelete({}, QStringLiteral("InstallDir"));
        // Makes the list non-empty when the record was all there was, so the form does not report
        // that nothing was removed.
        if (removed)
            removed->append(QStringLiteral("[%1] Version, InstallDir").arg(kMainSection));
    }
    if (!failed.isEmpty() && error)
        *error = QStringLiteral("Cannot remove ") + failed.join(QStringLiteral(", "));
    return failed.isEmpty();
}

QString InstallRecordVersion()
{
    // A machine-wide section in either of the two names takes precedence, even when the user's
    // settings hold a Version of their own.
    if (MachineHasSection(kMainSection) || MachineHasSection(kOlderMainSection))
        return InstalledVersion;
    return RegGetStringDef({}, QStringLiteral("Version"), QString());
}

} // namespace tuvo
