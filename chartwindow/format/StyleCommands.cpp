/*
 * Turns single format choices into field values of one box or one text style, without any layout
 * or drawing. Shadow, fill, gradient and border each have a switch apart from their values, so
 * switching one off keeps its colours and sizes for later. The shadow dialog reads its start
 * values here, and its edits come back as text in the same locale that formatted them.
 */
#include "chartwindow/format/StyleCommands.h"

#include "uicore/FormatPresets.h"

#include <QLocale>

#include <algorithm>

namespace tuvo {

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlackColor = 0;

// A number in the user's format, or 0.
float fieldValue(const QString& text)
{
    bool ok = false;
    // With a locale that uses a decimal comma, "1,5" reads as 1.5; text that does not parse falls
    // to 0.
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? float(value) : 0.0f;
}

// A box without a shadow takes the dialog's opacity before its shadow is switched on.
void switchShadowOn(TRenderFrame& f, int sliderPercent)
{
    // The test must come before the switch is set. Otherwise the box would keep an old opacity
    // that differs from the slider the user sees.
    if (!f.shadow)
        f.shadowalpha = float(sliderPercent) / 100.0f;
    f.shadow = true;
}

} // namespace

void SetFillColor(TRenderFrame& f, TColor color)
{
    f.fill = true;
    f.fillcolor = color;
}

void SetTransparent(TRenderFrame& f)
{
    f.fill = f.gradient = f.picture = false;
}

void SetGalleryGradient(TRenderFrame& f, int direction, bool dark)
{
    // Reads the old fill switch, so it must run before fill is set. An own colour other than white
    // stays as the gradient's start.
    if (f.fillcolor == kWhite || !f.fill)
        f.fillcolor = kGradientBlue;
    f.fill = true;
    f.gradient = true;
    // The gradient takes the place of a picture fill, so the colorize switch and the picture file
    // go.
    f.colorize = false;
    f.SetPicFile(QString());
    f.gradientcolor = dark ? kBlackColor : kWhite;
    f.gradientangle = gradientAngleOfDirection(direction).value_or(0);
}

void SetNoGradient(TRenderFrame& f)
{
    f.gradient = false;
}

void SetGradientDetails(TRenderFrame& f, TColor color1, TColor color2, int angle)
{
    f.fillcolor = color1;
    f.gradientcolor = color2;
    f.gradientangle = angle;
    f.gradient = true;
}

void SetBorderColor(TRenderFrame& f, TColor color)
{
    // A colorized box takes the colour but keeps its line switch as it was.
    if (!f.colorize)
        f.line = true;
    f.linecolor = color;
}

void SetNoBorder(TRenderFrame& f)
{
    f.line = false;
}

void SetBorderWidth(TRenderFrame& f, float width)
{
    f.linewidth = width;
    // Width 0 hides the border, and a positive width brings it back.
    f.line = width > 0;
}

void SetGalleryShadow(TRenderFrame& f, int direction, bool soft)
{
    // All shadow values are overwritten, so a gallery entry looks the same whatever shadow the box
    // had before.
    const TShadowOffset offset = shadowOffsetOfDirection(direction);
    f.shadow = true;
    f.shadowcolor = kBlackColor;
    f.shadowxmm = offset.x;
    f.shadowymm = offset.y;
    f.shadowgaussmm = soft ? kSoftShadowBlur : 0.0f;
    f.shadowalpha = kPresetShadowAlpha;
}

void SetShadowColor(TRenderFrame& f, TColor color)
{
    // A shadow that is already on keeps its offsets, blur and opacity and changes colour only.
    if (!f.shadow) {
        f.shadow = true;
        f.shadowxmm = 2;
        f.shadowymm = 2;
        f.shadowgaussmm = 0;
        f.shadowalpha = kPresetShadowAlpha;
    }
    f.shadowcolor = color;
}

void SetNoShadow(TRenderFrame& f)
{
    f.shadow = false;
}

TShadowValues ShadowStart(const std::vector<TRenderFrame*>& targets)
{
    TShadowValues values;
    bool first = true;
    for (const TRenderFrame* f : targets) {
        if (!f->shadow)
            continue;
        if (first) {
            values = {f->shadowxmm, f->shadowymm, f->shadowgaussmm, f->shadowalpha, f->shadowcolor};
            first = false;
        } else if (f->shadowcolor != values.color) {
            // Once the colour is clNone, a later target with an ordinary colour differs from it
            // too, so the mixed state stays.
            values.color = clNone;
        }
    }
    return values;
}

TGradientValues GradientStart(const std::vector<TRenderFrame*>& targets)
{
    if (targets.empty())
        return {};
    const TRenderFrame& f = *targets.front();
    return {f.fillcolor, f.gradientcolor, int(f.gradientangle)};
}

void SetShadowField(TRenderFrame& f, TShadowField field, const QString& text, int sliderPercent)
{
    float value = fieldValue(text);
    // A blur of 7 becomes 5 and -1 becomes 0; the offsets keep their sign and size.
    if (field == TShadowField::Blur)
        value = value >= 0 ? std::min(value, 5.0f) : 0.0f;
    switchShadowOn(f, sliderPercent);
    (field == TShadowField::X ? f.shadowxmm : field == TShadowField::Y ? f.shadowymm : f.shadowgaussmm) = value;
}

void SetShadowOpacity(TRenderFrame& f, int percent)
{
    // The slider's opacity is written right below, so no start value is needed. At 0 percent the
    // shadow stays switched on with opacity 0.
    f.shadow = true;
    f.shadowalpha = std::clamp(float(percent) / 100.0f, 0.0f, 1.0f);
}

void SetShadowDetailColor(TRenderFrame& f, TColor color, int sliderPercent)
{
    switchShadowOn(f, sliderPercent);
    f.shadowcolor = color;
}

QString ShadowFieldText(float value)
{
    // Seven significant digits hide the noise of widening a float: 0.1f shows as 0.1, not
    // 0.1000000015.
    return QLocale().toString(double(value), 'g', 7);
}

void SetStyleFlag(TRenderFont& f, TFontStyles flag, bool on)
{
    // Other flags stay: style 3 with flag 1 off leaves 2.
    f.style = on ? TFontStyles(f.style | flag) : TFontStyles(f.style & ~flag);
}

void SetScript(TRenderFont& f, TFontScript script, bool down)
{
    f.script = down ? script : normalscript;
}

int FontSizeFromText(const QString& text)
{
    bool ok = false;
    // "12" gives 12, while "10.5" is no whole number and gives 9.
    const int size = text.trimmed().toInt(&ok);
    return ok ? size : 9;
}

} // namespace tuvo
