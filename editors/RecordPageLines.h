#pragma once

#include "model/Record.h"

#include <QString>

#include <vector>

// The lines of the person editor's note, citation and media lists: the record's own
// items first, then those of each of its events, named by the event. Building them
// changes nothing in the record.
namespace tuvo {

class TEvent;
class TIndividual;

struct TNoteLine {
    QString text;
    TRecordNoteRef ref;
};

struct TCitationLine {
    QString text;
    TRecordSourceCitRef ref;
    int nameIndex = -1; // the citation of the person's name at that position, else -1
};

struct TMediumLine {
    QString text;
    TMultimediaRef ref;
    TRecordWithMMandNotes* holder = nullptr; // the record or event holding the medium
    bool own = false;                         // the record's own medium, which can move
};

// "<of> <event description>: ", the lead of an event's item.
QString EventItemPrefix(const QString& of, const TEvent* event);
// The title of a medium, its file when it has none.
QString MediumCaption(const TMultimedia* medium);

// Own notes in alphabetical order, then each event's notes led by its prefix.
std::vector<TNoteLine> NoteLines(TRecordWithEvents* record, const QString& of);
// Own citations in alphabetical order, each event's led by its prefix, then (for a
// person) the citations of each name, unled.
std::vector<TCitationLine> CitationLines(TRecordWithEvents* record, const QString& of);
// Own media in their stored order, then each event's led by its prefix.
std::vector<TMediumLine> MediumLines(TRecordWithEvents* record, const QString& of);

// The entry number for a new event of the record: one above the highest in use.
int NextEntryNumber(const TRecordWithEvents* record);
// Whether the event can become the primary one of its code: it is not, and the record has
// another event of that code; a witness line never can.
bool CanMakePrimary(const TRecordWithEvents* record, const TEvent* event);
// Makes the event the only primary event of its code in the record.
void MakePrimary(TRecordWithEvents* record, TEvent* event);

} // namespace tuvo
