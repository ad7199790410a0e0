#pragma once

#include "model/Date.h"
#include "model/Event.h"
#include "model/Record.h"
#include "model/StringHashTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tuvo {

class TRepository;
class TParserObjects;
class TParserTree;

// The display text of a source medium type ("Book", "Film" ...).
QString SourceMediaTypeText(TSourceMediaType type);

// Where a source is kept at its repository.
class TSourceCallNumber {
public:
    TSourceCallNumber() = default;
    TSourceCallNumber(QString callNumber, TSourceMediaType type)
        : number(std::move(callNumber)), mediatype(type)
    {
    }

    // NUMBER, MEDIATYPE.
    QString GetInfo(const QString& path) const;
    static std::unique_ptr<TParserObjects> getProperties();

    QString number;
    TSourceMediaType mediatype = smtUnknown;
    // The medium as the file named it ("Microfilm", "Book"): written back while it still
    // names mediatype, so that a word the type list lacks is not lost.
    QString mediumText;
};

// Owns its call numbers.
class TSourceCallNumbers {
public:
    int count() const { return int(items.size()); }
    TSourceCallNumber* Items(int i) const { return i >= 0 && i < count() ? items[size_t(i)].get() : nullptr; }
    void Add(std::unique_ptr<TSourceCallNumber> item) { items.push_back(std::move(item)); }
    bool empty() const { return items.empty() && notes.empty(); }

    std::vector<std::unique_ptr<TSourceCallNumber>> items;
    // The notes written about this holding of the source (not about the repository), each
    // as its lines.
    std::vector<QStringList> notes;
};

// One kind of event a source records, for a period and a place (a data entry).
class TSourceEvent {
public:
    TSourceEvent() = default;
    explicit TSourceEvent(TEventCode code) : eventcode(code) {}

    // EVENT, TIMERANGE, LOCATION.
    QString GetInfo(const QString& path) const;
    int GetInfoCount(const QString& path) const;
    static std::unique_ptr<TParserObjects> getProperties();

    TEventCode eventcode = evNONE;
    TDate dateperiod;
    TPlace place;
    // Read from one list line with the entry before ("BIRT, CHR"): written on one line with
    // it again while both keep the same period and place.
    bool listedWithPrevious = false;
};

// Owns its data entries.
class TSourceEvents {
public:
    int count() const { return int(items.size()); }
    TSourceEvent* Items(int i) const { return i >= 0 && i < count() ? items[size_t(i)].get() : nullptr; }
    void Add(std::unique_ptr<TSourceEvent> item) { items.push_back(std::move(item)); }
    // By event name, within one event by the first year of the period.
    void SortByEvent();
    // By place name, then as SortByEvent.
    void SortByLocationEventDate();

    std::vector<std::unique_ptr<TSourceEvent>> items;
};

// What a source names by id while a file is read; the links are made by XRef.
// A further repository holding a source, with the call numbers the source has there.
struct TSourceRepositoryLink {
    TRepository* repository = nullptr; // not owned
    std::unique_ptr<TSourceCallNumbers> CallNumbers;
};

struct TSourceXREF {
    QByteArray xref_id; // also the id the writer uses
    std::vector<pStringHashTableEntry> HASHnotes;
    std::vector<pStringHashTableEntry> HASHmultimedias;
    pStringHashTableEntry HASHrepository = nullptr;
    // The ids of the further repositories, one per entry of MoreRepositories (nullptr for
    // one named by its name).
    std::vector<pStringHashTableEntry> HASHmorerepositories;
};

// A document, register or publication facts were taken from.
class TSource final : public TRecordWithMMandNotes {
public:
    // Joins the tree's source list.
    TSource();
    ~TSource() override;

    // The abbreviation, else the first title line, else the first call number with its
    // media type, else "no title".
    QString Name() const;
    // The call number list, created on first use.
    TSourceCallNumbers& NeedCallNumbers();
    int CallNumberCount() const { return CallNumbers ? CallNumbers->count() : 0; }

    // Reading a file: the import record, with the id registered in the tree's id table.
    void XREFprepare(const QByteArray& id);
    void XREFdone();
    // After reading: repository, notes and media from the ids met; a source with call
    // numbers but no repository gets an empty one; the first title line as abbreviation.
    void XRef();

    // Sources have no script functions.
    void PerformMethod(TParserTree&) const {}
    static std::unique_ptr<TParserObjects> getProperties();
    QString GetInfo(const QString& path) const;
    int GetInfoCount(const QString& path) const;

    TSourceEvents DataEvents;
    QString DataAgency;
    // The notes about the recorded data (beside the events and the agency), each as its lines.
    std::vector<QStringList> DataNotes;
    QStringList Author;
    QStringList title;
    QString Abbr;
    QStringList PublicationFacts;
    QStringList Text;
    TRepository* Repository = nullptr; // not owned
    std::unique_ptr<TSourceCallNumbers> CallNumbers;
    // Repositories beyond the first, in the order the file gave them; nullptr without.
    std::unique_ptr<std::vector<TSourceRepositoryLink>> MoreRepositories;
    // Points every link to `from` (the first repository and the further ones) to `to`.
    void ReplaceRepository(const TRepository* from, TRepository* to);
    std::unique_ptr<TSourceXREF> xrec;
    bool export_tag = false;
};

} // namespace tuvo
