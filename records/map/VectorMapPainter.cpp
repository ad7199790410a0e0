/*
 * Paints the map's layers and markers through the view's projection. PaintMapLayers walks the
 * visible layers and hands each curve to LayerPainter three times, shifted by whole turns; the
 * grid follows the curves of its layer. The curves share one point buffer, which must be as long
 * as the longest of them, since LayerPainter does not grow it. Colours travel as numbers in the
 * layers, written by LayerColorValue and read back by LayerColor.
 */
#include "records/map/VectorMapPainter.h"

#include "model/GISclasses.h"
#include "records/map/MapView.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tuvo {

namespace {

// Clamping keeps the coordinates small however far the map is zoomed in.
constexpr int kMargin = 100;     // projected points are clamped this far outside the area
constexpr int kGridReach = 200;  // grid lines this far outside the area are still drawn
constexpr int kMinCurveSize = 2; // smaller curves are skipped
constexpr int kShadowOffset = 2;
const QColor kSkyBlue(166, 202, 240);

// Holds references only: the painter, the view and the buffer must outlive it.
class LayerPainter {
public:
    LayerPainter(QPainter& painter, const TMapView& view, std::vector<QPoint>& buffer)
        : p(painter), v(view), points(buffer)
    {
    }

    void curve(const TCoastLine& curve, const QColor& color, const QColor* shadow, double offset)
    {
        // Two projected corners decide whether the curve is worth its points. North is up, so the
        // top left corner pairs lonmin with latmax.
        const TLatLonRect& b = curve.bounds;
        const QPoint topLeft = v.project(b.lonmin + offset, b.latmax);
        const QPoint bottomRight = v.project(b.lonmax + offset, b.latmin);
        if (bottomRight.x() - topLeft.x() < kMinCurveSize || bottomRight.y() - topLeft.y() < kMinCurveSize)
            return;
        if (bottomRight.x() < 0 || bottomRight.y() < 0 || topLeft.x() > v.W || topLeft.y() > v.H)
            return;

        int count = 0;
        for (const TLatLon& point : curve.Points()) {
            QPoint at = v.project(point.lon + offset, point.lat);
            at.setX(std::clamp(at.x(), -kMargin, v.W + kMargin));
            at.setY(std::clamp(at.y(), -kMargin, v.H + kMargin));
            if (count > 0) {
                const QPoint& last = points[std::size_t(count - 1)];
                // Compared with the last kept point, not the last one seen, so slow drift still
                // shows: of x = 10, 12, 13 in one row, 12 is dropped and 13 is kept, being 3 away
                // from 10.
                if (std::abs(at.x() - last.x()) <= 2 && std::abs(at.y() - last.y()) <= 2)
                    continue;
            }
            points[std::size_t(count++)] = at;
        }

        // An open curve is a mere line: it gets neither fill nor shadow.
        if (!curve.closed()) {
            p.setPen(QPen(color, 0));
            p.drawPolyline(points.data(), count);
            return;
        }
        if (shadow) {
            p.setPen(QPen(*shadow, 0));
            p.setBrush(*shadow);
            // The painter is moved instead of the points, which are needed unshifted for the curve
            // itself, and moved back before that is drawn.
            p.translate(kShadowOffset, kShadowOffset);
            p.drawPolygon(points.data(), count);
            p.translate(-kShadowOffset, -kShadowOffset);
        }
        p.setPen(QPen(color, 0));
        p.setBrush(color);
        p.drawPolygon(points.data(), count);
    }

    void grid(const QColor& color)
    {
        const QFontMetrics metrics = p.fontMetrics();
        const QString widest = QStringLiteral("90°");
        const int labelWidth = metrics.horizontalAdvance(widest);
        const int labelHeight = metrics.height();
        const int spacing = GridSpacing(v.zoomfact);
        p.setBrush(Qt::NoBrush);
        const QPen solid(color, 0, Qt::SolidLine);
        const QPen dotted(color, 0, Qt::DotLine);

        for (int lat = -90; lat <= 90; lat += spacing) {
            const int y = v.project(0, lat).y();
            if (y <= -kGridReach || y >= v.H + kGridReach)
                continue;
            p.setPen(color);
            // drawText takes the baseline, so half the height is subtracted and the ascent added
            // to centre the label on its line.
            p.drawText(QPoint(0, y - labelHeight / 2 + metrics.ascent()),
                       QString::number(lat) + QStringLiteral("°"));
            p.setPen(lat == 0 ? solid : dotted);
            p.drawLine(labelWidth, y, v.W, y);
        }
        // Covers a full turn on either side of the zero meridian, to match the repeated curves.
        // With a spacing of 30, k runs from -12 to 12.
        for (int k = -360 / spacing; k <= 360 / spacing; ++k) {
            const int x = v.project(k * spacing, 0).x();
            if (x <= -kGridReach || x >= v.W + kGridReach)
                continue;
            const QString label = GridLongitudeLabel(k * spacing);
            p.setPen(color);
            p.drawText(QPoint(x - metrics.horizontalAdvance(label) / 2, metrics.ascent()), label);
            // Every twelfth line from the zero meridian is solid: at a spacing of 15 those at 0,
            // 180 and 360 degrees, east and west.
            p.setPen(k % 12 == 0 ? solid : dotted);
            p.drawLine(x, v.H, x, labelHeight);
        }
    }

private:
    QPainter& p;
    const TMapView& v;
    std::vector<QPoint>& points;
};

} // namespace

QColor LayerColor(unsigned color)
{
    return QColor(int(color & 0xff), int((color >> 8) & 0xff), int((color >> 16) & 0xff));
}

// The inverse of LayerColor. The sky blue 166, 202, 240 becomes 0xF0CAA6: blue in the third byte,
// red in the lowest.
unsigned LayerColorValue(const QColor& color)
{
    return unsigned(color.red()) | unsigned(color.green()) << 8 | unsigned(color.blue()) << 16;
}

void PrepareMapLayers(TGIS& gis)
{
    const QColor colours[] = {Qt::white, kSkyBlue, Qt::white, kSkyBlue};
    const int count = gis.Layers().Count();
    for (int i = 0; i < count; ++i) {
        TGISLayer* layer = gis.Layers().GetLayer(i);
        // The grid is recognised first, wherever it stands in the list. The colours go by index
        // and are given only when there are at least five layers; in a smaller map the layers keep
        // their own.
        if (layer->hasgrid) {
            layer->color = gisGray;
            layer->visible = false;
        } else if (count >= 5 && i < 4) {
            layer->color = LayerColorValue(colours[i]);
            layer->shadow = i == 0;
        }
    }
}

void PaintMapLayers(QPainter& painter, const TMapView& view, const TGIS& gis, const QColor& shadow)
{
    // One buffer, as long as the longest curve, serves every curve of the paint.
    std::vector<QPoint> buffer(std::size_t(std::max(gis.MaxCurveLength(), 0)));
    LayerPainter layers(painter, view, buffer);
    // Curves and grid change pen and brush; the caller gets the painter back as it was.
    painter.save();
    for (int i = 0; i < gis.Layers().Count(); ++i) {
        const TGISLayer* layer = gis.Layers().GetLayer(i);
        if (!layer->visible)
            continue;
        const QColor color = LayerColor(layer->color);
        const QColor* layerShadow = layer->shadow ? &shadow : nullptr;
        for (int c = 0; c < layer->curves.Count(); ++c)
            for (double offset : {-360.0, 0.0, 360.0})
                layers.curve(*layer->curves.GetItem(c), color, layerShadow, offset);
        if (layer->hasgrid)
            layers.grid(color);
    }
    painter.restore();
}

void PaintMapMarker(QPainter& painter, const QPoint& centre, bool red)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor fill = red ? QColor(220, 30, 30) : QColor(30, 80, 220);
    painter.setPen(QPen(fill.darker(160), 1));
    painter.setBrush(fill);
    // Half of 7 on each side: a centre at x = 100 gives a circle from 96.5 to 103.5.
    painter.drawEllipse(QRectF(centre.x() - 3.5, centre.y() - 3.5, 7, 7));
    painter.restore();
}

} // namespace tuvo
