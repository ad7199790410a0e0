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

// Blocks of one grey are coded without the transform, to the bytes it gives: every grey in a
// block of its own, runs of one block repeated, and blocks that differ from flat in one pixel
// (at each corner of the block), on and off the blocks' grid.
TEST(GreyJpeg, FlatBlocksTheBytesOfTheTransform)
{
    // Every grey once, as a block (a picture of 16 x 16 blocks), and once a little off.
    TGrayBitmap8 everyGrey(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            everyGrey.row(y)[x] = std::uint8_t(y / 8 * 16 + x / 8);
    TGrayBitmap8 offByOne = everyGrey;
    for (int block = 0; block < 256; ++block) {
        const int x = block % 16 * 8 + (block % 2) * 7, y = block / 16 * 8 + (block / 2 % 2) * 7;
        offByOne.row(y)[x] = std::uint8_t(offByOne.row(y)[x] ^ 1);
    }
    // Flat pictures: white, black, mid grey; and a white picture with a dark stripe through it.
    const auto flat = [](int width, int height, std::uint8_t grey) { return TGrayBitmap8(width, height, grey); };
    TGrayBitmap8 stripe = flat(203, 61, 255);
    for (int y = 29; y < 35; ++y)
        std::memset(stripe.row(y) + 40, 7, 120);
    const TGrayBitmap8 pictures[] = {everyGrey, offByOne, flat(64, 64, 255), flat(61, 13, 0), flat(9, 9, 128),
                                     stripe, shadowLike(400, 150, 20, 8, false)};
    for (const TGrayBitmap8& grey : pictures)
        EXPECT_EQ(GreyJpeg(grey), qtJpeg(grey)) << grey.width() << "x" << grey.height();
}

TEST(GreyJpeg, NothingForAnEmptyPicture)
{
    EXPECT_TRUE(GreyJpeg(TGrayBitmap8()).isEmpty());
    EXPECT_TRUE(GreyJpeg(TGrayBitmap8(0, 5)).isEmpty());
}

} // namespace
