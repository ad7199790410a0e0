#include "model/CollationOrder.h"

#include <QCollator>

#include <algorithm>

namespace tuvo {

std::vector<CollatedCharacter> SortByCollation(const std::vector<char16_t>& characters,
                                               const QCollator& collator)
{
    std::vector<CollatedCharacter> keyed;
    keyed.reserve(characters.size());
    for (char16_t c : characters)
        keyed.push_back({c, collator.sortKey(QString(QChar(c)))});
    std::sort(keyed.begin(), keyed.end(), [](const CollatedCharacter& a, const CollatedCharacter& b) {
        const int order = a.key.compare(b.key);
        return order != 0 ? order < 0 : a.c < b.c;
    });
    return keyed;
}

} // namespace tuvo
