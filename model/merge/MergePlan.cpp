/*
 * Compares two person records and builds the list of switchable steps that would bring what the
 * merged one knows over to the kept one. PrepareMerge first rules out pairs that cannot be merged,
 * then a Planner walks through the merged person's data and appends a task for each thing the kept
 * person lacks, using dry runs of the copy functions where a field comparison is not enough.
 * Partnerships are matched by partner and status; a matched one is compared in detail, an
 * unmatched one is planned as new. Row order carries meaning: the rows that build a new
 * partnership follow its "add partner" row directly, and UncheckNewPartnershipRows depends on
 * that. KeepCheckStates carries the user's choices over when the plan is made again.
 */
#include "model/merge/MergePlan.h"

#include "model/PersonRelations.h"
#include "model/merge/MergeCopies.h"
#include "model/Event.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Multimedia.h"
#include "model/NameTexts.h"
#include "model/Note.h"
#include "model/SourceCit.h"
#include "settings/Language.h"

namespace tuvo {

namespace {

// Keys for getLNG, which supplies the wording of the rows and of the refusal messages.
// kTextCompleteDetails serves both names and events.
constexpr int kTextDistinctFrom = 5088;
constexpr int kTextAddName = 4204;
constexpr int kTextAddParents = 4230;
constexpr int kTextStatus = 5047;
constexpr int kTextAddPartner = 4240;
constexpr int kTextAddChild = 4250;
constexpr int kTextDate = 5410;
constexpr int kTextLocation = 5101;
constexpr int kTextAgency = 5420;
constexpr int kTextCause = 5430;
constexpr int kTextAddEvent = 4260;
constexpr int kTextAddNote = 4270;
constexpr int kTextAddMedium = 4280;
constexpr int kTextSourceCitation = 5171;
constexpr int kTextSex = 3201;
constexpr int kTextMale = 3207;
constexpr int kTextFemale = 3208;
constexpr int kTextAddReferenceNumbers = 30531;
constexpr int kTextAddLink = 30532;
constexpr int kTextCompleteDetails = 30533;
constexpr int kTextRefusedSamePerson = 30538;
constexpr int kTextRefusedPartners = 30539;
constexpr int kTextRefusedRelatives = 30540;

// Only sets these rows apart on display; code recognises them by task type, see
// isNewPartnershipTask.
const QString kNewPartnershipPrefix = QStringLiteral("-  ");

// 0: nothing to do (equal, or only the kept value given); 1: both given and different;
// 2: only the merged value given, which the kept record takes.
int StringConflict(const QString& orig, const QString& merge)
{
    // An empty merged value can never conflict. With kept "Bonn": merged "" or "Bonn" gives 0,
    // merged "Berlin" gives 1; with kept "" merged "Berlin" gives 2.
    if (orig == merge || merge.isEmpty())
        return 0;
    return orig.isEmpty() ? 2 : 1;
}

// Task types that make sense only together with the ttAddMarriage before them. ttAddChild is not
// among them, so a child row ends such a group.
bool isNewPartnershipTask(TTaskType typ)
{
    return typ == ttAddNewMarriageEvent || typ == ttAddNewMarriageNote || typ == ttAddNewMarriageMedium
        || typ == ttAddNewMarriageSourceCit;
}

// Partners and linked persons may be nullptr; the row then shows a dash.
QString personName(const TIndividual* person)
{
    return person ? getname(person) : QStringLiteral("-");
}

// Both pointers must be set; PrepareMerge tests for nullptr before it calls this.
bool arePartners(const TIndividual* a, const TIndividual* b)
{
    for (int i = 0; i < a->MarriageCount(); ++i)
        if (a->married_to(i) == b)
            return true;
    return false;
}

// The comparison is exact, so a difference in case or spacing makes it another name. Returns the
// first match, or nullptr.
TName* keptNameWith(const TIndividual* keep, const QByteArray& given, const QByteArray& surname)
{
    for (int i = 0; i < keep->NameCount(); ++i) {
        TName* name = keep->NameGet(i);
        if (name->Firstname() == given && name->Lastname() == surname)
            return name;
    }
    return nullptr;
}

// Makes one plan and holds no results itself: the tasks go straight into the caller's list. Meant
// for a single run on two different persons that are both set.
class Planner {
public:
    Planner(TMergeTasks& tasks, TIndividual* keep, TIndividual* merge) : tasks(tasks), keep(keep), merge(merge) {}

    void run()
    {
        identities();
        // A link to the kept person is left out, since after the merge it would say that this
        // person is distinct from themselves.
        if (merge->DistinctFromIfAny())
            for (TIndividual* other : *merge->DistinctFromIfAny())
                if (other != keep)
                    add(ttAddDistinctFrom, getLNG(kTextDistinctFrom) + u' ' + getname(other)).obj = other;
        sexAndNumbers();
        for (int i = 0; i < merge->NameCount(); ++i)
            name(i);
        associations();
        for (int i = 0; i < merge->ChildOfFamilies.count(); ++i)
            parents(i);
        for (int i = 0; i < merge->EventCount(); ++i)
            event(keep, merge->GetEvent(i));
        for (int i = 0; i < merge->MarriageCount(); ++i)
            marriage(merge->GetMarriage(i));
        attachments(keep, merge);
    }

private:
    TMergeTasks& tasks;
    TIndividual* keep;
    TIndividual* merge;
    // While this is set, add() stamps it on each new task, including those made deep inside
    // event() and attachments(). marriage() sets and clears it; it is nullptr for tasks about the
    // person.
    TFamily* family = nullptr; // the merged partnership being planned

    // Appends a task and returns a reference for filling in its remaining fields. The reference
    // points into the vector, so it must not be used after the next add(), which may move the
    // elements.
    TTaskInfo& add(TTaskType typ, const QString& text)
    {
        TTaskInfo& task = tasks.emplace_back();
        task.typ = typ;
        task.text = text;
        task.family = family;
        return task;
    }

    void identities()
    {
        for (int i = 0; i < merge->UIDCount(); ++i)
            if (!keep->HasUID(merge->UID(i))) {
                // The UID travels as hex text in firstname. All these rows read "ID", so this
                // field is also what tells two of them apart in sameTask.
                const QString hex = QString::fromLatin1(merge->UIDHex(i));
                add(ttAddIdentity, QStringLiteral("ID")).firstname = hex;
            }
    }

    void sexAndNumbers()
    {
        // A known sex of the kept person is never overwritten, even when the merged one differs.
        if (keep->Fsex == sexunknown && merge->Fsex != sexunknown) {
            const bool isMale = merge->Fsex == male;
            add(ttSetSex, getLNG(kTextSex) + QStringLiteral(": ") + getLNG(isMale ? kTextMale : kTextFemale))
                .firstname = merge->getsex();
        }
        // Dry run without UIDs, because identities() has already planned those one by one. It is
        // also true when a number merely differs and would have to be reported.
        if (JoinReferenceNumbers(keep, merge, false, false, nullptr)) {
            QStringList numbers;
            // Lists all numbers of the merged person except UIDs, including those the kept person
            // may already have.
            for (const auto& ref : merge->ReferenceNumbers()->items)
                if (ref->refclass != rnUID)
                    numbers.append(ref->refnumber);
            add(ttAddReferenceNumbers, getLNG(kTextAddReferenceNumbers) + QStringLiteral(": ") + numbers.join(u", "))
                .obj = merge;
        }
    }

    // Decides between completing a kept name and adding a new one. Both use ttAddName with the
    // index of the merged name.
    void name(int index)
    {
        const TName* name = merge->NameGet(index);
        const TName* primary = keep->NameGet(0);
        const QByteArray given = primary ? primary->Firstname() : QByteArray();
        const QByteArray surname = primary ? primary->Lastname() : QByteArray();
        // Same given names and surname: a row appears only if the dry run finds a piece, note,
        // citation or variant to add. Here both name parts are stored in full, unlike below.
        if (TName* same = keptNameWith(keep, name->Firstname(), name->Lastname())) {
            if (CompleteName(same, *name, false)) {
                TTaskInfo& task = add(ttAddName, getLNG(kTextCompleteDetails) + QStringLiteral(": ") + name->FullnamePlain());
                task.index = index;
                task.firstname = QString::fromUtf8(name->Firstname());
                task.lastname = QString::fromUtf8(name->Lastname());
            }
            return;
        }
        // A part equal to that of the kept person's first name stays empty. With kept "Anna Berg"
        // and merged "Anna Holm", firstname is empty, lastname is "Holm", and the row shows only
        // the surname after the caption.
        TTaskInfo& task = add(ttAddName, QString());
        task.index = index;
        if (name->Firstname() != given)
            task.firstname = QString::fromUtf8(name->Firstname());
        if (name->Lastname() != surname)
            task.lastname = QString::fromUtf8(name->Lastname());
        task.text =
            getLNG(kTextAddName) + QStringLiteral(": ") + NameToPlain(task.firstname) + u' ' + task.lastname;
    }

    void associations()
    {
        for (int i = 0; i < merge->AssociationCount(); ++i) {
            const TAssociation* link = merge->Association(i);
            if (link->indi == keep)
                continue; // a link between the two goes with the merged person
            TTaskInfo& task = add(ttAddAssociation, getLNG(kTextAddLink) + QStringLiteral(": ") + personName(link->indi)
                                                        + (link->relation.isEmpty() ? QString() : QStringLiteral(" (") + link->relation + u')'));
            task.index = i;
            task.obj = link->indi;
        }
    }

    void parents(int index)
    {
        TFamily* parents = merge->ChildOfFamilies.Items(index);
        const TChildRelation frel = merge->getfatherrel(index);
        const TChildRelation mrel = merge->getmotherrel(index);
        // Being a child of the same family is not enough to skip the row: if the relation to
        // father or mother differs, a task is still made and carries the merged person's
        // relations.
        const int kept = keep->ChildOfFamilies.IndexOf(parents);
        if (kept >= 0 && keep->getfatherrel(kept) == frel && keep->getmotherrel(kept) == mrel)
            return;
        TTaskInfo& task = add(ttAddParents, getLNG(kTextAddParents) + QStringLiteral(": ") + FamilyNames(parents));
        task.obj = parents;
        task.frel = frel;
        task.mrel = mrel;
    }

    // target: the kept person or a kept partnership.
    void event(TRecordWithEvents* target, TEvent* merged)
    {
        // Looks for the first kept event of the same kind that contradicts the merged one in
        // nothing; that event is filled up. If each candidate contradicts it, the merged event is
        // added as a separate one after the loop.
        for (int i = 0; i < target->EventCount(); ++i) {
            TEvent* kept = target->GetEvent(i);
            if (kept->code != merged->code)
                continue;
            // Dates are compared by their GEDCOM text, so the same day written differently counts
            // as a conflict.
            const int date = StringConflict(kept->FDate.GetGEDstr(), merged->FDate.GetGEDstr());
            const int place = StringConflict(kept->place.name, merged->place.name);
            const int agency = StringConflict(kept->Agency(), merged->Agency());
            const int cause = StringConflict(kept->Cause(), merged->Cause());
            const int type = StringConflict(kept->eventtype, merged->eventtype);
            // One real difference is enough to reject this candidate. Kept place "Bonn" against
            // "Berlin" gives 1 and the search goes on; an empty kept date against "1900" gives 2
            // and still matches, with a date task to follow.
            if (date == 1 || place == 1 || agency == 1 || cause == 1 || type == 1 || kept->witnessed() != merged->witnessed())
                continue;
            const QString kind = getLNGEventName(kept->code) + u' ';
            // Makes a row only for result 2, where the kept field is empty, so these tasks never
            // replace an existing value.
            const auto set = [&](int conflict, TTaskType typ, const QString& caption, const QString& value) {
                if (conflict != 2)
                    return;
                TTaskInfo& task = add(typ, kind + caption);
                task.obj = kept;
                task.firstname = value;
            };
            set(date, ttSetEventDate, getLNG(kTextDate), merged->FDate.GetGEDstr());
            set(place, ttSetEventPlace, getLNG(kTextLocation), merged->place.name);
            set(agency, ttSetEventAgency, getLNG(kTextAgency), merged->Agency());
            set(cause, ttSetEventCause, getLNG(kTextCause), merged->Cause());
            set(type, ttSetEventType, kept->eventtype, merged->eventtype);
            // Covers the details that have no task of their own, such as ages or address. The
            // report is nullptr because this is only the question whether anything would happen.
            if (CompleteEvent(kept, merged, target, nullptr, false)) {
                TTaskInfo& task = add(ttCompleteEvent, kind + getLNG(kTextCompleteDetails));
                task.obj = kept;
                task.from = merged;
                task.addto = target;
            }
            attachments(kept, merged);
            return;
        }
        // The same search serves persons and partnerships; only the task type tells them apart
        // here. addto is set just for a partnership, as the person is already known to whoever
        // carries out the plan.
        const bool toPerson = target == keep;
        TTaskInfo& task = add(toPerson ? ttAddEvent : ttAddMarriageEvent,
                              toPerson ? GetDescription(merged) : getLNG(kTextAddEvent) + QStringLiteral(": ") + GetDescription(merged));
        task.obj = merged;
        if (!toPerson)
            task.addto = target;
    }

    QString noteText(const TNote* note) const
    {
        return getLNG(kTextAddNote) + QStringLiteral(": \"") + note->shorttext() + QStringLiteral("...\"");
    }

    // The notes, media and citations of `from` against the kept record `target`.
    void attachments(TRecordWithMMandNotesAndSources* target, const TRecordWithMMandNotesAndSources* from)
    {
        for (int i = 0; i < from->NotesCount(); ++i) {
            TNote* note = from->Note(i);
            // Skips a note that the target already holds, be it the same record or another one
            // with identical content. Media are treated the same way.
            if (target->HasNote(note) || target->HasIdenticalNote(note))
                continue;
            TTaskInfo& task = add(ttAddNote, noteText(note));
            task.obj = note;
            task.addto = target;
        }
        for (int i = 0; i < from->MediaCount(); ++i) {
            TMultimedia* medium = from->Medium(i);
            if (target->HasMedium(medium) || target->HasIdenticalMedium(medium))
                continue;
            TTaskInfo& task = add(ttAddMedium, getLNG(kTextAddMedium));
            task.medium = medium;
            task.addto = target;
        }
        // Citations are not compared with those of the target: each one gets a row.
        for (int i = 0; i < from->SourceCitsCount(); ++i) {
            TTaskInfo& task = add(ttAddSourceCit, getLNG(kTextSourceCitation));
            task.obj = from->SourceCit(i);
            task.addto = target;
        }
    }

    // The tasks of a partnership the merge creates, marked as belonging to it.
    void newPartnership(TFamily* merged, TIndividual* partner)
    {
        TTaskInfo& created =
            add(ttAddMarriage, getLNG(kTextAddPartner) + QStringLiteral(": ") + personName(partner));
        // These fields must be filled before the loops below, since their add() calls may
        // invalidate the reference.
        created.obj = partner;
        created.mstat = merged->MarriageStatus;
        // From here on nothing but types known to isNewPartnershipTask may be added, or the group
        // after the "add partner" row would be cut short. Everything is taken over without
        // comparison, as there is no kept partnership to compare with.
        for (int i = 0; i < merged->EventCount(); ++i)
            add(ttAddNewMarriageEvent,
                kNewPartnershipPrefix + getLNG(kTextAddEvent) + QStringLiteral(": ") + GetDescription(merged->GetEvent(i)))
                .obj = merged->GetEvent(i);
        for (int i = 0; i < merged->NotesCount(); ++i)
            add(ttAddNewMarriageNote, kNewPartnershipPrefix + noteText(merged->Note(i))).obj = merged->Note(i);
        for (int i = 0; i < merged->MediaCount(); ++i)
            add(ttAddNewMarriageMedium, kNewPartnershipPrefix + getLNG(kTextAddMedium)).medium = merged->Medium(i);
        for (int i = 0; i < merged->SourceCitsCount(); ++i)
            add(ttAddNewMarriageSourceCit, kNewPartnershipPrefix + getLNG(kTextSourceCitation)).obj =
                merged->SourceCit(i);
    }

    // Plans one partnership of the merged person: find its counterpart at the kept person, compare
    // or create, then deal with the children.
    void marriage(TFamily* merged)
    {
        if (merged->Husband != merge && merged->Wife != merge)
            return;
        // There must be no return between this line and the reset at the end, or later tasks would
        // be marked as part of this partnership.
        family = merged;
        TIndividual* partner = merged->PartnerOf(merge);
        TFamily* matched = nullptr;
        if (partner) {
            for (int i = 0; i < keep->MarriageCount(); ++i) {
                TFamily* kept = keep->GetMarriage(i);
                if (kept->PartnerOf(keep) != partner)
                    continue;
                // An unknown merged status fits any partnership with the same partner. An unknown
                // kept status also fits, but needs a task to fill it in. Two known, different
                // statuses do not match, so the couple gets a second partnership.
                if (merged->MarriageStatus == msUnknown || merged->MarriageStatus == kept->MarriageStatus) {
                    matched = kept;
                } else if (kept->MarriageStatus == msUnknown) {
                    TTaskInfo& task = add(ttSetMarriageStatus, getLNG(kTextStatus));
                    task.obj = partner;
                    task.mstat = merged->MarriageStatus;
                    matched = kept;
                }
            }
            if (matched) {
                for (int i = 0; i < merged->EventCount(); ++i)
                    event(matched, merged->GetEvent(i));
                attachments(matched, merged);
            } else {
                newPartnership(merged, partner);
            }
        } else if (merged->EventCount() > 0 || merged->NotesCount() > 0 || merged->MediaCount() > 0
                   || merged->SourceCitsCount() > 0) {
            // A partnership without partner that has more than children: it is made again, so
            // that its events and notes are not lost with it.
            newPartnership(merged, nullptr);
        }
        // Children are planned in each case, even for a partnership without partner that holds
        // nothing else; then no "add partner" row precedes them and obj is nullptr.
        for (int i = 0; i < merged->Children.count(); ++i) {
            TIndividual* child = merged->Children.Items(i);
            // Without a matched partnership there is nothing to compare with, so each child gets a
            // row.
            if (matched && matched->Children.IndexOf(child) >= 0)
                continue;
            TTaskInfo& task = add(ttAddChild, getLNG(kTextAddChild) + QStringLiteral(": ") + getname(child));
            task.child = child;
            task.obj = partner;
            task.frel = merged->Children.frel(i);
            task.mrel = merged->Children.mrel(i);
        }
        family = nullptr;
    }
};

// Tells whether two plans mean the same step. The check state is left out because it is what gets
// carried over, and the text because it is only display. Records are compared by pointer, not by
// content. A new field that distinguishes tasks has to be added here.
bool sameTask(const TTaskInfo& a, const TTaskInfo& b)
{
    return a.typ == b.typ && a.obj == b.obj && a.child == b.child && a.addto == b.addto && a.from == b.from && a.medium == b.medium
        && a.family == b.family && a.index == b.index && a.firstname == b.firstname && a.lastname == b.lastname
        && a.mstat == b.mstat && a.frel == b.frel && a.mrel == b.mrel;
}

} // namespace

// The order of the tests matters: arePartners reads both persons, so the nullptr test must come
// first. Old tasks are dropped even when the pair is refused.
bool PrepareMerge(TMergeTasks& tasks, TIndividual* keepindi, TIndividual* mergeindi, MergeRefusal* refusal)
{
    tasks.clear();
    MergeRefusal why = MergeRefusal::None;
    if (!keepindi || !mergeindi)
        why = MergeRefusal::NoPair;
    else if (keepindi == mergeindi)
        why = MergeRefusal::SamePerson;
    else if (arePartners(keepindi, mergeindi))
        why = MergeRefusal::Partners;
    else if (IsAncestorOf(keepindi, mergeindi) || IsAncestorOf(mergeindi, keepindi))
        why = MergeRefusal::Relatives;
    // Written on success too, with None, so the caller's variable never keeps an earlier reason.
    if (refusal)
        *refusal = why;
    if (why != MergeRefusal::None)
        return false;
    Planner(tasks, keepindi, mergeindi).run();
    return true;
}

// NoPair gives an empty text as well, so an empty result does not prove that the merge is allowed.
QString MergeRefusalText(MergeRefusal refusal)
{
    switch (refusal) {
    case MergeRefusal::None:
    case MergeRefusal::NoPair:
        return {};
    case MergeRefusal::SamePerson:
        return getLNG(kTextRefusedSamePerson);
    case MergeRefusal::Partners:
        return getLNG(kTextRefusedPartners);
    case MergeRefusal::Relatives:
        return getLNG(kTextRefusedRelatives);
    }
    return {};
}

void UncheckNewPartnershipRows(TMergeTasks& tasks, int row)
{
    // An invalid row, such as -1 for no selection, or a row of another type changes nothing.
    if (row < 0 || row >= int(tasks.size()) || tasks[size_t(row)].typ != ttAddMarriage)
        return;
    // Stops at the first row of another type. With "add partner" in row 4, an event in 5, a note
    // in 6 and a child in 7, rows 5 and 6 are unchecked and 7 keeps its state. Row 4 itself is
    // left to the caller.
    for (size_t i = size_t(row) + 1; i < tasks.size() && isNewPartnershipTask(tasks[i].typ); ++i)
        tasks[i].execute = false;
}

// A task with no counterpart in the old plan keeps the state it came with, which is checked for a
// fresh plan. If several old tasks are equal, the first one decides.
void KeepCheckStates(const TMergeTasks& before, TMergeTasks& after)
{
    for (TTaskInfo& task : after)
        for (const TTaskInfo& old : before)
            if (sameTask(old, task)) {
                task.execute = old.execute;
                break;
            }
}

} // namespace tuvo
