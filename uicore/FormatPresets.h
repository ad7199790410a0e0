#pragma once

#include "uicore/ChartWindowPort.h"
#include "uicore/SelectionValues.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// The ready-made looks of the ribbon's Format page, as data in one place: the box styles of
// the box gallery, the gradient and shadow directions, the border widths, the content
// presets and the conditional formats. The commands look a preset up and hand it to the
// chart window; the command states match the selection against the same tables.
namespace tuvo {

class TRenderFont;
class TRenderFrame;

// A colour written as #RRGGBB, in the program's colour order.
constexpr TColor htmlColor(std::uint32_t rgb)
{
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// ---- box styles -------------------------------------------------------------------------

// The box gallery: 13 rows of 7, entry 7 * row + column. Entry 0 is never applied.
inline constexpr int kBoxGalleryColumns = 7;
inline constexpr int kBoxGalleryCount = 91;
const std::array<TFrameStylePreset, kBoxGalleryCount>& BoxGallery();
// Gives the box the whole style: a preset without fill clears fill, gradient and picture;
// a tinted picture takes the border colour as its tint and hides the border line.
void applyFrameStylePreset(TRenderFrame& frame, const TFrameStylePreset& preset);
// The last box style the selection matches, or none.
std::optional<int> matchBoxStyle(const TSelectionValues& selection);

// ---- gradients and shadows --------------------------------------------------------------

// The direction a gallery command's caption names: the second character of a two-letter
// caption starting with letter, else 5 (the centre, which sets no direction).
int directionFromCaption(const QString& caption, QChar letter);
// The gradient angle of a direction 1 to 9 (laid out as a numeric keypad); none for 5.
std::optional<int> gradientAngleOfDirection(int direction);
// The shadow offset of a direction, in millimetres (positive y downwards).
struct TShadowOffset {
    float x = 0, y = 0;
};
TShadowOffset shadowOffsetOfDirection(int direction);
inline constexpr float kSoftShadowBlur = 0.5f;
inline constexpr float kPresetShadowAlpha = 0.5f;
// The galleries show directions 7 8 9 / 4 5 6 / 1 2 3: the direction of an item.
int keypadDirection(int item);
// The gallery item that shows the angle or the offset, or none.
std::optional<int> gradientGalleryItem(double angle);
std::optional<int> shadowGalleryItem(double xmm, double ymm);
// A shadow as the hard or the soft shadow gallery makes it.
bool isHardShadow(const TSelectionValues& selection);
bool isSoftShadow(const TSelectionValues& selection);

// The gradient dialog's angle field as whole degrees; 0 when it holds no number.
int gradientAngleFromField(const QString& text);

// ---- border widths ----------------------------------------------------------------------

struct TBorderWidthDef {
    const char* action;
    const char* caption;
    float width;      // tenths of a millimetre
    double threshold; // the entry is checked above this width
};
const std::array<TBorderWidthDef, 9>& borderWidths();
// The entry the width checks: the last whose threshold it exceeds, or none.
std::optional<int> borderWidthEntry(double width);

// ---- the gallery commands ---------------------------------------------------------------

// The commands of one 3 x 3 gallery, in item order; prefix + keypad direction, the centre
// one named by centre.
struct TDirectionGalleryDef {
    const char* gallery;
    const char* prefix; // "FormatBoxLightGradient"
    const char* centre; // the centre item's command
    const char* letter; // the caption's letter
};
const std::array<TDirectionGalleryDef, 4>& directionGalleries();
// The command of an item (0 to 8) of a direction gallery.
QString directionCommand(const TDirectionGalleryDef& gallery, int item);
// The caption of that command: letter and direction, the centre one its own.
QString directionCaption(const TDirectionGalleryDef& gallery, int item);

// ---- content presets --------------------------------------------------------------------

// A command that fills an area with a preset, or (preset nullptr) edits the area's contents.
struct TContentPresetCommand {
    const char* action;
    int caption;
    const char* area;
    const char* preset;
};
const std::vector<TContentPresetCommand>& contentPresetCommands();

// ---- conditional formats ----------------------------------------------------------------

// The condition that holds for the i-th of k equal runs of ancestor numbers in the person's
// generation (the father's side first).
QString lineageCondition(int k, int i);

// What a preset sets on a box or a text style; an empty part is left as it is.
struct TFrameChange {
    std::optional<bool> fill, line, gradient, picture, colorize;
    std::optional<TColor> fillcolor, linecolor;
    std::optional<float> linewidth;
    QString picturename; // empty: unchanged
};
struct TFontChange {
    std::optional<TColor> color;
    std::optional<bool> bold;
};
template <typename Change> struct TConditionalRule {
    QString condition;
    Change change;
};
// A one-click conditional format: the basic box or text style, then one rule per condition,
// each a copy of the basic one with its change.
struct TFrameConditionalPreset {
    const char* action;
    TFrameChange basic;
    std::vector<TConditionalRule<TFrameChange>> rules;
    bool needsAncestorNumbers = false;
};
struct TFontConditionalPreset {
    const char* action;
    TFontChange basic;
    std::vector<TConditionalRule<TFontChange>> rules;
};
const std::vector<TFrameConditionalPreset>& frameConditionalPresets();
const std::vector<TFontConditionalPreset>& fontConditionalPresets();

// Applies the parts a change sets.
void applyFrameChange(TRenderFrame& frame, const TFrameChange& change);
void applyFontChange(TRenderFont& font, const TFontChange& change);

} // namespace tuvo
