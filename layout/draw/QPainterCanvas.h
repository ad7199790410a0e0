#pragma once

#include "layout/draw/Canvas.h"

#include <QPainter>

class QPaintDevice;

// The canvas on any paint device: a widget, a printer, a QPdfWriter page or an image. Fills
// and borders are drawn without smoothing so that their pixels are exactly the ones the
// layout asks for; pictures and text are smoothed.
namespace tuvo {

class QPainterCanvas final : public Canvas {
public:
    // Draws on device; its resolution gives the dots per millimetre.
    explicit QPainterCanvas(QPaintDevice* device);
    // Draws with a painter that is already active (a widget's paint event); visible is the
    // part to be repainted. A clip the painter has already (a printed sheet's printable
    // area) stays in force under every clip the drawing sets and clears.
    QPainterCanvas(QPainter* painter, const QRect& visible);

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
    bool drawPicture(const QRect& target, const TLayoutPicture& picture,
                     const std::optional<PictureColours>& colours) override;
    void blend(const TBitmap32& bitmap, QPoint topLeft) override;
    void blend(const TBitmap32& bitmap, const QRectF& target) override;
    void text(QPointF origin, const QString& text, const QFont& font, TColor color,
              const std::vector<double>& advances) override;
    double dotsPerMmX() const override { return dpmmX_; }
    double dotsPerMmY() const override { return dpmmY_; }

    QPainter& painter() { return *painter_; }

private:
    void init(QPaintDevice* device);

    QPainter own_;
    QPainter* painter_ = nullptr;
    QRect visible_;
    std::optional<QRect> clip_;
    std::optional<QRect> baseClip_;
    bool hasPen_ = true;
    TColor penColor_ = 0;
    int penWidth_ = 1;
    double dpmmX_ = 96 / 25.4;
    double dpmmY_ = 96 / 25.4;
};

} // namespace tuvo
