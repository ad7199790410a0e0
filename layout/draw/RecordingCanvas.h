#pragma once

#include "layout/draw/Canvas.h"

#include <QStringList>

// A canvas that draws nothing and logs every call as one line of text with whole-pixel
// geometry, so tests can compare what was drawn with a table. Rectangles are written as
// left, top, right and bottom with right and bottom outside the rectangle; colours as
// #RRGGBB.
//   pen #RRGGBB W | pen none | brush #RRGGBB | brush none
//   fill L T R B #RRGGBB | line X1 Y1 X2 Y2 | polyline X Y X Y ... | ellipse L T R B
//   arc L T R B START SPAN | clip L T R B | clip none
//   picture L T R B [colours #RRGGBB #RRGGBB #RRGGBB] | blend X Y W H
//   | blend X Y W H scaled from BW BH
//   text X Y "TEXT" #RRGGBB SIZEpx [bius] [wWIDTH]  (styles bold, italic, underline,
//   strike-out; the width is the sum of the advances when they are given)
namespace tuvo {

class RecordingCanvas final : public Canvas {
public:
    explicit RecordingCanvas(QRect visible = QRect(-100000, -100000, 200000, 200000),
                             double dpmmX = 96 / 25.4, double dpmmY = 96 / 25.4)
        : visible_(visible), dpmmX_(dpmmX), dpmmY_(dpmmY)
    {
    }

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

    QStringList calls;

private:
    QRect visible_;
    std::optional<QRect> clip_;
    double dpmmX_;
    double dpmmY_;
};

} // namespace tuvo
