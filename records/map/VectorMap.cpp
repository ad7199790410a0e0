/*
 * Shows the drawn world map and turns mouse, wheel, key and drop events into new boxes or signals.
 * Pans and wheel steps go through setBounds, which stores the box and asks for a repaint;
 * paintEvent then fits the box to the widget's size, takes the layers from a buffered pixmap and
 * draws the markers over them. hover records what lies under the mouse, and both the painting of
 * the red marker and the click signal read that record. A press, its moves and its release share
 * the start point, the box at the press and the moved flag.
 */
#include "records/map/VectorMap.h"

#include "model/GISclasses.h"
#include "records/map/MapDrops.h"
#include "records/map/VectorMapPainter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace tuvo {

namespace {

constexpr int kHoverReach = 5;    // pixels around the mouse that find a marker
constexpr double kKeyPan = 0.125; // an arrow key moves the map by this part of the box

// Exact comparison is enough: the buffered box is a plain copy of the view's, so an unchanged box
// matches to the last bit and the smallest pan makes the layers be drawn anew.
bool sameBox(const TLatLonRect& a, const TLatLonRect& b)
{
    return a.latmin == b.latmin && a.lonmin == b.lonmin && a.latmax == b.latmax && a.lonmax == b.lonmax;
}

} // namespace

TVectorMap::TVectorMap(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaintBox1"));
    setMinimumSize(250, 150);
    // Without tracking, move events come only while a button is held, and hover would not run.
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    // The buffered pixmap covers the whole widget and is filled before anything is drawn in it, so
    // Qt need not erase the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Runs at the start of each paint, so that a resized widget has its box fitted before layers()
// compares that box with the buffered one.
void TVectorMap::updateArea()
{
    m_view.W = width();
    m_view.H = height();
    m_view.fitBoundsToArea();
}

void TVectorMap::setBounds(const TLatLonRect& box)
{
    // The size goes in before the zoom factor is computed, as the widget may have been resized
    // since the last paint.
    m_view.Bounds = box;
    m_view.W = width();
    m_view.H = height();
    m_view.CalcZoomFact();
    update();
}

void TVectorMap::invalidateLayers()
{
    m_layersValid = false;
    update();
}

// Reuses the buffer while the flag, the pixel size and the box all match. The size counts device
// pixels: 400 x 300 at ratio 1.5 needs 600 x 450, so a move to a screen with another ratio redraws
// too. A new gis pointer is not noticed here and needs invalidateLayers. With no gis the map stays
// a plain fill.
const QPixmap& TVectorMap::layers()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (m_layersValid && m_layers.size() == pixels && sameBox(m_layersBounds, m_view.Bounds))
        return m_layers;
    m_layers = QPixmap(pixels);
    m_layers.setDevicePixelRatio(ratio);
    m_layers.fill(palette().color(QPalette::Button));
    if (gis) {
        QPainter painter(&m_layers);
        painter.setFont(font());
        PaintMapLayers(painter, m_view, *gis, palette().color(QPalette::Shadow));
    }
    m_layersBounds = m_view.Bounds;
    m_layersValid = true;
    return m_layers;
}

void TVectorMap::paintEvent(QPaintEvent*)
{
    updateArea();
    QPainter painter(this);
    painter.drawPixmap(0, 0, layers());
    if (!markers)
        return;
    // The marker under the mouse is red and drawn last, so that a neighbour cannot hide it.
    const TMapMarker* hovered = nullptr;
    // Kept in a local because hovered points into it until after the loop.
    const std::vector<TMapMarker> shown = markers();
    for (const TMapMarker& marker : shown) {
        // The test for a place comes first: a medium's marker has none, and two null pointers
        // would otherwise compare equal and turn it red.
        if (marker.place && marker.place == m_mousePlace)
            hovered = &marker;
        else
            PaintMapMarker(painter, m_view.project(marker.lon, marker.lat), false);
    }
    if (hovered)
        PaintMapMarker(painter, m_view.project(hovered->lon, hovered->lat), true);
}

void TVectorMap::setMousePosition(const QPoint& at)
{
    m_view.revproject(at.x(), at.y(), MousePositionLon, MousePositionLat);
    emit mousePositionChanged(MousePositionLat, MousePositionLon);
}

void TVectorMap::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Keeps the geographic point under the mouse and the box as it is now; the drag is measured
    // against both. A latitude of -1000, which no place has, means that no press is under way.
    m_view.revproject(at.x(), at.y(), movestart_lon, movestart_lat);
    oldzoom = m_view.Bounds;
    m_pressAt = at;
    m_moved = false;
    setFocus(Qt::MouseFocusReason);
}

void TVectorMap::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    setMousePosition(at);
    if ((event->buttons() & Qt::LeftButton) && movestart_lat != -1000) {
        // The map pans from the first pixel; this flag just tells a click from a drag, and it
        // stays set when the mouse returns to its start.
        if ((at - m_pressAt).manhattanLength() >= QApplication::startDragDistance())
            m_moved = true;
        double lon = 0;
        double lat = 0;
        // Projected back with the box of the press, not the current one: setBounds has moved that
        // already, and the distance would be counted again at each move.
        m_view.revproject(at.x(), at.y(), lon, lat, oldzoom);
        setBounds(PannedBox(oldzoom, movestart_lat, movestart_lon, lat, lon));
        return;
    }
    hover(at);
}

void TVectorMap::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = movestart_lat != -1000 && !m_moved && event->button() == Qt::LeftButton;
    movestart_lat = -1000;
    movestart_lon = -1000;
    if (!click)
        return;
    // Moves with the button held skip hover, so the object under the mouse is looked up again
    // before it is reported.
    hover(event->position().toPoint());
    if (m_mousePlace || m_mouseMedium)
        emit markerClicked(m_mousePlace, m_mouseMedium);
}

// Pixel rows grow downwards, so the upper left corner of the reach gives lonmin and latmax. The
// first place found wins over later ones, and a medium's marker wins over places. m_onMedium is
// kept apart from the pointer because such a marker may have no known medium.
void TVectorMap::hover(const QPoint& at)
{
    TLatLonRect reach;
    m_view.revproject(at.x() - kHoverReach, at.y() - kHoverReach, reach.lonmin, reach.latmax);
    m_view.revproject(at.x() + kHoverReach, at.y() + kHoverReach, reach.lonmax, reach.latmin);
    const auto inside = [&reach](const TMapMarker& m) {
        return m.lat >= reach.latmin && m.lat <= reach.latmax && m.lon >= reach.lonmin
               && m.lon <= reach.lonmax;
    };
    TLocation* place = nullptr;
    TMultimedia* medium = nullptr;
    bool onMedium = false;
    QString hint;
    if (markers)
        for (const TMapMarker& marker : markers()) {
            if (!inside(marker))
                continue;
            if (marker.isMedium) {
                onMedium = true;
                medium = marker.medium;
                place = nullptr;
                hint = marker.hint;
            } else if (!place && !onMedium) {
                place = marker.place;
                hint = marker.hint;
            }
        }
    // Mouse moves that stay on the same object end here, without another repaint or tooltip.
    if (place == m_mousePlace && medium == m_mouseMedium && onMedium == m_onMedium)
        return;
    m_mousePlace = place;
    m_mouseMedium = medium;
    m_onMedium = onMedium;
    if (place || onMedium) {
        setCursor(Qt::PointingHandCursor);
        QToolTip::showText(mapToGlobal(at + QPoint(kHoverReach, 0)), hint, this);
    } else {
        unsetCursor();
        QToolTip::hideText();
    }
    update();
}

void TVectorMap::wheelEvent(QWheelEvent* event)
{
    setBounds(WheelBox(m_view.Bounds, event->angleDelta().y()));
    event->accept();
}

void TVectorMap::keyPressEvent(QKeyEvent* event)
{
    const double width = m_view.Bounds.lonmax - m_view.Bounds.lonmin;
    const double height = m_view.Bounds.latmax - m_view.Bounds.latmin;
    // Acts as a drag from 0, 0 to the opposite side: in a box 80 degrees wide the right arrow asks
    // for 10 degrees east, passed as an end longitude of -10.
    const auto pan = [this](double north, double east) {
        setBounds(PannedBox(m_view.Bounds, 0, 0, -north, -east));
    };
    switch (event->key()) {
    case Qt::Key_Left:
        pan(0, -width * kKeyPan);
        break;
    case Qt::Key_Right:
        pan(0, width * kKeyPan);
        break;
    case Qt::Key_Up:
        pan(height * kKeyPan, 0);
        break;
    case Qt::Key_Down:
        pan(-height * kKeyPan, 0);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: // plus without Shift on many layouts
        emit zoomRequested(1);
        break;
    case Qt::Key_Minus:
        emit zoomRequested(-1);
        break;
    case Qt::Key_Home:
        emit zoomRequested(0);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TVectorMap::dragEnterEvent(QDragEnterEvent* event)
{
    if (CarriesPlaceName(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TVectorMap::dragMoveEvent(QDragMoveEvent* event)
{
    if (CarriesPlaceName(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TVectorMap::dropEvent(QDropEvent* event)
{
    const QString name = DroppedPlaceName(event);
    if (name.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // A drag sends no mouse moves, so the position is taken from the drop before the signal reads
    // it.
    setMousePosition(event->position().toPoint());
    emit placeDropped(name, MousePositionLat, MousePositionLon);
}

} // namespace tuvo
