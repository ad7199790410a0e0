#pragma once

// What the main window's change notifications ask of a record window (an editor, a list
// window, the map or the status window). The main window decides which windows hear a
// change and in which order; each window says here what the change means for it. A
// window implements only the changes it shows.
namespace tuvo {

class TMultimedia;
class TNote;
class TRecord;
class TRepository;
class TSource;
class TTask;

class RecordWindow {
public:
    virtual ~RecordWindow() = default;

    // A note changed: refill the note lists (a source editor also those of its citation).
    virtual void noteChanged(TNote* /*note*/) {}
    // A medium changed (or none named): refill the media lists; the map forgets the marked
    // position of that medium.
    virtual void mediaChanged(TMultimedia* /*medium*/) {}
    virtual void sourceChanged(TSource* /*source*/) {}
    virtual void repositoryChanged(TRepository* /*repository*/) {}
    // A person was deleted: list windows rebuild; the person editor shows its current
    // person again.
    virtual void personDeleted() {}
    // A research task is going away: the person editor drops it from its task bar.
    virtual void forgetTask(TTask* /*task*/) {}
    // The status window: the data changed.
    virtual void dataUpdate() {}

    // The record the window shows or adds to: the person editor's person, the event
    // editor's person or family; none for the others.
    virtual TRecord* shownRecord() const { return nullptr; }
    // A medium viewer's medium (none once it let go of it while closing).
    virtual TMultimedia* shownMedium() const { return nullptr; }
    // Shows a record (the person editor: a person, or none).
    virtual void showRecord(TRecord* /*record*/) {}
    // Writes the fields being edited back into the record.
    virtual void writeBack() {}
};

} // namespace tuvo
