#include "uicore/WindowRegistry.h"

#include "charts/output/GraphOutput.h"

#include "settings/ui/WindowOwnership.h"
#include "uicore/ChartWindowPort.h"
#include "uicore/RecordWindow.h"

#include <QMdiSubWindow>

namespace tuvo {

void closeAndFree(QWidget* window)
{
    if (!window)
        return;
    QPointer<QWidget> guard(window);
    // A window shown in the main window's work area sits in a frame of its own: the frame
    // goes with it, or an empty one would stay behind.
    QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->close();
    // A window that refused to close, or whose deletion is only scheduled, goes now: the
    // data it shows is about to be freed.
    if (frame)
        delete frame.data();
    else if (guard)
        delete guard.data();
}

void WindowRegistry::setFactory(TWindowKind kind, Factory factory)
{
    m_factories[std::size_t(kind)] = std::move(factory);
}

WindowRegistry::~WindowRegistry()
{
    for (const auto& forget : m_whenDestroyed)
        forget();
}

void KeptRegistry::keep(WindowRegistry* windows)
{
    m_windows = windows;
    if (windows)
        windows->whenDestroyed([this, windows] {
            if (m_windows == windows)
                m_windows = nullptr;
        });
}

QWidget* WindowRegistry::window(TWindowKind kind) const
{
    return m_windows[std::size_t(kind)].data();
}

RecordWindow* WindowRegistry::recordWindow(TWindowKind kind) const
{
    return dynamic_cast<RecordWindow*>(window(kind));
}

bool WindowRegistry::shown(TWindowKind kind) const
{
    const QWidget* w = window(kind);
    return w && w->isVisible();
}

QWidget* WindowRegistry::open(TWindowKind kind)
{
    if (QWidget* existing = window(kind))
        return existing;
    const Factory& factory = m_factories[std::size_t(kind)];
    if (!factory)
        return nullptr;
    QWidget* made = factory();
    adopt(kind, made);
    return made;
}

void WindowRegistry::adopt(TWindowKind kind, QWidget* window)
{
    if (window) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        OwnWindow(window);
    }
    m_windows[std::size_t(kind)] = window;
}

void WindowRegistry::close(TWindowKind kind)
{
    QWidget* w = window(kind);
    m_windows[std::size_t(kind)] = nullptr;
    closeAndFree(w);
}

void WindowRegistry::addMulti(TMultiWindowKind kind, QWidget* window)
{
    if (!window)
        return;
    window->setAttribute(Qt::WA_DeleteOnClose);
    OwnWindow(window);
    m_multi[std::size_t(kind)].append(window);
}

QList<QWidget*> WindowRegistry::multi(TMultiWindowKind kind) const
{
    QList<QWidget*> result;
    const auto& list = m_multi[std::size_t(kind)];
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if (*it)
            result.append(it->data());
    return result;
}

void WindowRegistry::setGraphFactory(GraphFactory factory)
{
    m_graphFactory = std::move(factory);
}

ChartWindowPort* WindowRegistry::makeGraph(std::unique_ptr<TGraphOutput> output)
{
    if (!m_graphFactory || !output)
        return nullptr;
    return m_graphFactory(std::move(output));
}

void WindowRegistry::addGraph(ChartWindowPort* graph)
{
    if (!graph)
        return;
    for (const Graph& g : m_graphs)
        if (g.port == graph && g.widget)
            return;
    m_graphs.push_back({QPointer<QWidget>(graph->widget()), graph});
}

QList<ChartWindowPort*> WindowRegistry::graphs() const
{
    QList<ChartWindowPort*> result;
    for (const Graph& g : m_graphs)
        if (g.widget)
            result.append(g.port);
    return result;
}

void WindowRegistry::closeGraphs()
{
    const QList<ChartWindowPort*> open = graphs();
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        QWidget* w = (*it)->widget();
        std::erase_if(m_graphs, [w](const Graph& g) { return g.widget == w || !g.widget; });
        closeAndFree(w);
    }
    m_graphs.clear();
}

} // namespace tuvo
