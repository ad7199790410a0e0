#pragma once

#include "layout/template/RenderSettings.h"

#include <QString>

#include <array>

// The values the lines and distances dialogs edit in a layout: the connector colours,
// width and corner radius, and the outer margins of the person and partnership boxes
// that space a tree.
namespace tuvo {

// ---- lines ---------------------------------------------------------------------------------

// The width menu: entry i stores i + 1 tenths of a millimetre; only some entries are shown.
struct TLineWidthEntry {
    const char* caption;
    bool shown;
};
const std::array<TLineWidthEntry, 16>& lineWidthEntries();
inline float lineWidthOfEntry(int entry)
{
    return float(entry + 1);
}

// The eight connector colours, with their captions (user texts).
struct TConnectorColorDef {
    TColor TRenderConnector::*color;
    int caption;
    bool partnership; // a partnership line (the children's otherwise)
};
const std::array<TConnectorColorDef, 8>& connectorColors();

// ---- distances -----------------------------------------------------------------------------

enum class TDistanceField {
    SpaceI,
    IndiMarginTop,
    IndiMarginBottom,
    MarriageMarginTop,
    MarriageMarginBottom,
};
struct TDistanceFieldDef {
    TDistanceField field;
    const char* name;
    int minimum, maximum;
};
const std::array<TDistanceFieldDef, 5>& distanceFields();
// The field's value from the layout's basic frames.
int DistanceValue(TRenderSettings& layout, TDistanceField field);
// Writes the value (limited to the field's range) into every box of the field's area, the
// conditional ones included.
void SetDistance(TRenderSettings& layout, TDistanceField field, int value);

} // namespace tuvo
