#include "layout/contents/RecordReps.h"
#include "layout/contents/RepPaths.h"

#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualPaths.h"
#include "model/LifeSpan.h"
#include "model/PropertyPaths.h"
#include "platform/Latin1.h"

namespace tuvo {

namespace {

QString numberText(qint64 n)
{
    return QString::number(n);
}

} // namespace

TIndiRep::TIndiRep(TIndividual* _indi, TRenderContents* Acontents, TGraphOutput* AParentOutput,
                   TRepOwnerList* AParentList, TGraphOutput* AIndexedOutput)
    : TRep(Acontents, AParentOutput, AParentList, AIndexedOutput), indi(_indi)
{
    if (indi)
        indi->RepAdd(this);
}

TIndiRep::~TIndiRep()
{
    if (indi)
        indi->RepRemove(this);
}

void TIndiRep::PerformMethod(TParserTree& p) const
{
    IndividualPerformMethod(indi, p);
}

template <typename Test> TRep* TIndiRep::otherRep(int n, Test test) const
{
    if (!indi || !indi->Freps || n < 1)
        return nullptr;
    for (TRep* rep : *indi->Freps) {
        auto* other = dynamic_cast<TIndiRep*>(rep);
        if (other && other != this && test(*other) && --n == 0)
            return other;
    }
    return nullptr;
}

template <typename Test> int TIndiRep::otherRepCount(Test test) const
{
    int count = 0;
    if (indi && indi->Freps)
        for (TRep* rep : *indi->Freps) {
            auto* other = dynamic_cast<TIndiRep*>(rep);
            count += other && other != this && test(*other) ? 1 : 0;
        }
    return count;
}

const TRep* TIndiRep::linkedBox(const QString& field) const
{
    if (field == L("FATHER"))
        return father;
    if (field == L("MOTHER"))
        return mother;
    if (field == L("POINT_TO"))
        return point_to;
    if (field == L("PARTNERSHIP"))
        return fam;
    return nullptr;
}

QString TIndiRep::partnershipInfo(const QString& rest, int n, bool withContext) const
{
    TFamily* family = indi->GetMarriage(n - 1);
    const TInfoPath second = SplitInfo(rest);
    if (second.field == L("PARTNER")) {
        TIndividual* partner = indi->married_to(n - 1);
        return partner ? IndividualGetInfo(partner, second.rest) : QString();
    }
    if (withContext && second.field == L("INDI"))
        return IndividualGetInfo(indi, second.rest);
    const TIndividual* context = withContext ? indi : nullptr;
    if (auto* box = dynamic_cast<TFamRep*>(family ? family->GetRepInList(1, parentlist) : nullptr))
        return box->GetInfoX(rest, context);
    return FamilyGetInfoX(family, rest, context);
}

QString TIndiRep::GetInfo(const QString& Info) const
{
    const TInfoPath step = SplitInfo(Info);
    const QString& field = step.field;
    const QString& rest = step.rest;
    if (field == kNewLineStep)
        return field;
    if (IsLiteral(field))
        return LiteralText(field);
    const int n = InfoIndexNumber(step.index);
    const TOutputPageInfo output = outputPageInfo(parentoutput);
    if (field == L("PAGENO"))
        return numberText(qint64(output.bookpageoffset) + page);
    if (const TRep* linked = linkedBox(field))
        return linked->GetInfo(rest);
    if (field == L("PARENTS")) {
        if (TRep* box = BoxAt(allparents.get(), step.index))
            return box->GetInfo(rest);
    }
    const bool partnerships = field == L("PARTNERSHIPS");
    if ((partnerships || field == L("MARRIAGES")) && indi && n >= 1 && n <= indi->MarriageCount())
        return partnershipInfo(rest, n, partnerships);
    if (field == L("KEKULE")) {
        if (kekule_nr <= 0)
            return point_to ? point_to->GetInfo(Info) : QString();
        return KekuleText(kekule_nr, generation, kekule_add);
    }
    if (field == L("SARAGOSSA"))
        return saragossa_nr;
    if (field == L("DABOVILLE"))
        return DabovilleText(saragossa_nr);
    if (field == L("HENRY_CLASSIC") || field == L("HENRY_MODERN") || field == L("HENRY_MODIFIED"))
        return HenryText(saragossa_nr, field);
    if (field == L("PAGE_NO")) {
        if (page <= 0)
            return {};
        return numberText(output.inBook ? qint64(page) + output.bookpageoffset : qint64(page));
    }
    if (field == L("INDI_NO")) {
        if (!indi_nr.isEmpty())
            return indi_nr;
        return point_to ? point_to->GetInfo(Info) : QString();
    }
    if (field == L("GENERATION"))
        return GenerationText(generation);
    if (field == L("GENERATION_DIRECT"))
        return bloodline ? GenerationText(generation) : QStringLiteral("    ");
    if (field == L("SELFREFS")) {
        TRep* box = otherRep(n, [this](const TIndiRep& o) { return o.parentlist == parentlist; });
        return box ? box->GetInfo(rest) : QString();
    }
    if (field == L("REFS") && indexedoutput) {
        TRep* box = otherRep(n, [this](const TIndiRep& o) { return o.parentoutput == indexedoutput; });
        return box ? box->GetInfo(rest) : QString();
    }
    if (field == L("OTHERFAMS")) {
        TRep* box = BoxAt(otherfams.get(), step.index);
        return box ? box->GetInfo(rest) : QString();
    }
    if (field == L("FATHERS_CHILD_NO")) {
        if (!father || !father->indi)
            return {};
        int position = 0;
        for (int m = 0; m < father->indi->MarriageCount(); ++m) {
            const TChildren& children = father->indi->GetMarriage(m)->Children;
            for (int c = 0; c < children.count(); ++c) {
                ++position;
                if (children.Items(c) == indi)
                    return numberText(position);
            }
        }
        return {};
    }
    if (field == L("DECEASED"))
        return indi && !living(indi) ? QStringLiteral("1") : QString();
    return indi ? IndividualGetInfo(indi, Info) : QString();
}

int TIndiRep::GetInfoCount(const QString& Info) const
{
    const TInfoPath step = SplitInfo(Info);
    const QString& field = step.field;
    const QString& rest = step.rest;
    const bool all = IsAllIndex(step.index);
    const int n = InfoIndexNumber(step.index);
    if (field == kNewLineStep || field == L("PAGENO") || field == L("KEKULE") || field == L("INDI_NO")
        || field == L("GENERATION") || field == L("GENERATION_DIRECT"))
        return 1;
    if (const TRep* linked = linkedBox(field))
        return linked->GetInfoCount(rest);
    if (field == L("PARTNERSHIPS") && indi) {
        const int count = indi->MarriageCount();
        if (all || step.index.isEmpty())
            return count;
        if (n < 1 || n > count)
            return 0;
        const TInfoPath second = SplitInfo(rest);
        if (second.field == L("PARTNER")) {
            TIndividual* partner = indi->married_to(n - 1);
            return partner ? IndividualGetInfoCount(partner, second.rest) : 0;
        }
        return FamilyGetInfoCount(indi->GetMarriage(n - 1), rest);
    }
    if (field == L("PARENTS") && allparents) {
        if (!all && !step.index.isEmpty() && !BoxAt(allparents.get(), step.index))
            return 0;
        return int(allparents->size());
    }
    if (field == L("SELFREFS"))
        return otherRepCount([this](const TIndiRep& o) { return o.parentlist == parentlist; });
    if (field == L("REFS") && indexedoutput)
        return otherRepCount([this](const TIndiRep& o) { return o.parentoutput == indexedoutput; });
    if (field == L("OTHERFAMS")) {
        if (!otherfams)
            return 0;
        if (all)
            return int(otherfams->size());
        TRep* box = BoxAt(otherfams.get(), step.index);
        return box ? box->GetInfoCount(rest) : 0;
    }
    return indi ? IndividualGetInfoCount(indi, Info) : 0;
}

TChildRelation TIndiRep::fatherrel() const
{
    TChildRelation rel = csUnknown;
    if (indi && father && father->indi)
        for (int i = 0; i < indi->ChildOfFamilies.count(); ++i)
            if (indi->ChildOfFamilies.Items(i)->Husband == father->indi)
                rel = indi->getfatherrel(i);
    return rel;
}

TChildRelation TIndiRep::motherrel() const
{
    TChildRelation rel = csUnknown;
    if (indi && mother && mother->indi)
        for (int i = 0; i < indi->ChildOfFamilies.count(); ++i)
            if (indi->ChildOfFamilies.Items(i)->Wife == mother->indi)
                rel = indi->getmotherrel(i);
    return rel;
}

} // namespace tuvo
