#include "layout/fonts/FontMeasurer.h"

#include "layout/fonts/FontKeys.h"
#include "layout/fonts/FontService.h"

#include <cmath>

namespace tuvo {

namespace {

QString keyOf(const FontSpec& font)
{
    return fontKey(font.name, font.style.testFlag(FontStyle::Bold), font.style.testFlag(FontStyle::Italic));
}

int toPixels(double thousandths, double pointSize, double pixelsPerPoint)
{
    return int(std::nearbyint(thousandths * pointSize * pixelsPerPoint / 1000.0));
}

} // namespace

FontMeasurer::FontMeasurer(FontService& service, double pixelsPerPoint)
    : service_(service), pixelsPerPoint_(pixelsPerPoint)
{
}

int FontMeasurer::textWidth(const FontSpec& font, QStringView text) const
{
    return toPixels(double(service_.textWidth(keyOf(font), text)), font.pointSize, pixelsPerPoint_);
}

int FontMeasurer::textHeight(const FontSpec& font, QStringView) const
{
    const FontFace* face = service_.faceForKey(keyOf(font)).face;
    if (!face)
        return 0;
    return toPixels(double(face->ascent() + face->descent()), font.pointSize, pixelsPerPoint_);
}

} // namespace tuvo
