#pragma once

#include "gedcom/FieldValues.h"
#include "gedcom/GedcomReader.h"
#include "gedcom/SubRecords.h"
#include "gedcom/TagTable.h"
#include "model/EventCodes.h"
#include "model/StringHashTable.h"

#include <QByteArray>
#include <QString>

#include <string_view>
#include <vector>

// Small pieces the record readers share.
namespace tuvo {

class TName;
class TRecordWithNotes;
class TSourceCit;

// The id of a pointer value as bytes: blanks and one pair of at-signs removed.
inline std::string_view PointerId(std::string_view value)
{
    return stripATs(value);
}

// Reads the note of the current line for a record whose note ids go into a list of the
// record's import data (a pointer adds the id's entry there).
TNote* ReadNoteFor(TGedcomReader& f, TRecordWithNotes* record, THashList& noteIds);
TNote* ReadNoteFor(TGedcomReader& f, TRecordWithNotes* record, std::vector<pStringHashTableEntry>& noteIds);

// A new note of the tree with one line, attached to the record (nullptr: attached to
// nothing).
TNote* NewNoteWithLine(TRecordWithNotes* record, const QString& line);

// A citation of a new source (the source joins the tree's sources with an import record
// and no id) whose only title line is title and whose page is page.
TSourceCit* createDummySource(const QString& title, const QString& page);

// Whether the producer id of the file starts with / is the text.
inline bool ProducerStarts(TGedcomReader& f, const char* text)
{
    return f.producerId().startsWith(QLatin1String(text));
}
inline bool ProducerIs(TGedcomReader& f, const char* text)
{
    return f.producerId() == QLatin1String(text);
}

// A leading integer of a text ("12abc" gives 12); 0 when the text does not start with
// one (after blanks).
int LeadingInt(const QString& text);
// The whole trimmed text as an integer, or fallback when it is none.
int IntOr(const QString& text, int fallback);

} // namespace tuvo
