/*
 * Brings what a merged name, event or set of reference numbers holds into the kept one, filling
 * gaps and leaving filled values as they are. The completing functions run in two modes: without
 * apply they only tell whether there is something to do, with apply they do it. Values that
 * contradict each other stay as the kept side has them and can go to a report. Copying builds on
 * the same functions: a new name or event gets its plain fields first, then the completing
 * function adds the rest.
 */
#include "model/merge/MergeCopies.h"

#include "model/Event.h"
#include "model/Individual.h"
#include "model/Multimedia.h"
#include "model/Name.h"
#include "model/Note.h"
#include "model/SourceCit.h"
#include "settings/Language.h"

namespace tuvo {

namespace {

constexpr int kTextNotTaken = 30537;

// The text receives the merged value before the kept one, the reverse of the parameter order. A
// null report drops the message.
void reportNotTaken(QStringList* report, const QString& what, const QString& kept, const QString& merged)
{
    if (report)
        report->append(getLNG(kTextNotTaken).arg(what, merged, kept));
}

// Appends the lines of `from` that `to` lacks; true when any is missing.
bool joinLines(QStringList& to, const QStringList& from, bool apply)
{
    // Lines are compared exactly. With apply, `to` grows during the loop, so a line that `from`
    // holds twice is appended once.
    bool changed = false;
    for (const QString& line : from)
        if (!to.contains(line)) {
            changed = true;
            if (apply)
                to.append(line);
        }
    return changed;
}

bool joinAddress(TEvent* kept, const TAddress* merged, bool apply)
{
    if (!merged)
        return false;
    TAddress* target = kept->address();
    if (!target) {
        // A trial run must not create the address, and with none to compare against it answers
        // true at once.
        if (!apply)
            return true;
        target = &kept->NeedAddress();
    }
    bool changed = false;
    changed |= joinLines(target->postal, merged->postal, apply);
    changed |= joinLines(target->phones, merged->phones, apply);
    changed |= joinLines(target->fax, merged->fax, apply);
    changed |= joinLines(target->eMail, merged->eMail, apply);
    changed |= joinLines(target->WebURL, merged->WebURL, apply);
    if (merged->parts)
        for (int i = 0; i < TAddressParts::PartCount; ++i) {
            // Parts are filled one by one: a kept city stays while a missing country is taken from
            // the merged address.
            if (!merged->parts->Has(i) || (target->parts && target->parts->Has(i)))
                continue;
            changed = true;
            if (apply)
                target->SetPart(TAddressParts::Part(i), merged->parts->Value(i));
        }
    return changed;
}

// An age the kept event lacks is taken; one that differs is reported and sets *differs.
bool joinAge(const TAge* merged, const TAge* kept, std::optional<TAge>& result, const QString& what,
             QStringList* report, bool* differs)
{
    // result comes in holding the kept age and is written only when that age is absent. *differs
    // is set but not cleared here, so one flag can collect the outcome of several calls.
    if (!merged)
        return false;
    if (!kept) {
        result = *merged;
        return true;
    }
    // The ages are compared by their GEDCOM text. In a trial run report is null, yet *differs
    // still tells the caller about the conflict.
    if (kept->GetGEDstr() != merged->GetGEDstr()) {
        *differs = true;
        reportNotTaken(report, what, kept->GetGEDstr(), merged->GetGEDstr());
    }
    return false;
}

QString eventName(const TEvent* e)
{
    return getLNGEventName(e->code);
}

bool sameCitation(const TSourceCit* a, const TSourceCit* b)
{
    // These four values decide whether a citation is already there; its notes and media play no
    // part.
    return a->source() == b->source() && a->page == b->page && a->Text() == b->Text()
           && a->Quality == b->Quality;
}

bool sameName(const TName& a, const TName& b)
{
    return a.GetGedName() == b.GetGedName() && a.code() == b.code();
}

bool joinVariants(TNames& kept, const TNames& merged, bool apply)
{
    // Known variants are looked up in the growing kept list, so equal variants within merged are
    // added once. CloneName leads back here through CompleteName for variants that have variants
    // of their own.
    bool changed = false;
    for (const auto& variant : merged) {
        const bool known = std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return sameName(*k, *variant); });
        if (known)
            continue;
        changed = true;
        if (apply)
            kept.emplace_back(CloneName(*variant));
    }
    return changed;
}

} // namespace

TSourceCit* CloneCitation(const TSourceCit* cit)
{
    // The notes, media and reference numbers are added to the clone one after another. The callers
    // here pass the result straight on to the name or event that takes the citation.
    TSourceCit* copy = cit->Clone();
    for (int i = 0; i < cit->NotesCount(); ++i)
        copy->AddNote(cit->Note(i));
    for (int i = 0; i < cit->MediaCount(); ++i)
        copy->AddMedium(cit->Medium(i));
    JoinReferenceNumbers(copy, cit, true, true, nullptr);
    return copy;
}

TName* CloneName(const TName& name)
{
    auto* copy = new TName();
    copy->FFirstName = name.FFirstName;
    copy->FLastName = name.FLastName;
    copy->FCulturalOrder = name.FCulturalOrder;
    copy->FCode = name.FCode;
    // The extension and the rare parts are requested on the copy only when the source has them, so
    // a plain name stays small.
    if (const TNameExtension* from = name.extension.get()) {
        TNameExtension& to = copy->NeedExtension();
        to.FNPFX = from->FNPFX;
        to.FNSFX = from->FNSFX;
        to.FSPFX = from->FSPFX;
        to.FNICK = from->FNICK;
    }
    if (const TNameRareParts* from = name.rare()) {
        TNameRareParts& to = copy->NeedRare();
        to.FGEDText = from->FGEDText;
        to.FType = from->FType;
        to.FGIVNText = from->FGIVNText;
        to.FSURNText = from->FSURNText;
        to.restriction = from->restriction;
    }
    // Adds the notes, citations and the romanized and phonetic variants, which the field copies
    // above leave out. Pieces already copied are not empty and so stay untouched.
    CompleteName(copy, name, true);
    return copy;
}

bool CompleteName(TName* kept, const TName& merged, bool apply)
{
    bool changed = false;
    // Takes one piece through its getter and setter: it is set only if the merged name has it and
    // the kept name lacks it. A kept nickname "Bob" therefore stays when the merged one is "Rob",
    // without a report.
    const auto piece = [&](QByteArray (TName::*get)() const, void (TName::*set)(const QByteArray&)) {
        const QByteArray value = (merged.*get)();
        if (value.isEmpty() || !(kept->*get)().isEmpty())
            return;
        changed = true;
        if (apply)
            (kept->*set)(value);
    };
    piece(&TName::GetNamePrefix, &TName::SetNamePrefix);
    piece(&TName::GetNameSuffix, &TName::SetNameSuffix);
    piece(&TName::GetSurnamePrefix, &TName::SetSurnamePrefix);
    piece(&TName::GetNickname, &TName::SetNickname);
    if (!merged.TypeText().isEmpty() && kept->TypeText().isEmpty()) {
        changed = true;
        if (apply)
            kept->NeedRare().FType = merged.TypeText();
    }
    for (int i = 0; i < merged.NoteCount(); ++i)
        if (!kept->HasNote(merged.Note(i))) {
            changed = true;
            if (apply)
                kept->AddNote(merged.Note(i));
        }
    // Citations are compared by content, and a new one is cloned so that the two names do not
    // share a citation object.
    for (int i = 0; i < merged.SourceCitsCount(); ++i) {
        const TSourceCit* cit = merged.SourceCit(i);
        bool known = false;
        for (int k = 0; k < kept->SourceCitsCount() && !known; ++k)
            known = sameCitation(kept->SourceCit(k), cit);
        if (known)
            continue;
        changed = true;
        if (apply)
            kept->AddSourceCit(CloneCitation(cit));
    }
    if (merged.HasRomanized())
        changed |= joinVariants(kept->GetRomanized(), const_cast<TName&>(merged).GetRomanized(), apply);
    // The cast only reaches the getter; joinVariants takes the merged list as const and clones
    // what it needs.
    if (merged.HasPhonetic())
        changed |= joinVariants(kept->GetPhonetic(), const_cast<TName&>(merged).GetPhonetic(), apply);
    return changed;
}

bool JoinReferenceNumbers(TRecord* to, const TRecord* from, bool withUids, bool apply, QStringList* report)
{
    const TReferenceNumbers* refs = from->ReferenceNumbers();
    if (!refs)
        return false;
    // UIDs and user references can stand side by side, so missing ones are added. The other
    // classes hold a single value, where a different one can only be reported.
    bool changed = false;
    for (const auto& ref : refs->items) {
        switch (ref->refclass) {
        case rnUID: {
            const TGedUID uid = static_cast<const TUIDReferenceNumber*>(ref.get())->UID;
            // With withUids false, UIDs are left out and do not count as a change.
            if (withUids && !to->HasUID(uid)) {
                changed = true;
                if (apply)
                    to->AddUID(uid);
            }
            break;
        }
        case rnREFN: {
            const auto* user = static_cast<const TUserReferenceNumber*>(ref.get());
            bool known = false;
            // Number and type form a pair: "12" of type "A" and "12" of type "B" are two
            // references.
            for (int i = 0; i < to->GetUserReferenceCount() && !known; ++i)
                known = to->UserReferenceNumber(i) == user->refnumber && to->UserReferenceType(i) == user->reftype;
            if (!known) {
                changed = true;
                if (apply)
                    to->AddUserReferenceNumber(user->refnumber, user->reftype);
            }
            break;
        }
        default: {
            const QString kept = to->GetReferenceNumber(ref->refclass);
            if (kept.isEmpty()) {
                changed = true;
                if (apply)
                    to->SetReferenceNumber(ref->refclass, ref->refnumber);
            } else if (kept != ref->refnumber) {
                static const char* const names[] = {"RIN", "RFN", "AFN"};
                const int n = ref->refclass == rnRIN ? 0 : ref->refclass == rnRFN ? 1 : 2;
                changed = true; // a task, so that the report names it
                if (apply)
                    reportNotTaken(report, QString::fromLatin1(names[n]), kept, ref->refnumber);
            }
            break;
        }
        }
    }
    return changed;
}

TEvent* CopyEventTo(TEvent* source, TRecordWithEvents* owner, TIndividual* attendant)
{
    // Returns null when an attendance cannot be rebuilt; nothing has been added to the owner's
    // side by then. Otherwise both branches leave an event that is already attached, and the
    // shared steps below complete it.
    TEvent* copy = nullptr;
    if (TEvent* attended = source->witnessed()) {
        // An attendance entry: the kept person attends the same event in the same role.
        const TWitnessRecord* record = source->FindWitnessRec();
        auto* attendedOwner = record ? dynamic_cast<TRecordWithEvents*>(record->witnessedrec) : nullptr;
        if (!record || !attendedOwner || !attendant)
            return nullptr;
        TWitnessRecord* made = attended->AddAttendant(attendant, attendedOwner, record->code, record->witnesstype);
        if (!made)
            return nullptr;
        copy = made->witnessevent;
    } else {
        // These fields are copied here because CompleteEvent does not carry most of them over,
        // such as date, place and event type.
        copy = new TEvent(source->code);
        copy->FDate = source->FDate;
        copy->place = source->place;
        copy->eventtype = source->eventtype;
        copy->restriction = source->restriction;
        copy->occurred = source->occurred;
        copy->typeIsLineValue = source->typeIsLineValue;
        copy->isFact = source->isFact;
        // Counted before the event is added: an owner with three events gives the copy number 4.
        copy->entrynum = owner->EventCount() + 1;
        // The copy stays primary only if the owner has no primary event of this kind yet, so the
        // owner's own choice stands.
        copy->isprimary = source->isprimary && !owner->FindPrimary(source->code);
        copy->SetAgency(source->Agency());
        copy->SetCause(source->Cause());
        owner->AddEvent(copy);
        // This step also changes the source: its attendants are moved to the copy, not duplicated.
        // Whoever calls this must not expect the source event to be intact afterwards.
        CompleteEvent(copy, source, owner, nullptr, true);
    }
    // CompleteEvent leaves out notes, media and the event's own citations, so they are added here
    // for both branches.
    for (int i = 0; i < source->NotesCount(); ++i)
        copy->AddNote(source->Note(i));
    for (int i = 0; i < source->MediaCount(); ++i)
        copy->AddMedium(source->Medium(i));
    for (int i = 0; i < source->SourceCitsCount(); ++i)
        copy->AddSourceCit(CloneCitation(source->SourceCit(i)));
    owner->Touch();
    return copy;
}

bool CompleteEvent(TEvent* kept, TEvent* merged, TRecordWithEvents* keptOwner, QStringList* report,
                   bool apply)
{
    bool changed = false;
    const QString kind = eventName(kept);
    // A trial run passes no report on, so a conflict is named once, when the merge is really
    // applied.
    QStringList* notes = apply ? report : nullptr;
    // The ages start as copies of the kept ones because SetAges writes all three together. If only
    // the wife's age is new, the other two are written back unchanged.
    std::optional<TAge> age = kept->Age() ? std::optional<TAge>(*kept->Age()) : std::nullopt;
    std::optional<TAge> husbAge = kept->HusbAge() ? std::optional<TAge>(*kept->HusbAge()) : std::nullopt;
    std::optional<TAge> wifeAge = kept->WifeAge() ? std::optional<TAge>(*kept->WifeAge()) : std::nullopt;
    bool differs = false; // something that cannot join: the report names it
    bool ages = joinAge(merged->Age(), kept->Age(), age, kind, notes, &differs);
    ages |= joinAge(merged->HusbAge(), kept->HusbAge(), husbAge, kind, notes, &differs);
    ages |= joinAge(merged->WifeAge(), kept->WifeAge(), wifeAge, kind, notes, &differs);
    if (ages) {
        changed = true;
        if (apply)
            kept->SetAges(age, husbAge, wifeAge);
    }
    // Empty or equal merged values need nothing, a different kept value is reported, and only an
    // empty one is filled. The setter is passed in, so temple and descriptor follow the same rule.
    const auto text = [&](const QString& mergedValue, const QString& keptValue, const auto& set) {
        if (mergedValue.isEmpty() || mergedValue == keptValue)
            return;
        if (!keptValue.isEmpty()) {
            differs = true;
            reportNotTaken(notes, kind, keptValue, mergedValue);
            return;
        }
        changed = true;
        if (apply)
            set(mergedValue);
    };
    text(QString::fromUtf8(merged->temple()), QString::fromUtf8(kept->temple()),
         [&](const QString& v) { kept->SetTemple(v.toUtf8()); });
    text(merged->Descriptor(), kept->Descriptor(), [&](const QString& v) { kept->SetDescriptor(v); });
    // Both coordinates are taken as a pair, and only if the kept event has -1000.0 in each;
    // otherwise a kept latitude could end up beside a merged longitude.
    if (merged->latitude() != -1000.0 && kept->latitude() == -1000.0 && kept->longitude() == -1000.0) {
        changed = true;
        if (apply) {
            kept->SetLatitude(merged->latitude());
            kept->SetLongitude(merged->longitude());
        }
    }
    if (merged->occurred && !kept->occurred) {
        changed = true;
        if (apply)
            kept->occurred = true;
    }
    if (merged->Family() && !kept->Family()) {
        changed = true;
        if (apply)
            kept->SetFamily(merged->Family());
    }
    // adNone counts as unset on either side, so a kept value is not replaced.
    if (merged->AdoptedBy() != adNone && kept->AdoptedBy() == adNone) {
        changed = true;
        if (apply)
            kept->SetAdoptedBy(merged->AdoptedBy());
    }
    changed |= joinAddress(kept, merged->address(), apply);
    for (int i = 0; i < merged->PlaceSourceCitsCount(); ++i) {
        changed = true;
        if (apply)
            kept->AddPlaceSourceCit(CloneCitation(merged->PlaceSourceCit(i)));
    }
    // Each move shortens the merged list, so index 0 is the next attendant every time and the loop
    // ends when the list is empty.
    if (merged->AttendantsCount() > 0) {
        changed = true;
        if (apply)
            while (merged->AttendantsCount() > 0)
                merged->MoveAttendantTo(0, kept, keptOwner);
    }
    changed |= JoinReferenceNumbers(kept, merged, true, apply, notes);
    // A conflict in an age or text alone leaves the event as it was, so it does not touch it.
    if (changed && apply)
        kept->Touch();
    // A conflict counts as something to do, so that a trial run answers true and the applying run
    // gets the chance to report it.
    return changed || differs;
}

} // namespace tuvo
