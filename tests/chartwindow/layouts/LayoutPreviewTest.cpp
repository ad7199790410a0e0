#include "charts/layouts/LayoutPreview.h"
#include "layout/template/RenderSettings.h"
#include "tests/chartwindow/layouts/LayoutTestSupport.h"

#include <QBuffer>
#include <QImageReader>

namespace tuvo {
namespace {

using test::LayoutDialogTest;

TEST(CalcRectangle, FitsThePictureIntoTheSquareCentred)
{
    struct Case {
        double w, h;
        int size;
        TPreviewRect expected;
    };
    const Case cases[] = {
        {210, 297, 48, {7, 0, 41, 48}},   // A4 portrait: Round(48 x 0.1465) = 7
        {210, 297, 96, {14, 0, 82, 96}},  // Round(96 x 0.1465) = 14
        {297, 210, 48, {0, 7, 48, 41}},   // landscape: bands at top and bottom
        {100, 100, 48, {0, 0, 48, 48}},   // a square fills it
        {1, 1000, 48, {24, 0, 24, 48}},   // a hair of a picture leaves nothing visible
        {400, 100, 96, {0, 36, 96, 60}},  // 96 x 0.75 / 2 = 36
        {0, 297, 48, {}},                 // no width: nothing fits
        {210, -1, 48, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalcRectangle(c.w, c.h, c.size), c.expected) << c.w << " x " << c.h << " in " << c.size;
}

// A 4 x 4 picture whose red channel shows how the averages round: each pixel's channel is
// divided before the four (or sixteen) are added.
QImage checkerPicture()
{
    QImage picture(4, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, qRgb(x < 2 && y < 1 ? 255 : 1, 10 * x + y, 200));
    return picture;
}

TEST(AveragePreview, TwoByTwoBlocksAddTheirQuartersPerChannel)
{
    const QImage preview = AveragePreview(checkerPicture(), {0, 0, 2, 2}, 96, 2);
    ASSERT_EQ(preview.size(), QSize(96, 96));
    // (0, 0): red 255, 255, 1, 1 -> 63 + 63 + 0 + 0; green 0, 10, 1, 11 -> 0 + 2 + 0 + 2.
    EXPECT_EQ(preview.pixel(0, 0), qRgba(126, 4, 200, 255));
    // (1, 1): the pixels (2..3, 2..3): red 1 each -> 0; green 22, 32, 23, 33 -> 5 + 8 + 5 + 8.
    EXPECT_EQ(preview.pixel(1, 1), qRgba(0, 26, 200, 255));
    // Outside the rectangle: transparent black.
    EXPECT_EQ(preview.pixel(2, 0), qRgba(0, 0, 0, 0));
    EXPECT_EQ(preview.pixel(95, 95), qRgba(0, 0, 0, 0));
}

TEST(AveragePreview, FourByFourBlocksAddTheirSixteenthsAndSkipWhatLiesBeyondThePicture)
{
    // (1, 1) of a rectangle from (1, 1): the whole 4 x 4 picture.
    const QImage preview = AveragePreview(checkerPicture(), {1, 1, 3, 3}, 48, 4);
    // red: 2 x (255 div 16) + 14 x (1 div 16) = 30; blue: 16 x (200 div 16) = 192.
    int green = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            green += (10 * x + y) / 16;
    EXPECT_EQ(preview.pixel(1, 1), qRgba(30, green, 192, 255));
    // (2, 2) reads only beyond the picture: black, but inside the rectangle, so opaque.
    EXPECT_EQ(preview.pixel(2, 2), qRgba(0, 0, 0, 255));
    EXPECT_EQ(preview.pixel(0, 0), qRgba(0, 0, 0, 0));
}

TEST(AveragePreview, ANullPictureGivesATransparentPreview)
{
    const QImage preview = AveragePreview(QImage(), {0, 0, 48, 48}, 48, 4);
    EXPECT_EQ(preview.pixel(10, 10), qRgba(0, 0, 0, 255));
    EXPECT_EQ(AveragePreview(QImage(), {}, 48, 4).pixel(10, 10), qRgba(0, 0, 0, 0));
}

class LayoutPreviewTest : public LayoutDialogTest {
protected:
    static std::unique_ptr<TRenderSettings> builtIn(TGraphType kind, const char* resource)
    {
        auto layout = std::make_unique<TRenderSettings>();
        layout->graphtype = kind;
        EXPECT_TRUE(layout->LoadFromXMLResource(QLatin1String(resource)));
        return layout;
    }
    static int opaque(const QImage& image)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) == 255;
        return count;
    }
};

TEST_F(LayoutPreviewTest, AnA4PortraitReportHasBandsAtTheSides)
{
    const auto layout = builtIn(gtIndiList, "Standard_TuvoReportLayout");
    layout->PaperWidth = 210;
    layout->PaperHeight = 297;
    const TPreviewRendering rendering = RenderLayoutSample(*layout);
    EXPECT_EQ(rendering.bitmap.size(), QSize(136, 192));
    EXPECT_EQ(rendering.r48, (TPreviewRect{7, 0, 41, 48}));
    const TLayoutPreviews previews = CreatePreviewsFromBitmap(rendering);
    for (int y : {0, 24, 47}) {
        EXPECT_EQ(qAlpha(previews.preview48.pixel(6, y)), 0);
        EXPECT_EQ(qAlpha(previews.preview48.pixel(7, y)), 255);
        EXPECT_EQ(qAlpha(previews.preview48.pixel(40, y)), 255);
        EXPECT_EQ(qAlpha(previews.preview48.pixel(41, y)), 0);
    }
    EXPECT_EQ(opaque(previews.preview96), 68 * 96);
    // The files are 8-bit RGBA PNG pictures of their sizes.
    for (const auto& [png, side] : {std::pair{previews.png48(), 48}, std::pair{previews.png96(), 96}}) {
        QBuffer buffer;
        buffer.setData(png);
        QImageReader reader(&buffer, "png");
        EXPECT_EQ(reader.size(), QSize(side, side));
        EXPECT_TRUE(reader.read().hasAlphaChannel());
    }
}

TEST_F(LayoutPreviewTest, AChartPreviewDrawsTheSampleOutsideTheUsersTree)
{
    TFamTree* user = FAMtree;
    const auto layout = builtIn(gtAncestors, "Standard_TuvoChartLayout");
    const TPreviewRendering rendering = RenderLayoutSample(*layout);
    ASSERT_FALSE(rendering.bitmap.isNull());
    EXPECT_EQ(std::max(rendering.bitmap.width(), rendering.bitmap.height()), 192);
    // Something besides white paper was drawn.
    bool drawn = false;
    for (int y = 0; y < rendering.bitmap.height() && !drawn; ++y)
        for (int x = 0; x < rendering.bitmap.width() && !drawn; ++x)
            drawn = rendering.bitmap.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(drawn);
    expectUsersTreeUntouched(user);
}

TEST_F(LayoutPreviewTest, ALayoutOfNoChartOrReportGivesTransparentPreviews)
{
    TRenderSettings layout;
    layout.graphtype = gtBookOfAncestors;
    const TLayoutPreviews previews = MakePreviews(layout);
    EXPECT_EQ(opaque(previews.preview48), 0);
    EXPECT_EQ(opaque(previews.preview96), 0);
}

} // namespace
} // namespace tuvo
