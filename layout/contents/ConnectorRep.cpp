/*
 * Computes the path of a line between two chart boxes in page millimetres and reports it piece by
 * piece to a drawing sink. A connector enters its boxes' connector lists when constructed and
 * leaves them when destroyed; the partnership checks search those lists. CheckCrosslinks has to
 * run before Calc, because the flag it sets forces the direct shape and marks the circle points.
 * The hint heights must be set before Calc too, for the shapes that use them. Calc then fills the
 * points, bounding box and colour, and WalkConnector only reads the finished points.
 */
#include "layout/contents/ConnectorRep.h"

#include "layout/contents/RecordReps.h"
#include "layout/template/RenderSettings.h"
#include "model/Family.h"
#include "model/Individual.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tuvo {

long debugCONNECTORREPcount = 0;

namespace {

constexpr double kEpsilon = 0.0001; // mm: points closer than this on both axes are one
constexpr double kStubLength = 10;  // mm from the box to a cross-link's circle
constexpr double kCircleRadius = 2; // mm

int sign(double value)
{
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

// Starts from the box's top left corner and adds only what lies right of and below it. A 30 x 40
// box at (10, 20) has its chBottomCenter at (25, 60), before the offsets.
TConnectorPoint anchor(const TRep& rep, TConnectorHotspot hotspot, double xoff, double yoff)
{
    double x = rep.posx, y = rep.posy;
    switch (hotspot) {
    case chBottomLeft:
        y += rep.dy;
        break;
    case chBottomCenter:
        x += rep.dx / 2;
        y += rep.dy;
        break;
    case chBottomRight:
        x += rep.dx;
        y += rep.dy;
        break;
    case chMidLeft:
        y += rep.dy / 2;
        break;
    case chCenter:
        x += rep.dx / 2;
        y += rep.dy / 2;
        break;
    case chMidRight:
        x += rep.dx;
        y += rep.dy / 2;
        break;
    case chTopLeft:
        break;
    case chTopCenter:
        x += rep.dx / 2;
        break;
    case chTopRight:
        x += rep.dx;
        break;
    }
    return {x + xoff, y + yoff};
}

// The four corners count as top or bottom; only the three hotspots at half height don't.
bool isTopOrBottom(TConnectorHotspot hotspot)
{
    return hotspot != chMidLeft && hotspot != chCenter && hotspot != chMidRight;
}

void register_(TRep* box, TRep* connector)
{
    if (auto* indi = dynamic_cast<TIndiRep*>(box))
        RepListAdd(indi->connectors, connector);
    else if (auto* fam = dynamic_cast<TFamRep*>(box))
        RepListAdd(fam->connectors, connector);
}

// Called from the destructor. The cast reads the box, so a box that isn't null must still exist
// when its connector is destroyed.
void unregister(TRep* box, const TRep* connector)
{
    if (auto* indi = dynamic_cast<TIndiRep*>(box))
        RepListRemove(indi->connectors, connector);
    else if (auto* fam = dynamic_cast<TFamRep*>(box))
        RepListRemove(fam->connectors, connector);
}

// Counts up before use, so a counter starting at 0 numbers the first cross-link "1". Numbers
// therefore follow the order in which connectors are checked.
void nextNumber(TConnectorRep& rep, int& counter)
{
    rep.unusual = true;
    ++counter;
    rep.infostr = QString::number(counter);
}

// The partnership boxes that the person's partnership connectors lead to.
std::vector<const TRep*> partnershipsOf(const TIndiRep& person)
{
    // Relies on partnership connectors having the partnership box as their second end. The result
    // keeps the list's order, and a person without a connector list gives an empty one.
    std::vector<const TRep*> found;
    if (person.connectors)
        for (const TRep* rep : *person.connectors)
            if (const auto* connector = dynamic_cast<const TConnectorRep*>(rep))
                if ((connector->linktype == ltHusbandFamily || connector->linktype == ltWifeFamily)
                    && connector->rep2)
                    found.push_back(connector->rep2);
    return found;
}

// Only a differing generation takes a number. A person who is neither partner of the family
// becomes a cross-link with a text instead and leaves the counter alone. The two later diagnostics
// set infostr only, so such a line keeps its normal shape.
void checkPartnership(TConnectorRep& rep, TIndiRep& person, TFamRep& family, int& counter)
{
    if (person.generation != family.generation) {
        nextNumber(rep, counter);
        return;
    }
    TIndiRep* partner = nullptr;
    if (family.husb == &person)
        partner = family.wife;
    else if (family.wife == &person)
        partner = family.husb;
    else {
        rep.infostr = QStringLiteral("CONNECTION-MISMATCH");
        rep.unusual = true;
        return;
    }
    // Only a person with more than one partnership line is looked for in the rows (a
    // search along a row of a large tree).
    if (!partner || !person.parentlist || !partner->parentlist || partnershipsOf(person).size() <= 1)
        return;
    // Each index is the place in that person's own row. Neighbours have nobody between them, and a
    // negative index means the box isn't in its row, so neither case needs the search.
    const int i = person.parentlist->IndexOf(&person);
    const int j = partner->parentlist->IndexOf(partner);
    if (i < 0 || j < 0 || std::abs(i - j) <= 1)
        return;
    rep.infostr.clear();
    // The first box between them that is no partner of the person decides: a long row is
    // not walked to its end.
    const int end = std::max(i, j);
    // Visits the places strictly between the two: 2 and 5 give 3 and 4. The second bound matters
    // when the partner's index comes from a longer row. A box that isn't a person counts as a
    // stranger too.
    for (int k = std::min(i, j) + 1; k < std::min(end, person.parentlist->Count()); ++k) {
        const auto* between = dynamic_cast<const TIndiRep*>(person.parentlist->GetItem(k));
        if (!between || !hasmarriagelink(person, *between)) {
            rep.infostr = QStringLiteral("WEIRD MARLINK");
            break;
        }
    }
    // The partner stands beyond the end of the person's row.
    if (end > person.parentlist->Count())
        rep.infostr = QStringLiteral("WEIRD MARLINK!!");
}

TColor partnershipColor(const TRenderConnector& style, TMarriageStatus status)
{
    switch (status) {
    case msMarried:
        return style.linecolorMarried;
    case msUnmarried:
        return style.linecolorUnmarried;
    case msDivorced:
        return style.linecolorDivorced;
    case msUnsecured:
        return style.linecolorMarriageUnsecured;
    default:
        return style.linecolorMarriageUnknown;
    }
}

// Where a box or its record is missing, the connector keeps the colour it had.
void setColor(const TRenderConnector& style, TConnectorRep& rep)
{
    auto* indi1 = dynamic_cast<TIndiRep*>(rep.rep1);
    auto* indi2 = dynamic_cast<TIndiRep*>(rep.rep2);
    auto* fam1 = dynamic_cast<TFamRep*>(rep.rep1);
    auto* fam2 = dynamic_cast<TFamRep*>(rep.rep2);
    switch (rep.linktype) {
    case ltHusbandFamily:
    case ltWifeFamily:
        if (fam2 && fam2->fam)
            rep.color = partnershipColor(style, fam2->fam->MarriageStatus);
        break;
    case ltFamilyChild:
        if (fam1 && fam1->fam && indi2 && indi2->indi) {
            // Unsecured outranks the rest: genetic to one parent and unsecured to the other gives
            // the unsecured colour. The plain child colour needs a genetic relation to both, so
            // every other mix is drawn as adopted.
            const TChildRelation husband = indi2->indi->getparentrel(fam1->fam->Husband);
            const TChildRelation wife = indi2->indi->getparentrel(fam1->fam->Wife);
            if (husband == csUnsecured || wife == csUnsecured)
                rep.color = style.linecolorChildUnsecured;
            else if (husband == csGenetic && wife == csGenetic)
                rep.color = style.linecolorChild;
            else
                rep.color = style.linecolorAdopted;
        }
        break;
    case ltFatherChild:
    case ltMotherChild:
        if (indi1 && indi1->indi && indi2 && indi2->indi) {
            const TChildRelation relation = indi2->indi->getparentrel(indi1->indi);
            rep.color = relation == csGenetic     ? style.linecolorChild
                        : relation == csUnsecured ? style.linecolorChildUnsecured
                                                  : style.linecolorAdopted;
        }
        break;
    case ltUnknown:
        break;
    }
}

// p moved by d mm along the first axis on which towards lies more than kEpsilon away.
TConnectorPoint moveTowards(const TConnectorPoint& p, const TConnectorPoint& towards, double d)
{
    // Built from the coordinates alone, so the moved point carries no cross-link flags. From (0,
    // 0) towards (5, 5) with d = 2 it gives (2, 0), as x goes first. The distance isn't limited,
    // so it can pass a target nearer than d.
    TConnectorPoint moved{p.x, p.y};
    if (towards.x > p.x + kEpsilon)
        moved.x += d;
    else if (towards.x < p.x - kEpsilon)
        moved.x -= d;
    else if (towards.y > p.y + kEpsilon)
        moved.y += d;
    else if (towards.y < p.y - kEpsilon)
        moved.y -= d;
    return moved;
}

bool differ(const TConnectorPoint& a, const TConnectorPoint& b)
{
    return std::abs(a.x - b.x) > kEpsilon || std::abs(a.y - b.y) > kEpsilon;
}

} // namespace

TConnectorRep::TConnectorRep(TRenderConnector* Astyle, TRep* Arep1, TConnectorHotspot Ahotspot1,
                             double Axoff1, double Ayoff1, TRep* Arep2, TConnectorHotspot Ahotspot2,
                             double Axoff2, double Ayoff2, TConnectorLinkType Alinktype)
    : TRep(nullptr, Arep1 ? Arep1->parentoutput : nullptr, nullptr, nullptr), style(Astyle),
      linktype(Alinktype), rep1(Arep1), rep2(Arep2), hotspot1(Ahotspot1), hotspot2(Ahotspot2), xoff1(Axoff1),
      yoff1(Ayoff1), xoff2(Axoff2), yoff2(Ayoff2)
{
    // The shorter constructor delegates to this one, so each connector is counted and registered
    // through a single path.
    ++debugCONNECTORREPcount;
    if (rep1)
        page = rep1->page;
    register_(rep1, this);
    register_(rep2, this);
}

TConnectorRep::TConnectorRep(TRenderConnector* Astyle, TRep* Arep1, TConnectorHotspot Ahotspot1, TRep* Arep2,
                             TConnectorHotspot Ahotspot2, TConnectorLinkType Alinktype)
    : TConnectorRep(Astyle, Arep1, Ahotspot1, 0, 0, Arep2, Ahotspot2, 0, 0, Alinktype)
{
}

TConnectorRep::~TConnectorRep()
{
    unregister(rep1, this);
    unregister(rep2, this);
    --debugCONNECTORREPcount;
}

bool TConnectorRep::nearFlagged(double x, double y, bool ends) const
{
    if (!unusual)
        return false;
    // The test is a square around the circle's centre, not the circle itself: a point 1.9 mm off
    // on both axes hits although it is about 2.7 mm away.
    return std::any_of(pointlist.begin(), pointlist.end(), [&](const TConnectorPoint& p) {
        return (p.xrefstart || (ends && p.xrefend)) && std::abs(p.x - x) <= kCircleRadius
               && std::abs(p.y - y) <= kCircleRadius;
    });
}

bool TConnectorRep::PtInRep(int, double x, double y) const
{
    return nearFlagged(x, y, true);
}

bool TConnectorRep::PtInXrefStart(int, double x, double y) const
{
    return nearFlagged(x, y, false);
}

void CheckCrosslinks(TConnectorRep& Rep, int& counter)
{
    Rep.unusual = false;
    auto* indi1 = dynamic_cast<TIndiRep*>(Rep.rep1);
    auto* indi2 = dynamic_cast<TIndiRep*>(Rep.rep2);
    auto* fam1 = dynamic_cast<TFamRep*>(Rep.rep1);
    auto* fam2 = dynamic_cast<TFamRep*>(Rep.rep2);
    // Generation numbers rise towards the ancestors. A parent or partnership in 3 and a child in 2
    // make an ordinary line; 4 and 2, or equal numbers, make a cross-link.
    if (indi1 && indi2) {
        if (indi1->generation != indi2->generation + 1)
            nextNumber(Rep, counter);
    } else if (fam1 && indi2) {
        if (fam1->generation != indi2->generation + 1)
            nextNumber(Rep, counter);
    } else if (indi1 && fam2) {
        checkPartnership(Rep, *indi1, *fam2, counter);
    }
}

void Calc(const TRenderConnector& style, TConnectorRep& Rep)
{
    // Leaves before the list is cleared, so an earlier result stays untouched.
    if (!Rep.rep1 || !Rep.rep2)
        return;
    Rep.pointlist.clear();
    const TConnectorPoint a = anchor(*Rep.rep1, Rep.hotspot1, Rep.xoff1, Rep.yoff1);
    const TConnectorPoint b = anchor(*Rep.rep2, Rep.hotspot2, Rep.xoff2, Rep.yoff2);
    const bool toPartnership = dynamic_cast<const TFamRep*>(Rep.rep2) != nullptr;
    TConnectorPointList& points = Rep.pointlist;
    points.push_back(a);
    // A cross-link ignores the style's shape, since only the direct shape sets the circle flags
    // that WalkConnector looks for.
    const TConnectorLinkStyle shape = Rep.unusual ? clDirect : style.linkstyle;
    switch (shape) {
    case clDirect: {
        // The circles are cross-link ends only on a cross-link; a direct line between
        // neighbouring generations is drawn whole.
        const double startx = b.x > a.x ? a.x + kStubLength : a.x - kStubLength;
        // The second circle stands right at b.x for a child, but beside a partnership box, on the
        // side the line comes from. With a.x = 100 and b.x = 20, startx is 90 and endx is 30 for a
        // partnership, 20 otherwise.
        double endx = b.x;
        if (toPartnership)
            endx += a.x > b.x ? kStubLength : -kStubLength;
        points.push_back({a.x, Rep.hinty});
        points.push_back({startx, Rep.hinty, Rep.unusual, false});
        points.push_back({endx, Rep.hinty2, false, Rep.unusual});
        // Leads from the circle beside the box back to b.x, so that the last leg is vertical.
        // Otherwise endx is already b.x and the point would be a duplicate.
        if (toPartnership)
            points.push_back({b.x, Rep.hinty2});
        break;
    }
    case clPerpendicularVFirst:
        points.push_back({a.x, b.y});
        break;
    case clPerpendicularHFirst:
        points.push_back({b.x, a.y});
        break;
    case clHorizontalCenter:
        // Leaving from half height, no middle level is added and the line runs straight from a to
        // b. From y = 40 to y = 60 the level is 50.
        if (isTopOrBottom(Rep.hotspot1)) {
            const double middle = (a.y + b.y) / 2;
            points.push_back({a.x, middle});
            points.push_back({b.x, middle});
        }
        break;
    case clHintedY:
        points.push_back({a.x, Rep.hinty});
        points.push_back({b.x, Rep.hinty});
        break;
    }
    points.push_back(b);
    // Both anchors are in the list by now, so front() is valid. The box covers the points alone,
    // without circles or line width, and a straight vertical line has dx = 0.
    double minx = points.front().x, maxx = minx, miny = points.front().y, maxy = miny;
    for (const TConnectorPoint& p : points) {
        minx = std::min(minx, p.x);
        maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y);
        maxy = std::max(maxy, p.y);
    }
    Rep.posx = minx;
    Rep.posy = miny;
    Rep.dx = maxx - minx;
    Rep.dy = maxy - miny;
    // Taken again here, because the first box may have changed pages since the connector was
    // constructed.
    Rep.page = Rep.rep1->page;
    setColor(style, Rep);
}

TArcEnds CalcArcEnds(double lineradius, const TConnectorPoint& previous, const TConnectorPoint& current,
                     const TConnectorPoint& next)
{
    // Limited to half the shorter leg, so that the roundings at both ends of a leg meet at its
    // middle at most. The second test works on the already reduced radius: 5 with legs of 6 and 20
    // becomes 3 and stays 3. A leg of length 0 gives radius 0.
    double r = lineradius;
    if (distance(previous, current) < 2 * r)
        r = distance(previous, current) / 2;
    if (distance(next, current) < 2 * r)
        r = distance(next, current) / 2;
    TArcEnds ends;
    ends.radius = r;
    // sign() gives the direction of a horizontal or vertical leg, so the point lies r along it.
    // With the corner at (0, 0), previous at (0, -6) and r = 3, the stop is (0, -3). On a slanted
    // leg both coordinates move by r.
    ends.stop = {current.x + r * sign(previous.x - current.x), current.y + r * sign(previous.y - current.y)};
    ends.restart = {current.x + r * sign(next.x - current.x), current.y + r * sign(next.y - current.y)};
    return ends;
}

double calcangle(double dx, double dy)
{
    // Handled first, because the slope below divides by dx.
    if (dx == 0)
        return dy > 0 ? std::numbers::pi / 2 : dy < 0 ? -std::numbers::pi / 2 : 0;
    if (dy == 0)
        return dx > 0 ? 0 : std::numbers::pi;
    // atan covers only the right half, so directions to the left are shifted by pi. For (-1, 1) it
    // gives -pi/4, which becomes 3 pi/4.
    const double angle = std::atan(dy / dx);
    if (dx > 0)
        return angle;
    return dy > 0 ? angle + std::numbers::pi : angle - std::numbers::pi;
}

// Compares box pointers, so two different boxes showing the same partnership are no common link.
bool hasmarriagelink(const TIndiRep& a, const TIndiRep& b)
{
    const std::vector<const TRep*> ofA = partnershipsOf(a);
    for (const TRep* family : partnershipsOf(b))
        if (std::find(ofA.begin(), ofA.end(), family) != ofA.end())
            return true;
    return false;
}

double distance(const TConnectorPoint& a, const TConnectorPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

int SweepFlag(const TConnectorPoint& previous, const TConnectorPoint& current, const TConnectorPoint& next)
{
    const bool axisAligned =
        std::abs(previous.x - current.x) <= kEpsilon || std::abs(previous.y - current.y) <= kEpsilon;
    if (!axisAligned)
        return 1;
    // The difference can leave the range and is wrapped back. Going left (pi) and then up (-pi/2)
    // gives -3 pi/2, which becomes pi/2, a clockwise turn. Going straight on gives 0 and so the
    // flag 0.
    double turn = calcangle(next.x - current.x, next.y - current.y)
                  - calcangle(current.x - previous.x, current.y - previous.y);
    while (turn > std::numbers::pi)
        turn -= 2 * std::numbers::pi;
    while (turn <= -std::numbers::pi)
        turn += 2 * std::numbers::pi;
    // y grows downwards: a positive angle turns clockwise on the page.
    return turn > 0 ? 1 : 0;
}

std::array<TArrowStroke, 2> ArrowHead(const TConnectorPoint& end, double angle)
{
    const double spread = 10 * std::numbers::pi / 180;
    // The tip lies 1 mm outside the 2 mm circle and both strokes end on its edge. At angle 0 from
    // (0, 0) they run from (3, 0) to about (1.97, 0.35) and (1.97, -0.35).
    const TConnectorPoint tip{end.x + 3 * std::cos(angle), end.y + 3 * std::sin(angle)};
    return {TArrowStroke{tip, {end.x + 2 * std::cos(angle + spread), end.y + 2 * std::sin(angle + spread)}},
            TArrowStroke{tip, {end.x + 2 * std::cos(angle - spread), end.y + 2 * std::sin(angle - spread)}}};
}

void WalkConnector(const TRenderConnector& style, const TConnectorRep& Rep, ConnectorPathSink& sink)
{
    const TConnectorPointList& points = Rep.pointlist;
    if (points.empty())
        return;
    // Holds where the next straight part begins, which after a corner or circle isn't the point
    // itself.
    TConnectorPoint current = points.front();
    for (std::size_t i = 1; i < points.size(); ++i) {
        const TConnectorPoint& p = points[i];
        const bool hasNext = i + 1 < points.size();
        if (p.xrefstart) {
            // Stops at the circle's edge. With the circle at x = 90 and current at x = 98 on the
            // same level, the segment runs from 98 to 92.
            const TConnectorPoint stop = moveTowards(p, current, kCircleRadius);
            if (differ(current, stop))
                sink.segment(current, stop);
            const TConnectorPoint& toward = hasNext ? points[i + 1] : p;
            // Aims at the other end, as the second circle does in turn, so the two arrowheads
            // point to each other.
            sink.crossLinkEnd(p, calcangle(toward.x - p.x, toward.y - p.y));
            // The second circle follows next and draws nothing from current, which leaves the gap
            // between the two ends.
            current = p;
        } else if (p.xrefend) {
            const TConnectorPoint& before = points[i - 1];
            sink.crossLinkEnd(p, calcangle(before.x - p.x, before.y - p.y));
            // Resumes at the circle's edge on the side of the next point, so the line doesn't
            // cross the number.
            current = hasNext ? moveTowards(p, points[i + 1], kCircleRadius) : p;
        } else if (hasNext) {
            // Measured between the neighbouring points rather than from current, so a leg's full
            // length limits the radius at both of its ends.
            const TArcEnds ends = CalcArcEnds(style.lineradius, points[i - 1], p, points[i + 1]);
            if (differ(current, ends.stop))
                sink.segment(current, ends.stop);
            sink.corner(points[i - 1], p, points[i + 1], ends);
            current = ends.restart;
        } else if (differ(current, p)) {
            sink.segment(current, p);
        }
    }
}

} // namespace tuvo
