#pragma once

#include <QTimer>

#include <functional>
#include <memory>

// The task checks of a large tree that go on in pieces once the main window shows it: a
// piece whenever the window has nothing else to do, so it answers in between. Every command,
// saving and closing finish them first.
namespace tuvo {

class TTaskCheckTreeRun;

class TPendingTaskChecks {
public:
    // done follows the last piece and a finish (the window's title and command states).
    explicit TPendingTaskChecks(std::function<void()> done);
    ~TPendingTaskChecks();
    TPendingTaskChecks(const TPendingTaskChecks&) = delete;
    TPendingTaskChecks& operator=(const TPendingTaskChecks&) = delete;

    bool pending() const { return m_run != nullptr; }
    // Takes over what the opening left to check, to go on in pieces.
    void continueLater(std::unique_ptr<TTaskCheckTreeRun> run);
    // Runs what is left at once, under the wait cursor; nothing when none is left.
    void finish();

private:
    void continuePiece();
    void done();

    std::function<void()> m_done;
    std::unique_ptr<TTaskCheckTreeRun> m_run;
    QTimer m_timer;
};

} // namespace tuvo
