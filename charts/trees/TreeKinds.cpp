#include "charts/output/OutputFactory.h"
#include "charts/trees/GraphTree.h"

namespace tuvo {

namespace {

TIndividual* person(const TOutputRequest& request, std::size_t i)
{
    return request.persons.size() > i ? request.persons[i] : nullptr;
}

std::unique_ptr<TGraphOutput> makeAncDesc(const TOutputRequest& request)
{
    TAddType typ = atAncestors;
    switch (request.graphtype) {
    case gtDescendants:
        typ = atDescendants;
        break;
    case gtAncestorsAndDescendants:
        typ = atAncAndDesc;
        break;
    case gtSingleFamily:
        typ = atSingleFamily;
        break;
    case gtFullFamily:
        typ = atFullFamily;
        break;
    default:
        break;
    }
    return std::make_unique<TAncDescTree>(person(request, 0), typ);
}

std::unique_ptr<TGraphOutput> makeCousins(const TOutputRequest& request)
{
    return std::make_unique<TCousinsTree>(person(request, 0), person(request, 1));
}

} // namespace

void RegisterTreeKinds()
{
    for (TGraphType kind :
         {gtPreview, gtAncestors, gtDescendants, gtAncestorsAndDescendants, gtSingleFamily, gtFullFamily})
        RegisterOutputKind(kind, makeAncDesc);
    RegisterOutputKind(gtCousins, makeCousins);
}

} // namespace tuvo
