/*
 * Checks how a chart gets into a file: the writer picked by extension, the filter of the save
 * dialog, the content of pictures, a failed write and the limits on picture size. Tests that need
 * a tree use one whose picture can be worked out beforehand. Written files are read back from
 * disk, so that the files themselves are judged and not just the returned result.
 */
#include "charts/export/ChartExport.h"
#include "charts/export/ExportSize.h"
#include "charts/export/PictureExport.h"
#include "charts/output/GraphOutput.h"
#include "layout/draw/Canvas.h"
#include "layout/template/RenderSettings.h"
#include "platform/SafeReplace.h"
#include "settings/FileFilters.h"
#include "settings/Language.h"
#include "tests/charts/output/OutputTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <gtest/gtest.h>

#include <cerrno>

namespace tuvo {
namespace {

// A tree 100 x 50 mm whose left half is red: what a picture of it must show.
class HalfRedTree final : public test::StubOutput {
public:
    HalfRedTree()
    {
        graphtype = gtAncestors;
        width = 100;
        height = 50;
        rendersettings->PaperWidth = 210;
        rendersettings->PaperHeight = 297;
        // The one page already counts as prepared, so an export needs no layout first.
        numpages = preparedpages = 1;
    }
    void Render(double zoom, bool, bool) override
    {
        // The width is halved before millimetres become pixels: at 150 dpi, about 5.906 pixels per
        // mm, and zoom 1 the bar is 50 x 5.906 = 295 pixels wide, the fraction cut off. The right
        // half is left unpainted and shows the ground the exporter laid.
        const int w = int(width / 2 * destHorzDpmm * zoom);
        const int h = int(height * destVertDpmm * zoom);
        destcanvas->fillRect(QRect(offx, offy, w, h), 0x0000FF); // 0x00BBGGRR
    }
};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ChartExportTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        folder = QDir(test::freshFolder(QStringLiteral("chart-export")));
    }
    QDir folder;
};

TEST_F(ChartExportTest, TheWriterGoesByTheExtensionAlone)
{
    struct Case {
        const char* name;
        TExportWriter writer;
    } const cases[] = {
        {"a.Htm", TExportWriter::Document}, {"a.PDF", TExportWriter::Document},
        {"a.svg", TExportWriter::Document}, {"a.bmp", TExportWriter::Picture},
        {"a.JPG", TExportWriter::Picture},  {"a.tga", TExportWriter::Picture},
        {"a.gif", TExportWriter::Picture},  {"a.emf", TExportWriter::Metafile},
        {"a.WMF", TExportWriter::Metafile}, {"a.xyz", TExportWriter::Unknown},
        {"a", TExportWriter::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportWriterOf(QString::fromLatin1(c.name)), c.writer) << c.name;
}

TEST_F(ChartExportTest, HtmWritesXhtmlWhileMetafilesAndUnknownNamesWriteNothing)
{
    test::TwoPageOutput list;
    list.numpages = list.preparedpages = 2;
    const QString htm = folder.filePath(QStringLiteral("list.Htm"));
    EXPECT_TRUE(ExportToFile(list, 1, htm, 96).written);
    EXPECT_TRUE(fileBytes(htm).startsWith("<?xml version=\"1.0\" encoding=\"utf-8\" ?><!DOCTYPE html"));

    HalfRedTree tree;
    for (const char* name : {"tree.xyz", "tree.emf", "tree.wmf"}) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        const TExportResult result = ExportToFile(tree, 1, path, 96);
        EXPECT_FALSE(result.written) << name;
        // A refusal must leave nothing behind, not even an empty file.
        EXPECT_FALSE(QFile::exists(path)) << name;
        EXPECT_FALSE(result.error.isEmpty()) << name;
    }
    EXPECT_TRUE(ExportToFile(tree, 1, folder.filePath(QStringLiteral("tree.emf")), 96)
                    .error.contains(QStringLiteral("SVG or PDF")));
}

TEST_F(ChartExportTest, TheFilterOffersNoMetafileAndABareNameGetsTheChosenExtension)
{
    HalfRedTree tree;
    const QString filter = ExportFilter(tree);
    EXPECT_FALSE(filter.contains(QStringLiteral("wmf"), Qt::CaseInsensitive));
    const QStringList entries = toQtFilters(filter);
    const int bmp = filterIndexOf(entries, entries.filter(QStringLiteral("*.bmp")).value(0));
    // Positions count from one, as the last check shows, where 1 stands for PDF; so a value above
    // 0 means that the BMP entry was found.
    ASSERT_GT(bmp, 0);
    EXPECT_EQ(WithFilterExtension(QStringLiteral("/x/tree"), filter, bmp), QStringLiteral("/x/tree.bmp"));
    EXPECT_EQ(WithFilterExtension(QStringLiteral("/x/tree.gif"), filter, bmp), QStringLiteral("/x/tree.gif"));
    EXPECT_EQ(WithFilterExtension(QStringLiteral("/x/tree"), filter, 1), QStringLiteral("/x/tree.pdf"));
}

TEST_F(ChartExportTest, FourPictureFormatsReadBackWithTheirContent)
{
    // 210 / 25.4 x 300 = 2480.3 and 297 / 25.4 x 300 = 3507.9, so sizes are rounded to the nearest
    // pixel and not cut off.
    EXPECT_EQ(PicturePixelSize(210, 297, 300), QSize(2480, 3508));
    HalfRedTree tree;
    for (const char* name : {"tree.bmp", "tree.jpg", "tree.tga", "tree.gif"}) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(ExportToFile(tree, 1, path, 150).written) << name;
        QImageReader reader(path);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << name << " " << reader.errorString().toStdString();
        // The picture takes the tree's own 100 x 50 mm, not the 210 x 297 mm of its paper.
        EXPECT_EQ(image.size(), PicturePixelSize(100, 50, 150)) << name;
        // Red on the left (the top row too: the TGA rows run from the top), white on the right.
        for (const QPoint at : {QPoint(5, 2), QPoint(5, image.height() - 3)}) {
            const QColor left = image.pixelColor(at);
            // The margins allow for JPEG, which does not keep colours exactly.
            EXPECT_TRUE(left.red() > 230 && left.green() < 25 && left.blue() < 25) << name;
        }
        const QColor right = image.pixelColor(image.width() - 5, image.height() / 2);
        EXPECT_TRUE(right.red() > 230 && right.green() > 230 && right.blue() > 230) << name;
    }
}

TEST_F(ChartExportTest, AFailedPictureWriteKeepsTheEarlierFile)
{
    HalfRedTree tree;
    const QString path = folder.filePath(QStringLiteral("kept.bmp"));
    ASSERT_TRUE(SafeReplace::writeFile(path, "earlier"));
    // Makes writing fail when the temporary file is created, before the existing file is replaced.
    // The failure is cleared straight after the export, ahead of the checks, so that it cannot
    // reach a later write.
    SafeReplace::failStepForTesting(SafeReplace::Step::CreateTemp, EACCES);
    const TExportResult result = ExportToFile(tree, 1, path, 96);
    SafeReplace::clearFailureForTesting();
    EXPECT_FALSE(result.written);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(fileBytes(path), QByteArray("earlier"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("kept.bmp")});
}

TEST_F(ChartExportTest, ExportSizeKeepsWithinTheLimits)
{
    // A case gives millimetres and the wished resolution, then the resolution and pixels they must
    // come to. In the second, 1000 / 25.4 x 113.592 = 4472 and 800 / 25.4 x 113.592 = 3578, and
    // 4472 x 3578 x 4 is about 64 MB. In the third the width decides: 3000 / 25.4 x 277.427 =
    // 32767.
    struct Case {
        double widthmm, heightmm, dpi;
        double expectedDpi;
        int w, h;
    } const cases[] = {
        {210, 297, 300, 300, 2480, 3508},
        // 11811 x 9449 pixels would need 446 MB: lowered to the memory limit.
        {1000, 800, 300, 113.592, 4472, 3578},
        // 32767 pixels across at most (and then the memory limit).
        {3000, 10, 600, 277.427, 32767, 109},
        {100, 100, 96, 96, 378, 378},
    };
    for (const Case& c : cases) {
        const TExportSize size = Calc(c.widthmm, c.heightmm, c.dpi);
        EXPECT_NEAR(size.dpi, c.expectedDpi, 1e-9) << c.widthmm << " x " << c.heightmm;
        EXPECT_EQ(size.w, c.w) << c.widthmm;
        EXPECT_EQ(size.h, c.h) << c.widthmm;
        // Four bytes per pixel. The cast comes first, so the whole product is worked out in 64
        // bits and cannot overflow int.
        EXPECT_EQ(size.bytes, std::int64_t(c.w) * c.h * 4);
    }
    struct Text {
        const char* text;
        std::optional<double> value;
    } const texts[] = {
        {"72,5", 72.5}, {"72.5", 72.5}, {" 300 ", 300.0}, {"abc", std::nullopt}, {"", std::nullopt}};
    // Comma and point both serve as decimal sign, and blanks around the number are ignored. Text
    // that is no number gives no value instead of zero.
    for (const Text& t : texts)
        EXPECT_EQ(ParseResolution(QString::fromLatin1(t.text)), t.value) << t.text;
    const auto free = FreeSpaceFor(folder.filePath(QStringLiteral("x.bmp")));
    ASSERT_TRUE(free.has_value());
    EXPECT_TRUE(free->caption.startsWith(QStringLiteral("Free Space on Drive /")));
}

} // namespace
} // namespace tuvo
