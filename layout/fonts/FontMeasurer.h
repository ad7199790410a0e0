#pragma once

#include "platform/TextMeasurer.h"

// Measures texts with the font service's metrics: the widths the PDF writer puts into
// /Widths, scaled to whole pixels of a device.
namespace tuvo {

class FontService;

class FontMeasurer final : public TextMeasurer {
public:
    // pixelsPerPoint: 1 measures in points; a 300 dpi canvas passes 300 / 72.
    explicit FontMeasurer(FontService& service, double pixelsPerPoint = 1.0);

    int textWidth(const FontSpec& font, QStringView text) const override;
    // The face's ascent plus descent.
    int textHeight(const FontSpec& font, QStringView text) const override;
    // The face's ascent as the Windows text metrics give it.
    int ascent(const FontSpec& font) const override;
    bool isSymbolic(const FontSpec& font) const override;
    QString shownText(const FontSpec& font, QStringView text) const override;
    MeasuredFace measuredFace(const FontSpec& font) const override;
    // The advances added up once, each sum rounded as textWidth rounds the whole part.
    std::vector<int> prefixWidths(const FontSpec& font, QStringView text) const override;

private:
    FontService& service_;
    double pixelsPerPoint_;
};

} // namespace tuvo
