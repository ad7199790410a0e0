/*
 * Gives settings tests an installation of their own on disk and whole-file byte access:
 * privateProgramLocations lays out and creates the folders, and writeBytes and readBytes then fill
 * and inspect files there.
 */
#pragma once

#include "settings/ProgramFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include "tests/support/TestSupport.h"

namespace tuvo::test {

// A program installed in a fresh folder of its own: program, data, config and machine
// folders below it.
inline ProgramLocations privateProgramLocations(const QString& name)
{
    const QString root = freshFolder(name);
    ProgramLocations places;
    places.programFolder = root + QStringLiteral("/program");
    places.programFile = places.programFolder + QStringLiteral("/tuvo");
    places.dataFolder = root + QStringLiteral("/data");
    places.configFolder = root + QStringLiteral("/config/tuvo");
    places.machineFolders = {places.programFolder, root + QStringLiteral("/etc/xdg/tuvo")};
    for (const QString& folder :
         {places.programFolder, places.dataFolder, places.configFolder, places.machineFolders[1]})
        QDir().mkpath(folder);
    return places;
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // ASSERT_TRUE leaves only this function when the file can't be opened, so the calling test
    // goes on with the failure recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // An unopenable file and an empty one both read as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace tuvo::test
