#pragma once

#include "model/TaskCheck.h"

#include <QList>
#include <QString>

#include <cstdint>

// The changes the rule editor of the settings dialog makes to a research-task rule, free
// of widgets. Menu entries are named by their text numbers, as the menus tag them.
namespace tuvo {

// An entry of the comparison menu: the kind of rule, the sign its time span must have
// (-1 at least, +1 at most, 0 none) and whether a failure is severe.
struct TComparisonChoice {
    int textId = 0;
    TTaskCheckType kind = ctDateCompare;
    int sign = 0;
    bool severe = false;
};
// In menu order; a separator follows the entry with separatorAfter.
const QList<TComparisonChoice>& ComparisonChoices();
inline constexpr int kComparisonSeparatorAfter = 8415;

// An entry of the date menu and the rule's date it gives.
struct TDateChoice {
    int textId = 0;
    TTaskCheckdate kind = cdNone;
    bool separatorBefore = false;
    bool hidden = false; // the wedding date is kept, but not offered
};
const QList<TDateChoice>& DateChoices();
// The event codes of the date menu's "Events" submenu (person events without birth,
// death, family, attendee and LDS codes).
QList<std::uint8_t> DateMenuEventCodes();

// The time-unit menu: days, months, years.
inline constexpr int kTimeUnitDays = 5925;
inline constexpr int kTimeUnitMonths = 5924;
inline constexpr int kTimeUnitYears = 5923;

// The time spans the number field takes: every amount keeps its value in the settings
// store, and none moves a date out of the years a date can hold.
inline constexpr int kMinTaskCheckSpan = 1;
inline constexpr int kMaxTaskCheckSpan = 9999;

// Each returns false and changes nothing when the choice is unknown or refused.
bool ApplyComparison(TTaskCheck& check, int textId);
bool ApplyTimeUnit(TTaskCheck& check, int textId);
// which: 1 or 2; the event code only for the "Events" submenu's kinds, else 0.
bool ApplyDateChoice(TTaskCheck& check, int which, TTaskCheckdate kind, std::uint8_t eventcode);
// The number field: text that is no number counts as 1; a number outside the span range
// is refused. Every non-zero part of the span takes the amount with its own sign.
bool ApplyTimespanText(TTaskCheck& check, const QString& text);
// The amount the number field shows: the first non-zero of years, months and days.
int TimespanAmount(const TTaskCheck& check);

// A new rule: a date comparison without dates or span, not severe, with an id above
// every rule of the list and at least the first id of the user's. Answers its index.
int AddTaskCheck(TTaskCheckList& list);
// The built-in rules in place of the list's.
void ResetTaskChecks(TTaskCheckList& list);

} // namespace tuvo
