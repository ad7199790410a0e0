#pragma once

#include "charts/lists/EntryLinks.h"
#include "charts/lists/GraphList.h"
#include "charts/trees/GraphTree.h"

// The lists of a person's relatives: ancestors (also as an Ahnentafel with family and
// child lines, or only the line of fathers or of mothers), descendants (also in Register
// form) and the ends of the ancestor lines.
namespace tuvo {

class TAncList : public TGraphList {
public:
    // typ: atAncestors, atDescendants, atFathersOnly or atMothersOnly.
    TAncList(TIndividual* start, TAddType typ, bool ahnentafelOrRegister);
    void Build() override;
    QString caption(int page) const override;
    std::vector<TRenderContents*> UsedContentsList() override;

    TAddType starttyp = atAncestors;
    bool startAhnentafelOrRegister = false;
    // A descendant list stops here, with a message, however large the family.
    int maxentries = 1'000'000;

protected:
    // The entries in their final order.
    TEntries BuildEntries();

private:
    // Each person once, with the smallest Kekule number that reaches the person.
    void AddAncestors(TEntries& found);
    // Down from the start person, depth first; each person's descendants once.
    void AddDescendants(TEntries& found);
    // Sorted, without those the condition or an empty suppressed key leaves out (the start
    // person stays).
    TEntries Sorted(TEntries found);
    void AddAhnentafelFamilies(TEntries& entries);
    void AddRegisterFamilies(TEntries& entries);
};

// The ancestors without parents, where each line ends.
class TTopOfLineList final : public TAncList {
public:
    explicit TTopOfLineList(TIndividual* start);
    void Build() override;
    QString caption(int page) const override;
};

// Makes the output factory give the ancestor and descendant lists.
void RegisterAncestorKinds();

} // namespace tuvo
