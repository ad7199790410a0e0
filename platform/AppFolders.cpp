/*
 * Works out the program's folders from what Qt reports about the desktop and the running
 * application. Most functions only compute a path and leave it to the caller to create the folder.
 * privateTempFolder is the exception: it creates the cache folder and its tmp entry, then checks
 * that entry before returning it. No path is remembered, so each call asks Qt again.
 */
#include "platform/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tuvo::AppFolders {

namespace {

const QString kProgram = QStringLiteral("tuvo");

QString below(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location) + QLatin1Char('/') + kProgram;
}

} // namespace

QString configFolder()
{
    return below(QStandardPaths::GenericConfigLocation);
}

QString dataFolder()
{
    return below(QStandardPaths::GenericDataLocation);
}

QString cacheFolder()
{
    return below(QStandardPaths::GenericCacheLocation);
}

// Qt needs the QCoreApplication object to exist before it can answer this.
QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString documentsFolder()
{
    // The desktop names a documents folder even when the user has none.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QStringList machineConfigFolders()
{
    // QStandardPaths lists the user's folder first; the machine's follow it.
    QStringList folders;
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        if (folder != user)
            folders.append(folder + QLatin1Char('/') + kProgram);
    }
    return folders;
}

QString privateTempFolder(QString* error)
{
    // Takes the error code as an argument because the ownership check has no failed system call
    // behind it and passes EPERM itself.
    auto fail = [&](const QString& path, const char* what, int code) {
        if (error) {
            *error = QStringLiteral("%1 %2: %3")
                         .arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(code)));
        }
        return QString();
    };
    const QString path = cacheFolder() + QStringLiteral("/tmp");
    if (!QDir().mkpath(cacheFolder()))
        return fail(cacheFolder(), "Cannot create", errno);
    const QByteArray native = QFile::encodeName(path);
    // Creating first and accepting EEXIST leaves no gap between a check and the creation, and a
    // new folder starts without access for others.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return fail(path, "Cannot create", errno);
    // An existing entry must be our own real folder, not a link someone else planted.
    struct stat info {};
    // lstat describes the entry itself, so a link fails S_ISDIR below even when it leads to a
    // folder of this user.
    if (::lstat(native.constData(), &info) != 0)
        return fail(path, "Cannot inspect", errno);
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return fail(path, "Not a private folder:", EPERM);
    // Ownership is settled before this: a folder found at 0755 is narrowed to 0700, one already at
    // 0700 is left alone.
    if ((info.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return fail(path, "Cannot protect", errno);
    return path;
}

} // namespace tuvo::AppFolders
