#pragma once

#include <memory>

// A family tree of its own for records that must not enter the user's tree (the sample
// family a layout preview is drawn from). While the guard lives, a fresh tree without an
// observer is the open tree, so new records join its lists and mark it, not the user's;
// when the guard goes (also while an exception unwinds) the scratch tree and every record
// in it are freed and the user's tree is the open one again. Nothing may run the event
// loop meanwhile: other windows would see the scratch tree as the open one.
namespace tuvo {

class TFamTree;
class TTreeInUse;

class TScratchTree {
public:
    TScratchTree();
    ~TScratchTree();
    TScratchTree(const TScratchTree&) = delete;
    TScratchTree& operator=(const TScratchTree&) = delete;

    TFamTree& tree() { return *m_scratch; }

private:
    std::unique_ptr<TFamTree> m_scratch;
    std::unique_ptr<TTreeInUse> m_inUse;
};

} // namespace tuvo
