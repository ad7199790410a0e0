#pragma once

// The person editor's relation commands as plain operations on the model: parent sets,
// partnerships and children of one person, made of family records. Every operation keeps
// both sides of each link, deletes a family that a removal leaves with neither partner nor
// child, and marks the tree modified when what is saved changed (reorders included).
// Dialogs, pickers and questions stay with the widgets.
#include "model/EventCodes.h"

#include <vector>

namespace tuvo {

class TFamily;
class TIndividual;

// Why a chosen person may not be linked: it is the person itself (or the partner of the
// partnership that would take it as a child), or the link would make someone their own
// ancestor.
enum class TLinkRefusal { None, Self, Cycle };

// Whether `ancestor` is reached from `person` going up through parent families; a person
// is not their own ancestor. Safe on trees that already hold a cycle.
bool IsAncestorOf(const TIndividual* ancestor, const TIndividual* person);
// `parent` as a parent of `person`.
TLinkRefusal ParentRefusal(const TIndividual* person, const TIndividual* parent);
// `child` as a child of `family` (the partnership of `person`; nullptr: a new one of the
// person alone).
TLinkRefusal ChildRefusal(const TIndividual* person, const TFamily* family, const TIndividual* child);
// `partner` as a partner of `person`.
TLinkRefusal PartnerRefusal(const TIndividual* person, const TIndividual* partner);

// A new family of the two persons (either may be nullptr), in the slots their sex suggests.
TFamily* CreateMarriage(TIndividual* p1, TIndividual* p2);

// Replaces the parent family at `index` (none when the person has none) by the family of
// father and mother, reused when the parents already have one, and makes it the main
// parent family with these relations. Returns it.
TFamily* SetParents(TIndividual* person, int index, TIndividual* father, TIndividual* mother,
                    TChildRelation frel, TChildRelation mrel);

// The question that completes parent family `index` after one parent was chosen: the
// partners of the known parent, to be proposed as the missing one.
struct TCoParentChoice {
    TIndividual* known = nullptr; // the parent that is there
    bool askMother = false;       // the missing parent is the mother
    std::vector<TIndividual*> candidates;
};
TCoParentChoice CoParentCandidates(const TIndividual* person, int index);
// The taken candidate completes the family: both parents natural.
void CompleteParents(TIndividual* person, int index, const TCoParentChoice& choice, TIndividual* taken);

// One parent's relation in parent family `index`; marks the tree modified on a change.
void SetParentRelation(TIndividual* person, int index, bool father, TChildRelation rel);
// Takes the person away from one parent of parent family `index`, keeping the other parent.
void RemoveParent(TIndividual* person, int index, bool father);

// Parent sets: a new empty one appended; one removed (the family deleted when it is left
// without a couple and without children); one moved from one position to another (the
// first is the main parents).
TFamily* AddParentSet(TIndividual* person);
void DeleteParentSet(TIndividual* person, int index);
void MoveParentSet(TIndividual* person, int from, int to);

// The children of the person's and of the partner's partnerships without partner, which a
// new partnership of the two may take over.
std::vector<TIndividual*> SinglesChildren(const TIndividual* person, const TIndividual* partner);
// Moves the children into the new partnership, out of the partner-less family they were in
// (deleted when it keeps no child).
void MoveKidsToPartnership(TFamily* family, const std::vector<TIndividual*>& kids);

// The person leaves the partnership; it is deleted when it has no partner and no child left.
void RemovePartnership(TIndividual* person, TFamily* family);
// Moves a partnership from one line of the person's sorted partner list to another through
// the tree's family order (dates may put it back); the person's partnerships are sorted
// again.
void MovePartnership(TIndividual* person, int from, int to);
void SetMarriageStatus(TFamily* family, TMarriageStatus status);

// Adds the child to the family with both relations natural; nothing when it is there.
void AddChild(TFamily* family, TIndividual* child);
// Takes the child out of the family; the family is deleted when it is left without a couple
// and without children. Returns whether it was deleted.
bool RemoveChild(TFamily* family, TIndividual* child);
// Moves a child from one position to another by neighbour exchanges and sorts by date
// again (dates may put it back). `stamp` stamps the person and the family, as a drag does.
// Returns the child's position afterwards.
int MoveChild(TFamily* family, int from, int to, TIndividual* person, bool stamp);

} // namespace tuvo
