#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QImage>

namespace {

using tuvo::test::runCli;

TEST(FramesCli, WritesTheColourisedSheet)
{
    const QString folder = tuvo::test::freshFolder(QStringLiteral("framescli"));
    const QString sheetPath = folder + QStringLiteral("/frames.png");
    const auto r = runCli({QStringLiteral("frames"), sheetPath, QStringLiteral("--fill"),
                           QStringLiteral("#FFEECC"), QStringLiteral("--line"), QStringLiteral("#003366")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QImage sheet(sheetPath);
    ASSERT_FALSE(sheet.isNull());
    tuvo::test::saveScreenshot(sheet, QStringLiteral("frames-sheet"));
    EXPECT_EQ(sheet.height(), 10 + 9 * 130);
    // The middle of each wide box is the fill colour; the plain double rule's edge is the line colour.
    for (int row = 0; row < 9; ++row)
        EXPECT_EQ(sheet.pixel(130, 10 + row * 130 + 45), qRgb(0xFF, 0xEE, 0xCC)) << row;
    EXPECT_EQ(sheet.pixel(11, 50), qRgb(0x00, 0x33, 0x66));

    EXPECT_EQ(runCli({QStringLiteral("frames"), sheetPath, QStringLiteral("--fill"), QStringLiteral("red")})
                  .exitCode,
              1);
    EXPECT_EQ(runCli({QStringLiteral("frames")}).exitCode, 1);
}

} // namespace

namespace {

TEST(PictureToSvgCli, ConvertsMetafilesAndRefusesTheRest)
{
    const QString folder = tuvo::test::freshFolder(QStringLiteral("picturecli"));
    const QString svg = folder + QStringLiteral("/out.svg");
    const auto ok = runCli({QStringLiteral("picture-to-svg"),
                            tuvo::test::dataPath(QStringLiteral("layout/rectangle.emf")), svg});
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    QFile written(svg);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("<svg"));
    const auto refused = runCli(
        {QStringLiteral("picture-to-svg"), tuvo::test::dataPath(QStringLiteral("layout/huge.png")), svg});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains("not a Windows metafile"));
    EXPECT_EQ(runCli({QStringLiteral("picture-to-svg"), svg}).exitCode, 1);
}

} // namespace
