/*
 * Runs the Layout page: it binds the page's commands, fills the layout gallery and the paper menu,
 * and passes many commands on to the current chart window. bind() connects the fixed actions once,
 * while applyStates() rebuilds the generated ones from the result of a state pass.
 * LayoutGallerySection links the two: the gallery's commands act on the family it names, then
 * overwrite it with a marker that has the gallery listed again. Generated actions are owned
 * through LayoutActions and PageSizeActions and deleted before new ones are made.
 */
#include "shell/LayoutCommands.h"

#include "charts/layouts/LayoutFiles.h"
#include "charts/output/GraphOutput.h"
#include "controls/ribbon/WexoRibbonGallery.h"
#include "layout/template/RenderSettings.h"
#include "settings/FileFilters.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/SetupForm.h"
#include "shell/ActionStates.h"
#include "shell/ChartPagesHost.h"
#include "shell/LayoutPanelCommands.h"
#include "shell/ProgramCaption.h"
#include "uicore/ChartWindowPort.h"
#include "uicore/CommandRunner.h"
#include "uicore/FileDialogStart.h"
#include "uicore/LayoutList.h"
#include "uicore/PrinterBackend.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"
#include "uicore/WindowActions.h"

#include <QActionGroup>
#include <QElapsedTimer>
#include <QMenu>

#include <algorithm>

namespace tuvo {

namespace {

// Rename, delete and the choice of a default write this over the family name, so they have to read
// the family first.
const QString kRefreshNeeded = QStringLiteral("-refresh needed-");
// The cell of a layout picture (48 pixels and its margins) in the ribbon gallery.
constexpr int kLayoutItemWidth = 58;

// A command that runs the chart window's own command of that name.
struct TForwardDef {
    const char* command;
    const char* own;
    bool pass = true; // the command states follow
};
// Pairs a ribbon command with the name of the chart window's action. Two ribbon commands may share
// one action, as the two book commands do. A row whose ribbon action is absent is skipped in
// bind().
const TForwardDef kForwards[] = {
    {"LayoutPrint", "Print"},
    {"LayoutExportToWord", "SaveToWord"},
    {"LayoutExportToFile", "SavePrintout"},
    {"LayoutNavigation", "PreviewToolHand"},
    {"LayoutAddBookmark", "AddBookmark"},
    {"LayoutBordersShow", "PreviewShowBorders"},
    {"LayoutBordersMinimize", "PreviewBordersMinimize", false},
    {"LayoutPagePortrait", "PagePortrait"},
    {"LayoutPageLandscape", "PageLandscape"},
    {"LayoutSave", "SaveLayout"},
    {"LayoutManage", "ManageLayouts"},
    {"LayoutBookConvert", "LayoutBookChapters"},
    {"LayoutBookChapters", "LayoutBookChapters"},
    {"LayoutSortAndGroup", "EditSortAndGroup"},
    {"LayoutDistances", "EditDistances"},
    {"LayoutLines", "EditLines"},
    {"LayoutOptions", "EditGenerationLimits"},
    {"LayoutFamFrames", "EditCreateFamilyFrames"},
    {"LayoutGenerationHeaders", "EditGenerationHeaders"},
    {"LayoutSortHeaders", "EditSortHeaders"},
};

} // namespace

TLayoutCommands::TLayoutCommands(ChartPagesHost& host, TCommandRunner& commands, TLayoutPanelCommands& panels)
    : m_host(host), m_commands(commands), m_panels(panels)
{
}

void TLayoutCommands::bind()
{
    FillLayoutFixedPictures(LayoutImages);
    for (const TForwardDef& def : kForwards)
        if (QAction* action = ribbon().action(QLatin1String(def.command))) {
            // The forwarder gets false because the runner already handles the state pass from
            // def.pass; true would ask for a second one.
            const QString own = QLatin1String(def.own);
            m_commands.bind(action, [this, own] { LayoutForwardExecute(own, false); }, def.pass);
        }
    // These handlers are bound without a pass from the runner, so one that changes something has
    // to call statesChanged() itself or mark the gallery for a refresh through a method that does.
    const auto bind = [this](const char* name, std::function<void()> handler) {
        if (QAction* action = ribbon().action(QLatin1String(name)))
            m_commands.bind(action, std::move(handler), false);
    };
    bind("LayoutExportToPDF", [this] { LayoutExportToPDFExecute(); });
    bind("LayoutPageOrientationAuto", [this] {
        ChartWindowPort* chart = m_host.currentChart();
        TGraphOutput* output = chart ? chart->GraphOutput() : nullptr;
        // Without a chart or its render settings the check mark has nowhere to go, and only the
        // state pass below runs.
        if (output && output->rendersettings) {
            output->rendersettings->AutoOrientation =
                ribbon().action(QStringLiteral("LayoutPageOrientationAuto"))->isChecked();
            chart->ApplyChanges();
        }
        m_host.statesChanged();
    });
    // Drop-down parents and the siblings option keep an empty handler, which keeps them enabled.
    for (const char* name : {"LayoutBorders", "LayoutPageOrientation", "LayoutPageSize", "LayoutManageMenu",
                             "LayoutGeneration0Siblings"})
        bind(name, [] {});

    // Print and the exports belong to the application menu: print beside saving, the exports
    // under the "Save as" menu's "Output" heading.
    QMenu* menu = ribbon().applicationMenu();
    if (QAction* print = ribbon().action(QStringLiteral("LayoutPrint"))) {
        // The one live Ctrl+P: chart windows give theirs up when the main window shows them.
        print->setShortcutContext(Qt::ApplicationShortcut);
        const QList<QAction*> entries = menu->actions();
        // Print goes in front of the merge entry; if that is absent, the null position makes
        // insertAction append it at the end.
        const auto merge = std::find_if(entries.begin(), entries.end(),
                                        [](const QAction* a) { return a->objectName() == u"FileMerge"; });
        menu->insertAction(merge != entries.end() ? *merge : nullptr, print);
    }
    if (auto* saveAs = menu->findChild<QMenu*>(QStringLiteral("FileSaveAsMenu"))) {
        // The last separator with this tag is the insertion point. Inserting each export before
        // the same entry keeps them in the order of the list: PDF, Word, file. With no such
        // separator they are appended.
        QAction* before = nullptr;
        for (QAction* entry : saveAs->actions())
            if (entry->isSeparator() && GetTag(entry) == 1025)
                before = entry;
        for (const char* name : {"LayoutExportToPDF", "LayoutExportToWord", "LayoutExportToFile"})
            if (QAction* action = ribbon().action(QLatin1String(name)))
                saveAs->insertAction(before, action);
    }

    // The gallery's context menu works on the item under the mouse; none on empty space.
    if (TWexoRibbonGallery* gallery = ribbon().gallery(QStringLiteral("RibbonLayoutGallery"))) {
        gallery->setImages(&LayoutImages);
        gallery->ImageIndexChecked = 1;
        // A preview stands over the middle of its name, as wide as the name makes the cell.
        gallery->ImagesCentered = true;
        gallery->setShowCaptions(true);
        auto* contextMenu = new QMenu(m_host.pagesWindow());
        contextMenu->setObjectName(QStringLiteral("LayoutContextMenu"));
        contextMenu->addSeparator();
        for (const char* name :
             {"LayoutRename", "LayoutDelete", "-", "LayoutSetChartDefault", "LayoutSetReportDefault"}) {
            if (qstrcmp(name, "-") == 0)
                contextMenu->addSeparator();
            else if (QAction* action = ribbon().action(QLatin1String(name)))
                contextMenu->addAction(action);
        }
        gallery->PopupMenu = contextMenu;
        gallery->OnContextPopup = [this](TWexoRibbonGallery* g, QPoint, bool& handled) {
            // Setting handled keeps the menu from opening. With five items, indexes 0 to 4 go on,
            // while -1 and 5 stop here.
            const int index = g->PopupMenuItemIndex();
            handled = index < 0 || index >= int(g->Items().size());
            if (handled)
                return;
            const QString name = g->Items()[std::size_t(index)].Caption;
            // Built anew at each popup, with references to the two default names, so the states
            // below follow the defaults as they are now.
            const struct {
                const char* action;
                const QString& family;
                const QString& current;
            } defaults[] = {{"LayoutSetChartDefault", kChartLayoutFamily, DefaultChartLayout},
                            {"LayoutSetReportDefault", kReportLayoutFamily, DefaultReportLayout}};
            for (const auto& d : defaults) {
                QAction* action = ribbon().action(QLatin1String(d.action));
                // Only the default command of the listed family shows. On the layout that is
                // already the default it is checked and disabled, so choosing it again is
                // impossible.
                action->setVisible(LayoutGallerySection == d.family);
                action->setEnabled(name != d.current);
                action->setChecked(name == d.current);
            }
            QAction* item = g->Items()[std::size_t(index)].Action;
            // RebuildLayoutGallery sets this property on its actions. Built-in layouts have no
            // file of their own, so rename and delete are disabled for them.
            const bool fromFile = item && item->property("LayoutFromFile").toBool();
            ribbon().action(QStringLiteral("LayoutRename"))->setEnabled(fromFile);
            ribbon().action(QStringLiteral("LayoutDelete"))->setEnabled(fromFile);
        };
        // Asks for the item when a command runs, not when it is bound, since the item differs with
        // each popup.
        const auto popupIndex = [gallery] { return gallery->PopupMenuItemIndex(); };
        bind("LayoutRename", [this, popupIndex] { LayoutRenameExecute(popupIndex()); });
        bind("LayoutDelete", [this, popupIndex] { LayoutDeleteExecute(popupIndex()); });
        bind("LayoutSetChartDefault", [this, popupIndex] { LayoutSetDefaultExecute(popupIndex(), false); });
        bind("LayoutSetReportDefault", [this, popupIndex] { LayoutSetDefaultExecute(popupIndex(), true); });
    }
}

// An action that is missing or disabled in the chart window is passed over silently; the state
// pass, if wanted, follows even then.
void TLayoutCommands::LayoutForwardExecute(const QString& windowActionName, bool withPass)
{
    if (ChartWindowPort* chart = m_host.currentChart())
        if (QAction* own = windowAction(chart->widget(), windowActionName); own && own->isEnabled())
            own->trigger();
    if (withPass)
        m_host.statesChanged();
}

void TLayoutCommands::RebuildLayoutGallery(const QString& FileExtension)
{
    ChartWindowPort* chart = m_host.currentChart();
    TWexoRibbonGallery* gallery = ribbon().gallery(QStringLiteral("RibbonLayoutGallery"));
    // Leaving here keeps the old items and the old LayoutGallerySection, so the two still match.
    if (!chart || !chart->GraphOutput() || !gallery)
        return;
    QElapsedTimer timer;
    timer.start();
    std::vector<TLayoutListEntry> list;
    BuildListOfLayouts(FileExtension, list, 0, QStringLiteral("48x48"), &LayoutImages);
    LayoutGallerySection = FileExtension;
    const QString defaultName = DefaultLayoutOf(FileExtension);
    // The gallery must let go of its items before their actions are deleted, because the items
    // hold pointers to them.
    gallery->setItems({});
    qDeleteAll(LayoutActions);
    LayoutActions.clear();
    const TGraphOutput* section = chart->TargetOutput();
    // Stays -1 when the chart's layout is not among those listed, or the chart has no target
    // output.
    int selected = -1;
    for (const TLayoutListEntry& entry : list) {
        bool builtIn = false;
        // The flag decides later how the layout is loaded, from the resource or from a file, and
        // whether it can be renamed or deleted.
        const QString name = LayoutNameWithoutStars(entry.name, &builtIn);
        auto* action = new QAction(name, m_host.pagesWindow());
        action->setProperty(kImageIndexProperty, entry.picture);
        action->setProperty("LayoutFromFile", !builtIn);
        action->setCheckable(true);
        action->setChecked(name == defaultName);
        // The action is also the connection's context, so deleting it at the next rebuild ends the
        // connection. Name, flag and family are captured by value because the list they come from
        // is local.
        QObject::connect(action, &QAction::triggered, action, [this, action, name, builtIn, FileExtension] {
            // The check mark is the default's, whichever item is clicked.
            action->setChecked(name == DefaultLayoutOf(FileExtension));
            m_commands.runHandler(
                [this, name, builtIn] {
                    // The chart is looked up again at the click, as another window may have become
                    // current since the gallery was built.
                    if (ChartWindowPort* current = m_host.currentChart())
                        builtIn ? current->LoadLayoutFromResource(name) : current->LoadLayoutFromFile(name);
                },
                false);
        });
        LayoutActions.append(action);
        gallery->addItem(action, name);
        // The item was just added, so its index is the size less one: a match on the third item
        // gives 2. This selection shows the chart's own layout and is separate from the check mark
        // of the default.
        if (section && name == section->LayoutName)
            selected = int(gallery->Items().size()) - 1;
    }
    // The names show whole up to twice the width of a picture's cell.
    gallery->fitItemWidthToCaptions(kLayoutItemWidth, 2 * kLayoutItemWidth);
    gallery->setItemIndex(selected);
    // The timer counts milliseconds, so 250 is logged as 0.25s.
    ribbon().appendDiagnostic(QStringLiteral("RebuildLayoutGallery %1s").arg(timer.elapsed() / 1000.0));
}

// Bridges the index from the context menu and the layout's name. An index out of range gives an
// empty name, which the callers take as nothing to do.
QString TLayoutCommands::layoutGalleryItem(int index) const
{
    const TWexoRibbonGallery* gallery = ribbon().gallery(QStringLiteral("RibbonLayoutGallery"));
    if (!gallery || index < 0 || index >= int(gallery->Items().size()))
        return {};
    return gallery->Items()[std::size_t(index)].Caption;
}

void TLayoutCommands::LayoutRenameExecute(int index)
{
    // Taken before the section is overwritten below; the file is renamed within this family.
    const QString family = LayoutGallerySection;
    const QString old = layoutGalleryItem(index);
    if (old.isEmpty())
        return;
    // The input starts with the old name and is edited in place. Cancelling or leaving it
    // unchanged ends here, without a rebuild.
    QString name = old;
    if (!uiServices().inputText(5697, name) || name == old)
        return;
    const QString fault = RenameLayoutFile(family, old, name);
    if (!fault.isEmpty())
        uiServices().messageBox(fault, kProgramCaption, MB_OK | MB_ICONEXCLAMATION);
    // The refresh follows a failed rename too, so the gallery shows what is really there.
    LayoutGallerySection = kRefreshNeeded;
    m_host.statesChanged();
}

void TLayoutCommands::LayoutDeleteExecute(int index)
{
    const QString family = LayoutGallerySection;
    const QString name = layoutGalleryItem(index);
    // The order matters: the question is asked only when there is an item to delete.
    if (name.isEmpty() || !uiServices().confirm(8518))
        return;
    const QString fault = DeleteLayoutFile(family, name);
    if (!fault.isEmpty())
        uiServices().messageBox(fault, kProgramCaption, MB_OK | MB_ICONEXCLAMATION);
    // As with rename, the list is read again whether or not the file could be deleted.
    LayoutGallerySection = kRefreshNeeded;
    m_host.statesChanged();
}

// Stores the caption as the default name of the chart or report family. The caller picks report to
// suit the listed family; here the two are not compared. The refresh then moves the check mark to
// the new default.
void TLayoutCommands::LayoutSetDefaultExecute(int index, bool report)
{
    const QString name = layoutGalleryItem(index);
    if (name.isEmpty())
        return;
    (report ? DefaultReportLayout : DefaultChartLayout) = name;
    LayoutGallerySection = kRefreshNeeded;
    m_host.statesChanged();
}

void TLayoutCommands::LayoutExportToPDFExecute()
{
    if (ChartWindowPort* chart = m_host.currentChart()) {
        // The dialog proposes the chart's title; a bare name gets ".pdf".
        const QString filter = QStringLiteral("PDF (*.pdf)|*.pdf|");
        // A chart without an output still gets a proposal, made from its window title.
        const QString proposed = chart->GraphOutput()
                                     ? OutputFileStart(*chart->GraphOutput())
                                     : FileDialogStart(FileNameFromTitle(chart->widget()->windowTitle()));
        const QString fileName = WithFilterExtension(
            uiServices().getSaveFileName(m_host.pagesWindow(), getLNG(3168), proposed + QStringLiteral(".pdf"), filter),
            filter, 1);
        // An empty name means there is nothing to write, and the chart is left untouched.
        if (!fileName.isEmpty()) {
            // The wait cursor lasts until the end of this block, so it covers the preparation of
            // the pages as well as the writing.
            TWaitCursor wait;
            chart->ClearSelection();
            chart->PrepareAllPages();
            // The window marks itself printing while it writes.
            chart->SaveAsPDF(fileName);
        }
    }
    // Runs after a cancelled dialog as well; the command is bound without a pass, so nothing else
    // would ask for one.
    m_host.statesChanged();
}

void TLayoutCommands::LayoutPageSizeExecute(int pageSizeId)
{
    ChartWindowPort* chart = m_host.currentChart();
    IPrinterBackend& backend = printerBackend();
    if (!chart || !backend.currentPaper())
        return; // no printer: nothing to change
    // The number must be a QPageSize::PageSizeId value, as applyPaperMenu takes it from the paper
    // entries. Size and orientation are both set before ApplyChanges(), so the chart is updated
    // once for the two.
    backend.setPageSize(QPageSize(QPageSize::PageSizeId(pageSizeId)));
    backend.setOrientation(1);
    chart->ApplyChanges();
    m_host.statesChanged();
}

void TLayoutCommands::applyPaperMenu(const TActionStates& states)
{
    // No paper list in the states means the menu stays as it is; a list, even an empty one,
    // replaces it.
    if (!states.paperMenu)
        return;
    // Deleting an action also takes it out of the menu, so the old papers need no separate
    // removal.
    qDeleteAll(PageSizeActions);
    PageSizeActions.clear();
    QAction* parent = ribbon().action(QStringLiteral("LayoutPageSize"));
    QMenu* menu = parent ? parent->menu() : nullptr;
    if (parent && !menu) {
        menu = ribbon().createMenu();
        parent->setMenu(menu);
    }
    if (!menu)
        return;
    // The group of the previous list is a child of the menu and would otherwise stay behind at
    // each rebuild. The new one is exclusive, Qt's default, so checking one paper unchecks the
    // others.
    qDeleteAll(menu->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    auto* group = new QActionGroup(menu);
    for (const TActionStates::TPaperEntry& paper : *states.paperMenu) {
        auto* action = new QAction(paper.caption, menu);
        action->setCheckable(true);
        action->setChecked(paper.checked);
        action->setActionGroup(group);
        // Copied because the states are gone by the time the user picks a paper.
        const int id = paper.pageSizeId;
        // Made anew with each printer, so run directly rather than bound by name.
        QObject::connect(action, &QAction::triggered, action,
                         [this, id] { m_commands.runHandler([this, id] { LayoutPageSizeExecute(id); }, false); });
        menu->addAction(action);
        PageSizeActions.append(action);
    }
    // Recorded only once the menu holds this printer's papers; the early returns above leave the
    // former name.
    LastPrinterDevice = states.printerDevice;
}

void TLayoutCommands::selectGalleryItem(const TActionStates& states)
{
    // An unset selection leaves the gallery's current item alone.
    if (states.layoutGallerySelection)
        if (TWexoRibbonGallery* gallery = ribbon().gallery(QStringLiteral("RibbonLayoutGallery")))
            gallery->setItemIndex(gallery->IndexOf(*states.layoutGallerySelection));
}

void TLayoutCommands::applyStates(const TActionStates& states, bool panelCommandsChanged)
{
    applyPaperMenu(states);
    const bool panels = states.rebuildPanels || panelCommandsChanged;
    // Most work is avoided when neither the panels nor the gallery need rebuilding; moving the
    // selection needs no beginChange().
    if (!panels && !states.rebuildGallery) {
        selectGalleryItem(states);
        return;
    }
    QElapsedTimer timer;
    timer.start();
    // Must be matched by endChange() below, so no return may be added between them.
    ribbon().beginChange();
    if (panels) {
        m_panels.RebuildLayoutOptionPanel();
        m_panels.RebuildFrameSelectPanel();
    }
    if (states.rebuildGallery)
        RebuildLayoutGallery(states.layoutGalleryFamily);
    // Comes after the rebuild, which replaces the items and sets a selection of its own; done
    // earlier, this one would be lost.
    selectGalleryItem(states);
    ribbon().appendDiagnostic(QStringLiteral("Rebuild total %1s").arg(timer.elapsed() / 1000.0));
    ribbon().endChange();
}

} // namespace tuvo
