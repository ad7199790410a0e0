#pragma once

class QString;

// What the main window's Map and Medium commands ask of the map window. The map window
// implements it beside its QWidget; the shell finds it in the window registry.
namespace tuvo {

class TMultimedia;

class MapWindowPort {
public:
    virtual ~MapWindowPort() = default;

    // 0 vector map, 1 vector map with grid, 2 street map, 3 topographic, 4 satellite,
    // 5 hybrid.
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
