/*
 * Builds a complete PNG file in memory: the image is brought to 8-bit RGB or RGBA, its rows are
 * deflated without gaps between them, and the result is framed as signature, IHDR, one IDAT and
 * IEND. A null image, a failed conversion and a failed compression all end in an empty array, so a
 * result that is not empty is a whole file.
 */
#include "layout/export/PngWriter.h"

#include "layout/pdf/RunDeflate.h"

#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <cstring>
#include <vector>

namespace tuvo {

namespace {

// The checksum covers the type and the data but not the length, which is why its start is noted
// after the length is appended.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    char length[4];
    qToBigEndian(quint32(data.size()), length);
    png.append(length, 4);
    const qsizetype start = png.size();
    png.append(type, 4);
    png.append(data);
    uLong crc = crc32(0, nullptr, 0);
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(png.constData() + start), z_size_t(png.size() - start));
    char sum[4];
    qToBigEndian(quint32(crc), sum);
    png.append(sum, 4);
}

} // namespace

QByteArray FastPng(const QImage& image)
{
    if (image.isNull())
        return {};
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (pixels.isNull())
        return {};
    const int width = pixels.width(), height = pixels.height();

    // The rows as filter 2 ("up") and their differences, by the run encoder the PDF writer
    // uses for the same kind of rows: frames and shadows are mostly runs.
    const std::size_t pixelBytes = alpha ? 4 : 3;
    QByteArray idat;
    if (pixels.bytesPerLine() == qsizetype(std::size_t(width) * pixelBytes)) {
        idat = DeflateUpRows(pixels.constBits(), width, height, int(pixelBytes));
    } else {
        // DeflateUpRows is given no stride, while QImage pads its rows to 4 bytes: 5 RGB pixels
        // are 15 bytes stored in 16, so the rows are copied without the padding.
        std::vector<std::uint8_t> packed(std::size_t(width) * pixelBytes * std::size_t(height));
        for (int y = 0; y < height; ++y)
            std::memcpy(packed.data() + std::size_t(y) * std::size_t(width) * pixelBytes, pixels.constScanLine(y),
                        std::size_t(width) * pixelBytes);
        idat = DeflateUpRows(packed.data(), width, height, int(pixelBytes));
    }
    if (idat.isEmpty())
        return {};

    // The last three bytes stay zero: deflate, the standard filters, no interlacing.
    QByteArray header(13, '\0');
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 8;                   // bits per channel
    header[9] = char(alpha ? 6 : 2); // RGBA or RGB
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", idat);
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace tuvo
