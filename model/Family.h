#pragma once

#include "model/Children.h"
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
};

} // namespace tuvo
