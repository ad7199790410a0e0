/*
 * Turns one model object at a time into its GEDCOM record: a level 0 line, then the details
 * beneath it in a fixed order, sent line by line to the output held in the write context. The
 * context also carries the choices of this write, says which objects take part in it and gives the
 * ids that pointers use. Lines go out as they are made, so a failure halfway leaves the earlier
 * lines of the record in the output. Except for the submitter, each record body runs inside a
 * wrapper that turns such a failure into one message naming the record. The small helpers write
 * details that several record kinds share, and a deeper line belongs to the line written just
 * before it, so calls must not be moved between a line and its details.
 */
#include "gedcom/WriteRecords.h"

#include "gedcom/FieldValues.h"
#include "gedcom/WriteSubstructures.h"
#include "model/Date.h"
#include "model/Event.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/LifeSpan.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Name.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "model/Submitter.h"
#include "model/Task.h"
#include "model/WallClock.h"
#include "platform/TextRoutines.h"

#include <QVarLengthArray>

#include <algorithm>
#include <exception>

namespace tuvo {

namespace {

using L1 = QLatin1StringView;

// Ids are held as bytes, while the list form of WriteLines takes its tag as UTF-16; the note
// record needs this to put id and tag together.
QString latin1(const QByteArray& id)
{
    return QString::fromLatin1(id);
}

// Each start text ends in a blank because errorText sets the opening quote directly after it. The
// two constants are shared by the record writers and RecordWriteErrorText, so both give the same
// wording.
constexpr const char* kIndividualError = "Error writing individual record for ";
constexpr const char* kFamilyError = "Error writing family record for ";

// With the name "X" and the reason "disk full", a family's message reads: Error writing family
// record for "X" :disk full.
QString errorText(const char* startText, const QString& name, const QString& reason)
{
    return QLatin1String(startText) + u'"' + name + QStringLiteral("\" :") + reason;
}

// Runs one record's writer; a failure becomes the record's error message.
template <typename Fn> void guarded(const char* startText, const std::function<QString()>& name, Fn&& write)
{
    // The name comes in as a function so that it is only put together after a failure; for the
    // many records that succeed it costs no text building.
    QString reason;
    try {
        write();
        return;
    } catch (const EGedcomWriteError& e) {
        // This type must be caught before std::exception, its base. Its text was stored as UTF-8
        // and text() decodes it that way, while the messages of other exceptions are read in the
        // system's 8-bit encoding.
        reason = e.text();
    } catch (const std::exception& e) {
        reason = QString::fromLocal8Bit(e.what());
    } catch (...) {
        reason = QStringLiteral("unknown error");
    }
    // Thrown after the try block, so that all three kinds of failure share one way out and the
    // caller has to handle only EGedcomWriteError.
    throw EGedcomWriteError(errorText(startText, name(), reason));
}

// The record's numbers are walked once per kind, not once per number.
void writeUIDs(TGedcomWriteContext& ctx, const TRecord& record)
{
    const TReferenceNumbers* numbers = record.ReferenceNumbers();
    if (!numbers)
        return;
    // One buffer serves all the numbers: each is written out before the next overwrites it. It
    // needs no closing zero, since the length is passed along.
    char hex[kUIDHexChars];
    for (const auto& number : numbers->items) {
        if (number->refclass == rnUID) {
            // The class mark alone justifies the static_cast: an item marked rnUID has to be a
            // TUIDReferenceNumber.
            FormatUIDHex(hex, static_cast<const TUIDReferenceNumber*>(number.get())->UID);
            ctx.f.WriteLineAscii(1, L1("_UID"), QByteArrayView(hex, kUIDHexChars));
        }
    }
}

// Writes at most one number of the given class. The first match ends the search even when its text
// is empty, so a second number of that class is not looked at.
void writeNumber(TGedcomWriteContext& ctx, const TRecord& record, TReferenceNumberClass cls, L1 tag)
{
    const TReferenceNumbers* numbers = record.ReferenceNumbers();
    if (!numbers)
        return;
    for (const auto& number : numbers->items) {
        if (number->refclass == cls) {
            if (!number->refnumber.isEmpty())
                ctx.f.WriteLine(1, tag, number->refnumber);
            return;
        }
    }
}

// A medium's automated record id and its user reference numbers with their types.
void writeReferenceNumbers(TGedcomWriteContext& ctx, const TReferenceNumbers* numbers)
{
    // Unlike writeREFNs this takes the list itself, and it keeps the list's order, so RIN and REFN
    // lines may alternate. What is not a RIN counts as a user number by its object type, not by
    // its class mark.
    if (!numbers)
        return;
    for (const auto& number : numbers->items) {
        if (number->refclass == rnRIN) {
            ctx.f.WriteLine(1, L1("RIN"), number->refnumber);
        } else if (const auto* user = dynamic_cast<const TUserReferenceNumber*>(number.get())) {
            ctx.f.WriteLine(1, L1("REFN"), user->refnumber);
            if (!user->reftype.isEmpty())
                ctx.f.WriteLine(2, L1("TYPE"), user->reftype);
        }
    }
}

// Writes all the user numbers, not just the first as writeNumber does.
void writeREFNs(TGedcomWriteContext& ctx, const TRecord& record)
{
    const TReferenceNumbers* numbers = record.ReferenceNumbers();
    if (!numbers)
        return;
    for (const auto& number : numbers->items) {
        if (number->refclass != rnREFN)
            continue;
        ctx.f.WriteLine(1, L1("REFN"), number->refnumber);
        // The class mark does not promise the type that holds reftype, so the cast is checked.
        // TYPE has to follow its own REFN line at once, or it would describe another number.
        if (const auto* user = dynamic_cast<const TUserReferenceNumber*>(number.get());
            user && !user->reftype.isEmpty())
            ctx.f.WriteLine(2, L1("TYPE"), user->reftype);
    }
}

// A template because the callers hand over different list types; null means no notes. Notes left
// out of this write are skipped, so that no pointer leads to a record the file does not have.
template <typename List> void writeNotes(TGedcomWriteContext& ctx, const List* notes)
{
    if (!notes)
        return;
    for (const TNote* note : *notes)
        if (ctx.isWritten(note))
            ctx.f.WriteLineAscii(1, L1("NOTE"), ctx.idOf(note));
}

void writeMedia(TGedcomWriteContext& ctx, const TMultimedias* media)
{
    if (!media)
        return;
    for (const TMultimedia* medium : *media)
        if (ctx.isWritten(medium))
            ctx.f.WriteLineAscii(1, L1("OBJE"), ctx.idOf(medium));
}

// The person's first medium is the picture of the person where the file named it so.
void writePersonMedia(TGedcomWriteContext& ctx, const TIndividual& person)
{
    const TMultimedias* media = person.Media();
    if (!media)
        return;
    // Stays true until a medium has been written; media left out of the file do not use it up.
    bool first = true;
    for (const TMultimedia* medium : *media) {
        if (!ctx.isWritten(medium))
            continue;
        const QByteArray id = ctx.idOf(medium);
        // For the first written medium, photoNone gives OBJE alone, photoOnly gives _PHOTO alone,
        // and any other value gives both lines with the same id. Later media get OBJE in all
        // cases.
        if (!first || person.photoLine != TIndividual::photoOnly)
            ctx.f.WriteLineAscii(1, L1("OBJE"), id);
        if (first && person.photoLine != TIndividual::photoNone)
            ctx.f.WriteLineAscii(1, L1("_PHOTO"), id);
        first = false;
    }
}

void writeCoordinates(TGedcomWriteContext& ctx, int indent, double latitude, double longitude)
{
    // -1000 marks a coordinate that is not known; 0 cannot, being a real place on the equator or
    // the prime meridian. With only a latitude known, the result is MAP with a single LATI line
    // below it, and with neither there is no MAP line at all.
    const bool hasLatitude = latitude != -1000.0;
    const bool hasLongitude = longitude != -1000.0;
    if (!hasLatitude && !hasLongitude)
        return;
    ctx.f.WriteLine(indent, L1("MAP"));
    if (hasLatitude)
        ctx.f.WriteLine(indent + 1, L1("LATI"), degtoged(latitude, true));
    if (hasLongitude)
        ctx.f.WriteLine(indent + 1, L1("LONG"), degtoged(longitude, false));
}

// A record's events in the order they were read or entered (their entry numbers), not in
// the date order the tree keeps them in: dates that cannot be compared (undated events
// compare equal to every other) would let each save and read move them somewhere else.
void writeEvents(TGedcomWriteContext& ctx, const TRecordWithEvents& record)
{
    // Up to 16 events fit on the stack, so most likely sizes need no heap memory. The array holds
    // pointers only; the events stay with the record and its own order is not touched.
    QVarLengthArray<TEvent*, 16> events;
    for (int i = 0; i < record.EventCount(); ++i) {
        TEvent* event = record.GetEvent(i);
        if (event->code != evWITN && ctx.isWritten(event))
            events.append(event);
    }
    // Entry numbers need not differ: the stable sort leaves events with equal numbers in the order
    // GetEvent gave them, so the result does not change from one write to the next.
    const auto byEntry = [](const TEvent* a, const TEvent* b) { return a->entrynum < b->entrynum; };
    // Events read from a file are in order already: no sorting buffer for them.
    if (!std::is_sorted(events.begin(), events.end(), byEntry))
        std::stable_sort(events.begin(), events.end(), byEntry);
    for (TEvent* event : events)
        WriteEvent(ctx, 1, *event);
}

// The stamp's fields as a date-time that never goes through the time zone.
QDateTime wallClockFields(TDateTime stamp)
{
    // UTC serves only as a zone without clock changes. In local time, 02:30 in the night the
    // clocks go forward may not exist, and the date-time would not keep it as it stands.
    const TWallClock clock = TDateTimeToWallClock(stamp);
    return QDateTime(clock.date, clock.time, Qt::UTC);
}

void writeChangeStamp(TGedcomWriteContext& ctx, TDateTime modification)
{
    // A stamp of 0 means that no change time is known, and then no CHAN line is written either.
    if (modification == 0)
        return;
    const TWallClock clock = TDateTimeToWallClock(modification);
    ctx.f.WriteLine(1, L1("CHAN"));
    if (clock.date.isValid() && clock.time.isValid()) {
        // Most records carry a stamp: its texts are made without a date-time object.
        int year = 0, month = 0, day = 0;
        clock.date.getDate(&year, &month, &day);
        // The same buffer takes the date and then the time, so it must be large enough for both.
        // That works because the DATE line has been copied to the output before the time
        // overwrites the text.
        char text[kGEDdateChars];
        ctx.f.WriteLineAscii(2, L1("DATE"),
                             QByteArrayView(text, FormatSimpleDate(text, day, month, year, calGregorian, false, false)));
        ctx.f.WriteLineAscii(3, L1("TIME"), QByteArrayView(text, FormatGEDtime(text, clock.time)));
        return;
    }
    // Reached only when the date or the time is invalid; the general formatting functions then
    // decide what text stands on the two lines.
    const QDateTime when(clock.date, clock.time, Qt::UTC);
    ctx.f.WriteLine(2, L1("DATE"), DateTimeToGEDdate(when));
    ctx.f.WriteLine(3, L1("TIME"), DateTimeToGEDtime(when));
}

void writePedigree(TGedcomWriteContext& ctx, TChildRelation father, TChildRelation mother)
{
    // Must be called right after the FAMC line, whose details these level 2 lines are. Equal
    // relations are put in one standard line where there is a word for it: adoptive on both sides
    // gives "PEDI adopted". Differing ones get a line for each side: genetic father and foster
    // mother give "_FREL BIRTH" and "_MREL FOSTER".
    if (father == mother) {
        switch (father) {
        case csUnknown:
            return;
        case csGenetic:
            ctx.f.WriteLine(2, L1("PEDI birth"));
            return;
        case csAdoptive:
            ctx.f.WriteLine(2, L1("PEDI adopted"));
            return;
        case csFoster:
            ctx.f.WriteLine(2, L1("PEDI foster"));
            return;
        case csUnsecured:
            ctx.f.WriteLine(2, L1("STAT challenged"));
            return;
        // Equal relations without a word of their own above, such as csStep on both sides, go on
        // to the two separate lines: "_FREL STEP" and "_MREL STEP".
        default:
            break;
        }
    }
    // An unknown side is written with the family's CHIL line, where readers take it.
    if (father != csUnknown)
        ctx.f.WriteLine(2, L1("_FREL"), QString(ChildRelStr(father)));
    if (mother != csUnknown)
        ctx.f.WriteLine(2, L1("_MREL"), QString(ChildRelStr(mother)));
}

void writeNameWithVariants(TGedcomWriteContext& ctx, const TName& name, bool allData)
{
    // The variants stand at level 2 and so belong to the NAME line just written. rare() is null
    // for a name that has no such additional data.
    WriteName(ctx, 1, L1("NAME"), name, allData);
    if (!name.rare())
        return;
    if (const TNames* romanized = name.rare()->FRomanized.get())
        for (const auto& variant : *romanized)
            WriteName(ctx, 2, L1("ROMN"), *variant, allData);
    if (const TNames* phonetic = name.rare()->FPhonetic.get())
        for (const auto& variant : *phonetic)
            WriteName(ctx, 2, L1("FONE"), *variant, allData);
}

// The person's associations (ASSO with its RELA and citations) and alias links (ALIA),
// each only when the other person is written.
void writeAssociations(TGedcomWriteContext& ctx, const TIndividual& person)
{
    for (int i = 0; i < person.AssociationCount(); ++i) {
        const TAssociation* link = person.Association(i);
        if (!link->indi || !ctx.isWritten(link->indi))
            continue;
        const QByteArray id = ctx.idOf(link->indi);
        // An empty id would leave an ASSO or ALIA line that points nowhere, so the link is dropped
        // together with its details.
        if (id.isEmpty())
            continue;
        // An alias is a bare pointer: a relation text or citations held by such a link are not
        // written.
        if (link->kind == TAssociation::asAlias) {
            ctx.f.WriteLineAscii(1, L1("ALIA"), id);
            continue;
        }
        ctx.f.WriteLineAscii(1, L1("ASSO"), id);
        if (!link->relation.trimmed().isEmpty())
            ctx.f.WriteWhole(2, L1("RELA"), link->relation);
        WriteSourceCits(ctx, 2, link->sourceCits.list());
    }
}

// The words of a call number's media type (MEDI).
QString SourceMediaTypeWord(TSourceMediaType type)
{
    // Indexed by the number of the enum value, so the order here must follow TSourceMediaType:
    // value 2 gives "BOOK". A new enum value needs its word at the same place; a value beyond the
    // table gives an empty text.
    static const char* const words[] = {"",          "AUDIO", "BOOK",      "CARD",       "ELECTRONIC",
                                        "FICHE",     "FILM",  "MAGAZINE",  "MANUSCRIPT", "MAP",
                                        "NEWSPAPER", "PHOTO", "TOMBSTONE", "VIDEO"};
    return type < std::size(words) ? QString::fromLatin1(words[type]) : QString();
}

// A repository that holds the source, with the source's call numbers there.
void writeRepositoryLink(TGedcomWriteContext& ctx, const TRepository* repository,
                         const TSourceCallNumbers* numbers)
{
    if (!repository || !ctx.isWritten(repository))
        return;
    ctx.f.WriteLineAscii(1, L1("REPO"), ctx.idOf(repository));
    if (!numbers)
        return;
    // The notes belong to the repository link, not to a call number, and so come at level 2 before
    // the first CALN line.
    for (const QStringList& note : numbers->notes)
        ctx.f.WriteLines(2, u"NOTE", &note);
    for (const auto& call : numbers->items) {
        ctx.f.WriteWhole(2, L1("CALN"), call->number);
        // The wording kept in mediumText is used as long as it still stands for the current media
        // type, whatever its upper or lower case. Once mediatype has been set to something else,
        // the text no longer matches and the table's word takes its place.
        if (!call->mediumText.isEmpty() && StringToMediaType(call->mediumText.toUpper()) == call->mediatype)
            ctx.f.WriteLine(3, L1("MEDI"), call->mediumText);
        else if (call->mediatype != smtUnknown)
            ctx.f.WriteLine(3, L1("MEDI"), SourceMediaTypeWord(call->mediatype));
    }
}

// A text whose lines are all blank, which the list form leaves out: the tag and its
// continuation lines bare, as the file had them, so that an empty value stays.
void writeBlankLines(TGedcomWriteContext& ctx, QLatin1StringView tag, const QStringList& lines)
{
    // Three empty lines under TITL give "1 TITL", "2 CONT", "2 CONT". An empty list gives no line
    // at all.
    for (qsizetype i = 0; i < lines.size(); ++i)
        ctx.f.WriteWhole(i == 0 ? 1 : 2, i == 0 ? tag : L1("CONT"), lines[i]);
}

} // namespace

// Builds the message that guarded would make for this person, for code that meets a failure
// outside the record's writer.
QString RecordWriteErrorText(const TIndividual& person, const QString& reason)
{
    return errorText(kIndividualError, getnamefirstlast(&person), reason);
}

QString RecordWriteErrorText(const TFamily& family, const QString& reason)
{
    return errorText(kFamilyError, FamilyNames(&family), reason);
}

// These words go into the file as values of _FREL and _MREL, so changing one changes the file
// format. writePedigree leaves csUnknown out beforehand and so does not write the "?" for it.
QLatin1StringView ChildRelStr(TChildRelation relation)
{
    switch (relation) {
    case csGenetic:
        return L1("BIRTH");
    case csAdoptive:
        return L1("ADOPTED");
    case csFoster:
        return L1("FOSTER");
    case csStep:
        return L1("STEP");
    case csUnsecured:
        return L1("UNCERTAIN");
    default:
        return L1("?");
    }
}

void WriteIndividualRecord(TGedcomWriteContext& ctx, TIndividual& person)
{
    guarded(
        kIndividualError, [&] { return getnamefirstlast(&person); },
        [&] {
            TGedcomOutput& f = ctx.f;
            // This is why the person is not const: a missing UID is created in the model itself,
            // before the first line, so that later writes of the same data give the same UID.
            if (person.UIDCount() == 0)
                person.CreateUID();
            // False only for a living person while reduceliving is set. Such a record keeps just
            // the first name, has no associations, and shows the sex only with
            // keepfirstnameandsex.
            const bool allData = !(ctx.reduceliving && living(&person));
            f.WriteRecordLine(ctx.idOf(&person), L1("INDI"));
            writeUIDs(ctx, person);
            // Name 0 is written in any case; WriteName also gets allData and so can shorten that
            // name itself.
            for (int i = 0; i < person.NameCount(); ++i) {
                if (i > 0 && !allData)
                    break;
                writeNameWithVariants(ctx, *person.NameGet(i), allData);
            }
            if (allData && person.DistinctFromIfAny()) {
                // Each person known to be someone else becomes an association with a fixed
                // relation text. The exact words DISTINCT_FROM are what sets these apart from the
                // ordinary associations written next.
                for (const TIndividual* other : *person.DistinctFromIfAny()) {
                    if (!ctx.isWritten(other))
                        continue;
                    const QByteArray id = ctx.idOf(other);
                    if (id.isEmpty())
                        continue;
                    f.WriteLineAscii(1, L1("ASSO"), id);
                    f.WriteLine(2, L1("RELA DISTINCT_FROM"));
                }
            }
            if (allData)
                writeAssociations(ctx, person);
            writeNumber(ctx, person, rnAFN, L1("AFN"));
            writeNumber(ctx, person, rnRIN, L1("RIN"));
            writeNumber(ctx, person, rnRFN, L1("RFN"));
            writeREFNs(ctx, person);
            WriteRestriction(ctx, 1, person.restriction);
            // Three cases: a known sex gives F or M; an unknown one that was expressly stated
            // gives U; an unknown one that was never stated gives no line, so that the difference
            // is kept in the file.
            if ((allData || ctx.keepfirstnameandsex) && person.Fsex != sexunknown)
                f.WriteLine(1, person.Fsex == female ? L1("SEX F") : L1("SEX M"));
            else if ((allData || ctx.keepfirstnameandsex) && person.SexStatedUnknown())
                f.WriteLine(1, L1("SEX U"));
            // The index i also selects the relations to father and mother, so it has to count
            // skipped families too.
            for (int i = 0; i < person.ChildOfFamilies.count(); ++i) {
                const TFamily* family = person.ChildOfFamilies.Items(i);
                if (!ctx.isWritten(family))
                    continue;
                ctx.writePointer(1, L1("FAMC"), family);
                writePedigree(ctx, person.getfatherrel(i), person.getmotherrel(i));
            }
            for (int i = 0; i < person.MarriageCount(); ++i)
                ctx.writePointer(1, L1("FAMS"), person.GetMarriage(i));
            WriteSourceCits(ctx, 1, person.SourceCits());
            writeNotes(ctx, person.Notes());
            writePersonMedia(ctx, person);
            writeEvents(ctx, person);
            writeChangeStamp(ctx, person.Modification());
        });
}

void WriteFamilyRecord(TGedcomWriteContext& ctx, TFamily& family)
{
    guarded(
        kFamilyError, [&] { return FamilyNames(&family); },
        [&] {
            TGedcomOutput& f = ctx.f;
            f.WriteRecordLine(ctx.familyNumbers.prefix(), ctx.familyNumbers.number(&family), L1("FAM"));
            writeUIDs(ctx, family);
            writeNumber(ctx, family, rnRIN, L1("RIN"));
            writeREFNs(ctx, family);
            WriteRestriction(ctx, 1, family.restriction);
            ctx.writePointer(1, L1("HUSB"), family.Husband);
            ctx.writePointer(1, L1("WIFE"), family.Wife);
            // Only these two states need a line of their own. Married and divorced are told by the
            // events, or by the "Y" lines further down.
            if (family.MarriageStatus == msUnmarried)
                f.WriteLine(1, L1("_STAT NOT MARRIED"));
            else if (family.MarriageStatus == msUnsecured)
                f.WriteLine(1, L1("_STAT UNCERTAIN"));
            for (int i = 0; i < family.Children.count(); ++i) {
                ctx.writePointer(1, L1("CHIL"), family.Children.Entry(i)->indi);
            }
            writeEvents(ctx, family);
            // A divorce on record already says the couple married: "MARR Y" there would come
            // back as a marriage event the file never had.
            const bool divorceSaysIt = family.MarriageStatus == msDivorced && family.FindPrimary(evDIV);
            const bool married = family.MarriageStatus == msMarried || family.MarriageStatus == msDivorced;
            if (married && !divorceSaysIt && !family.FindPrimary(evMARR))
                f.WriteLine(1, L1("MARR Y"));
            if (family.MarriageStatus == msDivorced && !family.FindPrimary(evDIV))
                f.WriteLine(1, L1("DIV Y"));
            WriteSourceCits(ctx, 1, family.SourceCits());
            writeNotes(ctx, family.Notes());
            writeMedia(ctx, family.Media());
        });
}

void WriteNoteRecord(TGedcomWriteContext& ctx, const TNote& note)
{
    // A note has no title, so the message names it by the first 30 characters of its text, with
    // its lines joined by blanks.
    guarded(
        "Error writing note record ", [&] { return note.Text.join(u' ').left(30); },
        [&] {
            TGedcomOutput& f = ctx.f;
            // Id and tag travel together as the start tag, so the note's first line of text lands
            // on the record's own level 0 line and the others on CONT lines below.
            const QString tag = latin1(ctx.idOf(&note)) + QStringLiteral(" NOTE");
            bool blank = true;
            for (const QString& line : note.Text)
                if (!line.trimmed().isEmpty()) {
                    blank = false;
                    break;
                }
            // A line that begins with an at-sign (after blanks) has it doubled, so that it is
            // not taken for a pointer and reads back as it is.
            const bool atSign = std::any_of(note.Text.begin(), note.Text.end(),
                                            [](const QString& line) { return BeginsWithAtSign(line); });
            // WriteLines writes nothing for a blank text. Without this bare line the record would
            // have no start, and the level 1 lines that follow would fall to the record before it.
            if (blank) {
                // The text is copied only where a line has to change; the note itself is const and
                // keeps its text, and all other notes are written without a copy.
                f.WriteLine(0, tag);
            } else if (note.restriction == resConfidential || atSign) {
                QStringList text = note.Text;
                const bool confidential = note.restriction == resConfidential;
                // The mark of a confidential note stands before the first line's text.
                for (qsizetype i = confidential ? 1 : 0; i < text.size(); ++i)
                    text[i] = EscapedValue(text[i]);
                if (confidential)
                    text.first().prepend(u'~');
                f.WriteLines(0, tag, &text);
            } else {
                f.WriteLines(0, tag, &note.Text);
            }
            WriteSourceCits(ctx, 1, note.Citations.get());
            writeUIDs(ctx, note);
            writeNumber(ctx, note, rnRIN, L1("RIN"));
            writeREFNs(ctx, note);
        });
}

void WriteMediaRecord(TGedcomWriteContext& ctx, const TMultimedia& medium)
{
    guarded(
        "Error writing media record ", [&] { return medium.title; },
        [&] {
            TGedcomOutput& f = ctx.f;
            f.WriteRecordLine(medium.xref_id, L1("OBJE"));
            // The FILE line is written even with an empty name, because FORM and TITL at level 2
            // hang on it.
            f.WriteLine(1, L1("FILE"), ctx.exportfilename ? medium.exportfilename : medium.filename);
            // What the medium does not know is left out, not written as an empty line.
            if (!medium.format.isEmpty())
                f.WriteLine(2, L1("FORM"), medium.format);
            if (!medium.title.isEmpty())
                f.WriteLine(2, L1("TITL"), medium.title);
            writeReferenceNumbers(ctx, medium.ReferenceNumbers.get());
            // Further files and notes are held apart in an optional part. Each further file starts
            // a FILE structure of its own, so its FORM and TITL must stay in the same pass of the
            // loop.
            if (medium.extra) {
                for (const TMultimediaFile& file : medium.extra->morefiles) {
                    f.WriteWhole(1, L1("FILE"), file.filename);
                    if (!file.format.isEmpty())
                        f.WriteWhole(2, L1("FORM"), file.format);
                    if (!file.title.isEmpty())
                        f.WriteWhole(2, L1("TITL"), file.title);
                }
                writeNotes(ctx, &medium.extra->notes);
            }
        });
}

void WriteSourceRecord(TGedcomWriteContext& ctx, const TSource& source)
{
    guarded(
        "Error writing source record ", [&] { return source.Abbr; },
        [&] {
            TGedcomOutput& f = ctx.f;
            f.WriteRecordLine(ctx.idOf(&source), L1("SOUR"));
            writeNumber(ctx, source, rnRIN, L1("RIN"));
            writeREFNs(ctx, source);
            writeUIDs(ctx, source);
            if (!source.Abbr.isEmpty())
                f.WriteLines(1, L1("ABBR"), source.Abbr);
            f.WriteLines(1, u"AUTH", &source.Author);
            // DATA carries no value of its own, so the line appears only when at least one detail
            // will follow it.
            if (!source.DataAgency.isEmpty() || source.DataEvents.count() > 0 || !source.DataNotes.empty()) {
                f.WriteLine(1, L1("DATA"));
                const auto& entries = source.DataEvents.items;
                for (size_t i = 0; i < entries.size(); ++i) {
                    const TSourceEvent& recorded = *entries[i];
                    const QString period = recorded.dateperiod.GetGEDstr();
                    // Entries the file listed on one line stay on one line ("BIRT, CHR") while
                    // they share period and place.
                    QString events = QString::fromLatin1(EventCodeStr[recorded.eventcode]);
                    // The inner ++i also moves the outer loop on, so joined entries are not
                    // visited again. Say BIRT, CHR and DEAT share period and place, and only CHR
                    // is marked as listed with the one before: the lines are "EVEN BIRT, CHR" and
                    // then "EVEN DEAT". Each candidate is compared with the first entry of its
                    // group, whose period and place are the ones written.
                    while (i + 1 < entries.size() && entries[i + 1]->listedWithPrevious
                           && entries[i + 1]->dateperiod.GetGEDstr() == period
                           && entries[i + 1]->place.name == recorded.place.name)
                        events += QLatin1String(", ") + QLatin1String(EventCodeStr[entries[++i]->eventcode]);
                    f.WriteLine(2, L1("EVEN"), events);
                    if (!period.isEmpty())
                        f.WriteLine(3, L1("DATE"), period);
                    if (!recorded.place.name.isEmpty())
                        f.WriteLine(3, L1("PLAC"), recorded.place.name.text());
                }
                if (!source.DataAgency.isEmpty())
                    f.WriteLine(2, L1("AGNC"), source.DataAgency);
                for (const QStringList& note : source.DataNotes)
                    f.WriteLines(2, u"NOTE", &note);
            }
            f.WriteLines(1, u"PUBL", &source.PublicationFacts);
            // A blank title is replaced by the abbreviation, if there is one. Only without both
            // are the title's blank lines written bare, and a title with no lines then gives no
            // TITL at all.
            const bool titleBlank = TrimBlanksAndControls(source.title.join(QString())).isEmpty();
            if (!titleBlank)
                f.WriteLines(1, u"TITL", &source.title);
            else if (!source.Abbr.isEmpty())
                f.WriteLines(1, L1("TITL"), source.Abbr);
            else
                writeBlankLines(ctx, L1("TITL"), source.title);
            if (TrimBlanksAndControls(source.Text.join(QString())).isEmpty())
                writeBlankLines(ctx, L1("TEXT"), source.Text);
            else
                f.WriteLines(1, u"TEXT", &source.Text);
            // The first repository is held apart from the others and written before them, each
            // followed by its own call numbers.
            writeRepositoryLink(ctx, source.Repository, source.CallNumbers.get());
            if (source.MoreRepositories)
                for (const TSourceRepositoryLink& link : *source.MoreRepositories)
                    writeRepositoryLink(ctx, link.repository, link.CallNumbers.get());
            writeNotes(ctx, source.Notes());
            writeMedia(ctx, source.Media());
        });
}

void WriteRepositoryRecord(TGedcomWriteContext& ctx, const TRepository& repository)
{
    guarded(
        "Error writing repository record ", [&] { return repository.name; },
        [&] {
            TGedcomOutput& f = ctx.f;
            f.WriteRecordLine(ctx.idOf(&repository), L1("REPO"));
            writeUIDs(ctx, repository);
            writeNumber(ctx, repository, rnRIN, L1("RIN"));
            writeREFNs(ctx, repository);
            if (!repository.name.isEmpty())
                f.WriteLine(1, L1("NAME"), repository.name);
            WriteAddress(ctx, 1, repository.address.get());
            writeNotes(ctx, repository.Notes());
        });
}

void WriteLocationRecord(TGedcomWriteContext& ctx, const TLocation& place)
{
    guarded(
        "Error writing location record ", [&] { return place.name(); },
        [&] {
            TGedcomOutput& f = ctx.f;
            // The leading underscore marks a tag outside the GEDCOM standard; programs that do not
            // know it may pass over the whole record.
            f.WriteRecordLine(ctx.idOf(&place), L1("_LOC"));
            f.WriteLine(1, L1("NAME"), place.name());
            if (!place.zipcode.isEmpty())
                f.WriteLine(1, L1("POST"), place.zipcode);
            writeCoordinates(ctx, 1, place.latitude, place.longitude);
            WriteSourceCits(ctx, 1, place.SourceCits());
            writeNotes(ctx, place.Notes());
            writeMedia(ctx, place.Media());
        });
}

namespace {

// The id of the record a task was made for, when that record is written.
QByteArray subjectId(const TGedcomWriteContext& ctx, const TTask& task)
{
    // An empty result means that there is nothing to point to: no subject, one of another kind, or
    // a person left out of this write. TaskIsWritten and WriteTaskRecord both rely on that.
    if (const auto* person = dynamic_cast<const TIndividual*>(task.autocheckrec))
        return ctx.isWritten(person) ? ctx.idOf(person) : QByteArray();
    if (const auto* family = dynamic_cast<const TFamily*>(task.autocheckrec))
        return ctx.idOf(family);
    return {};
}

} // namespace

bool TaskIsWritten(const TGedcomWriteContext& ctx, const TTask& task)
{
    // A full write takes every task. Otherwise tasks made by hand are kept, and automatic ones
    // only when their subject has an id in the file. WriteTaskRecord does not ask this itself, so
    // its caller has to.
    return ctx.full || !task.automatic || !subjectId(ctx, task).isEmpty();
}

void WriteTaskRecord(TGedcomWriteContext& ctx, const TTask& task)
{
    guarded(
        "Error writing task record ", [&] { return task.title; },
        [&] {
            TGedcomOutput& f = ctx.f;
            // The line has no id, so no other record can point to a task.
            f.WriteLine(0, task.todoRecord ? L1("_TODO") : L1("_TASK"));
            writeUIDs(ctx, task);
            if (!task.title.isEmpty())
                f.WriteLine(1, L1("TITL"), task.title);
            if (!task.Description.isEmpty())
                f.WriteLines(1, u"TEXT", &task.Description);
            const QByteArray subject = subjectId(ctx, task);
            // In a full write an automatic task may lack a written subject; it then goes out
            // without the whole _AUTO group, as _REC would have nothing to name.
            if (task.automatic && !subject.isEmpty()) {
                f.WriteLine(1, L1("_AUTO"), QString::number(task.autochecknum));
                f.WriteLineAscii(2, L1("_REC"), subject);
                if (task.autotext)
                    f.WriteLine(2, L1("_AUTOTEXT 1"));
                if (task.autodelete)
                    f.WriteLine(2, L1("_AUTODELETE 1"));
            }
            // Progress 0 is left out, while the priority is written whatever its value.
            if (task.progress > 0)
                f.WriteLine(1, L1("_PERC"), QString::number(task.progress));
            f.WriteLine(1, L1("_PRIO"), QString::number(task.priority));
            if (task.Repository && ctx.isWritten(task.Repository))
                f.WriteLineAscii(1, L1("REPO"), ctx.idOf(task.Repository));
            // A date of 0 means none was set.
            if (task.date != 0)
                f.WriteLine(1, L1("DATE"), DateTimeToGEDdate(wallClockFields(task.date)));
            writeNotes(ctx, task.Notes());
            // The amount is narrowed to float and written with two decimals, so 12.5 becomes "_EXP
            // 12.50"; zero is left out.
            if (task.expenses != 0)
                f.WriteFloat(1, L1("_EXP"), float(task.expenses));
        });
}

void WriteSubmitterRecord(TGedcomWriteContext& ctx, const TSubmitter* submitter)
{
    TGedcomOutput& f = ctx.f;
    // The id is fixed, so a file can hold just one such record. It is written even without a
    // submitter, with "unknown" as its name, because GEDCOM requires a NAME here. Failures leave
    // this function unchanged, as it does not use guarded.
    f.WriteLine(0, L1("@SUBM@ SUBM"));
    if (!submitter || TrimBlanksAndControls(submitter->Name).isEmpty())
        f.WriteLine(1, L1("NAME unknown"));
    else
        f.WriteLine(1, L1("NAME"), submitter->Name);
    if (!submitter)
        return;
    WriteAddress(ctx, 1, submitter->address.get());
    // The reader keeps a submitter's languages, notes and media: written back, so that
    // saving does not lose them.
    if (submitter->languages)
        for (const QString& language : *submitter->languages)
            f.WriteLine(1, L1("LANG"), language);
    writeNotes(ctx, submitter->Notes());
    writeMedia(ctx, submitter->Media());
    writeNumber(ctx, *submitter, rnRIN, L1("RIN"));
    writeNumber(ctx, *submitter, rnRFN, L1("RFN"));
    writeUIDs(ctx, *submitter);
}

} // namespace tuvo
