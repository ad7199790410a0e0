#pragma once

#include "platform/Color.h"
#include <QImage>

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// The program's own rasters for shadows, masks and pictures written to PDF. Their byte
// layout is fixed (rows top-down, no row padding) so that the shadow and recolouring
// arithmetic gives the same bytes on every machine; Qt only meets them at the edge.
namespace tuvo {

// Pixel memory whose growth leaves the new bytes as they are (resize default-initialises
// them): pixels written in full before they are read are not zeroed first. A size and a
// value given (vector(n, value), assign) still fill as usual.
template <typename T> struct UnzeroedAllocator : std::allocator<T> {
    using std::allocator<T>::allocator;
    template <typename U> struct rebind {
        using other = UnzeroedAllocator<U>;
    };
    template <typename U> void construct(U* place) noexcept { ::new (static_cast<void*>(place)) U; }
    template <typename U, typename... Args> void construct(U* place, Args&&... args)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};
using PixelBytes = std::vector<std::uint8_t, UnzeroedAllocator<std::uint8_t>>;

// 32 bits per pixel, bytes blue, green, red, alpha, colour premultiplied by alpha. This is
// also the memory layout of QImage::Format_ARGB32_Premultiplied on little-endian machines,
// so QPainter can draw straight into it (paintDevice()).
class TBitmap32 {
public:
    TBitmap32() = default;
    TBitmap32(int width, int height); // every pixel transparent black
    // Every pixel one colour (as fill), the memory written once.
    static TBitmap32 filled(int width, int height, TColor color, std::uint8_t alpha = 255);
    // A new size in the memory already held where it suffices: for a bitmap drawn again and
    // again at changing sizes without fresh pages each time. The pixels are left as they
    // are (new memory unset), for the caller to fill.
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
    // The pixels handed to a QImage without a copy (the QImage frees them); this bitmap is
    // left empty.
    QImage intoImage() &&;

    bool operator==(const TBitmap32& other) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    PixelBytes pixels_;
};

// 8 bits per pixel, one grey value per byte, rows top-down without padding.
class TGrayBitmap8 {
public:
    TGrayBitmap8() = default;
    TGrayBitmap8(int width, int height, std::uint8_t value = 0);
    // Of that size, its pixels unset: for a caller that writes every one of them.
    static TGrayBitmap8 unfilled(int width, int height);
    // Every pixel outside `part` set to 0, those inside left as they are: with unfilled(), a
    // bitmap whose part the caller writes and whose rest is blank, each byte written once.
    void zeroOutside(const QRect& part);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }

    std::uint8_t* row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    const std::uint8_t* row(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(width_); }

    bool operator==(const TGrayBitmap8& other) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    PixelBytes pixels_;
};

} // namespace tuvo
