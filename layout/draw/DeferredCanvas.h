#pragma once

#include "layout/draw/Canvas.h"

#include <functional>
#include <vector>

// A canvas that keeps the calls made on it, to make them again on another canvas later, on
// any thread: what is measured to draw (fonts, line breaks) is worked out where the measuring
// lives, and the pixels are drawn elsewhere. Fonts are kept as copies of their own, so that
// the thread that draws them shares no font state with the one that measured.
namespace tuvo {

class DeferredCanvas final : public Canvas {
public:
    // visible: the visible rectangle of the canvas the calls are made again on.
    explicit DeferredCanvas(QRect visible, double dpmmX = 96 / 25.4, double dpmmY = 96 / 25.4)
        : visible_(visible), dpmmX_(dpmmX), dpmmY_(dpmmY)
    {
    }

    // Makes the calls kept, in their order, on canvas.
    void replay(Canvas& canvas) const;
    bool empty() const { return calls_.empty(); }

    void setPen(TColor color, int width) override;
    void setNoPen() override;
    void setBrush(TColor color) override;
    void setNoBrush() override;
    void fillRect(const QRect& rect, TColor color) override;
    void line(QPoint a, QPoint b) override;
    void polyline(const std::vector<QPoint>& points) override;
    void ellipse(const QRect& rect) override;
    void arc(const QRect& rect, double startDegrees, double spanDegrees) override;
    void setClip(const QRect& rect) override;
    void clearClip() override;
    QRect visibleRect() const override;
    // Kept as drawn: the picture must stay until the calls are made again.
    bool drawPicture(const QRect& target, const TLayoutPicture& picture,
                     const std::optional<PictureColours>& colours) override;
    void blend(const TBitmap32& bitmap, QPoint topLeft) override;
    void blend(const TBitmap32& bitmap, const QRectF& target) override;
    void text(QPointF origin, const QString& text, const QFont& font, TColor color,
              const std::vector<double>& advances) override;
    double dotsPerMmX() const override { return dpmmX_; }
    double dotsPerMmY() const override { return dpmmY_; }

private:
    std::vector<std::function<void(Canvas&)>> calls_;
    QRect visible_;
    std::optional<QRect> clip_;
    double dpmmX_;
    double dpmmY_;
};

} // namespace tuvo
