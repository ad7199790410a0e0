#pragma once

#include "model/Event.h"

// Walking every event of every person or family, in tree order, for the type-ahead fields.
namespace tuvo {

// Visits each event of each record in order; keepGoing is asked after each record and ends the
// walk when it says no. Returns whether the walk reached the end.
//
// A record, its event list's block and the events are three loads in a row, each mostly a
// cache miss in a large tree. Asking for each some records ahead lets the loads of several
// records overlap instead of waiting for one after the other.
template <typename Records, typename Visit, typename KeepGoing>
bool ForEachEventAhead(const Records& records, Visit&& visit, KeepGoing&& keepGoing)
{
    constexpr int kAhead = 8;
    const int count = records.count();
    for (int i = 0; i < count; ++i) {
        if (i + 4 * kAhead < count)
            __builtin_prefetch(records.Items(i + 4 * kAhead));
        if (i + 2 * kAhead < count)
            if (const TEvents* ahead = records.Items(i + 2 * kAhead)->EventList())
                __builtin_prefetch(ahead->begin());
        if (i + kAhead < count)
            if (const TEvents* ahead = records.Items(i + kAhead)->EventList())
                for (const TEvent* event : *ahead)
                    __builtin_prefetch(event);
        if (const TEvents* events = records.Items(i)->EventList())
            for (const TEvent* event : *events)
                visit(*event);
        if (!keepGoing())
            return false;
    }
    return true;
}

} // namespace tuvo
