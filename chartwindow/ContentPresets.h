#pragma once

#include "layout/template/LayoutTypes.h"

#include <QString>

#include <optional>
#include <vector>

// The ready-made contents the ribbon fills a content area with, and the short names by
// which it names the areas. A preset is data: the items in order and the layout flags it
// sets; one routine writes it into a layout.
namespace tuvo {

class TRenderContents;
class TRenderSettings;

// The area of a layout by its short name ("indi", "family", "footer" ...), compared
// exactly; nullptr for any other name.
TRenderContents* GetRendercontentsbyName(const QString& name, TRenderSettings& layout);

// One item of a preset.
struct TPresetItem {
    QString info;           // field path, literal or formula as stored; empty for a line break
    bool linebreak = false; // an unconditional line break (left aligned)
    TRenderAlignment alignment = raLeft;
    int fontsize = 0; // 0: the default size
    bool bold = false;
    QString fontname;          // the item's own face, or empty
    QString prefix;            // an enabled prefix when not empty
    QString prefixfont;        // its face, or empty for the item's
    bool pictureframe = false; // a picture box of 40 x 40 mm of its own
};

// Which output a preset discards and marks modified: the window's own output (the whole
// book in a book window) or the target (the book section shown).
enum class TPresetScope { window, target };

struct TContentPreset {
    bool known = false; // the area runs presets at all
    TPresetScope scope = TPresetScope::target;
    std::vector<TPresetItem> items;
    // Layout flags of the target to set, when given.
    std::optional<bool> familyFrames;
    std::optional<bool> generationHeaders;
    std::optional<bool> sortSubheader; // the first sort key's, when the layout has one
    // A text the user is asked for first (header and footer "USERTITLE"); 0: none.
    int askText = 0;
    // The question starts from the caption of the output's first page (else empty).
    bool askWithCaption = false;
};

// The kinds of outputs a preset looks at: the window's own (for a book the book's kind)
// and the target's.
struct TPresetKinds {
    TGraphType window = gtNone;
    TGraphType target = gtNone;
};

// The alignment preset items get in the target's kind of output.
TRenderAlignment PresetAlignment(TGraphType target);

// The preset for an area name and preset name. userText is what the user entered for a
// preset that asks for text (see askText).
TContentPreset ContentPreset(const QString& area, const QString& preset, TPresetKinds kinds,
                             const QString& userText = QString());

// Appends the preset's items to the (emptied) area and sets its flags in the target's layout.
void ApplyContentPreset(const TContentPreset& preset, TRenderContents& area, TRenderSettings& target);

} // namespace tuvo
