#pragma once

#include "model/CompactList.h"
#include "model/EventCodes.h"
#include "model/RecordList.h"
#include "platform/AllocateOnUse.h"
#include "platform/UidSource.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The base chain of every genealogical record. Each level adds one kind of attachment:
// reference numbers and stamps, shared notes, shared media, owned citations, owned events.
// Every attachment list is allocated only when its first item arrives, so a record without
// attachments costs a few pointers.
namespace tuvo {

class TNote;
class TMultimedia;
class TSourceCit;
class TSource;
class TEvent;
class TNotes;
class TMultimedias;
class TSourceCits;
struct TEventDetails;
struct TRecordLists;

using TGedUID = UidBytes;
// Days since 30 Dec 1899, the fraction being the time of day (local time); 0 = none.
using TDateTime = double;

TDateTime DateTimeToTDateTime(const QDateTime& dt);
QDateTime TDateTimeToDateTime(TDateTime value);
// The current local time from the program's clock.
TDateTime NowDateTime();

// 36 upper-case hex digits: the 16 bytes, then the two check bytes.
QByteArray UIDToHex(const TGedUID& uid);
// The same text at `out`, which has room for kUIDHexChars.
inline constexpr int kUIDHexChars = 2 * (int(std::tuple_size_v<TGedUID>) + 2);
void FormatUIDHex(char* out, const TGedUID& uid);
// Every non-hex character is skipped; the first 32 digits give the bytes (missing bytes
// stay 0, an odd last digit is dropped); check bytes are neither needed nor verified.
TGedUID HexToUID(QByteArrayView text);

class TReferenceNumber {
public:
    TReferenceNumber(TReferenceNumberClass cls, QString number) : refclass(cls), refnumber(std::move(number))
    {
    }
    virtual ~TReferenceNumber() = default;
    TReferenceNumberClass refclass;
    QString refnumber;
};

class TUserReferenceNumber final : public TReferenceNumber {
public:
    TUserReferenceNumber(QString number, QString type)
        : TReferenceNumber(rnREFN, std::move(number)), reftype(std::move(type))
    {
    }
    QString reftype;
};

class TUIDReferenceNumber final : public TReferenceNumber {
public:
    explicit TUIDReferenceNumber(const TGedUID& uid) : TReferenceNumber(rnUID, QString()), UID(uid) {}
    TGedUID UID;
};

// The reference numbers of one record (or medium), in the order they were added.
class TReferenceNumbers {
public:
    int count() const { return int(items.size()); }
    TReferenceNumber* Items(int i) const { return i >= 0 && i < count() ? items[size_t(i)].get() : nullptr; }
    TReferenceNumber* First(TReferenceNumberClass cls) const;
    int ClassCount(TReferenceNumberClass cls) const;
    // The index-th (from 0) entry of a class, or nullptr.
    TReferenceNumber* Nth(TReferenceNumberClass cls, int index) const;
    void RemoveDuplicateUserReferenceNumbers();

    std::vector<std::unique_ptr<TReferenceNumber>> items;
};

// Live instances, for the diagnostics page.
extern long debugRECORDcounter;
extern long debugRECORDWITHNOTEScounter;
extern long debugRECORDWITHMMANDNOTESANDSOURCEScounter;
extern long debugRecordWithEventscounter;
extern long debugADDRESScounter;

// While one lives, records made or freed on this thread leave no stamp and do not mark the
// tree modified: for a record an editor makes only to show an empty form, and frees again
// when nothing was entered. Whatever is stored into it later stamps as usual.
class TUnstampedRecords {
public:
    TUnstampedRecords();
    ~TUnstampedRecords();
    TUnstampedRecords(const TUnstampedRecords&) = delete;
    TUnstampedRecords& operator=(const TUnstampedRecords&) = delete;
    static bool active();
};

class TRecord {
public:
    TRecord();
    virtual ~TRecord();
    TRecord(const TRecord&) = delete;
    TRecord& operator=(const TRecord&) = delete;

    // Stamps the record and marks the tree modified; nothing without a tree or while it loads.
    void Touch();
    virtual bool Empty() const;

    // Plain field access: the reader sets them from the file.
    TDateTime Creation() const { return FCreation; }
    void SetCreation(TDateTime value) { FCreation = value; }
    TDateTime Modification() const { return FModification; }
    void SetModification(TDateTime value) { FModification = value; }

    QString AutomatedRecordID() const { return GetReferenceNumber(rnRIN); }
    void SetAutomatedRecordID(const QString& value) { SetReferenceNumber(rnRIN, value); }
    QString RecordFileNumber() const { return GetReferenceNumber(rnRFN); }
    void SetRecordFileNumber(const QString& value) { SetReferenceNumber(rnRFN, value); }
    QString AncestralFileNumber() const { return GetReferenceNumber(rnAFN); }
    void SetAncestralFileNumber(const QString& value) { SetReferenceNumber(rnAFN, value); }

    TReferenceNumber* GetReferenceNumberObj(TReferenceNumberClass cls) const;
    QString GetReferenceNumber(TReferenceNumberClass cls) const;
    // RIN, RFN, AFN overwrite the one of their class; REFN appends (with an empty type).
    void SetReferenceNumber(TReferenceNumberClass cls, const QString& value);
    int ReferenceNumberClassCount(TReferenceNumberClass cls) const;
    void AddUserReferenceNumber(const QString& value, const QString& type);
    // The TYPE line that follows a REFN line.
    void SetLastUserReferenceNumberType(const QString& type);
    int GetUserReferenceCount() const { return ReferenceNumberClassCount(rnREFN); }
    QString UserReferenceNumber(int index) const;
    QString UserReferenceType(int index) const;
    void RemoveDuplicateUserReferenceNumbers();

    int UIDCount() const { return ReferenceNumberClassCount(rnUID); }
    TGedUID UID(int index) const;
    bool HasUID(const TGedUID& uid) const;
    void AddUID(const TGedUID& uid);
    void AddUIDHex(QByteArrayView text);
    void CreateUID();
    QByteArray UIDHex(int index) const;
    QByteArray NeedUIDHex();

    const TReferenceNumbers* ReferenceNumbers() const { return refList(); }

protected:
    // The record's reference numbers, notes, media and citations (and an event's rarer
    // fields): most records have none of them, so they share one pointer. Each is nullptr
    // until something is added.
    TReferenceNumbers* refList() const;
    TNotes* noteList() const;
    TMultimedias* mediaList() const;
    // nullptr while there is none.
    TSourceCits* citList() const;
    TRecordLists& lists();
    // nullptr while nothing was ever added.
    TRecordLists* listsIfAny() const { return FLists.get(); }
    // Frees the shared block once every list in it is gone.
    void dropListsIfUnused();

private:
    TReferenceNumbers& refs();

    TDateTime FCreation = 0;
    TDateTime FModification = 0;
    std::unique_ptr<TRecordLists> FLists;
};

// The note list of the tree, of a record or of a name (only the tree owns notes).
class TNotes final : public TRecordList<TNote> {
public:
    // Keeps an id table that exists already.
    void HashPrepare();
    // By the notes' lines as comma text, locale-aware and case-sensitive; the list keeps
    // the new order.
    void SortAlpha();
};

// The media list of the tree or of a record (only the tree owns media).
class TMultimedias final : public TRecordList<TMultimedia> {
public:
    // Keeps an id table that exists already.
    void HashPrepare();
    // A new medium of the open tree for a file or web address: format from the extension
    // (upper case, at most 255 characters), title from the file name without folder and
    // extension; "\\" and "/" both separate folders, so names written on Windows work.
    TMultimedia* AddFromFile(const QString& filename);
};

// The citations of a record, event or name, which owns them. One pointer for the holder;
// count and items share one block, made with the first citation.
class TSourceCits final : public TCompactList<TSourceCit> {
public:
    // By the citations' short texts, locale-aware and case-sensitive.
    void SortAlpha();
    // Removes and frees every citation equal to an earlier one in source, page, text,
    // quality, event, recording date, role, notes and media.
    void CleanUp();
};

using TEvents = TCompactList<TEvent>;

// The lists of the block below that the fewest records of a large file have.
struct TRecordRareLists {
    std::unique_ptr<TReferenceNumbers> refs;
    std::unique_ptr<TMultimedias> media; // shared media, counted in their usage
};

// A million events citing a source each have one such block: four pointers keep it in
// 32 bytes.
struct TRecordLists {
    TRecordLists();
    ~TRecordLists();
    TRecordLists(const TRecordLists&) = delete;
    TRecordLists& operator=(const TRecordLists&) = delete;
    bool Unused() const { return !rare && !notes && cits.empty() && !details; }
    TRecordRareLists& Rare() { return allocateOnUse(rare); }

    std::unique_ptr<TNotes> notes;          // shared notes, counted in their usage
    TSourceCits cits;                       // owned citations, of a record that has sources
    std::unique_ptr<TEventDetails> details; // the fields few events have; events only
    std::unique_ptr<TRecordRareLists> rare; // reference numbers and media
};

inline TReferenceNumbers* TRecord::refList() const
{
    return FLists && FLists->rare ? FLists->rare->refs.get() : nullptr;
}
inline TNotes* TRecord::noteList() const
{
    return FLists ? FLists->notes.get() : nullptr;
}
inline TMultimedias* TRecord::mediaList() const
{
    return FLists && FLists->rare ? FLists->rare->media.get() : nullptr;
}
inline TSourceCits* TRecord::citList() const
{
    return FLists && !FLists->cits.empty() ? &FLists->cits : nullptr;
}

class TRecordWithNotes : public TRecord {
public:
    TRecordWithNotes();
    ~TRecordWithNotes() override;
    bool Empty() const override;

    int NotesCount() const { return noteList() ? noteList()->count() : 0; }
    TNote* Note(int index) const { return noteList() ? noteList()->Items(index) : nullptr; }
    // Appends the note unless attached already; then counts the use and touches.
    void AddNote(TNote* note);
    // Removes every occurrence; each one uncounts the use and touches. Never frees the note.
    void DropNote(TNote* note);
    bool HasNote(const TNote* note) const { return noteList() && noteList()->contains(note); }
    bool HasIdenticalNote(const TNote* note) const;
    const TNotes* Notes() const { return noteList(); }
};

class TRecordWithMMandNotes : public TRecordWithNotes {
public:
    TRecordWithMMandNotes() = default;
    ~TRecordWithMMandNotes() override;
    bool Empty() const override;

    int MediaCount() const { return mediaList() ? mediaList()->count() : 0; }
    TMultimedia* Medium(int index) const { return mediaList() ? mediaList()->Items(index) : nullptr; }
    void AddMedium(TMultimedia* medium);
    void DropMedium(TMultimedia* medium);
    bool HasMedium(const TMultimedia* medium) const { return mediaList() && mediaList()->contains(medium); }
    bool HasIdenticalMedium(const TMultimedia* medium) const;
    void ExchangeMedia(int index1, int index2);
    TMultimedia* Picture(int index) const;
    int PictureCount() const;
    const TMultimedias* Media() const { return mediaList(); }
};

class TRecordWithMMandNotesAndSources : public TRecordWithMMandNotes {
public:
    TRecordWithMMandNotesAndSources();
    ~TRecordWithMMandNotesAndSources() override;
    bool Empty() const override;

    int SourceCitsCount() const { return citList() ? citList()->count() : 0; }
    TSourceCit* SourceCit(int index) const { return citList() ? citList()->Items(index) : nullptr; }
    // The record takes the citation over.
    void AddSourceCit(TSourceCit* cit);
    // Removes and frees the citation (every occurrence); nothing when it is not attached.
    void DropSourceCit(TSourceCit* cit);
    // Takes the other record's citations over; identical ones are then merged.
    void TakeSourceCits(TRecordWithMMandNotesAndSources& other);
    bool HasSource(const TSource* source) const;
    bool HasAnySource(const std::vector<TSource*>& sources) const;
    // The citations, which the record owns; nullptr while there is none.
    const TSourceCits* SourceCits() const { return citList(); }
};

class TRecordWithEvents : public TRecordWithMMandNotesAndSources {
public:
    TRecordWithEvents();
    ~TRecordWithEvents() override;

    int EventCount() const { return FEvents.count(); }
    // nullptr for an index out of range.
    TEvent* GetEvent(int index) const { return FEvents.Items(index); }
    TEvent* Events(int index) const { return GetEvent(index); }
    // The record takes the event over.
    void AddEvent(TEvent* event);
    // Gives the event back to the caller.
    void RemoveEvent(TEvent* event);
    TEvent* FindPrimary(TEventCode code) const;
    TEvent* FindPrimaryUserDefined(const QString& type) const;
    TEvent* FindNth(TEventCode code, int n) const;
    void Primarycheck();
    QString GetPrimaryLocation(TEventCode code) const;
    const class TDate* GetPrimaryDate(TEventCode code) const;
    QString GetPrimaryDateStr(TEventCode code) const;
    QString GetPrimaryEventType(TEventCode code) const;
    void SetPrimaryLocation(TEventCode code, const QString& text);
    void SetPrimaryDateStr(TEventCode code, const QString& text);
    void SetPrimaryEventType(TEventCode code, const QString& text);
    void AddTypedEvent(TEventCode code, const QString& type);
    void RemoveTypedEvent(TEventCode code, const QString& type);
    void SortEventsByDate();
    // The same, starting from the order of the entry numbers: the order in which a file
    // written from the tree gives the events back. An event added to a sorted list then
    // stands where it will stand after the file is read again, also beside undated ones.
    void SortEventsByDateFromEntryOrder();
    // SortEventsByDate and Primarycheck for the first count events only; those after them
    // stay behind them in their order (what the two gave before the later ones were added).
    void SortAndCheckFirstEvents(int count);
    // nullptr while the record has no event.
    const TEvents* EventList() const { return FEvents.empty() ? nullptr : &FEvents; }

protected:
    TEvents FEvents; // owns the events

private:
    enum class PrimaryField { Place, Date, Type };
    void setPrimary(TEventCode code, const QString& text, PrimaryField field);
    // Primarycheck for these events of the record.
    static void primarycheck(std::span<TEvent* const> events);
};

// The structured lines of an address (ADR1 ... CTRY), kept beside its free lines so that
// a file's city, state and postal code come back as they were read.
class TAddressParts {
public:
    enum Part { ADR1, ADR2, ADR3, CITY, STAE, POST, CTRY, PartCount };
    // The tags in the order they are written.
    static const char* const tags[PartCount];

    // Whether the part was given; a part given with an empty value stays, too.
    bool Has(int part) const { return find(part) != nullptr; }
    // Empty for a part not given.
    const QString& Value(int part) const;
    void Set(Part part, const QString& value);
    // Appends a piece to a part given before.
    void Append(Part part, const QString& piece);

private:
    struct Given {
        Part part;
        QString value;
    };
    const Given* find(int part) const;

    // Only the parts given, in the order of the parts: most addresses of a file give one
    // or two of the seven.
    std::vector<Given> m_given;
};

class TAddress {
public:
    TAddress();
    ~TAddress();
    TAddress(const TAddress&) = delete;
    TAddress& operator=(const TAddress&) = delete;
    // Deletes the empty lines of every list, then answers whether all five are empty and
    // no structured part is given.
    bool Empty();
    // The lines to show: the free lines, then every structured part that they do not hold
    // already (compared without regard to case).
    QStringList AllLines() const;
    // Sets a structured part.
    void SetPart(TAddressParts::Part part, const QString& value);
    // Takes over every list and part of another address.
    void TakeFrom(TAddress&& other);

    std::unique_ptr<TAddressParts> parts; // nullptr without structured lines
    QStringList postal;
    QStringList phones;
    QStringList fax;
    QStringList eMail;
    QStringList WebURL;
};

// Entries of the editors' lists; the editor owns them.
struct TRecordNoteRef {
    TRecordWithNotes* rec = nullptr;
    TNote* Note = nullptr;
};
struct TMultimediaRef {
    void* rec = nullptr;
    TMultimedia* Medium = nullptr;
};
struct TRecordSourceCitRef {
    TRecordWithMMandNotesAndSources* rec = nullptr;
    TSourceCit* SourceCit = nullptr;
};

} // namespace tuvo
