#include "model/TreeAdditions.h"

#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/RecordChanges.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/Submitter.h"
#include "model/Task.h"

namespace tuvo {

namespace {

// Frees the records of a list beyond its first `keep`, from the last. A record leaves its
// list when freed (found at once at the end); one that does not is taken out here.
template <typename List> void freeBeyond(List& list, int keep)
{
    while (list.count() > keep) {
        const int before = list.count();
        delete list.list.back();
        if (list.count() == before)
            list.list.pop_back();
    }
}

// The records that were there drop the notes they gained (joined at the end of their
// lists), by position: a record is never looked at through a pointer kept from before.
template <typename List> void dropNotesBeyond(List& list, const std::vector<int>& counts)
{
    for (int i = 0; i < list.count() && i < int(counts.size()); ++i) {
        auto* record = list.Items(i);
        while (record->NotesCount() > counts[size_t(i)])
            record->DropNote(record->Note(record->NotesCount() - 1));
    }
}

template <typename List> void announceBeyond(const List& list, int known)
{
    for (int i = known; i < list.count(); ++i)
        AnnounceAdded(list.Items(i));
}

} // namespace

TTreeAdditions::TTreeAdditions(TFamTree& tree)
    : m_tree(tree)
    , m_persons(tree.INDIviduals->count())
    , m_families(tree.FAMilies->count())
    , m_notes(tree.Notes->count())
    , m_media(tree.Multimedias->count())
    , m_sources(tree.SOURces->count())
    , m_repositories(tree.REPOsitories->count())
    , m_submitters(tree.SUBMitters->count())
    , m_tasks(tree.TASKs->count())
    , m_places(tree.Locations->count())
    , m_home(tree.HomeIndividual)
    , m_fileSubmitter(tree.FileSubmitter)
    , m_homeEntry(tree.HASHhomeIndividual)
    , m_submitterId(tree.IDSubmitter)
    , m_mergeSubmitterId(tree.IDMergeSubmitter)
    , m_logFilename(tree.LOGfilename)
{
    m_placeNotes.reserve(size_t(m_places));
    for (const TLocation* place : *tree.Locations)
        m_placeNotes.push_back(place->NotesCount());
    m_repositoryNotes.reserve(size_t(m_repositories));
    for (const TRepository* repository : *tree.REPOsitories)
        m_repositoryNotes.push_back(repository->NotesCount());
}

void TTreeAdditions::TakeBack()
{
    TFamTree& tree = m_tree;
    // Freeing records stamps nothing and marks nothing: the tree gets back what it had.
    const bool wasLoading = tree.isloading;
    if (!wasLoading)
        tree.BeginLoading();
    // Holders before what they hold: tasks name records, records hold notes and media.
    while (tree.TASKs->count() > m_tasks)
        DeleteTreeTask(tree.TASKs->list.back());
    freeBeyond(*tree.INDIviduals, m_persons);
    freeBeyond(*tree.FAMilies, m_families);
    freeBeyond(*tree.SUBMitters, m_submitters);
    freeBeyond(*tree.SOURces, m_sources);
    freeBeyond(*tree.REPOsitories, m_repositories);
    freeBeyond(*tree.Locations, m_places);
    dropNotesBeyond(*tree.Locations, m_placeNotes);
    dropNotesBeyond(*tree.REPOsitories, m_repositoryNotes);
    freeBeyond(*tree.Multimedias, m_media);
    freeBeyond(*tree.Notes, m_notes);
    if (!wasLoading)
        tree.EndLoading();

    tree.HomeIndividual = m_home;
    tree.FileSubmitter = m_fileSubmitter;
    tree.HASHhomeIndividual = m_homeEntry;
    tree.IDSubmitter = m_submitterId;
    tree.IDMergeSubmitter = m_mergeSubmitterId;
    tree.LOGfilename = m_logFilename;
}

void TTreeAdditions::Announce() const
{
    const TChangeBatch batch;
    const TFamTree& tree = m_tree;
    announceBeyond(*tree.INDIviduals, m_persons);
    announceBeyond(*tree.FAMilies, m_families);
    announceBeyond(*tree.Locations, m_places);
    announceBeyond(*tree.SOURces, m_sources);
    announceBeyond(*tree.REPOsitories, m_repositories);
    announceBeyond(*tree.TASKs, m_tasks);
    announceBeyond(*tree.Notes, m_notes);
    for (int i = m_media; i < tree.Multimedias->count(); ++i)
        AnnounceMediumChanged(tree.Multimedias->Items(i));
}

} // namespace tuvo
