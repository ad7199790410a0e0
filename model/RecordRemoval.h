#pragma once

// Windows and lists keep raw pointers to records. A record freed on its own (the user
// deletes a person, a note, a place...) tells every listener first, while it is still
// whole, so that whoever holds it can close or forget it. Records freed together with
// their tree send nothing: whoever frees the open tree calls NotifyTreeClosing() once
// before. Notices are sent and listened to on the main thread only (a replaced tree is
// freed on a worker thread, in bulk, and sends nothing).
namespace tuvo {

class RecordRemovalListener {
public:
    // Listens from construction until destruction.
    RecordRemovalListener();
    virtual ~RecordRemovalListener();
    RecordRemovalListener(const RecordRemovalListener&) = delete;
    RecordRemovalListener& operator=(const RecordRemovalListener&) = delete;

    // The record (a person, an event, a medium...) at that address is about to be freed. It
    // is still whole, but listeners only compare the address with the records they hold. A
    // listener may free itself or other listeners here.
    virtual void recordRemoved(const void* record) = 0;
    // The open tree and every record in it are about to go.
    virtual void treeClosing() {}
};

// Called at the start of the destructors of persons, families, events, notes, sources,
// repositories, places, tasks and media. Nothing while a tree frees its records in bulk.
void NotifyRecordRemoved(const void* record);
// Called by whoever frees or replaces the open tree, before it does.
void NotifyTreeClosing();

} // namespace tuvo
