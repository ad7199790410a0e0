#include "layout/export/GreyJpeg.h"

#include "layout/pdf/Bitmap32.h"
#include "layout/pdf/ShadowFuncs.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QImage>

#include <cstring>

using namespace tuvo;

namespace {

// A shadow as the exports make them: a rectangle of full density in a margin of none, its
// edges blurred, with a few pixels of noise so that no block is like another by chance.
TGrayBitmap8 shadowLike(int width, int height, int margin, float radius, bool noise)
{
    TGrayBitmap8 grey(width, height, 0);
    for (int y = margin; y < height - margin; ++y)
        for (int x = margin; x < width - margin; ++x)
            grey.row(y)[x] = 255;
    BlurShadowPlane(grey, radius);
    if (noise)
        for (int y = 0; y < height; ++y)
            for (int x = (y * 7) % 13; x < width; x += 13)
                grey.row(y)[x] = std::uint8_t((x * 31 + y * 17) & 0xFF);
    return grey;
}

// What Qt's JPEG writer makes of the picture at its defaults.
QByteArray qtJpeg(const TGrayBitmap8& grey)
{
    QImage image(grey.width(), grey.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        std::memcpy(image.scanLine(y), grey.row(y), std::size_t(grey.width()));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return jpeg;
}

// The file is the one Qt's writer makes, byte for byte: sizes on and off the blocks' grid
// (the encoder's padding of the right and bottom edges), flat, blurred and noisy pictures.
TEST(GreyJpeg, TheBytesOfQtsWriterAtItsDefaults)
{
    struct Case {
        int width, height, margin;
        float radius;
        bool noise;
    };
    const Case cases[] = {
        {1, 1, 0, 0, false},   {8, 8, 2, 1, false},    {9, 7, 2, 1, true},     {16, 3, 1, 0, true},
        {64, 40, 12, 6, false}, {233, 121, 12, 6, false}, {233, 121, 12, 6, true}, {646, 403, 12, 6, false},
        {17, 300, 4, 2.5f, true},
    };
    for (const Case& c : cases) {
        const TGrayBitmap8 grey = shadowLike(c.width, c.height, c.margin, c.radius, c.noise);
        const QByteArray expected = qtJpeg(grey);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(GreyJpeg(grey), expected) << c.width << "x" << c.height << (c.noise ? " with noise" : "");
    }
}

TEST(GreyJpeg, NothingForAnEmptyPicture)
{
    EXPECT_TRUE(GreyJpeg(TGrayBitmap8()).isEmpty());
    EXPECT_TRUE(GreyJpeg(TGrayBitmap8(0, 5)).isEmpty());
}

} // namespace
