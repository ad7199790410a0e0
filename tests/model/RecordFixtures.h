#pragma once

// A small tree with one record of every kind, each holding the same note and medium
// wherever that kind can hold them, and a scan that names every holder still pointing at
// a note or medium. The scan is written out here, kind by kind, apart from the tree's own
// walk, so that a holder the tree forgets shows up.

#include "model/Task.h"
#include "tests/model/TreeFixtures.h"

#include <QStringList>

namespace tuvo::test {

inline TSourceCit* addCitation(TRecordWithMMandNotesAndSources* holder, TSource* source,
                               const QString& page = {})
{
    auto* cit = new TSourceCit();
    cit->SetSource(source);
    cit->page = page;
    holder->AddSourceCit(cit);
    return cit;
}

inline TNote* addNote(const QStringList& lines)
{
    auto* note = new TNote();
    note->Text = lines;
    return note;
}

inline TMultimedia* addMedium(const QString& filename, const QString& format)
{
    auto* medium = new TMultimedia();
    medium->filename = filename;
    medium->format = format;
    return medium;
}

struct EveryKindTree {
    TIndividual* person = nullptr;
    TName* name = nullptr;
    TName* romanized = nullptr; // a variant of the person's name
    TEvent* birth = nullptr;
    TSourceCit* personCit = nullptr;
    TSourceCit* birthCit = nullptr;
    TSourceCit* birthPlaceCit = nullptr;  // of the birth's place
    TSourceCit* associationCit = nullptr; // of the person's association with the partner
    TSourceCit* nameCit = nullptr;
    TSourceCit* variantCit = nullptr;
    TIndividual* partner = nullptr;
    TFamily* family = nullptr;
    TEvent* marriage = nullptr;
    TSourceCit* familyCit = nullptr;
    TSourceCit* marriageCit = nullptr;
    TSource* source = nullptr;
    TRepository* repository = nullptr;
    TLocation* place = nullptr;
    TSourceCit* placeCit = nullptr;
    TSubmitter* submitter = nullptr;
    TTask* task = nullptr;
};

// Every kind of record, with `note` and `medium` attached wherever the kind allows (a
// repository and a task hold notes only, a name holds notes only, its citations both).
inline EveryKindTree buildEveryKindTree(TNote* note, TMultimedia* medium)
{
    EveryKindTree t;
    t.source = new TSource();
    t.source->title = QStringList{QStringLiteral("Parish register")};
    t.repository = new TRepository();
    t.repository->name = QStringLiteral("Archive");
    t.source->Repository = t.repository;
    t.place = new TLocation(QStringLiteral("Boston"));

    t.person = addPerson(QStringLiteral("Tom"), QStringLiteral("Smith"), male);
    t.name = t.person->NameGet(0);
    t.romanized = new TName();
    t.romanized->FCode = romanOther;
    t.romanized->FLastName = "Smit";
    t.name->GetRomanized().emplace_back(t.romanized);
    t.birth = addEvent(t.person, evBIRT, QStringLiteral("1850"), QStringLiteral("Boston"));
    t.personCit = addCitation(t.person, t.source, QStringLiteral("p. 1"));
    t.birthCit = addCitation(t.birth, t.source, QStringLiteral("p. 2"));
    t.nameCit = new TSourceCit();
    t.nameCit->SetSource(t.source);
    t.name->AddSourceCit(t.nameCit);
    t.variantCit = new TSourceCit();
    t.variantCit->SetSource(t.source);
    t.romanized->AddSourceCit(t.variantCit);

    t.partner = addPerson(QStringLiteral("Lucy"), QStringLiteral("Miller"), female);
    t.birthPlaceCit = new TSourceCit();
    t.birthPlaceCit->SetSource(t.source);
    t.birth->AddPlaceSourceCit(t.birthPlaceCit);
    t.person->AddAssociation(t.partner, QStringLiteral("Friend"));
    t.associationCit = new TSourceCit();
    t.associationCit->SetSource(t.source);
    t.person->AssociationAddSourceCit(0, t.associationCit);
    t.family = addFamily(t.person, t.partner);
    t.marriage = addEvent(t.family, evMARR, QStringLiteral("1875"));
    t.familyCit = addCitation(t.family, t.source);
    t.marriageCit = addCitation(t.marriage, t.source);
    t.placeCit = addCitation(t.place, t.source);

    t.submitter = new TSubmitter(QByteArrayLiteral("@U1@"));
    t.task = new TTask();
    FAMtree->TASKs->Add(t.task);

    for (TRecordWithMMandNotes* holder : std::initializer_list<TRecordWithMMandNotes*>{
             t.person, t.birth, t.personCit, t.birthCit, t.birthPlaceCit, t.associationCit, t.nameCit,
             t.variantCit, t.family, t.marriage, t.familyCit, t.marriageCit, t.source, t.place, t.placeCit,
             t.submitter}) {
        holder->AddNote(note);
        holder->AddMedium(medium);
    }
    t.repository->AddNote(note);
    t.task->AddNote(note);
    t.name->AddNote(note);
    t.romanized->AddNote(note);
    return t;
}

namespace detail {

template <typename List> bool holds(const List* list, const void* item)
{
    if (!list)
        return false;
    for (const auto* entry : *list)
        if (static_cast<const void*>(entry) == item)
            return true;
    return false;
}

// Reads every note and medium a holder keeps, so that one freed behind its back is a
// use after free under the address sanitizer.
inline int readAttachments(const TRecordWithNotes& holder)
{
    int lines = 0;
    for (int i = 0; i < holder.NotesCount(); ++i)
        lines += int(holder.Note(i)->Text.size());
    if (const auto* media = dynamic_cast<const TRecordWithMMandNotes*>(&holder))
        lines += media->PictureCount();
    return lines;
}

inline void scanHolder(QStringList& found, const QString& kind, const TRecordWithNotes& holder,
                       const void* item)
{
    readAttachments(holder);
    const auto* media = dynamic_cast<const TRecordWithMMandNotes*>(&holder);
    if (holds(holder.Notes(), item) || (media && holds(media->Media(), item)))
        found << kind;
}

// A citation holds the item too when it cites it (the item being a source).
inline void scanCitations(QStringList& found, const QString& kind, const TSourceCits* cits, const void* item)
{
    if (!cits)
        return;
    for (const TSourceCit* cit : *cits) {
        scanHolder(found, kind, *cit, item);
        if (item && cit->source() == item)
            found << kind;
    }
}

inline void scanName(QStringList& found, const QString& kind, const TName& name, const void* item)
{
    for (int i = 0; i < name.NoteCount(); ++i)
        (void)name.Note(i)->Text.size();
    if (holds(name.rare() ? name.rare()->FNotes.get() : nullptr, item))
        found << kind;
    if (!name.rare())
        return;
    scanCitations(found, kind + QStringLiteral(" citation"), name.SourceCits(), item);
    for (const TNames* variants : {name.rare()->FRomanized.get(), name.rare()->FPhonetic.get()})
        if (variants)
            for (const auto& variant : *variants)
                scanName(found, kind + QStringLiteral(" variant"), *variant, item);
}

inline void scanWithEvents(QStringList& found, const QString& kind, const TRecordWithEvents& record,
                           const void* item)
{
    scanHolder(found, kind, record, item);
    scanCitations(found, kind + QStringLiteral(" citation"), record.SourceCits(), item);
    for (int i = 0; i < record.EventCount(); ++i) {
        scanHolder(found, kind + QStringLiteral(" event"), *record.GetEvent(i), item);
        scanCitations(found, kind + QStringLiteral(" event citation"), record.GetEvent(i)->SourceCits(),
                      item);
        scanCitations(found, kind + QStringLiteral(" event place citation"),
                      record.GetEvent(i)->PlaceSourceCits(), item);
    }
}

} // namespace detail

// The kinds of holder (in a fixed order, one line per holding) that still point at item: a
// note, a medium, or a source their citations cite.
inline QStringList holdersOf(const TFamTree& tree, const void* item)
{
    QStringList found;
    for (const TIndividual* p : *tree.INDIviduals) {
        detail::scanWithEvents(found, QStringLiteral("person"), *p, item);
        for (int i = 0; i < p->AssociationCount(); ++i)
            detail::scanCitations(found, QStringLiteral("association citation"),
                                  p->Association(i)->sourceCits.list(), item);
        for (int i = 0; i < p->NameCount(); ++i)
            detail::scanName(found, QStringLiteral("name"), *p->NameGet(i), item);
    }
    for (const TFamily* f : *tree.FAMilies)
        detail::scanWithEvents(found, QStringLiteral("family"), *f, item);
    for (const TSource* s : *tree.SOURces)
        detail::scanHolder(found, QStringLiteral("source"), *s, item);
    for (const TRepository* r : *tree.REPOsitories)
        detail::scanHolder(found, QStringLiteral("repository"), *r, item);
    for (const TLocation* l : *tree.Locations) {
        detail::scanHolder(found, QStringLiteral("place"), *l, item);
        detail::scanCitations(found, QStringLiteral("place citation"), l->SourceCits(), item);
    }
    for (const TSubmitter* s : *tree.SUBMitters)
        detail::scanHolder(found, QStringLiteral("submitter"), *s, item);
    for (const TTask* t : *tree.TASKs)
        detail::scanHolder(found, QStringLiteral("task"), *t, item);
    return found;
}

} // namespace tuvo::test
