/*
 * Compares picker entries by name key, then date, then tree position, each step deciding only when
 * the earlier ones tie. SortPickerEntries relies on this, as std::sort keeps no order among
 * equals.
 */
#include "model/PickerOrder.h"

#include <algorithm>

namespace tuvo {

int ComparePickerEntries(const TPickerEntry& a, const TPickerEntry& b)
{
    if (&a == &b)
        return 0;
    if (const int byName = a.key.compare(b.key))
        return byName < 0 ? -1 : 1;
    if (a.date.has_value() != b.date.has_value())
        return a.date ? 1 : -1; // the undated one first
    // Both entries are dated or both undated by now, so testing one is enough.
    if (a.date) {
        if (a.date->first != b.date->first)
            return a.date->first < b.date->first ? -1 : 1;
        // "1850" before "JAN 1850" before "1 JAN 1850"
        if (a.date->last != b.date->last)
            return a.date->last > b.date->last ? -1 : 1;
    }
    if (a.treeIndex != b.treeIndex)
        return a.treeIndex < b.treeIndex ? -1 : 1;
    return 0;
}

void SortPickerEntries(std::vector<TPickerEntry>& entries)
{
    std::sort(entries.begin(), entries.end(),
              [](const TPickerEntry& a, const TPickerEntry& b) { return ComparePickerEntries(a, b) < 0; });
}

} // namespace tuvo
