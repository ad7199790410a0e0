#pragma once

#include <QString>
#include <QWidget>

#include <memory>

// The online map of the map window (types 2 to 5); a plain placeholder widget when the
// program is built without the online part.
namespace tuvo {

class MapPageBridge;

class TOnlineMapView : public QWidget {
    Q_OBJECT
public:
    static bool available();            // built with the online part
    static QString unavailableReason(); // a user text saying why types 2-5 are off

    explicit TOnlineMapView(MapPageBridge& bridge, QWidget* parent = nullptr);
    ~TOnlineMapView() override;

    void load();                 // loads the page (once)
    void setMode(int mapType);   // 2..5
    void setBounds(double south, double west, double north, double east);
    void setZoom(int zoom);
    void refreshMarkers();       // page asks the bridge for the markers
    void setMouse(double x, double y);   // a pixel of the view; the page reports the point there

private:
    struct Engine;
    MapPageBridge& m_bridge;
    std::unique_ptr<Engine> m_engine;
};

} // namespace tuvo
