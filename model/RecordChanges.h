#pragma once

#include <vector>

// The model's announcements of record changes. A window that shows records registers
// itself as an observer and refreshes itself from what it hears; whoever changes a record
// (an editor writing its fields back, a merge, a deletion, a value index renaming) says so
// here once the record is consistent again. Announcements run synchronously, on the UI
// thread, in the order of the observers' ranks (then in the order they registered). An
// observer may unregister itself or others while it is called: those are then skipped.
//
// Bulk work (reading or merging a file, renaming a value in many persons) opens a
// TChangeBatch: what is announced meanwhile is collected, and the observers hear a single
// manyRecordsChanged() when the outermost batch closes.
//
// Windows and lists keep raw pointers to records. A record freed on its own (the user
// deletes a person, a note, a place...) is announced to recordRemoved() first, while it is
// still whole, so that whoever holds it can close or forget it; so are a person's events
// and a medium. Records freed together with their tree send nothing: whoever frees the open
// tree announces treeClosing() once before (a replaced tree freed on a worker thread sends
// nothing either).
namespace tuvo {

class TIndividual;
class TMultimedia;
class TRecord;

enum class TRecordKind { Person, Family, Place, Source, Citation, Repository, Task, Note, Medium, Other };

enum class TChange {
    Added,
    Changed,
    // The record is about to be destroyed; it is still whole, and still in the tree.
    Removing,
    // The record has been destroyed: `record` and `medium` only name it and must not be used.
    Removed,
};

// What of a record changed (Changed); every bit for the other announcements.
enum TChangeAspect : unsigned {
    caFields = 1u << 0,
    caNotes = 1u << 1,
    caMedia = 1u << 2,
    caCitations = 1u << 3,
    caLinks = 1u << 4,
    caAll = ~0u,
};

struct TRecordChange {
    TChange change = TChange::Changed;
    TRecordKind kind = TRecordKind::Other;
    // The record (nullptr for a medium, and for "some records of the kind" when none is named).
    TRecord* record = nullptr;
    TMultimedia* medium = nullptr;
    unsigned what = caAll;
    // Removing a person that a merge keeps another in place of: the person kept.
    TIndividual* replacement = nullptr;

    bool named() const { return record || medium; }
    bool is(const void* item) const { return item && (item == record || item == medium); }
};

class TChangeObserver {
public:
    TChangeObserver() = default;
    virtual ~TChangeObserver();
    TChangeObserver(const TChangeObserver&) = delete;
    TChangeObserver& operator=(const TChangeObserver&) = delete;

    // A record was added, changed or removed.
    virtual void recordChanged(const TRecordChange& change) { (void)change; }
    // A batch changed records: everything shown may be out of date.
    virtual void manyRecordsChanged() {}
    // The person being worked on (the person editor's) is now this one (or none).
    virtual void currentPersonChanged(TIndividual* person) { (void)person; }
    // The tree is about to be saved, asked about or replaced: write the text being edited
    // into the records now.
    virtual void handBackEdits() {}
    // The record (a person, an event, a medium...) at that address is about to be freed. It
    // is still whole, but observers only compare the address with the records they hold.
    // Heard inside batches too. An observer may free itself or other observers here.
    virtual void recordRemoved(const void* record) { (void)record; }
    // The open tree and every record in it are about to go.
    virtual void treeClosing() {}

protected:
    // Lower ranks hear first: the person editor writes back before the editors that may
    // write through it.
    void observeChanges(int rank = 1);
    void stopObservingChanges();
};

void AnnounceAdded(TRecord* record);
void AnnounceChanged(TRecord* record, unsigned what = caAll);
// Some records of the kind changed, none named.
void AnnounceKindChanged(TRecordKind kind);
void AnnounceMediumChanged(TMultimedia* medium);
void AnnounceRemoving(TRecord* record, TIndividual* replacement = nullptr);
void AnnounceRemoved(TRecord* record, TRecordKind kind);
void AnnounceMediumRemoved(TMultimedia* medium);
void AnnounceCurrentPerson(TIndividual* person);
// Asks every observer to write back what it edits (before a save).
void HandBackEdits();
// Called at the start of the destructors of persons, families, events, notes, sources,
// repositories, places, tasks and media. Nothing while a tree frees its records in bulk.
void AnnounceRecordFreed(const void* record);
// Called by whoever frees or replaces the open tree, before it does.
void AnnounceTreeClosing();

// The kind of a live record.
TRecordKind RecordKindOf(const TRecord* record);

class TChangeBatch {
public:
    TChangeBatch();
    ~TChangeBatch();
    TChangeBatch(const TChangeBatch&) = delete;
    TChangeBatch& operator=(const TChangeBatch&) = delete;
    // Whether a batch is open (announcements are collected, not delivered).
    static bool active();
};

// How many observers are registered (for tests and the developer tools).
int ChangeObserverCount();

} // namespace tuvo
