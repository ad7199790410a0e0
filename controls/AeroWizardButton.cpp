/*
 * Lays out, paints and runs a control made of a round Back part, a round Forward part and a
 * drop-down part. GetButtonRect derives the rectangles from a TWizardButtonShape, and both
 * painting and hit testing use it, so what is drawn and what reacts stay together. Mouse and key
 * handlers keep the hot, pressed and focused part in three fields; stateOf turns the first two
 * into the state number the drawing functions take. Clicks leave through OnClick, while the
 * drop-down part runs its menu from DoDropDown. With automatic height, each change of shape or
 * size goes through UpdateSize, which fits the height to the width.
 */
#include "controls/AeroWizardButton.h"

#include <QEnterEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <cmath>

namespace tuvo {

namespace {

// In the default rounding mode halves go to the even neighbour: 5.5 gives 6, but 2.5 gives 2.
int roundI(double value)
{
    return int(std::nearbyint(value));
}

// Takes alpha first, whereas QColor takes it last.
QColor argb(int a, int r, int g, int b)
{
    return QColor(r, g, b, a);
}

// A gradient over a rectangle, the first colour at the top unless an angle (clockwise
// from the x axis) says otherwise.
QLinearGradient gradientOver(const QRectF& r, const QColor& from, const QColor& to, double angle = 90)
{
    const double radians = angle * M_PI / 180;
    const QPointF direction(std::cos(radians), std::sin(radians));
    // Half the rectangle's extent along the direction, so the two colours fall on its outermost
    // edges or corners. At 90 degrees this is half the height, and the gradient runs from the top
    // edge to the bottom edge.
    const double half = (std::fabs(direction.x()) * r.width() + std::fabs(direction.y()) * r.height()) / 2;
    QLinearGradient gradient(r.center() - direction * half, r.center() + direction * half);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

} // namespace

// ---------------------------------------------------------------- geometry

TEdgeRect GetButtonRect(const TWizardButtonShape& shape, TButtonPart part)
{
    const int w = shape.width;
    // The upper limit for a part's side. A fixed height gives up one pixel row, matching the one
    // that AutoButtonHeight adds; with automatic height only the width limits the side, so the
    // result does not depend on the current height.
    const int s0 = shape.autoHeight ? w : shape.height - 1;
    const bool single = shape.type != TButtonType::btBackForward;
    if (single) {
        const TButtonPart own =
            shape.type == TButtonType::btBack ? TButtonPart::bpBack : TButtonPart::bpForward;
        // With a drop-down the round part gets 57 % of the width. Width 76 with automatic height
        // gives side 43, and the drop-down lies at left 43, top 3, right 74, bottom 39.
        const int s = shape.dropDown ? std::min(s0, roundI(w * 57 / 100.0)) : std::min(s0, w);
        if (part == own)
            return {0, 0, s, s};
        if (part == TButtonPart::bpDropDown && shape.dropDown) {
            const int d = std::min(w - s - 2, roundI(s * 72 / 100.0));
            return {s, s / 12, s + d, s - s / 12 - 1};
        }
        return {};
    }
    int s = 0;
    int g = 0;
    if (shape.dropDown) {
        // Width 76 with automatic height gives side 27 and gap 1: Back spans 0 to 27, Forward 28
        // to 55. The drop-down is 19 wide, from 55 to 74, and runs from 2 to 24 vertically.
        s = std::min(s0, roundI(w * 36 / 100.0));
        g = std::max(1, roundI(s / 20.0));
    } else {
        // A trial side of 49 % fixes the gap, which may not exceed what two such parts leave free;
        // the final side then shares out the rest. Width 76 gives trial side 37, gap 2 and side
        // 37, so Forward ends exactly at 76.
        const int m = std::min(s0, roundI(w * 49 / 100.0));
        g = std::min(std::max(1, roundI(m / 20.0)), w - 2 * m);
        s = std::min(s0, roundI((w - g) * 50 / 100.0));
    }
    switch (part) {
    case TButtonPart::bpBack:
        return {0, 0, s, s};
    case TButtonPart::bpForward:
        return {s + g, 0, 2 * s + g, s};
    case TButtonPart::bpDropDown:
        if (shape.dropDown) {
            const int d = std::min(w - 2 * s - 2, roundI(s * 72 / 100.0));
            return {2 * s + g, s / 12, 2 * s + g + d, s - s / 12 - 1};
        }
        return {};
    case TButtonPart::bpNone:
        break;
    }
    return {};
}

TButtonPart PtOnButton(const TWizardButtonShape& shape, const QPoint& point)
{
    // The test uses the whole square around each circle, so its corners count as the part too.
    for (TButtonPart part : {TButtonPart::bpBack, TButtonPart::bpForward}) {
        const TEdgeRect r = GetButtonRect(shape, part);
        if (r.exists() && r.contains(point))
            return part;
    }
    if (shape.dropDown && GetButtonRect(shape, TButtonPart::bpDropDown).contains(point))
        return TButtonPart::bpDropDown;
    return TButtonPart::bpNone;
}

int AutoButtonHeight(const TWizardButtonShape& shape)
{
    // A part the shape lacks has bottom -1 and loses the comparison. The drop-down can be left out
    // because it ends above the round parts. The default shape at width 76 gives 27 + 1 = 28.
    return std::max(GetButtonRect(shape, TButtonPart::bpBack).bottom,
                    GetButtonRect(shape, TButtonPart::bpForward).bottom)
           + 1;
}

// ---------------------------------------------------------------- paths

void addCardinalCurve(QPainterPath& path, const std::vector<QPointF>& points, double tension)
{
    if (points.empty())
        return;
    if (path.elementCount() == 0)
        path.moveTo(points[0]);
    else
        path.lineTo(points[0]);
    // Each piece's control points lie a third of the tangent away from its ends, the tangent being
    // the tension times the distance between the neighbouring points. For (0,0), (30,0), (30,30)
    // and tension 0.5, the first piece has the controls (5,0) and (25,-5).
    const double k = tension / 3;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // At both ends of the list the missing neighbour is replaced by the end point itself. A
        // single point adds no curve, just the move or line above.
        const QPointF& p0 = points[i == 0 ? 0 : i - 1];
        const QPointF& p1 = points[i];
        const QPointF& p2 = points[i + 1];
        const QPointF& p3 = points[std::min(i + 2, n - 1)];
        path.cubicTo(p1 + (p2 - p0) * k, p2 - (p3 - p1) * k, p2);
    }
}

void addClockwiseArc(QPainterPath& path, double x, double y, double d, double start, double sweep)
{
    const QRectF square(x, y, d, d);
    // QPainterPath counts angles anticlockwise.
    if (path.elementCount() == 0)
        path.arcMoveTo(square, -start);
    path.arcTo(square, -start, -sweep);
}

// ---------------------------------------------------------------- drawing

namespace {

// The rows in roundColours fill these fields by position, so a change of order here must be made
// there too.
struct RoundColours {
    QColor lowerBackground, lowerFrom, lowerTo, upperBackground, upperFrom, upperTo, outerUpper,
        innerUpperFrom, innerUpperTo, outerLower, innerLowerFrom, innerLowerTo;
};

const RoundColours& roundColours(int state)
{
    // One row per state: normal, hot, pressed. The disabled state has its own colours in
    // DrawAeroButton and does not come here.
    static const RoundColours colours[3] = {
        {argb(200, 0, 22, 92), argb(0, 0, 22, 92), argb(255, 86, 218, 255), argb(200, 0, 22, 92),
         argb(255, 255, 255, 255), argb(0, 255, 255, 255), argb(130, 0, 0, 0), argb(255, 255, 255, 255),
         argb(0, 145, 255, 255), argb(200, 0, 0, 0), argb(0, 145, 255, 255), argb(255, 145, 255, 255)},
        {argb(200, 0, 59, 150), argb(0, 0, 55, 230), argb(255, 138, 247, 255), argb(200, 0, 59, 150),
         argb(255, 255, 255, 255), argb(60, 255, 255, 255), argb(190, 54, 124, 200), argb(255, 255, 255, 255),
         argb(40, 145, 255, 255), argb(200, 28, 60, 140), argb(0, 0, 59, 150), argb(255, 133, 247, 255)},
        {argb(200, 0, 19, 74), argb(0, 0, 19, 74), argb(255, 86, 218, 255), argb(200, 0, 19, 74),
         argb(140, 255, 255, 255), argb(10, 255, 255, 255), argb(170, 0, 0, 0), argb(140, 255, 255, 255),
         argb(10, 145, 255, 255), argb(200, 0, 0, 0), argb(0, 145, 255, 255), argb(255, 145, 255, 255)},
    };
    return colours[std::clamp(state, 0, 2)];
}

// Closing adds the chord between the arc's ends, which makes the shape fit for filling; rims are
// stroked from the open arc so that no line crosses the button.
QPainterPath arcPath(double x, double y, double d, double start, double sweep, bool closed)
{
    QPainterPath path;
    addClockwiseArc(path, x, y, d, start, sweep);
    if (closed)
        path.closeSubpath();
    return path;
}

void strokeWith(QPainter& painter, const QPainterPath& path, const QBrush& brush, double width,
                Qt::PenCapStyle cap = Qt::FlatCap)
{
    painter.strokePath(path, QPen(brush, width, Qt::SolidLine, cap));
}

} // namespace

void DrawAeroButton(QPainter& painter, const TEdgeRect& part, int state, bool pointsLeft, bool focused)
{
    // The two pixels on each side leave room for the strokes, which reach beyond the circle by
    // half their width. A side of 27 leaves a circle of 23.
    const QRect r = part.toQRect().adjusted(2, 2, -2, -2);
    const double x = r.left();
    const double y = r.top();
    const int d = r.height();
    const int h2 = d / 2;
    const int w = r.width();
    // Too small for a circle. This return has to stay before save(), so that each save() meets its
    // restore().
    if (d <= 2 || w <= 2)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const QRectF lowerInner(x, y + h2, d, h2 + 1);
    const QRectF upperInner(x, y, d, h2 + 2);
    // Angles run clockwise on the screen, so 0 to 180 is the lower half and 180 to 360 the upper
    // half.
    const QPainterPath lowerArc = arcPath(x + 1, y + 1, d - 2, 0, 180, false);
    const QPainterPath upperArc = arcPath(x + 1, y + 1, d - 2, 180, 180, false);
    // Begins as the lower half and is not const: both branches below append the upper half after
    // the first stroke. The second stroke therefore goes round the full circle, over the lower rim
    // already drawn.
    QPainterPath outer = arcPath(x, y, d, 0, 180, false);
    if (state < 3) {
        const RoundColours& c = roundColours(state);
        // The fills are translucent and build on each other: the whole disc, a glow that grows
        // towards the bottom, then the upper half with its shine. A different order would change
        // the blended colours.
        painter.setBrush(c.lowerBackground);
        painter.drawEllipse(QRectF(x, y, d, d));
        // Starting 5 degrees late and ending 5 degrees early keeps the glow's straight edge a
        // little below the middle.
        painter.fillPath(arcPath(x, y, d, 5, 170, true),
                         gradientOver(QRectF(x, y + h2 + 1, w, h2 - 1), c.lowerFrom, c.lowerTo));
        const QPainterPath upperHalf = arcPath(x, y, d, 180, 180, true);
        painter.fillPath(upperHalf, c.upperBackground);
        painter.fillPath(upperHalf, gradientOver(QRectF(x, y, w, h2 + 1), c.upperFrom, c.upperTo));
        strokeWith(painter, lowerArc, gradientOver(lowerInner, c.innerLowerFrom, c.innerLowerTo), 1.6);
        strokeWith(painter, upperArc, gradientOver(upperInner, c.innerUpperFrom, c.innerUpperTo), 1.5);
        strokeWith(painter, outer, c.outerLower, 1.5);
        addClockwiseArc(outer, x, y, d, 180, 180);
        strokeWith(painter, outer, c.outerUpper, 1.5);
    } else {
        painter.setBrush(argb(40, 200, 200, 200));
        painter.drawEllipse(QRectF(x, y, d, d));
        painter.fillPath(
            arcPath(x, y, d, 180, 180, true),
            gradientOver(QRectF(x, y, w, h2 + 1), argb(190, 255, 255, 255), argb(80, 255, 255, 255)));
        strokeWith(painter, lowerArc,
                   gradientOver(lowerInner, argb(0, 255, 255, 255), argb(100, 255, 255, 255)), 1.6);
        strokeWith(painter, upperArc,
                   gradientOver(upperInner, argb(180, 255, 255, 255), argb(0, 255, 255, 255)), 1.5);
        strokeWith(painter, outer, argb(130, 0, 0, 0), 1.5);
        addClockwiseArc(outer, x, y, d, 180, 180);
        strokeWith(painter, outer, argb(100, 0, 0, 0), 1.5);
    }

    // The arrow.
    const int c = w / 2 + 1;
    const int e = c / 2;
    const double p = w / 8.0;
    const double q = p / 4;
    const double x0 = r.left() + (w - c) / 2;
    const double y0 = r.top() + d / 2;
    const double tip = pointsLeft ? x0 : x0 + c;
    const double back = pointsLeft ? x0 + e : x0 + c - e;
    const QLineF shaft(x0, y0, x0 + c, y0);
    // Begins a quarter of the pen width on the far side of the axis, as the upper stroke does in
    // reverse, so that the two cross at the tip.
    const QLineF lower(tip, y0 - q, back, y0 + e - 1);
    if (state < 3) {
        const QLineF upper(tip, y0 + q, back, y0 - e + 1);
        painter.setPen(QPen(argb(255, 255, 255, 255), p, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(shaft);
        painter.drawLine(upper);
        // The lower stroke comes last so that its shading lies over the shaft. The angle depends
        // on the direction because the stroke slopes the other way when the arrow is turned.
        const QLinearGradient shade = gradientOver(QRectF(x0, y0 - p, c, c), argb(255, 255, 255, 255),
                                                   argb(200, 200, 200, 200), pointsLeft ? 30 : 120);
        painter.setPen(QPen(QBrush(shade), p, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(lower);
    } else {
        // These colours are translucent, so the strokes show through each other where they
        // overlap, and their order matters for the look.
        const QLineF upper(tip, y0 + 1, back, y0 - e + 1);
        painter.setPen(QPen(argb(160, 255, 255, 255), p, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(upper);
        painter.setPen(QPen(argb(180, 200, 200, 200), p, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(shaft);
        painter.drawLine(lower);
    }
    if (focused && state < 3) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawEllipse(QRectF(x + 3, y + 3, w - 6, d - 6));
    }
    painter.restore();
}

namespace {

// The outline of the drop-down box: top edge, rounded right corners, bottom edge back.
QPainterPath dropDownOutline(const QRectF& box)
{
    // The left side stays open here; the caller either strokes the outline as it is or adds a
    // curved left side and closes it.
    QPainterPath path;
    path.moveTo(box.left() - 1, box.top());
    path.lineTo(box.right() - 4, box.top());
    addClockwiseArc(path, box.right() - 4, box.top(), 4, 270, 90);
    path.lineTo(box.right(), box.bottom() - 2);
    addClockwiseArc(path, box.right() - 4, box.bottom() - 4, 4, 0, 90);
    path.lineTo(box.left(), box.bottom());
    return path;
}

} // namespace

void DrawAeroDropDownButton(QPainter& painter, const TEdgeRect& part, int state)
{
    const int rHeight = part.bottom - part.top;
    // The box begins a fifth of its height to the left of the part, reaching under the round
    // button's curve. For a part from 55 to 74 and 2 to 24, it begins at 51 and is 23 wide. Hit
    // testing still uses the part without this extension.
    QRectF box(part.left - rHeight / 5, part.top, part.right - (part.left - rHeight / 5), rHeight);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The frame appears for hot and pressed only; normal and disabled show just the triangle.
    if (state == 1 || state == 2) {
        const bool hot = state == 1;
        const QColor colour1 = argb(60, 255, 255, 255);
        const QColor colour2 = hot ? argb(150, 100, 100, 100) : argb(255, 91, 107, 114);
        const QColor colour3 = hot ? argb(130, 255, 255, 255) : argb(220, 68, 85, 85);
        const QColor top = hot ? argb(40, 255, 255, 255) : argb(40, 100, 124, 124);
        const QColor bottom = hot ? argb(150, 255, 255, 255) : argb(150, 100, 124, 124);
        // Three outlines, each one pixel further in. After them the box has shrunk by two pixels
        // on each side, which the other branch has to match.
        strokeWith(painter, dropDownOutline(box), colour1, 1);
        box.adjust(1, 1, -1, -1);
        strokeWith(painter, dropDownOutline(box), colour2, 1);
        box.adjust(1, 1, -1, -1);
        QPainterPath inner = dropDownOutline(box);
        // Bends the left side inwards to follow the round button: from the bottom corner to the
        // part's real left edge at half height and back to the top corner. The outline ends where
        // this curve begins, so no visible joining line arises.
        addCardinalCurve(inner,
                         {QPointF(box.left(), box.bottom()),
                          QPointF(part.left, box.top() + int(box.height()) / 2),
                          QPointF(box.left(), box.top())},
                         0.8);
        inner.closeSubpath();
        painter.fillPath(inner, gradientOver(box, top, bottom));
        strokeWith(painter, inner, colour3, 1);
    } else {
        // The same inset as after the two steps above; without it the triangle would jump when the
        // pointer enters.
        box.adjust(2, 2, -2, -2);
    }
    // Triangle height. With the part 22 high this is 6 (5.5 rounded to even); in the inset box at
    // 53, 4 of size 19x18 the tip is at (62, 16) and the upper corners are at (57, 10) and (67,
    // 10), centred vertically.
    const int t = roundI(rHeight / 4.0);
    const double tipX = box.left() + int(box.width()) / 2;
    const double tipY = box.top() + t + int(box.height() - t) / 2;
    const QPointF left(tipX - t + 1, tipY - t);
    const QPointF right(tipX + t - 1, tipY - t);
    QPainterPath triangle;
    triangle.moveTo(left);
    triangle.lineTo(tipX, tipY);
    triangle.lineTo(right);
    triangle.closeSubpath();
    const bool disabled = state == 3;
    if (disabled)
        painter.fillPath(triangle, argb(120, 255, 255, 255));
    else
        painter.fillPath(triangle, gradientOver(QRectF(left.x() - 1, left.y() - 1, box.width(), t),
                                                argb(255, 50, 181, 218), argb(255, 56, 116, 187)));
    // The outline is drawn as three separate lines, moved or shortened by a pixel at the upper
    // corners, rather than by stroking the filled triangle's path.
    painter.setPen(QPen(disabled ? argb(255, 140, 147, 146) : argb(255, 4, 40, 88), 1.5));
    painter.drawLine(left + QPointF(0, 1), QPointF(tipX, tipY));
    painter.drawLine(QPointF(tipX, tipY), right + QPointF(0, 1));
    painter.drawLine(left + QPointF(1, 0), right - QPointF(1, 0));
    painter.restore();
}

void DrawAeroBridge(QPainter& painter, const TEdgeRect& back, const TEdgeRect& forward)
{
    const int h = back.bottom - back.top;
    TEdgeRect b = back;
    TEdgeRect f = forward;
    // Edges are exclusive in TEdgeRect; these steps bring them back to the last pixel. b.right
    // stays as it is, and the gap's middle is computed from it.
    f.right -= 1;
    f.bottom -= 1;
    b.bottom -= 1;
    const int h2 = (h - 1) / 2;
    const int w2 = (b.right - b.left) / 2;
    const int c = (f.left - b.right) / 2;
    // How far the bridge narrows at the gap. Height 27 gives 3: the upper edge dips by 2 pixels
    // and the lower edge rises by 3.
    const int k = h > 7 ? h / 8 : 1;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // Runs from the left end of Back over its top, through the dip between the parts, to the right
    // end of Forward. The lower path returns the same way along the bottom.
    QPainterPath upper;
    addClockwiseArc(upper, b.left, b.top, h, 180, 90);
    addCardinalCurve(
        upper,
        {QPointF(b.right - w2, b.top), QPointF(b.right + c, b.top + k - 1), QPointF(f.left + w2, f.top)},
        0.8);
    addClockwiseArc(upper, f.left, f.top, h, -90, 90);
    const QRectF upperArea(b.left, b.top, f.right - b.left, h2 + 1);
    strokeWith(painter, upper, gradientOver(upperArea, argb(50, 0, 0, 0), argb(0, 0, 0, 0)), 1.5);
    // Closed only after the stroke, so that the straight line through the middle bounds the fill
    // without being drawn. The lower path keeps the same order.
    upper.closeSubpath();
    painter.fillPath(upper, gradientOver(upperArea, argb(50, 0, 0, 0), argb(10, 0, 0, 0)));

    QPainterPath lower;
    addClockwiseArc(lower, f.left, f.top, h, 0, 90);
    addCardinalCurve(lower,
                     {QPointF(f.left + w2, f.bottom + 1), QPointF(b.right + c, b.bottom - k + 1),
                      QPointF(b.right - w2, b.bottom + 1)},
                     0.6);
    addClockwiseArc(lower, b.left, b.top, h, 90, 90);
    strokeWith(painter, lower,
               gradientOver(QRectF(b.left, b.top + h2, f.right - b.left, h2 + 2), argb(0, 255, 255, 255),
                            argb(120, 255, 255, 255)),
               1.6);
    lower.closeSubpath();
    painter.fillPath(lower, gradientOver(QRectF(b.left, b.top + h2, f.right - b.left, h2),
                                         argb(10, 255, 255, 255), argb(100, 255, 255, 255)));
    painter.restore();
}

// ---------------------------------------------------------------- the control

TAeroWizardButton::TAeroWizardButton(QWidget* parent) : QWidget(parent)
{
    // Without tracking, move events would arrive only while a mouse button is held, and no part
    // would become hot.
    setMouseTracking(true);
    // A click does not take the focus, which is why mousePressEvent moves the focused part only if
    // the control already has it.
    setFocusPolicy(Qt::TabFocus);
    resize(76, height());
    // Called directly because Qt holds back the resize event of a widget that is not yet shown.
    UpdateSize();
}

TWizardButtonShape TAeroWizardButton::shape() const
{
    // m_shape supplies the settings only. Width and height come from the widget itself, so
    // geometry follows its real size.
    TWizardButtonShape current = m_shape;
    current.width = width();
    current.height = height();
    return current;
}

void TAeroWizardButton::UpdateSize()
{
    // resize() can lead back here through resizeEvent; the flag stops that inner call. One pass is
    // enough, since the automatic height depends on the width alone.
    if (!m_shape.autoHeight || m_updatingSize)
        return;
    m_updatingSize = true;
    resize(width(), AutoButtonHeight(shape()));
    m_updatingSize = false;
}

void TAeroWizardButton::SetButtonType(TButtonType type)
{
    m_shape.type = type;
    UpdateSize();
    update();
}

void TAeroWizardButton::SetDropDownButton(bool shown)
{
    m_shape.dropDown = shown;
    UpdateSize();
    update();
}

void TAeroWizardButton::SetAutoHeight(bool on)
{
    m_shape.autoHeight = on;
    UpdateSize();
    update();
}

void TAeroWizardButton::SetBackEnabled(bool on)
{
    m_backEnabled = on;
    update();
}

void TAeroWizardButton::SetForwardEnabled(bool on)
{
    m_forwardEnabled = on;
    update();
}

bool TAeroWizardButton::IsDropDownEnabled() const
{
    // At least one direction must be both shown and enabled. With btForward, an enabled Back does
    // not count.
    const TButtonType type = m_shape.type;
    return isEnabled() && m_shape.dropDown
           && ((m_backEnabled && type != TButtonType::btForward)
               || (m_forwardEnabled && type != TButtonType::btBack));
}

// The common end of mouse and key clicks: the enabled checks are made here, so callers may pass a
// disabled part, and bpNone or the drop-down part does nothing.
void TAeroWizardButton::DoButtonClick(TButtonPart part)
{
    if (!OnClick || !isEnabled())
        return;
    if (part == TButtonPart::bpBack && m_backEnabled)
        OnClick(TWizButton::wbBack);
    else if (part == TButtonPart::bpForward && m_forwardEnabled)
        OnClick(TWizButton::wbForward);
}

void TAeroWizardButton::DoDropDown()
{
    if (!parentWidget() || !m_menu)
        return;
    // Runs before the menu opens, so a handler can bring its entries up to date. Without a menu
    // the handler is not called at all.
    if (OnDropDown)
        OnDropDown();
    // exec returns once the menu is closed, and the part looks pressed until then. The reset below
    // is needed because the mouse release may go to the menu instead of this widget.
    m_menu->exec(mapToGlobal(QPoint(0, height())));
    m_down = TButtonPart::bpNone;
    update();
}

int TAeroWizardButton::stateOf(TButtonPart part, bool enabled) const
{
    // Order of precedence: disabled, pressed, hot, normal.
    if (!enabled)
        return 3;
    if (m_down == part)
        return 2;
    return m_hot == part ? 1 : 0;
}

void TAeroWizardButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const TButtonType type = m_shape.type;
    const bool showFocus = type == TButtonType::btBackForward && hasFocus();
    // The bridge goes first, as the round parts are drawn over it; the drop-down goes last because
    // its frame overlaps the neighbouring round part.
    if (type == TButtonType::btBackForward)
        DrawAeroBridge(painter, GetButtonRect(TButtonPart::bpBack), GetButtonRect(TButtonPart::bpForward));
    if (type != TButtonType::btForward)
        DrawAeroButton(painter, GetButtonRect(TButtonPart::bpBack),
                       stateOf(TButtonPart::bpBack, isEnabled() && m_backEnabled), true,
                       showFocus && m_focused == TButtonPart::bpBack);
    if (type != TButtonType::btBack)
        DrawAeroButton(painter, GetButtonRect(TButtonPart::bpForward),
                       stateOf(TButtonPart::bpForward, isEnabled() && m_forwardEnabled), false,
                       showFocus && m_focused == TButtonPart::bpForward);
    if (m_shape.dropDown)
        DrawAeroDropDownButton(painter, GetButtonRect(TButtonPart::bpDropDown),
                               stateOf(TButtonPart::bpDropDown, IsDropDownEnabled()));
}

void TAeroWizardButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateSize();
}

bool TAeroWizardButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Outside the parts the widget's own tooltip applies. A part with an empty hint shows
        // none, rather than falling back to that tooltip.
        QString hint = toolTip();
        switch (PtOnButton(help->pos())) {
        case TButtonPart::bpBack:
            hint = BackHint;
            break;
        case TButtonPart::bpForward:
            hint = ForwardHint;
            break;
        case TButtonPart::bpDropDown:
            hint = DropDownButtonHint;
            break;
        case TButtonPart::bpNone:
            break;
        }
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        return true;
    }
    return QWidget::event(event);
}

void TAeroWizardButton::mousePressEvent(QMouseEvent* event)
{
    // Recorded for disabled parts as well; DoButtonClick drops those on release. A press outside
    // the parts stores bpNone.
    m_down = PtOnButton(event->position().toPoint());
    update();
    if (m_down == TButtonPart::bpDropDown && IsDropDownEnabled()) {
        DoDropDown();
    } else if (hasFocus() && (m_down == TButtonPart::bpBack || m_down == TButtonPart::bpForward)
               && m_down != m_focused) {
        m_focused = m_down;
        update();
    }
}

void TAeroWizardButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends a double click in place of the second press; handled as a press, two quick clicks
    // count as two.
    mousePressEvent(event);
}

void TAeroWizardButton::mouseMoveEvent(QMouseEvent* event)
{
    const TButtonPart part = PtOnButton(event->position().toPoint());
    if (part != m_hot) {
        // The hint shown belongs to the part the pointer has just left.
        QToolTip::hideText();
        m_hot = part;
        update();
    }
}

void TAeroWizardButton::mouseReleaseEvent(QMouseEvent* event)
{
    const TButtonPart part = PtOnButton(event->position().toPoint());
    const TButtonPart pressed = m_down;
    if (pressed == TButtonPart::bpNone)
        return;
    // Cleared before the click is reported, so a handler finds no part pressed. The click counts
    // only if press and release hit the same part; after a menu m_down is already bpNone and the
    // method has returned above.
    m_down = TButtonPart::bpNone;
    update();
    if (part == pressed)
        DoButtonClick(part);
}

void TAeroWizardButton::keyPressEvent(QKeyEvent* event)
{
    const TButtonType type = m_shape.type;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if ((m_focused == TButtonPart::bpBack && type != TButtonType::btForward)
            || (m_focused == TButtonPart::bpForward && type != TButtonType::btBack))
            DoButtonClick(m_focused);
        // Returns even if nothing was clicked: the event stays accepted, so a dialog's default
        // button does not react to the key as well. The arrow keys and F4 end the same way.
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (type == TButtonType::btBackForward && m_focused == TButtonPart::bpForward) {
            m_focused = TButtonPart::bpBack;
            update();
        }
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (type == TButtonType::btBackForward && m_focused == TButtonPart::bpBack) {
            m_focused = TButtonPart::bpForward;
            update();
        }
        return;
    case Qt::Key_F4:
        if (IsDropDownEnabled()) {
            // Set by hand, as a mouse press would, so that the part looks pressed while the menu
            // is open; DoDropDown clears it.
            m_down = TButtonPart::bpDropDown;
            update();
            DoDropDown();
        }
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TAeroWizardButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (OnMouseEnter)
        OnMouseEnter();
}

void TAeroWizardButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // No further move event arrives once the pointer is outside, so the hot part has to be cleared
    // here.
    m_hot = TButtonPart::bpNone;
    update();
    if (OnMouseLeave)
        OnMouseLeave();
}

void TAeroWizardButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // isEnabled() enters into the state of every part, so the whole control is repainted.
    if (event->type() == QEvent::EnabledChange)
        update();
}

} // namespace tuvo
