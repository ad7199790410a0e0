/*
 * Holds the fixed data the main ribbon is made from: commands, pages, groups, items, drop-down
 * contents, gallery pictures and resize settings. Most functions build a function-local static
 * table on the first call and hand out a const reference to it; valueIndexWindowKind computes its
 * result instead. The tables are joined only by name strings: an item names its group, a group
 * names its page, and items, menus and pictures name commands from mainActionTable. A name
 * therefore has to be spelled alike in every table that uses it, since TMainRibbon::action gives
 * null for a name it does not hold.
 */
#include "shell/MainRibbonTables.h"

#include "layout/template/LayoutTypes.h"
#include "uicore/FormatPresets.h"

namespace tuvo {

namespace {

// The border widths and the content presets are tables of their own; their commands follow
// the listed ones.
std::vector<TActionDef> withFormatTables(std::vector<TActionDef> table)
{
    // Each border width becomes a checkable command in the group "borderwidth", shaped like the
    // "align" and "orientation" rows below. The caption number is 0 because the width table
    // supplies only the command name here, and the third field is null, so the row itself names no
    // drop-down.
    for (const TBorderWidthDef& width : borderWidths())
        table.push_back({width.action, 0, nullptr, "borderwidth", true, {}, "BoxBorder"});
    // The presets bring their own caption number and are plain commands, with neither a group nor
    // a check mark. A preset added to contentPresetCommands() gets its command through this loop
    // and needs no row in the list below.
    for (const TContentPresetCommand& preset : contentPresetCommands())
        table.push_back({preset.action, preset.caption, nullptr, nullptr, false, {}, "FormatContentsEdit"});
    // The parameter was taken by value, so the caller's list stays as it was and the extended
    // vector is moved out rather than copied again.
    return table;
}

} // namespace

// Returns all ribbon commands: the listed rows first, then the border widths, then the content
// presets. A command is identified by its name and not by its caption number, because numbers
// repeat: EditMap and MediatoMap both use 1135, and OutputChart and OutputChartWizard both use
// 1400. Renaming a row means changing the item, menu, picture, map, value-index and output-kind
// tables that mention it, as well as the rows here that refer to it.
const std::vector<TActionDef>& mainActionTable()
{
    // The fields are positional: name, caption number, the command whose drop-down holds it, check
    // group, checkable, shortcut, another command of this list, and a hidden flag. Fields left off
    // the end keep their defaults, so setting a late one means writing out those before it.
    // EditDeathCauses, for example, has caption 30960, sits in the drop-down of EditmoreData, has
    // no group, check mark or shortcut, and is hidden. Every row that names a check group is also
    // checkable. Caption 0 means the row has no text number of its own.
    static const std::vector<TActionDef> listed = {
        {"EditNewIndi", 1110},
        {"EditEditIndi", 1111},
        {"EditDeleteIndi", 1112},
        {"EditFindDuplicates", 1115},
        {"EditMergeDuplicates", 1114},
        {"EditLocations", 1130},
        {"EditSources", 1133},
        {"EditNotes", 1131},
        {"EditMedia", 1132},
        {"EditTasks", 1134},
        {"EditMap", 1135},
        {"EditmoreData", 1139},
        // The value indexes, in the drop-down of "more"; three of them are hidden entries.
        {"EditLastNames", 1140, "EditmoreData", nullptr, false, {}, "EditmoreData"},
        {"EditFirstNames", 1141, "EditmoreData", nullptr, false, {}, "EditmoreData"},
        {"EditOccupations", 1142, "EditmoreData", nullptr, false, {}, "EditmoreData"},
        {"EditReligions", 1143, "EditmoreData", nullptr, false, {}, "EditmoreData"},
        {"EditNationalities", 1144, "EditmoreData", nullptr, false, {}, "EditmoreData"},
        {"EditEducation", 1145, "EditmoreData", nullptr, false, {}, "EditmoreData"},
        {"EditTitles", 1146, "EditmoreData", nullptr, false, {}, "EditmoreData"},
        {"EditIslands", 1147, "EditmoreData", nullptr, false, {}, "EditmoreData"},
        {"EditDeathCauses", 30960, "EditmoreData", nullptr, false, {}, "EditmoreData", true},
        {"EditEventTypes", 31250, "EditmoreData", nullptr, false, {}, "EditmoreData"},
        {"EditWitnessRoles", 31251, "EditmoreData", nullptr, false, {}, "EditmoreData", true},
        {"EditMarriageTypes", 31252, "EditmoreData", nullptr, false, {}, "EditmoreData", true},
        {"OutputChart", 1400},
        {"OutputList", 1300},
        {"OutputBook", 1500},
        {"OutputChartWizard", 1400, nullptr, nullptr, false, {}, "OutputChart"},
        {"OutputListWizard", 1300, nullptr, nullptr, false, {}, "OutputList"},
        {"OutputBookWizard", 1500, nullptr, nullptr, false, {}, "OutputBook"},
        {"OutputChartBookmarks", 1602, nullptr, nullptr, false, {}, "LayoutAddBookmark", true},
        {"OutputListBookmarks", 1602, nullptr, nullptr, false, {}, "LayoutAddBookmark", true},
        {"OutputBookBookmarks", 1602, nullptr, nullptr, false, {}, "LayoutAddBookmark", true},
        {"HelpUpdate2", 5797},
        {"ChartAncestors", 1410, nullptr, nullptr, false, {}, "OutputChart"},
        {"ChartAncestorsPage", 1414, nullptr, nullptr, false, {}, "OutputChart"},
        {"ChartDescendants", 1411, nullptr, nullptr, false, {}, "OutputChart"},
        {"ChartHourglass", 1412, nullptr, nullptr, false, {}, "OutputChart"},
        {"ChartHourglassSingleFamily", 1413, nullptr, nullptr, false, {}, "OutputChart"},
        {"ChartHourglassAllRelatives", 1415, nullptr, nullptr, false, {}, "OutputChart"},
        {"ChartCousins", 30871, nullptr, nullptr, false, {}, "OutputChart"},
        {"ReportAncestors", 1310, nullptr, nullptr, false, {}, "OutputList"},
        {"ReportAhnentafel", 1322, nullptr, nullptr, false, {}, "OutputList"},
        {"ReportAncestorsTOL", 1313, nullptr, nullptr, false, {}, "OutputList"},
        {"ReportDescendants", 1319, nullptr, nullptr, false, {}, "OutputList"},
        {"ReportDescendantsOutline", 1311, nullptr, nullptr, false, {}, "OutputList"},
        {"ReportRegister", 1323, nullptr, nullptr, false, {}, "OutputList"},
        {"ReportListOfPersons", 1312, nullptr, nullptr, false, {}, "OutputList"},
        {"ReportPersonalRecordSheet", 1314, nullptr, nullptr, false, {}, "OutputList"},
        {"ReportListOfFamilies", 1320, nullptr, nullptr, false, {}, "OutputList"},
        {"ReportFamilyGroupSheets", 1321, nullptr, nullptr, false, {}, "OutputList"},
        {"ReportFamilyBook", 1316, nullptr, nullptr, false, {}, "OutputList"},
        {"ReportLocations", 1331, nullptr, nullptr, false, {}, "EditLocations"},
        {"ReportSources", 1330, nullptr, nullptr, false, {}, "EditSources"},
        {"ReportTasks", 1332, nullptr, nullptr, false, {}, "EditTasks"},
        {"ReportBirthdays", 1333, nullptr, nullptr, false, {}, "OutputList"},
        {"ReportEvents", 1337, nullptr, nullptr, false, {}, "OutputList"},
        {"BookOfAncestors", 1510, nullptr, nullptr, false, {}, "OutputBook"},
        {"BookOfDescendants", 1520, nullptr, nullptr, false, {}, "OutputBook"},
        {"BookOfPersons", 1530, nullptr, nullptr, false, {}, "OutputBook"},
        // The map types, the items of the map gallery.
        {"MapStandard", 1250, nullptr, nullptr, true, {}, "EditMap"},
        {"MapStandardPlusGrid", 1251, nullptr, nullptr, true, {}, "EditMap"},
        {"MapGoogleMaps1", 1252, nullptr, nullptr, true, {}, "EditMap"},
        {"MapGoogleTopo", 1253, nullptr, nullptr, true, {}, "EditMap"},
        {"MapGoogleSat", 1254, nullptr, nullptr, true, {}, "EditMap"},
        {"MapGoogleSatText", 1255, nullptr, nullptr, true, {}, "EditMap"},
        {"MapSetStandard", 1259, nullptr, nullptr, false, {}, "EditMap"},
        {"MapZoomGrid", 3125, nullptr, nullptr, true, {}, "EditMap"},
        {"MapExportToFile", 1026, nullptr, nullptr, false, {}, "EditMap"},
        {"MapZoomFit", 3122},
        {"MapZoomIn", 3120},
        {"MapZoomOut", 3121},
        {"MediaSlidePrev", 3136},
        {"MediaSlidePlay", 3135, nullptr, nullptr, true},
        {"MediaSlideNext", 3137},
        {"MediaSlideFullscreen", 3123},
        {"MediaSlideSetup", 3138},
        {"MediaPlay", 3130},
        {"MediaPause", 3131},
        {"MediaStop", 3132},
        {"MediaEditMedium", 3124},
        {"MediaMetadata", 3126},
        {"MediatoMap", 1135},
        {"MediaShowPersons", 3127, nullptr, nullptr, true},
        {"LayoutNavigation", 3169, nullptr, nullptr, true},
        {"LayoutAddBookmark", 1601, nullptr, nullptr, false, QKeySequence(Qt::CTRL | Qt::Key_D)},
        {"LayoutBorders", 3139},
        {"LayoutBordersShow", 3140, "LayoutBorders", nullptr, true},
        {"LayoutBordersMinimize", 3970, "LayoutBorders"},
        {"LayoutPageOrientation", 5965},
        {"LayoutPagePortrait", 3972, "LayoutPageOrientation", "orientation", true},
        {"LayoutPageLandscape", 3973, "LayoutPageOrientation", "orientation", true},
        {"-", 0, "LayoutPageOrientation"},
        {"LayoutPageOrientationAuto", 3971, "LayoutPageOrientation", nullptr, true},
        {"LayoutPageSize", 5961},
        {"LayoutManageMenu", 3170},
        {"LayoutSave", 3161, "LayoutManageMenu"},
        {"LayoutManage", 3170, "LayoutManageMenu"},
        {"FormatContentsEdit", 3605},
        {"FormatFontBold", 5611, nullptr, nullptr, true, QKeySequence(Qt::CTRL | Qt::Key_B)},
        {"FormatFontItalic", 5612, nullptr, nullptr, true, QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"FormatFontUnderline", 5613, nullptr, nullptr, true, QKeySequence(Qt::CTRL | Qt::Key_U)},
        {"FormatFontSubscript", 5617, nullptr, nullptr, true},
        {"FormatFontSuperscript", 5618, nullptr, nullptr, true},
        {"FormatFontCase", 5614},
        {"FormatFontColor", 30872},
        {"FormatParagraphAlignLeft", 1950, nullptr, "align", true},
        {"FormatParagraphAlignCenter", 1951, nullptr, "align", true},
        {"FormatParagraphAlignRight", 1952, nullptr, "align", true},
        {"FormatParagraph", 1956},
        {"FormatConditional", 5570},
        {"BoxDesign", 3678},
        {"BoxBorder", 3680},
        {"BoxShadow", 3690},
        {"FrameSelectNone", 3002},

        // The Format page: box and font formats, their gallery commands, conditional formats.
        {"FormatFontColorX", 5626, nullptr, nullptr, false, {}, "FormatFontColor"},
        {"FormatFontCaseNormal", 30770, nullptr, "fontcase", true, {}, "FormatFontCase"},
        {"FormatFontUppercase", 30771, nullptr, "fontcase", true, {}, "FormatFontCase"},
        {"FormatFontSmallCaps", 30772, nullptr, "fontcase", true, {}, "FormatFontCase", true},
        {"BoxTransparent", 3677, nullptr, nullptr, true, {}, "BoxDesign"},
        {"BoxFillColor", 3670, nullptr, nullptr, false, {}, "BoxDesign"},
        {"BoxBackgroundImage", 3675, nullptr, nullptr, false, {}, "BoxDesign"},
        {"BoxGradient", 3671, nullptr, nullptr, false, {}, "BoxDesign"},
        {"FormatBoxGradientOff", 3662, nullptr, nullptr, false, {}, "BoxDesign"},
        {"FormatBoxGradientDetails", 3663, nullptr, nullptr, false, {}, "BoxDesign"},
        {"BoxBorderNone", 5616, nullptr, nullptr, true, {}, "BoxBorder"},
        {"BoxBorderColor", 3681, nullptr, nullptr, false, {}, "BoxBorder"},
        {"BoxBorderWidthMenu", 5604, nullptr, nullptr, false, {}, "BoxBorder"},
        {"BoxShadowOff", 3691, nullptr, nullptr, true, {}, "BoxShadow"},
        {"BoxShadowColorMenu", 5670, nullptr, nullptr, false, {}, "BoxShadow"},
        {"BoxShadowColor", 3695, nullptr, nullptr, false, {}, "BoxShadow"},
        {"BoxShadowDetail", 3694, nullptr, nullptr, false, {}, "BoxShadow"},
        {"FormatConditionalBySexTextColor", 5574, nullptr, nullptr, false, {}, "FormatConditional"},
        {"FormatConditionalBySexFillColor", 5575, nullptr, nullptr, false, {}, "FormatConditional"},
        {"FormatConditionalBySexBorderStyle", 5576, nullptr, nullptr, false, {}, "FormatConditional"},
        {"FormatConditionalByLivingTextStyle", 5581, nullptr, nullptr, false, {}, "FormatConditional"},
        {"FormatConditionalByLivingFillColor", 5582, nullptr, nullptr, false, {}, "FormatConditional"},
        {"FormatConditionalByLivingBorderStyle", 5583, nullptr, nullptr, false, {}, "FormatConditional"},
        {"FormatConditionalByLineage2", 5585, nullptr, nullptr, false, {}, "FormatConditional"},
        {"FormatConditionalByLineage4", 5586, nullptr, nullptr, false, {}, "FormatConditional"},
        {"FormatConditionalByLineage8", 5587, nullptr, nullptr, false, {}, "FormatConditional"},
        {"FormatFontConditional", 5571, nullptr, nullptr, false, {}, "FormatConditional"},
        {"FormatFrameConditional", 5572, nullptr, nullptr, false, {}, "FormatConditional"},
        {"FormatBoxLightGradient1", 0, nullptr, nullptr, false, {}, "BoxDesign"},
        {"FormatBoxLightGradient2", 0, nullptr, nullptr, false, {}, "BoxDesign"},
        {"FormatBoxLightGradient3", 0, nullptr, nullptr, false, {}, "BoxDesign"},
        {"FormatBoxLightGradient4", 0, nullptr, nullptr, false, {}, "BoxDesign"},
        {"FormatBoxLightGradient5dummy", 0, nullptr, nullptr, false, {}, "BoxDesign"},
        {"FormatBoxLightGradient6", 0, nullptr, nullptr, false, {}, "BoxDesign"},
        {"FormatBoxLightGradient7", 0, nullptr, nullptr, false, {}, "BoxDesign"},
        {"FormatBoxLightGradient8", 0, nullptr, nullptr, false, {}, "BoxDesign"},
        {"FormatBoxLightGradient9", 0, nullptr, nullptr, false, {}, "BoxDesign"},
        {"FormatBoxDarkGradient1", 0, nullptr, nullptr, false, {}, "BoxDesign"},
        {"FormatBoxDarkGradient2", 0, nullptr, nullptr, false, {}, "BoxDesign"},
        {"FormatBoxDarkGradient3", 0, nullptr, nullptr, false, {}, "BoxDesign"},
        {"FormatBoxDarkGradient4", 0, nullptr, nullptr, false, {}, "BoxDesign"},
        {"FormatBoxDarkGradient5dummy", 0, nullptr, nullptr, false, {}, "BoxDesign"},
        {"FormatBoxDarkGradient6", 0, nullptr, nullptr, false, {}, "BoxDesign"},
        {"FormatBoxDarkGradient7", 0, nullptr, nullptr, false, {}, "BoxDesign"},
        {"FormatBoxDarkGradient8", 0, nullptr, nullptr, false, {}, "BoxDesign"},
        {"FormatBoxDarkGradient9", 0, nullptr, nullptr, false, {}, "BoxDesign"},
        {"FormatBoxHardShadow1", 0, nullptr, nullptr, false, {}, "BoxShadow"},
        {"FormatBoxHardShadow2", 0, nullptr, nullptr, false, {}, "BoxShadow"},
        {"FormatBoxHardShadow3", 0, nullptr, nullptr, false, {}, "BoxShadow"},
        {"FormatBoxHardShadow4", 0, nullptr, nullptr, false, {}, "BoxShadow"},
        {"FormatBoxHardShadow5dummy", 0, nullptr, nullptr, false, {}, "BoxShadow"},
        {"FormatBoxHardShadow6", 0, nullptr, nullptr, false, {}, "BoxShadow"},
        {"FormatBoxHardShadow7", 0, nullptr, nullptr, false, {}, "BoxShadow"},
        {"FormatBoxHardShadow8", 0, nullptr, nullptr, false, {}, "BoxShadow"},
        {"FormatBoxHardShadow9", 0, nullptr, nullptr, false, {}, "BoxShadow"},
        {"FormatBoxSoftShadow1", 0, nullptr, nullptr, false, {}, "BoxShadow"},
        {"FormatBoxSoftShadow2", 0, nullptr, nullptr, false, {}, "BoxShadow"},
        {"FormatBoxSoftShadow3", 0, nullptr, nullptr, false, {}, "BoxShadow"},
        {"FormatBoxSoftShadow4", 0, nullptr, nullptr, false, {}, "BoxShadow"},
        {"FormatBoxSoftShadow5", 0, nullptr, nullptr, false, {}, "BoxShadow"},
        {"FormatBoxSoftShadow6", 0, nullptr, nullptr, false, {}, "BoxShadow"},
        {"FormatBoxSoftShadow7", 0, nullptr, nullptr, false, {}, "BoxShadow"},
        {"FormatBoxSoftShadow8", 0, nullptr, nullptr, false, {}, "BoxShadow"},
        {"FormatBoxSoftShadow9", 0, nullptr, nullptr, false, {}, "BoxShadow"},
        // The Layout page: print and export (placed in the application menu), the gallery's
        // context menu, the layout options and the frame-select panel's commands.
        {"LayoutPrint", 3141, nullptr, nullptr, false, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"LayoutExportToPDF", 3168},
        {"LayoutExportToWord", 3167},
        {"LayoutExportToFile", 3160},
        {"LayoutRename", 3171},
        {"LayoutDelete", 3632},
        {"LayoutSetChartDefault", 3636, nullptr, nullptr, true},
        {"LayoutSetReportDefault", 3635, nullptr, nullptr, true},
        {"LayoutBookConvert", 3980},
        {"LayoutBookChapters", 3981},
        {"LayoutSortAndGroup", 5693},
        {"LayoutDistances", 5640},
        {"LayoutLines", 5630},
        {"LayoutOptions", 5649},
        {"LayoutFamFrames", 5655, nullptr, nullptr, true},
        {"LayoutGenerationHeaders", 5653, nullptr, nullptr, true},
        {"LayoutSortHeaders", 0, nullptr, nullptr, true},
        {"LayoutGeneration0Siblings", 5654, nullptr, nullptr, true},
        {"FrameContents", 5620},
        {"FrameSelectIndi", 5684},
        {"FrameSelectIndi2", 5686},
        {"FrameSelectFam", 5685},
        {"FrameSelectEvent", 5401},
        {"FrameSelectSource", 5151},
        {"FrameSelectLocation", 5101},
        {"FrameSelectTask", 5351},
        {"FrameSelectTOCentry", 5687},
        {"FrameSelectUserDefined", 5688},
        {"FrameSelectSubheaders", 5682},
        {"FrameSelectSubheader1", 5682},
        {"FrameSelectSubheader2", 5682},
        {"FrameSelectSubheader3", 5682},
        {"FrameSelectSubheader4", 5682},
        {"FrameSelectHeader", 5681},
        {"FrameSelectBackground", 5680},
        {"FrameSelectFooter", 5683},
    };
    // Statics in one function are initialised in the order they are written, so the list is
    // complete before it is extended. Passing the const list copies it, and this happens only on
    // the first call; later calls skip both initialisations.
    static const std::vector<TActionDef> table = withFormatTables(listed);
    // The reference stays valid for the rest of the program's run. The vector is const and never
    // grows after this point, so pointers to its rows stay valid too.
    return table;
}

// Pairs each command that makes one particular output with the kind of output it makes. The wizard
// and bookmark commands have no row because they do not stand for a single kind. The 26 commands
// here are the same 26 that outputGalleryPictures gives pictures to, so a new output command
// belongs in both tables as well as in mainActionTable.
const std::vector<TOutputKindCommandDef>& outputKindCommands()
{
    // The kind cannot be derived from the command name: ChartHourglassAllRelatives makes
    // gtFullFamily, ReportPersonalRecordSheet makes gtIndiPages and ReportFamilyBook makes
    // gtFamilyGrouplist. Each command and each kind occurs once, so the table can be searched in
    // either direction with one answer. The row order follows neither the menus nor the picture
    // numbers.
    static const std::vector<TOutputKindCommandDef> table = {
        {"ChartAncestors", gtAncestors},
        {"ChartDescendants", gtDescendants},
        {"ChartHourglass", gtAncestorsAndDescendants},
        {"ChartHourglassSingleFamily", gtSingleFamily},
        {"ChartHourglassAllRelatives", gtFullFamily},
        {"ChartCousins", gtCousins},
        {"ChartAncestorsPage", gtAncestorsPage},
        {"ReportAncestors", gtAncestorsList},
        {"ReportAhnentafel", gtAhnentafel},
        {"ReportDescendantsOutline", gtDescendantsOutline},
        {"ReportDescendants", gtDescendantsList},
        {"ReportRegister", gtRegister},
        {"ReportListOfPersons", gtIndiList},
        {"ReportListOfFamilies", gtFamilyList},
        {"ReportAncestorsTOL", gtTopOfLineList},
        {"ReportEvents", gtEvents},
        {"ReportPersonalRecordSheet", gtIndiPages},
        {"ReportFamilyGroupSheets", gtFamilyGroupSheets},
        {"ReportFamilyBook", gtFamilyGrouplist},
        {"ReportBirthdays", gtBirthdaylist},
        {"ReportSources", gtSources},
        {"ReportLocations", gtLocations},
        {"ReportTasks", gtTasks},
        {"BookOfAncestors", gtBookOfAncestors},
        {"BookOfDescendants", gtBookOfDescendants},
        {"BookOfPersons", gtBookOfPersons},
    };
    return table;
}

// Gives each command in the drop-down of EditmoreData the mode number of its value index. The
// modes run from 1 to 12 without a gap, which valueIndexWindowKind relies on when it turns a mode
// into a window kind. A new index needs the next mode, a window kind at the matching place, and a
// new distance in the assertion there.
const std::vector<TValueIndexCommandDef>& valueIndexCommands()
{
    // The rows stand in the same order as the commands in mainActionTable. The three commands
    // hidden there, EditDeathCauses, EditWitnessRoles and EditMarriageTypes, keep their modes 9,
    // 11 and 12, so hiding an entry does not shift the numbers of the others.
    static const std::vector<TValueIndexCommandDef> table = {
        {"EditLastNames", 1},     {"EditFirstNames", 2},  {"EditOccupations", 3},   {"EditReligions", 4},
        {"EditNationalities", 5}, {"EditEducation", 6},   {"EditTitles", 7},        {"EditIslands", 8},
        {"EditDeathCauses", 9},   {"EditEventTypes", 10}, {"EditWitnessRoles", 11}, {"EditMarriageTypes", 12},
    };
    return table;
}

// Turns a mode from valueIndexCommands into its window kind by counting on from LastNamesForm. The
// mode has to be between 1 and 12; there is no range check, and another number would give a value
// outside the value-index kinds. The assertion compares only the distance between the first and
// last kind, so the ten kinds between them must be kept in mode order by hand.
TWindowKind valueIndexWindowKind(int mode)
{
    // The value-index window kinds follow the order of the modes.
    static_assert(int(TWindowKind::MarriageTypesForm) - int(TWindowKind::LastNamesForm) == 11);
    // Modes start at 1, hence the subtraction: mode 1 gives LastNamesForm itself, mode 10
    // (EditEventTypes) the kind nine places after it, and mode 12 the kind eleven places after it,
    // which is MarriageTypesForm.
    return TWindowKind(int(TWindowKind::LastNamesForm) + mode - 1);
}

// Names the commands that choose a kind of map, the items of the map gallery. They are ordinary
// commands of mainActionTable, so their captions and check marks come from there and only the
// selection and its order are set here.
const std::vector<const char*>& mapTypeCommands()
{
    // The order is that of the action rows with captions 1250 to 1255. MapZoomGrid is checkable
    // and belongs to the map as well, but it is a separate switch and not a kind of map, so it
    // stays out of this list.
    static const std::vector<const char*> table = {"MapStandard",   "MapStandardPlusGrid", "MapGoogleMaps1",
                                                   "MapGoogleTopo", "MapGoogleSat",        "MapGoogleSatText"};
    return table;
}

// Lists the ribbon's pages; mainRibbonGroups refers to them by name. A page needs its row here
// even if its tab is often absent, because TMainRibbon measures pages without a tab too, so that
// they fit when they appear.
const std::vector<TRibbonPageDef>& mainRibbonPages()
{
    // RibbonPageStart is the only row whose last field is false. It is also the page that becomes
    // active when the active contextual page loses its tab, so it has to stay available.
    // RibbonPageFormat has caption number 0 and thus no text number for its title in this table.
    static const std::vector<TRibbonPageDef> pages = {
        {"RibbonPageStart", 1080, false}, {"RibbonPageMap", 1081, true}, {"RibbonPageMedium", 1082, true},
        {"RibbonPageLayout", 1083, true}, {"RibbonPageFormat", 0, true}, {"RibbonPageTools", 30870, true},
    };
    return pages;
}

// Assigns each group to its page by the page's name, with the rows of a page kept together. The
// group name is the key for mainRibbonItems, layoutCollapseOrders and resizableGalleries, while
// the caption number is not unique: RibbonGroupStartOutput and RibbonGroupLayout1 both use 1092.
const std::vector<TRibbonGroupDef>& mainRibbonGroups()
{
    // RibbonGroupLayoutOptions, RibbonGroupLayoutSelectFrame and RibbonGroupTools1 have no rows in
    // mainRibbonItems, so an empty group here is no mistake. The panels for layout options and
    // frames rebuild their buttons while the program runs, after which TMainRibbon::SetGroupWidths
    // measures the group again. RibbonGroupMediumSlideshow is the only row with a fourth field,
    // and it names the command MediaSlideSetup, which is not among the group's items.
    static const std::vector<TRibbonGroupDef> groups = {
        {"RibbonPageStart", "RibbonGroupStartPeople", 1090},
        {"RibbonPageStart", "RibbonGroupStartData", 1091},
        {"RibbonPageStart", "RibbonGroupStartOutput", 1092},
        {"RibbonPageStart", "RibbonGroupStartHelp", 0},
        {"RibbonPageMap", "RibbonGroupMap1", 1094},
        {"RibbonPageMap", "RibbonGroupMap2", 1095},
        {"RibbonPageMedium", "RibbonGroupMediumSlideshow", 3138, "MediaSlideSetup"},
        {"RibbonPageMedium", "RibbonGroupMediumPlay", 3130},
        {"RibbonPageMedium", "RibbonGroupMediumEdit", 3124},
        {"RibbonPageLayout", "RibbonGroupLayout1", 1092},
        {"RibbonPageLayout", "RibbonGroupLayoutPage", 3142},
        {"RibbonPageLayout", "RibbonGroupLayoutOptions", 5692},
        {"RibbonPageLayout", "RibbonGroupLayoutSelectFrame", 5600},
        {"RibbonPageLayout", "RibbonGroupLayoutLayout", 5690},
        {"RibbonPageFormat", "RibbonGroupFormatContents", 5620},
        {"RibbonPageFormat", "RibbonGroupFormatFont", 5610},
        {"RibbonPageFormat", "RibbonGroupFormatParagraph", 1093},
        {"RibbonPageFormat", "RibbonGroupFormatConditional", 5570},
        {"RibbonPageFormat", "RibbonGroupFormatBox", 5619},
        {"RibbonPageFormat", "RibbonGroupFormatExit", -3002},
        {"RibbonPageTools", "RibbonGroupTools1", 0},
    };
    return groups;
}

// Lists what each group contains, with the rows of a group kept together. For buttons the second
// field is a command from mainActionTable. For galleries and combo boxes it is the name of the
// widget itself, such as MapGallery or FormatFontFace, which has no row in the command list;
// TMainRibbon::gallery and control are the lookups by such names.
const std::vector<TRibbonItemDef>& mainRibbonItems()
{
    using K = TRibbonItemKind;
    // The three Split items are exactly the commands that outputMenuEntries builds drop-downs for,
    // so changing one of these names means changing that table as well. Large buttons such as
    // EditmoreData and LayoutBorders get their drop-down entries from the third field of the
    // action rows instead. The closing number is given only for galleries and combo boxes; the 200
    // of RibbonLayoutGallery and RibbonBoxGallery stands in resizableGalleries too, so look at
    // both when changing either.
    static const std::vector<TRibbonItemDef> items = {
        {"RibbonGroupStartPeople", "EditNewIndi", K::Large},
        {"RibbonGroupStartPeople", "EditEditIndi", K::Large},
        {"RibbonGroupStartPeople", "EditDeleteIndi", K::Small},
        {"RibbonGroupStartPeople", "EditFindDuplicates", K::Small},
        {"RibbonGroupStartPeople", "EditMergeDuplicates", K::Small},
        {"RibbonGroupStartData", "EditLocations", K::Large},
        {"RibbonGroupStartData", "EditSources", K::Large},
        {"RibbonGroupStartData", "EditNotes", K::Large},
        {"RibbonGroupStartData", "EditMedia", K::Large},
        {"RibbonGroupStartData", "EditTasks", K::Large},
        {"RibbonGroupStartData", "EditMap", K::Large},
        {"RibbonGroupStartData", "EditmoreData", K::Large},
        {"RibbonGroupStartOutput", "OutputChart", K::Split},
        {"RibbonGroupStartOutput", "OutputList", K::Split},
        {"RibbonGroupStartOutput", "OutputBook", K::Split},
        {"RibbonGroupStartHelp", "HelpUpdate2", K::Large},
        {"RibbonGroupMap1", "MapGallery", K::Gallery, false, true, 350},
        {"RibbonGroupMap2", "MapZoomFit", K::Large},
        {"RibbonGroupMap2", "MapZoomIn", K::Large},
        {"RibbonGroupMap2", "MapZoomOut", K::Large},
        {"RibbonGroupMediumSlideshow", "MediaSlidePrev", K::Large},
        {"RibbonGroupMediumSlideshow", "MediaSlidePlay", K::Large},
        {"RibbonGroupMediumSlideshow", "MediaSlideNext", K::Large},
        {"RibbonGroupMediumSlideshow", "MediaSlideFullscreen", K::Large},
        {"RibbonGroupMediumPlay", "MediaPlay", K::Large},
        {"RibbonGroupMediumPlay", "MediaPause", K::Large},
        {"RibbonGroupMediumPlay", "MediaStop", K::Large},
        {"RibbonGroupMediumEdit", "MediaEditMedium", K::Large},
        {"RibbonGroupMediumEdit", "MediaMetadata", K::Large},
        {"RibbonGroupMediumEdit", "MediatoMap", K::Large},
        {"RibbonGroupMediumEdit", "MediaShowPersons", K::Large},
        {"RibbonGroupLayout1", "LayoutNavigation", K::Large},
        {"RibbonGroupLayout1", "LayoutAddBookmark", K::Large},
        {"RibbonGroupLayoutPage", "LayoutBorders", K::Large},
        {"RibbonGroupLayoutPage", "LayoutPageOrientation", K::Large},
        {"RibbonGroupLayoutPage", "LayoutPageSize", K::Large},
        {"RibbonGroupLayoutLayout", "RibbonLayoutGallery", K::Gallery, false, true, 200},
        {"RibbonGroupLayoutLayout", "LayoutManageMenu", K::Large},
        {"RibbonGroupFormatContents", "FormatContentsEdit", K::Large},
        {"RibbonGroupFormatFont", "FormatFontFace", K::Combo, true, true, 150},
        {"RibbonGroupFormatFont", "FormatFontSize", K::Combo, false, true, 48},
        {"RibbonGroupFormatFont", "FormatFontBold", K::Small, true, false},
        {"RibbonGroupFormatFont", "FormatFontItalic", K::Small, false, false},
        {"RibbonGroupFormatFont", "FormatFontUnderline", K::Small, false, false},
        {"RibbonGroupFormatFont", "FormatFontSubscript", K::Small, false, false},
        {"RibbonGroupFormatFont", "FormatFontSuperscript", K::Small, false, false},
        {"RibbonGroupFormatFont", "FormatFontCase", K::Small, false, false},
        {"RibbonGroupFormatFont", "FormatFontColor", K::Small, false, false},
        {"RibbonGroupFormatParagraph", "FormatParagraphAlignLeft", K::Small, true, false},
        {"RibbonGroupFormatParagraph", "FormatParagraphAlignCenter", K::Small, false, false},
        {"RibbonGroupFormatParagraph", "FormatParagraphAlignRight", K::Small, false, false},
        {"RibbonGroupFormatParagraph", "FormatParagraph", K::Small, true},
        {"RibbonGroupFormatConditional", "FormatConditional", K::Large},
        {"RibbonGroupFormatBox", "RibbonBoxGallery", K::Gallery, false, true, 200},
        {"RibbonGroupFormatBox", "BoxDesign", K::Small},
        {"RibbonGroupFormatBox", "BoxBorder", K::Small},
        {"RibbonGroupFormatBox", "BoxShadow", K::Small},
        {"RibbonGroupFormatExit", "FrameSelectNone", K::Large},
    };
    return items;
}

// Describes the drop-downs of the three output buttons from top to bottom. A row takes one of
// three forms: a heading with a text number, a single command in the fourth field, or a named
// gallery with its list of commands. The row order matters, because a heading has to come directly
// before the entries it stands over. To show a new output in a drop-down, add its command to one
// of the gallery lists here.
const std::vector<TOutputMenuEntryDef>& outputMenuEntries()
{
    // OutputBook shows the pattern: heading 1309 and the wizard command, heading 1301 and a
    // gallery with BookOfAncestors, heading 1302 and one with BookOfDescendants, heading 1303 and
    // one with BookOfPersons, then heading 1600 and OutputBookBookmarks. Only the last two rows of
    // each button set the closing flag, and the bookmark commands they name are marked hidden in
    // mainActionTable. The number 0 in the other rows means that they are not headings.
    static const std::vector<TOutputMenuEntryDef> entries = {
        {"OutputChart", 1309, nullptr, nullptr},
        {"OutputChart", 0, nullptr, "OutputChartWizard"},
        {"OutputChart", 1301, nullptr, nullptr},
        {"OutputChart", 0, "ChartGalleryAncestors", nullptr, {"ChartAncestors", "ChartAncestorsPage"}},
        {"OutputChart", 1302, nullptr, nullptr},
        {"OutputChart", 0, "ChartGalleryDescendants", nullptr, {"ChartDescendants"}},
        {"OutputChart", 1306, nullptr, nullptr},
        {"OutputChart",
         0,
         "ChartGalleryHourglass",
         nullptr,
         {"ChartHourglass", "ChartHourglassSingleFamily", "ChartHourglassAllRelatives"}},
        {"OutputChart", 1600, nullptr, nullptr, {}, true},
        {"OutputChart", 0, nullptr, "OutputChartBookmarks", {}, true},
        {"OutputList", 1309, nullptr, nullptr},
        {"OutputList", 0, nullptr, "OutputListWizard"},
        {"OutputList", 1301, nullptr, nullptr},
        {"OutputList",
         0,
         "ReportGalleryAncestors",
         nullptr,
         {"ReportAncestors", "ReportAncestorsTOL", "ReportAhnentafel"}},
        {"OutputList", 1302, nullptr, nullptr},
        {"OutputList",
         0,
         "ReportGalleryDescendants",
         nullptr,
         {"ReportDescendants", "ReportDescendantsOutline", "ReportRegister"}},
        {"OutputList", 1303, nullptr, nullptr},
        {"OutputList",
         0,
         "ReportGalleryPeople",
         nullptr,
         {"ReportListOfPersons", "ReportPersonalRecordSheet", "ReportListOfFamilies",
          "ReportFamilyGroupSheets", "ReportFamilyBook"}},
        {"OutputList", 1305, nullptr, nullptr},
        {"OutputList",
         0,
         "ReportGalleryOthers",
         nullptr,
         {"ReportLocations", "ReportSources", "ReportTasks", "ReportBirthdays", "ReportEvents"}},
        {"OutputList", 1600, nullptr, nullptr, {}, true},
        {"OutputList", 0, nullptr, "OutputListBookmarks", {}, true},
        {"OutputBook", 1309, nullptr, nullptr},
        {"OutputBook", 0, nullptr, "OutputBookWizard"},
        {"OutputBook", 1301, nullptr, nullptr},
        {"OutputBook", 0, "BookGalleryAncestors", nullptr, {"BookOfAncestors"}},
        {"OutputBook", 1302, nullptr, nullptr},
        {"OutputBook", 0, "BookGalleryDescendants", nullptr, {"BookOfDescendants"}},
        {"OutputBook", 1303, nullptr, nullptr},
        {"OutputBook", 0, "BookGalleryPeople", nullptr, {"BookOfPersons"}},
        {"OutputBook", 1600, nullptr, nullptr, {}, true},
        {"OutputBook", 0, nullptr, "OutputBookBookmarks", {}, true},
    };
    return entries;
}

// Tells the output galleries which thumbnail belongs to a command: first the number of the picture
// list, then the position in that list. The positions have to agree with the order of the pictures
// in the lists passed to TMainRibbon::setImageLists; without those lists the galleries show the
// commands' icons.
const std::vector<TGalleryPictureDef>& outputGalleryPictures()
{
    // List 0 holds the charts, 1 the reports and 2 the books, and positions start at 0 in each:
    // ReportFamilyBook is picture 15 of list 1, the last of its 16. The positions follow the
    // pictures and not the menus, which is why ReportEvents has 4, between two descendant reports,
    // although its menu entry is in ReportGalleryOthers. Inserting a picture in the middle of a
    // list means renumbering the rows after it.
    static const std::vector<TGalleryPictureDef> pictures = {
        {"ChartAncestors", 0, 0},
        {"ChartAncestorsPage", 0, 1},
        {"ChartDescendants", 0, 2},
        {"ChartHourglass", 0, 3},
        {"ChartHourglassSingleFamily", 0, 4},
        {"ChartHourglassAllRelatives", 0, 5},
        {"ChartCousins", 0, 6},
        {"ReportAncestors", 1, 0},
        {"ReportAncestorsTOL", 1, 1},
        {"ReportAhnentafel", 1, 2},
        {"ReportDescendants", 1, 3},
        {"ReportEvents", 1, 4},
        {"ReportDescendantsOutline", 1, 5},
        {"ReportRegister", 1, 6},
        {"ReportListOfPersons", 1, 7},
        {"ReportLocations", 1, 8},
        {"ReportSources", 1, 9},
        {"ReportPersonalRecordSheet", 1, 10},
        {"ReportListOfFamilies", 1, 11},
        {"ReportTasks", 1, 12},
        {"ReportBirthdays", 1, 13},
        {"ReportFamilyGroupSheets", 1, 14},
        {"ReportFamilyBook", 1, 15},
        {"BookOfAncestors", 2, 0},
        {"BookOfDescendants", 2, 1},
        {"BookOfPersons", 2, 2},
    };
    return pictures;
}

// Sets the collapse order of the groups on the Layout page, which TMainRibbon::InitRibbonResizing
// hands to the measured ribbon. Groups of the other pages have no row here.
const std::vector<TCollapseOrderDef>& layoutCollapseOrders()
{
    // All five groups of the page are present and each number from 1 to 5 is used once, so no two
    // groups tie. The numbers do not follow the order of the groups on the page:
    // RibbonGroupLayout1 comes first there but has 5, and RibbonGroupLayoutPage, the second, has
    // 1.
    static const std::vector<TCollapseOrderDef> orders = {
        {"RibbonGroupLayoutPage", 1},        {"RibbonGroupLayoutLayout", 2}, {"RibbonGroupLayoutOptions", 3},
        {"RibbonGroupLayoutSelectFrame", 4}, {"RibbonGroupLayout1", 5},
    };
    return orders;
}

// Names the galleries that change their width with the window, each with the group it sits in.
// TMainRibbon::MakeRoom narrows the page's growing gallery to 50 pixels before measuring and
// speaks of one such gallery per page, which holds here: one row is for the Layout page and one
// for the Format page.
const std::vector<TResizableDef>& resizableGalleries()
{
    // The pair of group and gallery has to match the gallery's row in mainRibbonItems. MapGallery
    // is a gallery too but has no row, since TMainRibbon::fitMapGallery sizes it by the captions
    // of the map kinds.
    static const std::vector<TResizableDef> galleries = {
        {"RibbonGroupLayoutLayout", "RibbonLayoutGallery", 200, 0},
        {"RibbonGroupFormatBox", "RibbonBoxGallery", 200, 424},
    };
    return galleries;
}

} // namespace tuvo
