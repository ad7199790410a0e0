#include "shell/MainForm.h"

#include "controls/ribbon/Ribbon.h"
#include "model/FamTree.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellServices.h"
#include "shell/ActionStates.h"
#include "shell/MainRibbon.h"
#include "uicore/MapWindowPort.h"
#include "uicore/MediumViewerPort.h"

#include <QAction>

// The main window's command states: gathered from the program, computed, and applied.
namespace tuvo {

TActionContext TMainForm::actionContext()
{
    TActionContext context;
    context.tree = FAMtree;
    context.chart = CurrentGraph();
    context.viewer = dynamic_cast<MediumViewerPort*>(CurrentMedium());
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
    return context;
}

void TMainForm::EnableMenus(bool rebuildGalleries)
{
    // The title is cheap and read back at once by many callers: it follows right away.
    SetTitle();
    m_fullRebuildPending = m_fullRebuildPending || rebuildGalleries;
    if (m_enableMenusPending || m_shutDown)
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
    // A full rebuild is asked for by the chart window's panels, which join this pass later.
    Q_UNUSED(rebuildGalleries);
    m_enableMenusPending = false;
    m_fullRebuildPending = false;
    ++m_actionStatePasses;
    SetTitle();
    const TActionStates states = computeActionStates(actionContext());
    m_ribbon->applyStates(states, [this](const QString& name) { return m_menuActions.value(name); });
}

void TMainForm::ShowSelectionPage(bool anySelected)
{
    // The Format page comes and goes with the selection, so the states are set at once.
    EnableMenusNow(false);
    TRibbon* ribbon = m_ribbon->ribbon();
    TRibbonPage* wanted =
        ribbon->page(anySelected ? QStringLiteral("RibbonPageFormat") : QStringLiteral("RibbonPageLayout"));
    if (wanted && ribbon->isPageShown(wanted))
        ribbon->setActivePage(wanted);
    m_ribbon->ForceRefit();
}

} // namespace tuvo
