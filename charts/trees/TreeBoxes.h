#pragma once

#include "layout/contents/ConnectorRep.h"
#include "layout/contents/RecordReps.h"

#include <cstdint>

// What the tree's placement, routing and rendering ask of its boxes and lines.
namespace tuvo {

// The lines registered with a person or family box; nullptr for other boxes.
const TRepList* BoxConnectors(const TRep* box);
// The generation of a person, family or generation-header box; 0 for others.
std::int32_t BoxGeneration(const TRep* box);
inline double BoxCentre(const TRep* box)
{
    return box->posx + box->dx / 2;
}
inline void SetBoxCentre(TRep* box, double centre)
{
    box->posx = centre - box->dx / 2;
}
inline bool IsPartnerLine(const TConnectorRep* c)
{
    return c->linktype == ltHusbandFamily || c->linktype == ltWifeFamily;
}
inline bool IsChildLine(const TConnectorRep* c)
{
    return c->linktype == ltFamilyChild || c->linktype == ltFatherChild || c->linktype == ltMotherChild;
}
inline bool IsDirectParentLine(const TConnectorRep* c)
{
    return c->linktype == ltFatherChild || c->linktype == ltMotherChild;
}

// The person hangs below more than one parent line.
bool multiparents(const TRep* box);
// The person has more than one partnership line.
bool multimarriage(const TRep* box);
// The single parent (without family box) of a person, or nullptr.
TRep* findfirstdirectparent(const TRep* box);
// The direct child with the smallest (largest) posx, the first on ties; nullptr for none.
TRep* findleftmostdirectchild(const TRep* parent);
TRep* findrightmostdirectchild(const TRep* parent);

} // namespace tuvo
