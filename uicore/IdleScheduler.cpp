#include "uicore/IdleScheduler.h"

#include "uicore/ChartWindowPort.h"

namespace tuvo {

namespace {
TIdleScheduler* g_scheduler = nullptr;
}

TIdleScheduler::TIdleScheduler(std::function<QList<ChartWindowPort*>()> windows, QObject* parent)
    : QObject(parent)
    , m_windows(std::move(windows))
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] { runOnce(); });
}

void TIdleScheduler::wake()
{
    if (!m_timer.isActive())
        m_timer.start();
}

bool TIdleScheduler::runOnce()
{
    for (ChartWindowPort* window : m_windows()) {
        if (!window->IdleHandler())
            return true; // this window did a page and has more: the next turn is its again
    }
    m_timer.stop();
    return false;
}

void setIdleScheduler(TIdleScheduler* scheduler)
{
    g_scheduler = scheduler;
}

void wakeIdleScheduler()
{
    if (g_scheduler)
        g_scheduler->wake();
}

} // namespace tuvo
