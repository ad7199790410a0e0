#pragma once

#include "model/Children.h"
#include "model/StringHashTable.h"
#include "platform/AllocateOnUse.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// While a file is read, records refer to each other by the id-trie entries of the ids
// they name (an entry gets its record when that record is read, so forward references
// work). After the last record the passes here turn the entries into links: events,
// families and persons, in the order RunIndividualAndFamilyPasses gives.
namespace tuvo {

class TRecord;

// What an event named while it was read.
struct TEventXREF {
    THashList HASHnotes;
    THashList HASHmultimedias;
    THashList HASHwitnesses;
    QByteArray IDlocation;        // id of a place record; empty when none
    double GEDlatitude = -1000.0; // -1000: not given
    double GEDlongitude = -1000.0;
    QString GEDpostcode;
    pStringHashTableEntry HASHfamily = nullptr; // FAMC of a child's sealing
    // The role of each witness, one line per entry of HASHwitnesses, same order; an
    // empty line is no role.
    QStringList GEDwitnessfunc;

    // A witness with its role line (the reader sets the role later with the line below).
    void AddWitness(pStringHashTableEntry entry, const QString& role = {});
    // Names nothing: a reader may release it at once (most events of a large file), and
    // the event still gets its citations resolved.
    bool Empty() const;
};

// What a family named while it was read. Lives until the family's XREFdone, after every
// person is complete, because the persons add child references to it.
struct TFamilyXREF {
    // What few families name, behind one pointer: a file of a million persons holds some
    // hundred thousand families, and all their import records live at once.
    struct TRare {
        THashList HASHnotes;
        THashList HASHmultimedias;
        QString MarriedName;
    };
    QByteArray export_id;
    pStringHashTableEntry HASHhusband = nullptr;
    pStringHashTableEntry HASHwife = nullptr;
    std::vector<TFamilyChildXref> HASHchildren;
    std::unique_ptr<TRare> rare; // nullptr while the family named none of them
    // The family's position in the tree's family list (the partnership order's tie-break
    // without a search of that list); -1 until the passes set it.
    int SortHelper = -1;

    TRare& Rare() { return allocateOnUse(rare); }
};

// The log lines about references that name no record, collected over one file's passes
// and written when the scope ends, so that the ids are found by one walk of each id table
// instead of one per line. A reader constructs one around its passes (before it frees the
// id tables); without one each line is written at once.
class TXrefScope {
public:
    TXrefScope();
    // Writes the collected lines about unresolved references to the import log.
    ~TXrefScope();
    TXrefScope(const TXrefScope&) = delete;
    TXrefScope& operator=(const TXrefScope&) = delete;

    // The scope in force, or nullptr.
    static TXrefScope* current();

    // A reference whose entry holds no record: logged as "Could not resolve the <what>
    // @<id>@ of <holder>" once the id is known.
    void unresolved(const TStringHashTable* table, pStringHashTableEntry entry, const QString& what,
                    const QString& holder);

private:
    struct Pending {
        const TStringHashTable* table;
        pStringHashTableEntry entry;
        QString what;
        QString holder;
    };
    std::vector<Pending> m_pending;
    TXrefScope* m_outer = nullptr;
};

class TNote;
class TMultimedia;
class TRepository;
class TIndividual;
class TRecordWithMMandNotes;
class TRecordWithNotes;

// The record an entry names, or nullptr. An entry that names no record is logged as
// "Could not resolve the <what> @<id>@ of <holder>"; holder is asked only then.
TNote* ResolveNoteEntry(pStringHashTableEntry entry, const std::function<QString()>& holder);
TMultimedia* ResolveMediumEntry(pStringHashTableEntry entry, const std::function<QString()>& holder);
TRepository* ResolveRepositoryEntry(pStringHashTableEntry entry, const std::function<QString()>& holder);
TIndividual* ResolvePersonEntry(pStringHashTableEntry entry, const char* what,
                                const std::function<QString()>& holder);
// Attaches the notes and media the entries name; unresolved ones are logged.
void AttachNoteEntries(TRecordWithNotes& record, const std::vector<pStringHashTableEntry>& notes,
                       const std::function<QString()>& holder);
void AttachMediumEntries(TRecordWithMMandNotes& record, const std::vector<pStringHashTableEntry>& media,
                         const std::function<QString()>& holder);

// The id text of a trie entry (a walk of the whole trie; for the rare log line).
QByteArray XrefKeyOfEntry(const TStringHashTable& table, pStringHashTableEntry entry);

// The physical-description element structure that some producers write into the type
// text of a DSCR event ("<DESC><HAIR>brown</HAIR></DESC>"), as one line of words.
// A type without "<DESC>" comes back unchanged.
QString RewritePhysicalDescription(const QString& type);

// The person and family passes after a file was read, for the persons from position
// firstIndi and the families from firstFam of the tree's lists on: every person's XRef,
// every family's XRef (recording its list position), every person's XREFpostfamily and
// FinishImport, every family's XREFdone. progress, when given, hears 94, 95 and 96 as
// each pass starts.
void RunIndividualAndFamilyPasses(int firstIndi, int firstFam, const std::function<void(int)>& progress = {});

// How many threads beside the calling one do the work the passes put off to their ends
// (the persons' events, the families' children and events, the persons' partnerships),
// with the result of one thread: 0 leaves it to the calling thread; -1, the default, lets
// the passes choose by the number of records and processors (at most three). For tests and
// measurements.
void SetPassWorkers(int workers);

} // namespace tuvo
