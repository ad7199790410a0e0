#pragma once

#include <QString>
#include <QStringList>

#include "model/DateOrder.h"

// The orders of the record lists: events and children by date, notes and citations by
// their texts, a source's data entries by event and place. Events and children are kept in
// the key order of DateOrder.h. The others sort with SortList (EventCodes.h), which also
// copes with the data-entry orders that are no strict weak orders (they give no ties).

namespace tuvo {

class TEvent;
class TNote;
class TSourceCit;
class TSourceEvent;
struct TChildRecord;

// The order key of a dated event: its days (a witness pseudo-event takes the attended
// event's date), then the code's priority, the code, the entry number. False for an
// undated event, which keeps its place behind the dated event before it.
bool EventOrderKey(const TEvent* e, TDateOrderKey& key);
// The order key of a child dated by its primary birth, else christening: its days, then
// the entry number. False for a child without such a date.
bool ChildOrderKey(const TChildRecord& c, TDateOrderKey& key);
// Two events by their keys when both are dated, else by the code's priority, the code and
// the entry number.
int EventSort(const TEvent* a, const TEvent* b);
// Two children by their keys when both are dated, else by the entry number.
int ChildrenSort(const TChildRecord* a, const TChildRecord* b);
// The notes' lines as comma text, compared by the locale, case-sensitive.
int NotesSortAlpha(const TNote* a, const TNote* b);
// The citations' short texts (no width limit), compared by the locale, case-sensitive.
int SourceCitSortAlpha(const TSourceCit* a, const TSourceCit* b);
// One event: by the first year of the period. Different events: by event name; then the
// first comes first only when its name is smaller (equal names give 1 both ways).
int SourceEventCompare(const TSourceEvent* a, const TSourceEvent* b);
// Place name first (ordinal; different names never compare equal), then as above.
int SourceEventCompareLED(const TSourceEvent* a, const TSourceEvent* b);

// The lines as one comma-separated text; a line holding a blank, a control character, a
// comma or a double quote is quoted, inner quotes doubled.
QString CommaText(const QStringList& lines);

} // namespace tuvo
