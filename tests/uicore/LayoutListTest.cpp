/*
 * Checks how BuildListOfLayouts merges built-in templates with the files of one folder, and which
 * picture each entry gets. The fixture points the global LayoutDir at a fresh folder, so files
 * written by a test must exist before it calls build. Names come back in the list, while decoded
 * previews go into the image list that all builds of one test share.
 */
#include "controls/ImageList.h"
#include "settings/Language.h"
#include "tests/support/TestSupport.h"
#include "uicore/LayoutList.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <map>

namespace tuvo {
namespace {

class LayoutListTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        folder = test::freshFolder(QStringLiteral("layouts"));
        LayoutDir = folder;
        // These two pictures take indexes 0 and 1, so a preview that was really added has index 2
        // or higher.
        images.add(QImage(48, 48, QImage::Format_ARGB32));
        images.add(QImage(48, 48, QImage::Format_ARGB32));
    }

    // ASSERT_TRUE leaves only this helper, not the calling test. The QFile closes on return, so
    // the bytes are on disk before a build reads them.
    void write(const QString& fileName, const QByteArray& bytes)
    {
        QFile file(QDir(folder).filePath(fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A template whose body carries a 48 x 48 preview made of the bytes.
    static QByteArray templateWithPreview(const QByteArray& png)
    {
        // Base64 keeps the markup well formed whatever the bytes are, so a bad picture fails at
        // decoding and not as broken XML.
        return "<html><head/><body><div class=\"preview\"><img id=\"preview48x48\" src=\"data:image/png;base64,"
               + png.toBase64() + "\"/></div></body></html>";
    }

    static QByteArray pngOf(QColor color)
    {
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(color);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    }

    // The entries start empty on each call, but images carries over from one call to the next.
    std::vector<TLayoutListEntry> build(const QString& family)
    {
        std::vector<TLayoutListEntry> list;
        BuildListOfLayouts(family, list, 0, QStringLiteral("48x48"), &images);
        return list;
    }

    static QStringList names(const std::vector<TLayoutListEntry>& list)
    {
        QStringList out;
        for (const TLayoutListEntry& entry : list)
            out << entry.name;
        return out;
    }

    QString folder;
    TImageList images{QSize(48, 48)};
};

TEST_F(LayoutListTest, AnEmptyFolderListsTheBuiltInTemplatesStandardFirst)
{
    EXPECT_EQ(names(build(kChartLayoutFamily)),
              QStringList({"**Standard", "*Color", "*Condensed", "*Glow", "*Hamburg by Night", "*Pinned",
                           "*Standard V1.0", "*Tahiti"}));
    EXPECT_EQ(names(build(kReportLayoutFamily)),
              QStringList({"**Standard", "*Color", "*Hamburg by Night", "*Standard V1.0"}));
    EXPECT_TRUE(build(QStringLiteral("booklayout")).empty());
}

TEST_F(LayoutListTest, FilesJoinTheBuiltInsSortedWithoutRegardToCase)
{
    const QByteArray plain = "<html><body/></html>";
    write(QStringLiteral("Standard.TuvoChartLayout"), plain);
    write(QStringLiteral("ahnen.TuvoChartLayout"), plain);
    write(QStringLiteral("Zebra.TuvoChartLayout"), plain);
    write(QStringLiteral("Report.TuvoReportLayout"), plain);
    // Not templates: a hidden file, a folder, another extension, broken XML.
    write(QStringLiteral(".hidden.TuvoChartLayout"), plain);
    QDir(folder).mkdir(QStringLiteral("Folder.TuvoChartLayout"));
    write(QStringLiteral("Other.layout"), plain);
    write(QStringLiteral("Broken.TuvoChartLayout"), "<html><body></html>");
    const QStringList listed = names(build(kChartLayoutFamily));
    // A case-sensitive order would put "ahnen" last, since 'a' (97) follows 'Z' (90). The file
    // "Standard" stays beside the built-in "**Standard" instead of replacing it.
    EXPECT_EQ(listed, QStringList({"**Standard", "*Color", "*Condensed", "*Glow", "*Hamburg by Night", "*Pinned",
                                   "*Standard V1.0", "*Tahiti", "ahnen", "Standard", "Zebra"}));
}

TEST_F(LayoutListTest, PreviewsBecomePicturesAndBadOnesPictureZero)
{
    write(QStringLiteral("Red.TuvoChartLayout"), templateWithPreview(pngOf(Qt::red)));
    write(QStringLiteral("Garbage.TuvoChartLayout"), templateWithPreview("not a png at all"));
    QByteArray huge;
    {
        // A picture far larger than any preview is not decoded.
        QImage image(4000, 10, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QBuffer buffer(&huge);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    write(QStringLiteral("Huge.TuvoChartLayout"), templateWithPreview(huge));
    // The picture is valid, but its id no longer matches the 48x48 size that build asks for.
    write(QStringLiteral("Wrong size.TuvoChartLayout"),
          QByteArray(templateWithPreview(pngOf(Qt::green))).replace("preview48x48", "preview96x96"));
    // Built until now twice: the list keeps its first two pictures and adds each preview again.
    build(kChartLayoutFamily);
    const std::vector<TLayoutListEntry> list = build(kChartLayoutFamily);
    std::map<QString, int> pictures;
    for (const TLayoutListEntry& entry : list)
        pictures[entry.name] = entry.picture;
    // at() throws for a missing name, whereas operator[] would insert 0 and let a lost entry pass
    // as one without a picture.
    EXPECT_EQ(pictures.at("Garbage"), 0);
    EXPECT_EQ(pictures.at("Huge"), 0);
    EXPECT_EQ(pictures.at("Wrong size"), 0);
    const int red = pictures.at("Red");
    // Stops here on a lower index, because the next check uses it to fetch the pixmap.
    ASSERT_GE(red, 2);
    EXPECT_EQ(images.pixmap(red).toImage().pixelColor(24, 24), QColor(Qt::red));
    // The built-in templates carry previews of their own.
    EXPECT_GE(pictures.at("**Standard"), 2);
    // Two fixture pictures, eight built-in previews and Red make 11. If the second build kept the
    // first one's previews, the count would be 20.
    EXPECT_EQ(images.count(), 2 + 8 + 1);
}

} // namespace
} // namespace tuvo
