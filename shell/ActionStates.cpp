#include "shell/ActionStates.h"

#include "charts/output/Bookmarks.h"
#include "model/FamTree.h"
#include "settings/Language.h"
#include "shell/ActionContext.h"
#include "shell/MainRibbonTables.h"
#include "uicore/ChartWindowPort.h"
#include "uicore/MapWindowPort.h"
#include "uicore/MediumViewerPort.h"
#include "uicore/WindowActions.h"

#include <QAction>
#include <QFileInfo>
#include <QWidget>

namespace tuvo {

const TActionState* TActionStates::action(const QString& name) const
{
    for (auto it = actions.rbegin(); it != actions.rend(); ++it)
        if (it->first == name)
            return &it->second;
    return nullptr;
}

namespace {

std::optional<bool> lookUp(const std::vector<std::pair<QString, bool>>& list, const QString& name)
{
    for (const auto& [key, shown] : list)
        if (key == name)
            return shown;
    return std::nullopt;
}

} // namespace

std::optional<bool> TActionStates::pageShown(const QString& name) const
{
    return lookUp(pages, name);
}

std::optional<int> TActionStates::gallerySelection(const QString& name) const
{
    std::optional<int> found;
    for (const auto& [key, item] : gallerySelections)
        if (key == name)
            found = item;
    return found;
}

std::optional<bool> TActionStates::groupShown(const QString& name) const
{
    return lookUp(groups, name);
}

bool TActionStates::favouritesShown(TSavedOutputMenu menu) const
{
    for (const TSavedOutputEntry& entry : savedOutputs)
        if (entry.menu == menu)
            return true;
    return false;
}

void TActionStates::set(const QString& name, const TActionState& state)
{
    actions.emplace_back(name, state);
}

TActionState enabledIf(bool on)
{
    TActionState state;
    state.enabled = on;
    return state;
}

TActionState checkedIf(bool on)
{
    TActionState state;
    state.checked = on;
    return state;
}

TActionState mirrorOf(QWidget* window, const QString& name, bool withChecked)
{
    const QAction* source = windowAction(window, name);
    TActionState state;
    state.enabled = source && source->isEnabled();
    if (withChecked)
        state.checked = source && source->isChecked();
    return state;
}

bool applyActionState(QAction* action, const TActionState& state)
{
    bool changed = false;
    if (state.enabled && action->isEnabled() != *state.enabled) {
        action->setEnabled(*state.enabled);
        changed = true;
    }
    if (state.visible && action->isVisible() != *state.visible) {
        action->setVisible(*state.visible);
        changed = true;
    }
    if (state.checked && action->isChecked() != *state.checked) {
        // A command that cannot be checked shows the state anyway.
        if (!action->isCheckable())
            action->setCheckable(true);
        action->setChecked(*state.checked);
        changed = true;
    }
    if (state.caption && action->text() != *state.caption) {
        action->setText(*state.caption);
        changed = true;
    }
    return changed;
}

namespace {

// The facts every step reads, worked out once.
struct TConditions {
    const TActionContext& context;
    bool treeOpen = false;
    bool hasPersons = false;

    bool canOpen(TWindowKind kind) const { return context.windowKinds.test(std::size_t(kind)); }
};

void fileActions(const TConditions& c, TActionStates& s)
{
    s.set(QStringLiteral("FileSave"), enabledIf(c.treeOpen));
    s.set(QStringLiteral("FileSaveAs"), enabledIf(c.treeOpen));
    s.set(QStringLiteral("FileStatus"), enabledIf(c.treeOpen && c.canOpen(TWindowKind::StatusForm)));
    s.set(QStringLiteral("FileMerge"), enabledIf(c.treeOpen));
    for (const char* name : {"FileExportGedcom", "FileExportToMail", "FileExportToGo"})
        s.set(QLatin1String(name), enabledIf(c.hasPersons));
}

// The application menu lists the first ten recent files by their names alone.
void recentFiles(const TConditions& c, TActionStates& s)
{
    const QStringList& files = c.context.recentFiles;
    for (int position = 0; position < 10; ++position) {
        TActionState state;
        state.visible = position < files.size();
        if (position < files.size())
            state.caption = QFileInfo(files[position]).fileName().replace(u'&', QStringLiteral("&&"));
        s.set(QStringLiteral("FileOpenMRU%1").arg(position + 1, 2, 10, QChar(u'0')), state);
    }
}

void recordActions(const TConditions& c, TActionStates& s)
{
    using K = TWindowKind;
    s.set(QStringLiteral("EditNewIndi"), enabledIf(c.treeOpen && c.canOpen(K::IndiForm)));
    s.set(QStringLiteral("EditMap"), enabledIf(c.treeOpen && c.canOpen(K::MapForm)));
    s.set(QStringLiteral("EditEditIndi"), enabledIf(c.hasPersons && c.canOpen(K::IndiForm)));
    s.set(QStringLiteral("EditDeleteIndi"), enabledIf(c.hasPersons));
    s.set(QStringLiteral("EditmoreData"), enabledIf(c.hasPersons));
    const std::pair<const char*, K> windows[] = {
        {"EditMergeDuplicates", K::MergeForm},
        {"EditFindDuplicates", K::MergeAutoForm},
        {"EditLocations", K::LocationsForm},
        {"EditNotes", K::NotesForm},
        {"EditMedia", K::MediaForm},
        {"EditSources", K::SourcesForm},
        {"EditTasks", K::TaskForm},
    };
    for (const auto& [name, kind] : windows)
        s.set(QLatin1String(name), enabledIf(c.hasPersons && c.canOpen(kind)));
}

void contextualPages(const TConditions& c, TActionStates& s)
{
    const TActionContext& x = c.context;
    const bool shown[] = {
        x.mapShown,          x.viewer && x.viewer->hasMedium(),
        x.chart != nullptr,  x.chart && x.chart->hasSelectedFrames(),
        x.pluginActions > 0,
    };
    for (std::size_t i = 0; i < kContextualPages.size(); ++i)
        s.pages.emplace_back(QLatin1String(kContextualPages[i]), shown[i]);
    if (x.chart && x.chart->hasSelectedFrames())
        s.formatPageCaption = x.chart->selectedFramesCaption();
    s.set(QStringLiteral("MapExportToFile"), enabledIf(x.mapShown));
}

// The map page: the zoom commands follow the map window's own, and the gallery its map
// type; the map type commands mark the default type.
void mapActions(const TConditions& c, TActionStates& s)
{
    const TActionContext& x = c.context;
    QWidget* map = x.map ? x.map->widget() : nullptr;
    for (const char* name : {"ZoomIn", "ZoomOut", "ZoomFit"}) {
        const QAction* own = windowAction(map, QLatin1String(name));
        s.set(QStringLiteral("Map") + QLatin1String(name), enabledIf(x.mapShown && own && own->isEnabled()));
    }
    TActionState grid = enabledIf(x.mapShown);
    const QAction* gridOnOff = windowAction(map, QStringLiteral("GridOnOff"));
    grid.checked = gridOnOff && gridOnOff->isChecked();
    s.set(QStringLiteral("MapZoomGrid"), grid);
    if (x.map)
        s.mapGalleryIndex = x.map->maptypeid();
    const std::vector<const char*>& types = mapTypeCommands();
    for (int type = 0; type < int(types.size()); ++type) {
        TActionState state = enabledIf(x.map != nullptr);
        state.checked = type == x.defaultMapType;
        s.set(QLatin1String(types[std::size_t(type)]), state);
    }
}

void mediumActions(const TConditions& c, TActionStates& s)
{
    MediumViewerPort* viewer = c.context.viewer;
    QWidget* window = viewer ? viewer->widget() : nullptr;
    struct Mirror {
        const char* main;
        const char* own;
        bool checked;
    };
    static const Mirror kMirrors[] = {
        {"MediaSlidePrev", "SlideshowPrev", false},
        {"MediaSlideNext", "SlideshowNext", false},
        {"MediaSlidePlay", "SlideshowAuto", true},
        {"MediaSlideFullscreen", "FullScreen", false},
        {"MediaPlay", "WavPlay", false},
        {"MediaPause", "WavPause", false},
        {"MediaStop", "WavStop", false},
        {"MediaEditMedium", "EditMedium", false},
        {"MediaMetadata", "ShowMetadata", false},
        {"MediatoMap", "ShowMap", false},
        {"MediaShowPersons", "ShowPersons", true},
    };
    for (const Mirror& m : kMirrors)
        s.set(QLatin1String(m.main), mirrorOf(window, QLatin1String(m.own), m.checked));
    const bool playable = viewer && (viewer->mediumStyle() == mfsSound || viewer->mediumStyle() == mfsVideo);
    s.groups.emplace_back(QStringLiteral("RibbonGroupMediumPlay"), playable);
}

void valueIndexActions(const TConditions& c, TActionStates& s)
{
    for (const TValueIndexCommandDef& def : valueIndexCommands()) {
        // Death causes, witness roles and marriage types are hidden entries, left as they are.
        if (def.mode == 9 || def.mode == 11 || def.mode == 12)
            continue;
        s.set(QLatin1String(def.action), enabledIf(c.hasPersons && c.canOpen(valueIndexWindowKind(def.mode))));
    }
}

void updateActions(const TConditions& c, TActionStates& s)
{
    const int count = c.context.importantUpdates;
    TActionState waiting;
    waiting.enabled = count > 0;
    // The Start page's update button is there only while updates wait.
    waiting.visible = count > 0;
    if (c.context.updateDataAvailable) {
        QString caption = getLNG(count == 0 ? 5793 : count == 1 ? 5794 : 5795);
        if (const qsizetype at = caption.indexOf(u"%s"); count > 1 && at >= 0)
            caption.replace(at, 2, QString::number(count));
        TActionState check;
        check.caption = caption;
        s.set(QStringLiteral("HelpUpdate"), check);
        waiting.caption = caption;
    }
    s.set(QStringLiteral("HelpUpdate2"), waiting);
}

void outputActions(const TConditions& c, TActionStates& s)
{
    const bool on = c.hasPersons && c.context.chartWindows;
    for (const char* name : {"OutputChart", "OutputChartWizard", "OutputList", "OutputListWizard",
                             "OutputBook", "OutputBookWizard"})
        s.set(QLatin1String(name), enabledIf(on));
    for (const TOutputKindCommandDef& def : outputKindCommands())
        s.set(QLatin1String(def.action), enabledIf(on));
}

TSavedOutputMenu menuOf(const TBookmark& bookmark)
{
    if (dynamic_cast<const TGraphBookBookmark*>(&bookmark))
        return TSavedOutputMenu::Books;
    if (const auto* output = dynamic_cast<const TGraphOutputBookmark*>(&bookmark)) {
        const int type = int(output->graphtype);
        if (type >= 1 && type <= 8)
            return TSavedOutputMenu::Charts;
        if (type >= 9 && type <= 32)
            return TSavedOutputMenu::Lists;
    }
    return TSavedOutputMenu::None;
}

void savedOutputMenus(const TConditions& c, TActionStates& s)
{
    s.savedOutputsEnabled = c.context.chartWindows;
    if (c.context.bookmarks) {
        s.savedOutputs.reserve(c.context.bookmarks->items.size());
        for (const auto& bookmark : c.context.bookmarks->items)
            s.savedOutputs.push_back({bookmark->caption, menuOf(*bookmark)});
    }
    // A menu's edit entry comes with its heading and stays once shown.
    const std::pair<TSavedOutputMenu, const char*> editors[] = {
        {TSavedOutputMenu::Charts, "OutputChartBookmarks"},
        {TSavedOutputMenu::Lists, "OutputListBookmarks"},
        {TSavedOutputMenu::Books, "OutputBookBookmarks"}};
    for (const auto& [menu, name] : editors) {
        if (!s.favouritesShown(menu))
            continue;
        TActionState state;
        state.visible = true;
        s.set(QLatin1String(name), state);
    }
}

// The Layout page's commands that follow the chart window's own.
void layoutMirrors(const TConditions& c, TActionStates& s)
{
    QWidget* window = c.context.chart->widget();
    struct Mirror {
        const char* main;
        const char* own;
        bool checked;
        bool hiddenWhenDisabled;
    };
    static const Mirror kMirrors[] = {
        {"LayoutNavigation", "PreviewToolHand", true, false},
        {"LayoutPrint", "Print", false, false},
        {"LayoutExportToWord", "SaveToWord", false, false},
        {"LayoutExportToPDF", "SaveToPDF", false, false},
        {"LayoutExportToFile", "SavePrintout", false, false},
        {"LayoutPagePortrait", "PagePortrait", true, false},
        {"LayoutPageLandscape", "PageLandscape", true, false},
        {"LayoutBordersShow", "PreviewShowBorders", true, false},
        {"LayoutBordersMinimize", "PreviewBordersMinimize", true, false},
        {"LayoutGenerationHeaders", "EditGenerationHeaders", true, true},
        {"LayoutSortHeaders", "EditSortHeaders", true, true},
    };
    for (const Mirror& m : kMirrors) {
        TActionState state = mirrorOf(window, QLatin1String(m.own), m.checked);
        if (m.hiddenWhenDisabled)
            state.visible = state.enabled;
        s.set(QLatin1String(m.main), state);
    }
    s.set(QStringLiteral("LayoutBorders"), enabledIf(true));
}

} // namespace

TActionStates computeActionStates(const TActionContext& context)
{
    TConditions c{context};
    c.treeOpen = context.tree && !context.tree->GEDfilename.isEmpty();
    c.hasPersons = c.treeOpen && context.tree->INDIviduals && !context.tree->INDIviduals->empty();

    TActionStates s;
    s.actions.reserve(160);
    fileActions(c, s);
    recentFiles(c, s);
    recordActions(c, s);
    contextualPages(c, s);
    mapActions(c, s);
    mediumActions(c, s);
    valueIndexActions(c, s);
    updateActions(c, s);
    outputActions(c, s);
    savedOutputMenus(c, s);
    if (!context.chart) {
        for (const char* name :
             {"LayoutNavigation", "LayoutPrint", "LayoutExportToWord", "LayoutExportToPDF",
              "LayoutExportToFile", "LayoutPagePortrait", "LayoutPageLandscape", "LayoutBorders"})
            s.set(QLatin1String(name), enabledIf(false));
        return s;
    }
    // The commands of a current chart window, then its Layout and Format pages.
    layoutMirrors(c, s);
    layoutPageStates(context, s);
    formatActionStates(context, s);
    return s;
}

} // namespace tuvo
