/*
 * Small helpers that several record readers call: they adapt the shared address and note readers
 * to different owners, build notes and sources the file has no record for, and turn loose text
 * into numbers or restrictions. The text helpers report unusable input through their result (0, a
 * fallback or false) and log nothing.
 */
#include "gedcom/RecordReaderSupport.h"

#include "gedcom/GedcomWriter.h"

#include "model/FamTree.h"
#include "model/Note.h"
#include "model/Record.h"
#include "model/Source.h"
#include "model/SourceCit.h"

namespace tuvo {

void ReadAddressInto(TGedcomReader& f, TAddress& target)
{
    target.TakeFrom(std::move(*ReadAddress(f)));
}

TNote* ReadNoteFor(TGedcomReader& f, TRecordWithNotes* record, std::vector<pStringHashTableEntry>& noteIds)
{
    TNoteOwner owner;
    owner.record = record;
    owner.noteIds = &noteIds;
    return ReadNote(f, owner);
}

// Reads into a temporary vector first, since TNoteOwner takes a pointer to a vector; the entries
// are then appended to the record's own list type in file order.
TNote* ReadNoteFor(TGedcomReader& f, TRecordWithNotes* record, THashList& noteIds)
{
    std::vector<pStringHashTableEntry> ids;
    TNote* note = ReadNoteFor(f, record, ids);
    for (pStringHashTableEntry entry : ids)
        noteIds.append(entry);
    return note;
}

TNote* NewNoteWithLine(TRecordWithNotes* record, const QString& line)
{
    auto* note = new TNote();
    note->Text << line;
    if (record)
        record->AddNote(note);
    return note;
}

TSourceCit* createDummySource(const QString& title, const QString& page)
{
    auto* source = new TSource();
    source->XREFprepare(QByteArray());
    source->title << title;
    auto* cit = new TSourceCit();
    cit->SetSource(source);
    cit->page = page;
    return cit;
}

int LeadingInt(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    long long value = 0;
    bool any = false;
    // isDigit() also accepts digits of other scripts, whose code minus '0' is not their value; the
    // test against 128 ends the number there.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        any = true;
        value = value * 10 + (t[i].unicode() - '0');
        if (value > 1000000000)
            break;
    }
    if (!any)
        return 0;
    return int(negative ? -value : value);
}

int IntOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

bool RestrictionFromText(QStringView value, TRestrictionNotice& restriction)
{
    const QStringView word = value.trimmed();
    if (word.compare(QLatin1String("CONFIDENTIAL"), Qt::CaseInsensitive) == 0)
        restriction = resConfidential;
    else if (word.compare(QLatin1String("LOCKED"), Qt::CaseInsensitive) == 0)
        restriction = resLocked;
    else if (word.compare(QLatin1String("PRIVACY"), Qt::CaseInsensitive) == 0)
        restriction = resPrivacy;
    else
        return false;
    return true;
}

bool ProducerIsThisProgram(TGedcomReader& f)
{
    const QString& id = f.producerId();
    // The id must end after our name or go on with "-": a longer name that merely begins like ours
    // is another program.
    return id.startsWith(GEDCOMAPPID)
           && (id.size() == GEDCOMAPPID.size() || id.at(GEDCOMAPPID.size()) == QLatin1Char('-'));
}

} // namespace tuvo
