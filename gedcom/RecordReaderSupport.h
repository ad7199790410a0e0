#pragma once

#include "gedcom/FieldValues.h"
#include "gedcom/GedcomReader.h"
#include "gedcom/SubRecords.h"
#include "gedcom/TagTable.h"
#include "model/EventCodes.h"
#include "model/StringHashTable.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <string_view>
#include <vector>

// Small pieces the record readers share.
namespace tuvo {

class TAddress;
class TName;
class TRecordWithNotes;
class TSourceCit;

// The id of a pointer value as bytes: blanks and one pair of at-signs removed.
inline std::string_view PointerId(std::string_view value)
{
    return stripATs(value);
}

// Reads the lines below the current one: handle(tag, parent, depth) gets each with the
// tag of its parent line and its depth below the current line (1 for the next level).
// Ends at the first line that is not deeper, which is put back, or when handle answers
// false (having put its line back itself).
template <typename Handle> void ReadLinesBelow(TGedcomReader& f, Handle handle)
{
    const int start = f.level();
    TParentTags parents;
    parents.remember(start, f.tag());
    for (;;) {
        f.GETline();
        const int level = f.level();
        if (level <= start) {
            f.UNGETline();
            return;
        }
        const TAGs tag = f.tag();
        const TAGs parent = parents.parent(level);
        parents.remember(level, tag);
        if (!handle(tag, parent, level - start))
            return;
    }
}

// Reads the ADDR structure of the current line into an address a record already holds;
// its five lists are replaced.
void ReadAddressInto(TGedcomReader& f, TAddress& target);

// Reads the note of the current line for a record whose note ids go into a list of the
// record's import data (a pointer adds the id's entry there).
TNote* ReadNoteFor(TGedcomReader& f, TRecordWithNotes* record, THashList& noteIds);
TNote* ReadNoteFor(TGedcomReader& f, TRecordWithNotes* record, std::vector<pStringHashTableEntry>& noteIds);

// Reads the OBJE structure of the current line for a record: the medium's id goes to the
// record's media ids (first when the link makes it the primary medium), the notes below a
// link to the record (pointers to its note ids). Answers whether the link made the medium
// the primary one.
template <typename MediaIds, typename NoteIds>
bool ReadMediumFor(TGedcomReader& f, TRecordWithNotes* record, MediaIds& media, NoteIds& noteIds)
{
    TMediaLink link;
    link.record = record;
    const QByteArray id = ReadMultimedia(f, &link);
    const pStringHashTableEntry entry =
        MultimediaIdEntry(std::string_view(id.constData(), size_t(id.size())));
    if (link.primary) {
        if (const auto at = std::find(media.begin(), media.end(), entry); at != media.end())
            media.erase(at);
        media.insert(media.begin(), entry);
    } else {
        media.push_back(entry);
    }
    for (const pStringHashTableEntry note : link.noteIds)
        noteIds.push_back(note);
    return link.primary;
}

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
// Whether this program wrote the file (its producer id is ours, with any version).
bool ProducerIsThisProgram(TGedcomReader& f);

// A RESN value (confidential, locked, privacy; any case): true and the restriction, or
// false for any other value (the restriction is left as it was).
bool RestrictionFromText(QStringView value, TRestrictionNotice& restriction);

// A leading integer of a text ("12abc" gives 12); 0 when the text does not start with
// one (after blanks).
int LeadingInt(const QString& text);
// The whole trimmed text as an integer, or fallback when it is none.
int IntOr(const QString& text, int fallback);

} // namespace tuvo
