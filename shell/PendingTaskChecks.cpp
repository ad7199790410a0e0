#include "shell/PendingTaskChecks.h"

#include "model/TaskCheck.h"
#include "uicore/WaitCursor.h"

#include <chrono>

namespace tuvo {

namespace {
// The length of one piece, the window answering in between.
constexpr std::chrono::milliseconds kTaskCheckPiece{30};
} // namespace

TPendingTaskChecks::TPendingTaskChecks(std::function<void()> done) : m_done(std::move(done))
{
    m_timer.setInterval(0); // a piece whenever the window has nothing else to do
    QObject::connect(&m_timer, &QTimer::timeout, [this] { continuePiece(); });
}

TPendingTaskChecks::~TPendingTaskChecks() = default;

void TPendingTaskChecks::continueLater(std::unique_ptr<TTaskCheckTreeRun> run)
{
    m_run = std::move(run);
    m_timer.start();
}

void TPendingTaskChecks::finish()
{
    if (!m_run)
        return;
    TWaitCursor wait;
    m_run->runUntil(std::chrono::steady_clock::time_point::max());
    done();
}

void TPendingTaskChecks::continuePiece()
{
    if (m_run && !m_run->runUntil(std::chrono::steady_clock::now() + kTaskCheckPiece))
        return;
    done();
}

void TPendingTaskChecks::done()
{
    m_timer.stop();
    m_run.reset();
    if (m_done)
        m_done();
}

} // namespace tuvo
