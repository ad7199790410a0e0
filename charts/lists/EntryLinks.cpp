#include "charts/lists/EntryLinks.h"

#include "charts/lists/GraphList.h"
#include "layout/contents/RecordReps.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/NameTexts.h"
#include "model/RecordSort.h"

#include <algorithm>

namespace tuvo {

namespace {

template <typename Rep> void clearIfGoing(Rep*& link, const std::unordered_set<const TRep*>& going)
{
    if (link && going.contains(link))
        link = nullptr;
}

void clearGoing(std::unique_ptr<TRepList>& list, const std::unordered_set<const TRep*>& going)
{
    if (!list)
        return;
    std::erase_if(*list, [&](const TRep* rep) { return going.contains(rep); });
    if (list->empty())
        list.reset();
}

} // namespace

void RemoveEntries(TEntries& entries, const std::unordered_set<const TRep*>& going)
{
    if (going.empty())
        return;
    for (const auto& entry : entries) {
        if (going.contains(entry.get()))
            continue;
        if (auto* person = dynamic_cast<TIndiRep*>(entry.get())) {
            clearIfGoing(person->father, going);
            clearIfGoing(person->mother, going);
            clearIfGoing(person->point_to, going);
            clearIfGoing(person->fam, going);
            clearGoing(person->allparents, going);
            clearGoing(person->otherfams, going);
        } else if (auto* family = dynamic_cast<TFamRep*>(entry.get())) {
            clearIfGoing(family->husb, going);
            clearIfGoing(family->wife, going);
            clearGoing(family->husbparents, going);
            clearGoing(family->wifeparents, going);
            clearGoing(family->husbpartnerships, going);
            clearGoing(family->wifepartnerships, going);
        }
    }
    std::erase_if(entries, [&](const std::unique_ptr<TRep>& entry) { return going.contains(entry.get()); });
}

void TEntryIndex::Note(TIndiRep* entry)
{
    if (entry && entry->indi)
        persons.emplace(entry->indi, entry);
}

void TEntryIndex::Note(TFamRep* entry)
{
    if (entry && entry->fam)
        families.emplace(entry->fam, entry);
}

TIndiRep* TEntryIndex::Of(const TIndividual* person) const
{
    const auto found = persons.find(person);
    return found == persons.end() ? nullptr : found->second;
}

TFamRep* TEntryIndex::Of(const TFamily* family) const
{
    const auto found = families.find(family);
    return found == families.end() ? nullptr : found->second;
}

std::vector<TIndividual*> ChildrenByDate(const TFamily& family)
{
    std::vector<TChildRecord> records = family.Children.records();
    SortByDateOrder(records, [](const TChildRecord& c, TDateOrderKey& key) { return ChildOrderKey(c, key); });
    std::vector<TIndividual*> children;
    children.reserve(records.size());
    for (const TChildRecord& record : records)
        if (record.indi)
            children.push_back(record.indi);
    return children;
}

QString PersonTitle(const TIndividual* person)
{
    return getnamefirstlastornoname(person);
}

std::unique_ptr<TIndiRep> NewPersonEntry(TGraphList& list, TIndividual* person, TRenderContents& block)
{
    return std::unique_ptr<TIndiRep>(person->createRep(&block, &list, &list.replist, list.indexto));
}

void PutEntries(TGraphList& list, TEntries entries)
{
    for (auto& entry : entries)
        list.replist.Add(std::move(entry));
}

} // namespace tuvo
