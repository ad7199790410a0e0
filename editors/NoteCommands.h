#pragma once

#include <QString>

// Opening the note editor, and removing a note from one of its holders, as every editor
// does it.
namespace tuvo {

class TEditNoteForm;
class TName;
class TNote;
class TRecord;
class TRecordWithNotes;
class WindowRegistry;

// What a note is attached to: a record that holds notes, or a name (or nothing). A name
// is freed with its person, which is named as its owner so that windows holding the name
// hear when it goes, and so that the person is stamped when the name's notes change.
struct TNoteLink {
    TRecordWithNotes* record = nullptr;
    TName* name = nullptr;
    TRecord* owner = nullptr; // the record the holder goes away with

    TNoteLink() = default;
    TNoteLink(TRecordWithNotes* holder);
    TNoteLink(TName* holder, TRecord* person = nullptr) : name(holder), owner(person) {}

    explicit operator bool() const { return record || name; }
    // The holder's notes in their stored order.
    int count() const;
    TNote* note(int index) const;
    bool holds(const TNote* note) const;
    // A record counts the attachment and is stamped; a name lists the note and its owner is
    // stamped. Every road that attaches or detaches a note (the note editor, a drop, the
    // delete button) goes through these two.
    void attach(TNote* note) const;
    void detach(TNote* note) const;
};

// Where the note editors are kept, so that they are freed with the other windows; the
// editors' registration installs it.
void SetNoteEditorWindows(WindowRegistry* windows);

// A note editor for a new note, which is made and attached to linkto when the user
// confirms a text that is not blank. Returns at once; several editors may be open.
TEditNoteForm* DoAddNote(TNoteLink linkto, const QString& caption = {});
// A note editor on an existing note. Every call opens another editor.
TEditNoteForm* DoEditNote(TNote* n, const QString& caption = {});

// The delete button of an editor's note list: a note that another holder has as well (a
// name counts like a record) is only detached from holder; otherwise, once the user
// confirmed, it is detached from everything and freed. The main window hears of it either
// way.
enum class TNoteRemoval { Kept, Detached, Deleted };
TNoteRemoval DeleteNoteOf(TNoteLink holder, TNote* note);

} // namespace tuvo
