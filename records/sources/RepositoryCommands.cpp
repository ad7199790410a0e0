/*
 * Deletes repositories, either a given one or all those that nothing refers to. Sources refer to a
 * repository directly or through their further links, and tasks refer to it directly. Deleting a
 * given one first clears these references, while the bulk run marks the used ones in a single walk
 * and frees the rest. Both paths end in freeRepository().
 */
#include "records/sources/RepositoryCommands.h"
#include "model/RecordChanges.h"

#include "model/FamTree.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/Task.h"
#include "uicore/MainWindowPort.h"

#include <algorithm>
#include <cmath>

namespace tuvo {

namespace {

void freeRepository(TFamTree& tree, TRepository* repo)
{
    // The repository leaves the list first, then listeners are told while the object still exists,
    // and only then is it freed.
    tree.REPOsitories->Remove(repo);
    AnnounceRemoving(repo);
    delete repo;
    TreeTouch();
}

// The export marks stand for "in use" while the walk runs.
void markUsed(TFamTree& tree)
{
    // Old marks are cleared first; one left over would make an unused repository count as used.
    for (TRepository* repository : *tree.REPOsitories)
        repository->export_tag = false;
    for (TSource* source : *tree.SOURces) {
        if (source->Repository)
            source->Repository->export_tag = true;
        if (source->MoreRepositories)
            for (const TSourceRepositoryLink& link : *source->MoreRepositories)
                if (link.repository)
                    link.repository->export_tag = true;
    }
    for (TTask* task : *tree.TASKs)
        if (task->Repository)
            task->Repository->export_tag = true;
}

} // namespace

void DoDeleteRepository(TRepository* repo)
{
    if (!repo || !FAMtree)
        return;
    // All references are cleared before the repository is freed, so that none is left pointing at
    // it.
    for (TSource* source : *FAMtree->SOURces) {
        if (source->Repository == repo)
            source->Repository = nullptr;
        // A further holding without its repository would be written as nothing: it goes.
        if (source->MoreRepositories)
            std::erase_if(*source->MoreRepositories,
                          [repo](const TSourceRepositoryLink& link) { return link.repository == repo; });
    }
    for (TTask* task : *FAMtree->TASKs)
        if (task->Repository == repo)
            task->Repository = nullptr;
    freeRepository(*FAMtree, repo);
}

// Answers for a single repository by searching until the first use, without touching the export
// marks.
bool RepositoryInUse(const TFamTree& tree, const TRepository* repo)
{
    for (const TSource* source : *tree.SOURces) {
        if (source->Repository == repo)
            return true;
        if (source->MoreRepositories)
            for (const TSourceRepositoryLink& link : *source->MoreRepositories)
                if (link.repository == repo)
                    return true;
    }
    return std::any_of(tree.TASKs->begin(), tree.TASKs->end(),
                       [repo](const TTask* task) { return task->Repository == repo; });
}

int DeleteUnusedRepositories(TFamTree& tree, const std::function<bool()>& confirm,
                             const std::function<void(int percent)>& progress)
{
    markUsed(tree);
    const int n = tree.REPOsitories->count();
    int deleted = 0;
    bool asked = false;
    // Going backwards, a removal shifts only entries that were already visited.
    for (int index = n - 1; index >= 0; --index) {
        TRepository* repository = tree.REPOsitories->Items(index);
        if (repository && !repository->export_tag) {
            // The question comes with the first unused repository, so it is not asked when there
            // is nothing to delete. A missing confirm counts as a yes.
            if (!asked) {
                asked = true;
                if (confirm && !confirm())
                    break;
            }
            freeRepository(tree, repository);
            ++deleted;
        }
        // The index counts down, so the share is turned round: with 4000 entries, index 3000
        // reports 100 - 75 = 25, and index 0 reports 100. A list of 500 reports only once, at
        // index 0.
        if (progress && index % 1000 == 0)
            progress(100 - int(std::nearbyint(index * 100.0 / n)));
    }
    // The marks are borrowed from the export, so they are cleared again, also after a No.
    for (TRepository* repository : *tree.REPOsitories)
        repository->export_tag = false;
    return deleted;
}

} // namespace tuvo
