#pragma once

#include "uicore/SelectionValues.h"

// What the selection has in common, for the ribbon's boxes and swatches and for the
// checked states of the window's font actions.
namespace tuvo {

class TChartSelection;

// The paragraph alignment shown as chosen: the first of these that every counted line has.
enum class TSelectedAlignment { none, center, right, left, floatLeft, floatRight };

struct TFontSelectionState {
    QString name; // empty when the fonts differ
    int size = 0; // 0 when they differ
    TColor color = clNone;
    int counted = 0; // fonts of lines without a frame of their own
    // Every counted font has the property (false when none is counted).
    bool bold = false, italic = false, underline = false, subscript = false, superscript = false;
    bool normalcase = false, smallcaps = false, uppercase = false;
    TSelectedAlignment alignment = TSelectedAlignment::center;
};

// Fonts of lines with their own frame are left out: such a line is styled as a box.
TFontSelectionState FontSelectionState(const TChartSelection& selection);
// The font, fill, border and shadow values of the selected frames and fonts.
TSelectionValues SelectionValues(const TChartSelection& selection);

} // namespace tuvo
