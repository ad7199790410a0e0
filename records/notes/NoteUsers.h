#pragma once

#include <QString>

#include <vector>

// The notes window's lists: the notes matching a search, the records that use one note,
// and unlinking a note from one of them.
namespace tuvo {

class TFamTree;
class TNote;
class TRecord;

// The search text as a pattern: trimmed and upper-cased, with "*" before and after unless
// there already; empty for an empty search.
QString NoteSearchPattern(const QString& typed);

struct TNoteEntry {
    QString text; // the first line, empty for a note without lines
    TNote* note = nullptr;
};

// Every note with a line matching the pattern (every note for an empty pattern), by first
// line ignoring case.
std::vector<TNoteEntry> ListNotes(const TFamTree& tree, const QString& pattern);

struct TNoteUserRow {
    QString text;
    TRecord* record = nullptr; // a person, source, place, repository or task
};

// The records using the note, sorted by text: persons having it themselves, on a name or on
// an event; the sources of citations of persons, families and their events having it;
// both partners of a family having it itself (then nothing else of that family) or on one of
// its events; places, repositories, sources and tasks having it. Each once.
std::vector<TNoteUserRow> NoteUsers(const TFamTree& tree, const TNote* note);

// Whether the record may get the note: it holds notes and has not got it.
bool CanAddNoteTo(const TRecord* record, const TNote* note);

// Takes the note from a user row's record: a person also from its names, its events and
// their citations, its partnerships, their events and those events' citations; a source
// also from every citation of it. True when anything changed (the tree is marked).
bool UnlinkNote(TFamTree& tree, TRecord* record, TNote* note);

} // namespace tuvo
