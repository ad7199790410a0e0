#pragma once

#include "platform/Color.h"

#include <QImage>

// A sheet of the built-in decorative frames, colourised, one row per frame, each in a wide,
// a square and a tall box on a chequered ground (which shows where a frame is transparent):
// for looking at the drawings and at colourising.
namespace tuvo {

// The boxes of one row, left to right, in pixels from the row's top-left corner.
inline constexpr int kFrameSheetRowHeight = 130;
QImage DrawFrameSheet(TColor fill, TColor line);

} // namespace tuvo
