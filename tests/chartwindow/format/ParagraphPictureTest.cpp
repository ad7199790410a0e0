/*
 * Checks the geometry of a small paragraph preview: its height, the ruler marks beside it, and
 * thirteen text lines placed by margins, indent and alignment. Shape values are used as pixels,
 * but the larger ones tested here are cut to 20. The sign of the indent carries its kind, and both
 * the line drawing and the menu rely on that.
 */
#include "chartwindow/format/ParagraphPicture.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(ParagraphPictureTest, PaddingsShowUpToTwentyPixels)
{
    TParagraphShape shape;
    shape.top = 30;
    shape.bottom = 30;
    const int height = ParagraphPictureHeight(shape);
    EXPECT_EQ(height, 77);
    const std::vector<QLine> vertical = VerticalRulerLines(shape, height);
    EXPECT_EQ(vertical[1], QLine(0, 38, 30, 38)); // 20 below the top line
    EXPECT_EQ(vertical[2], QLine(0, 94, 30, 94));
    EXPECT_EQ(vertical[3], QLine(0, 74, 30, 74)); // 20 above the bottom line
    shape.top = 3;
    shape.bottom = 0;
    EXPECT_EQ(ParagraphPictureHeight(shape), 40);

    shape.left = 5;
    shape.right = 40;
    const std::vector<QLine> horizontal = HorizontalRulerLines(shape, 300);
    // The left margin of 5 shows in full, from 28 to 33, while the right one of 40 is cut to 20,
    // from 284 to 264.
    EXPECT_EQ(horizontal, (std::vector<QLine>{QLine(28, 1, 28, 20), QLine(33, 20, 33, 0), QLine(284, 1, 284, 20),
                                              QLine(264, 20, 264, 0)}));
}

TEST(ParagraphPictureTest, LinesFollowAlignmentAndIndent)
{
    TParagraphShape shape;
    shape.left = 10;
    shape.right = 5;
    shape.top = 4;
    const int width = 200; // lines of 160 pixels
    std::vector<QLine> lines = ParagraphLines(shape, width);
    ASSERT_EQ(lines.size(), 13u);
    const int lengths[] = {160, 150, 155, 140, 70, 130, 135, 120, 80, 40, 70, 75, 60};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(lines[std::size_t(i)].dx(), lengths[i]) << i;
        EXPECT_EQ(lines[std::size_t(i)].y1(), 4 + 3 * i);
        EXPECT_EQ(lines[std::size_t(i)].x1(), 10);
    }

    shape.indent = -40; // a first line indented by 40 mm
    lines = ParagraphLines(shape, width);
    EXPECT_EQ(lines[0].x1(), 50);
    EXPECT_EQ(lines[1].x1(), 10);
    shape.indent = 40; // hanging: the rest by at most 20
    lines = ParagraphLines(shape, width);
    EXPECT_EQ(lines[0].x1(), 10);
    EXPECT_EQ(lines[12].x1(), 30);

    shape.indent = 0;
    shape.align = TParagraphShape::Right;
    EXPECT_EQ(ParagraphLines(shape, width)[1].x2(), 195);
    shape.align = TParagraphShape::Center;
    // The 35 spare pixels halve to 17 in integer division, so the line starts at 27.
    EXPECT_EQ(ParagraphLines(shape, width)[1].x1(), 10 + (200 - 150 - 15) / 2);
}

TEST(ParagraphPictureTest, TheIndentMenuTurnsTheKind)
{
    struct Case {
        TIndentKind choice;
        int before, after;
    } cases[] = {
        {TIndentKind::FirstLine, 0, -15}, {TIndentKind::Hanging, -15, 15}, {TIndentKind::Hanging, 0, 15},
        {TIndentKind::FirstLine, 8, -8},  {TIndentKind::Hanging, 8, 8},    {TIndentKind::None, -8, 0},
    };
    // Changing the kind flips the sign and keeps the size, as 8 becomes -8; starting from zero,
    // the size is 15.
    for (const Case& c : cases)
        EXPECT_EQ(IndentAfterChoice(c.choice, c.before), c.after) << c.before;
    EXPECT_EQ(IndentKindOf(-15), TIndentKind::FirstLine);
    EXPECT_EQ(IndentKindOf(3), TIndentKind::Hanging);
    EXPECT_EQ(IndentKindOf(0), TIndentKind::None);
}

} // namespace
} // namespace tuvo
