#pragma once

#include "platform/Color.h"

#include <QString>

// What the ribbon shows of a chart window's selection: the font, fill, border and shadow
// common to the selected texts and boxes.
namespace tuvo {

// The system's button-face colour: a system colour, not red, green and blue. The shadow
// swatch shows it while no box is selected.
inline constexpr TColor clBtnFace = 0xFF00000F;

// How the selected boxes are filled.
enum TColorSelectionMode {
    csmNone,        // mixed
    csmTransparent, // no box is filled
    csmGradient,
    csmSolid,
    csmImage,
    csmColorizeImage // every box shows a picture tinted with its fill and line colours
};

struct TSelectionValues {
    QString FontName; // empty when the selected fonts differ
    int FontSize = 0; // points; 0 when they differ
    TColor FontColor = clNone;
    TColorSelectionMode FillMode = csmTransparent;
    TColor FillColor = clNone;
    TColor GradientColor = clNone;
    double GradientAngle = 0; // degrees
    TColor BorderColor = clNone;
    double LineWidth = 0; // tenths of a millimetre; -1 when the widths differ
    QString Picture;
    TColor ShadowColor = clBtnFace;
    double ShadowXmm = 0, ShadowYmm = 0, ShadowGaussMM = 0;
    double ShadowAlpha = 0;
    bool operator==(const TSelectionValues&) const = default;
};

} // namespace tuvo
