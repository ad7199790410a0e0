#pragma once

#include "uicore/WindowRegistry.h"

#include <QKeySequence>
#include <QString>
#include <vector>

// The main window's commands and its ribbon, as data: one table of actions, bound by name
// from one table of pages, groups and items. Further commands join the action table; the
// ribbon binds whatever the item table names.
namespace tuvo {

// A command. Its hint is the text caption + 1000; icon is its key in the icon map (its own
// name when empty).
struct TActionDef {
    const char* name;
    int caption;                  // text number; 0: a caption the program sets itself
    const char* menuOf = nullptr; // the command whose drop-down lists this one
    const char* group = nullptr;  // checkable commands of one group exclude each other
    bool checkable = false;
    QKeySequence shortcut = {};
    const char* icon = nullptr;
    bool hidden = false; // a hidden entry of its menu
};
const std::vector<TActionDef>& mainActionTable();

// The commands that start an output of one kind (a TGraphType).
struct TOutputKindCommandDef {
    const char* action;
    int kind;
};
const std::vector<TOutputKindCommandDef>& outputKindCommands();

// The commands that open a value index, with the index's mode (1 surnames .. 12 marriage
// types, the order of the value-index window kinds).
struct TValueIndexCommandDef {
    const char* action;
    int mode;
};
const std::vector<TValueIndexCommandDef>& valueIndexCommands();
// The window a value index of that mode opens in.
TWindowKind valueIndexWindowKind(int mode);

// The map gallery's commands, one per map type in the order of the types.
const std::vector<const char*>& mapTypeCommands();

struct TRibbonPageDef {
    const char* name;
    int caption; // 0: the program captions it (the Format page takes the frame's name)
    bool contextual;
};
const std::vector<TRibbonPageDef>& mainRibbonPages();

struct TRibbonGroupDef {
    const char* page;
    const char* name;
    int caption; // 0: none; negative: the text with its "&" removed
    const char* dialogAction = nullptr;
};
const std::vector<TRibbonGroupDef>& mainRibbonGroups();

enum class TRibbonItemKind { Large, Small, Split, Gallery, Combo, Separator };
struct TRibbonItemDef {
    const char* group;
    const char* name; // the action, or the gallery's or combo box's own name
    TRibbonItemKind kind;
    bool beginsRow = false;
    bool showCaption = true;
    int width = 0; // galleries and combo boxes
};
const std::vector<TRibbonItemDef>& mainRibbonItems();

// The headings and galleries of the Start page's output buttons. A heading has a text
// number; a gallery lists the commands of one kind of output.
struct TOutputMenuEntryDef {
    const char* button;
    int heading;         // a heading entry, or 0
    const char* gallery; // a gallery entry, or nullptr
    const char* command; // a command entry, or nullptr
    std::vector<const char*> galleryCommands = {};
    bool hidden = false;
};
const std::vector<TOutputMenuEntryDef>& outputMenuEntries();

// The picture of each output command in its gallery list (charts, reports, books).
struct TGalleryPictureDef {
    const char* action;
    int list; // 0 charts, 1 reports, 2 books
    int index;
};
const std::vector<TGalleryPictureDef>& outputGalleryPictures();

// Collapse orders and galleries set after measuring.
struct TCollapseOrderDef {
    const char* group;
    int order;
};
const std::vector<TCollapseOrderDef>& layoutCollapseOrders();
struct TResizableDef {
    const char* group;
    const char* control;
    int minwidth;
    int maxwidth; // 0: no limit
};
const std::vector<TResizableDef>& resizableGalleries();

} // namespace tuvo
