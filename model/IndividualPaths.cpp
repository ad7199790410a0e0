/*
 * Answers text paths such as PARTNERSHIPS[1].PARTNER.LASTNAME on persons, families and events, by
 * reading a value, counting values or writing one. Each path function takes off the first step
 * with SplitInfo and hands the rest to the record it leads to, so a path is followed by recursion.
 * Readers first offer the step to CommonInfoStep, whose hooks lead back into the same reader;
 * families and events also receive the person the path came from as context. Writers create
 * partners and events that are missing on the way. NAMEMATCH and EVENTMATCH are reached through a
 * hook of the person reader.
 */
#include "model/IndividualPaths.h"

#include "formula/ParserTree.h"
#include "model/DateDisplay.h"
#include "model/Event.h"
#include "model/Family.h"
#include "model/ImportXref.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/LifeSpan.h"
#include "model/Location.h"
#include "model/Note.h"
#include "model/PropertyPaths.h"
#include "model/Source.h"
#include "model/StringSimplify.h"
#include "model/WitnessTexts.h"
#include "settings/Language.h"

#include <optional>

namespace tuvo {

namespace {

using L = QLatin1String;

// The enum value is added to the base, so the texts must follow the order of the enum: status 2
// reads text 8122. Each base has room for ten values before the next one starts.
constexpr int txtStatusBase = 8120;
constexpr int txtFatherRelBase = 8130;
constexpr int txtMotherRelBase = 8140;

// Codes whose type text is part of their name: user-defined events, attributes, marriage.
bool typeIsName(TEventCode code)
{
    return code == evEVEN || (code >= 24 && code <= 36) || code == evMARR;
}

QString number(qint64 n)
{
    return QString::number(n);
}

// The primary birth wins over the primary christening, and whether its date is filled in is not
// looked at. The pointer leads into the event itself, so it is good only as long as that event
// exists.
const TDate* birthOrChristening(const TIndividual* p)
{
    if (!p)
        return nullptr;
    if (const TEvent* e = p->FindPrimary(evBIRT))
        return &e->FDate;
    if (const TEvent* e = p->FindPrimary(evCHR))
        return &e->FDate;
    return nullptr;
}

// n counts from 1, as path indexes do. With two lines, 2 gives lines.at(1), while 0 and 3 give an
// empty string.
QString nthLine(const QStringList& lines, int n)
{
    return n >= 1 && n <= lines.size() ? lines.at(n - 1) : QString();
}

QString ageInfo(const TAge* age, const QString& rest)
{
    return age ? age->GetInfo(rest) : QString();
}

// The event of a tag path: the n-th of that code with an index, else the primary one.
TEvent* taggedEvent(const TRecordWithEvents* r, TEventCode code, const TInfoPath& step)
{
    return step.index.isEmpty() ? r->FindPrimary(code) : r->FindNth(code, InfoIndexNumber(step.index));
}

// With a rest and an index other than ALL, the count is taken inside that one event, so
// RESI[2].PHONE counts the phones of the second residence. In the other cases the events with this
// code are counted and the rest plays no part.
int taggedCount(const TRecordWithEvents* r, TEventCode code, const TInfoPath& step,
                const std::function<int(const TEvent*, const QString&)>& count)
{
    if (!step.rest.isEmpty() && !IsAllIndex(step.index)) {
        const TEvent* e = r->FindNth(code, InfoIndexNumber(step.index));
        return e ? count(e, step.rest) : 0;
    }
    int n = 0;
    for (int i = 0; i < r->EventCount(); ++i)
        n += r->GetEvent(i)->code == code ? 1 : 0;
    return n;
}

// Finds the event a write is meant for, or adds one. However far the index lies beyond the
// existing events, just one new event is added.
TEvent* eventForWriting(TRecordWithEvents* r, TEventCode code, const TInfoPath& step)
{
    TEvent* e = r->FindNth(code, InfoIndexNumber(step.index));
    if (!e) {
        e = new TEvent(code);
        r->AddEvent(e);
    }
    return e;
}

QString witnessRecordInfo(const TWitnessRecord* r, const QString& path)
{
    const TInfoPath step = SplitInfo(path);
    // Without hooks, a step that needs to call back into a record has none to call here; such
    // steps belong behind PERSON, whose reader sets its own.
    if (auto common = CommonInfoStep(step.field, nullptr))
        return *common;
    if (step.field == L("PERSON"))
        return IndividualGetInfo(r->indi, step.rest);
    if (step.field == L("ROLE")) {
        switch (r->code) {
        case wiOther:
            return r->witnesstype;
        case wiGodParent:
            // The wording follows the sex of the attendant. An attendant without a person record
            // gets the godfather text.
            return getLNG(r->indi && r->indi->Fsex == female ? txtGodmother : txtGodfather);
        case wiMarriageWitness:
            return getLNG(txtMarriageWitness);
        case wiNone:
            return {};
        }
    }
    // Reached for fields other than PERSON and ROLE, and for a code outside the four cases.
    return {};
}

// The name words around a person that NAMEMATCH looks in, source by source.
QList<QStringList> nameSources(const TIndividual* p)
{
    QList<QStringList> sources;
    auto words = [](const QString& text) {
        QStringList list;
        SplitStringToList(text, list, 0);
        return list;
    };
    // The space keeps the last word of the surname and the first given name from running together
    // into one word.
    sources << words(p->GetLastName() + QLatin1Char(' ') + p->GetFirstName());
    QStringList partners, children, titles, lastNames, givenNames;
    for (int i = 0; i < p->MarriageCount(); ++i) {
        // The partner and the family are tested separately: a marriage without a known partner
        // still adds the children's names.
        if (const TIndividual* partner = p->married_to(i))
            for (int k = 0; k < partner->NameCount(); ++k)
                partners << words(QString::fromUtf8(partner->NameGet(k)->FLastName));
        if (const TFamily* f = p->GetMarriage(i))
            for (int c = 0; c < f->Children.count(); ++c)
                children << words(f->Children.Items(c)->GetLastName());
    }
    for (int i = 0; i < p->EventCount(); ++i)
        if (p->GetEvent(i)->code == evTITL)
            titles << words(p->GetEvent(i)->eventtype);
    for (int k = 0; k < p->NameCount(); ++k) {
        lastNames << words(QString::fromUtf8(p->NameGet(k)->FLastName));
        givenNames << words(QString::fromUtf8(p->NameGet(k)->FFirstName));
    }
    // Each list is appended as one source, also when it is empty, so the result has six sources
    // with the person's main name first.
    sources << partners << children << titles << lastNames << givenNames;
    return sources;
}

} // namespace

// ---- events

QString EventGetInfoX(const TEvent* e, const QString& path, const TIndividual* context)
{
    if (!e)
        return {};
    const TInfoPath step = SplitInfo(path);
    // A formula step sees the person from whose side the event is read, as its context.
    TEvalHooks hooks;
    // The hook answers for the same event again with the inner path. It gets its context as a
    // plain pointer, and the cast back to TIndividual is right only because infocontext below is
    // set to one.
    hooks.infox = [e](const QString& id, void* ctx) {
        return EventGetInfoX(e, id, static_cast<const TIndividual*>(ctx));
    };
    // The const is dropped only because the hook field holds a plain pointer; the hook puts it
    // back before the person is used.
    hooks.infocontext = const_cast<TIndividual*>(context);
    hooks.perform = [](TParserTree&) {}; // events offer no script functions
    // Common steps are answered before the event's own fields, so a name that CommonInfoStep knows
    // never reaches the tests below.
    if (auto common = CommonInfoStep(step.field, &hooks))
        return *common;
    const QString& f = step.field;
    const int n = InfoIndexNumber(step.index);
    const TDate& date = e->date();
    // A pseudo event stands for attending another event, which witnessed() returns. Its place is
    // read from there, and agency, cause and the stored ages are left empty.
    const bool pseudo = e->code == evWITN;
    if (f == L("DATE"))
        return date.GetStr();
    if (f == L("YEAR"))
        return IntToStrDigits(date.year, 4);
    if (f == L("YEAR2"))
        return IntToStrDigits(date.year2, 4);
    if (f == L("MONTH"))
        return IntToStrDigits(date.month, 2);
    if (f == L("DAY"))
        return IntToStrDigits(date.day, 2);
    if (f == L("MONTH2"))
        return IntToStrDigits(date.month2, 2);
    if (f == L("DAY2"))
        return IntToStrDigits(date.day2, 2);
    if (f == L("DATERELATION"))
        return date.GetRelationStr();
    if (f == L("SERIALDATE"))
        return date.SerialDateString();
    if (f == L("LOCATION")) {
        // A pseudo event without a witnessed event falls back on its own place name.
        const QString& placeName = pseudo && e->witnessed() ? e->witnessed()->place.name : e->place.name;
        if (step.rest.isEmpty())
            return PlaceDisplayName(placeName);
        // The place record of that name answers the rest.
        const TLocation* place =
            FAMtree && FAMtree->Locations ? FAMtree->Locations->Find(placeName) : nullptr;
        return place ? place->GetInfo(step.rest) : QString();
    }
    if (f == L("NAME")) {
        // evEVEN has to be tested before typeIsName, which is true for it as well. A user-defined
        // event is named by its type text alone, while a marriage of type "civil" gives the event
        // name followed by "civil".
        if (e->code == evEVEN)
            return e->eventtype;
        if (typeIsName(e->code))
            return getLNGEventName(e->code) + QLatin1Char(' ') + e->eventtype;
        if (pseudo)
            return GetWitnessedDescription(e);
        return getLNGEventName(e->code);
    }
    if (f == L("TYPE"))
        return typeIsName(e->code) ? e->eventtype.text() : QString();
    if (f == L("AGENCY"))
        return pseudo ? QString() : e->Agency();
    if (f == L("CAUSE"))
        return pseudo ? QString() : e->Cause();
    // True is written as "1" and false as an empty string, the same form as DECEASED of a person.
    if (f == L("PRIMARY"))
        return e->isprimary ? QStringLiteral("1") : QString();
    if (f == L("AGE"))
        return pseudo ? QString() : ageInfo(e->Age(), step.rest);
    if (f == L("HUSB_AGE"))
        return pseudo ? QString() : ageInfo(e->HusbAge(), step.rest);
    if (f == L("WIFE_AGE"))
        return pseudo ? QString() : ageInfo(e->WifeAge(), step.rest);
    // The age is worked out from the birth or christening of the context person, unlike AGE, which
    // is stored with the event. Events read through a family come without a context, so CALCAGE is
    // empty there.
    if (f == L("CALCAGE")) {
        const TDate* birth = birthOrChristening(context);
        if (!birth)
            return {};
        TAge age;
        age.CalcDiff(*birth, e->FDate);
        return age.GetInfo(step.rest);
    }
    if (f == L("NOTES"))
        return NotesGetInfo(*e, step);
    if (f == L("ADDRESS"))
        return e->address() ? LinesInfo(e->address()->AllLines()) : QString();
    // An event may have no address record, so this and the next three fields test the pointer
    // before they pick the n-th line.
    if (f == L("PHONE"))
        return e->address() ? nthLine(e->address()->phones, n) : QString();
    if (f == L("FAX"))
        return e->address() ? nthLine(e->address()->fax, n) : QString();
    if (f == L("EMAIL"))
        return e->address() ? nthLine(e->address()->eMail, n) : QString();
    if (f == L("WWW"))
        return e->address() ? nthLine(e->address()->WebURL, n) : QString();
    if (f == L("ATTENDANTS")) {
        // The path index counts from 1 and the list from 0, so ATTENDANTS[1] is Items(0).
        const TWitnessRecord* r = e->attendants() ? e->attendants()->Items(n - 1) : nullptr;
        return r ? witnessRecordInfo(r, step.rest) : QString();
    }
    if (f == L("NUMBER_OF_ATTENDANTS"))
        return number(e->AttendantsCount());
    if (f == L("PICTURES") || f == L("PICTURE"))
        return PicturesGetInfo(*e, step);
    if (f == L("SOURCES"))
        return SourcesGetInfo(*e, step);
    return {};
}

// Tells how many values a path stands for, so that a caller can go through them by index. Fields
// not named here count as 0, even if EventGetInfoX can read them.
int EventGetInfoCount(const TEvent* e, const QString& path)
{
    if (!e)
        return 0;
    const TInfoPath step = SplitInfo(path);
    const QString& f = step.field;
    // These fields count as one value without a look at the content, so an event with no date
    // still gives 1 for DATE.
    for (const char* one : {"DATE", "YEAR", "MONTH", "DAY", "LOCATION", "NAME", "AGENCY", "CAUSE", "ADDRESS"})
        if (f == L(one))
            return 1;
    if (f == kNewLineStep)
        return 1;
    if (f == L("NOTES"))
        return e->NotesCount();
    if (f == L("PICTURES"))
        return e->PictureCount();
    if (f == L("ATTENDANTS"))
        return e->AttendantsCount();
    // The address may be null, and the four lists in it then count as 0.
    const TAddress* a = e->address();
    if (f == L("PHONE"))
        return a ? int(a->phones.size()) : 0;
    if (f == L("FAX"))
        return a ? int(a->fax.size()) : 0;
    if (f == L("EMAIL"))
        return a ? int(a->eMail.size()) : 0;
    if (f == L("WWW"))
        return a ? int(a->WebURL.size()) : 0;
    if (f == L("SOURCES"))
        return SourcesGetInfoCount(*e, step);
    return 0;
}

namespace {

// The latest year a date part path accepts: what every calendar's dates and the day
// counts can hold.
constexpr int kMaxPathYear = 9999;

// A date part written through a path: a number within its range, or nothing. A value out
// of range is refused, never wrapped into the 16 bits a date keeps.
std::optional<std::uint16_t> datePart(const QString& value, int max)
{
    // With a maximum of 31, " 7 " gives 7 and "0" gives 0, while "32", "-1", "x" and an empty text
    // give nothing.
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    if (!ok || number < 0 || number > max)
        return std::nullopt;
    return std::uint16_t(number);
}

// Returns true only if the field really got another value; a refused part and an equal one both
// give false. EventSetInfo relies on this to touch records only on a change.
bool store(std::uint16_t& field, std::optional<std::uint16_t> value)
{
    if (!value || field == *value)
        return false;
    field = *value;
    return true;
}

// The same rule for fields that take the value as it is, such as texts and age parts.
template <typename T> bool store(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

// Writes one field of an event and returns whether anything changed, which the person and family
// writers use to touch themselves as well. Unknown fields change nothing and return false.
bool EventSetInfo(TEvent* e, const QString& path, const QString& value)
{
    if (!e)
        return false;
    const TInfoPath step = SplitInfo(path);
    const QString& f = step.field;
    const bool pseudo = e->code == evWITN;
    // Date and place of a pseudo event belong to the witnessed event, so writes to them go there.
    // If there is none, the event keeps them itself.
    TEvent* dated = pseudo && e->witnessed() ? e->witnessed() : e;
    TDate& date = dated->FDate;
    const int number = value.toInt();
    bool changed = false;
    if (f == L("DATE")) {
        // A text the date entry cannot read leaves the date as it was.
        ReadTypedDate(date, value, &changed);
    } else if (f == L("DAY")) {
        changed = store(date.day, datePart(value, 31));
    } else if (f == L("MONTH")) {
        // Month 13 is taken for the French calendar, where it holds the extra days at the end of
        // the year, and for the Hebrew one with its leap month. The limit follows the calendar the
        // date has at this moment, so the calendar must be set before such a month is written.
        changed = store(date.month,
                        datePart(value, date.calendar == calFrench || date.calendar == calHebrew ? 13 : 12));
    } else if (f == L("YEAR")) {
        changed = store(date.year, datePart(value, kMaxPathYear));
    } else if (f == L("AGE")) {
        // Leaves before NeedAge is called, since EventGetInfoX reads no stored age for a pseudo
        // event.
        if (pseudo)
            return false;
        TAge& age = e->NeedAge();
        if (step.rest == L("YEARS"))
            changed = store(age.years, number);
        else if (step.rest == L("MONTHS"))
            changed = store(age.months, number);
        else if (step.rest == L("DAYS"))
            changed = store(age.days, number);
    } else if (f == L("LOCATION")) {
        changed = store(dated->place.name, TSharedText(value));
    } else if (f == L("NAME")) {
        // NAME writes the type text and not the code. After writing "civil" to a marriage, TYPE
        // reads "civil" and NAME reads the event name with "civil" behind it.
        changed = store(e->eventtype, TSharedText(value));
    } else if (f == L("AGENCY")) {
        // The old text is compared first, so writing the same agency again does not mark the event
        // as changed.
        if (!pseudo && e->Agency() != value) {
            e->SetAgency(value);
            changed = true;
        }
    } else if (f == L("CAUSE")) {
        if (!pseudo && e->Cause() != value) {
            e->SetCause(value);
            changed = true;
        }
    } else if (f == L("NOTES")) {
        changed = NotesSetInfo(*e, step, value);
    } else if (f == L("SOURCES")) {
        changed = SourcesSetInfo(*e, step, value);
    }
    if (changed) {
        // The record that holds the date and place is touched first. If that was the witnessed
        // event, the pseudo event is touched too, because what it shows has changed with it.
        dated->Touch();
        if (dated != e)
            e->Touch();
    }
    return changed;
}

// ---- families

QString FamilyGetInfoX(const TFamily* fam, const QString& path, const TIndividual* context)
{
    if (!fam)
        return {};
    const TInfoPath step = SplitInfo(path);
    // A formula step sees the person from whose side the family is read, as its context.
    TEvalHooks hooks;
    // As for events, the inner path is read from the same family with the same context, so PARTNER
    // inside a formula means the same person as outside.
    hooks.infox = [fam](const QString& id, void* ctx) {
        return FamilyGetInfoX(fam, id, static_cast<const TIndividual*>(ctx));
    };
    hooks.infocontext = const_cast<TIndividual*>(context);
    hooks.perform = [](TParserTree&) {}; // families offer no script functions
    if (auto common = CommonInfoStep(step.field, &hooks))
        return *common;
    const QString& f = step.field;
    const int n = InfoIndexNumber(step.index);
    // The number is the place of this family among the husband's marriages, counted from 1: index
    // 2 gives 3. The wife's number below is found in her own list and can differ.
    if (f == L("HUSB_PARTNER_NO") && fam->Husband && !fam->Husband->FMarriages.empty())
        return number(fam->Husband->FMarriages.IndexOf(fam) + 1);
    if (f == L("WIFE_PARTNER_NO") && fam->Wife && !fam->Wife->FMarriages.empty())
        return number(fam->Wife->FMarriages.IndexOf(fam) + 1);
    if (f == L("NUMBER_OF_CHILDREN"))
        return number(fam->Children.count());
    if (f == L("HUSB"))
        return fam->Husband ? IndividualGetInfo(fam->Husband, step.rest) : QString();
    if (f == L("WIFE"))
        return fam->Wife ? IndividualGetInfo(fam->Wife, step.rest) : QString();
    // INDI is the person the path came from, and only if that person is a partner in this family.
    // For a child who reaches the family through PARENTS it is empty.
    if (f == L("INDI"))
        return context && (context == fam->Husband || context == fam->Wife)
                   ? IndividualGetInfo(context, step.rest)
                   : QString();
    // The partner is the other one of the two as seen from the context person. Without a context
    // there is no side to look from, and the result is empty.
    if (f == L("PARTNER")) {
        if (context && context == fam->Husband && fam->Wife)
            return IndividualGetInfo(fam->Wife, step.rest);
        if (context && context == fam->Wife && fam->Husband)
            return IndividualGetInfo(fam->Husband, step.rest);
        return {};
    }
    if (f == L("STATUS"))
        return getLNG(txtStatusBase + int(fam->MarriageStatus));
    if (f == L("STATUS_CODE")) {
        // Indexed by the status, so the order must follow the enum and each status up to
        // msUnsecured needs an entry: status 1 gives "4". A status above that uses the first
        // entry.
        static const char* const codes[] = {"1", "4", "3", "5", "2"};
        return QString::fromLatin1(codes[fam->MarriageStatus <= msUnsecured ? fam->MarriageStatus : 0]);
    }
    if (f == L("NOTES"))
        return NotesGetInfo(*fam, step);
    if (f == L("PICTURES") || f == L("PICTURE"))
        return PicturesGetInfo(*fam, step);
    // The event gets no context person, since a family has two possible sides. Fields that need
    // one, such as CALCAGE, stay empty.
    if (f == L("EVENTS"))
        return n <= fam->EventCount() ? EventGetInfoX(fam->GetEvent(n - 1), step.rest, nullptr) : QString();
    if (f == L("SOURCES"))
        return SourcesGetInfo(*fam, step, /*indexAlways=*/true);
    // Event tags are tried last, after all the fixed field names. A field that is neither gives
    // evNONE and an empty result.
    const TEventCode code = eventcodefromstr(QStringView(f));
    if (code != evNONE)
        return EventGetInfoX(taggedEvent(fam, code, step), step.rest, nullptr);
    return {};
}

int FamilyGetInfoCount(const TFamily* fam, const QString& path)
{
    if (!fam)
        return 0;
    const TInfoPath step = SplitInfo(path);
    const QString& f = step.field;
    if (f == kNewLineStep || f == L("STATUS"))
        return 1;
    if (f == L("HUSB_PARTNER_NO"))
        return fam->Husband && fam->Husband->FMarriages.contains(fam) ? 1 : 0;
    if (f == L("WIFE_PARTNER_NO"))
        return fam->Wife && fam->Wife->FMarriages.contains(fam) ? 1 : 0;
    if (f == L("HUSB"))
        return fam->Husband ? IndividualGetInfoCount(fam->Husband, step.rest) : 0;
    if (f == L("WIFE"))
        return fam->Wife ? IndividualGetInfoCount(fam->Wife, step.rest) : 0;
    if (f == L("NOTES"))
        return fam->NotesCount();
    if (f == L("PICTURES"))
        return fam->PictureCount();
    if (f == L("SOURCES"))
        return SourcesGetInfoCount(*fam, step);
    // A path through EVENTS counts with this function for each event, which passes the rest of the
    // path on to EventGetInfoCount.
    if (f == L("EVENTS"))
        return CountThroughList(step, fam->EventCount(),
                                [&](int i) { return EventGetInfoCount(fam->GetEvent(i), step.rest); });
    const TEventCode code = eventcodefromstr(QStringView(f));
    if (code == evNONE)
        return 0;
    int count = taggedCount(fam, code, step, EventGetInfoCount);
    // The status stands in for a missing event when only the tag is asked for. A divorced family
    // without events counts 1 for both the marriage and the divorce, yet reading a field of either
    // gives an empty string, as there is no event to read.
    if (count == 0 && step.rest.isEmpty()) {
        if (code == evMARR && (fam->MarriageStatus == msMarried || fam->MarriageStatus == msDivorced))
            count = 1;
        if (code == evDIV && fam->MarriageStatus == msDivorced)
            count = 1;
    }
    return count;
}

void FamilySetInfo(TFamily* fam, const QString& path, const QString& value)
{
    if (!fam)
        return;
    const TInfoPath step = SplitInfo(path);
    const QString& f = step.field;
    if (f == L("HUSB") || f == L("WIFE")) {
        // slot is a reference to the family's own pointer, so the new person below is set in the
        // family directly.
        TIndividual*& slot = f == L("HUSB") ? fam->Husband : fam->Wife;
        if (!slot) {
            slot = new TIndividual();
            // The link must run both ways: the family knows the person through slot, and the
            // person knows the family through this list.
            slot->Marriages().Add(fam);
        }
        IndividualSetInfo(slot, step.rest, value);
    } else if (f == L("XREF_ID")) {
        // Outside a reading or writing there is no id table, and the id goes nowhere.
        if (fam->xrec)
            fam->xrec->export_id = value.toLatin1();
        else
            fam->XREFprepare(value.toLatin1());
    } else if (f == L("NOTES")) {
        if (NotesSetInfo(*fam, step, value))
            fam->Touch();
    } else if (f == L("SOURCES")) {
        if (SourcesSetInfo(*fam, step, value))
            fam->Touch();
    } else if (const TEventCode code = eventcodefromstr(QStringView(f)); code != evNONE) {
        // EventSetInfo touches the event itself; the family that holds it has to be touched here.
        if (EventSetInfo(eventForWriting(fam, code, step), step.rest, value))
            fam->Touch();
    }
}

// ---- persons

QString IndividualGetInfo(const TIndividual* p, const QString& path)
{
    // Null is an allowed input and gives an empty string. The calls for attendants, fathers and
    // mothers rely on this and pass their pointers without a test.
    if (!p)
        return {};
    const TInfoPath step = SplitInfo(path);
    TEvalHooks hooks;
    // A person needs no context, so the hook with the path alone is used here. The perform hook is
    // what gives formulas on a person their script functions.
    hooks.info = [p](const QString& id) { return IndividualGetInfo(p, id); };
    hooks.perform = [p](TParserTree& node) { IndividualPerformMethod(p, node); };
    if (auto common = CommonInfoStep(step.field, &hooks))
        return *common;
    const QString& f = step.field;
    const int n = InfoIndexNumber(step.index);
    // Name 0 is the main name. It can be null for a person without names, so the fields that use
    // it test it first.
    const TName* name = p->NameGet(0);
    if (f == L("FULLNAME"))
        return getfullname(p);
    if (f == L("LASTNAME"))
        return p->GetLastName();
    if (f == L("FIRSTNAMES"))
        return p->GetFirstName();
    if (f == L("FIRSTNAMESSHORT"))
        return getFirstnameshort(p);
    if (f == L("SUFFIX"))
        return name ? QString::fromUtf8(name->GetNameSuffix()) : QString();
    if (f == L("PREFIX"))
        return name ? QString::fromUtf8(name->GetNamePrefix()) : QString();
    if (f == L("SPREFIX"))
        return name ? QString::fromUtf8(name->GetSurnamePrefix()) : QString();
    // The path is rewritten for the name record: NAMENOTES[2].X is asked of the main name as
    // NOTES[2].X.
    if (f == L("NAMENOTES"))
        return name ? name->GetInfo(QStringLiteral("NOTES[%1].%2").arg(step.index, step.rest)) : QString();
    if (f == L("NAMESOURCES"))
        return name ? name->GetInfo(QStringLiteral("SOURCES[%1].%2").arg(step.index, step.rest)) : QString();
    // The index is used without subtracting 1, because name 0 is the main name. With three names,
    // MORENAMES[1] and MORENAMES[2] are valid, which agrees with the count of 2 in
    // IndividualGetInfoCount.
    if (f == L("MORENAMES"))
        return p->NameCount() > n ? p->NameGet(n)->GetInfo(step.rest) : QString();
    // The person goes along as context, which is what makes PARTNER and INDI work inside the
    // family.
    if (f == L("PARTNERSHIPS") || f == L("MARRIAGES"))
        return n <= p->MarriageCount() ? FamilyGetInfoX(p->GetMarriage(n - 1), step.rest, p) : QString();
    if (f == L("PARENTS"))
        return FamilyGetInfoX(p->ChildOfFamilies.Items(n - 1), step.rest, p);
    if (f == L("FATHER") || f == L("MOTHER")) {
        const TFamily* fam = p->ChildOfFamilies.Items(n - 1);
        // The index chooses among the families the person is a child of. A missing family or
        // parent leaves parent null and so gives an empty string.
        const TIndividual* parent = fam ? (f == L("FATHER") ? fam->Husband : fam->Wife) : nullptr;
        return IndividualGetInfo(parent, step.rest);
    }
    if (f == L("FATHER_REL") || f == L("MOTHER_REL")) {
        if (n > p->ChildOfFamilies.count())
            return {};
        return f == L("FATHER_REL") ? getLNG(txtFatherRelBase + int(p->getfatherrel(n - 1)))
                                    : getLNG(txtMotherRelBase + int(p->getmotherrel(n - 1)));
    }
    if (f == L("PATERNALLINE")) {
        const auto line = CreatePaternalList(p);
        // This field needs an explicit index from 1 on; without one m is 0 and the result is
        // empty.
        const int m = step.index.isEmpty() ? 0 : step.index.toInt();
        if (m < 1 || m > line->count())
            return {};
        // NUMBER counts from the other end of the line: with five persons, index 1 gives 5 and
        // index 5 gives 1.
        if (step.rest == L("NUMBER"))
            return number(line->count() - m + 1);
        return IndividualGetInfo(line->Items(m - 1), step.rest);
    }
    if (f == L("NOTES"))
        return NotesGetInfo(*p, step);
    if (f == L("PICTURES") || f == L("PICTURE"))
        return PicturesGetInfo(*p, step);
    if (f == L("SOURCES"))
        return SourcesGetInfo(*p, step);
    if (f == L("EVENTS"))
        return n <= p->EventCount() ? EventGetInfoX(p->GetEvent(n - 1), step.rest, p) : QString();
    if (f == L("SEX"))
        return p->getsex();
    if (f == L("UID"))
        return n <= p->UIDCount() ? QString::fromLatin1(p->UIDHex(n - 1)) : QString();
    // Adds up the children of all the person's families, so families with different partners count
    // together.
    if (f == L("NUMBER_OF_CHILDREN")) {
        int children = 0;
        for (int i = 0; i < p->MarriageCount(); ++i)
            children += p->GetMarriage(i) ? p->GetMarriage(i)->Children.count() : 0;
        return number(children);
    }
    if (f == L("CHILD_NO")) {
        // The place among the brothers and sisters is taken from the first family of parents,
        // counted from 1. Without such a family the result is empty.
        const TFamily* fam = p->ChildOfFamilies.Items(0);
        return fam ? number(fam->Children.IndexOf(p) + 1) : QString();
    }
    if (f == L("NUMBER_OF_PARTNERS"))
        return number(p->MarriageCount());
    if (f == L("NUMBER_OF_PARENTS"))
        return number(p->ChildOfFamilies.count());
    if (f == L("NUMBER_OF_KNOWN_PARTNERS") || f == L("NUMBER_OF_UNKNOWN_PARTNERS")) {
        // A marriage counts as known when it has a partner record. With four marriages and three
        // partners, the results are 3 known and 1 unknown.
        int known = 0;
        for (int i = 0; i < p->MarriageCount(); ++i)
            known += p->married_to(i) ? 1 : 0;
        return number(f == L("NUMBER_OF_KNOWN_PARTNERS") ? known : p->MarriageCount() - known);
    }
    if (f == L("ESTIMATED_BIRTH_YEAR")) {
        ResetEstimateNesting();
        return number(EstimateBirthYear(p, p));
    }
    if (f == L("ESTIMATED_BIRTH_RANGE")) {
        ResetEstimateNesting();
        int lo = 0, hi = 0;
        EstimateBirthRange(p, p, lo, hi);
        // A bound beyond 9998 in either direction means that side is open; 9998 itself is still a
        // year. FROM and TO answer for one side each, but the joined form such as 1850-1870 needs
        // both sides closed.
        const bool loOpen = lo<-9998, hiOpen = hi> 9998;
        if (step.rest == L("FROM"))
            return loOpen ? QString() : number(lo);
        if (step.rest == L("TO"))
            return hiOpen ? QString() : number(hi);
        return loOpen || hiOpen ? QString() : number(lo) + QLatin1Char('-') + number(hi);
    }
    if (f == L("LOCATIONUSE")) {
        int uses = 0;
        auto count = [&](const TRecordWithEvents* r) {
            // The place name is put in capitals but the index is compared as it comes from
            // SplitInfo, so it matches only if it is in capitals there. The person's own events
            // and those of all the families are counted.
            for (int i = 0; i < r->EventCount(); ++i)
                uses += r->GetEvent(i)->place.name.text().toUpper() == step.index ? 1 : 0;
        };
        count(p);
        for (int i = 0; i < p->MarriageCount(); ++i)
            if (p->GetMarriage(i))
                count(p->GetMarriage(i));
        return number(uses);
    }
    if (f == L("SOURCEUSE")) {
        const TSource* source = nullptr;
        // The first source whose short title fits is used, compared in capitals like the places
        // above. If none fits, the answer is "0" and not an empty string.
        if (FAMtree && FAMtree->SOURces)
            for (const TSource* candidate : *FAMtree->SOURces)
                if (candidate->Abbr.toUpper() == step.index) {
                    source = candidate;
                    break;
                }
        if (!source)
            return QStringLiteral("0");
        int uses = 0;
        // An event's place and a person's associations cite for the event and the person.
        auto count = [&](const TRecordWithEvents* r, bool ownCitesToo) {
            // A record adds at most 1 for itself and 1 for each event, however many citations they
            // hold. A person who cites the source directly and in two events counts 3.
            uses += r->HasSource(source) || ownCitesToo ? 1 : 0;
            for (int i = 0; i < r->EventCount(); ++i) {
                const TEvent* e = r->GetEvent(i);
                uses += e->HasSource(source) || e->PlaceHasSource(source) ? 1 : 0;
            }
        };
        count(p, p->AssociationsHaveSource(source));
        for (int i = 0; i < p->MarriageCount(); ++i)
            if (p->GetMarriage(i))
                count(p->GetMarriage(i), false);
        return number(uses);
    }
    if (f == L("CURRENTAGE")) {
        const TDate* birth = birthOrChristening(p);
        if (!birth)
            return {};
        const QDate today = TDateTimeToDateTime(NowDateTime()).date();
        // Only day, month and year are filled in, with today's Gregorian date; the other fields
        // keep their defaults. The result depends on the day it is read.
        TDate now;
        now.day = std::uint16_t(today.day());
        now.month = std::uint16_t(today.month());
        now.year = std::uint16_t(today.year());
        TAge age;
        age.CalcDiff(*birth, now);
        return age.GetInfo(step.rest);
    }
    if (f == L("DECEASED"))
        return living(p) ? QString() : QStringLiteral("1");
    // Event tags come after the fixed names, as in families, but here the person goes along as
    // context, so the event can work out CALCAGE.
    const TEventCode code = eventcodefromstr(QStringView(f));
    if (code != evNONE)
        return EventGetInfoX(taggedEvent(p, code, step), step.rest, p);
    return {};
}

int IndividualGetInfoCount(const TIndividual* p, const QString& path)
{
    if (!p)
        return 0;
    const TInfoPath step = SplitInfo(path);
    const QString& f = step.field;
    // These fields count as one value whether or not they hold a text.
    if (f == kNewLineStep || f == L("LASTNAME") || f == L("FIRSTNAMES") || f == L("ALIVE"))
        return 1;
    if (f == L("MORENAMES")) {
        // Lists here follow one pattern: with a definite index the rest of the path is counted
        // inside that record, and with no index or ALL the records themselves are counted.
        if (!step.index.isEmpty() && !IsAllIndex(step.index)) {
            const int n = InfoIndexNumber(step.index);
            return p->NameCount() > n ? p->NameGet(n)->GetInfoCount(step.rest) : 0;
        }
        // The main name is not one of the further names. The lower limit matters for a person
        // without names, where the difference would be -1.
        return std::max(0, p->NameCount() - 1);
    }
    if (f == L("NAMENOTES"))
        return p->NameGet(0) ? p->NameGet(0)->GetInfoCount(QStringLiteral("NOTES[ALL]")) : 0;
    if (f == L("NAMESOURCES"))
        return p->NameGet(0) ? p->NameGet(0)->GetInfoCount(QStringLiteral("SOURCES[ALL]")) : 0;
    if (f == L("PARTNERSHIPS") || f == L("MARRIAGES")) {
        if (!step.index.isEmpty() && !IsAllIndex(step.index)) {
            const TFamily* fam = p->GetMarriage(InfoIndexNumber(step.index) - 1);
            return fam ? FamilyGetInfoCount(fam, step.rest) : 0;
        }
        return p->MarriageCount();
    }
    if (f == L("PATERNALLINE"))
        return CreatePaternalList(p)->count();
    if (f == L("NOTES"))
        return p->NotesCount();
    if (f == L("PICTURES"))
        return p->PictureCount();
    if (f == L("SOURCES"))
        return IsAllIndex(step.index) || step.index.isEmpty() ? p->SourceCitsCount()
                                                              : SourcesGetInfoCount(*p, step);
    if (f == L("EVENTS")) {
        if (!step.index.isEmpty() && !IsAllIndex(step.index)) {
            const TEvent* e = p->GetEvent(InfoIndexNumber(step.index) - 1);
            return e ? EventGetInfoCount(e, step.rest) : 0;
        }
        return p->EventCount();
    }
    if (f == L("UID"))
        return p->UIDCount();
    if (f == L("PARENTS"))
        return p->ChildOfFamilies.count();
    const TEventCode code = eventcodefromstr(QStringView(f));
    return code == evNONE ? 0 : taggedCount(p, code, step, EventGetInfoCount);
}

void IndividualSetInfo(TIndividual* p, const QString& path, const QString& value)
{
    if (!p)
        return;
    const TInfoPath step = SplitInfo(path);
    const QString& f = step.field;
    if (f == L("XREF_ID")) {
        // The id is kept in the person's temporary block, which is made here if there is none yet.
        // In import mode the value is dropped.
        if (!p->tempptr)
            p->tempptr = new TIndividualTempExport;
        // An import block is never mistaken for an export block.
        if (p->tempmode != tmImporting)
            p->TempExport()->xref_id = value.toLatin1();
    } else if (f == L("LASTNAME")) {
        p->SetLastName(value);
    } else if (f == L("FIRSTNAMES")) {
        p->SetFirstName(value);
    } else if (f == L("SEX")) {
        p->setsex(value);
    } else if (f == L("NAMES")) {
        const bool preferred = step.index == L("PREFERRED");
        const bool isAdd = IsAddIndex(step.index);
        bool ok = false;
        const int position = step.index.toInt(&ok);
        // The index counts from 0 here, so NAMES[0] is the main name. A number outside the
        // existing names does not stop the write: it goes on below and adds a name, just as the
        // add index does.
        if (!preferred && !isAdd && ok && position >= 0 && position < p->NameCount()) {
            // An existing name: its given names for FIRSTNAMES, else its last name.
            p->SetNamePart(position, step.rest == L("FIRSTNAMES"), value);
            return;
        }
        const bool last = step.rest == L("LASTNAME");
        if (!last && step.rest != L("FIRSTNAMES"))
            return;
        QString v = value;
        const QString current = last ? p->GetLastName() : p->GetFirstName();
        // A new preferred name takes the main place and the old one moves on to be added below.
        // With "Miller" as the main name, writing "Smith" sets "Smith" and leaves v at "Miller".
        if (preferred && !current.isEmpty()) {
            last ? p->SetLastName(v) : p->SetFirstName(v);
            v = current;
        }
        // Read again because the main name may just have been replaced. If it is empty now, v
        // fills the main name and no further name is added.
        const QString now = last ? p->GetLastName() : p->GetFirstName();
        if (!now.isEmpty())
            last ? p->AddLastName(v) : p->AddFirstName(v);
        else
            last ? p->SetLastName(v) : p->SetFirstName(v);
    } else if (f == L("NOTES")) {
        if (NotesSetInfo(*p, step, value))
            p->Touch();
    } else if (f == L("SOURCES")) {
        if (SourcesSetInfo(*p, step, value))
            p->Touch();
    } else if (const TEventCode code = eventcodefromstr(QStringView(f)); code != evNONE) {
        // eventForWriting may add the event first. EventSetInfo then reports a change, and the
        // person is touched in addition to the event.
        if (EventSetInfo(eventForWriting(p, code, step), step.rest, value))
            p->Touch();
    }
}

// ---- script functions

bool NameMatch(const TIndividual* p, const QString& searchFor)
{
    // open holds the search words not yet found. The person matches when none are left, so an
    // empty search matches anyone, even a null person.
    QStringList open;
    SplitStringToList(searchFor, open, 0);
    if (!p)
        return open.isEmpty();
    for (const QStringList& source : nameSources(p)) {
        if (open.isEmpty())
            break;
        // Words found in this source are taken out of open, so a search can be met from several
        // sources: "Smith Miller" fits a Smith whose partner is a Miller.
        RemoveListFromList(source, open);
    }
    return open.isEmpty();
}

// True if one single event meets all the given conditions together; a date from one event and a
// place from another do not add up. An empty type, date or location sets no limit.
bool EventMatch(const TIndividual* p, const QString& code, const QString& type, const QString& date,
                const QString& location)
{
    if (!p)
        return false;
    const TEventCode wanted = eventcodefromstr(QStringView(code));
    TDate search;
    // A search date that cannot be read finds nothing (a date on its own marks nothing).
    if (!date.isEmpty() && !ReadTypedDate(search, date))
        return false;
    for (int i = 0; i < p->EventCount(); ++i) {
        const TEvent* e = p->GetEvent(i);
        // A code text that names no event gives evNONE, and then events of every kind are
        // compared.
        if (wanted != evNONE && e->code != wanted)
            continue;
        if (!type.isEmpty() && e->eventtype != type)
            continue;
        if (!date.isEmpty() && !e->date().Matches(search))
            continue;
        if (!location.isEmpty() && e->place.name != location)
            continue;
        return true;
    }
    return false;
}

void IndividualPerformMethod(const TIndividual* p, TParserTree& node)
{
    if (!node.IsFunction())
        return;
    // A parameter that was left out reads as an empty string, which EventMatch takes as no
    // condition.
    auto text = [&node](int i) { return node.P(i) ? node.P(i)->value_string : QString(); };
    if (node.FuncName().compare(L("NAMEMATCH"), Qt::CaseInsensitive) == 0) {
        // The outcome of the check is stored in the node, and the value is set only if the check
        // passed. An unknown function name leaves the node as it was.
        node.func_parametersok = node.CheckParamCt(1) && node.CheckParamType(0, vtString);
        if (node.func_parametersok)
            node.SetBooleanValue(NameMatch(p, text(0)));
    } else if (node.FuncName().compare(L("EVENTMATCH"), Qt::CaseInsensitive) == 0) {
        bool ok = node.CheckParamCtMin(1) && node.CheckParamCtMax(4);
        // The loop ends at the first parameter that is not a string, since ok is part of its
        // condition; a wrong number of parameters skips it altogether.
        for (int i = 0; ok && i < node.ParameterCount(); ++i)
            ok = node.CheckParamType(i, vtString);
        node.func_parametersok = ok;
        if (ok)
            node.SetBooleanValue(EventMatch(p, text(0), text(1), text(2), text(3)));
    }
}

} // namespace tuvo
