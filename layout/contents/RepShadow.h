#pragma once

#include "layout/pdf/Bitmap32.h"

#include <QPoint>
#include <QRect>

namespace tuvo {

// A rep's shadow as blended on screen, with what it was made for: the device's dots per
// mm, the zoom and the part of the box's mask that was visible. Any other view makes a new
// one.
struct TRepShadow {
    double horzdpmm = 0;
    double vertdpmm = 0;
    double zoom = 0;
    QRect part;       // the mask's part, in pixels of the box at this zoom
    QPoint topLeft;   // where the bitmap goes, relative to the page's origin, in its own pixels
    TBitmap32 bitmap; // premultiplied, opacity already applied
    double scale = 1; // its pixels per device pixel: below 1 on a device finer than a shadow needs
};

} // namespace tuvo
