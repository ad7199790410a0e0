#pragma once

#include "model/Record.h"
#include "model/StringHashTable.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <memory>
#include <string_view>
#include <vector>

// Readers of the structures that occur inside many records: an address block, a change
// stamp, a UID, a note, a source citation, a multimedia link. Each is entered on the
// structure's first line (the current line), consumes it and every deeper line, and puts
// the first line that is not deeper back. None resolves a pointer: an id between at-signs
// becomes the entry of that id in the id table of the list it points into, kept in the
// import record of the record that holds it, and the passes after reading make the links.
namespace tuvo {

class TGedcomReader;
class TName;
class TNote;
class TSourceCit;

// Where a note read inside a record goes.
struct TNoteOwner {
    // An inline note is attached here (nullptr: it only joins the tree's notes). A citation
    // inside the note goes to this record when it can carry citations.
    TRecordWithNotes* record = nullptr;
    // A name owns the note instead of a record.
    TName* name = nullptr;
    // A pointer note: the entry of its id goes here (the owner's import record). nullptr:
    // the pointer is dropped.
    std::vector<pStringHashTableEntry>* noteIds = nullptr;
};

// The trie entry of an id in the tree's note, media, source ... id tables (created when the
// id was not seen yet). The id is taken without at-signs and blanks.
pStringHashTableEntry NoteIdEntry(std::string_view id);
pStringHashTableEntry MultimediaIdEntry(std::string_view id);
pStringHashTableEntry SourceIdEntry(std::string_view id);
pStringHashTableEntry RepositoryIdEntry(std::string_view id);
pStringHashTableEntry IndividualIdEntry(std::string_view id);
pStringHashTableEntry FamilyIdEntry(std::string_view id);
pStringHashTableEntry LocationIdEntry(std::string_view id);

// A new address holding the block's lines (the first line, normally ADDR, included).
std::unique_ptr<TAddress> ReadAddress(TGedcomReader& f);
// The sum of the DATE and TIME lines below the current CHAN or CREA line; 0 when there are
// none.
TDateTime READchange(TGedcomReader& f);
// Checks a UID value (32 hex digits, or 36 with check digits; blanks, "-" and "." allowed)
// and adds it to the record. Problems are logged; nothing is added then.
void ReadUid(TGedcomReader& f, TRecord* record, std::string_view value);
// The same check alone: true and the bytes when the value passes.
bool ParseUid(TGedcomReader& f, std::string_view value, TGedUID& uid);
// A note record (level 0), an inline note, or a pointer to a note. Answers the note read,
// or nullptr (a pointer, or a note that turned out empty).
TNote* ReadNote(TGedcomReader& f, const TNoteOwner& owner);
// A citation with its import record; the caller attaches it.
std::unique_ptr<TSourceCit> ReadSourceCit(TGedcomReader& f);
// What the lines below a record's link to a medium say about the link.
struct TMediaLink {
    // The record that holds the link: the notes below a link to a medium record are its,
    // and lines the link has no place for are noted there (nullptr: they are logged only).
    TRecordWithNotes* record = nullptr;
    // Read: the notes the link points to (the record's note ids take them).
    std::vector<pStringHashTableEntry> noteIds;
    // Read: the link made the medium the record's primary one ("_PRIM Y").
    bool primary = false;
};

// A medium record (level 0), an inline medium, or a pointer. Answers the id under which the
// medium is or will be known; the caller adds MultimediaIdEntry(id) to its media ids. The
// lines below a pointer go to the link (nullptr: none; they are logged).
QByteArray ReadMultimedia(TGedcomReader& f, TMediaLink* link = nullptr);
// The modification stamp one producer writes in _UPD lines: "12 JAN 2020 10:11:12 GMT".
TDateTime ReadMyHeritageUPD(QStringView value);

} // namespace tuvo
