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

int FontMeasurer::ascent(const FontSpec& font) const
{
    const FontFace* face = service_.faceForKey(keyOf(font)).face;
    return face ? toPixels(double(face->ascent()), font.pointSize, pixelsPerPoint_) : 0;
}

bool FontMeasurer::isSymbolic(const FontSpec& font) const
{
    const FontFace* face = service_.faceForKey(keyOf(font)).face;
    return face && face->isSymbolic();
}

QString FontMeasurer::shownText(const FontSpec& font, QStringView text) const
{
    return service_.shownText(keyOf(font), text);
}

TextMeasurer::MeasuredFace FontMeasurer::measuredFace(const FontSpec& font) const
{
    const QString key = keyOf(font);
    const FontFace* face = service_.faceForKey(key).face;
    if (!face)
        return {};
    return {face->path(),
            face->index(),
            face->familyName(),
            face->styleName(),
            service_.charFaces(key).mapsSymbols(),
            face->familyNames(),
            face->widthClass()};
}

std::vector<int> FontMeasurer::prefixWidths(const FontSpec& font, QStringView text) const
{
    // The same walk as FontService::textWidth: a pair counts once, a lone surrogate as the
    // replacement character.
    const FontService::CharFaces faces = service_.charFaces(keyOf(font));
    std::vector<int> widths(std::size_t(text.size()));
    qint64 sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // The part that ends inside the pair holds a lone surrogate.
            widths[std::size_t(i)] = toPixels(double(sum + faces.advance(QChar::ReplacementCharacter)),
                                              font.pointSize, pixelsPerPoint_);
            sum += faces.advance(QChar::surrogateToUcs4(unit, text[++i].unicode()));
        } else {
            sum += faces.advance(QChar::isSurrogate(unit) ? char32_t(QChar::ReplacementCharacter)
                                                          : char32_t(unit));
        }
        widths[std::size_t(i)] = toPixels(double(sum), font.pointSize, pixelsPerPoint_);
    }
    return widths;
}

} // namespace tuvo
