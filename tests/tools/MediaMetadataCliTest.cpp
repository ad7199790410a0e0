/*
 * The tests run the media metadata command on a sample picture and on paths it has to refuse.
 * Metadata lines and face regions are expected on standard output, and the reason for a refusal on
 * standard error. A file that cannot be read gives exit code 2, a call without a file gives 1.
 */
#include "tests/support/TestSupport.h"

#include <QFile>

#include <sys/stat.h>

namespace {

using tuvo::test::runCli;

TEST(MediaMetadataCli, PrintsTheLinesAndRegionsOfAPicture)
{
    const auto r = runCli({QStringLiteral("media"), QStringLiteral("metadata"),
                           tuvo::test::dataPath(QStringLiteral("media/faces.jpg"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    // The doubled backslash makes this a printed backslash and a zero, two visible characters, not
    // a null byte in the output.
    EXPECT_TRUE(lines.contains(QStringLiteral("Exif.Image.Artist=Ann Painter\\0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Exif.GPSInfo.GPSLatitude=33.5")));
    EXPECT_TRUE(lines.contains(QString::fromUtf8("IPTC.City=Valparaíso")));
    // Comparing the whole filtered list, not single lines, also catches an extra region, a lost
    // one or a changed order.
    EXPECT_EQ(lines.filter(QStringLiteral("region ")),
              QStringList({QStringLiteral("region 0.2 0.2 0.2 0.4 Anna Smith"),
                           QStringLiteral("region 0.6 0.35 0.2 0.3 Bert Jones")}));

    // The argument is well formed but the file does not exist, hence 2; leaving the argument out
    // below is a wrong call, hence 1.
    const auto missing =
        runCli({QStringLiteral("media"), QStringLiteral("metadata"), QStringLiteral("/no/such.jpg")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("media"), QStringLiteral("metadata")}).exitCode, 1);
}

// A named pipe (or a device) is no picture: reading it would wait until someone writes.
TEST(MediaMetadataCli, OnlyRegularFilesAreRead)
{
    const QString pipe =
        tuvo::test::freshFolder(QStringLiteral("metadata-pipe")) + QStringLiteral("/photo.jpg");
    // mkfifo fails if the path already exists, so the folder must be empty at each run. The .jpg
    // name makes sure that the refusal rests on the type of the file and not on its extension.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The device covers the opposite case to the pipe: it delivers bytes without end, so reading
    // it whole would never finish.
    for (const QString& file : {pipe, QStringLiteral("/dev/zero")}) {
        const auto r = runCli({QStringLiteral("media"), QStringLiteral("metadata"), file});
        EXPECT_EQ(r.exitCode, 2) << file.toStdString();
        EXPECT_TRUE(r.err.contains("cannot read")) << r.err.toStdString();
    }
}

} // namespace
