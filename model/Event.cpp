/*
 * Keeps an event's optional data in two nested blocks that are made on the first write, and keeps
 * the two-way links between an event and its attendants. Getters read through detailsIfAny() and
 * rareIfAny() and create nothing, while details() and Rare() allocate. Setters therefore compare
 * with the getter first, so that storing an equal value costs no memory. An attendant's
 * pseudo-event belongs to the attendant but points at the attended event, so adding, moving and
 * destroying must change both ends together. A counter shared by all events tells whether any of
 * them names a family.
 */
#include "model/Event.h"

#include "platform/AllocateOnUse.h"

#include "model/FamTree.h"
#include "model/FamTreeDisposal.h"
#include "model/ImportXref.h"
#include "model/Individual.h"
#include "model/RecordJoin.h"
#include "model/RecordChanges.h"

namespace tuvo {

long debugEVENTcounter = 0;

// Ownership passes to the caller, and the records behind i move down one place, so a loop that
// extracts several must run from the end.
TWitnessRecord* TWitnesses::Extract(int i)
{
    if (i < 0 || i >= count())
        return nullptr;
    TWitnessRecord* record = items[size_t(i)].release();
    items.erase(items.begin() + i);
    return record;
}

TEvent::TEvent()
{
    ++debugEVENTcounter;
}

namespace {
// Number of events whose family pointer is set. SetFamily and the destructor keep it in step, so
// the pointer must not be written directly.
long g_eventFamilyLinks = 0;
} // namespace

bool EventFamilyLinksExist()
{
    return g_eventFamilyLinks > 0;
}

// The counter changes only when a link appears or goes: from none to a family adds 1, from one
// family to another subtracts 1 and adds 1. Clearing an event that has no family returns before
// details() could allocate.
void TEvent::SetFamily(TFamily* family)
{
    if (family == Family())
        return;
    if (Family())
        --g_eventFamilyLinks;
    if (family)
        ++g_eventFamilyLinks;
    details().family = family;
    TreeTouch();
}

TEvent::~TEvent()
{
    AnnounceRecordFreed(this);
    detail::countDown(debugEVENTcounter);
    if (Family())
        detail::countDown(g_eventFamilyLinks);
    // While the tree goes away every person frees its own pseudo-events.
    const bool unlink = !detail::treeGoingAway();
    if (TWitnesses* list = attendants()) {
        for (int i = list->count() - 1; i >= 0; --i) {
            std::unique_ptr<TWitnessRecord> record(list->Extract(i));
            if (!unlink || !record->witnessevent)
                continue;
            // Cut the back link first: otherwise the pseudo-event's own destructor would search
            // this event's list while it is being taken apart.
            if (TEventRareDetails* rare = record->witnessevent->rareIfAny())
                rare->witnessed = nullptr;
            // The person's list must let go of the pseudo-event before it is deleted, or it would
            // keep a dangling pointer.
            if (record->indi)
                record->indi->RemoveEvent(record->witnessevent);
            delete record->witnessevent;
        }
    }
    // The opposite direction: a pseudo-event that goes first removes its record from the attended
    // event. Deleting the record does not free the pseudo-event, since the record holds it by
    // plain pointer.
    if (TEvent* attended = witnessed(); unlink && attended) {
        if (TWitnesses* list = attended->attendants())
            for (int i = list->count() - 1; i >= 0; --i)
                if (list->Items(i)->witnessevent == this) {
                    delete list->Extract(i);
                    break;
                }
    }
    // The details go with the event itself, before the lists of the records it is made of.
    if (TRecordLists* shared = listsIfAny())
        shared->details.reset();
}

// Asks whether the event says anything worth keeping, which differs from Unused(): an age object
// that exists without being given leaves the event empty, yet keeps its details block allocated.
bool TEvent::Empty() const
{
    if (code == evWITN || occurred)
        return false;
    if (!FDate.IsBlank() || !place.name.isEmpty() || !eventtype.isEmpty())
        return false;
    if (const TEventDetails* d = detailsIfAny()) {
        if (!d->FCause.isEmpty() || AttendantsCount() > 0)
            return false;
        if (d->address && !d->address->Empty())
            return false;
        // An agency or an age may be all a file says about an event; the event is kept
        // for them, or reading would drop what the file holds.
        const auto given = [](const std::optional<TAge>& age) { return age && age->given(); };
        if (given(d->Age) || d->family)
            return false;
        if (const TEventRareDetails* r = d->rare.get()) {
            if (!r->FDescriptor.isEmpty() || !r->temple.isEmpty() || !r->FAgency.isEmpty() || given(r->HusbAge)
                || given(r->WifeAge))
                return false;
            // Either coordinate alone is enough to keep the event.
            if (r->FLatitude != -1000.0 || r->FLongitude != -1000.0)
                return false;
            if (r->placeSourceCits.count() > 0)
                return false;
        }
    }
    return TRecordWithMMandNotesAndSources::Empty() && !ReferenceNumbers();
}

// A tree holds several events per person: one more field here costs a size class.
static_assert(sizeof(TEvent) <= 96, "every person holds several events: keep them small");

static_assert(sizeof(TEventDetails) <= 96, "the details of an event with an age or cause: keep them small");

TEventRareDetails::~TEventRareDetails() = default;

bool TEventRareDetails::Unused() const
{
    return !HusbAge && !WifeAge && FDescriptor.isEmpty() && FAgency.isEmpty() && temple.isEmpty()
           && FLatitude == -1000.0 && FLongitude == -1000.0 && !attendants && placeSourceCits.count() == 0
           && adoptedBy == adNone && !witnessed;
}

TEventDetails::~TEventDetails() = default;

bool TEventDetails::Unused() const
{
    return !Age && FCause.isEmpty() && !address && !family && !xrec && (!rare || rare->Unused());
}

TEventRareDetails& TEventDetails::Rare()
{
    return allocateOnUse(rare);
}

TEventDetails& TEvent::details()
{
    return allocateOnUse(lists().details);
}

// References obtained from details() or Rare() may dangle after this call, so it belongs at the
// end of a change.
void TEvent::dropUnusedDetails()
{
    if (TEventDetails* d = detailsIfAny(); d && d->Unused()) {
        listsIfAny()->details.reset();
        dropListsIfUnused();
    }
}

void TEvent::AddPlaceSourceCit(TSourceCit* cit)
{
    if (!cit)
        return;
    details().Rare().placeSourceCits.Add(cit);
    Touch();
}

void TEvent::DropPlaceSourceCit(TSourceCit* cit)
{
    if (rareIfAny() && rareIfAny()->placeSourceCits.Drop(cit))
        Touch();
}

int TEvent::PlaceDropSource(const TSource* source)
{
    const int dropped = rareIfAny() ? rareIfAny()->placeSourceCits.DropSource(source) : 0;
    if (dropped > 0)
        Touch();
    return dropped;
}

void TEvent::SetAgency(const QString& text)
{
    if (text == Agency())
        return;
    details().Rare().FAgency = text;
    TreeTouch();
}

void TEvent::SetCause(const QString& text)
{
    if (text == Cause())
        return;
    details().FCause = text;
    TreeTouch();
}

void TEvent::SetDescriptor(const QString& text)
{
    if (text == Descriptor())
        return;
    details().Rare().FDescriptor = text;
}

void TEvent::SetTemple(const QByteArray& code)
{
    if (code != temple())
        details().Rare().temple = code;
}

// Merely asking creates the age, so Age() is no longer null afterwards even if nothing is filled
// in. Use Age() for reading.
TAge& TEvent::NeedAge()
{
    auto& age = details().Age;
    if (!age)
        age.emplace();
    return *age;
}

TAge& TEvent::NeedHusbAge()
{
    auto& age = details().Rare().HusbAge;
    if (!age)
        age.emplace();
    return *age;
}

TAge& TEvent::NeedWifeAge()
{
    auto& age = details().Rare().WifeAge;
    if (!age)
        age.emplace();
    return *age;
}

bool TEvent::SetAges(const std::optional<TAge>& age, const std::optional<TAge>& husbAge,
                     const std::optional<TAge>& wifeAge)
{
    // Equal when both are absent or both hold the same age; an age object that is present but
    // blank still differs from nullopt.
    const auto same = [](const TAge* held, const std::optional<TAge>& value) {
        return held ? value && *held == *value : !value;
    };
    if (same(Age(), age) && same(HusbAge(), husbAge) && same(WifeAge(), wifeAge))
        return false;
    TEventDetails& d = details();
    d.Age = age;
    // With only the event's own age given and no rare block, none is allocated. An existing block
    // is written even with nullopt, so that old ages are cleared.
    if (husbAge || wifeAge || d.rare) {
        d.Rare().HusbAge = husbAge;
        d.Rare().WifeAge = wifeAge;
    }
    dropUnusedDetails();
    return true;
}

TAddress& TEvent::NeedAddress()
{
    return allocateOnUse(details().address);
}

void TEvent::AttendantsAlloc()
{
    allocateOnUse(details().Rare().attendants);
}

// Compares by the pseudo-event's address, so it still finds the right record when one person
// attends the same event twice.
TWitnessRecord* TEvent::FindWitnessRec() const
{
    const TEvent* attended = witnessed();
    if (!attended || !attended->attendants())
        return nullptr;
    const TWitnesses& list = *attended->attendants();
    for (int i = list.count() - 1; i >= 0; --i)
        if (list.Items(i)->witnessevent == this)
            return list.Items(i);
    return nullptr;
}

// Returns nullptr without an attendant or when this event is itself a pseudo-event, so links are
// never more than one step deep and date() needs to follow just one. The returned record stays
// owned by this event.
TWitnessRecord* TEvent::AddAttendant(TIndividual* attendant, TRecordWithEvents* owner, TWitnessCode role,
                                     const QString& roleText)
{
    if (!attendant || witnessed())
        return nullptr;
    auto* pseudo = new TEvent(evWITN);
    pseudo->details().Rare().witnessed = this;
    auto* record = new TWitnessRecord;
    record->indi = attendant;
    record->witnessevent = pseudo;
    record->witnessedrec = owner;
    record->code = role;
    record->witnesstype = roleText;
    // attendants() is nullptr until the list has been allocated.
    AttendantsAlloc();
    attendants()->Add(record);
    attendant->AddEvent(pseudo);
    return record;
}

// The pseudo-event stays in the attendant's own list; only its target changes. Moving index 1 of
// three leaves the old 0 and 2 here as 0 and 1, and appends the moved record at the target's end.
void TEvent::MoveAttendantTo(int index, TEvent* target, TRecordWithEvents* owner)
{
    if (!target || target == this || target->witnessed() || index < 0 || index >= AttendantsCount())
        return;
    TWitnessRecord* record = attendants()->Extract(index);
    record->witnessedrec = owner;
    if (record->witnessevent)
        record->witnessevent->details().Rare().witnessed = target;
    target->AttendantsAlloc();
    target->attendants()->Add(record);
}

} // namespace tuvo
