/*
 * Manages a family tree's record lists and does the work that spans several kinds of record:
 * finding by UID, detaching notes, media and sources, merging repositories, marking for export and
 * freeing in bulk. The tree owns its lists, and the pointers between records are plain ones, so a
 * record's links have to be undone before it is freed alone. Walks over notes, media and citations
 * share visitAll, which hands the holders it meets to callbacks. PrepareForExport sets export
 * marks through ExportMarker, and ClearAllTagsForExport takes them off again. TreeTouch and
 * TreeUntouch work on the open tree through FAMtree.
 */
#include "model/FamTree.h"
#include "model/FamilyDocument.h"

#include "model/CitationWalk.h"
#include "model/FamTreeDisposal.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/LifeSpan.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/NoteHolders.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "model/Submitter.h"
#include "model/Task.h"
#include "model/TreeObserver.h"

#include <functional>

namespace tuvo {

TFamTree* FAMtree = nullptr;

namespace {

// Set while this thread runs a tree's destructor: its records then die in bulk, whichever
// tree is the open one (a replaced tree is freed on a worker thread).
thread_local bool t_freeingTree = false;

// Marks this thread as freeing records in bulk for the scope's life.
class BulkFreeing {
public:
    // Only the outermost scope on a thread finds the flag unset, so m_outer is true there alone;
    // an inner scope that ends leaves the flag on for the outer one.
    BulkFreeing() : m_outer(!t_freeingTree) { t_freeingTree = true; }
    ~BulkFreeing()
    {
        if (m_outer)
            t_freeingTree = false;
    }
    BulkFreeing(const BulkFreeing&) = delete;
    BulkFreeing& operator=(const BulkFreeing&) = delete;

private:
    bool m_outer;
};

// Frees the records of a list from its end, then the list.
template <typename List> void freeFromEnd(std::unique_ptr<List>& list)
{
    if (!list)
        return;
    while (!list->list.empty()) {
        // Taken off the list before it is deleted, so the list holds no pointer to a freed record
        // while the destructor runs; working from the end spares moving the other entries.
        auto* item = list->list.back();
        list->list.pop_back();
        delete item;
    }
    list.reset();
}

} // namespace

// All nine lists exist from here on, empty at first, which is why the walks below dereference them
// without a check.
TFamTree::TFamTree()
    : SUBMitters(std::make_unique<TSubmitters>()), INDIviduals(std::make_unique<TIndividuals>()),
      FAMilies(std::make_unique<TFamilies>()), SOURces(std::make_unique<TSources>()),
      REPOsitories(std::make_unique<TRepositories>()), Notes(std::make_unique<TNotes>()),
      Multimedias(std::make_unique<TMultimedias>()), TASKs(std::make_unique<TTasks>()),
      Locations(std::make_unique<TLocations>())
{
}

TFamTree::~TFamTree()
{
    // The bulk path: every record dies here, so no record unlinks itself from others,
    // leaves a list, stamps itself or marks the tree (a tree that goes away is not
    // "modified"; its observer belongs to the window that replaces it). The order still
    // frees what points before what is pointed at.
    Fdestroying = true;
    // Fdestroying speaks for this tree, the scope's flag for this thread: a record destructor such
    // as TFamily's asks treeGoingAway() and then skips its unlinking.
    const BulkFreeing bulk;
    // The index holds plain pointers to records, so it is emptied before the first of them is
    // freed.
    uidIndex.clear();
    FileSubmitter = nullptr;
    HomeIndividual = nullptr;
    freeFromEnd(FAMilies);
    freeFromEnd(INDIviduals);
    freeFromEnd(SUBMitters);
    freeFromEnd(SOURces);
    freeFromEnd(REPOsitories);
    freeFromEnd(Locations);
    freeFromEnd(TASKs);
    freeFromEnd(Notes);
    freeFromEnd(Multimedias);
    GEDSource.Corpaddr.reset();
    GEDSource.Software.clear();
    GEDSource.Version.clear();
    GEDSource.internal.clear();
    GEDSource.CorpInfo.clear();
}

void TFamTree::FreeTasksOfReplacedTree()
{
    // Nothing points at a task but the list, and a replaced tree's records are not
    // looked at any more: the tasks die in bulk as in the destructor.
    const BulkFreeing bulk;
    // Stays set after this call, so registerUID takes no more entries for this tree.
    Fdestroying = true;
    auto tasks = std::move(TASKs);
    freeFromEnd(tasks);
    // An empty list takes the place of the old one, so TASKs can still be dereferenced and the
    // destructor finds no task to free twice.
    TASKs = std::make_unique<TTasks>();
}

namespace detail {

// The answer holds for the calling thread only: while a worker frees a replaced tree, a record
// deleted on the main thread still unlinks itself.
bool treeGoingAway()
{
    return t_freeingTree;
}

} // namespace detail

void TFamTree::BeginLoading()
{
    // TreeTouch returns at once while this is set, so reading neither counts as changes nor marks
    // the tree.
    isloading = true;
    FloadingStamp = NowDateTime();
}

void TFamTree::EndLoading()
{
    isloading = false;
    FloadingStamp = 0;
}

TDateTime TFamTree::loadingStamp()
{
    // Zero stands for "not taken", so a call without BeginLoading takes the stamp now, and later
    // calls return that same stamp until EndLoading resets it.
    if (FloadingStamp == 0)
        FloadingStamp = NowDateTime();
    return FloadingStamp;
}

TRecord* TFamTree::FindByUID(const TGedUID& uid) const
{
    const auto found = uidIndex.find(uid);
    return found == uidIndex.end() ? nullptr : found->second;
}

std::vector<TRecord*> TFamTree::RecordsWithUID(const TGedUID& uid) const
{
    std::vector<TRecord*> records;
    // Several records may share a UID, and equal_range covers them all; for an unknown UID both
    // ends are equal and the result is empty.
    const auto [first, last] = uidIndex.equal_range(uid);
    for (auto it = first; it != last; ++it)
        records.push_back(it->second);
    return records;
}

void TFamTree::registerUID(const TGedUID& uid, TRecord* record)
{
    // Nothing is checked for duplicates: registering the same record twice under one UID makes two
    // entries, and each needs its own removal.
    if (!Fdestroying)
        uidIndex.emplace(uid, record);
}

// Goes by the UIDs the record has now, so it must run before they are changed or cleared. One
// entry goes per UID listed: a record that lists the same UID twice loses two entries. Other
// records sharing the UID keep theirs.
void TFamTree::unregisterUIDs(TRecord* record)
{
    for (int i = 0; i < record->UIDCount(); ++i) {
        auto [first, last] = uidIndex.equal_range(record->UID(i));
        for (auto it = first; it != last; ++it)
            if (it->second == record) {
                // Erasing invalidates the iterator, so the loop has to end here and not step on.
                uidIndex.erase(it);
                break;
            }
    }
}

// ---- operations across record kinds ------------------------------------------------------

namespace {

// Everything that can hold a note or a medium, so that dropping one reaches every pointer.
struct AttachmentHolders {
    std::function<void(TRecordWithNotes&)> notes;      // every holder of notes
    std::function<void(TRecordWithMMandNotes&)> media; // every holder of media
    std::function<void(TName&)> names;                 // names keep their own notes
};

// The same record goes to both callbacks, so a caller that wants to see it once leaves one of them
// empty, as ForEachSourceCit does.
void visitHolder(TRecordWithMMandNotes& record, const AttachmentHolders& visit)
{
    visit.notes(record);
    visit.media(record);
}

// A citation can hold notes and media itself, so it is visited as a holder of its own. A null list
// counts as no citations.
void visitCitations(const TSourceCits* cits, const AttachmentHolders& visit)
{
    if (cits)
        for (TSourceCit* cit : *cits)
            visitHolder(*cit, visit);
}

void visitName(TName& name, const AttachmentHolders& visit)
{
    visit.names(name);
    // Without its rare part a name has no variants to follow, and only the name itself is visited.
    if (!name.rare())
        return;
    visitCitations(name.SourceCits(), visit);
    for (const TNames* variants : {name.rare()->FRomanized.get(), name.rare()->FPhonetic.get()})
        if (variants)
            for (const auto& variant : *variants)
                visitName(*variant, visit);
}

void visitWithEvents(TRecordWithEvents& record, const AttachmentHolders& visit)
{
    visitHolder(record, visit);
    visitCitations(record.SourceCits(), visit);
    for (int i = 0; i < record.EventCount(); ++i) {
        TEvent* event = record.GetEvent(i);
        visitHolder(*event, visit);
        visitCitations(event->SourceCits(), visit);
        visitCitations(event->PlaceSourceCits(), visit);
    }
}

// Goes through the lists while calling back, so a callback must not add or remove records or
// citations. The notes and media lists are not walked here: DropNote and NoteHolderCount go
// through the media themselves, and ForEachSourceCit through the citations of notes.
void visitAll(TFamTree& tree, const AttachmentHolders& visit)
{
    for (TIndividual* person : *tree.INDIviduals) {
        visitWithEvents(*person, visit);
        for (int i = 0; i < person->AssociationCount(); ++i)
            visitCitations(person->Association(i)->sourceCits.list(), visit);
        for (int i = 0; i < person->NameCount(); ++i)
            visitName(*person->NameGet(i), visit);
    }
    for (TFamily* family : *tree.FAMilies)
        visitWithEvents(*family, visit);
    for (TSource* source : *tree.SOURces)
        visitHolder(*source, visit);
    for (TLocation* place : *tree.Locations) {
        visitHolder(*place, visit);
        visitCitations(place->SourceCits(), visit);
    }
    for (TSubmitter* submitter : *tree.SUBMitters)
        visitHolder(*submitter, visit);
    // Repositories and tasks are passed to the notes callback alone, as they hold no media.
    for (TRepository* repository : *tree.REPOsitories)
        visit.notes(*repository);
    for (TTask* task : *tree.TASKs)
        visit.notes(*task);
}

} // namespace

void TFamTree::DropMedium(TMultimedia* medium)
{
    if (!medium)
        return;
    visitAll(*this, {[](TRecordWithNotes&) {}, [medium](TRecordWithMMandNotes& r) { r.DropMedium(medium); },
                     [](TName&) {}});
    // Freed last, because the walk compares the holders' media with this pointer.
    delete medium;
}

void TFamTree::DropNote(TNote* note)
{
    if (!note)
        return;
    visitAll(*this, {[note](TRecordWithNotes& r) { r.DropNote(note); }, [](TRecordWithMMandNotes&) {},
                     [note](TName& n) { n.DropNote(note); }});
    // visitAll does not walk the media list, so notes attached to media are detached here.
    for (TMultimedia* medium : *Multimedias)
        medium->DropNote(note);
}

// Counts holders, not links: a note on one person and twice on one medium gives 2. A name that
// holds the note counts separately from its person, and a null note gives 0.
int NoteHolderCount(TFamTree& tree, const TNote* note)
{
    int count = 0;
    if (!note)
        return count;
    visitAll(tree,
             {[note, &count](TRecordWithNotes& r) { count += r.HasNote(note) ? 1 : 0; },
              [](TRecordWithMMandNotes&) {}, [note, &count](TName& n) { count += n.HasNote(note) ? 1 : 0; }});
    for (const TMultimedia* medium : *tree.Multimedias)
        for (int i = 0; i < medium->NotesCount(); ++i)
            if (medium->Note(i) == note) {
                // One hit is enough for a medium, so the search of its notes stops here.
                ++count;
                break;
            }
    return count;
}

void ForEachSourceCit(TFamTree& tree, const std::function<void(TSourceCit&)>& visit)
{
    visitAll(tree, {[](TRecordWithNotes&) {},
                    [&visit](TRecordWithMMandNotes& r) {
                        // Citations come through the media callback mixed with persons, events,
                        // places and other holders; the cast picks them out. The notes callback
                        // stays empty, or each citation would be visited twice.
                        if (auto* cit = dynamic_cast<TSourceCit*>(&r))
                            visit(*cit);
                    },
                    [](TName&) {}});
    for (TNote* note : *tree.Notes)
        if (note->Citations)
            for (TSourceCit* cit : *note->Citations)
                visit(*cit);
}

namespace {

// The citations of one source held by a record (its own and those of its events and their
// places), from the last to the first.
void dropCitationsOf(TRecordWithEvents& record, const TSource* source)
{
    // With three citations i runs 2, 1, 0. Going down, a dropped citation leaves the indexes still
    // to come as they were; going up, the one after it would be skipped.
    for (int i = record.SourceCitsCount(); i-- > 0;)
        if (TSourceCit* cit = record.SourceCit(i); cit->source() == source)
            record.DropSourceCit(cit);
    for (int e = 0; e < record.EventCount(); ++e) {
        TEvent* event = record.GetEvent(e);
        for (int i = event->SourceCitsCount(); i-- > 0;)
            if (TSourceCit* cit = event->SourceCit(i); cit->source() == source)
                event->DropSourceCit(cit);
        event->PlaceDropSource(source);
    }
}

} // namespace

void TFamTree::DropSource(TSource* source)
{
    if (!source)
        return;
    for (TIndividual* person : *INDIviduals) {
        dropCitationsOf(*person, source);
        for (int i = 0; i < person->NameCount(); ++i)
            person->NameGet(i)->DropSource(source);
        person->AssociationsDropSource(source);
    }
    for (TFamily* family : *FAMilies)
        dropCitationsOf(*family, source);
    for (TLocation* place : *Locations)
        for (int i = place->SourceCitsCount(); i-- > 0;)
            if (TSourceCit* cit = place->SourceCit(i); cit->source() == source)
                place->DropSourceCit(cit);
    // Only now, since the loops above compare each citation's source with this pointer.
    delete source;
}

void TFamTree::MergeRepository(TRepository* keep, TRepository* remove)
{
    // Merging a repository into itself would free the one that is kept.
    if (!keep || !remove || keep == remove)
        return;
    // Sources and tasks are pointed at the kept repository before the other is freed, so they are
    // not left with a dangling pointer.
    for (TSource* source : *SOURces)
        source->ReplaceRepository(remove, keep);
    for (TTask* task : *TASKs)
        if (task->Repository == remove)
            task->Repository = keep;
    // Runs from the last note down because each pass takes one out of the list being read. A note
    // joins the kept repository before it leaves the other.
    for (int i = remove->NotesCount() - 1; i >= 0; --i) {
        TNote* note = remove->Note(i);
        keep->AddNote(note);
        remove->DropNote(note);
    }
    REPOsitories->Remove(remove);
    delete remove;
}

// Also ends the export state of the persons, so it must not run between choosing them and
// PrepareForExport, which reads that state.
void TFamTree::ClearAllTagsForExport()
{
    auto clearEvents = [](const TRecordWithEvents& record) {
        for (int i = 0; i < record.EventCount(); ++i)
            record.GetEvent(i)->export_tag = false;
    };
    for (TIndividual* person : *INDIviduals) {
        person->FinishExport();
        clearEvents(*person);
    }
    for (TFamily* family : *FAMilies) {
        family->export_tag = false;
        clearEvents(*family);
    }
    for (TNote* note : *Notes)
        note->export_tag = false;
    for (TMultimedia* medium : *Multimedias)
        medium->export_tag = false;
    for (TSource* source : *SOURces)
        source->export_tag = false;
    for (TRepository* repository : *REPOsitories)
        repository->export_tag = false;
    for (TLocation* place : *Locations)
        place->export_tag = false;
}

namespace {

// What one export takes along with the chosen persons.
class ExportMarker {
public:
    ExportMarker(TFamTree& tree, bool withSources, bool withNotes, TMediaExportOption media,
                 bool withConfidential)
        : tree(tree), withSources(withSources), withNotes(withNotes), media(media),
          withConfidential(withConfidential)
    {
    }

    // The events, notes, media and citations of a person or family whose details go along.
    void markDetails(const TRecordWithEvents& record)
    {
        for (int i = 0; i < record.EventCount(); ++i) {
            TEvent* event = record.GetEvent(i);
            // An event held back here stays unmarked, and the later steps go by that mark, so its
            // notes, media, citations and place are not taken along on its account.
            if (!allowed(event->restriction))
                continue;
            event->export_tag = true;
            // Only places that exist: an export never adds a place to the tree.
            if (!event->place.name.isEmpty())
                if (TLocation* place = tree.Locations->Find(event->place.name))
                    place->export_tag = true;
        }
        forMarkedEvents(record, [this](const TRecordWithMMandNotes& holder) { markNotes(holder); });
        forMarkedEvents(record, [this](const TRecordWithMMandNotes& holder) { markMedia(holder); });
        if (withSources) {
            markCitations(record.SourceCits());
            for (int i = 0; i < record.EventCount(); ++i)
                if (const TEvent* event = record.GetEvent(i); event->export_tag) {
                    markCitations(event->SourceCits());
                    markCitations(event->PlaceSourceCits());
                }
        }
    }

    // The sources that back a person's associations.
    void markAssociations(const TIndividual& person)
    {
        if (withSources)
            for (int i = 0; i < person.AssociationCount(); ++i)
                markCitations(person.Association(i)->sourceCits.list());
    }

    void markSourcesRepositoriesAndPlaces()
    {
        if (withSources) {
            // Sources come before repositories, since a repository's notes go along only once a
            // marked source has marked it.
            for (TSource* source : *tree.SOURces)
                if (source->export_tag) {
                    if (source->Repository)
                        source->Repository->export_tag = true;
                    markNotes(*source);
                    markMedia(*source);
                }
            for (TRepository* repository : *tree.REPOsitories)
                if (repository->export_tag)
                    markNotes(*repository);
        }
        for (TLocation* place : *tree.Locations)
            if (place->export_tag) {
                markNotes(*place);
                markMedia(*place);
            }
    }

private:
    bool allowed(TRestrictionNotice restriction) const
    {
        // Without confidential data, resConfidential and resPrivacy are refused and any other
        // value passes. Events and notes are both tested with this.
        return withConfidential || (restriction != resConfidential && restriction != resPrivacy);
    }
    bool passes(const TMultimedia& medium) const
    {
        // With meoURLs only a medium whose format is exactly "URL" passes; meoAll takes each one.
        return media == meoAll || (media == meoURLs && medium.format == QLatin1String("URL"));
    }
    template <typename Mark> void forMarkedEvents(const TRecordWithEvents& record, Mark mark)
    {
        // The record itself is handed over without looking at its mark; only its events are
        // filtered.
        mark(record);
        for (int i = 0; i < record.EventCount(); ++i)
            if (const TEvent* event = record.GetEvent(i); event->export_tag)
                mark(*event);
    }
    void markNotes(const TRecordWithNotes& holder)
    {
        if (!withNotes)
            return;
        for (int i = 0; i < holder.NotesCount(); ++i)
            if (TNote* note = holder.Note(i); allowed(note->restriction))
                note->export_tag = true;
    }
    void markMedia(const TRecordWithMMandNotes& holder)
    {
        if (media == meoNone)
            return;
        for (int i = 0; i < holder.MediaCount(); ++i)
            if (TMultimedia* medium = holder.Medium(i); passes(*medium))
                medium->export_tag = true;
    }
    void markCitations(const TSourceCits* cits)
    {
        if (!cits)
            return;
        for (const TSourceCit* cit : *cits) {
            // Citations without a source are exported with their own text.
            if (cit->source())
                cit->source()->export_tag = true;
            markNotes(*cit);
            markMedia(*cit);
        }
    }

    TFamTree& tree;
    bool withSources;
    bool withNotes;
    TMediaExportOption media;
    bool withConfidential;
};

} // namespace

void TFamTree::PrepareForExport(bool WithLivingEvents, bool WithSources, bool WithNotes,
                                TMediaExportOption Media, bool WithConfidentialData)
{
    // Remembered so that marking leaves an unmodified tree unmodified. TreeUntouch at the end acts
    // on FAMtree, so the tree prepared has to be the open one.
    const bool wasTouched = Ftouched;
    ExportMarker marker(*this, WithSources, WithNotes, Media, WithConfidentialData);
    // An exported person who is living stays in the export but adds no details unless
    // WithLivingEvents is set.
    for (TIndividual* person : *INDIviduals)
        if (person->IsExporting() && (WithLivingEvents || !living(person))) {
            marker.markDetails(*person);
            marker.markAssociations(*person);
        }
    for (TFamily* family : *FAMilies) {
        bool include = false;
        // One exporting partner brings the family along, but its details need both to be no longer
        // living. Exported dead husband, living wife, WithLivingEvents false: the family is
        // marked, its events are not.
        if (family->Husband && family->Wife) {
            if (family->Husband->IsExporting() || family->Wife->IsExporting()) {
                family->export_tag = true;
                include = WithLivingEvents || (!living(family->Husband) && !living(family->Wife));
            }
        } else if (TIndividual* partner = family->Husband ? family->Husband : family->Wife) {
            family->export_tag = partner->IsExporting();
            include = WithLivingEvents || !living(partner);
        }
        // A family without any partner gets here with include false and adds nothing.
        if (family->export_tag && include)
            marker.markDetails(*family);
    }
    marker.markSourcesRepositoriesAndPlaces();
    if (!wasTouched)
        TreeUntouch();
}

TFamTree* NewFamTree()
{
    return &OpenDocument().newTree();
}

void FreeFamTree()
{
    OpenDocument().freeTree();
}

namespace {
std::uint64_t treeChanges = 0;
} // namespace

void TreeTouch()
{
    TFamTree* tree = FAMtree;
    if (!tree || tree->isloading || tree->Fdestroying)
        return;
    // Counted before the Ftouched test, so changes to a tree already marked still raise the number
    // that TreeChangeCount returns.
    ++treeChanges;
    if (tree->Ftouched)
        return;
    // Set before the observer is told, so a change the observer makes itself does not notify it
    // again.
    tree->Ftouched = true;
    if (tree->FormNotification)
        tree->FormNotification->treeFirstModified();
}

void TreeUntouch()
{
    if (FAMtree)
        FAMtree->Ftouched = false;
}

std::uint64_t TreeChangeCount()
{
    return treeChanges;
}

} // namespace tuvo
