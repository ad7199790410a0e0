#pragma once

#include <QImage>
#include <QPalette>

// Pictures the controls need that no form supplies here: drawn by code, in the colours
// of the current scheme, at the sizes the status bars use.
namespace tuvo {

struct ZoomSliderPictures {
    QImage background;  // empty: the status bar shows through
    QImage minusButton; // 72 × 18, frames normal, disabled, hot, pressed
    QImage plusButton;  // 72 × 18
    QImage indicator;   // 44 × 18, four 11 × 18 frames
};

ZoomSliderPictures standardZoomSliderPictures(const QPalette& palette);

} // namespace tuvo
