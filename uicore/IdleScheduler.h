#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

// Idle-time work of the chart windows: each turn of the event loop gives one page of
// preparation to the first chart window that still has pages to prepare, so the second
// window gets time only after the first has finished. The scheduler sleeps while no
// window has work and is woken when one may have some again.
namespace tuvo {

class ChartWindowPort;

class TIdleScheduler : public QObject {
    Q_OBJECT
public:
    // windows: the chart windows, in the order they are served.
    explicit TIdleScheduler(std::function<QList<ChartWindowPort*>()> windows, QObject* parent = nullptr);

    // A window may have work (a new window, data changed): turns start again.
    void wake();
    bool isAwake() const { return m_timer.isActive(); }
    // One turn; false when every window said it had nothing left (the scheduler sleeps).
    bool runOnce();

private:
    std::function<QList<ChartWindowPort*>()> m_windows;
    QTimer m_timer;
};

// The scheduler of the running program (nullptr until the shell makes one); chart windows
// wake it when they have new pages to prepare.
void setIdleScheduler(TIdleScheduler* scheduler);
void wakeIdleScheduler();

} // namespace tuvo
