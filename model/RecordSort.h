#pragma once

// The date orders of a record's events and of a family's children. Undated entries compare
// equal by date, so these are no strict weak orders: sort with SortList (EventCodes.h).
namespace tuvo {

class TEvent;
struct TChildRecord;

// Date (a witness pseudo-event takes the attended event's), then the code's priority, the
// code, the entry number.
int EventSort(const TEvent* a, const TEvent* b);
// Date of the primary birth, else christening, when both have one; then entry number.
int ChildrenSort(const TChildRecord* a, const TChildRecord* b);

} // namespace tuvo
