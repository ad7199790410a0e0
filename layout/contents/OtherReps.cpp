#include "layout/contents/RecordReps.h"
#include "layout/contents/RepPaths.h"

#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualPaths.h"
#include "model/Location.h"
#include "model/PropertyPaths.h"
#include "model/RepFactory.h"
#include "model/Source.h"
#include "model/Task.h"
#include "platform/Latin1.h"

namespace tuvo {

namespace {

// The person boxes of a person that stand in the output an index refers to.
TIndiRep* indexedBox(const TIndividual* person, const TGraphOutput* indexed, int n, int* count)
{
    *count = 0;
    if (!person || !person->Freps || !indexed)
        return nullptr;
    TIndiRep* found = nullptr;
    for (TRep* rep : *person->Freps) {
        auto* box = dynamic_cast<TIndiRep*>(rep);
        if (box && box->parentoutput == indexed && ++*count == n)
            found = box;
    }
    return found;
}

} // namespace

// ---- events

TEventRep::TEventRep(TRecord* _belongsto, TEvent* _event, TRenderContents* Acontents,
                     TGraphOutput* AParentOutput, TRepOwnerList* AParentList, TGraphOutput* AIndexedOutput)
    : TRep(Acontents, AParentOutput, AParentList, AIndexedOutput), belongsto(_belongsto), event(_event)
{
}

TIndividual* TEventRep::person() const
{
    return dynamic_cast<TIndividual*>(belongsto);
}

TFamily* TEventRep::family() const
{
    return dynamic_cast<TFamily*>(belongsto);
}

void TEventRep::PerformMethod(TParserTree&) const
{
    // Events offer no methods of their own.
}

QString TEventRep::GetInfo(const QString& Info) const
{
    const TInfoPath step = SplitInfo(Info);
    if (step.field == kNewLineStep)
        return step.field;
    if (IsLiteral(step.field))
        return LiteralText(step.field);
    if (step.field == L("INDI") && person())
        return IndividualGetInfo(person(), step.rest);
    if (step.field == L("FAM") && family())
        return FamilyGetInfoX(family(), step.rest, nullptr);
    if (step.field == L("REFS") && indexedoutput) {
        int count = 0;
        const TIndiRep* box = indexedBox(person(), indexedoutput, InfoIndexNumber(step.index), &count);
        return box ? box->GetInfo(step.rest) : QString();
    }
    return EventGetInfoX(event, Info, person());
}

int TEventRep::GetInfoCount(const QString& Info) const
{
    const TInfoPath step = SplitInfo(Info);
    if (step.field == kNewLineStep)
        return 1;
    if (step.field == L("INDI") && person())
        return IndividualGetInfoCount(person(), step.rest);
    if (step.field == L("FAM") && family())
        return FamilyGetInfoCount(family(), step.rest);
    if (step.field == L("REFS") && indexedoutput) {
        int count = 0;
        indexedBox(person(), indexedoutput, 0, &count);
        return count;
    }
    return EventGetInfoCount(event, Info);
}

// ---- sources

TSourceRep::TSourceRep(TSource* _source, TRenderContents* Acontents, TGraphOutput* AParentOutput,
                       TRepOwnerList* AParentList, TGraphOutput* AIndexedOutput)
    : TRep(Acontents, AParentOutput, AParentList, AIndexedOutput), source(_source)
{
}

QString TSourceRep::GetInfo(const QString& Info) const
{
    const TInfoPath step = SplitInfo(Info);
    if (step.field == kNewLineStep)
        return step.field;
    if (IsLiteral(step.field))
        return LiteralText(step.field);
    return source ? source->GetInfo(Info) : QString();
}

int TSourceRep::GetInfoCount(const QString& Info) const
{
    if (SplitInfo(Info).field == kNewLineStep)
        return 1;
    return source ? source->GetInfoCount(Info) : 0;
}

void TSourceRep::PerformMethod(TParserTree& p) const
{
    if (source)
        source->PerformMethod(p);
}

// ---- places

TLocationRep::TLocationRep(const QString& ALocationName, TRenderContents* Acontents,
                           TGraphOutput* AParentOutput, TRepOwnerList* AParentList,
                           TGraphOutput* AIndexedOutput)
    : TRep(Acontents, AParentOutput, AParentList, AIndexedOutput), locationname(ALocationName),
      location(FAMtree && FAMtree->Locations ? FAMtree->Locations->Find(ALocationName) : nullptr)
{
}

QString TLocationRep::GetInfo(const QString& Info) const
{
    const QString field = SplitInfo(Info).field;
    if (field == kNewLineStep)
        return field;
    if (field == L("NAME"))
        return locationname;
    if (field == L("LOCATION_NO"))
        return QString::number(locno);
    return location ? location->GetInfo(Info) : QString();
}

int TLocationRep::GetInfoCount(const QString& Info) const
{
    if (location)
        return location->GetInfoCount(Info);
    const QString field = SplitInfo(Info).field;
    return field == L("NAME") || field == L("LOCATION_NO") || field == kNewLineStep ? 1 : 0;
}

void TLocationRep::PerformMethod(TParserTree& p) const
{
    if (location)
        location->PerformMethod(p);
}

// ---- tasks

TTaskRep::TTaskRep(TTask* ATask, TRenderContents* Acontents, TGraphOutput* AParentOutput,
                   TRepOwnerList* AParentList, TGraphOutput* AIndexedOutput)
    : TRep(Acontents, AParentOutput, AParentList, AIndexedOutput), task(ATask)
{
}

QString TTaskRep::GetInfo(const QString& Info) const
{
    // The whole path decides: a task's paths hold no steps of their own before a literal.
    if (Info == kNewLineStep)
        return Info;
    if (IsLiteral(Info))
        return LiteralText(Info);
    return task ? task->GetInfo(Info) : QString();
}

int TTaskRep::GetInfoCount(const QString& Info) const
{
    return task ? task->GetInfoCount(Info) : 0;
}

void TTaskRep::PerformMethod(TParserTree&) const
{
    // Tasks offer no methods of their own.
}

// ---- the model's factory

namespace {

class LayoutRepFactory final : public RepFactory {
public:
    TIndiRep* createIndiRep(TIndividual* person, TRenderContents* contents, TGraphOutput* parentOutput,
                            void* parentList, TGraphOutput* indexedOutput) override
    {
        return new TIndiRep(person, contents, parentOutput, static_cast<TRepOwnerList*>(parentList),
                            indexedOutput);
    }
    TEventRep* createEventRep(TRecord* owner, TEvent* event, TRenderContents* contents,
                              TGraphOutput* parentOutput, void* parentList,
                              TGraphOutput* indexedOutput) override
    {
        return new TEventRep(owner, event, contents, parentOutput, static_cast<TRepOwnerList*>(parentList),
                             indexedOutput);
    }
};

const void* repParentList(const TRep* rep)
{
    return rep->parentlist;
}

} // namespace

void InstallRepFactory()
{
    static LayoutRepFactory factory;
    setRepFactory(&factory);
    setRepParentListReader(&repParentList);
}

} // namespace tuvo
