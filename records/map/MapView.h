#pragma once

#include "model/GISclasses.h"

#include <QPoint>
#include <QString>

// The geometry of the vector map: an equirectangular projection of a geographic box into a
// W x H pixel area, the box centred and the direction that needs the larger scale filling
// the area. Everything the map window does with the box (panning, zooming, the wheel, the
// grid's spacing, the position text) is computed here, without widgets.
namespace tuvo {

struct TMapView {
    TLatLonRect Bounds{-75, -150, 75, 150};
    double zoomfact = 1; // pixels per degree
    int W = 0;
    int H = 0;

    // The scale for Bounds in W x H; never less than 360 degrees across or 180 down.
    void CalcZoomFact();
    // Pixel of a geographic point, clamped to the int range.
    QPoint project(double lon, double lat) const;
    // Geographic point of a pixel against box, with the current scale.
    void revproject(int x, int y, double& lon, double& lat, const TLatLonRect& box) const;
    void revproject(int x, int y, double& lon, double& lat) const { revproject(x, y, lon, lat, Bounds); }
    // Computes the scale and makes Bounds the box really visible in the area.
    void fitBoundsToArea();
};

// The box with the same centre and its half-width and half-height times factor.
TLatLonRect ScaledBox(const TLatLonRect& box, double factor);
// The box after a wheel turn of wheelDelta (one notch is 120: 12 % smaller; never below a
// tenth in one turn).
TLatLonRect WheelBox(const TLatLonRect& box, int wheelDelta);
// The box start moved so that the point (startLat, startLon) lies under (lat, lon), kept
// inside the poles and within one turn of longitude.
TLatLonRect PannedBox(const TLatLonRect& start, double startLat, double startLon, double lat, double lon);
// The step of the degree grid at a scale: 15, 5 or 1 degrees.
int GridSpacing(double zoomfact);
// The label of a longitude line: the value brought into -180..180, with the degree sign.
QString GridLongitudeLabel(int degrees);
// "d° m' s"N : d° m' s"E" for the status bar; zero counts as south and west.
QString MapPositionText(double lat, double lon);

} // namespace tuvo
