/*
 * Checks a Back/Forward wizard button on two levels. The layout tests pass a TWizardButtonShape to
 * free functions, so rectangles, heights and hit parts are compared as plain numbers with no
 * widget involved. The widget tests send QTest mouse and key events to a TAeroWizardButton, then
 * compare the clicks collected through OnClick and the part reported as down or focused. The click
 * points at fixed coordinates rely on the layout that the first test pins down. The last test
 * covers the path helpers for arcs and curves.
 */
#include "controls/AeroWizardButton.h"

#include <QPainterPath>
#include <QTest>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(WizardButton, PartRectangles)
{
    struct Case {
        TButtonType type;
        bool dropDown;
        bool autoHeight;
        int width, height;
        TButtonPart part;
        // Left, top, right, bottom, with right and bottom one past the last pixel. A plain {} is
        // expected for a part the button does not have, such as Forward on a btBack button.
        TEdgeRect expected;
    };
    using enum TButtonType;
    using enum TButtonPart;
    // At 76 x 28 Back covers x 0 to 26, pixel 27 is the gap, Forward covers 28 to 54 and the
    // drop-down follows without a gap at 55. At height 21 the buttons shrink to 20, so the
    // drop-down moves left to 20 + 1 + 20 = 41.
    const Case cases[] = {
        // Both buttons without drop-down at 52 x 27.
        {btBackForward, false, true, 52, 27, bpBack, {0, 0, 26, 26}},
        {btBackForward, false, true, 52, 27, bpForward, {27, 0, 53, 26}},
        {btBackForward, false, true, 52, 27, bpDropDown, {}},
        // Both with drop-down at the default width 76: S 27, G 1, D 19.
        {btBackForward, true, true, 76, 28, bpBack, {0, 0, 27, 27}},
        {btBackForward, true, true, 76, 28, bpForward, {28, 0, 55, 27}},
        {btBackForward, true, true, 76, 28, bpDropDown, {55, 2, 74, 24}},
        // The height limits the buttons when it does not follow the width.
        {btBackForward, true, false, 76, 21, bpBack, {0, 0, 20, 20}},
        {btBackForward, true, false, 76, 21, bpDropDown, {41, 1, 55, 18}},
        // One button.
        {btBack, true, true, 40, 24, bpBack, {0, 0, 23, 23}},
        {btBack, true, true, 40, 24, bpDropDown, {23, 1, 38, 21}},
        {btBack, true, true, 40, 24, bpForward, {}},
        {btForward, false, true, 40, 41, bpForward, {0, 0, 40, 40}},
        {btForward, false, true, 40, 41, bpBack, {}},
    };
    for (const Case& c : cases) {
        const TWizardButtonShape shape{c.type, c.dropDown, c.autoHeight, c.width, c.height};
        const TEdgeRect r = GetButtonRect(shape, c.part);
        EXPECT_EQ(r, c.expected) << int(c.type) << " " << c.dropDown << " " << c.width << " part "
                                 << int(c.part) << ": " << r.left << "," << r.top << "," << r.right << ","
                                 << r.bottom;
    }
    // The height passed in is 0, so the 27 has to come from the width: two buttons of 26 fit into
    // 52, and the height is one more than the button size.
    EXPECT_EQ(AutoButtonHeight({btBackForward, false, true, 52, 0}), 27);
}

TEST(WizardButton, PartUnderAPoint)
{
    const TWizardButtonShape shape{TButtonType::btBackForward, true, true, 76, 28};
    EXPECT_EQ(PtOnButton(shape, {5, 5}), TButtonPart::bpBack);
    EXPECT_EQ(PtOnButton(shape, {27, 5}), TButtonPart::bpNone); // the gap
    EXPECT_EQ(PtOnButton(shape, {28, 5}), TButtonPart::bpForward);
    EXPECT_EQ(PtOnButton(shape, {60, 10}), TButtonPart::bpDropDown);
    // Here x 60 lies within the drop-down's 55 to 74, but its top edge is 2, so a point at y 1 is
    // just above it.
    EXPECT_EQ(PtOnButton(shape, {60, 1}), TButtonPart::bpNone);
}

TEST(WizardButton, ClicksOnlyWhereItWasPressedAndEnabled)
{
    TAeroWizardButton button;
    button.resize(52, 27);
    // With the drop-down off, a width of 52 puts Back at x 0 to 25 and Forward from 27 on, so the
    // clicks at x 10 and x 40 below hit one button each.
    button.SetDropDownButton(false);
    EXPECT_EQ(button.height(), 27);
    std::vector<TWizButton> clicks;
    button.OnClick = [&](TWizButton b) { clicks.push_back(b); };
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton, {}, {10, 10});
    QTest::mouseClick(&button, Qt::LeftButton, {}, {40, 10});
    // Pressed on Back, released on Forward: nothing.
    QTest::mousePress(&button, Qt::LeftButton, {}, {10, 10});
    QTest::mouseRelease(&button, Qt::LeftButton, {}, {40, 10});
    // The release must clear the pressed part even when it lands on another part and reports no
    // click.
    EXPECT_EQ(button.DownButton(), TButtonPart::bpNone);
    button.SetBackEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton, {}, {10, 10});
    // Exactly the first two clicks are reported; the press that slid from Back to Forward and the
    // click on the disabled Back add nothing.
    EXPECT_EQ(clicks, (std::vector<TWizButton>{TWizButton::wbBack, TWizButton::wbForward}));
}

TEST(WizardButton, DropDownState)
{
    TAeroWizardButton button;
    EXPECT_TRUE(button.IsDropDownEnabled());
    button.SetBackEnabled(false);
    EXPECT_TRUE(button.IsDropDownEnabled());
    button.SetForwardEnabled(false);
    EXPECT_FALSE(button.IsDropDownEnabled());
    button.SetForwardEnabled(true);
    // Back is still disabled from above. With only Back present its flag alone decides, so the
    // enabled Forward no longer keeps the drop-down enabled.
    button.SetButtonType(TButtonType::btBack);
    EXPECT_FALSE(button.IsDropDownEnabled());

    // Without a menu the part shows pressed and opens nothing.
    TAeroWizardButton plain;
    plain.show();
    // Asking the widget for the rectangle keeps the press on the drop-down whatever the default
    // size is.
    const QPoint inside = plain.GetButtonRect(TButtonPart::bpDropDown).toQRect().center();
    QTest::mousePress(&plain, Qt::LeftButton, {}, inside);
    EXPECT_EQ(plain.DownButton(), TButtonPart::bpDropDown);
    QTest::mouseRelease(&plain, Qt::LeftButton, {}, inside);
}

// Right and Left move the focused part, and both Return and Space click it. The order Forward,
// then Back in the result shows that each key acted on the part focused at that moment.
TEST(WizardButton, KeyboardActsOnTheFocusedPart)
{
    TAeroWizardButton button;
    std::vector<TWizButton> clicks;
    button.OnClick = [&](TWizButton b) { clicks.push_back(b); };
    button.show();
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Right);
    EXPECT_EQ(button.FocusedPart(), TButtonPart::bpForward);
    QTest::keyClick(&button, Qt::Key_Return);
    QTest::keyClick(&button, Qt::Key_Left);
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(clicks, (std::vector<TWizButton>{TWizButton::wbForward, TWizButton::wbBack}));
}

TEST(WizardButton, ClockwiseArcsAndCardinalCurves)
{
    QPainterPath arc;
    // The circle has its centre at (10, 10) and radius 10, so the arc runs from (20, 10) to (10,
    // 20). With y growing downwards that is clockwise on screen, the opposite of the positive
    // direction in QPainterPath's own arcs.
    addClockwiseArc(arc, 0, 0, 20, 0, 90); // from the right, down to the bottom
    EXPECT_NEAR(arc.pointAtPercent(0).x(), 20, 1e-6);
    EXPECT_NEAR(arc.pointAtPercent(0).y(), 10, 1e-6);
    EXPECT_NEAR(arc.currentPosition().x(), 10, 1e-6);
    EXPECT_NEAR(arc.currentPosition().y(), 20, 1e-6);

    QPainterPath curve;
    addCardinalCurve(curve, {{0, 0}, {10, 10}, {20, 0}}, 0.5);
    EXPECT_EQ(curve.currentPosition(), QPointF(20, 0));
    // Either condition will do: the area closed off under the curve holds (10, 5), or the path
    // meets a small square around the middle point (10, 10).
    EXPECT_TRUE(curve.contains(QPointF(10, 5)) || curve.intersects(QRectF(9, 9, 2, 2)));
}

} // namespace
} // namespace tuvo
