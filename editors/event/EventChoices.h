#pragma once

#include "model/EventCodes.h"

#include <QString>

#include <functional>
#include <vector>

// What the event picker offers for one person, without the window: the rows of its check
// list (the person, its partnerships and their events, under header rows), the targets a
// new event can be added to, and the kinds of event for a target.
namespace tuvo {

class TIndividual;
class TRecord;
class TRecordWithEvents;

// True keeps the record selectable.
using TAllowFilter = std::function<bool(TRecord* rec)>;

struct TEventChoiceRow {
    QString text;
    TRecord* record = nullptr; // a header of the person carries none
    bool header = false;
};

struct TEventTarget {
    QString text;
    TRecordWithEvents* record = nullptr; // the person or one of its partnerships
    bool family = false;
};

struct TEventChoices {
    std::vector<TEventChoiceRow> rows;
    std::vector<TEventTarget> targets;
};

// The person's own events (attendances left out), then each partnership that has a
// partner with its events; allowjustperson adds the rows that link to the person or the
// partnership itself. Rows the filter rejects go, and so do headers left with nothing
// beneath them.
TEventChoices BuildEventChoices(TIndividual* indi, bool allowjustperson, bool allowfamilyevents,
                                const TAllowFilter& allowfilter);

struct TEventKind {
    QString text;
    TEventCode code = evNONE;
};

// The kinds of event a new one can be for a person or a partnership (the LDS ordinances
// only when lds is set), sorted by their texts.
std::vector<TEventKind> EventKindsFor(bool family, bool lds);
// The codes with their texts, sorted by the texts.
std::vector<TEventKind> SortedEventKinds(const std::vector<TEventCode>& codes);

} // namespace tuvo
