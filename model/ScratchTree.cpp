#include "model/ScratchTree.h"

#include "model/FamTree.h"
#include "model/FamilyDocument.h"

namespace tuvo {

TScratchTree::TScratchTree()
    : m_scratch(std::make_unique<TFamTree>()), m_inUse(std::make_unique<TTreeInUse>(m_scratch.get()))
{
}

TScratchTree::~TScratchTree()
{
    // Freed while it is still the tree in use: its records die in bulk and look at no other.
    m_scratch.reset();
    m_inUse.reset();
}

} // namespace tuvo
