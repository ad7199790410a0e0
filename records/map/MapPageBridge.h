#pragma once

#include "model/GISclasses.h"

#include <QObject>
#include <QString>

#include <functional>

// The object the online map page talks to. The page sees exactly the members below (through
// QWebChannel), none of which leads on to another program object; everything it writes is
// checked here before it reaches the map window or the tree.
namespace tuvo {

class TLocation;
class TMultimedia;

// The map window's fields the page reads and writes. The map window implements it.
class MapPageHost {
public:
    virtual ~MapPageHost() = default;

    virtual QString caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;
    // The geographic box shown (`Bounds`); setting it recomputes the scale (`CalcZoomFact`).
    virtual TLatLonRect bounds() const = 0;
    virtual void setBounds(const TLatLonRect& bounds) = 0;
    // `maptypeid`: 0 to 5, the online types 2 to 5.
    virtual int maptypeid() const = 0;
    // `zoomgoogle`: the page's zoom level as last reported.
    virtual double zoomgoogle() const = 0;
    virtual void setZoomgoogle(double zoom) = 0;
    // `MousePositionLat`, `MousePositionLon`; setting them shows them (`ShowMousePosition`).
    virtual double mousePositionLat() const = 0;
    virtual double mousePositionLon() const = 0;
    virtual void setMousePosition(double lat, double lon) = 0;
    // The medium marker: `MediumLocEnabled`, `MediumLocLat`, `MediumLocLong`, `MediumLocMM`.
    virtual bool mediumLocEnabled() const = 0;
    virtual double mediumLocLat() const = 0;
    virtual double mediumLocLong() const = 0;
    virtual TMultimedia* mediumLocMM() const = 0;
    // `WebScriptIsLoaded` := true.
    virtual void setWebScriptLoaded() = 0;
    // Stores a position in a place (stamping it and marking the tree) and lets the views
    // that show the place follow.
    virtual void SetLocationCoords(TLocation& place, double lat, double lng) = 0;
};

// Markers: the tree's places with a position are markers 0 to n-1 in list order; marker n
// is the medium marker while it is shown. Any other number names no marker.
class MapPageBridge : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(double BoundsNorth READ BoundsNorth WRITE setBoundsNorth)
    Q_PROPERTY(double BoundsSouth READ BoundsSouth WRITE setBoundsSouth)
    Q_PROPERTY(double BoundsWest READ BoundsWest WRITE setBoundsWest)
    Q_PROPERTY(double BoundsEast READ BoundsEast WRITE setBoundsEast)
    Q_PROPERTY(int MapTypeId READ MapTypeId)
    Q_PROPERTY(double Zoom READ Zoom WRITE setZoom)
    Q_PROPERTY(double MousePositionLatitude READ MousePositionLatitude WRITE setMousePositionLatitude)
    Q_PROPERTY(double MousePositionLongitude READ MousePositionLongitude WRITE setMousePositionLongitude)

public:
    explicit MapPageBridge(QObject* parent = nullptr);

    // The map window served; nullptr while there is none (reads give 0 or "", writes do
    // nothing).
    void setHost(MapPageHost* host) { m_host = host; }
    MapPageHost* host() const { return m_host; }
    // How the page is asked to rebuild its markers (a refused move puts the marker back).
    void setMarkerRefresh(std::function<void()> refresh) { m_refreshMarkers = std::move(refresh); }

    QString Caption() const;
    void setCaption(const QString& caption);
    double BoundsNorth() const;
    void setBoundsNorth(double value);
    double BoundsSouth() const;
    void setBoundsSouth(double value);
    double BoundsWest() const;
    void setBoundsWest(double value);
    double BoundsEast() const;
    void setBoundsEast(double value);
    int MapTypeId() const;
    double Zoom() const;
    void setZoom(double zoom);
    double MousePositionLatitude() const;
    void setMousePositionLatitude(double lat);
    double MousePositionLongitude() const;
    void setMousePositionLongitude(double lon);

    Q_INVOKABLE int MarkerCount() const;
    Q_INVOKABLE double MarkerLatitude(int i) const;
    Q_INVOKABLE double MarkerLongitude(int i) const;
    Q_INVOKABLE QString MarkerCaption(int i) const;
    Q_INVOKABLE void MarkerClicked(int i);
    Q_INVOKABLE void MarkerMoved(int i, double lat, double lng);
    Q_INVOKABLE void Loaded();

private:
    MapPageHost* m_host = nullptr;
    std::function<void()> m_refreshMarkers;
};

} // namespace tuvo
