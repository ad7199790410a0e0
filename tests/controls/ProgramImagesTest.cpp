/*
 * Checks the program's picture lists by count and by looking at their pixels. The first test loads
 * all lists at once, while the gallery tests build a single list from a strip, whose pictures the
 * list cuts apart by its own image size. What is drawn is judged only roughly, by the number of
 * inked pixels, by differences between neighbours and by brightness.
 */
#include "controls/ProgramImages.h"
#include "controls/IconSet.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

// Counts the pixels of a picture that are not transparent and not the paper colour.
int programImagesInk(const QImage& image)
{
    // In this format the colours are not multiplied by alpha, so the grey value of a half
    // transparent pixel is read correctly.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int ink = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            ink += qAlpha(argb.pixel(x, y)) > 128 && qGray(argb.pixel(x, y)) < 240;
    return ink;
}

TEST(ProgramImages, EveryListHoldsItsStrip)
{
    TProgramImageLists lists;
    LoadIconImages(lists);
    // The expected count of each list; the box gallery has to stay empty.
    const std::pair<const TImageList*, int> expected[] = {
        {&lists.Images32x32N, 285},       {&lists.Images32x32D, 285},
        {&lists.Images16x16N, 285},       {&lists.Images16x16D, 285},
        {&lists.BoxGalleryImages, 0},     {&lists.MapGalleryImages, 7},
        {&lists.ChartGalleryImages, 8},   {&lists.ChartGalleryImagesLarge, 8},
        {&lists.ReportGalleryImages, 16}, {&lists.ReportGalleryImagesLarge, 16},
        {&lists.BookGalleryImages, 3},    {&lists.BookGalleryImagesLarge, 3},
    };
    for (const auto& [list, count] : expected)
        EXPECT_EQ(list->count(), count) << list->imageSize().width();
    // Loading again replaces, it does not append.
    LoadIconImages(lists);
    EXPECT_EQ(lists.MapGalleryImages.count(), 7);
}

TEST(ProgramImages, GalleryPicturesAreDrawnAndDiffer)
{
    for (TOutputGalleryKind kind :
         {TOutputGalleryKind::Charts, TOutputGalleryKind::Reports, TOutputGalleryKind::Books}) {
        TImageList list(QSize(64, 64));
        list.addStrip(outputGalleryStrip(kind, 64));
        ASSERT_EQ(list.count(), outputGalleryCount(kind));
        for (int i = 0; i < list.count(); ++i) {
            // At least a twentieth of the picture must be inked: 4096 / 20 gives 204 pixels.
            EXPECT_GT(programImagesInk(list.pixmap(i).toImage()), 64 * 64 / 20) << i;
            if (i > 0) {
                // Compares direct neighbours only, which is enough to notice a picture repeated
                // along the strip.
                EXPECT_NE(list.pixmap(i).toImage(), list.pixmap(i - 1).toImage()) << i;
            }
        }
    }
}

TEST(ProgramImages, MapKindsShowTheWorldMapInTheirColours)
{
    TImageList list(QSize(48, 48));
    list.addStrip(mapGalleryStrip(48));
    ASSERT_EQ(list.count(), 7);
    // Over Europe both land and water show: more than one colour inside the frame.
    const QImage standard = list.pixmap(0).toImage();
    EXPECT_NE(standard.pixelColor(24, 10), standard.pixelColor(10, 40));
    // The satellite picture is darker than the standard one.
    auto brightness = [](const QImage& image) {
        long sum = 0;
        // Leaves out a border of 4 pixels, so that the frame does not count. Both sums cover the
        // same 40 x 40 pixels and can be compared without dividing.
        for (int y = 4; y < 44; ++y)
            for (int x = 4; x < 44; ++x)
                sum += qGray(image.pixel(x, y));
        return sum;
    };
    EXPECT_LT(brightness(list.pixmap(4).toImage()), brightness(standard) / 2);
}

TEST(ProgramImages, HandCursors)
{
    EXPECT_EQ(programCursor(1).shape(), Qt::OpenHandCursor);
    EXPECT_EQ(programCursor(2).shape(), Qt::ClosedHandCursor);
    // A number without a hand cursor gives the plain arrow.
    EXPECT_EQ(programCursor(0).shape(), Qt::ArrowCursor);
}

} // namespace
} // namespace tuvo
