#include "model/Individual.h"

#include "model/Family.h"
#include "model/RecordJoin.h"
#include "model/Task.h"

namespace tuvo {

TIndividual::TIndividual()
{
    detail::joinTree(&TFamTree::INDIviduals, this);
}

TIndividual::~TIndividual()
{
    if (detail::treeGoingAway())
        return;
    if (FMarriages) {
        for (int i = FMarriages->count() - 1; i >= 0; --i) {
            TFamily* family = FMarriages->Items(i);
            if (!family)
                continue;
            if (family->Husband == this)
                family->Husband = nullptr;
            if (family->Wife == this)
                family->Wife = nullptr;
            if (!family->Husband && !family->Wife)
                delete family;
            FMarriages->Delete(i);
        }
        FMarriages.reset();
    }
    for (int i = ChildOfFamilies.count() - 1; i >= 0; --i)
        ChildOfFamilies.Items(i)->Children.Remove(this);
    ChildOfFamilies.clear();
    FNames.reset();
    if (FDistinctFrom) {
        for (TIndividual* other : *FDistinctFrom)
            if (other != this && other->FDistinctFrom)
                other->FDistinctFrom->Remove(this);
        FDistinctFrom.reset();
    }
    if (FAMtree && FAMtree->TASKs) {
        TTasks& tasks = *FAMtree->TASKs;
        for (int i = tasks.count() - 1; i >= 0; --i) {
            TTask* task = tasks.Items(i);
            if (task->autocheckrec == this) {
                tasks.Delete(i);
                delete task;
            }
        }
    }
    detail::leaveTree(&TFamTree::INDIviduals, this);
    if (FAMtree && FAMtree->HomeIndividual == this)
        FAMtree->HomeIndividual = nullptr;
}

void TIndividual::NameAdd(TName* name)
{
    if (!name)
        return;
    if (!FNames)
        FNames = std::make_unique<std::vector<std::unique_ptr<TName>>>();
    FNames->emplace_back(name);
    Touch();
}

TFamilies& TIndividual::Marriages()
{
    if (!FMarriages)
        FMarriages = std::make_unique<TFamilies>();
    return *FMarriages;
}

TIndividuals& TIndividual::DistinctFrom()
{
    if (!FDistinctFrom)
        FDistinctFrom = std::make_unique<TIndividuals>();
    return *FDistinctFrom;
}

int TIndividuals::CountExportTags() const
{
    int n = 0;
    for (const TIndividual* p : list)
        n += p->IsExporting() ? 1 : 0;
    return n;
}

} // namespace tuvo
