#pragma once

#include "platform/Color.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

// The one surface the layout engine draws on: the screen, the printer, PDF pages and
// images through QPainterCanvas, and a RecordingCanvas that tests read. Geometry is in
// whole device pixels; rectangles are Qt rectangles (right() and bottom() are the last
// column and row covered).
namespace tuvo {

class TBitmap32;
struct TLayoutPicture;

// The colours a picture's pure red, green and blue become when it is colourised.
struct PictureColours {
    TColor red = 0;
    TColor green = 0;
    TColor blue = 0;
    bool operator==(const PictureColours&) const = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // A solid pen of a colour and a width in pixels (at least 1), or none.
    virtual void setPen(TColor color, int width) = 0;
    virtual void setNoPen() = 0;
    // A solid brush, or none; used by ellipse().
    virtual void setBrush(TColor color) = 0;
    virtual void setNoBrush() = 0;

    // Every pixel of rect in one colour, exactly, without smoothing.
    virtual void fillRect(const QRect& rect, TColor color) = 0;
    // A line with the current pen from a up to, but not including, b.
    virtual void line(QPoint a, QPoint b) = 0;
    // Connected lines with the current pen, the last point not drawn.
    virtual void polyline(const std::vector<QPoint>& points) = 0;
    // The ellipse inside rect, outlined with the pen and filled with the brush.
    virtual void ellipse(const QRect& rect) = 0;
    // Part of the ellipse inside rect: angles in degrees, counter-clockwise from 3 o'clock.
    virtual void arc(const QRect& rect, double startDegrees, double spanDegrees) = 0;

    // Drawing is limited to rect until clearClip(); clips do not nest.
    virtual void setClip(const QRect& rect) = 0;
    virtual void clearClip() = 0;
    // The part of the device that can be seen (and the clip while one is set): what lies
    // outside need not be drawn.
    virtual QRect visibleRect() const = 0;

    // The picture stretched over target, colourised when colours are given; its
    // transparent parts let what is below show through. False when it could not be drawn
    // (too large to make).
    virtual bool drawPicture(const QRect& target, const TLayoutPicture& picture,
                             const std::optional<PictureColours>& colours) = 0;
    // A premultiplied bitmap blended (source over) with its top-left corner at topLeft.
    virtual void blend(const TBitmap32& bitmap, QPoint topLeft) = 0;
    // The same stretched over target (device pixels), smoothly.
    virtual void blend(const TBitmap32& bitmap, const QRectF& target) = 0;
    // Text in a font and colour; origin is the left end of the baseline. With advances,
    // character i starts at origin.x plus the sum of the first i advances (pixels).
    virtual void text(QPointF origin, const QString& text, const QFont& font, TColor color,
                      const std::vector<double>& advances = {}) = 0;

    // Device pixels per millimetre.
    virtual double dotsPerMmX() const = 0;
    virtual double dotsPerMmY() const = 0;
};

inline QColor ToQColor(TColor color, int alpha = 255)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF), alpha);
}

} // namespace tuvo
