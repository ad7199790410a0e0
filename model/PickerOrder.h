#pragma once

#include <QCollatorSortKey>

#include <cstdint>
#include <optional>
#include <vector>

// The order of the person picker's rows: by the locale's sort key of the sort name; equal
// names by the date of birth, else christening, else marriage, the undated ones first; and
// last by the position in the tree, so that the order is total and every refill lists the
// same persons in the same rows. Stands on Qt Core alone, so it can be checked with the
// standard library's checked containers.
namespace tuvo {

class TIndividual;

// The first and last day a person's date can denote (see DateOrder.h); none when undated.
struct TPickerDate {
    std::int64_t first = 0;
    std::int64_t last = 0;
};

struct TPickerEntry {
    TIndividual* person = nullptr; // not owned
    QCollatorSortKey key;
    std::optional<TPickerDate> date;
    std::int32_t treeIndex = 0;
};

// -1, 0 or 1; 0 only for one entry compared with itself.
int ComparePickerEntries(const TPickerEntry& a, const TPickerEntry& b);
void SortPickerEntries(std::vector<TPickerEntry>& entries);

} // namespace tuvo
