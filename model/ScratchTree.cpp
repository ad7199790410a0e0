#include "model/ScratchTree.h"

#include "model/FamTree.h"

namespace tuvo {

TScratchTree::TScratchTree() : m_previous(FAMtree), m_scratch(std::make_unique<TFamTree>())
{
    FAMtree = m_scratch.get();
}

TScratchTree::~TScratchTree()
{
    // Freed while it is still the open tree: its records die in bulk and look at no other.
    m_scratch.reset();
    FAMtree = m_previous;
}

} // namespace tuvo
