#pragma once

class QIODevice;

// Connectors written into exported documents. Both files show a cross-link as the screen
// does: two stubs, each ending in a 2 mm circle with the cross-link's number and an
// arrowhead, and no line between them (the line is what a cross-link stands in for).
namespace tuvo {

class TConnectorRep;
class TPrintPDF;
class TRenderConnector;

// On the current PDF page, in points at 72 / 25.4 per mm; the number in Arial 9 pt. The
// writer's font is as before afterwards.
void RenderConnectorPDF(const TRenderConnector& style, TPrintPDF& pdf, const TConnectorRep& Rep);
// One SVG path element (user units of 1/96 inch) with rounded corners, then the circles,
// numbers and arrowheads of cross-link ends, each element followed by CR LF.
void RenderConnectorSVG(const TRenderConnector& style, QIODevice& out, const TConnectorRep& Rep);

} // namespace tuvo
