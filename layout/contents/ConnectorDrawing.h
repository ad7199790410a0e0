#pragma once

#include "layout/contents/RenderContents.h"

// Connectors on a device canvas: the polyline with rounded corners in the connector's
// colour, and at cross-link ends a 2 mm circle, the number and an arrowhead.
namespace tuvo {

class Canvas;
class TConnectorRep;
class TMeasureCanvas;
class TRenderConnector;

// hidecircle leaves out circles and arrowheads (the chart window draws buttons there);
// the number is always drawn. measure centres the number (without one it starts at the
// circle's centre).
void RenderConnector(const TRenderConnector& style, Canvas& canvas, TMeasureCanvas* measure,
                     const TDevicePlace& place, const TConnectorRep& Rep, bool showselection,
                     bool hidecircle);

} // namespace tuvo
