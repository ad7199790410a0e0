#pragma once

#include "gedcom/RecordNumbers.h"
#include "gedcom/WriteLines.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <unordered_map>
#include <utility>
#include <vector>

// What the record writers of one GEDCOM write share: the output, the writer's switches and
// the cross-reference ids the numbering pass gave the records.
namespace tuvo {

class TIndividual;
class TFamily;
class TNote;
class TMultimedia;
class TSource;
class TRepository;
class TLocation;
class TEvent;
class TRecord;
class TSourceCit;

// The cross-reference ids the numbering pass gave the records of one write. Filled before
// the first record is written; read only afterwards, also from the threads that format the
// persons and families.
struct TGedcomWriteIds {
    TRecordNumbers personNumbers{'I'};
    TRecordNumbers familyNumbers{'F'};
    std::unordered_map<const TSource*, QByteArray> sourceIds;
    std::unordered_map<const TRepository*, QByteArray> repositoryIds;
    std::unordered_map<const TLocation*, QByteArray> placeIds;
};

struct TGedcomWriteContext {
    TGedcomWriteContext(TGedcomOutput& out, TGedcomWriteIds& ids)
        : f(out), personNumbers(ids.personNumbers), familyNumbers(ids.familyNumbers), sourceIds(ids.sourceIds),
          repositoryIds(ids.repositoryIds), placeIds(ids.placeIds)
    {
    }
    // The same write into another output (a piece formatted on a thread of its own).
    TGedcomWriteContext(TGedcomOutput& out, const TGedcomWriteContext& other)
        : f(out), full(other.full), reduceliving(other.reduceliving),
          keepfirstnameandsex(other.keepfirstnameandsex), exportfilename(other.exportfilename),
          personNumbers(other.personNumbers), familyNumbers(other.familyNumbers), sourceIds(other.sourceIds),
          repositoryIds(other.repositoryIds), placeIds(other.placeIds)
    {
    }

    TGedcomOutput& f;
    bool full = true;                 // the whole tree; else only what is marked for export
    bool reduceliving = false;        // living persons lose data
    bool keepfirstnameandsex = false; // ... but keep given names and sex
    bool exportfilename = false;      // media FILE lines carry the export file name

    // Ids of the records that are written; a record without one is not written, and no
    // pointer to it is.
    TRecordNumbers& personNumbers;
    TRecordNumbers& familyNumbers;
    std::unordered_map<const TSource*, QByteArray>& sourceIds;
    std::unordered_map<const TRepository*, QByteArray>& repositoryIds;
    std::unordered_map<const TLocation*, QByteArray>& placeIds;
    // The coordinate texts of each place, made once per write (per piece on a thread).
    std::unordered_map<const TLocation*, std::pair<QString, QString>> coordinateTexts;
    // Where set, the places the events name are collected here instead of being marked as
    // used at once (a thread leaves the records alone; the writer marks them in order).
    std::vector<TLocation*>* usedPlaces = nullptr;

    // Whether a record is written in this run (and so may be pointed to).
    bool isWritten(const TIndividual* person) const;
    bool isWritten(const TFamily* family) const;
    bool isWritten(const TNote* note) const;
    bool isWritten(const TMultimedia* medium) const;
    bool isWritten(const TSource* source) const;
    bool isWritten(const TRepository* repository) const;
    bool isWritten(const TEvent* event) const;
    // A citation is written with its source.
    bool isWritten(const TSourceCit* cit) const;

    // The ids; empty for a record that is not written.
    QByteArray idOf(const TIndividual* person) const;
    QByteArray idOf(const TFamily* family) const;
    QByteArray idOf(const TNote* note) const;
    QByteArray idOf(const TMultimedia* medium) const;
    QByteArray idOf(const TSource* source) const;
    QByteArray idOf(const TRepository* repository) const;
    QByteArray idOf(const TLocation* place) const;

    // A pointer line, "1 CHIL @I12@", to a record that is written; nothing for one that is not.
    void writePointer(int indent, QLatin1StringView tag, const TIndividual* person) const;
    void writePointer(int indent, QLatin1StringView tag, const TFamily* family) const;
};

} // namespace tuvo
