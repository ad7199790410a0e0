/*
 * Takes a freed family out of the records that point at it, puts partners in their places by sex,
 * and orders partnerships. Both MarriageSort and SortFamiliesByDate compare by date first and fall
 * back on the position in the tree's list when dates do not decide.
 */
#include "model/Family.h"

#include "model/Event.h"
#include "model/ImportXref.h"
#include "model/Individual.h"
#include "model/RecordChanges.h"
#include "model/RecordJoin.h"
#include "model/Task.h"

#include <utility>

namespace tuvo {

static_assert(sizeof(TFamily) <= 120, "a tree holds some hundred thousand families: keep them small");

TFamily::TFamily()
{
    detail::joinTree(&TFamTree::FAMilies, this);
}

TFamily::~TFamily()
{
    // Comes before the bulk test, so the announcement is made for families that die with their
    // tree too.
    AnnounceRecordFreed(this);
    if (detail::treeGoingAway())
        return;
    DeleteTasksOfRecord(this);
    // The walk over each event of each person is slow, so it is made only when such links exist.
    if (EventFamilyLinksExist() && FAMtree && FAMtree->INDIviduals)
        for (TIndividual* person : *FAMtree->INDIviduals)
            for (int i = 0; i < person->EventCount(); ++i)
                if (person->GetEvent(i)->Family() == this)
                    person->GetEvent(i)->SetFamily(nullptr);
    for (int i = Children.count() - 1; i >= 0; --i)
        if (TIndividual* child = Children.Items(i))
            child->ChildOfFamilies.Remove(this);
    Children.Clear();
    if (Husband)
        Husband->FMarriages.Remove(this);
    if (Wife)
        Wife->FMarriages.Remove(this);
    detail::leaveTree(&TFamTree::FAMilies, this);
}

// Two women or two men stay as they are. A woman alone as Husband moves to Wife, leaving Husband
// null.
void TFamily::Check()
{
    const bool husbandIsWoman = Husband && Husband->Fsex == female && (!Wife || Wife->Fsex != female);
    const bool wifeIsMan = Wife && Wife->Fsex == male && (!Husband || Husband->Fsex != male);
    if (husbandIsWoman || wifeIsMan)
        std::swap(Husband, Wife);
}

namespace {

// The divorce counts only when there is no marriage event at all.
const TEvent* referenceEvent(const TFamily* f)
{
    if (const TEvent* e = f->FindPrimary(evMARR))
        return e;
    return f->FindPrimary(evDIV);
}

int treePosition(const TFamily* f)
{
    // While a file is read the position is remembered: the tree's list may be long.
    if (f->xrec && f->xrec->SortHelper >= 0)
        return f->xrec->SortHelper;
    // Without a tree the position is -1, as for a family not yet placed.
    return FAMtree && FAMtree->FAMilies ? FAMtree->FAMilies->IndexOf(f) : -1;
}

int compareByDate(const TFamily* a, const TFamily* b)
{
    const TEvent* ea = referenceEvent(a);
    const TEvent* eb = referenceEvent(b);
    // Zero also means undecided, when either family lacks an event to compare.
    return ea && eb ? TDateCompare(ea->date(), eb->date()) : 0;
}

} // namespace

int MarriageSort(const TFamily* a, const TFamily* b)
{
    if (a == b)
        return 0;
    if (const int byDate = compareByDate(a, b))
        return byDate;
    const int pa = treePosition(a), pb = treePosition(b);
    return pa < pb ? -1 : pa > pb ? 1 : 0;
}

// True only if the dates decide; an order that comes from list position does not count.
bool DatesOrderPartnerships(const TFamily* a, const TFamily* b)
{
    return a && b && a != b && compareByDate(a, b) != 0;
}

void SortFamiliesByDate(std::span<TFamily*> families)
{
    // Tree positions are looked up once: the tree's list may be long.
    std::vector<std::pair<TFamily*, int>> keyed;
    for (TFamily* f : families)
        keyed.emplace_back(f, treePosition(f));
    // Insertion sort: a person has few partnerships, and the date order is not transitive
    // (a date without month equals any date of its year), which the library sorts forbid.
    auto before = [](const std::pair<TFamily*, int>& a, const std::pair<TFamily*, int>& b) {
        if (const int byDate = compareByDate(a.first, b.first))
            return byDate < 0;
        return a.second < b.second;
    };
    // Years 1920, 1900, 1910 become 1900, 1920, 1910 and then 1900, 1910, 1920. A family stops at
    // the first neighbour it does not precede.
    for (size_t i = 1; i < keyed.size(); ++i)
        for (size_t j = i; j > 0 && before(keyed[j], keyed[j - 1]); --j)
            std::swap(keyed[j], keyed[j - 1]);
    for (size_t i = 0; i < keyed.size(); ++i)
        families[i] = keyed[i].first;
}

} // namespace tuvo
