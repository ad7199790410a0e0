/*
 * Draws one connector on a pixel canvas by turning the millimetre path reported by WalkConnector
 * into lines, arcs and circles. RenderConnector sets the pen and hands a sink to the walk, and the
 * sink's callbacks map their points to pixels by resolution, zoom and offset. The rep's point list
 * must already be filled; an empty one draws nothing. The callbacks share the canvas's current
 * pen, so the one that draws text sets it again.
 */
#include "layout/contents/ConnectorDrawing.h"

#include "layout/contents/ConnectorRep.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/draw/Canvas.h"
#include "layout/draw/FrameDrawing.h"
#include "layout/template/RenderSettings.h"
#include "platform/TextRoutines.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace tuvo {


namespace {

constexpr double kCircleRadiusMm = 2;
// A corner's square smaller than this (pixels) is drawn as a straight line.
constexpr int kSmallestArc = 7;

class ScreenConnectorSink final : public ConnectorPathSink {
public:
    ScreenConnectorSink(Canvas& canvas, TMeasureCanvas* measure, const TDevicePlace& place,
                        const TConnectorRep& rep, int penWidth, bool hidecircle)
        : canvas_(canvas), measure_(measure), place_(place), rep_(rep), penWidth_(penWidth),
          hidecircle_(hidecircle)
    {
    }

    // A point in pixels, or nothing beyond the 32-bit range: such parts are left out.
    std::optional<QPoint> pixel(const TConnectorPoint& p) const
    {
        const double x = std::nearbyint(p.x * place_.horzdpmm * place_.zoom) + place_.offx;
        const double y = std::nearbyint(p.y * place_.vertdpmm * place_.zoom) + place_.offy;
        constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        // Written as a negation so that NaN, for which these comparisons are false, is rejected
        // too.
        if (!(x >= lo && x <= hi && y >= lo && y <= hi))
            return std::nullopt;
        return QPoint(int(x), int(y));
    }

    void segment(const TConnectorPoint& from, const TConnectorPoint& to) override
    {
        const auto a = pixel(from), b = pixel(to);
        if (a && b)
            canvas_.line(*a, *b);
    }

    void corner(const TConnectorPoint& previous, const TConnectorPoint& corner, const TConnectorPoint& next,
                const TArcEnds& ends) override
    {
        // With one vertical and one horizontal leg, each sum has a single non-zero term, which
        // points into the bend. Previous above and next to the right give sx = 1 and sy = -1: a
        // square up and right of the corner. Legs in one line cancel to 0, so p1 and p2 coincide
        // and the straight-line case below applies.
        const int sx = sgn(next.x - corner.x) + sgn(previous.x - corner.x);
        const int sy = sgn(next.y - corner.y) + sgn(previous.y - corner.y);
        const double r = ends.radius;
        const auto p1 = pixel(corner), p2 = pixel({corner.x + 2 * r * sx, corner.y + 2 * r * sy});
        const auto stop = pixel(ends.stop), restart = pixel(ends.restart);
        if (!p1 || !p2 || !stop || !restart)
            return;
        // QRect counts its bottom right point as inside, so 1 is taken off to make the width equal
        // the distance between the points.
        const QRect square(QPoint(std::min(p1->x(), p2->x()), std::min(p1->y(), p2->y())),
                           QPoint(std::max(p1->x(), p2->x()) - 1, std::max(p1->y(), p2->y()) - 1));
        if (std::abs(p2->x() - p1->x()) < kSmallestArc || std::abs(p2->y() - p1->y()) < kSmallestArc) {
            canvas_.line(*stop, *restart);
            return;
        }
        // Angles counter-clockwise from 3 o'clock with y upwards, as the canvas takes them.
        const QPointF centre(0.5 * (p1->x() + p2->x()), 0.5 * (p1->y() + p2->y()));
        const auto degrees = [&centre](QPoint p) {
            return std::atan2(centre.y() - p.y(), p.x() - centre.x()) * 180 / std::numbers::pi;
        };
        const double start = degrees(*stop);
        // Brought into (-180, 180] so that the arc takes the short way round. With previous above
        // and next to the right, start is 180 and restart is at -90; the raw -270 becomes 90.
        double span = degrees(*restart) - start;
        while (span > 180)
            span -= 360;
        while (span <= -180)
            span += 360;
        canvas_.arc(square, start, span);
    }

    void crossLinkEnd(const TConnectorPoint& end, double angle) override
    {
        const auto centre = pixel(end);
        if (!centre)
            return;
        if (!hidecircle_) {
            // Two radii, because a device with different resolutions across and down needs an
            // ellipse to show a circle.
            const int rx = int(RoundHalfEven(kCircleRadiusMm * place_.horzdpmm * place_.zoom));
            const int ry = int(RoundHalfEven(kCircleRadiusMm * place_.vertdpmm * place_.zoom));
            canvas_.ellipse(QRect(QPoint(centre->x() - rx, centre->y() - ry),
                                  QPoint(centre->x() + rx, centre->y() + ry)));
        }
        number(*centre);
        if (!hidecircle_)
            for (const TArrowStroke& stroke : ArrowHead(end, angle))
                segment(stroke.from, stroke.to);
    }

private:
    static int sgn(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

    // The number in Arial 9 pt at the zoom, centred on the circle, its baseline 0.35 of
    // the text's height below the centre.
    void number(QPoint centre)
    {
        const int points = int(RoundHalfEven(9 * place_.zoom));
        if (points == 0 || rep_.infostr.isEmpty())
            return;
        const QString family = QStringLiteral("Arial");
        double width = 0, height = 0;
        if (measure_) {
            measure_->SetFontName(family);
            // Scaled by the ratio of the two resolutions, so that the measured width and height
            // can be used as target pixels below.
            measure_->SetFontSize(points * place_.vertdpmm / measure_->dpmm());
            measure_->SetFontStyle(0);
            width = measure_->TextWidth(rep_.infostr);
            height = measure_->TextHeight(rep_.infostr);
        }
        const int pixels = int(RoundHalfEven(points * place_.vertdpmm * 25.4 / 72));
        canvas_.text(
            QPointF(centre.x() - width / 2, centre.y() + 0.35 * height), rep_.infostr,
            ScreenFont(family, pixels, 0, measure_ ? measure_->MeasuredFace() : TextMeasurer::MeasuredFace{}),
            0);
        // The walk goes on after the number, so the line's pen is set again for the arrowhead and
        // the remaining segments.
        canvas_.setPen(rep_.color, penWidth_);
    }

    Canvas& canvas_;
    TMeasureCanvas* measure_;
    const TDevicePlace& place_;
    const TConnectorRep& rep_;
    int penWidth_;
    bool hidecircle_;
};

} // namespace

void RenderConnector(const TRenderConnector& style, Canvas& canvas, TMeasureCanvas* measure,
                     const TDevicePlace& place, const TConnectorRep& Rep, bool showselection, bool hidecircle)
{
    if (Rep.pointlist.empty())
        return;
    // The width counts tenths of a millimetre: 5 at 4 pixels per mm and zoom 1 gives 2 pixels. The
    // minimum of 1 keeps thin lines from rounding to 0.
    const int penWidth =
        std::max(1, int(RoundHalfEven(style.linewidth / 10.0 * place.zoom * place.vertdpmm)));
    ScreenConnectorSink sink(canvas, measure, place, Rep, penWidth, hidecircle);
    // A first point out of range drops the whole connector, whereas a later one drops only the
    // parts that use it.
    if (!sink.pixel(Rep.pointlist.front()))
        return;
    canvas.setPen(Rep.color, penWidth);
    WalkConnector(style, Rep, sink);
    if (style.selected && showselection) {
        for (const TConnectorPoint* p : {&Rep.pointlist.front(), &Rep.pointlist.back()})
            if (const auto at = sink.pixel(*p))
                SelectionDot(canvas, at->x(), at->y());
    }
}

} // namespace tuvo
