#pragma once

#include <QObject>
#include <QPointer>

class QEvent;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

// The chart windows of the main window: shown as tabs of its work area, the one the ribbon's
// chart pages act on, and the language switch passed on to them.
namespace tuvo {

class ChartWindowPort;
class TIdleScheduler;
class WindowRegistry;

// What the chart windows need of the main window and its ribbon.
class ChartWindowsHost {
public:
    virtual ~ChartWindowsHost() = default;
    // The command states recomputed at once: the chart pages come with a chart window.
    virtual void chartStatesNow() = 0;
    // The Layout page made the active one, when it is shown, and the ribbon fitted again.
    virtual void showLayoutPage() = 0;
    // A chart window has gone (closed by its tab, by itself, or with the tree).
    virtual void chartWindowGone() = 0;
};

class TChartWindows : public QObject {
public:
    // The work area is made here, as a child of the window, in tabbed view.
    TChartWindows(ChartWindowsHost& host, QWidget& window, WindowRegistry& windows, TIdleScheduler& idle);

    QMdiArea* area() const { return &m_area; }

    // A new chart window: listed, shown as the active tab with its Layout page, its first
    // page in line and the focus in it; the idle turns prepare its other pages.
    void add(ChartWindowPort* window);
    // A chart window built ahead (a saved output): listed and shown with its Layout page.
    void showBuilt(ChartWindowPort* window);
    // The active tab's chart window, else the one last active; nullptr when none is left.
    ChartWindowPort* current() const;
    // The chart windows live inside the main window: they hear of a new language from it.
    void passOn(QEvent* event) const;

private:
    void show(ChartWindowPort* window);
    // The sub-window's tab shows its title as it stands, also after it changed.
    void followTitleOnTab(QMdiSubWindow* sub);
    void showTitleOnTab(QMdiSubWindow* sub);

    ChartWindowsHost& m_host;
    QMdiArea& m_area;
    WindowRegistry& m_windows;
    TIdleScheduler& m_idle;
    QPointer<QWidget> m_lastActive;
};

} // namespace tuvo
