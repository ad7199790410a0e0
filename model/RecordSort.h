#pragma once

#include <QString>
#include <QStringList>

// The orders of the record lists: events and children by date, notes and citations by
// their texts, a source's data entries by event and place. Undated entries compare equal
// by date, and the data-entry orders give no ties at all, so these are no strict weak
// orders: sort with SortList (EventCodes.h).

namespace tuvo {

class TEvent;
class TNote;
class TSourceCit;
class TSourceEvent;
struct TChildRecord;

// Date (a witness pseudo-event takes the attended event's), then the code's priority, the
// code, the entry number.
int EventSort(const TEvent* a, const TEvent* b);
// Date of the primary birth, else christening, when both have one; then entry number.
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
