/*
 * Implements what stored records have in common: creation and change stamps, reference numbers and
 * UIDs, then notes, media, citations and events added by further classes, plus the address type.
 * Edits report through Touch, which stamps the record and passes the change on to the tree unless
 * the tree is loading, going away or stamping is suspended. Ownership differs by kind: notes and
 * media belong to the tree and are only counted in use, while citations and events are deleted
 * with their record. Lists live in a block allocated at the first write, so reading code goes
 * through pointers such as refList() that may be null. The conversions between day numbers and Qt
 * dates, and between UIDs and hex, are here too.
 */
#include "model/Record.h"

#include "platform/AllocateOnUse.h"

#include "model/DateDisplay.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/FamTreeDisposal.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/RecordJoin.h"
#include "model/RecordSort.h"
#include "model/SharedStamp.h"
#include "model/SourceCit.h"
#include "model/WallClock.h"
#include "platform/Clock.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace tuvo {

// Numbers of live objects: constructors add one and destructors count down, before any early
// return, so the figures also hold while a whole tree is being destroyed.
long debugRECORDcounter = 0;
long debugRECORDWITHNOTEScounter = 0;
long debugRECORDWITHMMANDNOTESANDSOURCEScounter = 0;
long debugRecordWithEventscounter = 0;
long debugADDRESScounter = 0;

namespace {

// Day 0 of TDateTime, which counts days as a double with the time of day as the fraction. A local
// static is built at the first call, so it is ready even for code that runs during static
// initialisation.
const QDateTime& dateTimeEpoch()
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    return epoch;
}

// The room an event list gets with its first event.
constexpr int kFirstEventRoom = 3;

} // namespace

// Whole days come from the date and the fraction from the time. Before day 0 the fraction is
// subtracted, because it always counts forward from midnight while the sign belongs to the day: 29
// December 1899 06:00 is day -1 with fraction 0.25, which gives -1.25. An invalid date gives 0,
// the same value as day 0 at midnight.
TDateTime DateTimeToTDateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return 0;
    // Wall-clock fields, as the local time they are: no time-zone arithmetic.
    const qint64 days = dateTimeEpoch().date().daysTo(dt.date());
    const double fraction = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return double(days) + (days < 0 ? -fraction : fraction);
}

// Reverse of DateTimeToTDateTime. Negative values are cut towards zero, so -1.25 splits into day
// -1 and 0.25, or 06:00; rounding down would give day -2 and the wrong time.
TWallClock TDateTimeToWallClock(TDateTime value)
{
    const double whole = value < 0 ? std::ceil(value) : std::floor(value);
    // The product is rarely a whole number of milliseconds in floating point, so it is rounded,
    // not cut. The remainder keeps the result below 86400000, since QTime has no such moment in a
    // day.
    const double fraction = std::abs(value - whole);
    return {dateTimeEpoch().date().addDays(qint64(whole)),
            QTime::fromMSecsSinceStartOfDay(int(std::llround(fraction * 86400000.0)) % 86400000)};
}

QDateTime TDateTimeToDateTime(TDateTime value)
{
    const TWallClock clock = TDateTimeToWallClock(value);
    return QDateTime(clock.date, clock.time);
}

namespace {

// The stamp of the outermost TSharedStamp alive on this thread; 0 without one.
thread_local TDateTime sharedStamp = 0;

} // namespace

// Inside a TSharedStamp scope each call on this thread gives the same moment, so records changed
// together carry equal stamps; outside one the clock is read anew.
TDateTime NowDateTime()
{
    return sharedStamp != 0 ? sharedStamp : DateTimeToTDateTime(clock().now());
}

// Only the outermost scope reads the clock and, in its destructor, clears the stamp. A nested
// scope finds a stamp already set and leaves it alone, so ending it does not end the outer one.
TSharedStamp::TSharedStamp() : m_outermost(sharedStamp == 0)
{
    if (m_outermost)
        sharedStamp = DateTimeToTDateTime(clock().now());
}

TSharedStamp::~TSharedStamp()
{
    if (m_outermost)
        sharedStamp = 0;
}

QByteArray UIDToHex(const TGedUID& uid)
{
    // The buffer starts uninitialised, so FormatUIDHex has to fill all kUIDHexChars characters.
    QByteArray hex(qsizetype(kUIDHexChars), Qt::Uninitialized);
    FormatUIDHex(hex.data(), uid);
    return hex;
}

// Writes two hex digits per byte of the UID and then two checksum bytes. No terminating zero is
// written, and the caller must supply a buffer with room for the whole text.
void FormatUIDHex(char* out, const TGedUID& uid)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto put = [&out](std::uint8_t byte) {
        *out++ = kDigits[byte >> 4];
        *out++ = kDigits[byte & 15];
    };
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    // Both sums wrap at 256. The first adds up the bytes, the second adds up the running first sum
    // and so depends on their order: bytes 1, 2 lead to 3 and 4, while 2, 1 lead to 3 and 5.
    for (std::uint8_t byte : uid) {
        a = std::uint8_t(a + byte);
        b = std::uint8_t(b + a);
        put(byte);
    }
    put(a);
    put(b);
}

// Lenient reading: characters that are not hex digits, such as braces and hyphens, are skipped,
// and reading stops after 32 digits, so a checksum behind them is neither read nor verified.
// Missing digits leave zero bytes, and an odd last digit is dropped: "{1A-2" gives a first byte of
// 0x1A and nothing from the 2.
TGedUID HexToUID(QByteArrayView text)
{
    TGedUID uid{};
    int digits = 0;
    int high = 0;
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            continue;
        // An even count means this is the upper half of a byte, which is held back until the lower
        // half arrives.
        if (digits % 2 == 0)
            high = v;
        else
            uid[size_t(digits / 2)] = std::uint8_t(high << 4 | v);
        if (++digits == 32)
            break;
    }
    return uid;
}

// ---- TReferenceNumbers -----------------------------------------------------------------

TReferenceNumber* TReferenceNumbers::First(TReferenceNumberClass cls) const
{
    return Nth(cls, 0);
}

// Counts from 0 among the entries of one class only. The index is decremented solely on a match,
// so index 1 for rnREFN in the order REFN, UID, REFN answers the third entry.
TReferenceNumber* TReferenceNumbers::Nth(TReferenceNumberClass cls, int index) const
{
    if (index < 0)
        return nullptr;
    for (const auto& r : items)
        if (r->refclass == cls && index-- == 0)
            return r.get();
    return nullptr;
}

int TReferenceNumbers::ClassCount(TReferenceNumberClass cls) const
{
    int n = 0;
    for (const auto& r : items)
        n += r->refclass == cls ? 1 : 0;
    return n;
}

// Two user reference numbers are equal when type and number agree regardless of case; the tab
// keeps the two parts apart in the key. The first of equals stays, and entries of other classes
// are not compared.
void TReferenceNumbers::RemoveDuplicateUserReferenceNumbers()
{
    QSet<QString> seen;
    for (size_t i = 0; i < items.size();) {
        if (items[i]->refclass == rnREFN) {
            const auto* user = dynamic_cast<const TUserReferenceNumber*>(items[i].get());
            const QString key =
                ((user ? user->reftype : QString()) + QLatin1Char('\t') + items[i]->refnumber).toCaseFolded();
            if (seen.contains(key)) {
                // Erasing moves the next entry to position i, so i must not advance here or that
                // entry would be skipped.
                items.erase(items.begin() + qsizetype(i));
                continue;
            }
            seen.insert(key);
        }
        ++i;
    }
}

// ---- TRecord ---------------------------------------------------------------------------

namespace {
// A counter rather than a flag, so that scopes can nest: stamping resumes when the last one on
// this thread has ended.
thread_local int g_unstampedScopes = 0;
} // namespace

TUnstampedRecords::TUnstampedRecords()
{
    ++g_unstampedScopes;
}

TUnstampedRecords::~TUnstampedRecords()
{
    --g_unstampedScopes;
}

bool TUnstampedRecords::active()
{
    return g_unstampedScopes > 0;
}

TRecord::TRecord()
{
    ++debugRECORDcounter;
    // While a file is loading, new records take the stamp held by the tree instead of asking for
    // the current time for each one.
    FCreation = FAMtree && FAMtree->isloading ? FAMtree->loadingStamp() : NowDateTime();
    Touch();
}

// When the whole tree is going away, neither the change stamp nor the UID index matters any more.
// Otherwise the UIDs must be unregistered here, or the tree would keep pointing to a destroyed
// record.
TRecord::~TRecord()
{
    detail::countDown(debugRECORDcounter);
    if (detail::treeGoingAway())
        return;
    Touch();
    if (FAMtree && refList() && UIDCount() > 0)
        FAMtree->unregisterUIDs(this);
}

// The single gate for change stamps. Callers need not test for loading themselves: while the tree
// is loading, going away or absent, or inside a TUnstampedRecords scope, neither the record nor
// the tree is marked as changed.
void TRecord::Touch()
{
    if (detail::treeGoingAway() || !FAMtree || FAMtree->isloading || TUnstampedRecords::active())
        return;
    FModification = NowDateTime();
    TreeTouch();
}

bool TRecord::Empty() const
{
    return !refList() || refList()->items.empty();
}

static_assert(sizeof(TRecordLists) <= 32, "most events of a large file have a block of lists: keep it small");

TRecordLists::TRecordLists() = default;
TRecordLists::~TRecordLists() = default;

// Creates the block on first use, so it is meant for writing. A mere query should use the pointer
// accessors, or it would allocate lists for records that have none.
TRecordLists& TRecord::lists()
{
    return allocateOnUse(FLists);
}

// Frees the block once it holds nothing. References obtained earlier from lists() or refs() are
// invalid afterwards.
void TRecord::dropListsIfUnused()
{
    if (FLists && FLists->Unused())
        FLists.reset();
}

TReferenceNumbers& TRecord::refs()
{
    return allocateOnUse(lists().Rare().refs);
}

TReferenceNumber* TRecord::GetReferenceNumberObj(TReferenceNumberClass cls) const
{
    return refList() ? refList()->First(cls) : nullptr;
}

QString TRecord::GetReferenceNumber(TReferenceNumberClass cls) const
{
    const TReferenceNumber* r = GetReferenceNumberObj(cls);
    return r ? r->refnumber : QString();
}

// The effect depends on the class: rnREFN adds another entry at each call, because a record may
// have several, while other classes overwrite their first entry or create it. rnUID is refused,
// since a plain TReferenceNumber under that class would break the static casts in UID and HasUID.
void TRecord::SetReferenceNumber(TReferenceNumberClass cls, const QString& value)
{
    if (cls == rnUID)
        return; // UIDs have their own operations
    Touch();
    if (cls == rnREFN) {
        refs().items.push_back(std::make_unique<TUserReferenceNumber>(value, QString()));
        return;
    }
    if (TReferenceNumber* r = GetReferenceNumberObj(cls))
        r->refnumber = value;
    else
        refs().items.push_back(std::make_unique<TReferenceNumber>(cls, value));
}

int TRecord::ReferenceNumberClassCount(TReferenceNumberClass cls) const
{
    return refList() ? refList()->ClassCount(cls) : 0;
}

void TRecord::AddUserReferenceNumber(const QString& value, const QString& type)
{
    Touch();
    refs().items.push_back(std::make_unique<TUserReferenceNumber>(value, type));
}

// Works on the very last entry, whatever its class, so it must be called right after the number it
// describes was added. If a different kind of number came in between, the cast gives null and the
// type is ignored.
void TRecord::SetLastUserReferenceNumberType(const QString& type)
{
    if (!refList() || refList()->items.empty())
        return;
    // A TYPE line that does not follow a REFN line has nothing to describe.
    if (auto* user = dynamic_cast<TUserReferenceNumber*>(refList()->items.back().get())) {
        user->reftype = type;
        Touch();
    }
}

QString TRecord::UserReferenceNumber(int index) const
{
    const TReferenceNumber* r = refList() ? refList()->Nth(rnREFN, index) : nullptr;
    return r ? r->refnumber : QString();
}

QString TRecord::UserReferenceType(int index) const
{
    // A dynamic_cast of null is null, so a missing entry and one of another type both end in the
    // empty text.
    const auto* r =
        dynamic_cast<const TUserReferenceNumber*>(refList() ? refList()->Nth(rnREFN, index) : nullptr);
    return r ? r->reftype : QString();
}

void TRecord::RemoveDuplicateUserReferenceNumbers()
{
    if (refList())
        refList()->RemoveDuplicateUserReferenceNumbers();
}

// Gives a zero-filled UID when the index names none; callers who must tell the difference check
// UIDCount first, as UIDHex does.
TGedUID TRecord::UID(int index) const
{
    const auto* r =
        static_cast<const TUIDReferenceNumber*>(refList() ? refList()->Nth(rnUID, index) : nullptr);
    return r ? r->UID : TGedUID{};
}

bool TRecord::HasUID(const TGedUID& uid) const
{
    if (!refList())
        return false;
    for (const auto& r : refList()->items)
        if (r->refclass == rnUID && static_cast<const TUIDReferenceNumber*>(r.get())->UID == uid)
            return true;
    return false;
}

// Entry and tree registration go together, and a UID the record already has is not added or
// registered again. The destructor undoes the registration.
void TRecord::AddUID(const TGedUID& uid)
{
    if (HasUID(uid))
        return;
    refs().items.push_back(std::make_unique<TUIDReferenceNumber>(uid));
    if (FAMtree)
        FAMtree->registerUID(uid, this);
}

void TRecord::AddUIDHex(QByteArrayView text)
{
    // HexToUID returns a value even for empty text, so without this test a UID would be attached
    // where none was given.
    if (!text.isEmpty())
        AddUID(HexToUID(text));
}

void TRecord::CreateUID()
{
    AddUID(uidSource().next());
}

QByteArray TRecord::UIDHex(int index) const
{
    if (index < 0 || index >= UIDCount())
        return QByteArray();
    return UIDToHex(UID(index));
}

// Despite reading like a query it may change the record: without a UID one is created and
// registered first, so later calls answer the same text.
QByteArray TRecord::NeedUIDHex()
{
    if (UIDCount() == 0)
        CreateUID();
    return UIDHex(0);
}

// ---- TRecordWithNotes ------------------------------------------------------------------

namespace {

// Notes and media belong to the tree; a record shows each at most once and counts it in the
// item's usage. Attaching counts and touches the record; every occurrence removed uncounts and
// touches. The record frees neither.
template <class List, class Item> void attachShared(TRecord& record, std::unique_ptr<List>& list, Item* item)
{
    // No check for duplicates here: callers test first, because a second entry would count the
    // same record twice in the item's usage.
    allocateOnUse(list).Add(item);
    ++item->usage;
    record.Touch();
}

template <class List, class Item> void detachShared(TRecord& record, List* list, Item* item)
{
    if (!item || !list)
        return;
    while (list->Remove(item)) {
        --item->usage;
        record.Touch();
    }
}

// A record going away gives back every use it counted, the last first; while the whole tree
// goes away nothing is counted any more.
template <class List> void detachAll(TRecord& record, List* list)
{
    if (!list || detail::treeGoingAway())
        return;
    while (!list->empty())
        detachShared(record, list, list->list.back());
}

} // namespace

TRecordWithNotes::TRecordWithNotes()
{
    ++debugRECORDWITHNOTEScounter;
}

TRecordWithNotes::~TRecordWithNotes()
{
    detail::countDown(debugRECORDWITHNOTEScounter);
    detachAll(*this, noteList());
}

bool TRecordWithNotes::Empty() const
{
    return TRecord::Empty() && NotesCount() == 0;
}

void TRecordWithNotes::AddNote(TNote* note)
{
    if (note && !HasNote(note))
        attachShared(*this, lists().notes, note);
}

void TRecordWithNotes::DropNote(TNote* note)
{
    detachShared(*this, noteList(), note);
}

// Compares the text, not the object, so a different note with the same wording counts as
// identical.
bool TRecordWithNotes::HasIdenticalNote(const TNote* note) const
{
    return note && noteList() && std::ranges::any_of(*noteList(), [note](const TNote* mine) {
               return mine->Text == note->Text;
           });
}

// ---- TRecordWithMMandNotes -------------------------------------------------------------

TRecordWithMMandNotes::~TRecordWithMMandNotes()
{
    detachAll(*this, mediaList());
}

bool TRecordWithMMandNotes::Empty() const
{
    return TRecordWithNotes::Empty() && MediaCount() == 0;
}

void TRecordWithMMandNotes::AddMedium(TMultimedia* medium)
{
    if (medium && !HasMedium(medium))
        attachShared(*this, lists().Rare().media, medium);
}

void TRecordWithMMandNotes::DropMedium(TMultimedia* medium)
{
    detachShared(*this, mediaList(), medium);
}

bool TRecordWithMMandNotes::HasIdenticalMedium(const TMultimedia* medium) const
{
    return medium && mediaList() && std::ranges::any_of(*mediaList(), [medium](const TMultimedia* mine) {
               return mine->format == medium->format && mine->title == medium->title
                      && mine->filename == medium->filename;
           });
}

// The order of the media decides what Picture answers, so an exchange can change which picture
// comes first.
void TRecordWithMMandNotes::ExchangeMedia(int index1, int index2)
{
    if (!mediaList())
        return;
    mediaList()->Exchange(index1, index2);
    Touch();
}

// The index starts at 0 and skips media that are not pictures: with a sound file followed by two
// pictures, index 1 is the third medium.
TMultimedia* TRecordWithMMandNotes::Picture(int index) const
{
    if (!mediaList() || index < 0)
        return nullptr;
    for (TMultimedia* m : *mediaList())
        if (m->IsPicture() && index-- == 0)
            return m;
    return nullptr;
}

int TRecordWithMMandNotes::PictureCount() const
{
    int n = 0;
    if (mediaList())
        for (const TMultimedia* m : *mediaList())
            n += m->IsPicture() ? 1 : 0;
    return n;
}

// ---- TRecordWithMMandNotesAndSources ---------------------------------------------------

TRecordWithMMandNotesAndSources::TRecordWithMMandNotesAndSources()
{
    ++debugRECORDWITHMMANDNOTESANDSOURCEScounter;
}

TRecordWithMMandNotesAndSources::~TRecordWithMMandNotesAndSources()
{
    detail::countDown(debugRECORDWITHMMANDNOTESANDSOURCEScounter);
    TSourceCits* cits = citList();
    if (!cits)
        return;
    // Each citation leaves the list before it is deleted, so the list never holds a freed pointer,
    // even while Touch runs.
    while (TSourceCit* cit = cits->TakeLast()) {
        if (!detail::treeGoingAway())
            Touch();
        delete cit;
    }
    cits->clear();
}

bool TRecordWithMMandNotesAndSources::Empty() const
{
    return TRecordWithMMandNotes::Empty() && SourceCitsCount() == 0;
}

// The record takes over the citation and deletes it later. While loading, uniqueness is the
// caller's duty, because the search is skipped.
void TRecordWithMMandNotesAndSources::AddSourceCit(TSourceCit* cit)
{
    if (!cit)
        return;
    TSourceCits& cits = lists().cits;
    // Owned once: a second entry would free it twice. While a file is read, the readers
    // hand over each citation they make once, and one record may get tens of thousands of
    // them (a source cited page by page): the list is not searched then.
    const bool loading = FAMtree && FAMtree->isloading;
    if (!loading && cits.contains(cit))
        return;
    cits.Add(cit);
    Touch();
}

// Moves ownership of all citations to this record. Passing the record itself must be caught, since
// the loop would append to the list it is walking through.
void TRecordWithMMandNotesAndSources::TakeSourceCits(TRecordWithMMandNotesAndSources& other)
{
    TSourceCits* given = other.citList();
    if (!given || &other == this)
        return;
    TSourceCits& cits = lists().cits;
    cits.reserve(cits.count() + given->count());
    for (TSourceCit* cit : *given)
        cits.Add(cit);
    // Without this both records would own the same citations and each would delete them.
    given->clear();
    cits.CleanUp();
    Touch();
}

// Removes and deletes the citation, so the caller's pointer is dead afterwards. One that is not in
// this record's list is left alone, as it may belong elsewhere.
void TRecordWithMMandNotesAndSources::DropSourceCit(TSourceCit* cit)
{
    TSourceCits* cits = citList();
    if (!cit || !cits || !cits->Remove(cit))
        return;
    // Any further entries for the same citation must go before the delete, or they would dangle.
    while (cits->Remove(cit)) {
    }
    Touch();
    delete cit;
}

bool TRecordWithMMandNotesAndSources::HasSource(const TSource* source) const
{
    if (const TSourceCits* cits = citList())
        for (const TSourceCit* cit : *cits)
            if (cit->source() == source)
                return true;
    return false;
}

bool TRecordWithMMandNotesAndSources::HasAnySource(const std::vector<TSource*>& sources) const
{
    if (const TSourceCits* cits = citList())
        for (const TSourceCit* cit : *cits)
            if (std::find(sources.begin(), sources.end(), cit->source()) != sources.end())
                return true;
    return false;
}

// ---- TRecordWithEvents -----------------------------------------------------------------

static_assert(sizeof(TEvents) == sizeof(void*), "every person and family holds an event list: one pointer");

TRecordWithEvents::TRecordWithEvents()
{
    ++debugRecordWithEventscounter;
}

TRecordWithEvents::~TRecordWithEvents()
{
    detail::countDown(debugRecordWithEventscounter);
    while (TEvent* event = FEvents.TakeLast())
        delete event;
}

// Takes ownership. The event must not be in the list already: there is no check, and the
// destructor deletes each entry.
void TRecordWithEvents::AddEvent(TEvent* event)
{
    if (!event)
        return;
    // A person has a few events; room for them at once saves the growth steps.
    if (FEvents.empty())
        FEvents.reserve(kFirstEventRoom);
    FEvents.Add(event);
    Touch();
}

// Only takes the event out; it is not deleted, so the caller owns it from here on.
void TRecordWithEvents::RemoveEvent(TEvent* event)
{
    if (FEvents.Remove(event))
        Touch();
}

// A marked event wins wherever it stands; otherwise the first of that code is taken. This fallback
// matters because primarycheck clears the mark of an event that is the only one of its code.
TEvent* TRecordWithEvents::FindPrimary(TEventCode code) const
{
    TEvent* first = nullptr;
    for (TEvent* e : FEvents) {
        if (e->code != code)
            continue;
        if (e->isprimary)
            return e;
        if (!first)
            first = e;
    }
    return first;
}

TEvent* TRecordWithEvents::FindPrimaryUserDefined(const QString& type) const
{
    TEvent* first = nullptr;
    for (TEvent* e : FEvents) {
        if (e->code != evEVEN || e->eventtype != type)
            continue;
        if (e->isprimary)
            return e;
        if (!first)
            first = e;
    }
    return first;
}

// Here n counts from 1 and falls only on matching events: with n = 2 the first match lowers it to
// 1, the second to 0 and is returned. Zero or a negative n gives the first match.
TEvent* TRecordWithEvents::FindNth(TEventCode code, int n) const
{
    for (TEvent* e : FEvents)
        if (e->code == code && --n <= 0)
            return e;
    return nullptr;
}

void TRecordWithEvents::Primarycheck()
{
    primarycheck(FEvents.items());
}

// Works on the leading count events and leaves the rest in place; a count outside the list is
// clamped. Sorting comes first so that, among several marked events of one code, the earliest in
// date order keeps the mark.
void TRecordWithEvents::SortAndCheckFirstEvents(int count)
{
    const std::span<TEvent*> events = FEvents.items().first(std::size_t(std::clamp(count, 0, EventCount())));
    SortByDateOrder(events, [](const TEvent* e, TDateOrderKey& key) { return EventOrderKey(e, key); });
    primarycheck(events);
}

// Enforces two rules: at most one event per code is marked primary, and an event alone with its
// code carries no mark. With marked events A, A, B the first A stays marked, the second A and B
// lose theirs. Two passes are needed, because only after the first is it known which codes repeat.
void TRecordWithEvents::primarycheck(std::span<TEvent* const> events)
{
    if (events.empty())
        return;
    // One bit per code: the passes after reading check every record, and sets of bits need
    // no clearing of a table per record.
    static_assert(kEventCodeCount <= 64);
    std::uint64_t seen = 0, seenTwice = 0, primary = 0;
    for (TEvent* e : events) {
        // Codes beyond the table have no bit; shifting by 64 or more would be undefined. Their
        // marks stay as they are.
        if (e->code >= kEventCodeCount)
            continue;
        const std::uint64_t bit = std::uint64_t(1) << e->code;
        // Must come before the next line, or each code would count as repeated at its first event.
        seenTwice |= seen & bit;
        seen |= bit;
        if (!e->isprimary)
            continue;
        if (primary & bit)
            e->isprimary = false;
        else
            primary |= bit;
    }
    for (TEvent* e : events)
        if (e->code < kEventCodeCount && !(seenTwice & (std::uint64_t(1) << e->code)))
            e->isprimary = false;
}

QString TRecordWithEvents::GetPrimaryLocation(TEventCode code) const
{
    const TEvent* e = FindPrimary(code);
    return e ? e->place.name.text() : QString();
}

const TDate* TRecordWithEvents::GetPrimaryDate(TEventCode code) const
{
    const TEvent* e = FindPrimary(code);
    return e ? &e->FDate : nullptr;
}

QString TRecordWithEvents::GetPrimaryDateStr(TEventCode code) const
{
    const TEvent* e = FindPrimary(code);
    return e ? e->FDate.GetStr() : QString();
}

QString TRecordWithEvents::GetPrimaryEventType(TEventCode code) const
{
    const TEvent* e = FindPrimary(code);
    return e ? e->eventtype.text() : QString();
}

// Common path of the three setters. Text creates the event if needed and writes the field; empty
// text clears the field and deletes the event if nothing else is left in it. A created event needs
// no primary mark, since it is the only one of its code and FindPrimary falls back to it.
void TRecordWithEvents::setPrimary(TEventCode code, const QString& text, PrimaryField field)
{
    TEvent* e = FindPrimary(code);
    auto value = [&](const TEvent* ev) {
        switch (field) {
        case PrimaryField::Place:
            return ev->place.name.text();
        case PrimaryField::Date:
            return ev->FDate.GetStr();
        case PrimaryField::Type:
            break;
        }
        return ev->eventtype.text();
    };
    auto set = [&](TEvent* ev, const QString& v) {
        switch (field) {
        case PrimaryField::Place:
            ev->place.name = v;
            break;
        case PrimaryField::Date:
            ReadTypedDate(ev->FDate, v);
            break;
        case PrimaryField::Type:
            ev->eventtype = v;
            break;
        }
        Touch();
    };
    if (!text.isEmpty()) {
        if (field == PrimaryField::Date) {
            // A text the date entry cannot read changes nothing, not even by a new event.
            TDate typed = e ? e->FDate : TDate();
            typed.notreetouch = true;
            if (!ReadTypedDate(typed, text))
                return;
        }
        if (!e) {
            e = new TEvent(code);
            AddEvent(e);
        }
        // Writing only on a difference keeps the change stamp still when an editor stores what was
        // there already.
        if (value(e) != text)
            set(e, text);
        return;
    }
    if (!e)
        return;
    if (!value(e).isEmpty())
        set(e, QString());
    // Also reached when the field was empty before, so an event that holds nothing disappears in
    // that case too.
    if (e->Empty()) {
        FEvents.Remove(e);
        delete e;
        Touch();
    }
}

void TRecordWithEvents::SetPrimaryLocation(TEventCode code, const QString& text)
{
    // Spaces alone become empty text here and thus clear the place; dates and types are passed on
    // untrimmed.
    setPrimary(code, text.trimmed(), PrimaryField::Place);
}

void TRecordWithEvents::SetPrimaryDateStr(TEventCode code, const QString& text)
{
    setPrimary(code, text, PrimaryField::Date);
}

void TRecordWithEvents::SetPrimaryEventType(TEventCode code, const QString& text)
{
    setPrimary(code, text, PrimaryField::Type);
}

void TRecordWithEvents::AddTypedEvent(TEventCode code, const QString& type)
{
    for (const TEvent* e : FEvents)
        if (e->code == code && e->eventtype == type)
            return;
    auto* e = new TEvent(code);
    e->eventtype = type;
    AddEvent(e);
}

void TRecordWithEvents::RemoveTypedEvent(TEventCode code, const QString& type)
{
    // Runs backwards, because deleting an entry shifts only those behind it, which have been
    // visited already.
    for (int i = FEvents.count() - 1; i >= 0; --i) {
        TEvent* e = FEvents.Items(i);
        if (e->code == code && e->eventtype == type) {
            FEvents.Delete(i);
            delete e;
        }
    }
}

void TRecordWithEvents::SortEventsByDate()
{
    std::span<TEvent*> events = FEvents.items();
    SortByDateOrder(events, [](const TEvent* e, TDateOrderKey& key) { return EventOrderKey(e, key); });
}

// Puts the events in entry order first, so the date sort starts from the same arrangement however
// the list was ordered before. Events with equal entrynum keep their present order.
void TRecordWithEvents::SortEventsByDateFromEntryOrder()
{
    const std::span<TEvent*> events = FEvents.items();
    std::stable_sort(events.begin(), events.end(),
                     [](const TEvent* a, const TEvent* b) { return a->entrynum < b->entrynum; });
    SortEventsByDate();
}

// ---- TAddress --------------------------------------------------------------------------

TAddress::TAddress()
{
    ++debugADDRESScounter;
}

TAddress::~TAddress()
{
    detail::countDown(debugADDRESScounter);
}

// The array length is tied to PartCount: a part added without a tag here would leave a null
// pointer at the end.
const char* const TAddressParts::tags[PartCount] = {"ADR1", "ADR2", "ADR3", "CITY", "STAE", "POST", "CTRY"};

const TAddressParts::Given* TAddressParts::find(int part) const
{
    for (const Given& given : m_given)
        if (given.part == part)
            return &given;
    return nullptr;
}

const QString& TAddressParts::Value(int part) const
{
    // Returned by reference for a part not given, so it has to outlive the call.
    static const QString none;
    const Given* given = find(part);
    return given ? given->value : none;
}

// Keeps the entries sorted by part with one entry each. The search stops at the first part not
// below the new one: with parts 0 and 3 present, setting 2 inserts before 3, and setting 3
// replaces its value.
void TAddressParts::Set(Part part, const QString& value)
{
    auto at = std::find_if(m_given.begin(), m_given.end(), [part](const Given& g) { return g.part >= part; });
    if (at != m_given.end() && at->part == part)
        at->value = value;
    else
        m_given.insert(at, Given{part, value});
}

// Extends a value that is already there; for a part not given it does nothing, so Set has to come
// first.
void TAddressParts::Append(Part part, const QString& piece)
{
    for (Given& given : m_given)
        if (given.part == part)
            given.value += piece;
}

// Not a pure query: empty lines are removed from the five lists before they are judged. An address
// with a parts object counts as filled even if the values in it are empty.
bool TAddress::Empty()
{
    for (QStringList* list : {&postal, &phones, &fax, &eMail, &WebURL})
        list->removeAll(QString());
    return postal.isEmpty() && phones.isEmpty() && fax.isEmpty() && eMail.isEmpty() && WebURL.isEmpty()
           && !parts;
}

// Postal lines come first, then the parts in their numeric order that are not already a line of
// their own, ignoring case. With the postal line "Springfield", a city part "SPRINGFIELD" is left
// out. As the growing list is searched, two equal parts appear once.
QStringList TAddress::AllLines() const
{
    QStringList lines = postal;
    if (parts)
        for (int i = 0; i < TAddressParts::PartCount; ++i)
            if (!parts->Value(i).isEmpty() && !lines.contains(parts->Value(i), Qt::CaseInsensitive))
                lines.append(parts->Value(i));
    return lines;
}

void TAddress::SetPart(TAddressParts::Part part, const QString& value)
{
    if (!parts)
        parts = std::make_unique<TAddressParts>();
    parts->Set(part, value);
}

// Replaces the listed contents rather than merging them: parts held here are freed even when the
// other address has none.
void TAddress::TakeFrom(TAddress&& other)
{
    parts = std::move(other.parts);
    postal = std::move(other.postal);
    phones = std::move(other.phones);
    fax = std::move(other.fax);
    eMail = std::move(other.eMail);
    WebURL = std::move(other.WebURL);
}

} // namespace tuvo
