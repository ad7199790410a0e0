/*
 * Holds the fixed tables from which the lines and distances dialogs build their controls, and the
 * two functions that turn a distance into box margins and back. The tables are built at the first
 * call and shared by reference afterwards, so callers may keep references to entries. A distance
 * has no storage of its own: reading takes one margin of a basic frame, writing sets that margin
 * throughout the area's contents. Both switches must therefore name the same margin for a field.
 */
#include "chartwindow/format/LineAndDistanceValues.h"

#include "layout/contents/RenderContents.h"

#include <algorithm>

namespace tuvo {

// The position is the value: index 7 is captioned 0.8 mm and lineWidthOfEntry(7) gives 8 tenths.
// Hidden entries keep their place for that reason; removing one would shift every width after it.
const std::array<TLineWidthEntry, 16>& lineWidthEntries()
{
    static const std::array<TLineWidthEntry, 16> entries = {{
        {"0.1 mm", true},
        {"0.2 mm", true},
        {"0.3 mm", true},
        {"0.4 mm  1/64 in", false},
        {"0.5 mm", true},
        {"0.6 mm", false},
        {"0.7 mm", false},
        {"0.8 mm  1/32 in", true},
        {"0.9 mm", false},
        {"1.0 mm", false},
        {"1.1 mm", false},
        {"1.2 mm  3/64 in", true},
        {"1.3 mm", false},
        {"1.4 mm", false},
        {"1.5 mm", false},
        {"1.6 mm  1/16 in", true},
    }};
    return entries;
}

// The colours are member pointers, so the table fits any TRenderConnector. The lines dialog relies
// on the order: partnership colours at 0 to 4, children's from 5 on.
const std::array<TConnectorColorDef, 8>& connectorColors()
{
    static const std::array<TConnectorColorDef, 8> colors = {{
        {&TRenderConnector::linecolorMarried, 8121, true},
        {&TRenderConnector::linecolorDivorced, 8123, true},
        {&TRenderConnector::linecolorUnmarried, 8122, true},
        {&TRenderConnector::linecolorMarriageUnknown, 8120, true},
        {&TRenderConnector::linecolorMarriageUnsecured, 8124, true},
        {&TRenderConnector::linecolorChild, 8131, false},
        {&TRenderConnector::linecolorAdopted, 8151, false},
        {&TRenderConnector::linecolorChildUnsecured, 8124, false},
    }};
    return colors;
}

const std::array<TDistanceFieldDef, 5>& distanceFields()
{
    static const std::array<TDistanceFieldDef, 5> fields = {{
        {TDistanceField::SpaceI, "SpaceI", 0, 100},
        {TDistanceField::IndiMarginTop, "IndiMarginTop", 0, 100},
        {TDistanceField::IndiMarginBottom, "IndiMarginBottom", -10, 100},
        {TDistanceField::MarriageMarginTop, "MarriageMarginTop", 0, 100},
        {TDistanceField::MarriageMarginBottom, "MarriageMarginBottom", 0, 100},
    }};
    return fields;
}

int DistanceValue(TRenderSettings& layout, TDistanceField field)
{
    const TRenderFrame& indi = layout.IndiContents().basicframe;
    const TRenderFrame& fam = layout.MarriageContents().basicframe;
    switch (field) {
    case TDistanceField::SpaceI:
        // The left margin stands for both sides, because SetDistance writes the same value left
        // and right.
        return indi.FMarginLeft;
    case TDistanceField::IndiMarginTop:
        return indi.FMarginTop;
    case TDistanceField::IndiMarginBottom:
        return indi.FMarginBottom;
    case TDistanceField::MarriageMarginTop:
        return fam.FMarginTop;
    case TDistanceField::MarriageMarginBottom:
        return fam.FMarginBottom;
    }
    return 0;
}

void SetDistance(TRenderSettings& layout, TDistanceField field, int value)
{
    // The limits come from the field's table entry: -25 becomes -10 for IndiMarginBottom but 0 for
    // MarriageMarginBottom.
    for (const TDistanceFieldDef& def : distanceFields())
        if (def.field == field)
            value = std::clamp(value, def.minimum, def.maximum);
    switch (field) {
    case TDistanceField::SpaceI:
        SetAllLeftMargins(layout.IndiContents(), value);
        SetAllRightMargins(layout.IndiContents(), value);
        break;
    case TDistanceField::IndiMarginTop:
        SetAllTopMargins(layout.IndiContents(), value);
        break;
    case TDistanceField::IndiMarginBottom:
        SetAllBottomMargins(layout.IndiContents(), value);
        break;
    case TDistanceField::MarriageMarginTop:
        SetAllTopMargins(layout.MarriageContents(), value);
        break;
    case TDistanceField::MarriageMarginBottom:
        SetAllBottomMargins(layout.MarriageContents(), value);
        break;
    }
}

} // namespace tuvo
