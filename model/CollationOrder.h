#pragma once

#include <QCollatorSortKey>

#include <vector>

class QCollator;

namespace tuvo {

struct CollatedCharacter {
    char16_t c;
    QCollatorSortKey key;
};

// The characters in the collator's order. Single characters' sort keys are compared instead
// of asking the collator about pairs, so the order is a strict total order whatever the
// collator does with odd characters; characters it does not tell apart keep code order.
std::vector<CollatedCharacter> SortByCollation(const std::vector<char16_t>& characters,
                                               const QCollator& collator);

} // namespace tuvo
