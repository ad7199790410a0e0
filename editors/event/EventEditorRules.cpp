/*
 * Answers an event editor's questions from codes, texts and records alone, keeping no state
 * between calls. One part maps a code and the kind of owner to the controls, the offered codes and
 * the title. The other converts between dates and ages in both directions: AgePlaceholder gets an
 * age from the birth date and a date text, DateFromAgeFields a date from the birth date and three
 * number fields. AgeRowBirthDate supplies the birth date and may give nullptr, which
 * AgePlaceholder accepts, while DateFromAgeFields takes a reference and needs the caller to check
 * first.
 */
#include "editors/event/EventEditorRules.h"

#include "model/Date.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "settings/Language.h"
#include "uicore/SharedNumbers.h"

namespace tuvo {

namespace {

constexpr int kTextOf = 8200;
constexpr int kMostYearsOffered = 200;

} // namespace

// Starts from the defaults and lets the first matching branch change them. The first condition
// leaves out evRESI so that it reaches its own branch, which also takes back the second age row
// set for a family. A marriage of a family thus shows the type and both age rows.
TEventControls EventControlsFor(TEventCode code, bool familyOwner)
{
    TEventControls c;
    c.secondAge = familyOwner;
    if (code == evEVEN || code == evMARR || (IndiAttributes.contains(code) && code != evRESI)) {
        c.type = true;
    } else if (code == evRESI) {
        c.type = true;
        c.phonePage = true;
        c.otherPagesKept = true;
        c.agency = false;
        c.firstAge = false;
        c.secondAge = false;
        c.placeButtonKept = true;
    } else if (code == evBIRT) {
        c.firstAge = false;
    } else if (LDSEvents.contains(code)) {
        c.mediaPage = false;
        c.otherPagesKept = true;
        c.temple = true;
        c.agency = false;
        c.causeAndAddress = false;
        c.placeButtonKept = true;
    }
    return c;
}

std::vector<TEventKind> EventEditorCodes(bool familyOwner, bool lds, TEventCode own)
{
    std::vector<TEventCode> codes{evEVEN, evCENS};
    const auto addRange = [&](TEventCode first, TEventCode last) {
        for (int code = first; code <= last; ++code)
            codes.push_back(TEventCode(code));
    };
    const auto addOrdinance = [&](TEventCode code) {
        // Without the exception for its own code, an ordinance opened with lds off would be
        // missing from its own list.
        if (lds || code == own)
            codes.push_back(code);
    };
    if (familyOwner) {
        codes.push_back(evRESI);
        addRange(evANUL, evMARS);
        addOrdinance(evSLGS);
    } else {
        addRange(evADOP, evTITL);
        for (TEventCode code : {evBAPL, evCONL, evENDL, evSLGC})
            addOrdinance(code);
    }
    return SortedEventKinds(codes);
}

QString EventEditorTitle(TEventCode code, const QString& type, const QString& ownerName)
{
    // A generic event is named by its type; without one, by its kind ("other Event").
    const QString what =
        code == evEVEN && !type.trimmed().isEmpty() ? type.trimmed() : getLNG(kTextFirstEvent + code);
    return what + u' ' + getLNG(kTextOf) + u' ' + ownerName;
}

// For a family, a row other than 1 means the wife. A person has row 1 only, and a null owner fails
// both casts and gives nullptr.
const TDate* AgeRowBirthDate(const TRecord* owner, int row)
{
    const TIndividual* person = nullptr;
    if (const auto* family = dynamic_cast<const TFamily*>(owner))
        person = row == 1 ? family->Husband : family->Wife;
    else if (row == 1)
        person = dynamic_cast<const TIndividual*>(owner);
    return person ? person->GetPrimaryDate(evBIRT) : nullptr;
}

TAge AgeAtDateText(const TDate& birth, const QString& dateText)
{
    TDate when;
    // Set before SetStr, so that it already holds while the text is parsed.
    when.notreetouch = true;
    when.SetStr(dateText);
    TAge age;
    age.CalcDiff(birth, when);
    return age;
}

std::optional<TAge> AgePlaceholder(const TDate* birth, const QString& dateText)
{
    if (!birth)
        return std::nullopt;
    const TAge age = AgeAtDateText(*birth, dateText);
    // The limit itself is still offered: 200 years give a placeholder, 201 do not.
    if (age.isempty() || age.years > kMostYearsOffered)
        return std::nullopt;
    return age;
}

// The whole text must be a number: " 12 " gives 12, "1x" gives 0.
int AgeFieldNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

QString DateFromAgeFields(const TDate& birth, const QString& years, const QString& months,
                          const QString& days)
{
    const QString birthText = birth.GetGEDstr();
    if (birthText.isEmpty())
        return {};
    TDate date;
    date.notreetouch = true;
    // The birth date is copied through its text, so the age is added to a scratch date and the
    // person's own stays as it is.
    date.SetGEDstr(birthText);
    TAge age;
    age.years = AgeFieldNumber(years);
    age.months = AgeFieldNumber(months);
    age.days = AgeFieldNumber(days);
    age.AddToDate(date);
    date.relation = rel_calculated;
    return date.GetStr();
}

std::vector<TAgeRelation> OfferedAgeRelations(bool personOwner, TEventCode code)
{
    std::vector<TAgeRelation> relations{rel_exact, rel_more, rel_less};
    if (personOwner) {
        relations.push_back(rel_child);
        relations.push_back(rel_infant);
        if (code == evDEAT)
            relations.push_back(rel_stillborn);
    }
    return relations;
}

// The row counts for a family only; a person's relation words have one base whatever the row.
int AgeRelationTextBase(bool personOwner, int row)
{
    if (personOwner)
        return 8160;
    return row == 1 ? 8170 : 8180;
}

} // namespace tuvo
