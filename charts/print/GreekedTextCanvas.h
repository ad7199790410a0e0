#pragma once

#include "layout/draw/Canvas.h"

// The canvas of the chart window's views: everything goes to the canvas below, except text
// too small to read (a few pixels high: thumbnails, a large tree zoomed out), which is
// drawn as a line of its colour as long as the text. Shaping thousands of unreadable
// glyphs one by one made such views slow to repaint.
namespace tuvo {

class GreekedTextCanvas final : public Canvas {
public:
    // Text under this many pixels high becomes a line.
    static constexpr double kReadablePixels = 4.0;

    explicit GreekedTextCanvas(Canvas& below) : m_below(below) {}

    void setPen(TColor color, int width) override { m_below.setPen(color, width); }
    void setNoPen() override { m_below.setNoPen(); }
    void setBrush(TColor color) override { m_below.setBrush(color); }
    void setNoBrush() override { m_below.setNoBrush(); }
    void fillRect(const QRect& rect, TColor color) override { m_below.fillRect(rect, color); }
    void line(QPoint a, QPoint b) override { m_below.line(a, b); }
    void polyline(const std::vector<QPoint>& points) override { m_below.polyline(points); }
    void ellipse(const QRect& rect) override { m_below.ellipse(rect); }
    void arc(const QRect& rect, double startDegrees, double spanDegrees) override
    {
        m_below.arc(rect, startDegrees, spanDegrees);
    }
    void setClip(const QRect& rect) override { m_below.setClip(rect); }
    void clearClip() override { m_below.clearClip(); }
    QRect visibleRect() const override { return m_below.visibleRect(); }
    bool drawPicture(const QRect& target, const TLayoutPicture& picture,
                     const std::optional<PictureColours>& colours) override
    {
        return m_below.drawPicture(target, picture, colours);
    }
    void blend(const TBitmap32& bitmap, QPoint topLeft) override { m_below.blend(bitmap, topLeft); }
    void blend(const TBitmap32& bitmap, const QRectF& target) override { m_below.blend(bitmap, target); }
    void text(QPointF origin, const QString& text, const QFont& font, TColor color,
              const std::vector<double>& advances) override;
    double dotsPerMmX() const override { return m_below.dotsPerMmX(); }
    double dotsPerMmY() const override { return m_below.dotsPerMmY(); }

    // The pixel height of a font on a canvas of the given dots per millimetre.
    static double pixelHeight(const QFont& font, double dotsPerMm);

private:
    Canvas& m_below;
};

} // namespace tuvo
