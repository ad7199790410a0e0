#include "layout/draw/DeferredCanvas.h"

#include "layout/pdf/Bitmap32.h"

#include <QFont>

namespace tuvo {

void DeferredCanvas::replay(Canvas& canvas) const
{
    for (const auto& call : calls_)
        call(canvas);
}

void DeferredCanvas::setPen(TColor color, int width)
{
    calls_.emplace_back([=](Canvas& canvas) { canvas.setPen(color, width); });
}

void DeferredCanvas::setNoPen()
{
    calls_.emplace_back([](Canvas& canvas) { canvas.setNoPen(); });
}

void DeferredCanvas::setBrush(TColor color)
{
    calls_.emplace_back([=](Canvas& canvas) { canvas.setBrush(color); });
}

void DeferredCanvas::setNoBrush()
{
    calls_.emplace_back([](Canvas& canvas) { canvas.setNoBrush(); });
}

void DeferredCanvas::fillRect(const QRect& rect, TColor color)
{
    calls_.emplace_back([=](Canvas& canvas) { canvas.fillRect(rect, color); });
}

void DeferredCanvas::line(QPoint a, QPoint b)
{
    calls_.emplace_back([=](Canvas& canvas) { canvas.line(a, b); });
}

void DeferredCanvas::polyline(const std::vector<QPoint>& points)
{
    calls_.emplace_back([points](Canvas& canvas) { canvas.polyline(points); });
}

void DeferredCanvas::ellipse(const QRect& rect)
{
    calls_.emplace_back([=](Canvas& canvas) { canvas.ellipse(rect); });
}

void DeferredCanvas::arc(const QRect& rect, double startDegrees, double spanDegrees)
{
    calls_.emplace_back([=](Canvas& canvas) { canvas.arc(rect, startDegrees, spanDegrees); });
}

void DeferredCanvas::setClip(const QRect& rect)
{
    clip_ = rect;
    calls_.emplace_back([=](Canvas& canvas) { canvas.setClip(rect); });
}

void DeferredCanvas::clearClip()
{
    clip_.reset();
    calls_.emplace_back([](Canvas& canvas) { canvas.clearClip(); });
}

QRect DeferredCanvas::visibleRect() const
{
    return clip_ ? visible_ & *clip_ : visible_;
}

bool DeferredCanvas::drawPicture(const QRect& target, const TLayoutPicture& picture,
                                 const std::optional<PictureColours>& colours)
{
    calls_.emplace_back([=, &picture](Canvas& canvas) { canvas.drawPicture(target, picture, colours); });
    return true;
}

void DeferredCanvas::blend(const TBitmap32& bitmap, QPoint topLeft)
{
    calls_.emplace_back([bitmap, topLeft](Canvas& canvas) { canvas.blend(bitmap, topLeft); });
}

void DeferredCanvas::blend(const TBitmap32& bitmap, const QRectF& target)
{
    calls_.emplace_back([bitmap, target](Canvas& canvas) { canvas.blend(bitmap, target); });
}

void DeferredCanvas::text(QPointF origin, const QString& text, const QFont& font, TColor color,
                          const std::vector<double>& advances)
{
    // A font of its own: a copy shares the original's state (the engines found for it), which
    // the measuring thread goes on using, until the copy is changed; setting a size it already
    // has changes nothing, so its size is changed and set back, which leaves a font of its own
    // that asks for the same. A font of no size of its own stays shared, as Qt allows, its
    // engines found under Qt's own lock.
    QFont own = font;
    if (own.resolveMask() & QFont::SizeResolved) {
        if (font.pixelSize() > 0) {
            own.setPixelSize(font.pixelSize() + 1);
            own.setPixelSize(font.pixelSize());
        } else {
            own.setPointSizeF(font.pointSizeF() + 1);
            own.setPointSizeF(font.pointSizeF());
        }
    }
    calls_.emplace_back([origin, text, own = std::move(own), color, advances](Canvas& canvas) {
        canvas.text(origin, text, own, color, advances);
    });
}

} // namespace tuvo
