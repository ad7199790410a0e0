/*
 * Checks the lines that connect boxes, from classification to drawing. A test places boxes, and
 * connect() joins two of them under the shared style. CheckCrosslinks marks and numbers the links
 * that do not fit the generations, Calc derives points and colour from the boxes, the style and
 * that mark, and RenderConnector draws the points onto a canvas that records its calls as text.
 * The order matters: the mark must be set before Calc, and Calc must run before drawing or hit
 * tests.
 */
#include "tests/layout/contents/ContentsFixtures.h"
#include "tests/layout/contents/ContentsTestSupport.h"

#include "layout/contents/ConnectorDrawing.h"
#include "layout/contents/ConnectorRep.h"
#include "layout/draw/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tuvo::test {
namespace {

// Writes the points as "x,y" separated by spaces, with "s" or "e" behind the point that holds the
// first or second cross-link circle, so a whole route can be compared as one string.
QString connectorPoints(const TConnectorRep& rep)
{
    QStringList points;
    for (const TConnectorPoint& p : rep.pointlist)
        points << QStringLiteral("%1,%2%3%4")
                      .arg(p.x)
                      .arg(p.y)
                      .arg(p.xrefstart ? "s" : "")
                      .arg(p.xrefend ? "e" : "");
    return points.join(' ');
}

// Two boxes 20 x 10 mm: the first at (10, 10), the second at (40, 40); tracks at 25 and 35.
class ConnectorTest : public ContentsTest {
protected:
    // Returns the box in its own type, so the result can still be passed where a person or
    // partnership box is required.
    template <typename Box> Box* place(Box* rep, double x, double y, int generation)
    {
        return placeBox(rep, x, y, generation);
    }
    // The fixture owns the connector. Each one is allocated separately, so the returned reference
    // stays valid when the vector grows; the case tables below rely on this. The two hints are the
    // tracks between the first box's bottom at 20 and the second box's top at 40.
    TConnectorRep& connect(TRep* a, TConnectorHotspot h1, TRep* b, TConnectorHotspot h2,
                           TConnectorLinkType type)
    {
        connectors.push_back(std::make_unique<TConnectorRep>(&style, a, h1, b, h2, type));
        TConnectorRep& rep = *connectors.back();
        rep.hinty = 25;
        rep.hinty2 = 35;
        return rep;
    }
    void TearDown() override
    {
        // Connectors hold pointers to their boxes, so they go before the base class cleans up.
        connectors.clear();
        ContentsTest::TearDown();
    }
    // The connectors keep a pointer to this style, so it is declared before them and destroyed
    // after them.
    TRenderConnector style;
    std::vector<std::unique_ptr<TConnectorRep>> connectors;
};

TEST_F(ConnectorTest, CrossLinksAreNumberedInOrder)
{
    // The last argument is the generation, which is what counts here; Hans and Otto can share a
    // position. Children have the lower number: Karl in 2 to Otto in 1 is a normal link, while
    // Hans in 3 to Otto in 1 skips a generation and becomes a cross-link.
    TIndiRep* karl = place(box(fam.karl), 10, 10, 2);
    TIndiRep* hans = place(box(fam.hans), 40, 40, 3);
    TIndiRep* otto = place(box(fam.otto), 40, 40, 1);
    TIndiRep* paul = place(box(fam.paul), 70, 40, 1);
    TFamRep* hansAnna = place(famBox(fam.hansAnna, hans), 60, 60, 2);
    int counter = 0;
    struct Case {
        TConnectorRep* rep;
        bool unusual;
        QString infostr;
    };
    const Case cases[] = {
        {&connect(karl, chBottomCenter, otto, chTopCenter, ltFatherChild), false, ""},
        {&connect(hans, chBottomCenter, otto, chTopCenter, ltFatherChild), true, "1"},
        {&connect(hansAnna, chBottomCenter, otto, chTopCenter, ltFamilyChild), false, ""},
        {&connect(hansAnna, chBottomCenter, karl, chTopCenter, ltFamilyChild), true, "2"},
        // A person in another generation than the partnership box.
        {&connect(hans, chBottomCenter, hansAnna, chTopCenter, ltHusbandFamily), true, "3"},
        // Same generation, but neither husband nor wife.
        {&connect(karl, chMidRight, hansAnna, chMidLeft, ltHusbandFamily), true, "CONNECTION-MISMATCH"},
        // The kinds of the boxes count, not the link type.
        {&connect(paul, chBottomCenter, otto, chTopCenter, ltUnknown), true, "4"},
    };
    // The counter runs on from call to call, so the numbers depend on the order of the table.
    for (const Case& c : cases)
        CheckCrosslinks(*c.rep, counter);
    for (const Case& c : cases) {
        EXPECT_EQ(c.rep->unusual, c.unusual) << c.infostr.toStdString();
        EXPECT_EQ(c.rep->infostr, c.infostr);
    }
    // Five links are unusual but only four numbers are used: the mismatch gets a text instead and
    // leaves the counter alone.
    EXPECT_EQ(counter, 4);
}

TEST_F(ConnectorTest, EachLinkStyleGivesItsPolyline)
{
    TIndiRep* karl = place(box(fam.karl), 10, 10, 2);
    TIndiRep* otto = place(box(fam.otto), 40, 40, 1);
    TFamRep* karlLisa = place(famBox(fam.karlLisa, karl), 40, 40, 2);
    struct Case {
        TConnectorLinkStyle style;
        TConnectorHotspot from;
        bool crossLink;
        bool toPartnership;
        QString points;
    };
    // From the bottom centre the route starts at (20, 20), from the right side at (30, 15), and it
    // ends at the top centre (50, 40). The centred style turns halfway, at (20 + 40) / 2 = 30, and
    // the hinted one on the first track at 25. A cross-link has its first circle 10 mm along that
    // track, at 30.
    const Case cases[] = {
        {clDirect, chBottomCenter, false, false, "20,20 20,25 30,25 50,35 50,40"},
        {clPerpendicularVFirst, chBottomCenter, false, false, "20,20 20,40 50,40"},
        {clPerpendicularHFirst, chBottomCenter, false, false, "20,20 50,20 50,40"},
        {clHorizontalCenter, chBottomCenter, false, false, "20,20 20,30 50,30 50,40"},
        {clHorizontalCenter, chMidRight, false, false, "30,15 50,40"},
        {clHintedY, chBottomCenter, false, false, "20,20 20,25 50,25 50,40"},
        // A cross-link is direct whatever the style; to a partnership box it stops 10 mm short.
        {clHintedY, chBottomCenter, true, false, "20,20 20,25 30,25s 50,35e 50,40"},
        {clPerpendicularVFirst, chBottomCenter, true, true, "20,20 20,25 30,25s 40,35e 50,35 50,40"},
    };
    for (const Case& c : cases) {
        style.linkstyle = c.style;
        // The cast gives both branches a common type; the two box pointers do not convert to each
        // other.
        TConnectorRep& rep = connect(karl, c.from, c.toPartnership ? static_cast<TRep*>(karlLisa) : otto,
                                     chTopCenter, c.toPartnership ? ltHusbandFamily : ltFatherChild);
        // Set by hand, since these boxes are in generations that would not make a cross-link. Calc
        // reads it, so it has to come first.
        rep.unusual = c.crossLink;
        Calc(style, rep);
        EXPECT_EQ(connectorPoints(rep), c.points) << int(c.style) << " " << int(c.from);
    }
    const TConnectorRep& last = *connectors.back();
    // Position and extent span the route: from (20, 20) to (50, 40) is 30 wide and 20 high.
    EXPECT_EQ(last.posx, 20);
    EXPECT_EQ(last.posy, 20);
    EXPECT_EQ(last.dx, 30);
    EXPECT_EQ(last.dy, 20);
}

TEST_F(ConnectorTest, ColoursFollowTheRelationship)
{
    // Four different values, so the resulting colour tells which style field it came from.
    style.linecolorMarried = 1;
    style.linecolorDivorced = 2;
    style.linecolorChild = 3;
    style.linecolorAdopted = 4;
    TIndiRep* hans = place(box(fam.hans), 10, 10, 2);
    TIndiRep* karl = place(box(fam.karl), 10, 40, 1);
    TFamRep* married = place(famBox(fam.hansAnna, hans), 40, 10, 2);
    TFamRep* divorced = place(famBox(fam.hansBerta, hans), 70, 10, 2);
    TConnectorRep& toMarried = connect(hans, chMidRight, married, chMidLeft, ltHusbandFamily);
    TConnectorRep& toDivorced = connect(hans, chMidRight, divorced, chMidLeft, ltHusbandFamily);
    TConnectorRep& child = connect(hans, chBottomCenter, karl, chTopCenter, ltFatherChild);
    TConnectorRep& unknown = connect(hans, chBottomCenter, karl, chTopCenter, ltUnknown);
    // An unknown relationship must leave the colour as it was, and 99 matches no style field.
    unknown.color = 99;
    for (TConnectorRep* rep : {&toMarried, &toDivorced, &child, &unknown})
        Calc(style, *rep);
    EXPECT_EQ(toMarried.color, 1u);
    EXPECT_EQ(toDivorced.color, 2u);
    // Read from the family data, so the check holds for either kind of relation: genetic expects
    // 3, anything else 4.
    const TChildRelation relation = fam.karl->getparentrel(fam.hans);
    EXPECT_EQ(child.color, relation == csGenetic ? 3u : 4u);
    EXPECT_EQ(unknown.color, 99u);
}

TEST_F(ConnectorTest, CornerRadiusFitsShortLegs)
{
    // The legs are 6 and 20 long. The radius is cut to half the shorter one, 3, so that two
    // corners sharing a leg cannot overlap. The curve leaves the first leg at (0, 3) and joins the
    // second at (3, 6).
    const TArcEnds ends = CalcArcEnds(5, {0, 0}, {0, 6}, {20, 6});
    EXPECT_EQ(ends.radius, 3);
    EXPECT_EQ(ends.stop.y, 3);
    EXPECT_EQ(ends.restart.x, 3);
    EXPECT_EQ(CalcArcEnds(5, {0, 0}, {0, 20}, {20, 20}).radius, 5);
}

TEST_F(ConnectorTest, AnglesAndSweepFlags)
{
    // Takes the x difference first and gives the angle as atan2(y, x) would, with 0 for a zero
    // vector.
    EXPECT_EQ(calcangle(0, 0), 0);
    EXPECT_EQ(calcangle(-1, 0), std::numbers::pi);
    EXPECT_EQ(calcangle(0, -2), -std::numbers::pi / 2);
    EXPECT_NEAR(calcangle(-1, -1), -3 * std::numbers::pi / 4, 1e-12);
    struct Case {
        TConnectorPoint q, p, n;
        int flag;
    };
    // Each row is a path of three points with y growing down the page. The flag follows the sign
    // of the cross product of the two legs: right 10 then down 10 gives +100 and 1, down 10 then
    // right 10 gives -100 and 0.
    const Case cases[] = {
        {{0, 0}, {0, 10}, {10, 10}, 0},  // down, then right: counter-clockwise on the page
        {{0, 0}, {0, 10}, {-10, 10}, 1}, // down, then left: clockwise
        {{0, 0}, {10, 0}, {10, 10}, 1},  // right, then down
        {{0, 0}, {5, 5}, {5, 10}, 1},    // a slanted leg
    };
    for (const Case& c : cases)
        EXPECT_EQ(SweepFlag(c.q, c.p, c.n), c.flag) << c.n.x << "," << c.n.y;
}

TEST_F(ConnectorTest, OnlyCrossLinkCirclesAnswerTheMouse)
{
    TIndiRep* karl = place(box(fam.karl), 10, 10, 2);
    TIndiRep* otto = place(box(fam.otto), 40, 40, 1);
    TConnectorRep& rep = connect(karl, chBottomCenter, otto, chTopCenter, ltFatherChild);
    Calc(style, rep);
    EXPECT_FALSE(rep.PtInRep(0, 30, 25));
    rep.unusual = true;
    // The circles exist only as points of the route, so it must be calculated again after the mark
    // changes.
    Calc(style, rep);
    // The circles are centred on (30, 25) and (50, 35). Their hit area is a square reaching 2 mm
    // to each side, edges included: (28, 23) still counts, 32.01 does not.
    EXPECT_TRUE(rep.PtInRep(5, 32, 27));
    EXPECT_FALSE(rep.PtInRep(0, 32.01, 25));
    EXPECT_TRUE(rep.PtInRep(0, 50, 33));
    // This point lies in the second circle, which the test for the start circle must not report.
    EXPECT_FALSE(rep.PtInXrefStart(0, 50, 33));
    EXPECT_TRUE(rep.PtInXrefStart(0, 28, 23));
}

TEST_F(ConnectorTest, ACrossLinkOnScreenIsTwoNumberedStubs)
{
    style.linewidth = 2;
    TIndiRep* hans = place(box(fam.hans), 10, 10, 3);
    TIndiRep* otto = place(box(fam.otto), 40, 40, 1);
    TConnectorRep& rep = connect(hans, chBottomCenter, otto, chTopCenter, ltFatherChild);
    int counter = 0;
    CheckCrosslinks(rep, counter);
    Calc(style, rep);
    // With these settings one millimetre is one pixel, so recorded coordinates can be read as page
    // positions.
    RecordingCanvas canvas(QRect(-1000, -1000, 2000, 2000), 1, 1);
    RenderConnector(style, canvas, nullptr, {1, 1, 1, 0, 0}, rep, false, false);
    QStringList lines, circles, numbers;
    // Sorted by kind, so the checks do not depend on how lines, circles and numbers are
    // interleaved; pen and other calls are ignored.
    for (const QString& call : canvas.calls) {
        if (call.startsWith("line"))
            lines << call;
        else if (call.startsWith("ellipse"))
            circles << call;
        else if (call.startsWith("text"))
            numbers << call;
    }
    // A radius of 2 around (30, 25) spans 28 to 32; the right and bottom edges are recorded one
    // pixel further.
    EXPECT_EQ(circles, (QStringList{"ellipse 28 23 33 28", "ellipse 48 33 53 38"}));
    EXPECT_EQ(numbers.size(), 2);
    for (const QString& number : numbers)
        EXPECT_TRUE(number.contains("\"1\"")) << number.toStdString();
    // Down to the track, to 2 mm before the first circle; from 2 mm after the second
    // circle down to the box; two arrowhead strokes at each circle. Nothing joins the circles.
    EXPECT_TRUE(lines.contains("line 20 20 20 25"));
    EXPECT_TRUE(lines.contains("line 20 25 28 25"));
    EXPECT_TRUE(lines.contains("line 50 37 50 40"));
    EXPECT_EQ(lines.size(), 3 + 4 + 1);
    for (const QString& line : lines)
        EXPECT_NE(line, "line 30 25 50 35");
}

TEST_F(ConnectorTest, RoundedCornersOnScreen)
{
    style.linkstyle = clHorizontalCenter;
    // The outer legs are 10 long, so 5 is the largest radius that passes uncut.
    style.lineradius = 5;
    TIndiRep* karl = place(box(fam.karl), 10, 10, 2);
    TIndiRep* otto = place(box(fam.otto), 40, 40, 1);
    TConnectorRep& rep = connect(karl, chBottomCenter, otto, chTopCenter, ltFatherChild);
    Calc(style, rep);
    RecordingCanvas canvas(QRect(-1000, -1000, 2000, 2000), 1, 1);
    // Arc angles are in degrees, counter-clockwise from the right. The first arc runs from 180,
    // the left of its box at (20, 25), by +90 to the bottom at (25, 30); the second from the top
    // at (45, 30) by -90 to the right at (50, 35). The whole call list is compared, so the drawing
    // order counts too.
    RenderConnector(style, canvas, nullptr, {1, 1, 1, 0, 0}, rep, false, false);
    // Down from (20, 20) to the middle at 30, right to 50, down to (50, 40); corners of 5 mm.
    EXPECT_EQ(canvas.calls, (QStringList{"pen #000000 1", "line 20 20 20 25", "arc 20 20 30 30 180 90",
                                         "line 25 30 45 30", "arc 40 30 50 40 90 -90", "line 50 35 50 40"}));
}

} // namespace
} // namespace tuvo::test
