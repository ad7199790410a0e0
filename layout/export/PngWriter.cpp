#include "layout/export/PngWriter.h"

#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <cstring>
#include <vector>

namespace tuvo {

namespace {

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
    const std::size_t rowBytes = std::size_t(width) * (alpha ? 4 : 3);

    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK)
        return {};
    QByteArray idat(qsizetype(deflateBound(&stream, uLong((rowBytes + 1) * std::size_t(height)))),
                    Qt::Uninitialized);
    stream.next_out = reinterpret_cast<Bytef*>(idat.data());
    stream.avail_out = uInt(idat.size());
    // Each row as its filter byte (2: the difference to the row above) and the differences.
    std::vector<std::uint8_t> row(rowBytes + 1);
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        const std::uint8_t* current = pixels.constScanLine(y);
        std::uint8_t* out = row.data() + 1;
        row[0] = 2;
        if (y == 0) {
            std::memcpy(out, current, rowBytes);
        } else {
            const std::uint8_t* above = pixels.constScanLine(y - 1);
            for (std::size_t i = 0; i < rowBytes; ++i)
                out[i] = std::uint8_t(current[i] - above[i]);
        }
        stream.next_in = row.data();
        stream.avail_in = uInt(row.size());
        ok = deflate(&stream, y + 1 == height ? Z_FINISH : Z_NO_FLUSH)
             == (y + 1 == height ? Z_STREAM_END : Z_OK);
    }
    idat.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    if (!ok)
        return {};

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
