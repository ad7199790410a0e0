#pragma once

#include "layout/pdf/Bitmap32.h"

#include <optional>

// The soft shadow of a box for a file (PDF, SVG): the box's shape and its text in black,
// blurred, as a grey picture to lay over a rectangle of the shadow colour.
namespace tuvo {

class TMeasureCanvas;
class TRenderFrame;
class TRep;

struct TFileShadow {
    TBitmap32 shadow;    // the blurred shadow in alpha
    double x = 0, y = 0; // mm on the page
    double width = 0, height = 0;
};

// The largest shadow mask made for a file; a larger box gets a coarser shadow.
inline constexpr double kMaxFileShadowPixels = 4.0 * 1024 * 1024;

// Measured at three times the measuring resolution (less for huge boxes); nothing for a
// box without size.
std::optional<TFileShadow> MakeFileShadow(TRep& Rep, const TRenderFrame& frame, TMeasureCanvas* measure,
                                          bool RemoveEmptyLines);

} // namespace tuvo
