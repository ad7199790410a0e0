#include "layout/pdf/Bitmap32.h"

#include <algorithm>
#include <cstring>

namespace tuvo {

namespace {

int nonNegative(int value)
{
    return std::max(value, 0);
}

} // namespace

TBitmap32::TBitmap32(int width, int height)
    : width_(nonNegative(width)), height_(nonNegative(height)),
      pixels_(std::size_t(width_) * std::size_t(height_) * 4, 0)
{
}

TBitmap32 TBitmap32::filled(int width, int height, TColor color, std::uint8_t alpha)
{
    TBitmap32 bitmap;
    bitmap.reshape(width, height);
    bitmap.fill(color, alpha);
    return bitmap;
}

void TBitmap32::reshape(int width, int height)
{
    width_ = nonNegative(width);
    height_ = nonNegative(height);
    pixels_.resize(std::size_t(width_) * std::size_t(height_) * 4);
}

void TBitmap32::fill(TColor color, std::uint8_t alpha)
{
    if (pixels_.empty())
        return; // no memory to pass to memset
    const auto premultiply = [alpha](std::uint32_t channel) {
        return std::uint8_t((channel * alpha + 127) / 255);
    };
    const std::uint8_t pixel[4] = {premultiply((color >> 16) & 0xFF), premultiply((color >> 8) & 0xFF),
                                   premultiply(color & 0xFF), alpha};
    // White and black are one byte repeated (masks start white).
    if (pixel[0] == pixel[1] && pixel[1] == pixel[2] && pixel[2] == pixel[3]) {
        std::memset(pixels_.data(), pixel[0], pixels_.size());
        return;
    }
    for (std::size_t i = 0; i < pixels_.size(); i += 4)
        std::memcpy(pixels_.data() + i, pixel, 4);
}

QImage TBitmap32::paintDevice()
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "TBitmap32 shares memory with QImage ARGB32");
    if (isEmpty())
        return {};
    return QImage(pixels_.data(), width_, height_, qsizetype(width_) * 4,
                  QImage::Format_ARGB32_Premultiplied);
}

TBitmap32 TBitmap32::fromImage(const QImage& image)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    TBitmap32 bitmap(source.width(), source.height());
    for (int y = 0; y < bitmap.height(); ++y)
        std::memcpy(bitmap.row(y), source.constScanLine(y), std::size_t(bitmap.width()) * 4);
    return bitmap;
}

QImage TBitmap32::toImage() const
{
    if (isEmpty())
        return {};
    QImage image(width_, height_, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height_; ++y)
        std::memcpy(image.scanLine(y), row(y), std::size_t(width_) * 4);
    return image;
}

QImage TBitmap32::intoImage() &&
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "TBitmap32 shares memory with QImage ARGB32");
    if (isEmpty())
        return {};
    auto* pixels = new PixelBytes(std::move(pixels_));
    const QImageCleanupFunction release = [](void* memory) { delete static_cast<PixelBytes*>(memory); };
    QImage image(pixels->data(), width_, height_, qsizetype(width_) * 4, QImage::Format_ARGB32_Premultiplied,
                 release, pixels);
    // A QImage that could not be made does not free what it was given.
    if (image.isNull())
        delete pixels;
    *this = TBitmap32();
    return image;
}

TGrayBitmap8::TGrayBitmap8(int width, int height, std::uint8_t value)
    : width_(nonNegative(width)), height_(nonNegative(height)),
      pixels_(std::size_t(width_) * std::size_t(height_), value)
{
}

TGrayBitmap8 TGrayBitmap8::unfilled(int width, int height)
{
    TGrayBitmap8 bitmap;
    bitmap.width_ = nonNegative(width);
    bitmap.height_ = nonNegative(height);
    bitmap.pixels_.resize(std::size_t(bitmap.width_) * std::size_t(bitmap.height_));
    return bitmap;
}

void TGrayBitmap8::zeroOutside(const QRect& part)
{
    const QRect inside = part & QRect(0, 0, width_, height_);
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* line = row(y);
        if (inside.isEmpty() || y < inside.top() || y > inside.bottom()) {
            std::memset(line, 0, std::size_t(width_));
            continue;
        }
        const int end = inside.left() + inside.width();
        std::memset(line, 0, std::size_t(inside.left()));
        std::memset(line + end, 0, std::size_t(width_ - end));
    }
}

} // namespace tuvo
