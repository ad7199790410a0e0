#pragma once

#include "layout/template/LayoutTypes.h"
#include "platform/Color.h"

#include <QString>

#include <cstdint>
#include <vector>

// Drawing one box (fill or gradient, border, background picture, selection marker) on a
// canvas, its silhouette for shadows, and the gradient on its own (the box dialog's
// preview). Positions and sizes are layout units already multiplied by the zoom; with the
// dots per unit and the whole-pixel offsets they become pixels, each edge rounded from
// the exact sum (halves to even), never a sum of rounded parts.
namespace tuvo {

class Canvas;
class TBitmap32;
class TGrayBitmap8;
class TRenderFrame;

struct FramePlacement {
    int offx = 0, offy = 0;
    double x = 0, y = 0, dx = 0, dy = 0;
    double horzdpmm = 1, vertdpmm = 1;
    double zoom = 1; // scales the border width
};

// Fill, border, picture and (when the box is selected and showselection is set) the
// selection marker, in that order. A box whose pixels do not fit 32-bit numbers is not
// drawn.
void RenderFrame(const TRenderFrame& frame, Canvas& canvas, const FramePlacement& place, bool showselection,
                 const QString& caption, TCaptionOrientation captionorientation);
// The box's silhouette in black with its top-left corner at the canvas origin, on a
// canvas that starts white: the border alone when the box has no fill; a picture's
// transparent parts stay white, so a decorative frame casts a shadow of its own shape.
void RenderFrameMask(const TRenderFrame& frame, Canvas& canvas, double dx, double dy, double horzdpmm,
                     double vertdpmm, double zoom);
// The same on a bitmap of the mask's size, whatever it held (every pixel is written, white
// where there is no silhouette), at dpmm dots per unit both ways: a picture's coverage is
// drawn in the caller's memory, kept from call to call, and written straight into the mask
// (a file's shadows come in boxes of many sizes, each drawn once).
void RenderFrameMask(const TRenderFrame& frame, TBitmap32& mask, double dx, double dy, double dpmm,
                     double zoom, std::vector<std::uint32_t>& memory);
// The density of the shadow that RenderFrameMask on a bitmap of width by height pixels casts
// (ShadowDensity of it): a picture's coverage is taken straight from its drawing, with no mask
// in between; other frames are drawn into scratch.
TGrayBitmap8 RenderFrameDensity(const TRenderFrame& frame, int width, int height, double dx, double dy,
                                double dpmm, double zoom, std::vector<std::uint32_t>& memory,
                                TBitmap32& scratch);
// A linear gradient over the rectangle (right and bottom outside it) from the first
// colour to the second along (-sin a, cos a), y downwards: 0 degrees runs from top to
// bottom, 90 from right to left.
void DrawGradient(Canvas& canvas, int left, int top, int right, int bottom, double angle, TColor first,
                  TColor second);
// The angle brought into (-45, 135] in steps of 180 degrees, and whether the colours
// change places (an odd number of steps).
struct NormalisedAngle {
    double angle;
    bool swapped;
};
NormalisedAngle NormaliseGradientAngle(double angle);
// The light-blue outline around a selected box and its caption tab; x, y, dx, dy in
// units of the dots per unit (offsets included).
void SelectionDots(Canvas& canvas, const QString& caption, TCaptionOrientation captionorientation, double x,
                   double y, double dx, double dy, double horzdpmm, double vertdpmm, double zoom);
// A handle 4 pixels wide and 5 high around (x, y), with the canvas's current pen.
void SelectionDot(Canvas& canvas, double x, double y);

} // namespace tuvo
