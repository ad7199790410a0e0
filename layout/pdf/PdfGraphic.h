#pragma once

#include "layout/pdf/Bitmap32.h"

#include <QSize>
#include <QSizeF>

#include <functional>

class QPainter;
class QRectF;

// The pictures the PDF writer places. A bitmap is written pixel for pixel; any other
// picture is drawn onto rasters by the writer, which finds its transparent parts by
// drawing it once over black and once over white.
namespace tuvo {

class PdfGraphic {
public:
    enum class Kind {
        Bitmap,   // pixels of its own, written as they are
        Metafile, // a vector drawing, rasterised at 300 pixels per inch of its drawn size
        Other,    // a picture of its own pixel size, drawn onto a raster of that size
    };

    virtual ~PdfGraphic() = default;
    virtual Kind kind() const = 0;
    // The picture's own size in pixels; empty when it cannot be told.
    virtual QSize pixelSize() const = 0;
    // The bitmap of a Kind::Bitmap picture, else null.
    virtual const TBitmap32* bitmap() const { return nullptr; }
    // Draws the picture stretched over the whole of target (over what target holds).
    virtual void drawStretched(TBitmap32& target) const = 0;
};

// A bitmap picture: its own copy, or a view of a bitmap that outlives it (a cached
// photograph need not be copied for each box that shows it).
class BitmapGraphic final : public PdfGraphic {
public:
    explicit BitmapGraphic(TBitmap32 bitmap) : owned_(std::move(bitmap)), bitmap_(&owned_) {}
    static BitmapGraphic view(const TBitmap32& bitmap) { return BitmapGraphic(&bitmap); }
    BitmapGraphic(const BitmapGraphic&) = delete;
    BitmapGraphic& operator=(const BitmapGraphic&) = delete;
    BitmapGraphic(BitmapGraphic&& other) noexcept
        : owned_(std::move(other.owned_)), bitmap_(other.bitmap_ == &other.owned_ ? &owned_ : other.bitmap_)
    {
    }

    Kind kind() const override { return Kind::Bitmap; }
    QSize pixelSize() const override { return {bitmap_->width(), bitmap_->height()}; }
    const TBitmap32* bitmap() const override { return bitmap_; }
    void drawStretched(TBitmap32& target) const override;

private:
    explicit BitmapGraphic(const TBitmap32* bitmap) : bitmap_(bitmap) {}

    TBitmap32 owned_;
    const TBitmap32* bitmap_;
};

// A picture drawn by a function with QPainter into a rectangle: vector drawings
// (Kind::Metafile) and pictures of a fixed pixel size (Kind::Other), such as SVG files.
class PainterGraphic final : public PdfGraphic {
public:
    using DrawFn = std::function<void(QPainter&, const QRectF&)>;
    PainterGraphic(Kind kind, QSize pixelSize, DrawFn draw)
        : kind_(kind), size_(pixelSize), draw_(std::move(draw))
    {
    }
    Kind kind() const override { return kind_; }
    QSize pixelSize() const override { return size_; }
    void drawStretched(TBitmap32& target) const override;

private:
    Kind kind_;
    QSize size_;
    DrawFn draw_;
};

} // namespace tuvo
