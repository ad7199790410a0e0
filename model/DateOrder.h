#pragma once

#include "model/DateDays.h"
#include "model/EventCodes.h"

#include <QVarLengthArray>

#include <compare>
#include <cstdint>
#include <limits>

// The one order in which dated lists (a record's events, a family's children) are kept.
//
// Dates that share days ("1850" and "12 MAR 1850") compare equal, and an undated entry
// could stand anywhere, so the date comparison alone is no strict weak order; sorting with
// it gave a different order each time a sorted list was sorted again. Here every entry gets
// a key that is a strict weak order: a dated entry its days (the first day, then the wider
// date first) and the list's own tie rule; an undated entry the key of the dated entry
// before it, marked to follow it. An undated entry thus keeps its place behind its dated
// neighbour, and a sorted list sorted again stays as it is.
namespace tuvo {

struct TDateOrderKey {
    std::int64_t first = 0;   // first day the date can denote
    std::int64_t negLast = 0; // minus its last day: "1850" before "JAN 1850" before "1 JAN 1850"
    std::int64_t tie[3] = {}; // the list's tie rule, most significant first
    bool follows = false;     // an undated entry behind the dated entry of this key
    auto operator<=>(const TDateOrderKey&) const = default;
};

// The date part of a dated entry's key; false when the date has no days (an undated
// entry).
inline bool DateOrderKey(const TDate& date, TDateOrderKey& key)
{
    const TDayRange days = FirstValueDays(date);
    if (!days.known())
        return false;
    key.first = days.first;
    key.negLast = -days.last;
    return true;
}

// The keys of a list in its present order. keyOf(item, key) fills the key of a dated item
// and answers true, or answers false for an undated one.
template <typename List, typename KeyOf>
QVarLengthArray<TDateOrderKey, 16> DateOrderKeys(const List& list, KeyOf keyOf)
{
    QVarLengthArray<TDateOrderKey, 16> keys;
    keys.reserve(qsizetype(list.size()));
    // Undated entries at the front have no dated neighbour before them: they stay first.
    TDateOrderKey anchor;
    anchor.first = std::numeric_limits<std::int64_t>::min();
    anchor.follows = true;
    for (const auto& item : list) {
        TDateOrderKey key;
        if (keyOf(item, key)) {
            anchor = key;
            anchor.follows = true;
        } else {
            key = anchor;
        }
        keys.append(key);
    }
    return keys;
}

// Sorts a list by DateOrderKeys with a stable merge. A list already in order is not touched.
template <typename List, typename KeyOf> void SortByDateOrder(List& list, KeyOf keyOf)
{
    if (list.size() < 2)
        return;
    const QVarLengthArray<TDateOrderKey, 16> keys = DateOrderKeys(list, keyOf);
    bool sorted = true;
    for (qsizetype i = 1; i < keys.size() && sorted; ++i)
        sorted = !(keys[i] < keys[i - 1]);
    if (sorted)
        return;
    using Item = std::decay_t<decltype(list[0])>;
    struct Keyed {
        TDateOrderKey key;
        Item item;
    };
    QVarLengthArray<Keyed, 16> keyed;
    keyed.reserve(keys.size());
    qsizetype i = 0;
    for (auto& item : list)
        keyed.append(Keyed{keys[i++], std::move(item)});
    SortList(keyed,
             [](const Keyed& a, const Keyed& b) { return a.key < b.key ? -1 : (b.key < a.key ? 1 : 0); });
    i = 0;
    for (auto& item : list)
        item = std::move(keyed[i++].item);
}

} // namespace tuvo
