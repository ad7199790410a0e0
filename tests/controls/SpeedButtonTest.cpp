/*
 * Tests the speed button alone and in a group where one button can stay down. The group tests
 * share a fixture with three buttons on one parent, made anew for each test; they click or call
 * SetDown and then compare the down states of all three, since a change to one button must reach
 * the others. One test looks at rendered pixels, and the layout tests call layoutFor without
 * showing anything. The rest cover the press and release sequence, refused values and the hover
 * state.
 */
#include "controls/WexoSpeedButton.h"
#include "tests/support/Screenshots.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// Three buttons side by side, each 60 by 22, with the same parent and group index. The parent owns
// them; the vector merely keeps their order, so index i is the button at x = i * 60.
class SpeedButtonGroup : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent.resize(200, 40);
        for (int i = 0; i < 3; ++i) {
            auto* button = new TWexoSpeedButton(&parent);
            button->setGeometry(i * 60, 0, 60, 22);
            // A group index other than 0 is what allows a button to stay down, and the same number
            // is what ties the three together.
            button->SetGroupIndex(1);
            buttons.push_back(button);
        }
        parent.show();
    }

    // A snapshot of the whole group, so that one comparison shows both the button that went down
    // and those that were released.
    std::vector<bool> downs() const
    {
        std::vector<bool> result;
        for (const TWexoSpeedButton* button : buttons)
            result.push_back(button->Down());
        return result;
    }

    void click(int index)
    {
        // The point is the middle of a button, in its own coordinates, so it is the same for every
        // index.
        QTest::mouseClick(buttons[std::size_t(index)], Qt::LeftButton, {}, QPoint(30, 11));
    }

    QWidget parent;
    std::vector<TWexoSpeedButton*> buttons;
};

TEST_F(SpeedButtonGroup, OneLatchedAtATime)
{
    // The spy listens to button 1 alone: the click on button 0 does not count, the two on button 1
    // do.
    QSignalSpy clicked(buttons[1], &TWexoSpeedButton::OnClick);
    click(0);
    EXPECT_EQ(downs(), (std::vector<bool>{true, false, false}));
    click(1);
    EXPECT_EQ(downs(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(buttons[0]->State(), TButtonState::bsUp);
    // A latched button has a state of its own, apart from bsDown, which holds while the mouse
    // presses it.
    EXPECT_EQ(buttons[1]->State(), TButtonState::bsExclusive);
    // Pressing the latched one again leaves it down, but it still clicks.
    click(1);
    EXPECT_EQ(downs(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(buttons[1]->State(), TButtonState::bsExclusive);
    EXPECT_EQ(clicked.count(), 2);
}

// The counterpart of the test above: once all may be up, a second click on the latched button
// releases it. Setting the option on one button has to reach the others, or the group would behave
// differently from button to button.
TEST_F(SpeedButtonGroup, AllUpLetsTheLatchedOneGo)
{
    buttons[2]->SetAllowAllUp(true); // tells the whole group
    EXPECT_TRUE(buttons[0]->AllowAllUp());
    click(2);
    EXPECT_EQ(downs(), (std::vector<bool>{false, false, true}));
    click(2);
    EXPECT_EQ(downs(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(buttons[2]->State(), TButtonState::bsUp);
}

// SetDown follows the same rules as a click. Latching button 2 releases button 0, and the last one
// down cannot be let go while the group does not allow all up.
TEST_F(SpeedButtonGroup, SettingDownFromCodeReleasesTheOthers)
{
    buttons[0]->SetDown(true);
    buttons[2]->SetDown(true);
    EXPECT_EQ(downs(), (std::vector<bool>{false, false, true}));
    buttons[2]->SetDown(false); // not allowed: the group may not be all up
    EXPECT_TRUE(buttons[2]->Down());
}

int colourDistance(QRgb a, QRgb b)
{
    // The sum of the three channel differences: 0 for equal colours, 765 between black and white.
    // The limits below are on this scale.
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

TEST_F(SpeedButtonGroup, LatchedButtonStandsOutFromItsNeighbours)
{
    const QColor accent = buttons[0]->palette().color(QPalette::Highlight);
    // Both styles go through the same checks, because a flat button is drawn differently but must
    // still show that it is latched.
    for (const bool flat : {false, true}) {
        for (TWexoSpeedButton* button : buttons) {
            button->SetFlat(flat);
            button->SetCaption(QStringLiteral("Mid"));
        }
        buttons[1]->SetDown(true);
        // Button 0 is up and serves as the reference, with the same size and caption, so that a
        // difference in colour comes from the state.
        const QImage up = buttons[0]->grab().toImage();
        const QImage latched = buttons[1]->grab().toImage();
        tuvo::test::saveScreenshot(buttons[0]->parentWidget()->grab().toImage(),
                                   flat ? QStringLiteral("speedbuttons-flat") : QStringLiteral("speedbuttons"));
        // The face beside the caption: clearly another colour than that of a button that is up.
        const QPoint face(6, 11);
        // The point 6, 11 is halfway down and left of the centred caption, so no letter gets into
        // the comparison.
        EXPECT_GT(colourDistance(latched.pixel(face), up.pixel(face)), 90) << "flat " << flat;
        // A frame in the selection colour all round.
        for (const QPoint edge : {QPoint(30, 0), QPoint(30, 21), QPoint(0, 11), QPoint(59, 11)}) {
            // The four points are the middles of the sides; 59 and 21 are the last column and row
            // of a 60 by 22 button. A distance below 60 leaves room for blending with the accent
            // colour.
            EXPECT_LT(colourDistance(latched.pixel(edge), accent.rgb()), 60)
                << "flat " << flat << " at " << edge.x() << "," << edge.y();
        }
        // Shaded along the top inside the frame: pressed in.
        EXPECT_LT(qGray(latched.pixel(30, 1)), qGray(latched.pixel(30, 4)) - 10) << "flat " << flat;
        buttons[0]->SetDown(true); // releases the latched one for the next round
        // Grabbed again after the release: the latched look has to go with the state, not linger
        // until the next mouse event.
        EXPECT_GT(colourDistance(buttons[1]->grab().toImage().pixel(face), latched.pixel(face)), 90);
    }
}

TEST(SpeedButton, WithoutAGroupNeverStaysDown)
{
    TWexoSpeedButton button;
    // No group index is set here, so there is nothing to latch in, and the call has no effect.
    button.SetDown(true);
    EXPECT_FALSE(button.Down());
}

TEST(SpeedButton, PressDragOutReleaseClicksNothing)
{
    QWidget parent;
    parent.resize(200, 100);
    auto* button = new TWexoSpeedButton(&parent);
    button->setGeometry(10, 10, 60, 22);
    button->SetGroupIndex(1);
    parent.show();
    QSignalSpy clicked(button, &TWexoSpeedButton::OnClick);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(30, 11));
    EXPECT_EQ(button->State(), TButtonState::bsDown);
    // QTest::mouseMove cannot say that a button is held, so the move is built by hand with the
    // left button down. Without that it would be a plain hover, not a drag.
    QMouseEvent out(QEvent::MouseMove, QPointF(100, 60), button->mapToGlobal(QPointF(100, 60)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &out);
    // Dragging out takes the pressed look back at once, before the release. The release outside
    // then neither clicks nor latches the button, although it belongs to a group.
    EXPECT_EQ(button->State(), TButtonState::bsUp);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(100, 60));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_FALSE(button->Down());
    EXPECT_EQ(button->State(), TButtonState::bsUp);
}

TEST(SpeedButton, DisabledButtonIgnoresTheMouse)
{
    TWexoSpeedButton button;
    button.resize(60, 22);
    button.setEnabled(false);
    button.show();
    QSignalSpy clicked(&button, &TWexoSpeedButton::OnClick);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(30, 11));
    EXPECT_EQ(clicked.count(), 0);
}

TEST(SpeedButton, GlyphOnlyLeftAlignedWithArrow)
{
    TWexoSpeedButton button;
    button.resize(30, 22);
    QImage strip(16, 16, QImage::Format_ARGB32);
    strip.fill(Qt::black);
    button.SetGlyph(strip);
    button.SetHasDropdownArrow(true);
    // The area inside a frame of one pixel, here 28 by 20.
    const QRect content = button.rect().adjusted(1, 1, -1, -1);
    const ButtonLayoutResult layout = button.layoutFor(content, {});
    // As far from the left edge as from the top.
    EXPECT_EQ(layout.glyphPos.x(), layout.glyphPos.y());
    // The empty caption starts right of the picture; the arrow follows 3 pixels on.
    EXPECT_EQ(layout.textBounds.left(), layout.glyphPos.x() + 16);
    // With no caption the text rectangle is still placed, but has no width.
    EXPECT_EQ(layout.textBounds.width(), 0);
}

TEST(SpeedButton, RightJustifiedKeepsTheCentredLayout)
{
    TWexoSpeedButton button;
    button.resize(120, 22);
    button.SetCaption(QStringLiteral("Width"));
    button.SetAlignment(TAlignment::taRightJustify);
    const QRect content = button.rect().adjusted(1, 1, -1, -1);
    const ButtonLayoutResult layout = button.layoutFor(content, {});
    // The content reaches from column 1 to 118. The left side is the free space before the text,
    // the right side that after it: text from 40 to 79 leaves 39 on both. Real right alignment
    // would leave far less on the right.
    EXPECT_LE(std::abs((layout.textBounds.left() - 1) - (119 - layout.textBounds.right() - 1)), 1);
}

// A value out of range ends at the nearest allowed one: 7 glyphs become 4 and a margin of -2
// becomes -1.
TEST(SpeedButton, RefusedValues)
{
    TWexoSpeedButton button;
    button.SetNumGlyphs(7);
    EXPECT_EQ(button.NumGlyphs(), 4);
    button.SetMargin(-2);
    EXPECT_EQ(button.Margin(), -1);
    button.SetMargin(3);
    EXPECT_EQ(button.Margin(), 3);
}

TEST(SpeedButton, FlatButtonIsHotUnderThePointer)
{
    QWidget parent;
    parent.resize(200, 100);
    auto* button = new TWexoSpeedButton(&parent);
    button->setGeometry(10, 10, 30, 22);
    button->SetFlat(true);
    parent.show();
    EXPECT_FALSE(button->IsHot());
    // The positions are the same point seen from the button, the parent and the screen; the button
    // is at 10, 10, so 5, 5 becomes 15, 15. The event is sent directly, so the test does not
    // depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), button->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(button, &enter);
    EXPECT_TRUE(button->IsHot());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->IsHot());
}

} // namespace
} // namespace tuvo
