#pragma once

#include <QLine>

#include <vector>

// The paragraph dialog's picture of a paragraph, one pixel per millimetre: the paddings
// (each shown up to 20 mm) around thirteen lines of text in the chosen alignment and
// indent, and the two rulers that mark the paddings.
namespace tuvo {

struct TParagraphShape {
    int top = 0, bottom = 0, left = 0, right = 0;
    // Millimetres, the kind in the sign: above 0 the lines after the first are indented,
    // below 0 the first line.
    int indent = 0;
    enum Align { Left, Center, Right } align = Left;
};

inline constexpr int kPaddingShown = 20;
// The picture's height: the top and bottom paddings around 37 pixels of text.
int ParagraphPictureHeight(const TParagraphShape& shape);
// The text lines of a picture width wide, top to bottom.
std::vector<QLine> ParagraphLines(const TParagraphShape& shape, int width);
// The ruler above the picture (width wide) and the one beside it (for a picture height high).
std::vector<QLine> HorizontalRulerLines(const TParagraphShape& shape, int width);
std::vector<QLine> VerticalRulerLines(const TParagraphShape& shape, int height);

// The indent menu: the new indent for a choice, from the current one.
enum class TIndentKind { None, Hanging, FirstLine };
inline constexpr int kDefaultIndent = 15;
int IndentAfterChoice(TIndentKind kind, int indent);
TIndentKind IndentKindOf(int indent);

} // namespace tuvo
