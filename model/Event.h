#pragma once

#include "model/Age.h"
#include "model/Date.h"
#include "model/Record.h"
#include "model/SharedText.h"
#include "model/SourceCit.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace tuvo {

class TFamily;

class TIndividual;
class TEvent;
struct TEventXREF;
class TParserObjects;
class TEventRep;
class TRenderContents;
class TGraphOutput;

// The place name as entered; a file's events share the texts of their places.
struct TPlace {
    TSharedText name;
};

// One attendant of an event. The attendant carries a witness pseudo-event in his own event
// list that points back at the attended event; the record, that pseudo-event and the link
// are created and taken apart together.
class TWitnessRecord {
public:
    TIndividual* indi = nullptr;     // the attendant
    TEvent* witnessevent = nullptr;  // the attendant's pseudo-event, owned by indi
    TRecord* witnessedrec = nullptr; // the person or family owning the attended event
    TWitnessCode code = wiNone;
    QString witnesstype; // the role in words, with wiOther
};

// Owns its records.
class TWitnesses {
public:
    int count() const { return int(items.size()); }
    TWitnessRecord* Items(int i) const { return i >= 0 && i < count() ? items[size_t(i)].get() : nullptr; }
    void Add(TWitnessRecord* record) { items.emplace_back(record); }
    // Gives the record back to the caller; nullptr when the index is out of range.
    TWitnessRecord* Extract(int i);

    std::vector<std::unique_ptr<TWitnessRecord>> items;
};

// Who adopted, for an adoption: the parents of the family it names, or one of them (the
// ADOP line below the adoption's FAMC).
enum TAdoptedBy : std::uint8_t { adNone, adHusband, adWife, adBoth };

// The fields that even fewer events have than those of TEventDetails.
struct TEventRareDetails {
    ~TEventRareDetails();
    // Nothing in it: every field as a new one has it.
    bool Unused() const;

    std::optional<TAge> HusbAge, WifeAge;
    // The second text a file may give an event besides `eventtype`: for an attribute the
    // TYPE line (its value is `eventtype`), for any other event the value of its own line
    // (its TYPE is `eventtype`). Files give both, and neither may overwrite the other.
    QString FDescriptor;
    QString FAgency;
    QByteArray temple; // the LDS temple code, in UTF-8
    // Coordinates the file gave this event that differ from those of its place record
    // (two events at one place name, each with its own map position); -1000 = none.
    double FLatitude = -1000.0;
    double FLongitude = -1000.0;
    std::unique_ptr<TWitnesses> attendants;
    // The citations of the event's place (SOUR below PLAC): they back where it happened,
    // not the event, and a place record shared by many events cannot hold them.
    TOwnedSourceCits placeSourceCits;
    TAdoptedBy adoptedBy = adNone;
    TEvent* witnessed = nullptr; // for a witness pseudo-event: the event attended
};

// The fields few events have. Kept apart so that a tree of a million persons pays nothing
// per event for them; what a death's age and cause or a residence's address need is small,
// the rest stands behind one more pointer.
struct TEventDetails {
    ~TEventDetails();
    // Nothing in it: every field as a new one has it.
    bool Unused() const;
    TEventRareDetails& Rare();

    std::optional<TAge> Age;
    QString FCause;
    std::unique_ptr<TAddress> address;
    TFamily* family = nullptr;               // not owned; see TEvent::Family
    std::unique_ptr<TEventXREF> xrec;        // only while a file is read
    std::unique_ptr<TEventRareDetails> rare; // nullptr while none of its fields was given
};

// Whether any event of the open program names a family (TEvent::Family): a family that
// goes looks for them only then.
bool EventFamilyLinksExist();

// One event or attribute of a person or family, owned by it. The date is held by value.
class TEvent final : public TRecordWithMMandNotesAndSources {
public:
    TEvent();
    explicit TEvent(TEventCode eventcode) : TEvent() { code = eventcode; }
    // Takes the attendants' pseudo-events out of their persons and frees them; a
    // pseudo-event takes its attendant record out of the attended event.
    ~TEvent() override;
    // A witness pseudo-event is never empty, nor is an event marked as occurred; any other
    // is empty without date, place, type, descriptor, cause, agency, ages, temple, address,
    // attendants, notes, media and citations (of the event or of its place).
    bool Empty() const override;

    // The date that counts for this event: a witness pseudo-event's is the witnessed one's.
    const TDate& date() const
    {
        const TEvent* attended = witnessed();
        return attended ? attended->FDate : FDate;
    }

    // For a witness pseudo-event: the event attended, else nullptr.
    TEvent* witnessed() const { return rareIfAny() ? rareIfAny()->witnessed : nullptr; }
    // Reading a file: the import record (see XREFprepare), else nullptr.
    TEventXREF* xrec() const { return detailsIfAny() ? detailsIfAny()->xrec.get() : nullptr; }

    QString Agency() const { return rareIfAny() ? rareIfAny()->FAgency : QString(); }
    QString Cause() const { return detailsIfAny() ? detailsIfAny()->FCause : QString(); }
    // Store and mark the tree when the text differs.
    void SetAgency(const QString& text);
    void SetCause(const QString& text);

    QByteArray temple() const { return rareIfAny() ? rareIfAny()->temple : QByteArray(); }

    QString Descriptor() const { return rareIfAny() ? rareIfAny()->FDescriptor : QString(); }
    void SetDescriptor(const QString& text);

    // The event's own coordinates where they differ from its place's; -1000 = none.
    double latitude() const { return rareIfAny() ? rareIfAny()->FLatitude : -1000.0; }
    double longitude() const { return rareIfAny() ? rareIfAny()->FLongitude : -1000.0; }
    void SetLatitude(double value) { details().Rare().FLatitude = value; }
    void SetLongitude(double value) { details().Rare().FLongitude = value; }
    void SetTemple(const QByteArray& code);

    // nullptr when the event carries no such age.
    const TAge* Age() const
    {
        return detailsIfAny() && detailsIfAny()->Age ? &*detailsIfAny()->Age : nullptr;
    }
    const TAge* HusbAge() const
    {
        return rareIfAny() && rareIfAny()->HusbAge ? &*rareIfAny()->HusbAge : nullptr;
    }
    const TAge* WifeAge() const
    {
        return rareIfAny() && rareIfAny()->WifeAge ? &*rareIfAny()->WifeAge : nullptr;
    }
    // The age, created (empty) on first use.
    TAge& NeedAge();
    TAge& NeedHusbAge();
    TAge& NeedWifeAge();
    // Replaces the three ages (nullopt: none); answers whether any changed.
    bool SetAges(const std::optional<TAge>& age, const std::optional<TAge>& husbAge,
                 const std::optional<TAge>& wifeAge);

    // The family an event is about beside its owner: for a child's sealing (SLGC) the
    // parents' family it was sealed to, for a birth, christening or adoption the parents'
    // family the file named there. A family that is freed unlinks itself.
    TFamily* Family() const { return detailsIfAny() ? detailsIfAny()->family : nullptr; }
    void SetFamily(TFamily* family);
    TAdoptedBy AdoptedBy() const { return rareIfAny() ? rareIfAny()->adoptedBy : adNone; }
    void SetAdoptedBy(TAdoptedBy by)
    {
        if (by != adNone || rareIfAny())
            details().Rare().adoptedBy = by;
    }

    // The citations of the event's place. Adding takes the citation over, dropping frees it;
    // both touch. PlaceDropSource frees every place citation of the source.
    int PlaceSourceCitsCount() const { return rareIfAny() ? rareIfAny()->placeSourceCits.count() : 0; }
    TSourceCit* PlaceSourceCit(int index) const
    {
        return rareIfAny() ? rareIfAny()->placeSourceCits.Items(index) : nullptr;
    }
    const TSourceCits* PlaceSourceCits() const
    {
        return rareIfAny() ? rareIfAny()->placeSourceCits.list() : nullptr;
    }
    void AddPlaceSourceCit(TSourceCit* cit);
    void DropPlaceSourceCit(TSourceCit* cit);
    bool PlaceHasSource(const TSource* source) const
    {
        return rareIfAny() && rareIfAny()->placeSourceCits.HasSource(source);
    }
    int PlaceDropSource(const TSource* source);

    TAddress* address() const { return detailsIfAny() ? detailsIfAny()->address.get() : nullptr; }
    TAddress& NeedAddress();

    TWitnesses* attendants() const { return rareIfAny() ? rareIfAny()->attendants.get() : nullptr; }
    void AttendantsAlloc();
    int AttendantsCount() const { return attendants() ? attendants()->count() : 0; }
    // For a pseudo-event: its record among the witnessed event's attendants (the last one
    // when several), else nullptr.
    TWitnessRecord* FindWitnessRec() const;
    // Makes `attendant` an attendant of this event owned by `owner`: the record, the
    // pseudo-event in the attendant's events and its link, all at once.
    TWitnessRecord* AddAttendant(TIndividual* attendant, TRecordWithEvents* owner, TWitnessCode role,
                                 const QString& roleText = {});
    // Moves the index-th attendant to another event owned by `owner`: the record goes over
    // and the attendant's pseudo-event points at that event from then on. Nothing out of
    // range, for a pseudo-event target or for this event itself.
    void MoveAttendantTo(int index, TEvent* target, TRecordWithEvents* owner);

    // The catalogue of event paths for the formula and layout editors, for events of the
    // codes given; hasIndiPointer adds the owning person (INDI) with the person event sets.
    static std::unique_ptr<TParserObjects> getProperties(TEventCodeSet eventcodes, bool hasIndiPointer,
                                                         TEventCodeSet indievents_single,
                                                         TEventCodeSet indievents_multiple,
                                                         bool allowattendants);

    // The list row of this event through the layout engine's factory; nullptr before a
    // factory is installed.
    TEventRep* createRep(TRecord* owner, TRenderContents* contents, TGraphOutput* parentOutput,
                         void* parentList, TGraphOutput* indexedOutput);

    // Reading a file: the import record, with no ids and no coordinates yet.
    void XREFprepare();
    // Releases the import record; nothing when there is none.
    void XREFdone();
    // After the file was read: citations, notes, media, attendants and place data from
    // the import record; parentrec is the person or family that owns the event.
    void XRef(TRecordWithEvents* parentrec);

    TDate FDate;
    TEventCode code = evNONE;
    TRestrictionNotice restriction = resNone;
    bool isprimary : 1 = false;
    // The event is known to have happened even when nothing else is known of it ("DEAT Y"):
    // such an event is not empty, so neither reading nor an editor drops it. The flags
    // share a byte, so that a million events pay nothing for it.
    bool occurred : 1 = false;
    // An event that is no attribute: `eventtype` is the value its own line gave, not a
    // TYPE ("CENS Home - England"), and is written back there.
    bool typeIsLineValue : 1 = false;
    // An event of the file's own kind that the file called a fact (FACT): written back as
    // one, with its value and type.
    bool isFact : 1 = false;
    bool export_tag = false;
    std::int32_t entrynum = 0; // beside the flags: a million events pay no padding for it
    TPlace place;
    // The type or value of the event; a file's events share equal texts (an occupation
    // repeats for thousands of persons).
    TSharedText eventtype;

private:
    // The details live in the record's shared block beside its citations and numbers; an
    // event without details and without those lists pays one pointer for all of them.
    TEventDetails* detailsIfAny() const { return listsIfAny() ? listsIfAny()->details.get() : nullptr; }
    TEventDetails& details();
    TEventRareDetails* rareIfAny() const
    {
        const TEventDetails* d = detailsIfAny();
        return d ? d->rare.get() : nullptr;
    }
    // Frees the details once nothing is left in them (the import record gone), and the
    // shared block when nothing else is left in it either.
    void dropUnusedDetails();
};

extern long debugEVENTcounter;

} // namespace tuvo
