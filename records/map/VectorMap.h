#pragma once

#include "records/map/MapView.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <vector>

// The drawn world map of the map window: the GIS layers (buffered until the box, the size or
// the grid change), one marker per place and the medium's marker. The mouse pans with the
// left button, the wheel zooms around the centre, the arrow keys pan, a click on a marker
// opens it, and a place name dragged from the places window drops its place there.
namespace tuvo {

class TGIS;
class TLocation;
class TMultimedia;

struct TMapMarker {
    double lat = 0;
    double lon = 0;
    TLocation* place = nullptr;    // a place's marker
    TMultimedia* medium = nullptr; // the medium of the medium's marker, if known
    QString hint;                  // the place's name or the medium's title
    bool isMedium = false;         // the medium's marker (stays blue under the mouse)
};

class TVectorMap : public QWidget {
    Q_OBJECT
public:
    explicit TVectorMap(QWidget* parent = nullptr);

    TMapView& view() { return m_view; }
    const TMapView& view() const { return m_view; }
    const TLatLonRect& Bounds() const { return m_view.Bounds; }
    // Shows the box (with the scale it needs in the current size) and repaints.
    void setBounds(const TLatLonRect& box);
    // The layers changed (colours, the grid): draw them again at the next paint.
    void invalidateLayers();

    // The map drawn, and the markers in the order they are found under the mouse: the
    // places in list order, then the medium.
    const TGIS* gis = nullptr;
    std::function<std::vector<TMapMarker>()> markers;

    // The object under the mouse: a place or the medium, or neither.
    TLocation* mousePlace() const { return m_mousePlace; }
    TMultimedia* mouseMedium() const { return m_mouseMedium; }
    double MousePositionLat = 0;
    double MousePositionLon = 0;

signals:
    void mousePositionChanged(double lat, double lon);
    void markerClicked(TLocation* place, TMultimedia* medium);
    void placeDropped(const QString& name, double lat, double lon);
    // 1 zoom in, -1 zoom out, 0 fit (the plus, minus and Home keys).
    void zoomRequested(int direction);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void updateArea();
    void setMousePosition(const QPoint& at);
    void hover(const QPoint& at);
    const QPixmap& layers();

    TMapView m_view;
    TLatLonRect oldzoom;
    double movestart_lat = -1000;
    double movestart_lon = -1000;
    QPoint m_pressAt;
    bool m_moved = false;
    TLocation* m_mousePlace = nullptr;
    TMultimedia* m_mouseMedium = nullptr;
    bool m_onMedium = false;

    QPixmap m_layers;
    TLatLonRect m_layersBounds;
    bool m_layersValid = false;
};

} // namespace tuvo
