#pragma once

#include <QStringList>

// Copies and completions a merge makes: whole names, events with every field, citations with
// their notes and media, reference numbers. Each completion has a dry run that tells whether
// it would add anything, so that a plan lists only tasks that do something.
namespace tuvo {

class TEvent;
class TIndividual;
class TName;
class TRecord;
class TRecordWithEvents;
class TSourceCit;

// The citation with its notes, media and reference numbers; in no list.
TSourceCit* CloneCitation(const TSourceCit* cit);
// The name with every piece, variant, note and cloned citation.
TName* CloneName(const TName& name);

// Gives `to` the reference numbers of `from` it lacks: UIDs (when withUids) and REFN join,
// RIN, RFN and AFN fill an empty place; a differing RIN, RFN or AFN goes into the report
// (may be nullptr). Without apply: a dry run. True when anything was or would be added or
// reported.
bool JoinReferenceNumbers(TRecord* to, const TRecord* from, bool withUids, bool apply, QStringList* report);

// Fills what `kept` lacks from `merged`: name pieces, notes, citations and variants.
bool CompleteName(TName* kept, const TName& merged, bool apply);

// A copy of the event with every field, its notes, media and cloned citations, appended to
// owner; the attendants of the source move to the copy. An attendance entry of the merged
// person becomes one of `attendant` at the same event. nullptr when nothing could be made.
TEvent* CopyEventTo(TEvent* source, TRecordWithEvents* owner, TIndividual* attendant);

// Fills the fields `kept` lacks from `merged` (ages, temple, address, descriptor,
// coordinates, place citations, family, reference numbers) and moves the merged event's
// attendants to it; fields that differ go into the report. Without apply: whether anything
// would change or be reported. Date, place, type, cause and agency are tasks of their own.
bool CompleteEvent(TEvent* kept, TEvent* merged, TRecordWithEvents* keptOwner, QStringList* report,
                   bool apply);

} // namespace tuvo
