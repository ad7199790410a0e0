#pragma once

#include "layout/template/RenderSettings.h"
#include "platform/Color.h"

#include <QString>

#include <vector>

// What the commands of the format dialogs write into one box or one text style. The
// dialogs run a command over every target of a row and then lay the chart out again.
namespace tuvo {

// ---- boxes ---------------------------------------------------------------------------------

// The default gradient colour of a light or dark gradient on a white or unfilled box.
inline constexpr TColor kGradientBlue = 0xBD814F; // #4F81BD
void SetFillColor(TRenderFrame& f, TColor color);
void SetTransparent(TRenderFrame& f);
// A gradient gallery entry: direction 1 to 9 (keypad), towards white or black.
void SetGalleryGradient(TRenderFrame& f, int direction, bool dark);
void SetNoGradient(TRenderFrame& f);
// The gradient dialog's values; the fill switch stays as it is.
void SetGradientDetails(TRenderFrame& f, TColor color1, TColor color2, int angle);
void SetBorderColor(TRenderFrame& f, TColor color);
void SetNoBorder(TRenderFrame& f);
void SetBorderWidth(TRenderFrame& f, float width);
// A shadow gallery entry: direction 1 to 9, soft with a blur of half a millimetre.
void SetGalleryShadow(TRenderFrame& f, int direction, bool soft);
// A colour for the shadow; a box without one gets a hard shadow 2 mm right and down.
void SetShadowColor(TRenderFrame& f, TColor color);
void SetNoShadow(TRenderFrame& f);

// The values the shadow dialog starts from: the first shadowed target's, else offsets of
// 1 mm, a blur of 0.5 mm, opacity 0.5 and black; clNone as colour when the shadowed
// targets differ in colour.
struct TShadowValues {
    float xmm = 1, ymm = 1, gaussmm = 0.5f, alpha = 0.5f;
    TColor color = 0;
};
TShadowValues ShadowStart(const std::vector<TRenderFrame*>& targets);
// The gradient dialog's start: the first target's colours and angle, else #4F81BD to
// white at 0 degrees.
struct TGradientValues {
    TColor color1 = kGradientBlue, color2 = 0xFFFFFF;
    int angle = 0;
};
TGradientValues GradientStart(const std::vector<TRenderFrame*>& targets);

// The shadow dialog's fields. A field that holds no number counts as 0; the blur stays
// within 0 to 5 mm. A box without a shadow first takes the slider's opacity.
enum class TShadowField { X, Y, Blur };
void SetShadowField(TRenderFrame& f, TShadowField field, const QString& text, int sliderPercent);
void SetShadowOpacity(TRenderFrame& f, int percent);
void SetShadowDetailColor(TRenderFrame& f, TColor color, int sliderPercent);
// A number as the shadow dialog shows it.
QString ShadowFieldText(float value);

// ---- text styles ---------------------------------------------------------------------------

// Style flags: 1 bold, 2 italic, 4 underline.
void SetStyleFlag(TRenderFont& f, TFontStyles flag, bool on);
// A script toggle: down gives its script, up the normal one.
void SetScript(TRenderFont& f, TFontScript script, bool down);
// A size text: whole points, 9 when it is no whole number.
int FontSizeFromText(const QString& text);

} // namespace tuvo
