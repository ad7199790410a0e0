#pragma once

#include "layout/contents/Rep.h"
#include "layout/template/LayoutTypes.h"
#include "platform/Color.h"

#include <QString>

#include <vector>

// The lines of a tree chart between two boxes: a person and a partnership, a partnership
// and a child, a parent and a child. The geometry (the polyline in each link style, the
// numbering of cross-links, the rounded corners) lives here once; the screen, PDF and SVG
// renderers walk the same points. Everything is in mm on the page, y downwards.
namespace tuvo {

class TIndiRep;
class TRenderConnector;

extern long debugCONNECTORREPcount;

struct TConnectorPoint {
    double x = 0, y = 0;
    bool xrefstart = false; // the circle at the first end of a cross-link
    bool xrefend = false;   // the circle at the second end
};
using TConnectorPointList = std::vector<TConnectorPoint>;

class TConnectorRep final : public TRep {
public:
    // Registers with both boxes when they are person or partnership boxes; the page is the
    // first box's.
    TConnectorRep(TRenderConnector* style, TRep* Arep1, TConnectorHotspot Ahotspot1, double Axoff1,
                  double Ayoff1, TRep* Arep2, TConnectorHotspot Ahotspot2, double Axoff2, double Ayoff2,
                  TConnectorLinkType Alinktype);
    TConnectorRep(TRenderConnector* style, TRep* Arep1, TConnectorHotspot Ahotspot1, TRep* Arep2,
                  TConnectorHotspot Ahotspot2, TConnectorLinkType Alinktype);
    // Leaves the boxes' connector lists, so that no box keeps a pointer to it.
    ~TConnectorRep() override;

    QString GetInfo(const QString&) const override { return {}; }
    int GetInfoCount(const QString&) const override { return 0; }
    void PerformMethod(TParserTree&) const override {}
    // Only a cross-link answers: within 2 mm of one of its circles on both axes. The page
    // is not compared.
    bool PtInRep(int _page, double x, double y) const override;
    // The same for the circle at the first end only.
    bool PtInXrefStart(int _page, double x, double y) const;

    TRenderConnector* style = nullptr; // the connector style that draws it, not owned
    TConnectorLinkType linktype = ltUnknown;
    bool unusual = false; // a cross-link
    TRep* rep1 = nullptr;
    TRep* rep2 = nullptr;
    TColor color = 0;
    TConnectorHotspot hotspot1 = chBottomCenter;
    TConnectorHotspot hotspot2 = chTopCenter;
    void* routerblock = nullptr; // the routing's, not used here
    double hinty = 0, hinty2 = 0;
    double xoff1 = 0, yoff1 = 0, xoff2 = 0, yoff2 = 0;
    TConnectorPointList pointlist;
    QString infostr; // the cross-link's number or a diagnostic

private:
    bool nearFlagged(double x, double y, bool ends) const;
};

// Decides whether the connector is a cross-link and numbers it from counter (counted up).
void CheckCrosslinks(TConnectorRep& Rep, int& counter);
// The polyline in the style's link style (cross-links always direct), the rep's box and
// its colour. Nothing without both boxes.
void Calc(const TRenderConnector& style, TConnectorRep& Rep);

struct TArcEnds {
    TConnectorPoint stop;    // where the straight part before the corner ends
    TConnectorPoint restart; // where the one after it begins
    double radius = 0;
};
// The ends of the rounded corner at current between previous and next: the radius is
// halved to fit legs shorter than twice it.
TArcEnds CalcArcEnds(double lineradius, const TConnectorPoint& previous, const TConnectorPoint& current,
                     const TConnectorPoint& next);
// The direction of (dx, dy) in radians, in (-pi, pi]; 0 for (0, 0).
double calcangle(double dx, double dy);
// Whether a partnership connector of b leads to a partnership box that one of a's also
// leads to.
bool hasmarriagelink(const TIndiRep& a, const TIndiRep& b);
double distance(const TConnectorPoint& a, const TConnectorPoint& b);
// 1 when the path turns clockwise on the page at current (y downwards), 0 when it turns
// counter-clockwise; 1 when the incoming leg is neither horizontal nor vertical.
int SweepFlag(const TConnectorPoint& previous, const TConnectorPoint& current, const TConnectorPoint& next);

// What a renderer draws of a connector, in mm, in the order of the path.
class ConnectorPathSink {
public:
    virtual ~ConnectorPathSink() = default;
    virtual void segment(const TConnectorPoint& from, const TConnectorPoint& to) = 0;
    // The rounded corner at corner between previous and next, from ends.stop to ends.restart.
    virtual void corner(const TConnectorPoint& previous, const TConnectorPoint& corner,
                        const TConnectorPoint& next, const TArcEnds& ends) = 0;
    // A cross-link end: the circle at end, its number, and the arrowhead pointing along
    // angle (radians).
    virtual void crossLinkEnd(const TConnectorPoint& end, double angle) = 0;
};
// Walks the polyline: straight parts of more than 0.0001 mm, corners, and cross-link ends
// (nothing is drawn between the two ends of a cross-link).
void WalkConnector(const TRenderConnector& style, const TConnectorRep& Rep, ConnectorPathSink& sink);
// The two strokes of an arrowhead at end pointing along angle: from 3 mm out to 2 mm out
// 10 degrees to either side.
struct TArrowStroke {
    TConnectorPoint from, to;
};
std::array<TArrowStroke, 2> ArrowHead(const TConnectorPoint& end, double angle);

} // namespace tuvo
