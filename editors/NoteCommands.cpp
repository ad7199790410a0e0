/*
 * Opens note editors and takes notes off their holders. TNoteLink makes a record and a name look
 * alike: the record is used if there is one, else the name, and a link with neither counts as
 * empty. DoAddNote and DoEditNote both go through openNoteEditor, which hands the form to the
 * registry set by SetNoteEditorWindows, so that has to be set before the first editor opens.
 */
#include "editors/NoteCommands.h"
#include "model/RecordChanges.h"

#include "editors/EditNoteForm.h"
#include "model/FamTree.h"
#include "model/Name.h"
#include "model/Note.h"
#include "model/NoteHolders.h"
#include "uicore/MainWindowPort.h"
#include "uicore/UiServices.h"
#include "uicore/WindowRegistry.h"

#include <QPointer>

namespace tuvo {

namespace {

KeptRegistry noteEditorWindows;

TEditNoteForm* openNoteEditor(TNote* n, const QString& caption, TNoteLink linkto, bool isnew)
{
    auto* editor = new TEditNoteForm();
    if (WindowRegistry* windows = noteEditorWindows.get())
        windows->addMulti(TMultiWindowKind::NoteEditor, editor);
    editor->DoEditNOTE(n, caption, linkto, isnew);
    return editor;
}

} // namespace

TNoteLink::TNoteLink(TRecordWithNotes* holder) : record(holder), owner(holder) {}

int TNoteLink::count() const
{
    return record ? record->NotesCount() : name ? name->NoteCount() : 0;
}

TNote* TNoteLink::note(int index) const
{
    return record ? record->Note(index) : name ? name->Note(index) : nullptr;
}

bool TNoteLink::holds(const TNote* note) const
{
    return record ? record->HasNote(note) : name && name->HasNote(note);
}

void TNoteLink::attach(TNote* note) const
{
    if (record) {
        record->AddNote(note);
    } else if (name && note && !name->HasNote(note)) {
        name->AddNote(note);
        if (owner)
            owner->Touch();
    }
}

void TNoteLink::detach(TNote* note) const
{
    if (record) {
        record->DropNote(note);
    } else if (name && name->HasNote(note)) {
        name->DropNote(note);
        if (owner)
            owner->Touch();
    }
}

void SetNoteEditorWindows(WindowRegistry* windows)
{
    noteEditorWindows.keep(windows);
}

TEditNoteForm* DoAddNote(TNoteLink linkto, const QString& caption)
{
    return openNoteEditor(nullptr, caption, linkto, true);
}

TEditNoteForm* DoEditNote(TNote* n, const QString& caption)
{
    // A null note must not reach the editor, where nullptr stands for a new note.
    return n ? openNoteEditor(n, caption, {}, false) : nullptr;
}

TNoteRemoval DeleteNoteOf(TNoteLink holder, TNote* note)
{
    if (!note || !FAMtree)
        return TNoteRemoval::Kept;
    // The holder's own hold is left out of the count. If it and one other have the note, 2 > 1 and
    // it is only detached; if it is the sole holder, 1 > 1 fails and the user is asked.
    if (NoteHolderCount(*FAMtree, note) > (holder.holds(note) ? 1 : 0)) {
        holder.detach(note);
        AnnounceChanged(note);
        return TNoteRemoval::Detached;
    }
    if (!uiServices().confirm(8506))
        return TNoteRemoval::Kept;
    // Names and citations hold the note as well: every pointer goes before the memory does,
    // the holder's first, so that it is stamped as for a detached note.
    holder.detach(note);
    FAMtree->DropNote(note);
    // Announced while the note still exists, so that windows showing it can let go before the
    // delete.
    AnnounceRemoving(note);
    delete note;
    return TNoteRemoval::Deleted;
}

} // namespace tuvo
