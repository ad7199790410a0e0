/*
 * Carries out a list of merge tasks that move one person's data onto another, then deletes the
 * merged person and whatever nothing else holds. ProcessMerge drives it: a Processor runs the
 * tasks in list order and turns links over to the kept person, after which the merged partnerships
 * are dissolved or left standing. The Processor keeps state between tasks, so a task that creates
 * a partnership has to come before those that fill it. Its record of incomplete partnerships and
 * moved children decides the later clean-up. What could not be carried over is gathered as text
 * lines in the returned report.
 */
#include "model/merge/MergePlan.h"

#include "model/merge/MergeCopies.h"
#include "model/Event.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/SourceCit.h"
#include "settings/Language.h"

#include <unordered_map>
#include <unordered_set>

namespace tuvo {

namespace {

constexpr int kTextNotCarriedOut = 30534;
constexpr int kTextSexesDiffer = 30535;
constexpr int kTextPartnershipStays = 30536;
constexpr int kTextLinkToItself = 30541;
constexpr int kTextSexOfPerson = 3201;

// The kept person's partnerships with that partner (nullptr: those without a partner).
std::vector<TFamily*> partnershipsWith(const TIndividual* keep, const TIndividual* partner)
{
    std::vector<TFamily*> found;
    for (int i = 0; i < keep->MarriageCount(); ++i) {
        TFamily* f = keep->GetMarriage(i);
        // PartnerOf is asked only where the person really is husband or wife, so a marriage entry
        // that names the person in neither place is passed over, even when searching for nullptr.
        if ((f->Husband == keep || f->Wife == keep) && f->PartnerOf(keep) == partner)
            found.push_back(f);
    }
    return found;
}

void addChild(TFamily* family, TIndividual* child, TChildRelation frel, TChildRelation mrel)
{
    // The link is kept on both sides: the family's child list carries the two relations, and the
    // child's own list names the family once, however often this runs.
    family->Children.Add(child, frel, mrel);
    if (!child->ChildOfFamilies.contains(family))
        child->ChildOfFamilies.Add(family);
    family->Touch();
}

// Applies single tasks to the kept person and remembers, for the clean-up in ProcessMerge, which
// merged partnerships must survive. The report is held by reference, so the caller's list must
// outlive this object.
class Processor {
public:
    Processor(TIndividual* keep, TIndividual* merge, QStringList& report) : keep(keep), merge(merge), report(report) {}

    // The merged partnerships whose content did not all arrive: they stay.
    std::unordered_set<const TFamily*> incomplete;
    // Children moved out of a merged partnership.
    std::unordered_map<const TFamily*, std::vector<TIndividual*>> moved;

    void run(TTaskInfo& task)
    {
        if (!task.execute) {
            report.append(getLNG(kTextNotCarriedOut).arg(task.text.trimmed()));
            if (task.family)
                incomplete.insert(task.family);
            return;
        }
        // A task that fails has the same effect on its partnership as one the user declined: the
        // partnership is not deleted, so what did not move is still there.
        if (!carryOut(task) && task.family)
            incomplete.insert(task.family);
    }

    // Links other persons made to the merged person now name the kept one.
    void redirectIncomingLinks()
    {
        if (!merge->FLinks)
            return;
        // Walks a copy, so that adding associations below cannot disturb the iteration.
        const std::vector<TIndividual*> naming = merge->FLinks->associatedBy;
        for (TIndividual* other : naming) {
            // The count is read anew each round and grows as copies are added. The copies name the
            // kept person, so the next test skips them and the loop ends.
            for (int i = 0; i < other->AssociationCount(); ++i) {
                const TAssociation* link = other->Association(i);
                if (link->indi != merge)
                    continue;
                // Redirecting this link would make the kept person an associate of itself, so it
                // is reported instead of copied. The last loop does the same for the opposite
                // direction.
                if (other == keep) {
                    report.append(getLNG(kTextLinkToItself).arg(link->relation));
                    continue;
                }
                copyAssociation(other, *link, keep);
            }
        }
        for (int i = 0; i < merge->AssociationCount(); ++i)
            if (merge->Association(i)->indi == keep)
                report.append(getLNG(kTextLinkToItself).arg(merge->Association(i)->relation));
    }

    // Set by ttAddMarriage and replaced by each further one, so the ttAddNewMarriage... tasks act
    // on the partnership made most recently. While it is null those tasks fail.
    TFamily* newPartnership = nullptr;

private:
    TIndividual* keep;
    TIndividual* merge;
    QStringList& report;

    static void copyAssociation(TIndividual* owner, const TAssociation& link, TIndividual* to)
    {
        owner->AddAssociation(to, link.relation, link.kind);
        // The citations are attached by index, which relies on the new association being the last
        // one.
        const int made = owner->AssociationCount() - 1;
        for (int c = 0; c < link.sourceCits.count(); ++c)
            owner->AssociationAddSourceCit(made, CloneCitation(link.sourceCits.Items(c)));
    }

    TFamily* makePartnership(TIndividual* partner)
    {
        auto* family = new TFamily();
        // A kept person of unknown sex becomes husband if there is no partner or the partner is
        // female. With a male partner, or one also of unknown sex, the kept person becomes wife.
        const bool keepIsHusband =
            keep->Fsex == male || (keep->Fsex == sexunknown && (!partner || partner->Fsex == female));
        family->Husband = keepIsHusband ? keep : partner;
        family->Wife = keepIsHusband ? partner : keep;
        keep->AddMarriage(family);
        if (partner)
            partner->AddMarriage(family);
        family->Touch();
        return family;
    }

    void parents(const TTaskInfo& task)
    {
        auto* family = static_cast<TFamily*>(task.obj);
        // The position in ChildOfFamilies is also the index by which the relations to father and
        // mother are read and set further down.
        const int at = keep->ChildOfFamilies.IndexOf(family);
        if (at < 0) {
            if (keep->ChildOfFamilies.empty())
                keep->AddParents(family);
            else
                keep->ChildOfFamilies.Add(family);
            family->Children.Add(keep, task.frel, task.mrel);
            family->Touch();
            return;
        }
        // Already a child there: no second entry; a relation the kept person lacks is taken.
        const auto join = [&](TChildRelation kept, TChildRelation merged, bool father) {
            // An unknown or equal merged relation changes nothing. If the kept one is unknown, the
            // merged one is taken; if both are known and differ, the kept one stays and the task
            // goes into the report.
            if (merged == kept || merged == csUnknown)
                return;
            if (kept == csUnknown) {
                father ? keep->setfatherrel(at, merged) : keep->setmotherrel(at, merged);
                family->Touch();
            } else {
                report.append(getLNG(kTextNotCarriedOut).arg(task.text));
            }
        };
        join(keep->getfatherrel(at), task.frel, true);
        join(keep->getmotherrel(at), task.mrel, false);
    }

    void name(const TTaskInfo& task)
    {
        const TName* merged = merge->NameGet(task.index);
        if (!merged)
            return;
        const TName* primary = keep->NameGet(0);
        const bool noGiven = !primary || primary->Firstname().isEmpty();
        const bool noSurname = !primary || primary->Lastname().isEmpty();
        const QByteArray given = merged->Firstname();
        const QByteArray surname = merged->Lastname();
        bool intoPrimary = false;
        // A name the kept person already has, under the same given name and surname, is completed
        // with the merged details rather than added a second time.
        for (int i = 0; i < keep->NameCount(); ++i) {
            TName* kept = keep->NameGet(i);
            if (kept->Firstname() == given && kept->Lastname() == surname) {
                CompleteName(kept, *merged, true);
                keep->Touch();
                return;
            }
        }
        // An empty task.firstname means that only the surname is to be taken. Example: kept "Anna"
        // without surname, merged "Anna Berg": the main name becomes "Anna Berg" and receives the
        // merged details. With merged "Marie Berg" the main name still gets the surname, but as
        // the given names differ, "Marie Berg" is also added as a name of its own.
        if (task.firstname.isEmpty() && noSurname) {
            keep->SetLastName(QString::fromUtf8(surname));
            intoPrimary = primary && primary->Firstname() == given;
        } else if (task.lastname.isEmpty() && noGiven) {
            keep->SetFirstName(QString::fromUtf8(given));
            intoPrimary = primary && primary->Lastname() == surname;
        } else if (noGiven && noSurname) {
            keep->SetFirstName(QString::fromUtf8(given));
            keep->SetLastName(QString::fromUtf8(surname));
            intoPrimary = true;
        }
        if (intoPrimary) {
            CompleteName(keep->NameGet(0), *merged, true);
        } else {
            TName* copy = CloneName(*merged);
            if (task.index == 0)
                copy->FCode = namWrittenVersion; // the merged person's main name becomes a variation
            keep->NameAdd(copy);
        }
        keep->Touch();
    }

    bool copyEvent(const TTaskInfo& task, TRecordWithEvents* owner)
    {
        // The owner is null when the task's target is not a record with events or no new
        // partnership has been made yet. The task then counts as failed.
        if (!owner)
            return false;
        return CopyEventTo(static_cast<TEvent*>(task.obj), owner, keep) != nullptr;
    }

    // False when the task found nothing to act on (its content stays where it was).
    bool carryOut(TTaskInfo& task)
    {
        // The type of task decides what task.obj points to. The static casts below do not check
        // it, so a task built with the wrong kind of object is undefined behaviour.
        switch (task.typ) {
        case ttAddIdentity:
            // task.firstname serves as a general text value: here the UID, further down the sex or
            // an event's date, place, agency, cause or type.
            keep->AddUIDHex(task.firstname.toLatin1());
            keep->Touch();
            return true;
        case ttAddDistinctFrom: {
            auto* other = static_cast<TIndividual*>(task.obj);
            // Entered on both persons, so that the mark can be found from either side.
            keep->SetDistinctFrom(other);
            other->SetDistinctFrom(keep);
            keep->Touch();
            return true;
        }
        case ttSetSex:
            keep->setsex(task.firstname);
            keep->Touch();
            return true;
        case ttAddReferenceNumbers:
            JoinReferenceNumbers(keep, merge, false, true, &report);
            keep->Touch();
            return true;
        case ttAddName:
            name(task);
            return true;
        case ttAddAssociation:
            if (const TAssociation* link = merge->Association(task.index))
                copyAssociation(keep, *link, link->indi);
            return true;
        case ttAddParents:
            parents(task);
            return true;
        case ttSetMarriageStatus:
            // The status goes to each partnership the two have together, not just to one.
            for (TFamily* f : partnershipsWith(keep, static_cast<TIndividual*>(task.obj))) {
                f->MarriageStatus = task.mstat;
                f->Touch();
            }
            return true;
        case ttAddMarriage:
            newPartnership = makePartnership(static_cast<TIndividual*>(task.obj));
            newPartnership->MarriageStatus = task.mstat;
            if (task.family)
                JoinReferenceNumbers(newPartnership, task.family, true, true, &report);
            return true;
        case ttAddChild: {
            auto* partner = static_cast<TIndividual*>(task.obj);
            // The child joins every partnership the kept person has with this partner, so a task
            // creating that partnership must have run before. A family is made on the spot only
            // for a child without a second parent; a named partner without a partnership makes the
            // task fail.
            std::vector<TFamily*> targets = partnershipsWith(keep, partner);
            if (targets.empty() && !partner)
                targets.push_back(makePartnership(nullptr));
            for (TFamily* f : targets)
                addChild(f, task.child, task.frel, task.mrel);
            if (targets.empty())
                return false;
            // Remembered so that ProcessMerge can take the child out of the old partnership if
            // that one stays.
            if (task.family)
                moved[task.family].push_back(task.child);
            return true;
        }
        case ttAddEvent:
            return copyEvent(task, keep);
        case ttAddMarriageEvent:
            return copyEvent(task, dynamic_cast<TRecordWithEvents*>(task.addto));
        case ttAddNewMarriageEvent:
            return copyEvent(task, newPartnership);
        case ttSetEventDate:
        case ttSetEventPlace:
        case ttSetEventAgency:
        case ttSetEventCause:
        case ttSetEventType: {
            auto* kept = static_cast<TEvent*>(task.obj);
            if (task.typ == ttSetEventDate)
                kept->FDate.SetGEDstr(task.firstname);
            else if (task.typ == ttSetEventPlace)
                kept->place.name = task.firstname;
            else if (task.typ == ttSetEventAgency)
                kept->SetAgency(task.firstname);
            else if (task.typ == ttSetEventCause)
                kept->SetCause(task.firstname);
            else
                kept->eventtype = task.firstname;
            kept->Touch();
            return true;
        }
        case ttCompleteEvent:
            CompleteEvent(static_cast<TEvent*>(task.obj), static_cast<TEvent*>(task.from),
                          dynamic_cast<TRecordWithEvents*>(task.addto), &report, true);
            return true;
        case ttAddNote:
        case ttAddNewMarriageNote: {
            // The note itself is attached, not a copy, and media are handled alike. That is why
            // ProcessMerge looks at their usage before deleting them. Citations, in contrast, are
            // cloned.
            auto* to = task.typ == ttAddNote ? dynamic_cast<TRecordWithNotes*>(task.addto) : newPartnership;
            if (!to)
                return false;
            to->AddNote(static_cast<TNote*>(task.obj));
            return true;
        }
        case ttAddMedium:
        case ttAddNewMarriageMedium: {
            auto* to = task.typ == ttAddMedium ? dynamic_cast<TRecordWithMMandNotes*>(task.addto) : newPartnership;
            if (!to)
                return false;
            to->AddMedium(task.medium);
            return true;
        }
        case ttAddSourceCit:
        case ttAddNewMarriageSourceCit: {
            auto* to = task.typ == ttAddSourceCit ? dynamic_cast<TRecordWithMMandNotesAndSources*>(task.addto)
                                                  : newPartnership;
            if (!to)
                return false;
            to->AddSourceCit(CloneCitation(static_cast<TSourceCit*>(task.obj)));
            to->Touch();
            return true;
        }
        }
        // Reached by task types without a case above; they count as not carried out.
        return false;
    }
};

template <typename T> void collect(std::vector<T*>& into, T* item)
{
    // Keeping each pointer once matters because ProcessMerge deletes from these lists: a note
    // shared by two events would otherwise be deleted twice.
    if (item && std::find(into.begin(), into.end(), item) == into.end())
        into.push_back(item);
}

void collectAttachments(const TRecordWithEvents* record, std::vector<TNote*>& notes, std::vector<TMultimedia*>& media)
{
    for (int i = 0; i < record->NotesCount(); ++i)
        collect(notes, record->Note(i));
    for (int i = 0; i < record->MediaCount(); ++i)
        collect(media, record->Medium(i));
    for (int e = 0; e < record->EventCount(); ++e) {
        const TEvent* event = record->GetEvent(e);
        for (int i = 0; i < event->NotesCount(); ++i)
            collect(notes, event->Note(i));
        for (int i = 0; i < event->MediaCount(); ++i)
            collect(media, event->Medium(i));
    }
}

// Whether a name anywhere in the tree holds the note (names do not count in a note's usage).
bool heldByAName(const TNote* note)
{
    // Without a tree there are no names to search, and usage alone decides.
    if (!FAMtree || !FAMtree->INDIviduals)
        return false;
    for (const TIndividual* p : *FAMtree->INDIviduals)
        for (int n = 0; n < p->NameCount(); ++n)
            if (p->NameGet(n)->HasNote(note))
                return true;
    return false;
}

// The partnership of the kept person that took the content of a merged one: the last one
// with the same partner.
TFamily* receiverOf(const TIndividual* keep, const TFamily* merged, const TIndividual* merge)
{
    const std::vector<TFamily*> with = partnershipsWith(keep, merged->PartnerOf(merge));
    return with.empty() ? nullptr : with.back();
}

} // namespace

QStringList ProcessMerge(TMergeTasks& tasks, TIndividual* keepindi, TIndividual* mergeindi,
                         const TMergeRemovalHooks& hooks)
{
    QStringList report;
    // Nothing is changed and neither hook is called in these cases. The rest relies on two
    // different persons, since one of them is deleted.
    if (!keepindi || !mergeindi || keepindi == mergeindi)
        return report;
    if (hooks.before)
        hooks.before(mergeindi, keepindi);

    Processor processor(keepindi, mergeindi, report);
    for (TTaskInfo& task : tasks)
        processor.run(task);
    // Has to happen while the merged person still exists, as its associations are read here.
    processor.redirectIncomingLinks();
    // Compared after the tasks, so a sex taken over by ttSetSex no longer counts as a difference.
    // A merged person of unknown sex gives no line.
    if (mergeindi->Fsex != sexunknown && keepindi->Fsex != mergeindi->Fsex)
        report.append(getLNG(kTextSexesDiffer).arg(getLNG(kTextSexOfPerson), keepindi->getsex(), mergeindi->getsex()));

    // Gathered before anything is deleted, because the notes and media are reached through the
    // records that are about to go.
    std::vector<TNote*> notes;
    std::vector<TMultimedia*> media;
    collectAttachments(mergeindi, notes, media);
    // A copy of the list, since deleting a family may alter the merged person's marriages during
    // the loop.
    const std::vector<TFamily*> partnerships(mergeindi->Marriages().begin(), mergeindi->Marriages().end());
    for (TFamily* family : partnerships) {
        if (family->Husband != mergeindi && family->Wife != mergeindi)
            continue;
        if (processor.incomplete.contains(family)) {
            // Its partner and children keep it; only the merged person's place empties.
            for (TIndividual* child : processor.moved[family]) {
                // Example: of two children one was moved and the other's task was declined. The
                // moved one is unlinked here on both sides, while the other remains in this
                // partnership.
                family->Children.Remove(child);
                child->ChildOfFamilies.Remove(family);
            }
            report.append(getLNG(kTextPartnershipStays).arg(FamilyNames(family)));
            continue;
        }
        collectAttachments(family, notes, media);
        if (TFamily* receiver = receiverOf(keepindi, family, mergeindi)) {
            JoinReferenceNumbers(receiver, family, true, true, &report);
            // The children's events that named the partnership name the one they moved to.
            for (int c = 0; c < receiver->Children.count(); ++c) {
                // These references must be changed before the family is deleted, or the events
                // would point to freed memory.
                TIndividual* child = receiver->Children.Items(c);
                for (int e = 0; e < child->EventCount(); ++e)
                    if (child->GetEvent(e)->Family() == family)
                        child->GetEvent(e)->SetFamily(receiver);
            }
        }
        delete family;
    }
    // Deleted after the partnerships, because the loop above still needs the person to find each
    // partner.
    delete mergeindi;
    TreeTouch();
    // Usage is read only now, when the deleted records no longer count as holders. The search
    // through all names is slow and runs only for notes whose usage is zero.
    for (TNote* note : notes)
        if (note->usage == 0 && !heldByAName(note))
            delete note;
    for (TMultimedia* medium : media)
        if (medium->usage == 0)
            delete medium;
    // Called last, when the merged person is already gone; it therefore receives no pointer to it.
    if (hooks.after)
        hooks.after();
    return report;
}

} // namespace tuvo
