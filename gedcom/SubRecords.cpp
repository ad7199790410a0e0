/*
 * Reads the structures that occur inside many kinds of record: addresses, change stamps, UIDs,
 * notes, source citations and media. A structure reader begins at the current line, takes the
 * lines below it and puts back the first that is not its own, so readers can call one another and
 * the caller's loop goes on where they stopped. Text given in place becomes an object at once. A
 * pointer becomes an entry of the tree's id table, kept in the owner's import data for the passes
 * after reading. Inline sources and media get ids from counters in the reader, since the file
 * gives them none.
 */
#include "gedcom/SubRecords.h"

#include "gedcom/FieldValues.h"
#include "gedcom/GedcomReader.h"
#include "gedcom/TagTable.h"
#include "model/Date.h"
#include "model/FamTree.h"
#include "model/Multimedia.h"
#include "model/Name.h"
#include "model/Note.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "platform/AllocateOnUse.h"

#include <algorithm>

namespace tuvo {

namespace {

// The table is made on first use. A pointer may name a record that comes later in the file, so
// callers store the entry and not an object. The id is stripped here, so it may come with or
// without its at-signs.
template <typename List> pStringHashTableEntry idEntry(List& list, std::string_view id)
{
    if (!list.IDhashTable)
        list.HashPrepare();
    return list.IDhashTable->Add(stripATs(id), 0);
}

// Copies the bytes: the result stays valid when the text behind the view is gone.
QByteArray toBytes(std::string_view s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Counts days from 30 December 1899, so 1 January 1900 is 2. An invalid date gives 0, the same as
// no date at all.
TDateTime dateToDays(const QDate& date)
{
    return date.isValid() ? TDateTime(QDate(1899, 12, 30).daysTo(date)) : 0;
}

// The part of a day that has passed, from its 86,400,000 milliseconds: 18:00 gives 0.75. Added to
// dateToDays() it makes a full stamp.
TDateTime timeToFraction(const QTime& time)
{
    return time.isValid() ? TDateTime(time.msecsSinceStartOfDay()) / 86400000.0 : 0;
}

// Reads the lines below the current one until one is not deeper; the first line that is
// not deeper is put back. handle gets each deeper line.
template <typename Handle> void forEachLineBelow(TGedcomReader& f, int start, Handle handle)
{
    for (;;) {
        f.GETline();
        // The end of the file is tested as well as the level, or a structure at the very end might
        // not stop the loop. The line is put back for whoever called, which needs to see it.
        if (f.level() <= start || f.atEndOfFile()) {
            f.UNGETline();
            return;
        }
        // handle may read further lines itself (a note, a change stamp), provided it puts back the
        // first line that is not its own.
        handle();
    }
}

} // namespace

// This and the functions below differ only in the list whose table they use: each kind of record
// has its own ids, so "N1" as a note and "N1" as a source are two entries.
pStringHashTableEntry NoteIdEntry(std::string_view id)
{
    return idEntry(*FAMtree->Notes, id);
}
pStringHashTableEntry MultimediaIdEntry(std::string_view id)
{
    return idEntry(*FAMtree->Multimedias, id);
}
pStringHashTableEntry SourceIdEntry(std::string_view id)
{
    return idEntry(*FAMtree->SOURces, id);
}
pStringHashTableEntry RepositoryIdEntry(std::string_view id)
{
    return idEntry(*FAMtree->REPOsitories, id);
}
pStringHashTableEntry IndividualIdEntry(std::string_view id)
{
    return idEntry(*FAMtree->INDIviduals, id);
}
pStringHashTableEntry FamilyIdEntry(std::string_view id)
{
    return idEntry(*FAMtree->FAMilies, id);
}
pStringHashTableEntry LocationIdEntry(std::string_view id)
{
    return idEntry(*FAMtree->Locations, id);
}

// ---- Address ------------------------------------------------------------------------------

std::unique_ptr<TAddress> ReadAddress(TGedcomReader& f)
{
    // The result is never null, even for an ADDR line without any text, so callers may dereference
    // it at once.
    auto address = std::make_unique<TAddress>();
    f.UNGETline();
    f.GETline();
    const int start = f.level();
    // A CONC line continues the line read last: a structured part or a free line.
    int lastPart = -1;
    auto handle = [&] {
        // Any other line ends the structured part, so that a later CONC is not added to a CITY or
        // POST line further up.
        if (f.tag() != tagCONC)
            lastPart = -1;
        // The structured lines are kept apart, so that they are written back as they were
        // and a state that reads like its city is not lost.
        static const std::pair<TAGs, TAddressParts::Part> partTags[] = {
            {tagADR1, TAddressParts::ADR1}, {tagADR2, TAddressParts::ADR2}, {tagADR3, TAddressParts::ADR3},
            {tagCITY, TAddressParts::CITY}, {tagSTAE, TAddressParts::STAE}, {tagPOST, TAddressParts::POST},
            {tagCTRY, TAddressParts::CTRY}};
        for (const auto& [tag, part] : partTags)
            if (f.tag() == tag) {
                address->SetPart(part, f.trimmedValue());
                lastPart = part;
                return;
            }
        switch (f.tag()) {
        case tagADDR:
        case tagCONT:
        case tagGIVN:
        case tagPLAC:
        case tanPLZ:
        case tanSTR:
        case tagSURN: {
            // Joined with its CONC pieces before trimming: a piece may begin or end with the
            // blank between two words.
            const QString v = f.valueWithConcView().trimmed().toString();
            // A line that is already there, in any case of letters, is not added again: some
            // addresses repeat the same text under several tags.
            if (!address->postal.contains(v, Qt::CaseInsensitive))
                address->postal.append(v);
            break;
        }
        case tagCONC:
            if (lastPart >= 0)
                address->parts->Append(TAddressParts::Part(lastPart), f.trimmedValue());
            else if (address->postal.isEmpty())
                address->postal.append(f.trimmedValue());
            else
                address->postal.last() += f.value();
            break;
        case tanEMA:
        case tanEMAI:
        case tagEMAIL:
        case tanEMAIL:
        case tanEMAL:
        case tanEML:
            address->eMail.append(f.valueWithConc().trimmed());
            break;
        case tagFAX:
            address->fax.append(f.trimmedValue());
            break;
        case tagPHON:
            address->phones.append(f.trimmedValue());
            break;
        case tagWWW:
        case tanWWW:
            address->WebURL.append(f.valueWithConc().trimmed());
            break;
        default:
            f.GEDCOMerror(2, QStringLiteral("ADDR-Tag unknown:"), true, nullptr);
        }
    };
    // The starting line goes through the same handler as those below, so text on the ADDR line
    // itself becomes the first postal line.
    handle();
    forEachLineBelow(f, start, handle);
    return address;
}

// ---- Change stamps ------------------------------------------------------------------------

TDateTime READchange(TGedcomReader& f)
{
    // The sum of a day count and a part of a day, so DATE and TIME may come in either order and on
    // any level below: 7 FEB 2020 with 12:00 gives 43868 + 0.5. It stays 0 when neither can be
    // read.
    TDateTime stamp = 0;
    forEachLineBelow(f, f.level(), [&] {
        switch (f.tag()) {
        case tagDATE: {
            // A day, a month and a year read ahead ("7 FEB 2020") are what the stamp reader
            // would find in the text.
            TDate plain;
            // A date with a relation or without a day is not plain enough and goes through the
            // text reader instead.
            if (f.takePlainDate(plain) && plain.relation == rel_none && plain.day > 0)
                stamp += dateToDays(QDate(plain.year, plain.month, plain.day));
            else
                stamp += dateToDays(GEDdatetoDateTime(f.valueView()));
            break;
        }
        case tagTIME:
            stamp += timeToFraction(GEDTimetoDateTime(f.valueView()));
            break;
        default:
            f.GEDCOMerror(1, QStringLiteral("CHANge Tag unknown:"), true, nullptr);
        }
    });
    return stamp;
}

// Splits the value at its third blank, since the date before it has two of its own: in "7 FEB 2020
// 12:00:00" that is index 10, which gives "7 FEB 2020" and "12:00:00".
TDateTime ReadMyHeritageUPD(QStringView value)
{
    int blanks = 0;
    qsizetype i = 0;
    for (; i < value.size(); ++i)
        if (value.at(i) == u' ' && ++blanks == 3)
            break;
    // Without a third blank there is no time, and the whole value is read as a date.
    if (blanks < 3)
        return dateToDays(GEDdatetoDateTime(value));
    return dateToDays(GEDdatetoDateTime(value.left(i))) + timeToFraction(GEDTimetoDateTime(value.mid(i + 1)));
}

// ---- UID ----------------------------------------------------------------------------------

bool ParseUid(TGedcomReader& f, std::string_view value, TGedUID& uid)
{
    // Collects the hex digits, checks their number, then the checksum. Each failure is logged and
    // answers false; uid may already be filled when the checksum fails, so go by the result and
    // not by its contents.
    const QString key = QStringLiteral("_UID");
    const QString text = QString::fromLatin1(value.data(), qsizetype(value.size())).trimmed();
    if (text.isEmpty()) {
        f.GEDCOMerror(1, QStringLiteral("UID is empty - ignored"), key, false, nullptr, QString());
        return false;
    }
    QByteArray digits;
    for (const QChar c : text) {
        // isxdigit() is defined only for values of an unsigned char (and EOF), so characters
        // beyond ASCII are passed as 0. That is no hex digit, and they end up as invalid
        // characters below.
        if (std::isxdigit(c.unicode() < 0x80 ? int(c.unicode()) : 0)) {
            digits.append(char(c.unicode()));
        } else if (c != u' ' && c != u'-' && c != u'.') {
            f.GEDCOMerror(
                1, QStringLiteral("UID contains an invalid character ") + c + QStringLiteral(" - ignored"),
                key, false, nullptr, text);
            return false;
        }
    }
    // 32 digits are the 16 bytes of the UID; 36 have two bytes of checksum after them. Blanks,
    // hyphens and dots were left out and do not count.
    if (digits.size() != 32 && digits.size() != 36) {
        f.GEDCOMerror(1, QStringLiteral("UID must have 32 or 36 characters - ignored"), key, false, nullptr,
                      text);
        return false;
    }
    const QByteArray check = digits.size() == 36 ? digits.mid(32).toUpper() : QByteArray();
    const QByteArray bytes = QByteArray::fromHex(digits.left(32));
    for (int i = 0; i < 16; ++i)
        uid[std::size_t(i)] = static_cast<std::uint8_t>(bytes[i]);
    // The checksum is worked out from the 16 bytes and compared in upper case, as check was
    // converted above. "0000" is accepted as it stands, without comparing.
    if (!check.isEmpty() && check != "0000" && UIDToHex(uid).right(4) != check) {
        f.GEDCOMerror(1, QStringLiteral("UID checksum failure - ignored"), key, false, nullptr, text);
        return false;
    }
    return true;
}

void ReadUid(TGedcomReader& f, TRecord* record, std::string_view value)
{
    TGedUID uid{};
    // The value is parsed even without a record (a line below a pointer to a note), so that a bad
    // UID is still logged.
    if (ParseUid(f, value, uid) && record)
        record->AddUID(uid);
}

// ---- Notes --------------------------------------------------------------------------------

namespace {

bool isNoteRecordTag(TGedcomReader& f)
{
    switch (f.tag()) {
    case tagCOMM:
    case tanCOM:
    case tanCOMM:
    case tanLABL:
    case tagNOTE:
        return true;
    default:
        // A key such as "NOTE" with its text attached may not be in the tag table; it is
        // recognized by its beginning.
        return f.tag() == tagunknown && f.keyStartsWith("NOTE");
    }
}

bool blankLine(const QString& line)
{
    return line.trimmed().isEmpty();
}

} // namespace

// Reads a note record, an inline note or a pointer to a note. Answers the note, or nullptr both
// for a pointer, whose entry went to the owner, and for a note without content, which has been
// deleted. Callers must not expect a note just because there was a NOTE line.
TNote* ReadNote(TGedcomReader& f, const TNoteOwner& owner)
{
    f.UNGETline();
    f.GETline();
    const int start = f.level();
    // Needed for one producer, which continues a note begun by MEDI with further MEDI lines.
    const bool firstIsMEDI = f.tag() == tagMEDI;
    TNote* note = nullptr;
    QByteArray noteId;
    pStringHashTableEntry pointed = nullptr; // the note a pointer names

    if (start == 0 && isNoteRecordTag(f)) {
        noteId = toBytes(f.recordId());
        // A key of up to five characters is the tag, perhaps with its blank ("NOTE "), and holds
        // no text.
        note = new TNote(noteId);
        // The text after the tag and one blank; an empty first line is a line of the text.
        note->Text.append(f.key().size() > 5 ? UnescapedValue(f.noteRecordText()) : QString());
    } else if (IsPointerValue(f.valueView())) {
        const std::string_view id = stripATs(f.rawValue());
        // Kept for a SOUR line below the pointer: the citation has to find the note later through
        // this entry.
        pointed = NoteIdEntry(id);
        if (owner.name)
            owner.name->AddNoteByHashId(QByteArrayView(id.data(), qsizetype(id.size())));
        else if (owner.noteIds)
            owner.noteIds->push_back(NoteIdEntry(id));
    } else {
        // An inline note is attached before its lines are read, so the end of this function must
        // detach it again if it turns out to be empty.
        note = new TNote();
        if (owner.record)
            owner.record->AddNote(note);
        else if (owner.name)
            owner.name->AddNote(note);
        note->Text.append(UnescapedValue(f.value()));
    }

    // -2 stands for no REFN so far: a TYPE line would have to be at level -1 to match.
    int refnLevel = -2; // the level of the last REFN line, whose TYPE may follow
    const bool familiendatei = f.producerId() == QLatin1String("Familiendatei-V1.0");
    const bool genMaster = f.producerId() == QLatin1String("GEN-Master-3.0");
    // Not forEachLineBelow, because a CONT line on the note's own level still belongs to the text.
    for (;;) {
        f.GETline();
        if (f.atEndOfFile()) {
            f.UNGETline();
            break;
        }
        TAGs tag = f.tag();
        // Two producers use the tags differently: one writes further text lines as NOTE (or MEDI),
        // the other splits words with CONT. The tag is changed here, before the level test, which
        // lets a CONT on the same level through.
        if (familiendatei && (tag == tagNOTE || (tag == tagMEDI && firstIsMEDI)))
            tag = tagCONT;
        else if (genMaster && tag == tagCONT)
            tag = tagCONC;
        const bool deeper = f.level() > start;
        if (!deeper && !(tag == tagCONT && f.level() == start && note)) {
            if (tag == tagCONT)
                continue; // a stray continuation line is dropped
            f.UNGETline();
            break;
        }
        // A line without a level number is taken as text that was broken across lines, and becomes
        // a line of its own.
        if (!f.hasLevel()) {
            if (note)
                note->Text.append(f.value());
            continue;
        }
        switch (tag) {
        case tagCONT:
        case tagNOTE:
            if (note)
                note->Text.append(UnescapedValue(f.value()));
            continue;
        case tagCONC:
            if (note) {
                if (note->Text.isEmpty())
                    note->Text.append(f.value());
                else
                    note->Text.last() += f.value();
            }
            continue;
        case tagTITL:
            if (note)
                note->Text.prepend(f.value());
            continue;
        case tagCHAN: {
            // Read even without a note, because the DATE and TIME lines below have to be consumed;
            // otherwise they would come up here as unknown tags.
            const TDateTime stamp = READchange(f);
            if (note)
                note->SetModification(stamp);
            continue;
        }
        case tanCREA: {
            const TDateTime stamp = READchange(f);
            if (note)
                note->SetCreation(stamp);
            continue;
        }
        case tagRIN:
            if (note)
                note->SetAutomatedRecordID(f.trimmedValue());
            continue;
        case tagREFN:
            if (note) {
                note->AddUserReferenceNumber(f.trimmedValue(), QString());
                refnLevel = f.level();
                continue;
            }
            break;
        case tagTYPE:
            // Only a TYPE directly below the REFN counts: with REFN on level 1 it must be on level
            // 2. Others are reported as unknown.
            if (note && f.level() == refnLevel + 1) {
                note->SetLastUserReferenceNumberType(f.trimmedValue());
                continue;
            }
            break;
        case tanUID:
            ReadUid(f, note, f.rawValue());
            continue;
        case tagSOUR: {
            if (note) {
                // The citation names a source of the note's text and stays with the note.
                allocateOnUse(note->Citations).Add(ReadSourceCit(f).release());
                continue;
            }
            // Below a pointer to a note: the citation goes to that note once the file is read.
            TNoteSourceLink link;
            // No note object exists here, so the citation waits in the reader together with the
            // entry of the note it belongs to.
            link.noteEntry = pointed;
            link.sourcecit = ReadSourceCit(f);
            // The citation reader has already looked at the line after the citation, so one is
            // taken off; at the end of the file there was no such line.
            link.lineno = f.atEndOfFile() ? f.lineNumber() : f.lineNumber() - 1;
            f.CompatNOTESOURCE.push_back(std::move(link));
            continue;
        }
        default:
            break;
        }
        // These lines are passed over without a message; with any other value, _PRIV and PRIN are
        // reported below.
        if (f.keyIs("COLR"))
            continue;
        if (f.keyIs("_PRIV") && f.trimmedValue() == QLatin1String("Y")) {
            if (note)
                note->restriction = resConfidential;
            continue;
        }
        if (f.keyIs("PRIN") && f.value().startsWith(QLatin1String("MH:")))
            continue;
        f.GEDCOMerror(1, QStringLiteral("NOTE-Tag unknown:"), true, owner.record);
    }

    if (!note)
        return nullptr;
    // Blank lines before or after the text are kept as written; a text of blank lines only
    // says nothing.
    if (std::all_of(note->Text.cbegin(), note->Text.cend(), blankLine))
        note->Text.clear();
    // A "~" at the very beginning marks a confidential note and is not part of the text:
    // "~Adopted" becomes "Adopted" with the restriction set.
    if (!note->Text.isEmpty() && note->Text.first().startsWith(u'~')) {
        note->restriction = resConfidential;
        note->Text.first().remove(0, 1);
    }
    // A note without text that cites sources still says where something is written.
    if (note->Text.isEmpty() && !note->Citations) {
        // Everything that may point to the note lets go of it before the delete: the owner it was
        // attached to, and the id table, where pointers to this record would otherwise lead to
        // freed memory.
        if (owner.record)
            owner.record->DropNote(note);
        if (owner.name)
            owner.name->DropNote(note);
        if (!noteId.isEmpty() && FAMtree->Notes->IDhashTable)
            FAMtree->Notes->IDhashTable->SetNull(
                std::string_view(noteId.constData(), std::size_t(noteId.size())));
        delete note;
        return nullptr;
    }
    return note;
}

// ---- Source citations ---------------------------------------------------------------------

std::unique_ptr<TSourceCit> ReadSourceCit(TGedcomReader& f)
{
    // Reads a SOUR line of any record or note. With a pointer the citation gets the id's entry;
    // with text, a new inline source is made and takes over the notes, media and continuation
    // lines that would otherwise go to the citation. The result is never null and belongs to the
    // caller.
    f.UNGETline();
    f.GETline();
    const int start = f.level();
    auto cit = std::make_unique<TSourceCit>();
    cit->XREFprepare();
    TSource* inlineSource = nullptr;
    auto makeInlineSource = [&](const QString& text) {
        inlineSource = new TSource();
        // The counter goes up with each inline source, which keeps the ids of one reader apart.
        inlineSource->XREFprepare(QByteArrayLiteral("INLINESOURCE")
                                  + QByteArray::number(f.SourInlineNumber++));
        inlineSource->title.append(text);
        inlineSource->Abbr = text;
        cit->SetSource(inlineSource);
    };
    {
        const QStringView first = f.valueView().trimmed();
        if (IsPointerValue(first)) {
            cit->SetHASHsource(SourceIdEntry(stripATs(f.rawValue())));
        } else if (!first.isEmpty()) {
            // A blank at the end may be the one before a CONC piece.
            const QString value = UnescapedValue(f.value());
            // Only the blanks in front are removed.
            qsizetype lead = 0;
            while (lead < value.size() && value.at(lead).isSpace())
                ++lead;
            makeInlineSource(value.mid(lead));
        }
    }

    TParentTags parents;
    parents.remember(start, tagSOUR);
    for (;;) {
        f.GETline();
        // An AGE line ends the citation on any level: it is put back for the caller, whose event
        // it describes.
        if (f.level() <= start || f.tag() == tagAGE || f.atEndOfFile()) {
            f.UNGETline();
            break;
        }
        // Ask for the parent before remembering this line, and do both before the switch: CONC and
        // CONT mean different things below TEXT and below SOUR.
        const TAGs parent = parents.parent(f.level());
        parents.remember(f.level(), f.tag());
        switch (f.tag()) {
        case tanABBR:
            cit->NeedText().append(QStringLiteral("Short Title: ") + f.value());
            continue;
        case tagDATA:
            continue;
        case tagCONC:
            if (parent == tagTEXT || parent == tanORI) {
                if (cit->Text().isEmpty())
                    cit->NeedText().append(f.value());
                else
                    cit->NeedText().last() += f.value();
            } else if (parent == tagSOUR && inlineSource) {
                if (inlineSource->title.isEmpty())
                    inlineSource->title.append(f.value());
                else
                    inlineSource->title.last() += f.value();
                // The short title follows the first line of the title, which the piece may just
                // have made longer.
                inlineSource->Abbr = inlineSource->title.first();
            } else {
                f.SkipBlock(cit.get());
            }
            continue;
        case tagCONT:
            if (parent == tagTEXT || parent == tanORI) {
                cit->NeedText().append(f.value());
            } else if (parent == tagSOUR) {
                if (inlineSource)
                    inlineSource->title.append(f.value());
                else
                    makeInlineSource(f.value());
            }
            continue;
        case tagDATE: {
            TDate recorded;
            if (!f.takePlainDate(recorded))
                recorded.SetGEDstr(f.valueView());
            cit->SetRecordingdate(recorded);
            continue;
        }
        case tagEVEN:
            cit->eventcode = eventcodefromFileTag(f.valueView().trimmed());
            // The text is kept only for an event without a code, since a known one can be told
            // from eventcode.
            cit->SetEventtext(cit->eventcode == evNONE ? f.trimmedValue() : QString());
            continue;
        case tanFOOT:
            cit->NeedText().append(QStringLiteral("Footnote: ") + f.value());
            continue;
        case tagNOTE:
            if (inlineSource) {
                // One producer puts the real title into a NOTE. It replaces the title while that
                // is still the single line from the SOUR line, equal to Abbr; Abbr keeps the old
                // text, so the next NOTE normally no longer matches and is read as a note.
                if (f.producerId().startsWith(QLatin1String("Pro-S-Ahn")) && inlineSource->title.size() == 1
                    && inlineSource->title.first() == inlineSource->Abbr)
                    inlineSource->title = QStringList{f.value()};
                else
                    ReadNote(f, TNoteOwner{inlineSource, nullptr, &inlineSource->xrec->HASHnotes});
            } else {
                ReadNote(f, TNoteOwner{cit.get(), nullptr, &cit->HASHnotes()});
            }
            continue;
        case tagOBJE: {
            TMediaLink link;
            // The medium and its notes go to the inline source if there is one, since it was
            // written in place of a source record; otherwise to the citation.
            link.record = inlineSource ? static_cast<TRecordWithNotes*>(inlineSource) : cit.get();
            const QByteArray id = ReadMultimedia(f, &link);
            auto& media = inlineSource ? inlineSource->xrec->HASHmultimedias : cit->HASHmultimedias();
            const pStringHashTableEntry entry =
                MultimediaIdEntry(std::string_view(id.constData(), std::size_t(id.size())));
            // The primary medium is the first in the list; there is no other mark for it here.
            if (link.primary)
                media.insert(media.begin(), entry);
            else
                media.push_back(entry);
            auto& notes = inlineSource ? inlineSource->xrec->HASHnotes : cit->HASHnotes();
            notes.insert(notes.end(), link.noteIds.begin(), link.noteIds.end());
            continue;
        }
        case tanORI:
        case tagTEXT:
            cit->NeedText().append(f.value());
            continue;
        case tagPAGE:
            // Pages repeat throughout a file ("p. 12"): equal ones share one string.
            cit->page = f.shared(f.valueWithConcView()).text();
            continue;
        case tagQUAY: {
            // 0 is a quality of its own ("unreliable"); a value that is no number gives none.
            bool ok = false;
            const int q = f.valueView().trimmed().toInt(&ok);
            // A negative number counts as no quality too.
            cit->Quality = ok && q >= 0 ? q : TSourceCit::QualityNone;
            if (cit->Quality == 1 || cit->Quality == 3)
                FAMtree->GEDSource.hasQUAY1or3 = true;
            continue;
        }
        case tagROLE: {
            const QString role = f.trimmedValue().toUpper();
            static const std::pair<const char*, TSourceCitRole> roles[] = {
                {"CHIL", scrCHIL}, {"HUSB", scrHUSB}, {"WIFE", scrWIFE},
                {"MOTH", scrMOTH}, {"FATH", scrFATH}, {"SPOU", scrSPOU},
            };
            cit->role = scrOther;
            for (const auto& [word, code] : roles)
                if (role == QLatin1String(word))
                    cit->role = code;
            // A role outside the list is kept as text, without the parentheses around a free
            // description: "(Witness)" becomes "Witness". The comparison above ignores case, but
            // the text keeps its spelling.
            if (cit->role == scrOther) {
                QString text = f.trimmedValue();
                if (text.startsWith(u'(') && text.endsWith(u')'))
                    text = text.mid(1, text.size() - 2).trimmed();
                cit->SetRolestring(text);
            }
            continue;
        }
        case tagSTAT:
            if (inlineSource)
                inlineSource->Abbr += QStringLiteral(" (") + f.trimmedValue() + u')';
            else
                f.GEDCOMerror(2, QStringLiteral("SOURce Citation-Tag unknown:"), true, cit.get());
            continue;
        case tanZUS:
            // The addition goes in front of the page: "Vol. 3" and "12" give "Vol. 3 12". Trimming
            // removes the extra blank when either is empty.
            cit->page = (f.value() + u' ' + cit->page).trimmed();
            continue;
        default:
            break;
        }
        if (f.keyIs("RIN") && f.value().startsWith(QLatin1String("MH:")))
            continue;
        if (inlineSource)
            f.GEDCOMerror(2, QStringLiteral("SOURce Tag unknown:"), true, inlineSource);
        else
            f.GEDCOMerror(2, QStringLiteral("SOURce Citation Tag unknown:"), true, cit.get());
    }
    return cit;
}

// ---- Media --------------------------------------------------------------------------------

namespace {

// The kind of a file from its name: the extension in upper case, or the last three
// characters of a name without one.
QString formatFromFilename(const QString& filename)
{
    // A dot counts only behind the last slash of either kind: "photo.jpeg" gives "JPEG", but in
    // "scans.d/photo" the dot belongs to the folder and the last three letters give "OTO".
    const qsizetype slash = std::max(filename.lastIndexOf(u'/'), filename.lastIndexOf(u'\\'));
    const qsizetype dot = filename.lastIndexOf(u'.');
    const QString kind = dot > slash ? filename.mid(dot + 1) : filename.right(3);
    return kind.toUpper();
}

} // namespace

// Reads a medium record (level 0), a link to one, or a medium described in place, and answers its
// id in all three cases. For a link no medium is made. What concerns the linking record, the
// primary mark and note ids, goes back through link, which may be nullptr for a record.
QByteArray ReadMultimedia(TGedcomReader& f, TMediaLink* link)
{
    f.UNGETline();
    f.GETline();
    const int start = f.level();
    TMultimedia* medium = nullptr;
    QByteArray id;
    if (start == 0) {
        id = toBytes(f.recordId());
        medium = new TMultimedia(id);
    } else if (IsPointerValue(f.valueView())) {
        id = toBytes(stripATs(f.rawValue()));
    } else {
        id = QByteArrayLiteral("INLINEOBJECT") + QByteArray::number(f.ObjeInlineNumber++);
        medium = new TMultimedia(id);
    }

    // A flag rather than a look at the file name, so that a first FILE line without value still
    // counts as the first.
    bool haveFile = false;
    // The further file whose FORM and TITL lines are being read, or nullptr.
    TMultimediaFile* moreFile = nullptr;
    // The REFN line whose TYPE may follow, or nullptr.
    TUserReferenceNumber* userNumber = nullptr;
    forEachLineBelow(f, start, [&] {
        // Tested before the check for a medium, as both links and inline media can carry the mark;
        // a medium record cannot, having no record that links it.
        if (start > 0 && f.level() == start + 1 && f.keyIs("_PRIM")) {
            // The medium is the primary one of the record that links it.
            const QString flag = f.trimmedValue();
            if (flag == QLatin1String("Y") && link)
                link->primary = true;
            else if (flag != QLatin1String("N"))
                f.GEDCOMerror(2, QStringLiteral("OBJE-Tag unknown:"), true, link ? link->record : nullptr);
            return;
        }
        if (!medium) {
            // A link to a medium record: its notes are the linking record's; a line that
            // has no place on a link (a title, a cut-out) is logged and kept as a note there.
            if (link && link->record && (f.tag() == tagNOTE || f.tag() == tagCOMM))
                ReadNote(f, TNoteOwner{link->record, nullptr, &link->noteIds});
            else
                f.GEDCOMerror(2, QStringLiteral("OBJE-Tag unknown:"), true, link ? link->record : nullptr);
            return;
        }
        // The next line directly below the medium ends the further file and the REFN line. This
        // comes before the two tests below, or a TITL of the medium could go to a file. A FILE
        // line sets moreFile itself.
        if (f.level() == start + 1 && f.tag() != tagFILE)
            moreFile = nullptr;
        if (f.level() == start + 1)
            userNumber = nullptr;
        if (userNumber && f.level() == start + 2 && (f.tag() == tagTYPE || f.tag() == tanTYPE)) {
            userNumber->reftype = f.trimmedValue();
            return;
        }
        // The same tags below the first file are not caught here and go to the medium, just as
        // when they stand directly below OBJE.
        if (moreFile && f.level() == start + 2 && (f.tag() == tagFORM || f.tag() == tagTITL)) {
            if (f.tag() == tagFORM)
                moreFile->format = f.trimmedValue().toUpper();
            else
                moreFile->title = f.value();
            return;
        }
        switch (f.tag()) {
        case tagCHAN:
            medium->Modification = READchange(f);
            return;
        case tanCREA:
            medium->Creation = READchange(f);
            return;
        case tagFILE: {
            const QString v = f.value();
            // A doubled backslash at the very start is a network path and stays.
            const QString name = v.left(1) + v.mid(1).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            if (haveFile) {
                // Further files of the medium are kept beside the first, with their own
                // FORM and TITL lines.
                auto& files = medium->NeedExtra().morefiles;
                files.push_back(TMultimediaFile{name, QString(), QString()});
                // Set again after each push_back, which may move the files already in the list.
                moreFile = &files.back();
            } else {
                haveFile = true;
                medium->filename = name;
            }
            return;
        }
        case tagNOTE:
        case tagCOMM: {
            // Pointer ids wait for the passes after reading; an inline note is the medium's
            // at once.
            TMultimediaExtra& extra = medium->NeedExtra();
            // The owner has no record, so the note reader attaches nothing; the note is added
            // here, and only if it was not dropped as empty.
            if (TNote* note = ReadNote(f, TNoteOwner{nullptr, nullptr, &extra.HASHnotes}))
                medium->AddNote(note);
            return;
        }
        case tagFORM:
            medium->format = f.trimmedValue().toUpper();
            return;
        case tagMEDI:
            medium->mediatype = StringToMediaType(f.value().toUpper());
            return;
        case tagTITL:
            medium->title = f.value();
            return;
        case tagREFN: {
            auto number = std::make_unique<TUserReferenceNumber>(f.trimmedValue(), QString());
            // The pointer is taken before the move and serves the TYPE line one level deeper.
            userNumber = number.get();
            allocateOnUse(medium->ReferenceNumbers).items.push_back(std::move(number));
            return;
        }
        case tagRIN:
            if (f.value().startsWith(QLatin1String("MH:")))
                return;
            allocateOnUse(medium->ReferenceNumbers)
                .items.push_back(std::make_unique<TReferenceNumber>(rnRIN, f.trimmedValue()));
            return;
        case tagTYPE:
        case tanTYPE: {
            // A TYPE that belongs to no REFN line. The two values for photos are passed over; any
            // other is reported and may come back as a note to keep.
            const QString type = f.value().toUpper();
            if (type != QLatin1String("PHOTO") && type != QLatin1String("PHOTO DOCUMENT"))
                if (TNote* kept = f.GEDCOMerror(2, QStringLiteral("OBJE-Tag unknown:"), true, nullptr))
                    medium->AddNote(kept);
            return;
        }
        default:
            break;
        }
        if ((f.keyIs("_PHOTO_RIN") || f.keyIs("RIN")) && f.value().startsWith(QLatin1String("MH:")))
            return;
        if (f.keyIs("_FILESIZE") || (f.keyIs("_SENS") && f.trimmedValue() == QLatin1String("N")))
            return;
        // A line the medium has no field for (a 5.5 BLOB, a producer's tag) becomes a note of
        // the medium when the user wants such lines kept, not a note nothing links to.
        if (TNote* kept = f.GEDCOMerror(2, QStringLiteral("OBJE-Tag unknown:"), true, nullptr))
            medium->AddNote(kept);
    });

    if (medium) {
        // Done after all lines, since FORM may come after FILE. The file name decides only when no
        // FORM did, and JPEG is changed last so that "photo.jpeg" and FORM jpeg both end as "JPG".
        if (medium->format.isEmpty())
            medium->format = formatFromFilename(medium->filename);
        if (medium->format == QLatin1String("JPEG"))
            medium->format = QStringLiteral("JPG");
    }
    return id;
}

} // namespace tuvo
