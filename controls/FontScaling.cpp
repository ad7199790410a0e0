/*
 * Scales whichever size the font carries, trying points first; 10 pixels at a factor of 1.25 round
 * to 13.
 */
#include "controls/FontScaling.h"

#include <algorithm>

namespace tuvo {

QFont ScaledFont(const QFont& font, qreal factor)
{
    QFont scaled = font;
    if (font.pointSizeF() > 0)
        scaled.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, qRound(font.pixelSize() * factor)));
    return scaled;
}

} // namespace tuvo
