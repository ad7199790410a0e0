#pragma once

#include "model/RecordChanges.h"

#include <functional>

// A window that shows records (an editor, a list window, the map or the status window).
// It registers itself for the model's change announcements while it exists and hears them
// in the terms below; each window implements only the changes it shows. The person editor
// hears first, so that it writes back before the windows that may write through it.
namespace tuvo {

class TIndividual;
class TMultimedia;
class TNote;
class TRecord;
class TRepository;
class TSource;
class TTask;

class RecordWindow : public TChangeObserver {
public:
    RecordWindow() { observeChanges(); }
    ~RecordWindow() override = default;

    // The announcements, handed on to the calls below. A medium viewer whose medium changed
    // or went closes (the viewer that announces has let go of its medium by then).
    void recordChanged(const TRecordChange& change) override;
    // After bulk changes the lists rebuild and the editors show their record again.
    void manyRecordsChanged() override;
    void currentPersonChanged(TIndividual* person) override;
    void handBackEdits() override { writeBack(); }

    // A note changed: refill the note lists (a source editor also those of its citation).
    virtual void noteChanged(TNote* /*note*/) {}
    // A medium changed (or none named): refill the media lists; the map forgets the marked
    // position of that medium.
    virtual void mediaChanged(TMultimedia* /*medium*/) {}
    virtual void sourceChanged(TSource* /*source*/) {}
    virtual void repositoryChanged(TRepository* /*repository*/) {}
    // A person's or family's fields were written (the value indexes list them).
    virtual void personChanged(TRecord* /*record*/) {}
    // A person (or family) is about to be deleted, the replacement (when a merge keeps one)
    // taking its place: an editor showing it writes back and closes.
    virtual void personRemoving(TRecord* /*record*/, TIndividual* /*replacement*/) {}
    // A person was deleted: list windows rebuild; the person editor shows its current
    // person again.
    virtual void personDeleted() {}
    // A research task is going away: the person editor drops it from its task bar.
    virtual void forgetTask(TTask* /*task*/) {}
    // The status window: the data or the current person changed.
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

protected:
    // Runs the window's refill once the change being announced is done (a list that names
    // persons reads them after the editor has written all its fields). Asked again before
    // it has run, it still runs once.
    void refillOnceChangeIsDone(std::function<void()> refill);

private:
    bool m_refillQueued = false;
};

} // namespace tuvo
