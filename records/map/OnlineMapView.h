#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QPointF;

// The online map of the map window (types 2 to 5); a plain placeholder widget when the
// program is built without the online part.
namespace tuvo {

class MapPageBridge;

// The browser engine ends the whole process, unsaved work and all, when it starts under
// root with its sandbox on; it runs there only when its sandbox was switched off (by its
// environment variable, or "--no-sandbox" among its flags or the program's arguments).
bool BrowserEngineRefusesRoot(bool root, bool sandboxVariableSet, const QString& engineFlags,
                              const QStringList& arguments);

class TOnlineMapView : public QWidget {
    Q_OBJECT
public:
    static bool available();            // built with the online part
    // Built with the online part, and its browser engine will run in this process.
    static bool canStart();
    static QString unavailableReason(); // a user text saying why types 2-5 are off
    // The type can be shown: the online part is built and the type has tile addresses;
    // else typeUnavailableReason says why.
    static bool typeAvailable(int mapType);
    static QString typeUnavailableReason(int mapType);

    // The bridge is published to the page; it must outlive the view.
    explicit TOnlineMapView(MapPageBridge& bridge, QWidget* parent = nullptr);
    ~TOnlineMapView() override;

    // Loads the page afresh (a page already shown is replaced); it reports Loaded through
    // the bridge once its markers are drawn.
    void load();
    void setMode(int mapType); // 2..5
    void setBounds(double south, double west, double north, double east);
    void setZoom(int zoom);
    void refreshMarkers(); // page asks the bridge for the markers
    // A pixel of the view: the page writes the geographic point there to the bridge's
    // mouse position (a place name dragged over the map).
    void setMouse(double x, double y);

signals:
    // A place name dropped on the map, at the point the page found under the drop.
    void placeDropped(const QString& name, double lat, double lon);

protected:
    // The browser's own widgets take drags for the page; place names are the map's.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runScript(const QString& script);
    void dropPlace(const QString& name, const QPointF& at);

    struct Engine;
    MapPageBridge& m_bridge;
    std::unique_ptr<Engine> m_engine;
};

} // namespace tuvo
