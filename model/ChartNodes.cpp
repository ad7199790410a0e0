#include "model/ChartNodes.h"

#include "model/Event.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/RepFactory.h"

#include <algorithm>
#include <iterator>

namespace tuvo {

namespace {
TRepParentListReader g_parentListReader = nullptr;
} // namespace

void setRepParentListReader(TRepParentListReader reader)
{
    g_parentListReader = reader;
}

void RepListAdd(std::unique_ptr<TRepList>& list, TRep* node)
{
    if (!list)
        list = std::make_unique<TRepList>();
    list->push_back(node);
}

void RepListRemove(std::unique_ptr<TRepList>& list, const TRep* node)
{
    if (!list)
        return;
    // Outputs free their nodes from the last made to the first: search from the end.
    const auto it = std::find(list->rbegin(), list->rend(), node);
    if (it != list->rend())
        list->erase(std::next(it).base());
    if (list->empty())
        list.reset();
}

TRep* RepListGetInList(const TRepList* list, int n, const void* parentList)
{
    if (!list || n < 1 || !g_parentListReader)
        return nullptr;
    for (TRep* node : *list)
        if (g_parentListReader(node) == parentList && --n == 0)
            return node;
    return nullptr;
}

// ---- the records' side

void TIndividual::RepAdd(TRep* node)
{
    RepListAdd(Freps, node);
}

void TIndividual::RepRemove(const TRep* node)
{
    RepListRemove(Freps, node);
}

TRep* TIndividual::GetRepInList(int n, const void* parentList) const
{
    return RepListGetInList(Freps.get(), n, parentList);
}

TIndiRep* TIndividual::createRep(TRenderContents* contents, TGraphOutput* parentOutput, void* parentList,
                                 TGraphOutput* indexedOutput)
{
    RepFactory* factory = repFactory();
    return factory ? factory->createIndiRep(this, contents, parentOutput, parentList, indexedOutput)
                   : nullptr;
}

void TFamily::RepAdd(TRep* node)
{
    RepListAdd(Freps, node);
}

void TFamily::RepRemove(const TRep* node)
{
    RepListRemove(Freps, node);
}

TRep* TFamily::GetRepInList(int n, const void* parentList) const
{
    return RepListGetInList(Freps.get(), n, parentList);
}

TEventRep* TEvent::createRep(TRecord* owner, TRenderContents* contents, TGraphOutput* parentOutput,
                             void* parentList, TGraphOutput* indexedOutput)
{
    RepFactory* factory = repFactory();
    return factory ? factory->createEventRep(owner, this, contents, parentOutput, parentList, indexedOutput)
                   : nullptr;
}

} // namespace tuvo
