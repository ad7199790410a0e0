#pragma once

#include "platform/Color.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

class QAction;
class QWidget;

// The state of every command of the main window, its contextual pages and its generated
// menus, as a value derived from a TActionContext. Applying a state touches only what
// differs from what the ribbon shows, so a pass over an unchanged program state changes
// nothing.
namespace tuvo {

struct TActionContext;

// What a pass decides about one command; a property left empty is not touched.
struct TActionState {
    std::optional<bool> enabled;
    std::optional<bool> visible;
    std::optional<bool> checked;
    std::optional<QString> caption;
};

// The drop-down of the Start page in which a saved output is listed.
enum class TSavedOutputMenu { None, Charts, Lists, Books };

struct TSavedOutputEntry {
    QString caption;
    TSavedOutputMenu menu = TSavedOutputMenu::None;
};

struct TActionStates {
    // Commands in the order the pass decides them; a name given twice keeps the later state.
    std::vector<std::pair<QString, TActionState>> actions;
    // The contextual pages (Map, Medium, Layout, Format, Tools) and whether each has a tab.
    std::vector<std::pair<QString, bool>> pages;
    // Groups shown or hidden as a whole.
    std::vector<std::pair<QString, bool>> groups;
    // One entry per saved output, in list order (the entry's index is the output's).
    std::vector<TSavedOutputEntry> savedOutputs;
    bool savedOutputsEnabled = false;
    // The Format page's caption while it has a tab.
    QString formatPageCaption;
    // The map gallery's selected item, when the map window exists.
    std::optional<int> mapGalleryIndex;

    // The Format page's widgets, while a chart window is current: the font's name and size
    // (whole points, empty when unknown) and the colours of the swatches.
    struct TFormatWidgets {
        QString fontFace;
        QString fontSize;
        TColor fontColor = clNone, fillColor = clNone, borderColor = clNone, shadowColor = clNone;
    };
    std::optional<TFormatWidgets> formatWidgets;
    // The item each gallery selects (-1: none), and the row the box gallery scrolls to.
    std::vector<std::pair<QString, int>> gallerySelections;
    std::optional<int> boxGalleryRow;
    // The picture of the Contents button: the selected area's frame command's, 105 for none
    // or several.
    int frameContentsIcon = 105;
    std::optional<int> gallerySelection(const QString& name) const;
    // The Layout page's generated parts: the layout gallery is listed again for the family
    // when rebuildGallery is set, and selects the item of layoutGallerySelection (none when
    // empty); the panels are rebuilt whenever a full rebuild is asked (every panel rebuilds
    // too when one of its commands comes or goes). paperMenu is set when the printer changed.
    bool rebuildGallery = false;
    bool rebuildPanels = false;
    QString layoutGalleryFamily;
    std::optional<QString> layoutGallerySelection;
    struct TPaperEntry {
        QString caption;
        int pageSizeId = 0; // QPageSize::PageSizeId
        bool checked = false;
    };
    std::optional<std::vector<TPaperEntry>> paperMenu;
    QString printerDevice;

    const TActionState* action(const QString& name) const;
    std::optional<bool> pageShown(const QString& name) const;
    std::optional<bool> groupShown(const QString& name) const;
    // The saved outputs' heading of a menu is shown (once shown it stays).
    bool favouritesShown(TSavedOutputMenu menu) const;

    void set(const QString& name, const TActionState& state);
};

TActionStates computeActionStates(const TActionContext& context);
// The chart window's part that the Format page shows: frame selection, font, paragraph,
// conditional and box states.
void formatActionStates(const TActionContext& context, TActionStates& states);

// A state that sets only the enabled or only the checked property.
TActionState enabledIf(bool on);
TActionState checkedIf(bool on);
// The state of a command that follows a window's command: its enabled state, and with
// withChecked its checked state too. A window without that command leaves it disabled.
TActionState mirrorOf(QWidget* window, const QString& name, bool withChecked);

// The Layout page's share of the pass (LayoutStates.cpp): layout options, frame selection,
// the gallery's family and selection, the paper menu.
void layoutPageStates(const TActionContext& context, TActionStates& s);

// Brings the action to the state; only differing properties are set. True when anything
// changed.
bool applyActionState(QAction* action, const TActionState& state);

// The page names of the contextual pages, in the order the pass shows them.
inline constexpr std::array<const char*, 5> kContextualPages = {
    "RibbonPageMap", "RibbonPageMedium", "RibbonPageLayout", "RibbonPageFormat", "RibbonPageTools"};

} // namespace tuvo
