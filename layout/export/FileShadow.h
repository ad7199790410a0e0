#pragma once

#include "layout/pdf/Bitmap32.h"

#include <QByteArray>

#include <optional>

// The soft shadow of a box for a file (PDF, SVG): the box's shape and its text in black,
// blurred, as a grey picture to lay over a rectangle of the shadow colour.
namespace tuvo {

class TMeasureCanvas;
class TRenderFrame;
class TRep;

// The box's silhouette before the blur, and where its shadow lies.
struct TFileShadowMask {
    TBitmap32 mask;      // the box's shape and its text in black on white
    double scale = 0;    // pixels per mm
    double margin = 0;   // the white frame around the box, in mm
    double x = 0, y = 0; // the shadow's place on the page, mm, with the margin
    double width = 0, height = 0;
    // What the shadow looks like, apart from its place: the mask's size, a digest of its
    // pixels and the blur. Boxes alike (one size, one frame, texts inside the frame's opaque
    // part) cast the same shadow, which a file keeps once under this key.
    QByteArray key;
};

struct TFileShadow {
    TGrayBitmap8 shadow; // the blurred shadow's alpha: 255 where it is dense
    double x = 0, y = 0; // mm on the page
    double width = 0, height = 0;
};

// The largest shadow mask made for a file; a larger box gets a coarser shadow.
inline constexpr double kMaxFileShadowPixels = 4.0 * 1024 * 1024;

// Measured at three times the measuring resolution (less for huge boxes); nothing for a
// box without size.
std::optional<TFileShadowMask> MakeFileShadowMask(TRep& Rep, const TRenderFrame& frame,
                                                  TMeasureCanvas* measure, bool RemoveEmptyLines);
TFileShadow BlurFileShadow(const TFileShadowMask& mask, const TRenderFrame& frame);
std::optional<TFileShadow> MakeFileShadow(TRep& Rep, const TRenderFrame& frame, TMeasureCanvas* measure,
                                          bool RemoveEmptyLines);

} // namespace tuvo
