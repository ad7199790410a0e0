#pragma once

#include "layout/contents/Rep.h"

#include <QString>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// What the reports that expand their entries share: the entries of a build in reading
// order before they go to the list, removal that leaves no entry pointing at a freed one,
// and the date order of children that the reports show without touching the tree.
namespace tuvo {

class TFamily;
class TFamRep;
class TGraphList;
class TIndiRep;
class TIndividual;
class TRenderContents;

using TEntries = std::vector<std::unique_ptr<TRep>>;

// Frees the entries in going and takes them out of entries. Before that every link the
// other entries hold to them is cleared: a person entry's father, mother, point_to, fam,
// parents and other partnerships; a family entry's husband, wife and the lists of their
// parents and partnerships.
void RemoveEntries(TEntries& entries, const std::unordered_set<const TRep*>& going);

// The first entry of each person and of each family, for look-ups while a build links
// its entries.
class TEntryIndex {
public:
    // The person's entry when there is none yet.
    void Note(TIndiRep* entry);
    void Note(TFamRep* entry);
    TIndiRep* Of(const TIndividual* person) const;
    TFamRep* Of(const TFamily* family) const;

private:
    std::unordered_map<const TIndividual*, TIndiRep*> persons;
    std::unordered_map<const TFamily*, TFamRep*> families;
};

// The children of a family oldest first, as their birth dates say; the family's own
// order stays as the user keeps it.
std::vector<TIndividual*> ChildrenByDate(const TFamily& family);

// The person's name as titles show it: given names first, without call-name marks; empty
// for none.
QString PersonTitle(const TIndividual* person);

// A new person entry of the list, drawn with the block.
std::unique_ptr<TIndiRep> NewPersonEntry(TGraphList& list, TIndividual* person, TRenderContents& block);

// Appends the entries to the list in their order.
void PutEntries(TGraphList& list, TEntries entries);

} // namespace tuvo
