#include "shell/MainForm.h"

#include "charts/output/GraphOutput.h"
#include "controls/ribbon/Ribbon.h"
#include "model/FamTree.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellServices.h"
#include "settings/ui/WindowPlacement.h"
#include "shell/ActionStates.h"
#include "shell/LayoutPanels.h"
#include "shell/MainRibbon.h"
#include "uicore/ChartWindowPort.h"
#include "uicore/PrinterBackend.h"
#include "uicore/MapWindowPort.h"
#include "uicore/MediumViewerPort.h"

#include <QAction>
#include <QScreen>

// The main window's command states: gathered from the program, computed, and applied.
namespace tuvo {

namespace {

// Whether the states show or hide a command of the Layout page's panels.
bool panelCommandsChange(const TActionStates& states, const TMainRibbon& ribbon)
{
    const auto differs = [&](const QString& name) {
        const TActionState* state = states.action(name);
        const QAction* action = ribbon.action(name);
        return state && action
               && ((state->visible && *state->visible != action->isVisible())
                   || (state->enabled && *state->enabled != action->isEnabled()));
    };
    for (const char* name : kLayoutOptionCommands)
        if (differs(QLatin1String(name)))
            return true;
    for (const TFrameSelectDef& def : frameSelectCommands())
        if (def.area && differs(QLatin1String(def.action)))
            return true;
    return false;
}

} // namespace

TActionContext TMainForm::actionContext()
{
    TActionContext context;
    context.tree = FAMtree;
    context.chart = CurrentGraph();
    context.viewer = dynamic_cast<MediumViewerPort*>(m_records.CurrentMedium());
    context.map = dynamic_cast<MapWindowPort*>(m_windows.window(TWindowKind::MapForm));
    context.mapShown = context.map && m_windows.shown(TWindowKind::MapForm);
    context.recentFiles = MRUfiles;
    context.defaultMapType = DefaultMapType;
    context.bookmarks = &m_bookmarks;
    context.pluginActions = int(m_ribbon->pluginActions().size());
    const ShellServices& services = shellServices();
    context.updateDataAvailable = services.updaterDataAvailable && services.updaterDataAvailable();
    context.importantUpdates = services.importantUpdates ? services.importantUpdates() : 0;
    for (std::size_t kind = 0; kind < std::size_t(TWindowKind::Count); ++kind)
        context.windowKinds.set(kind, m_windows.hasFactory(TWindowKind(kind)));
    context.chartWindows = m_windows.hasGraphFactory();

    if (context.chart) {
        context.output = context.chart->GraphOutput();
        context.section = context.chart->TargetOutput();
        context.layoutGallerySection = m_layout.LayoutGallerySection;
        // The printer is read only for the chart pages; its papers only when it changed.
        IPrinterBackend& printer = printerBackend();
        context.printerName = printer.currentPrinter();
        context.lastPrinterDevice = m_layout.lastPrinterDevice();
        if (context.printerName != context.lastPrinterDevice) {
            context.printerPapers = printer.pageSizes(context.printerName);
            context.printerPaper = printer.pageSize();
        }
    }
    return context;
}

void TMainForm::EnableMenus(bool rebuildGalleries)
{
    // The title is cheap and read back at once by many callers: it follows right away.
    SetTitle();
    m_fullRebuildPending = m_fullRebuildPending || rebuildGalleries;
    if (m_enableMenusPending || m_closing.isDown())
        return;
    m_enableMenusPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_enableMenusPending)
                EnableMenusNow(m_fullRebuildPending);
        },
        Qt::QueuedConnection);
}

void TMainForm::EnableMenusNow(bool rebuildGalleries)
{
    m_enableMenusPending = false;
    m_fullRebuildPending = false;
    ++m_actionStatePasses;
    SetTitle();
    TActionContext context = actionContext();
    context.fullRebuild = rebuildGalleries;
    const TActionStates states = computeActionStates(context);
    // A panel is built from its commands' visibility: it is built again when one of them comes
    // or goes.
    const bool panelCommandsChanged = panelCommandsChange(states, *m_ribbon);
    m_ribbon->applyStates(states, [this](const QString& name) { return m_menuActions.value(name); });
    m_layout.applyStates(states, panelCommandsChanged);
}

void TMainForm::ShowSelectionPage(bool anySelected)
{
    // The Format page comes and goes with the selection.
    ShowRibbonPage(anySelected ? QStringLiteral("RibbonPageFormat") : QStringLiteral("RibbonPageLayout"));
}

void TMainForm::ShowMapPage()
{
    ShowRibbonPage(QStringLiteral("RibbonPageMap"));
}

void TMainForm::ShowRibbonPage(const QString& name)
{
    // The page comes with the window whose commands it holds, so the states are set at once.
    EnableMenusNow(false);
    raiseRibbonPage(name);
}

void TMainForm::raiseRibbonPage(const QString& name)
{
    TRibbon* ribbon = m_ribbon->ribbon();
    if (TRibbonPage* page = ribbon->page(name); page && ribbon->isPageShown(page))
        ribbon->setActivePage(page);
    m_ribbon->ForceRefit();
}

ChartPagesRibbon& TMainForm::pagesRibbon()
{
    return *m_ribbon;
}

TRibbonGroup* TMainForm::pluginGroup()
{
    return m_ribbon->group(QStringLiteral("RibbonGroupTools1"));
}

QList<QAction*>& TMainForm::pluginActions()
{
    return m_ribbon->pluginActions();
}

void TMainForm::pluginGroupRebuilt(TRibbonGroup* group)
{
    m_ribbon->SetGroupWidths(group);
}

QIcon TMainForm::outputIcon(TGraphType kind)
{
    return QIcon(m_images.Images16x16N.pixmap(GetGraphoutputIcon(kind)));
}

QRect TMainForm::AreaBelowRibbon() const
{
    const int ribbonHeight = m_ribbon->isVisible() ? m_ribbon->height() : 0;
    if (!isVisible())
        return {};
    QRect inside(mapToGlobal(QPoint(0, 0)), size());
    // At the start the window manager maximizes the window a moment after it is shown: the
    // area is where the window will be, not where it still is.
    if ((windowState() & Qt::WindowMaximized) && screen()) {
        const QRect workArea = screen()->availableGeometry();
        if (frameGeometry().size() != workArea.size())
            inside = workArea.marginsRemoved(frameMargins(this));
    }
    if (inside.height() <= ribbonHeight)
        return {};
    return inside.adjusted(0, ribbonHeight, 0, 0);
}

} // namespace tuvo
