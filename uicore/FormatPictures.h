#pragma once

#include "platform/Color.h"

#include <QImage>

// The pictures of the Format page's galleries and menus, drawn by code: the box styles by
// the chart's own frame painter (so a gallery item looks like the box it makes), the
// gradient and shadow directions, and the conditional formats. The format dialogs use them
// too.
namespace tuvo {

class TImageList;
struct TFrameStylePreset;

// A box in the style, centred on a white square of size pixels.
QImage boxStylePicture(const TFrameStylePreset& preset, int size);
// The box gallery's pictures, one per box style, at the list's size.
void fillBoxGalleryImages(TImageList& list);
// A box filled from fill to gradient at the angle (degrees, as the boxes take it).
QImage gradientPicture(TColor fill, TColor gradient, int angle, int size);
// A white box with a black shadow offset by (x, y) millimetres, blurred by blur.
QImage shadowPicture(float xmm, float ymm, float blur, int size);
// The conditional formats, in the order of their commands (0 to 8): by sex (text, fill,
// border), by living (text, fill, border), lines of ancestry in 2, 4 and 8 colours.
QImage conditionalPicture(int index, int size);
inline constexpr int kConditionalPictureCount = 9;

} // namespace tuvo
