/*
 * Exercises the KML export of the family tree's places: which places are picked, what bytes reach
 * the disk, and what is left behind when a write fails. The tests fill the global tree with the
 * same eight places, turn them into a list with KmlPlaces and pass that list to WriteKmlFile. That
 * function answers false and fills an error text when it cannot write.
 */
#include "records/map/MapKml.h"

#include "model/FamTree.h"
#include "model/Location.h"
#include "platform/SafeReplace.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cerrno>

namespace tuvo::test {
namespace {

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look the
// same to the caller.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MapKmlTest : public TreeTest {
protected:
    // The pointer is dropped because the tests find the place through FAMtree->Locations, so the
    // tree must exist before this runs.
    static void place(const QString& name, double lat, double lon)
    {
        auto* made = new TLocation(name);
        made->latitude = lat;
        made->longitude = lon;
    }
    // The places of the golden file, out of order, and some that have no position.
    void addPlaces()
    {
        place(QString::fromUtf8("Zürich"), 47.3769, 8.5417);
        place(QStringLiteral("Smith & Sons <Farm>"), -33.5, 151.25);
        place(QStringLiteral("Frankfurt am Main"), 50.1109, 8.6833);
        // -1000 stands for a coordinate that is not known; one such value is enough to keep a
        // place out of the export.
        place(QStringLiteral("Latitude only"), 50, -1000);
        place(QStringLiteral("Longitude only"), -1000, 8);
        place(QStringLiteral("Nowhere"), -1000, -1000);
        // U+0001 and U+FFFF are not legal in XML 1.0, so copying this name unchanged would make
        // the file malformed. Latitude 0 still counts as a position.
        place(QStringLiteral("Bad") + QChar(0x1) + QStringLiteral("Name") + QChar(0xFFFF), 0, -0.5);
        place(QStringLiteral("aachen"), 50.7753, 6.0839);
    }
};

TEST_F(MapKmlTest, WritesTheGoldenFile)
{
    addPlaces();
    const std::vector<TKmlPlace> places = KmlPlaces(*FAMtree->Locations);
    const QString path = freshFolder(QStringLiteral("kml")) + QStringLiteral("/places.kml");
    QString error;
    ASSERT_TRUE(WriteKmlFile(path, places, &error)) << qPrintable(error);
    EXPECT_EQ(readAll(path), readAll(dataPath(QStringLiteral("map/places.kml"))));

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // The comparison with the golden file has already counted here; only the syntax check is
    // skipped.
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    QProcess check;
    check.start(xmllint, {QStringLiteral("--noout"), path});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().constData();
}

TEST_F(MapKmlTest, OnlyPlacesWithBothCoordinates)
{
    addPlaces();
    QStringList names;
    for (const TKmlPlace& p : KmlPlaces(*FAMtree->Locations))
        names << p.name;
    // Eight places less the three that lack a coordinate.
    EXPECT_EQ(names.size(), 5);
    EXPECT_FALSE(names.contains(QStringLiteral("Latitude only")));
    EXPECT_FALSE(names.contains(QStringLiteral("Longitude only")));
    EXPECT_FALSE(names.contains(QStringLiteral("Nowhere")));
}

TEST_F(MapKmlTest, AFailedWriteLeavesTheFileAsItWas)
{
    addPlaces();
    const QString path = freshFolder(QStringLiteral("kml-fail")) + QStringLiteral("/places.kml");
    {
        // The inner block closes the file, so the old content is on disk before the export tries
        // to replace it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    const QString missing =
        freshFolder(QStringLiteral("kml-fail2")) + QStringLiteral("/no/such/folder/a.kml");
    QString error;
    EXPECT_FALSE(WriteKmlFile(missing, KmlPlaces(*FAMtree->Locations), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(missing));

    // The rename step now fails as if the disk were full, which is the last moment at which the
    // old file could be lost.
    SafeReplace::failStepForTesting(SafeReplace::Step::Rename, ENOSPC);
    EXPECT_FALSE(WriteKmlFile(path, KmlPlaces(*FAMtree->Locations), &error));
    // The failure is set globally, so it must not stay on for later tests.
    SafeReplace::clearFailureForTesting();
    EXPECT_EQ(readAll(path), QByteArray("old content"));
}

} // namespace
} // namespace tuvo::test
