#pragma once

// The tree tells whoever shows it that it was changed for the first time since it was
// loaded or saved (the main window updates its title). The shell installs an observer
// that hands the call on through its event loop, so the observer is called at most once
// per change period and never has to deal with a tree in the middle of an operation.
namespace tuvo {

class TreeObserver {
public:
    virtual ~TreeObserver() = default;
    virtual void treeFirstModified() = 0;
};

} // namespace tuvo
