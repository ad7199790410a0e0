#pragma once

#include "model/EventCodes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Merging two records of one person: the plan (one switchable task for everything the merged
// person knows that the kept person does not) and carrying it out.
namespace tuvo {

class TFamily;
class TIndividual;
class TMultimedia;
class TRecord;

enum TTaskType : unsigned char {
    ttAddIdentity,
    ttAddDistinctFrom,
    ttAddName,
    ttAddParents,
    ttSetMarriageStatus,
    ttAddMarriage,
    ttAddChild,
    ttAddEvent,
    ttSetEventDate,
    ttSetEventPlace,
    ttSetEventAgency,
    ttSetEventCause,
    ttSetEventType,
    ttAddMarriageEvent,
    ttAddNewMarriageEvent,
    ttAddNote,
    ttAddNewMarriageNote,
    ttAddMedium,
    ttAddNewMarriageMedium,
    ttAddSourceCit,
    ttAddNewMarriageSourceCit,
    // What else a merge carries over so that nothing is lost.
    ttSetSex,              // firstname: "M" or "F"; the kept person's sex is unknown
    ttAddReferenceNumbers, // obj: the merged person; its RIN, RFN, AFN and REFN join
    ttAddAssociation,      // index: the merged person's association; obj: the person it names
    ttCompleteEvent        // obj: the kept event; from: the matching merged event; addto: its owner
};

// One planned step of a merge.
struct TTaskInfo {
    bool execute = true; // the row's check box
    // The record the task is about: the merged event, note, medium, citation or parent family,
    // the partner, the other person of a distinct-from link, or the kept event to complete.
    TRecord* obj = nullptr;
    TIndividual* child = nullptr; // the child of ttAddChild
    TRecord* addto = nullptr;     // the kept record that receives a note, medium, citation or event
    TTaskType typ = ttAddIdentity;
    // Given names and surname of ttAddName; firstname also carries the UID text of
    // ttAddIdentity and the new value of the event field tasks.
    QString firstname;
    QString lastname;
    TChildRelation frel = csUnknown;
    TChildRelation mrel = csUnknown;
    TMarriageStatus mstat = msUnknown;
    QString text; // the display text of the task's row
    TFamily* family = nullptr; // the merged partnership the task comes from, else nullptr
    TRecord* from = nullptr;   // the merged event a ttCompleteEvent takes its details from
    int index = -1;            // the merged person's name (ttAddName) or association
    TMultimedia* medium = nullptr; // the medium of ttAddMedium and ttAddNewMarriageMedium
};
using TMergeTasks = std::vector<TTaskInfo>;

enum class MergeRefusal { None, NoPair, SamePerson, Partners, Relatives };

// Plans the merge of mergeindi into keepindi; false (and no tasks) when refused; refusal says
// why (may be nullptr).
bool PrepareMerge(TMergeTasks& tasks, TIndividual* keepindi, TIndividual* mergeindi,
                  MergeRefusal* refusal = nullptr);

// The message that tells the user why a pair cannot be merged; empty for None.
QString MergeRefusalText(MergeRefusal refusal);

// Unchecking "add partner" at row: the rows of the new partnership right after it go too.
void UncheckNewPartnershipRows(TMergeTasks& tasks, int row);

// A plan made again keeps the check state of each row that was planned before as well.
void KeepCheckStates(const TMergeTasks& before, TMergeTasks& after);

// Who must know when the merged person goes: before (the person and the one that replaces
// it), while it is still whole, and after it is freed. The windows let the main window tell
// the windows that show it.
struct TMergeRemovalHooks {
    std::function<void(TIndividual* merged, TIndividual* kept)> before;
    std::function<void()> after;
};

// Carries out the tasks whose execute is set, then deletes the merged person, calling the
// hooks (those that are set) before and after. Returns what stayed behind (report lines,
// empty when nothing did).
QStringList ProcessMerge(TMergeTasks& tasks, TIndividual* keepindi, TIndividual* mergeindi,
                         const TMergeRemovalHooks& hooks = {});

} // namespace tuvo
