#pragma once

#include "model/WorkProgress.h"

#include <QString>

// How the chart engine reaches the user while it builds, lays out or exports: a line of
// text, a percentage, and a point where the user may cancel. Outputs made without a window
// keep the silent host; a window's host shows a modal progress and keeps the output from
// being changed or freed while it yields. Progress and cancelling are those of any long work
// on the tree.
namespace tuvo {

class EngineHost : public WorkProgress {
public:
    // Something the user must read (a cap reached, a link not found).
    virtual void message(const QString& text) = 0;
    // The line that says what the work is doing now ("Pages: 3"), shown with the progress.
    virtual void status(const QString& /*text*/) {}
    // Work the user waits on from its first step (printing): its progress, with Cancel,
    // shows at once instead of after a moment.
    virtual void showProgressNow() {}
};

// Shows nothing and never cancels.
class SilentEngineHost final : public EngineHost {
public:
    void message(const QString&) override {}
    void progress(int) override {}
    bool yield() override { return true; }
};

// The host of outputs that were given none.
EngineHost& silentEngineHost();

// Passes on the progress of one stage of a piece of work as its share of the whole bar.
class StageProgress final : public EngineHost {
public:
    StageProgress(EngineHost& whole, int from, int to) : m_whole(whole), m_from(from), m_to(to) {}
    void message(const QString& text) override { m_whole.message(text); }
    void status(const QString& text) override { m_whole.status(text); }
    void progress(int percent) override { m_whole.progress(m_from + (m_to - m_from) * percent / 100); }
    void showProgressNow() override { m_whole.showProgressNow(); }
    bool yield() override { return m_whole.yield(); }

private:
    EngineHost& m_whole;
    int m_from;
    int m_to;
};

} // namespace tuvo
