/*
 * Keeps one rank-ordered list of observers and calls them synchronously when a record change is
 * announced. The announcements of added, changed, removing and removed records pass through a
 * common gate, which an open batch closes for all but Removing; the other announcements go
 * straight to the observers. Closing the outermost batch sends one summary call if the gate held
 * anything back. The list, the id counter and the batch state are plain shared variables without a
 * lock, so registering, announcing and batching belong on one thread.
 */
#include "model/RecordChanges.h"

#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Note.h"
#include "model/RecordJoin.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "model/Task.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace tuvo {

namespace {

struct Entry {
    TChangeObserver* observer;
    int rank;
    // Names one registration, not one observer: registering again gives a new id, so an old id
    // can't match a later object at the same address.
    std::uint64_t id;
};

// Kept sorted by rank, then by registration. Never freed: a window may go after the
// program's statics have.
std::vector<Entry>& observers()
{
    static auto* list = new std::vector<Entry>;
    return *list;
}

std::uint64_t lastId = 0;
int openBatches = 0;
bool batchHeardChanges = false;

TChangeObserver* liveObserver(std::uint64_t id)
{
    for (const Entry& entry : observers())
        if (entry.id == id)
            return entry.observer;
    return nullptr;
}

// Calls every observer registered when the call began and still registered when its turn
// comes.
template <typename Call>
void tellObservers(Call call)
{
    // Ids are copied because a handler may register or unregister, which changes the vector and
    // would invalidate an iterator over it. An observer that registers during the round is not in
    // the copy and hears only later announcements.
    std::vector<std::uint64_t> ids;
    ids.reserve(observers().size());
    for (const Entry& entry : observers())
        ids.push_back(entry.id);
    for (std::uint64_t id : ids)
        if (TChangeObserver* observer = liveObserver(id))
            call(*observer);
}

void announce(const TRecordChange& change)
{
    // A record about to go is announced also inside a batch: whoever holds it must let go
    // before it is destroyed.
    if (openBatches > 0 && change.change != TChange::Removing) {
        // Only the fact that something happened is kept; the record, kind and aspects are dropped.
        batchHeardChanges = true;
        return;
    }
    tellObservers([&change](TChangeObserver& observer) { observer.recordChanged(change); });
}

} // namespace

TChangeObserver::~TChangeObserver()
{
    stopObservingChanges();
}

void TChangeObserver::observeChanges(int rank)
{
    // Leaves at most one entry per observer, so registering again moves it to the new rank.
    stopObservingChanges();
    auto& list = observers();
    // Finds the first entry of a higher rank: with ranks 0, 1, 1, 2, a new 1 goes in at index 3,
    // behind its equals.
    auto at = std::upper_bound(list.begin(), list.end(), rank,
                               [](int value, const Entry& entry) { return value < entry.rank; });
    list.insert(at, Entry{this, rank, ++lastId});
}

void TChangeObserver::stopObservingChanges()
{
    auto& list = observers();
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Entry& entry) { return entry.observer == this; }),
               list.end());
}

// Needs a live object, since dynamic_cast reads its type at run time. Null and types not tested
// here give Other.
TRecordKind RecordKindOf(const TRecord* record)
{
    if (dynamic_cast<const TIndividual*>(record))
        return TRecordKind::Person;
    if (dynamic_cast<const TFamily*>(record))
        return TRecordKind::Family;
    if (dynamic_cast<const TLocation*>(record))
        return TRecordKind::Place;
    if (dynamic_cast<const TSource*>(record))
        return TRecordKind::Source;
    if (dynamic_cast<const TSourceCit*>(record))
        return TRecordKind::Citation;
    if (dynamic_cast<const TRepository*>(record))
        return TRecordKind::Repository;
    if (dynamic_cast<const TTask*>(record))
        return TRecordKind::Task;
    if (dynamic_cast<const TNote*>(record))
        return TRecordKind::Note;
    return TRecordKind::Other;
}

void AnnounceAdded(TRecord* record)
{
    if (record)
        announce({TChange::Added, RecordKindOf(record), record, nullptr, caAll, nullptr});
}

void AnnounceChanged(TRecord* record, unsigned what)
{
    if (record)
        announce({TChange::Changed, RecordKindOf(record), record, nullptr, what, nullptr});
}

void AnnounceKindChanged(TRecordKind kind)
{
    announce({TChange::Changed, kind, nullptr, nullptr, caAll, nullptr});
}

void AnnounceMediumChanged(TMultimedia* medium)
{
    announce({TChange::Changed, TRecordKind::Medium, nullptr, medium, caAll, nullptr});
}

void AnnounceRemoving(TRecord* record, TIndividual* replacement)
{
    if (record)
        announce({TChange::Removing, RecordKindOf(record), record, nullptr, caAll, replacement});
}

// The caller passes the kind, found before destruction, because RecordKindOf can't be used on a
// destroyed record.
void AnnounceRemoved(TRecord* record, TRecordKind kind)
{
    announce({TChange::Removed, kind, record, nullptr, caAll, nullptr});
}

void AnnounceMediumRemoved(TMultimedia* medium)
{
    announce({TChange::Removed, TRecordKind::Medium, nullptr, medium, caAll, nullptr});
}

void AnnounceCurrentPerson(TIndividual* person)
{
    tellObservers([person](TChangeObserver& observer) { observer.currentPersonChanged(person); });
}

void HandBackEdits()
{
    tellObservers([](TChangeObserver& observer) { observer.handBackEdits(); });
}

// The tree test comes first, so a thread freeing a whole tree returns before it reads the unlocked
// observer list.
void AnnounceRecordFreed(const void* record)
{
    // A tree freeing its records in bulk (perhaps on a worker thread) says nothing.
    if (detail::treeGoingAway() || observers().empty())
        return;
    tellObservers([record](TChangeObserver& observer) { observer.recordRemoved(record); });
}

void AnnounceTreeClosing()
{
    tellObservers([](TChangeObserver& observer) { observer.treeClosing(); });
}

TChangeBatch::TChangeBatch()
{
    if (openBatches++ == 0)
        batchHeardChanges = false;
}

TChangeBatch::~TChangeBatch()
{
    // With two nested batches the count goes 2 to 1 and returns with the flag untouched, then 1 to
    // 0, where the flag is read and cleared. Both are reset before observers are told, so changes
    // they announce in reply are delivered at once.
    if (--openBatches > 0 || !std::exchange(batchHeardChanges, false))
        return;
    tellObservers([](TChangeObserver& observer) { observer.manyRecordsChanged(); });
}

bool TChangeBatch::active()
{
    return openBatches > 0;
}

int ChangeObserverCount()
{
    return int(observers().size());
}

} // namespace tuvo
