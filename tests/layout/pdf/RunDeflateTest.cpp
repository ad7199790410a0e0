#include "layout/pdf/RunDeflate.h"

#include "tests/support/TestSupport.h"

#include <zlib.h>

#include <random>
#include <vector>

namespace tuvo {
namespace {

// What a PDF reader inflates: each row as the filter byte 2 and its differences to the row
// above (zeros above the first).
QByteArray upFiltered(const std::vector<std::uint8_t>& pixels, int rowBytes, int height)
{
    QByteArray rows;
    for (int y = 0; y < height; ++y) {
        rows.append(char(2));
        for (int x = 0; x < rowBytes; ++x) {
            const std::uint8_t above = y > 0 ? pixels[std::size_t((y - 1) * rowBytes + x)] : 0;
            rows.append(char(std::uint8_t(pixels[std::size_t(y * rowBytes + x)] - above)));
        }
    }
    return rows;
}

QByteArray inflated(const QByteArray& stream, qsizetype expectedSize)
{
    QByteArray out(expectedSize + 16, '\0');
    uLongf size = uLongf(out.size());
    const int result = uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                                  reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size()));
    if (result != Z_OK)
        return "inflate error " + QByteArray::number(result);
    out.truncate(qsizetype(size));
    return out;
}

struct Picture {
    const char* name;
    int width, height;
    std::vector<std::uint8_t> pixels;
    int pixelBytes = 1;
};

// A soft shadow's shape: ramps at the ends of each row and of each column, flat between.
std::vector<std::uint8_t> shadowLike(int width, int height)
{
    std::vector<std::uint8_t> pixels(std::size_t(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int edge = std::min({x, y, width - 1 - x, height - 1 - y, 60});
            pixels[std::size_t(y * width + x)] = std::uint8_t(edge * 4);
        }
    return pixels;
}

std::vector<std::uint8_t> noise(int count)
{
    std::mt19937 random(7);
    std::vector<std::uint8_t> pixels{};
    pixels.resize(std::size_t(count));
    for (auto& p : pixels)
        p = std::uint8_t(random());
    return pixels;
}

// Rows of colour pixels in runs of one colour, each row another mix.
std::vector<std::uint8_t> colourRuns(int width, int height)
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int colour = (x / 17 + y) % 5;
            pixels.push_back(std::uint8_t(40 * colour));
            pixels.push_back(std::uint8_t(x < 30 ? 9 : 40 * colour + 1));
            pixels.push_back(std::uint8_t(200 - colour));
        }
    return pixels;
}

TEST(RunDeflate, InflatesToTheUpFilteredRows)
{
    const Picture pictures[] = {
        {"one pixel", 1, 1, {200}},
        {"one column", 1, 5, {0, 0, 9, 9, 9}},
        {"runs of every short length", 12, 2, {1, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
        // Runs longer than one copy (258), and long enough to split the checksum's sums.
        {"a flat row beyond a copy", 1000, 3, std::vector<std::uint8_t>(3000, 255)},
        {"flat beyond the checksum's step", 70'001, 2, std::vector<std::uint8_t>(140'002, 128)},
        {"a shadow", 333, 150, shadowLike(333, 150)},
        {"noise", 97, 31, noise(97 * 31)},
        // Colour pixels: runs of pixels alike, of bytes alike, and nothing alike.
        {"colour runs", 200, 3, colourRuns(200, 3), 3},
        {"a grey shadow in colour", 111, 50, shadowLike(333, 50), 3},
        {"colour noise", 41, 7, noise(41 * 7 * 3), 3},
        {"one colour pixel", 1, 1, {1, 2, 3}, 3},
        {"four bytes a pixel", 64, 4, colourRuns(64 * 4 / 3 + 1, 4), 4},
    };
    for (const Picture& picture : pictures) {
        const int rowBytes = picture.width * picture.pixelBytes;
        std::vector<std::uint8_t> pixels = picture.pixels;
        pixels.resize(std::size_t(rowBytes * picture.height));
        const QByteArray expected = upFiltered(pixels, rowBytes, picture.height);
        const QByteArray stream =
            DeflateUpRows(pixels.data(), picture.width, picture.height, picture.pixelBytes);
        EXPECT_EQ(inflated(stream, expected.size()), expected) << picture.name;
    }
}

TEST(RunDeflate, RowsAlikeCostLittle)
{
    // 400 rows alike after a ramp: each repeated row is a handful of copies.
    const std::vector<std::uint8_t> pixels = shadowLike(800, 400);
    const QByteArray stream = DeflateUpRows(pixels.data(), 800, 400);
    EXPECT_LT(stream.size(), 800 * 400 / 50);
    // In colour, a row of one colour after another is copies of its first pixel.
    std::vector<std::uint8_t> colour;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x)
            colour.insert(colour.end(), {std::uint8_t(y), std::uint8_t(2 * y), std::uint8_t(255 - y)});
    EXPECT_LT(DeflateUpRows(colour.data(), 300, 100, 3).size(), 300 * 3 * 100 / 50);
}

} // namespace
} // namespace tuvo
