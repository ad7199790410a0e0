#include "model/Children.h"

#include "model/Event.h"
#include "model/FamTreeDisposal.h"
#include "model/Individual.h"
#include "model/RecordSort.h"

#include <algorithm>

namespace tuvo {

long debugCHILDRENcounter = 0;

// Every CHIL line of a file holds one while the file is read.
static_assert(sizeof(TFamilyChildXref) <= 24, "a reference per child of a file being read: keep it small");

namespace {

// The date a child is ordered by: primary birth, else primary christening; nullptr when
// there is none or it is empty.
const TDate* orderDate(const TIndividual* child)
{
    if (!child)
        return nullptr;
    const TEvent* e = child->FindPrimary(evBIRT);
    if (!e)
        e = child->FindPrimary(evCHR);
    if (!e || e->FDate.Empty())
        return nullptr;
    return &e->FDate;
}

} // namespace

TChildren::TChildren()
{
    ++debugCHILDRENcounter;
}

TChildren::~TChildren()
{
    detail::countDown(debugCHILDRENcounter);
}

namespace {
constexpr size_t kIndexedFrom = 32;
}

void TChildren::Add(TIndividual* child, TChildRelation frel, TChildRelation mrel)
{
    if (IndexOf(child) >= 0)
        return;
    fhighest = std::uint16_t(fhighest + 1);
    flist.push_back(TChildRecord{child, mrel, frel, fhighest});
    if (findex)
        findex->emplace(child, count() - 1);
}

void TChildren::Clear()
{
    flist.clear();
    positionsChanged();
    fhighest = 0;
}

int TChildren::IndexOf(const TIndividual* child) const
{
    if (flist.size() < kIndexedFrom) {
        for (size_t i = 0; i < flist.size(); ++i)
            if (flist[i].indi == child)
                return int(i);
        return -1;
    }
    if (!findex) {
        findex = std::make_unique<std::unordered_map<const TIndividual*, int>>();
        findex->reserve(flist.size());
        // The first position of a child listed twice, as the scan finds it.
        for (size_t i = 0; i < flist.size(); ++i)
            findex->emplace(flist[i].indi, int(i));
    }
    const auto it = findex->find(child);
    return it == findex->end() ? -1 : it->second;
}

void TChildren::Remove(const TIndividual* child)
{
    Delete(IndexOf(child));
}

void TChildren::Delete(int index)
{
    if (!valid(index))
        return;
    const std::uint16_t removed = flist[size_t(index)].entrynum;
    flist.erase(flist.begin() + index);
    positionsChanged();
    if (removed == fhighest) {
        fhighest = 0;
        for (const TChildRecord& r : flist)
            fhighest = std::max(fhighest, r.entrynum);
    }
}

void TChildren::Exchange(int index1, int index2)
{
    if (!valid(index1) || !valid(index2))
        return;
    TChildRecord& a = flist[size_t(index1)];
    TChildRecord& b = flist[size_t(index2)];
    std::swap(a.indi, b.indi);
    std::swap(a.frel, b.frel);
    std::swap(a.mrel, b.mrel);
    positionsChanged();
}

TIndividual* TChildren::Items(int index) const
{
    return valid(index) ? flist[size_t(index)].indi : nullptr;
}

void TChildren::SetItem(int index, TIndividual* child)
{
    if (valid(index)) {
        flist[size_t(index)].indi = child;
        positionsChanged();
    }
}

TChildRelation TChildren::frel(int index) const
{
    return valid(index) ? flist[size_t(index)].frel : csUnknown;
}

TChildRelation TChildren::mrel(int index) const
{
    return valid(index) ? flist[size_t(index)].mrel : csUnknown;
}

void TChildren::Setfrel(int index, TChildRelation rel)
{
    if (valid(index))
        flist[size_t(index)].frel = rel;
}

void TChildren::Setmrel(int index, TChildRelation rel)
{
    if (valid(index))
        flist[size_t(index)].mrel = rel;
}

const TChildRecord* TChildren::Entry(int index) const
{
    return valid(index) ? &flist[size_t(index)] : nullptr;
}

int TChildren::firstOutOfOrder(int* previous) const
{
    const TDate* last = nullptr;
    int lastIndex = -1;
    for (int i = 0; i < count(); ++i) {
        const TDate* d = orderDate(flist[size_t(i)].indi);
        if (!d)
            continue;
        if (last && !DateInOrder(last, d)) {
            *previous = lastIndex;
            return i;
        }
        last = d;
        lastIndex = i;
    }
    return -1;
}

bool TChildren::CheckOrder() const
{
    int previous = -1;
    return firstOutOfOrder(&previous) < 0;
}

bool TChildren::MoveKeepsOrder(int from, int to) const
{
    if (from < 0 || to < 0 || from >= count() || to >= count() || from == to)
        return false;
    std::vector<const TIndividual*> moved;
    moved.reserve(flist.size());
    for (const TChildRecord& child : flist)
        moved.push_back(child.indi);
    const TIndividual* child = moved[size_t(from)];
    moved.erase(moved.begin() + from);
    moved.insert(moved.begin() + to, child);
    const TDate* last = nullptr;
    for (const TIndividual* each : moved) {
        const TDate* d = orderDate(each);
        if (!d)
            continue;
        if (last && !DateInOrder(last, d))
            return false;
        last = d;
    }
    return true;
}

void TChildren::ForceOrder()
{
    const long maxMoves = long(count()) * count();
    for (long moves = 0; moves < maxMoves; ++moves) {
        int previous = -1;
        const int i = firstOutOfOrder(&previous);
        if (i < 0)
            return;
        const TChildRecord moved = flist[size_t(i)];
        flist.erase(flist.begin() + i);
        flist.insert(flist.begin() + previous, moved);
        positionsChanged();
    }
}

void TChildren::SortByDate()
{
    if (CheckOrder())
        return;
    SortByDateOrder(flist, [](const TChildRecord& c, TDateOrderKey& key) { return ChildOrderKey(c, key); });
    positionsChanged();
    if (!CheckOrder())
        ForceOrder();
}

} // namespace tuvo
