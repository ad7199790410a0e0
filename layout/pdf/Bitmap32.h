#pragma once

#include "platform/Color.h"
#include <QImage>

#include <cstdint>
#include <vector>

// The program's own rasters for shadows, masks and pictures written to PDF. Their byte
// layout is fixed (rows top-down, no row padding) so that the shadow and recolouring
// arithmetic gives the same bytes on every machine; Qt only meets them at the edge.
namespace tuvo {

// 32 bits per pixel, bytes blue, green, red, alpha, colour premultiplied by alpha. This is
// also the memory layout of QImage::Format_ARGB32_Premultiplied on little-endian machines,
// so QPainter can draw straight into it (paintDevice()).
class TBitmap32 {
public:
    TBitmap32() = default;
    TBitmap32(int width, int height); // every pixel transparent black
    // A new size in the memory already held where it suffices: for a bitmap drawn again and
    // again at changing sizes without fresh pages each time. The pixels are left as they
    // are, for the caller to fill.
    void reshape(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }

    std::uint8_t* row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_) * 4; }
    const std::uint8_t* row(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(width_) * 4; }
    // All rows as one block of width * 4 bytes per row.
    std::uint8_t* bits() { return pixels_.data(); }
    const std::uint8_t* bits() const { return pixels_.data(); }

    // Every pixel set to one colour 0x00BBGGRR with an alpha (premultiplied here).
    void fill(TColor color, std::uint8_t alpha = 255);

    // A QImage that shares this bitmap's memory (valid while the bitmap lives and keeps
    // its size): for drawing into it with QPainter.
    QImage paintDevice();

    // Copies at the edge; the source is converted to premultiplied ARGB first.
    static TBitmap32 fromImage(const QImage& image);
    QImage toImage() const;

    bool operator==(const TBitmap32& other) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// 8 bits per pixel, one grey value per byte, rows top-down without padding.
class TGrayBitmap8 {
public:
    TGrayBitmap8() = default;
    TGrayBitmap8(int width, int height, std::uint8_t value = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }

    std::uint8_t* row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    const std::uint8_t* row(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(width_); }

    bool operator==(const TGrayBitmap8& other) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace tuvo
