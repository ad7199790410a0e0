#pragma once

#include <QString>

// How the chart engine reaches the user while it builds, lays out or exports: a line of
// text, a percentage, and a point where the user may cancel. Outputs made without a window
// keep the silent host; a window's host shows a modal progress and keeps the output from
// being changed or freed while it yields.
namespace tuvo {

class EngineHost {
public:
    virtual ~EngineHost() = default;
    // Something the user must read (a cap reached, a link not found).
    virtual void message(const QString& text) = 0;
    // The line that says what the work is doing now ("Pages: 3"), shown with the progress.
    virtual void status(const QString& /*text*/) {}
    // 0 to 100.
    virtual void progress(int percent) = 0;
    // Lets the user act; false when the user cancelled the work in progress, and false
    // from then on until that work is over, so that a writer that stopped early can ask
    // once more whether it was cancelled.
    virtual bool yield() = 0;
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

} // namespace tuvo
