#pragma once

class QWidget;

// What the main window asks of the map window. The window's own commands (ZoomIn, ZoomOut,
// ZoomFit, GridOnOff) are QActions named as the commands, direct children of the window;
// the main window mirrors their states on its Map page. The map window implements the port
// beside its QWidget; the shell finds it in the window registry.
namespace tuvo {

class TMultimedia;

class MapWindowPort {
public:
    virtual ~MapWindowPort() = default;

    virtual QWidget* widget() = 0;
    // The map type shown: 0 vector map, 1 with grid, 2 street map, 3 topographic map,
    // 4 satellite, 5 hybrid.
    virtual int maptypeid() const = 0;
    virtual void SetMapType(int maptype) = 0;
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual void ZoomFit() = 0;
    // The places as a KML file (the map window asks for the file name).
    virtual void ExportToFile() = 0;
    // Marks the medium's position (degrees, north and east positive) and rebuilds the map.
    virtual void ShowMediumLocation(double latitude, double longitude, TMultimedia* medium) = 0;
    virtual void zoomto(double lonmin, double latmin, double lonmax, double latmax) = 0;
};

} // namespace tuvo
