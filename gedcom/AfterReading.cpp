/*
 * Runs the passes that turn the references of a freshly read tree into links between its objects,
 * and then settles duplicate repositories, the submitter and the home person. PassesAfterReading
 * fixes the order, reports progress and times each pass. The passes share the global FAMtree, and
 * the reader hands over what it kept for later, such as citations of note pointers. Sources come
 * before repositories because merging repositories redirects the links held by the sources.
 */
#include "gedcom/AfterReading.h"

#include "gedcom/GedcomReader.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/ImportLog.h"
#include "model/ImportXref.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "model/Submitter.h"
#include "model/Task.h"
#include "platform/AllocateOnUse.h"

#include <QElapsedTimer>

#include <unordered_map>
#include <unordered_set>

namespace tuvo {

namespace {

// Filled by the latest run of PassesAfterReading and emptied when the next one starts.
AfterReadingTimes lastTimes;

// Times the passes one after the other: each mark ends the running pass.
class PassClock {
public:
    // The first pass starts with the construction, so the clock is created right before it. Work
    // after the last mark is not recorded.
    PassClock() { timer.start(); }
    void mark(const char* pass)
    {
        lastTimes.passes.emplace_back(QString::fromLatin1(pass), double(timer.nsecsElapsed()) / 1e9);
        timer.restart();
    }

private:
    QElapsedTimer timer;
};

// The postal lines as one text, line breaks included: the merge key of a repository.
QString postalText(const TRepository* repository)
{
    return repository->address ? repository->address->AllLines().join(QLatin1Char('\n')) : QString();
}

// The repositories the file named in an FTW way have their name as the only line of their
// only note.
void takeNameFromNote(TRepository* repository)
{
    // Runs after XRef, which the notes need, and only for a flagged repository without a name, so
    // a name that was read is never overwritten. A second note or a second line means the text is
    // more than a name.
    if (!repository->xrec || !repository->xrec->import_FTWflag || !repository->name.isEmpty()
        || repository->NotesCount() != 1)
        return;
    TNote* note = repository->Note(0);
    if (note->Text.size() != 1)
        return;
    repository->name = note->Text.first();
    repository->DropNote(note); // it stays among the tree's notes
}

void resolveSources()
{
    for (TSource* source : *FAMtree->SOURces) {
        source->XRef();
        source->XREFdone();
    }
}

void resolveRepositories()
{
    for (TRepository* repository : *FAMtree->REPOsitories) {
        repository->XRef();
        takeNameFromNote(repository);
        repository->XREFdone();
    }
    // Comes after the loop because it groups by name, and names may still be taken from notes
    // until then.
    MakeRepositoriesUnique();
}

void settleSubmitter(TGedcomReader& f)
{
    TFamTree& tree = *FAMtree;
    for (TSubmitter* submitter : *tree.SUBMitters)
        submitter->XRef();
    // Without a submitter yet, the id from the header decides; if there is no id, a sole submitter
    // is taken. With several submitters and no id, the choice stays open.
    if (!tree.FileSubmitter) {
        if (!tree.IDSubmitter.isEmpty()) {
            tree.FileSubmitter = tree.SUBMitters->GetXRefID(tree.IDSubmitter);
            if (!tree.FileSubmitter)
                LogImportProblem(QStringLiteral("Could not resolve the submitter @")
                                 + QString::fromLatin1(tree.IDSubmitter.trimmed())
                                 + QStringLiteral("@ of the header"));
        } else if (tree.SUBMitters->count() == 1)
            tree.FileSubmitter = tree.SUBMitters->Items(0);
        return;
    }
    // From here on the tree already has its submitter, so the merged file's submitter is only
    // recorded as the author of the source that stands for that file.
    if (!f.filesrc || tree.IDMergeSubmitter.isEmpty())
        return;
    // The merged file's submitter came last: ids of two files may be the same, and the
    // first match would be the tree's own submitter.
    const TSubmitter* merged = nullptr;
    const QByteArray id = tree.IDMergeSubmitter.trimmed();
    for (int i = tree.SUBMitters->count() - 1; i >= 0 && !merged; --i)
        if (tree.SUBMitters->Items(i)->xref_id == id)
            merged = tree.SUBMitters->Items(i);
    if (!merged)
        return;
    QStringList author{merged->Name};
    if (merged->address)
        author << merged->address->AllLines() << merged->address->phones;
    f.filesrc->Author = author;
}

void settleHomePerson()
{
    TFamTree& tree = *FAMtree;
    if (!tree.HASHhomeIndividual)
        return;
    // The entry's pointer is read this late because the person may come anywhere in the file.
    // Clearing the entry makes another call do nothing.
    tree.HomeIndividual = static_cast<TIndividual*>(tree.HASHhomeIndividual->ptr);
    tree.HASHhomeIndividual = nullptr;
}

} // namespace

const AfterReadingTimes& LastAfterReadingTimes()
{
    // A reference to the shared record, whose contents change with the next run.
    return lastTimes;
}

// Leaves no two repositories with the same name. Those that also share their postal text become
// one and the others get a number: of three called Archive, two with the same address are merged
// and the third becomes "Archive (2)".
void MakeRepositoriesUnique()
{
    TRepositories& repositories = *FAMtree->REPOsitories;
    // The groups of one name, in the order their names first appear in the list.
    std::unordered_map<QString, std::vector<TRepository*>> byName;
    // The map has no fixed order, so this list keeps the numbering the same from run to run.
    std::vector<QString> names;
    byName.reserve(size_t(repositories.count()));
    for (TRepository* repository : repositories) {
        auto [it, isNew] = byName.try_emplace(repository->name);
        if (isNew)
            names.push_back(repository->name);
        it->second.push_back(repository);
    }

    // Folding: every later repository with the postal text of an earlier one of its name
    // goes into that one. One walk of sources and tasks repoints them all, instead of one
    // walk per folded repository.
    std::unordered_map<TRepository*, TRepository*> folded;
    for (const QString& name : names) {
        std::vector<TRepository*>& group = byName[name];
        if (group.size() < 2)
            continue;
        std::unordered_map<QString, TRepository*> firstWithPostal;
        std::vector<TRepository*> kept;
        for (TRepository* repository : group) {
            // Without an address there is nothing to show that two repositories are the same, so
            // these are kept and only renamed later.
            if (!repository->address) {
                kept.push_back(repository);
                continue;
            }
            // The target is the first of its address and is itself kept, so it never appears as a
            // key in folded. One lookup therefore always leads to a repository that stays.
            auto [it, isNew] = firstWithPostal.try_emplace(postalText(repository), repository);
            if (isNew)
                kept.push_back(repository);
            else
                folded.emplace(repository, it->second);
        }
        group = std::move(kept);
    }
    if (!folded.empty()) {
        TFamTree& tree = *FAMtree;
        for (TSource* source : *tree.SOURces) {
            if (auto it = folded.find(source->Repository); it != folded.end())
                source->Repository = it->second;
            if (source->MoreRepositories)
                for (TSourceRepositoryLink& link : *source->MoreRepositories)
                    if (auto it = folded.find(link.repository); it != folded.end())
                        link.repository = it->second;
        }
        for (TTask* task : *tree.TASKs)
            if (auto it = folded.find(task->Repository); it != folded.end())
                task->Repository = it->second;
        std::vector<TRepository*> remaining;
        remaining.reserve(repositories.list.size() - folded.size());
        for (TRepository* repository : repositories) {
            auto it = folded.find(repository);
            if (it == folded.end()) {
                remaining.push_back(repository);
                continue;
            }
            TRepository* keep = it->second;
            // Counts down because dropping a note shortens the list being walked.
            for (int i = repository->NotesCount() - 1; i >= 0; --i) {
                TNote* note = repository->Note(i);
                keep->AddNote(note);
                repository->DropNote(note);
            }
        }
        // Deleted only now, when sources and tasks point to the kept repositories and the notes
        // have moved. Until the list is replaced below it still holds these pointers, so nothing
        // may walk it in between.
        for (const auto& [repository, keep] : folded) {
            (void)keep;
            delete repository;
        }
        repositories.list = std::move(remaining);
    }

    // Distinct names for what remains of each group (nameless ones without a blank in front,
    // which reading the name again would drop).
    for (const QString& name : names) {
        const std::vector<TRepository*> group = byName[name];
        const QString stem = name.isEmpty() ? QString() : name + u' ';
        int number = 2;
        // The first of each group keeps its name.
        for (size_t i = 1; i < group.size(); ++i) {
            QString newName;
            // Skips numbers already in use: if "Archive (2)" exists in the tree, the next one
            // becomes "Archive (3)". Each new name is entered in the map, so a later group cannot
            // take it again.
            do {
                newName = stem + u'(' + QString::number(number++) + u')';
            } while (byName.count(newName));
            group[i]->name = newName;
            byName[newName] = {group[i]};
        }
    }
}

// Adds the citations that the reader set aside together with a pointer to a note. They are not yet
// in any note when PassesAfterReading walks the citations of the notes, so they are resolved here.
void AttachCitationsOfNotePointers(TGedcomReader& f)
{
    std::vector<TNoteSourceLink> links = std::move(f.CompatNOTESOURCE);
    // A vector that was moved from has no guaranteed contents, so it is emptied explicitly.
    f.CompatNOTESOURCE.clear();
    for (TNoteSourceLink& link : links) {
        std::unique_ptr<TSourceCit> cit = std::move(link.sourcecit);
        if (!cit)
            continue;
        auto* note = link.noteEntry ? static_cast<TNote*>(link.noteEntry->ptr) : nullptr;
        cit->XRef(note);
        // Without a note the problem is reported with its line number and the citation is deleted
        // as cit goes out of scope.
        if (!note) {
            f.GEDCOMerror(2,
                          QStringLiteral("Could not resolve SOURce to NOTE from line #")
                              + QString::number(link.lineno),
                          QString(), false, nullptr, QString());
            continue;
        }
        // The note's list is created if this is its first citation, and from here on it holds the
        // released pointer.
        allocateOnUse(note->Citations).Add(cit.release());
    }
}

void PassesAfterReading(TGedcomReader& f)
{
    lastTimes.passes.clear();
    TFamTree& tree = *FAMtree;
    // Unresolved references are collected over all passes and logged at the end.
    TXrefScope scope;
    PassClock clock;

    f.SetProgress(91);
    resolveSources();
    clock.mark("sources");

    f.SetProgress(92);
    resolveRepositories();
    clock.mark("repositories");

    f.SetProgress(93);
    // Places are only resolved here. Their XREFdone waits until the person and family passes have
    // finished, unlike sources, where it follows at once.
    for (TLocation* place : *tree.Locations)
        place->XRef();
    for (TMultimedia* medium : *tree.Multimedias)
        medium->XRef();
    for (TNote* note : *tree.Notes)
        if (note->Citations)
            for (TSourceCit* cit : *note->Citations)
                cit->XRef(note);
    clock.mark("places and media");

    // The callback gets progress values: 95 ends the time of the persons and 96 that of the
    // families. What runs after 96, including the loop over the places, counts as partners and
    // children.
    RunIndividualAndFamilyPasses(f.FirstIndiNum, f.FirstFamNum, [&](int value) {
        f.SetProgress(float(value));
        if (value == 95)
            clock.mark("persons");
        else if (value == 96)
            clock.mark("families");
    });
    for (TLocation* place : *tree.Locations)
        place->XREFdone();
    clock.mark("partners and children");

    f.SetProgress(97);
    for (TTask* task : *tree.TASKs) {
        task->XRef();
        task->XREFdone();
    }
    clock.mark("tasks");

    f.SetProgress(98);
    settleSubmitter(f);
    f.SchemaTagsIndi.Clear();
    f.SchemaTagsFam.Clear();
    AttachCitationsOfNotePointers(f);
    clock.mark("submitter and notes");

    f.SetProgress(99);
    settleHomePerson();
    clock.mark("home person");
}

} // namespace tuvo
