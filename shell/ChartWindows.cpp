#include "shell/ChartWindows.h"

#include "shell/OutputCommands.h"
#include "uicore/ChartWindowPort.h"
#include "uicore/IdleScheduler.h"
#include "uicore/WindowActions.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

namespace tuvo {

TChartWindows::TChartWindows(ChartWindowsHost& host, QWidget& window, WindowRegistry& windows,
                             TIdleScheduler& idle)
    : m_host(host)
    , m_area(*new QMdiArea(&window))
    , m_windows(windows)
    , m_idle(idle)
{
    m_area.setViewMode(QMdiArea::TabbedView);
    m_area.setTabsClosable(true);
    m_area.setTabsMovable(true);
    m_area.setDocumentMode(true);
    QLinearGradient background(0, 0, 0, 900);
    background.setColorAt(0, QColor(0xee, 0xf3, 0xf9));
    background.setColorAt(1, QColor(0xd9, 0xe3, 0xef));
    m_area.setBackground(background);
    connect(&m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (sub && sub->widget())
            m_lastActive = sub->widget();
    });
}

void TChartWindows::show(ChartWindowPort* window)
{
    m_windows.addGraph(window);
    // Ctrl+P is the main window's print command, which prints the current chart: two live
    // shortcuts would make Qt ignore the keys.
    if (QAction* print = windowAction(window->widget(), QStringLiteral("Print")))
        print->setShortcut({});
    QMdiSubWindow* sub = m_area.addSubWindow(window->widget());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A chart window that closes itself leaves no empty frame behind, and the ribbon its
    // chart pages only while a chart window is left.
    connect(window->widget(), &QObject::destroyed, sub, &QObject::deleteLater);
    connect(window->widget(), &QObject::destroyed, this, [this] { m_host.chartWindowGone(); });
    sub->show();
    followTitleOnTab(sub);
    m_lastActive = window->widget();
}

void TChartWindows::add(ChartWindowPort* window)
{
    if (!window || !window->widget())
        return;
    QElapsedTimer total;
    total.start();
    window->AppendLog(QStringLiteral("AddGraphForm"));
    show(window);
    window->AppendLog(QStringLiteral("AddGraphForm - Show done. ") + LogSeconds(total));
    window->EndSetup();
    if (QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(window->widget()->parentWidget()))
        m_area.setActiveSubWindow(sub);
    window->widget()->raise();
    window->AppendLog(QStringLiteral("AddGraphForm - BringToFront done.") + LogSeconds(total));
    // At once: the Layout page it shows is made the active one right below.
    m_host.chartStatesNow();
    window->AppendLog(QStringLiteral("AddGraphForm - EnableMenus done.") + LogSeconds(total));
    m_host.showLayoutPage();
    window->PageCheck();
    window->widget()->setFocus();
    window->AppendLog(QStringLiteral("AddGraphForm - SetFocus") + LogSeconds(total));
    window->AppendLog(QStringLiteral("AddGraphForm done. Total=") + LogSeconds(total));
    m_idle.wake();
}

void TChartWindows::showBuilt(ChartWindowPort* window)
{
    show(window);
    window->EndSetup();
    m_host.chartStatesNow();
    m_host.showLayoutPage();
    m_idle.wake();
}

ChartWindowPort* TChartWindows::current() const
{
    const QList<ChartWindowPort*> graphs = m_windows.graphs();
    const QMdiSubWindow* active = m_area.activeSubWindow();
    for (QWidget* wanted : {active ? active->widget() : nullptr, m_lastActive.data()}) {
        if (!wanted)
            continue;
        for (ChartWindowPort* graph : graphs)
            if (graph->widget() == wanted)
                return graph;
    }
    return nullptr;
}

void TChartWindows::passOn(QEvent* event) const
{
    for (ChartWindowPort* graph : m_windows.graphs())
        QCoreApplication::sendEvent(graph->widget(), event);
}

void TChartWindows::followTitleOnTab(QMdiSubWindow* sub)
{
    connect(sub, &QWidget::windowTitleChanged, this, [this, sub] { showTitleOnTab(sub); });
    showTitleOnTab(sub);
}

void TChartWindows::showTitleOnTab(QMdiSubWindow* sub)
{
    // A tab bar takes "&" as the mark of a shortcut key ("A & B" would show "A _B").
    auto* tabs = m_area.findChild<QTabBar*>();
    const int index = m_area.subWindowList().indexOf(sub);
    if (!tabs || index < 0 || index >= tabs->count())
        return;
    QString text = tabs->tabText(index);
    if (text != sub->windowTitle())
        return; // not the title (an untitled window's placeholder) or shown already
    text.replace(u'&', QStringLiteral("&&"));
    tabs->setTabText(index, text);
}

} // namespace tuvo
