#pragma once

#include "model/EventCodes.h"
#include "platform/AllocateOnUse.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// A family's ordered children, each with the relation to father and mother and the
// running entry number that keeps the order in which children were entered.
namespace tuvo {

class TEvent;
class TIndividual;
struct TStringHashTableEntry;

struct TChildRecord {
    TIndividual* indi = nullptr; // not owned
    TChildRelation mrel = csUnknown;
    TChildRelation frel = csUnknown;
    std::uint16_t entrynum = 0;
};

extern long debugCHILDRENcounter;

class TChildren {
public:
    TChildren();
    ~TChildren();
    TChildren(const TChildren&) = delete;
    TChildren& operator=(const TChildren&) = delete;

    int count() const { return int(flist.size()); }
    const std::vector<TChildRecord>& records() const { return flist; }
    void Clear();
    void Reserve(int extra) { flist.reserve(flist.size() + size_t(std::max(extra, 0))); }
    // Nothing when the child is in the list; otherwise a new entry numbered one above the
    // highest number so far.
    void Add(TIndividual* child, TChildRelation frel, TChildRelation mrel);
    int IndexOf(const TIndividual* child) const;
    void Remove(const TIndividual* child);
    void Delete(int index);
    // Swaps children and relations; the entry numbers stay with the positions.
    void Exchange(int index1, int index2);

    // Out of range: nullptr / csUnknown, and writes do nothing.
    TIndividual* Items(int index) const;
    void SetItem(int index, TIndividual* child);
    TChildRelation frel(int index) const;
    TChildRelation mrel(int index) const;
    void Setfrel(int index, TChildRelation rel);
    void Setmrel(int index, TChildRelation rel);
    // Valid until the list changes.
    const TChildRecord* Entry(int index) const;

    // Every dated child (primary birth, else christening) after the previous dated one.
    bool CheckOrder() const;
    // Whether the order still holds with the child at `from` moved to `to`, so that the
    // move stays: false where the dates order the child against one it passes.
    bool MoveKeepsOrder(int from, int to) const;
    // Moves out-of-order children forward until the order holds, or until as many moves
    // as the square of the child count were made (dates that no order satisfies).
    void ForceOrder();
    void SortByDate();

private:
    std::vector<TChildRecord> flist;
    // A family of a few children is scanned; a large one (a file's orphanage or a
    // foundling list) finds a child through an index, built on first need and dropped when
    // positions change, so reading it stays linear in its children.
    mutable std::unique_ptr<std::unordered_map<const TIndividual*, int>> findex;
    std::uint16_t fhighest = 0; // the highest entry number in the list

    void positionsChanged() { findex.reset(); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    // Position of the first dated child that is not in order, or -1; *previous is the
    // position of the dated child before it.
    int firstOutOfOrder(int* previous) const;
};

// A CHIL reference of a family while a file is read, before the child is resolved. All
// of a file's references live until its families are resolved, so what few of them carry
// stands behind one pointer.
struct TFamilyChildXref {
    struct TRare {
        // A note on the child in this family, from a producer's relation slot.
        QString shortnote;
        // Sealings of the child to this family read below its CHIL line; the family's
        // XRef hands them to the child (or frees them when the child is not found).
        std::vector<TEvent*> sealings;
    };
    TStringHashTableEntry* hashchild = nullptr;
    std::unique_ptr<TRare> rare; // nullptr while the reference carried none of them
    TChildRelation frel = csUnknown;
    TChildRelation mrel = csUnknown;

    TRare& Rare() { return allocateOnUse(rare); }
};

} // namespace tuvo
