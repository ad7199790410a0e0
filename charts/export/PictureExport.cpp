/*
 * Draws one page of an output into an image, encodes it in memory and only then replaces the file.
 * SavePicture runs these steps in order, and each signals failure by an empty result: a null image
 * from the drawing, empty bytes from the encoding. The extension alone picks the format. BMP and
 * JPEG go through Qt, GIF through giflib, and TGA is put together here byte by byte.
 */
#include "charts/export/PictureExport.h"

#include "charts/output/GraphOutput.h"
#include "charts/print/OutputRendering.h"
#include "platform/SafeReplace.h"
#include "platform/TextRoutines.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <gif_lib.h>

#include <climits>
#include <memory>
#include <vector>

namespace tuvo {

namespace {

// Pages are laid out and measured at the screen's 96 dpi; other resolutions zoom.
constexpr double kScreenDpi = 96.0;
// A picture side larger than this is not made (the size dialog keeps far below).
constexpr int kMaxPictureSide = 65535;

// Called by giflib for each piece of the file. UserData is the byte array given to EGifOpen, and
// returning the full length reports that everything was written.
int gifWrite(GifFileType* gif, const GifByteType* data, int length)
{
    auto* out = static_cast<QByteArray*>(gif->UserData);
    out->append(reinterpret_cast<const char*>(data), length);
    return length;
}

QString gifError(int code)
{
    // giflib gives a null text for codes it does not know.
    const char* text = GifErrorString(code);
    return QStringLiteral("GIF: ") + QString::fromLatin1(text ? text : "unknown error");
}

} // namespace

// Only the last suffix counts, so "tree.tga.gif" is a GIF. JPEG is known by "JPG" alone.
TPictureFormat PictureFormatOf(const QString& filename)
{
    const QString extension = QFileInfo(filename).suffix().toUpper();
    if (extension == QLatin1String("BMP"))
        return TPictureFormat::BMP;
    if (extension == QLatin1String("JPG"))
        return TPictureFormat::JPG;
    if (extension == QLatin1String("TGA"))
        return TPictureFormat::TGA;
    if (extension == QLatin1String("GIF"))
        return TPictureFormat::GIF;
    return TPictureFormat::None;
}

QSize PicturePixelSize(double widthmm, double heightmm, double dpi)
{
    const auto side = [dpi](double mm) {
        const long double pixels = (long double)mm * dpi / 25.4;
        // Anything over the limit becomes 65536, which RenderPicture recognises as too large;
        // converting a huge value to int would be undefined. A page of 210 x 297 mm at 300 dpi
        // gives 2480 x 3508.
        return pixels > kMaxPictureSide ? kMaxPictureSide + 1 : int(RoundHalfEven(pixels));
    };
    return {side(widthmm), side(heightmm)};
}

// The picture's size is read from the output before anything is drawn, so width and height must
// already be right on entry.
QImage RenderPicture(TGraphOutput& output, int page, double dpi)
{
    const QSize size = PicturePixelSize(output.width, output.height, dpi);
    if (dpi <= 0 || size.isEmpty() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return {};
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // A new QImage holds undefined pixels, and the drawing need not cover them all.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The page is drawn at screen scale and zoomed: 300 dpi gives a zoom of 3.125, the same factor
    // as in the picture's size. The huge rectangle keeps the whole page in view, and half of
    // INT_MAX leaves room for adding to its edges.
    RenderOutputPage(output, painter, page, QRect(0, 0, INT_MAX / 2, INT_MAX / 2), {}, kScreenDpi / 25.4,
                     kScreenDpi / 25.4, dpi / kScreenDpi, false, false);
    return image;
}

QByteArray EncodeTGA(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const int w = image.width();
    const int h = image.height();
    QByteArray out;
    out.reserve(18 + qsizetype(w) * h * 3);
    // Width and height are stored low byte first in two bytes each: 600 becomes 0x58, 0x02. Sides
    // must therefore stay within 65535, as RenderPicture ensures.
    const unsigned char header[18] = {
        0,
        0,
        2, // no id, no colour map, uncompressed true colour
        0,
        0,
        0,
        0,
        0, // colour map
        0,
        0,
        0,
        0, // origin
        (unsigned char)(w & 0xFF),
        (unsigned char)(w >> 8),
        (unsigned char)(h & 0xFF),
        (unsigned char)(h >> 8),
        24,   // bits per pixel
        0x20, // rows run from the top
    };
    out.append(reinterpret_cast<const char*>(header), sizeof header);
    QByteArray row(qsizetype(w) * 3, '\0');
    for (int y = 0; y < h; ++y) {
        // Qt pads its image rows to a multiple of four bytes, while the file has none of that, so
        // exactly 3 * w bytes are copied per row.
        const uchar* in = image.constScanLine(y);
        for (int x = 0; x < w; ++x) { // RGB to the file's BGR
            row[3 * x] = char(in[3 * x + 2]);
            row[3 * x + 1] = char(in[3 * x + 1]);
            row[3 * x + 2] = char(in[3 * x]);
        }
        out.append(row);
    }
    // The version 2.0 footer (no extension or developer area), which readers look for.
    out.append(QByteArray(8, '\0'));
    // These 17 characters and the closing zero follow the 8 bytes above, making a footer of 26
    // bytes.
    out.append("TRUEVISION-XFILE.", 17);
    out.append('\0');
    return out;
}

QByteArray EncodeGIF(const QImage& source, QString* error)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const unsigned w = unsigned(image.width());
    const unsigned h = unsigned(image.height());
    const std::size_t count = std::size_t(w) * h;
    // The quantizer takes each colour as a plane of its own and fills indexes with one palette
    // entry per pixel.
    std::vector<GifByteType> red(count), green(count), blue(count), indexes(count);
    for (unsigned y = 0; y < h; ++y) {
        const uchar* in = image.constScanLine(int(y));
        for (unsigned x = 0; x < w; ++x) {
            const std::size_t at = std::size_t(y) * w + x;
            red[at] = in[3 * x];
            green[at] = in[3 * x + 1];
            blue[at] = in[3 * x + 2];
        }
    }
    int colors = 256;
    // Zeroed, because a picture with few colours may leave entries unused while all 256 go into
    // the colour map.
    GifColorType palette[256] = {};
    if (GifQuantizeBuffer(w, h, &colors, red.data(), green.data(), blue.data(), indexes.data(), palette)
        == GIF_ERROR) {
        *error = QStringLiteral("GIF: the colours could not be reduced");
        return {};
    }
    QByteArray out;
    int code = 0;
    GifFileType* gif = EGifOpen(&out, gifWrite, &code);
    if (!gif) {
        *error = gifError(code);
        return {};
    }
    const std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(GifMakeMapObject(256, palette),
                                                                         GifFreeMapObject);
    // The chain stops at the first failure. The image has no colour map of its own (nullptr) and
    // uses that of the screen.
    bool ok = map && EGifPutScreenDesc(gif, int(w), int(h), 8, 0, map.get()) != GIF_ERROR
              && EGifPutImageDesc(gif, 0, 0, int(w), int(h), false, nullptr) != GIF_ERROR;
    for (unsigned y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, indexes.data() + std::size_t(y) * w, int(w)) != GIF_ERROR;
    // The error has to be read before the close below, which frees gif.
    if (!ok)
        code = gif->Error;
    int closeCode = 0;
    // Closing also runs after a failure, or gif would leak. An earlier error keeps its code, and
    // that of the close counts only when all went well before.
    if (EGifCloseFile(gif, &closeCode) == GIF_ERROR && ok) {
        ok = false;
        code = closeCode;
    }
    if (!ok) {
        *error = gifError(code);
        return {};
    }
    return out;
}

// Callers tell failure by the empty bytes; error is left alone on success.
QByteArray EncodePicture(const QImage& image, TPictureFormat format, QString* error)
{
    switch (format) {
    case TPictureFormat::TGA:
        return EncodeTGA(image);
    case TPictureFormat::GIF:
        return EncodeGIF(image, error);
    case TPictureFormat::BMP:
    case TPictureFormat::JPG: {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The format is named because a buffer has no file name to take it from.
        QImageWriter writer(&buffer, format == TPictureFormat::BMP ? "bmp" : "jpg");
        if (!writer.write(image)) {
            *error = writer.errorString();
            return {};
        }
        return bytes;
    }
    case TPictureFormat::None:
        break;
    }
    *error = QStringLiteral("not a picture format");
    return {};
}

// The file is touched only once the complete bytes exist, so failed drawing or encoding leaves it
// alone.
TPictureResult SavePicture(TGraphOutput& output, int page, const QString& filename, double dpi)
{
    TPictureResult result;
    const TPictureFormat format = PictureFormatOf(filename);
    const QImage image = RenderPicture(output, page, dpi);
    if (image.isNull()) {
        result.error = QStringLiteral("a picture of %1 x %2 mm at %3 dpi cannot be made")
                           .arg(output.width)
                           .arg(output.height)
                           .arg(dpi);
        return result;
    }
    const QByteArray bytes = EncodePicture(image, format, &result.error);
    // EncodePicture has already put the reason into result.error.
    if (bytes.isEmpty())
        return result;
    result.written = SafeReplace::writeFile(filename, bytes, {}, &result.error);
    return result;
}

} // namespace tuvo
