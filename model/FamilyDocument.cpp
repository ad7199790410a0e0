#include "model/FamilyDocument.h"

#include "model/FamTree.h"
#include "model/FamTreeDisposal.h"
#include "settings/Language.h"

namespace tuvo {

namespace {

TFamilyDocument& openDocumentStorage()
{
    // Never destroyed: a tree left open at the end is not freed after the program's other
    // statics are gone.
    static TFamilyDocument* const document = new TFamilyDocument();
    return *document;
}

} // namespace

TFamilyDocument::TFamilyDocument() = default;

TFamilyDocument::~TFamilyDocument()
{
    if (m_tree && isOpenDocument() && FAMtree == m_tree.get())
        FAMtree = nullptr;
}

bool TFamilyDocument::isOpenDocument() const
{
    return this == &openDocumentStorage();
}

std::unique_ptr<TFamTree> TFamilyDocument::exchangeTree(std::unique_ptr<TFamTree> tree)
{
    std::unique_ptr<TFamTree> previous = std::move(m_tree);
    m_tree = std::move(tree);
    if (isOpenDocument())
        FAMtree = m_tree.get();
    return previous;
}

TFamTree& TFamilyDocument::newTree()
{
    freeTree();
    exchangeTree(std::make_unique<TFamTree>());
    return *m_tree;
}

void TFamilyDocument::freeTree()
{
    // The trees replaced before go first: afterwards no tree is left.
    FinishFamTreeDisposal();
    // FAMtree still names the tree while it is freed, as its records expect.
    std::unique_ptr<TFamTree> freed = std::move(m_tree);
    freed.reset();
    if (isOpenDocument())
        FAMtree = nullptr;
}

QString TFamilyDocument::fileName() const
{
    return m_tree ? m_tree->GEDfilename : QString();
}

TFamilyDocument::Work::Work(TFamilyDocument& document, TDocumentActivity activity)
    : m_document(document), m_previous(document.m_activity)
{
    m_document.m_activity = activity;
}

TFamilyDocument::Work::~Work()
{
    m_document.m_activity = m_previous;
}

TFamilyDocument& OpenDocument()
{
    return openDocumentStorage();
}

QString DocumentBusyText()
{
    constexpr int kTextBusy = 30877;
    return getLNG(kTextBusy);
}

TTreeInUse::TTreeInUse(TFamTree* tree) : m_previous(FAMtree)
{
    FAMtree = tree;
}

TTreeInUse::~TTreeInUse()
{
    FAMtree = m_previous;
}

} // namespace tuvo
