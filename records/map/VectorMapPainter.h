#pragma once

#include <QColor>

class QPainter;
class QPoint;

// Drawing the vector map: the GIS layers in index order through the view's projection, each
// curve also one turn west and east so that the map repeats beyond the date line. Curves off
// the area or under 2 pixels are skipped before any point is projected, and points within
// 2 pixels of the last kept one are dropped, so a paint costs what can be seen.
namespace tuvo {

class TGIS;
struct TMapView;

// Gives the layers of the built-in map (land, lakes, islands in lakes, ponds on those
// islands, then the grid) the map window's look: land white with a shadow, water sky blue,
// the grid grey and hidden.
void PrepareMapLayers(TGIS& gis);

// shadow: the colour of the shadow of a layer that has one (2 pixels right and down).
void PaintMapLayers(QPainter& painter, const TMapView& view, const TGIS& gis, const QColor& shadow);
// A 7 x 7 round marker centred on the point: red under the mouse, blue otherwise.
void PaintMapMarker(QPainter& painter, const QPoint& centre, bool red);

// The colour of a layer as stored (red in the low byte).
QColor LayerColor(unsigned color);
unsigned LayerColorValue(const QColor& color);

} // namespace tuvo
