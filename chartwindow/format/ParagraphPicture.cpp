/*
 * Works out where the lines of the paragraph picture and its rulers go, as plain coordinates, and
 * paints nothing. Height, text lines and ruler marks take their paddings through the same cap, so
 * they agree when given the same shape. The indent functions keep the kind in the sign of one
 * number.
 */
#include "chartwindow/format/ParagraphPicture.h"

#include <algorithm>
#include <cstdlib>

namespace tuvo {

namespace {

int shown(int padding)
{
    return std::min(padding, kPaddingShown);
}

} // namespace

int ParagraphPictureHeight(const TParagraphShape& s)
{
    // Thirteen lines three pixels apart reach from row 0 to row 36, which makes 37 rows.
    return shown(s.top) + 37 + shown(s.bottom);
}

std::vector<QLine> ParagraphLines(const TParagraphShape& s, int width)
{
    const int bl = shown(s.left);
    const int br = shown(s.right);
    // With width 200 and no paddings the first line is 175 long, and the next ones 165, 170, 155,
    // 77 and 144.
    int length = width - bl - br - 25;
    // Each line's length from the one before: a ragged paragraph.
    const auto steps = [](int previous, int line) {
        switch (line) {
        case 1:
            return previous - 10;
        case 5:
        case 10:
            return 2 * previous - 10;
        case 2:
        case 6:
        case 11:
            return previous + 5;
        case 3:
        case 7:
        case 12:
            return previous - 15;
        case 4:
        case 9:
            return previous / 2;
        case 8:
            return previous - 40;
        default:
            return previous;
        }
    };
    std::vector<QLine> lines;
    int y = shown(s.top);
    for (int line = 0; line < 13; ++line) {
        if (line > 0)
            length = steps(length, line);
        // Centred with width 200, paddings 10 and 20 and length 145, the spare 25 is halved to 12
        // and x is 22.
        int x = s.align == TParagraphShape::Left    ? bl
                : s.align == TParagraphShape::Right ? width - br - length
                                                    : bl + (width - length - bl - br) / 2;
        if (s.indent < 0 && line == 0)
            x += -s.indent;
        else if (s.indent > 0 && line > 0)
            x += shown(s.indent);
        lines.emplace_back(x, y, x + length, y);
        y += 3;
    }
    return lines;
}

std::vector<QLine> HorizontalRulerLines(const TParagraphShape& s, int width)
{
    const int left = 28 + shown(s.left);
    const int right = width - 16 - shown(s.right);
    return {QLine(28, 1, 28, 20), QLine(left, 20, left, 0), QLine(width - 16, 1, width - 16, 20),
            QLine(right, 20, right, 0)};
}

std::vector<QLine> VerticalRulerLines(const TParagraphShape& s, int height)
{
    // The picture starts at row 18, so its last row is height + 17: height 57 puts the outer marks
    // at 18 and 74.
    const int top = 18 + shown(s.top);
    const int bottom = height + 17 - shown(s.bottom);
    return {QLine(0, 18, 30, 18), QLine(0, top, 30, top), QLine(0, height + 17, 30, height + 17),
            QLine(0, bottom, 30, bottom)};
}

int IndentAfterChoice(TIndentKind kind, int indent)
{
    switch (kind) {
    case TIndentKind::None:
        return 0;
    case TIndentKind::Hanging:
        // The size survives a change of kind: 8 becomes -8 and back. None drops it, so the next
        // choice starts at 15.
        return indent == 0 ? kDefaultIndent : std::abs(indent);
    case TIndentKind::FirstLine:
        return indent == 0 ? -kDefaultIndent : -std::abs(indent);
    }
    return indent;
}

TIndentKind IndentKindOf(int indent)
{
    return indent == 0 ? TIndentKind::None : indent < 0 ? TIndentKind::FirstLine : TIndentKind::Hanging;
}

} // namespace tuvo
