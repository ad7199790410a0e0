#pragma once

// How long work on the tree (the search for similar persons) shows how far it is and lets
// the user cancel. The chart engine's host is one; work done without a window keeps the
// silent one.
namespace tuvo {

class WorkProgress {
public:
    virtual ~WorkProgress() = default;
    // 0 to 100.
    virtual void progress(int percent) = 0;
    // Lets the user act; false when the user cancelled the work in progress, and false
    // from then on until that work is over, so that a writer that stopped early can ask
    // once more whether it was cancelled.
    virtual bool yield() = 0;
};

// Shows nothing and never cancels.
WorkProgress& silentWorkProgress();

} // namespace tuvo
