#include "layout/contents/RecordReps.h"
#include "layout/contents/RepPaths.h"

#include "formula/ParserTree.h"
#include "model/Event.h"
#include "model/EventCodes.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualPaths.h"
#include "model/PropertyPaths.h"
#include "platform/Latin1.h"

namespace tuvo {

namespace {

// A family that is married or divorced without a marriage event still prints the
// marriage sign a layout writes as MARR[1]."oo"; a divorced one without a divorce event
// its DIV literal.
QString impliedEventLiteral(const TFamily* fam, TEventCode code, const TInfoPath& step)
{
    const bool implied = (code == evMARR && step.index == L("1")
                          && (fam->MarriageStatus == msMarried || fam->MarriageStatus == msDivorced))
                         || (code == evDIV && fam->MarriageStatus == msDivorced);
    const QString& rest = step.rest;
    if (implied && rest.size() > 1 && rest.startsWith(QLatin1Char('"')) && rest.at(1) != QLatin1Char('='))
        return LiteralText(rest);
    return {};
}

// The box lists of the partners' parents and other partnerships; *named tells whether the
// field names one of them at all.
const TRepList* boxList(const TFamRep& rep, const QString& field, bool* named)
{
    *named = true;
    if (field == L("HUSBPARTNERSHIPS"))
        return rep.husbpartnerships.get();
    if (field == L("WIFEPARTNERSHIPS"))
        return rep.wifepartnerships.get();
    if (field == L("HUSBPARENTS"))
        return rep.husbparents.get();
    if (field == L("WIFEPARENTS"))
        return rep.wifeparents.get();
    *named = false;
    return nullptr;
}

} // namespace

TFamRep::TFamRep(TFamily* _fam, TIndiRep* _husb, TIndiRep* _wife, TRenderContents* Acontents,
                 TGraphOutput* AParentOutput, TRepOwnerList* AParentList, TGraphOutput* AIndexedOutput)
    : TRep(Acontents, AParentOutput, AParentList, AIndexedOutput), fam(_fam), husb(_husb), wife(_wife)
{
    if (fam)
        fam->RepAdd(this);
}

TFamRep::~TFamRep()
{
    if (fam)
        fam->RepRemove(this);
}

void TFamRep::PerformMethod(TParserTree&) const
{
    // Families offer no methods of their own.
}

QString TFamRep::GetInfoX(const QString& Info, const TIndividual* parentobject) const
{
    const TInfoPath step = SplitInfo(Info);
    const QString& field = step.field;
    const QString& rest = step.rest;
    if (field == kNewLineStep)
        return field;
    if (field.startsWith(QLatin1String("\"="))) {
        TEvalHooks hooks;
        hooks.infox = [this](const QString& id, void* ctx) {
            return GetInfoX(id, static_cast<const TIndividual*>(ctx));
        };
        hooks.infocontext = const_cast<TIndividual*>(parentobject);
        hooks.perform = [this](TParserTree& node) { PerformMethod(node); };
        return EvaluateFormulaStep(field, hooks);
    }
    if (IsLiteral(field))
        return LiteralText(field);
    if (field == L("FAM_NO"))
        return QString::number(famno);
    if (field == L("PARTNER_NO"))
        return QString::number(partnerno);
    if (field == L("HUSB") || field == L("WIFE")) {
        const bool isHusb = field == L("HUSB");
        if (const TIndiRep* box = isHusb ? husb : wife)
            return box->GetInfo(rest);
        const TIndividual* partner = fam ? (isHusb ? fam->Husband : fam->Wife) : nullptr;
        return partner ? IndividualGetInfo(partner, rest) : QString();
    }
    if (!fam)
        return {};
    if (field == L("INDI") && parentobject && (parentobject == fam->Husband || parentobject == fam->Wife))
        return IndividualGetInfo(parentobject, rest);
    if (field == L("NOTES"))
        return NotesGetInfo(*fam, step);
    if (field == L("PICTURES") || field == L("PICTURE"))
        return PicturesGetInfo(*fam, step);
    if (field == L("EVENTS")) {
        const int n = InfoIndexNumber(step.index);
        if (n >= 1 && n <= fam->EventCount())
            return EventGetInfoX(fam->GetEvent(n - 1), rest, nullptr);
    }
    if (field == L("SOURCES"))
        return SourcesGetInfo(*fam, step, /*indexAlways=*/true);
    bool named = false;
    if (const TRepList* boxes = boxList(*this, field, &named)) {
        TRep* box = BoxAt(boxes, step.index);
        return box ? box->GetInfo(rest) : QString();
    }
    const TEventCode code = eventcodefromstr(QStringView(field));
    if (code != evNONE) {
        const int n = InfoIndexNumber(step.index);
        const TEvent* event = step.index.isEmpty() ? fam->FindPrimary(code)
                              : n >= 1             ? fam->FindNth(code, n)
                                                   : nullptr;
        if (event)
            return EventGetInfoX(event, rest, nullptr);
        return impliedEventLiteral(fam, code, step);
    }
    return FamilyGetInfoX(fam, Info, parentobject);
}

int TFamRep::GetInfoCount(const QString& Info) const
{
    const TInfoPath step = SplitInfo(Info);
    const QString& field = step.field;
    if (field == kNewLineStep || field == L("FAM_NO") || field == L("PARTNER_NO"))
        return 1;
    if (field == L("HUSB") || field == L("WIFE")) {
        const bool isHusb = field == L("HUSB");
        if (const TIndiRep* box = isHusb ? husb : wife)
            return box->GetInfoCount(step.rest);
        const TIndividual* partner = fam ? (isHusb ? fam->Husband : fam->Wife) : nullptr;
        return partner ? IndividualGetInfoCount(partner, step.rest) : 0;
    }
    bool named = false;
    const TRepList* boxes = boxList(*this, field, &named);
    if (named)
        return boxes ? int(boxes->size()) : 0;
    return FamilyGetInfoCount(fam, Info);
}

} // namespace tuvo
