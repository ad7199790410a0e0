#pragma once

#include "model/Children.h"
#include "model/FamTree.h"
#include "model/Record.h"

namespace tuvo {

class TIndividual;

// A partnership: husband, wife (either may be missing), its children and events.
class TFamily final : public TRecordWithEvents {
public:
    // Joins the tree's family list.
    TFamily();
    // Takes itself out of its children's parent families and its partners' partnerships,
    // and out of the tree's list.
    ~TFamily() override;

    TIndividual* Husband = nullptr; // not owned
    TIndividual* Wife = nullptr;    // not owned
    TMarriageStatus MarriageStatus = msUnknown;
    bool export_tag = false;
    TChildren Children;

    // Puts the partners into the slots their sex suggests; two persons of one sex stay.
    void Check();
};

// Partnership order: by the date of the primary marriage, else divorce; undated or equal
// ones by their place in the tree's family list. Negative when a comes first.
int MarriageSort(const TFamily* a, const TFamily* b);
// Sorts a person's partnerships by MarriageSort; stable.
void SortFamiliesByDate(TFamilies& families);

} // namespace tuvo
