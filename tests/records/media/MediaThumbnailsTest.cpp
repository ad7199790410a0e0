/*
 * Checks the small previews of media against pictures of known size and colour written to a fresh
 * folder. Thumbnail is tested for fitting a picture into a square without distorting it, for
 * keeping its result in the medium, and for failing quietly. StretchInt, which shrinks an image
 * block by block, is tested with numbers that can be worked out by hand. BuildThumbnails is then
 * run on a list view to see that its items get either such a preview or the icon of their kind.
 */
#include "records/media/MediaThumbnails.h"

#include "model/FamTree.h"
#include "model/Multimedia.h"
#include "tests/support/TestSupport.h"
#include "uicore/RecordServices.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

// Each test starts with an empty tree and an empty folder, so neither cached previews nor files of
// another test can play a part.
class MediaThumbnailsTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        NewFamTree();
        folder = freshFolder(QStringLiteral("thumbnails"));
    }
    void TearDown() override
    {
        FreeFamTree();
        TuvoTest::TearDown();
    }
    // A medium of a picture of one colour, written as the format says.
    TMultimedia* picture(const QString& name, QSize size, QColor colour, const char* format = "PNG")
    {
        // One flat colour makes the result of scaling predictable: inside the picture each
        // averaged pixel keeps that colour.
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString file = QDir(folder).filePath(name);
        EXPECT_TRUE(image.save(file, format));
        return FAMtree->Multimedias->AddFromFile(file);
    }
    // Compares a whole row channel by channel. With the default tolerance of 0 the colour must
    // match exactly, which suits the lossless PNG files.
    static bool rowIs(const QImage& image, int y, QColor colour, int tolerance = 0)
    {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) > tolerance
                || std::abs(c.green() - colour.green()) > tolerance
                || std::abs(c.blue() - colour.blue()) > tolerance)
                return false;
        }
        return true;
    }
    QString folder;
};

TEST_F(MediaThumbnailsTest, AWidePictureIsABandOfTwelveRowsOnWhite)
{
    TMultimedia* wide = picture(QStringLiteral("wide.png"), QSize(400, 100), Qt::red);
    const QImage preview = Thumbnail(*wide, 48, 48);
    ASSERT_EQ(preview.size(), QSize(48, 48));
    for (int y = 0; y < 48; ++y) {
        // 400 x 100 shrinks to 48 x 12, which leaves 36 rows, 18 above and 18 below. The band
        // therefore covers rows 18 to 29.
        const bool band = y >= 18 && y <= 29;
        EXPECT_TRUE(rowIs(preview, y, band ? QColor(Qt::red) : QColor(Qt::white))) << "row " << y;
    }
}

TEST_F(MediaThumbnailsTest, ATallPictureIsCentredBetweenWhiteColumns)
{
    TMultimedia* tall = picture(QStringLiteral("tall.jpg"), QSize(100, 400), Qt::blue, "JPEG");
    const QImage preview = Thumbnail(*tall, 48, 48);
    ASSERT_FALSE(preview.isNull());
    // 100 x 400 becomes 12 columns wide, from 18 to 29. Columns 17 and 30 are the white ones right
    // beside it, so a shift by one column would show.
    EXPECT_EQ(preview.pixelColor(17, 24), QColor(Qt::white));
    EXPECT_EQ(preview.pixelColor(30, 24), QColor(Qt::white));
    const QColor inside = preview.pixelColor(24, 24);
    // JPEG is lossy, so the blue is checked within limits, while the margin does not come from the
    // file and must be pure white.
    EXPECT_LT(inside.red(), 20);
    EXPECT_GT(inside.blue(), 235);
}

TEST_F(MediaThumbnailsTest, ASquarePictureFillsThePreview)
{
    // Only slightly larger than the preview, so a wrongly rounded size would show as a white edge.
    TMultimedia* square = picture(QStringLiteral("square.png"), QSize(50, 50), Qt::green);
    const QImage preview = Thumbnail(*square, 48, 48);
    for (int y = 0; y < 48; ++y)
        EXPECT_TRUE(rowIs(preview, y, QColor(Qt::green))) << "row " << y;
}

TEST_F(MediaThumbnailsTest, TheCachedPreviewOutlivesTheFile)
{
    TMultimedia* square = picture(QStringLiteral("gone.png"), QSize(64, 64), Qt::darkCyan);
    const QImage first = Thumbnail(*square, 48, 48);
    ASSERT_FALSE(first.isNull());
    // Three bytes for each of the 48 x 48 pixels, 6912 in all, without any header.
    EXPECT_EQ(square->thumbnail.size(), 48 * 48 * 3);
    ASSERT_TRUE(QFile::remove(square->filename));
    // The file is gone, so an equal picture can come only from the bytes kept in the medium.
    EXPECT_EQ(Thumbnail(*square, 48, 48), first);
    // Another medium of the same file has no cache and so no preview.
    TMultimedia* other = FAMtree->Multimedias->AddFromFile(square->filename);
    EXPECT_TRUE(Thumbnail(*other, 48, 48).isNull());
    EXPECT_TRUE(other->thumbnail.isEmpty());
}

TEST_F(MediaThumbnailsTest, NoPreviewWithoutAReadablePicture)
{
    QFile damaged(QDir(folder).filePath(QStringLiteral("damaged.png")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Starts with the PNG signature but has no image data after it, so it looks like a PNG and
    // fails when it is decoded.
    damaged.write("\x89PNG\r\n\x1a\n not really");
    // Closing writes the buffered bytes out before the preview code reads the file.
    damaged.close();
    TMultimedia* web = FAMtree->Multimedias->AddFromFile(QStringLiteral("http://example.org/a.png"));
    web->format = QStringLiteral("URL");
    const struct {
        const char* what;
        TMultimedia* medium;
    } cases[] = {
        {"damaged", FAMtree->Multimedias->AddFromFile(damaged.fileName())},
        {"missing", FAMtree->Multimedias->AddFromFile(QDir(folder).filePath(QStringLiteral("none.png")))},
        {"document", FAMtree->Multimedias->AddFromFile(QDir(folder).filePath(QStringLiteral("letter.pdf")))},
        {"web address", web},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Thumbnail(*c.medium, 48, 48).isNull()) << c.what;
        // A failure must leave nothing in the cache, or a later call could take it for a preview.
        EXPECT_TRUE(c.medium->thumbnail.isEmpty()) << c.what;
    }
}

TEST_F(MediaThumbnailsTest, StretchIntAveragesBlocksAndTruncates)
{
    QImage source(4, 2, QImage::Format_RGB888);
    // Left block: 10, 11, 12, 14 in red; right block: all 255.
    const int reds[2][4] = {{10, 11, 255, 255}, {12, 14, 255, 255}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixelColor(x, y, QColor(reds[y][x], 0, 200));
    QImage target(2, 1, QImage::Format_RGB888);
    // Each target pixel is the average of a block of 2 x 2 source pixels, so the 4 x 2 source
    // gives exactly 2 x 1 pixels.
    StretchInt(source, target, 2, 2);
    EXPECT_EQ(target.pixelColor(0, 0), QColor(11, 0, 200)); // 47 / 4 truncated
    EXPECT_EQ(target.pixelColor(1, 0), QColor(255, 0, 200));
    // A source too small for the target is left alone rather than read past its end.
    QImage small(3, 2, QImage::Format_RGB888);
    small.fill(Qt::black);
    // White marks the target as untouched, since the source is black. Two blocks of width 2 need 4
    // columns and the source has 3.
    target.fill(Qt::white);
    StretchInt(small, target, 2, 2);
    EXPECT_EQ(target.pixelColor(1, 0), QColor(Qt::white));
}

TEST_F(MediaThumbnailsTest, ListItemsShowPreviewsOrTheirKindsIcon)
{
    TMultimedia* photo = picture(QStringLiteral("photo.png"), QSize(80, 80), Qt::red);
    TMultimedia* web = FAMtree->Multimedias->AddFromFile(QStringLiteral("https://example.org/family"));
    web->format = QStringLiteral("URL");
    // A lower-case "url" is tried as a file, and then shows the web-address icon too.
    TMultimedia* lowerWeb = FAMtree->Multimedias->AddFromFile(QStringLiteral("https://example.org/other"));
    lowerWeb->format = QStringLiteral("url");
    QStandardItemModel model;
    for (TMultimedia* medium : {photo, web, lowerWeb}) {
        auto* item = new QStandardItem(medium->title);
        // The role under which BuildThumbnails finds the medium of an item; the row added last has
        // none and must stay without an icon.
        item->setData(QVariant::fromValue<void*>(medium), kMediumRole);
        model.appendRow(item);
    }
    model.appendRow(new QStandardItem(QStringLiteral("no medium")));
    QListView list;
    list.setModel(&model);
    BuildThumbnails(&list);

    // Brings the icon of a row into the format of the expected images so that they can be
    // compared; a missing icon gives a null image.
    const auto shown = [&](int row) {
        const QIcon icon = model.item(row)->icon();
        return icon.isNull() ? QImage()
                             : icon.pixmap(48, 48).toImage().convertToFormat(QImage::Format_RGB888);
    };
    EXPECT_EQ(list.iconSize(), QSize(48, 48));
    EXPECT_EQ(shown(0), Thumbnail(*photo, 48, 48));
    // The icon of 32 pixels sits in the middle of a white square of 48, so its offset is (48 - 32)
    // / 2 = 8.
    QImage expected(48, 48, QImage::Format_RGB888);
    expected.fill(Qt::white);
    {
        // The inner block ends the painter before the image is compared.
        QPainter painter(&expected);
        painter.drawPixmap(8, 8, MediumKindIcon(mfsURL, 32));
    }
    EXPECT_EQ(shown(1), expected);
    EXPECT_EQ(shown(2), expected);
    // Guards against a blank icon, with which the comparisons above would hold as well. The next
    // check looks at a point inside the 8 pixel margin.
    EXPECT_NE(shown(1).pixelColor(24, 24), QColor(Qt::white));
    EXPECT_EQ(shown(1).pixelColor(2, 2), QColor(Qt::white));
    EXPECT_TRUE(shown(3).isNull());
}

TEST(MediumKindIcon, EveryKindHasItsOwnPicture)
{
    QList<QImage> pictures;
    for (TMediaFormStyle style : {mfsPicture, mfsSound, mfsOLE, mfsVideo, mfsURL}) {
        const QImage image = MediumKindIcon(style, 32).toImage();
        ASSERT_EQ(image.size(), QSize(32, 32)) << int(style);
        // Compares the pixels with those of each kind before it, so two kinds sharing a picture
        // fail at the second one.
        EXPECT_FALSE(pictures.contains(image)) << int(style);
        pictures.append(image);
    }
}

} // namespace
} // namespace tuvo::test
