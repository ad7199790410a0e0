#include "charts/trees/TreeBoxes.h"

#include "charts/output/PageReps.h"

namespace tuvo {

const TRepList* BoxConnectors(const TRep* box)
{
    if (auto* indi = dynamic_cast<const TIndiRep*>(box))
        return indi->connectors.get();
    if (auto* fam = dynamic_cast<const TFamRep*>(box))
        return fam->connectors.get();
    return nullptr;
}

std::int32_t BoxGeneration(const TRep* box)
{
    if (auto* indi = dynamic_cast<const TIndiRep*>(box))
        return indi->generation;
    if (auto* fam = dynamic_cast<const TFamRep*>(box))
        return fam->generation;
    if (auto* header = dynamic_cast<const TSubHeaderRep*>(box))
        return header->generation;
    return 0;
}

namespace {
template <typename Each> void forEachLine(const TRep* box, Each each)
{
    if (const TRepList* list = BoxConnectors(box))
        for (TRep* rep : *list)
            each(static_cast<TConnectorRep*>(rep));
}

TRep* directChild(const TRep* parent, bool rightmost)
{
    TRep* best = nullptr;
    forEachLine(parent, [&](TConnectorRep* c) {
        if (!IsDirectParentLine(c) || c->rep1 != parent || !c->rep2)
            return;
        if (!best || (rightmost ? c->rep2->posx > best->posx : c->rep2->posx < best->posx))
            best = c->rep2;
    });
    return best;
}
} // namespace

bool multiparents(const TRep* box)
{
    int n = 0;
    forEachLine(box, [&](TConnectorRep* c) { n += IsChildLine(c) && c->rep2 == box; });
    return n > 1;
}

bool multimarriage(const TRep* box)
{
    int n = 0;
    forEachLine(box, [&](TConnectorRep* c) { n += IsPartnerLine(c); });
    return n > 1;
}

TRep* findfirstdirectparent(const TRep* box)
{
    TRep* parent = nullptr;
    forEachLine(box, [&](TConnectorRep* c) {
        if (!parent && IsDirectParentLine(c) && c->rep2 == box)
            parent = c->rep1;
    });
    return parent;
}

TRep* findleftmostdirectchild(const TRep* parent)
{
    return directChild(parent, false);
}

TRep* findrightmostdirectchild(const TRep* parent)
{
    return directChild(parent, true);
}

} // namespace tuvo
