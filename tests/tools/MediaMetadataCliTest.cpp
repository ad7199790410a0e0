#include "tests/support/TestSupport.h"

namespace {

using tuvo::test::runCli;

TEST(MediaMetadataCli, PrintsTheLinesAndRegionsOfAPicture)
{
    const auto r = runCli({QStringLiteral("media"), QStringLiteral("metadata"),
                           tuvo::test::dataPath(QStringLiteral("media/faces.jpg"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("Exif.Image.Artist=Ann Painter\\0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Exif.GPSInfo.GPSLatitude=33.5")));
    EXPECT_TRUE(lines.contains(QString::fromUtf8("IPTC.City=Valparaíso")));
    EXPECT_EQ(lines.filter(QStringLiteral("region ")),
              QStringList({QStringLiteral("region 0.2 0.2 0.2 0.4 Anna Smith"),
                           QStringLiteral("region 0.6 0.35 0.2 0.3 Bert Jones")}));

    const auto missing =
        runCli({QStringLiteral("media"), QStringLiteral("metadata"), QStringLiteral("/no/such.jpg")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("media"), QStringLiteral("metadata")}).exitCode, 1);
}

} // namespace
