#include "charts/lists/ListOrder.h"

#include "model/CollationOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace tuvo {

namespace {

// Weights below this are markers; a character's weight is its rank above it.
constexpr char16_t kFirstCharacterWeight = 16;
constexpr char16_t kNegativeNumberMark = 1;

// "-" and 1 to 18 digits without a leading zero: a value below 0 that reads as a whole
// number.
bool isNegativeWholeNumber(const QString& value)
{
    if (value.size() < 2 || value.size() > 19 || value[0] != QLatin1Char('-') || value[1] == QLatin1Char('0'))
        return false;
    for (qsizetype i = 1; i < value.size(); ++i)
        if (!value[i].isDigit() || value[i].unicode() > '9')
            return false;
    return true;
}

// Negative numbers before every other value, in numeric order: more digits first, then
// the digits reversed.
std::u16string negativeNumberWeights(const QString& value)
{
    std::u16string weights;
    const auto digits = value.size() - 1;
    weights.push_back(kNegativeNumberMark);
    weights.push_back(char16_t(2 + 20 - digits));
    for (qsizetype i = 1; i < value.size(); ++i)
        weights.push_back(char16_t(2 + ('9' - value[i].unicode())));
    return weights;
}

// The primary rank of every character in the values: characters the locale's collation
// does not tell apart without regard to case share a rank.
std::unordered_map<char16_t, char16_t> primaryRanks(const std::vector<char16_t>& characters)
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const std::vector<CollatedCharacter> keyed = SortByCollation(characters, collator);
    std::unordered_map<char16_t, char16_t> rank;
    char16_t next = kFirstCharacterWeight;
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        // Control characters the collator ignores keep their own place before the letters.
        const bool sameAsBefore = i > 0 && keyed[i].key.compare(keyed[i - 1].key) == 0 && keyed[i].c >= 0x20
                                  && keyed[i - 1].c >= 0x20;
        if (i > 0 && !sameAsBefore)
            ++next;
        rank[keyed[i].c] = next;
    }
    return rank;
}

} // namespace

TListOrder::TListOrder(std::vector<TSortKeySpec> keys_) : keys(std::move(keys_)) {}

bool TListOrder::Add(const QStringList& values)
{
    Entry entry;
    entry.offer = int(entries.size());
    entry.values.resize(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        entry.values[k] = qsizetype(k) < values.size() ? values[qsizetype(k)] : QString();
        if (entry.values[k].isEmpty() && keys[k].nullmode == suppressnulls)
            return false;
    }
    entries.push_back(std::move(entry));
    return true;
}

std::vector<int> TListOrder::Sorted() const
{
    std::vector<char16_t> characters;
    {
        std::vector<bool> seen(0x10000, false);
        for (const Entry& entry : entries)
            for (const QString& value : entry.values)
                if (!isNegativeWholeNumber(value))
                    for (QChar c : value)
                        if (!seen[c.unicode()]) {
                            seen[c.unicode()] = true;
                            characters.push_back(c.unicode());
                        }
    }
    const std::unordered_map<char16_t, char16_t> rank = primaryRanks(characters);
    // weights[entry * keys + key]
    std::vector<Weights> weights(entries.size() * keys.size());
    for (std::size_t e = 0; e < entries.size(); ++e)
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const QString& value = entries[e].values[k];
            Weights& w = weights[e * keys.size() + k];
            if (isNegativeWholeNumber(value)) {
                w = negativeNumberWeights(value);
                continue;
            }
            w.reserve(std::size_t(value.size()));
            for (QChar c : value)
                w.push_back(rank.at(c.unicode()));
        }

    const std::size_t n = keys.size();
    auto compareKey = [&](std::size_t a, std::size_t b, std::size_t k) {
        const QString& va = entries[a].values[k];
        const QString& vb = entries[b].values[k];
        if (va.isEmpty() || vb.isEmpty()) {
            if (va.isEmpty() == vb.isEmpty())
                return 0;
            const int emptyFirst = keys[k].nullmode == sortnullsfirst ? -1 : 1;
            return va.isEmpty() ? emptyFirst : -emptyFirst;
        }
        const int order = weights[a * n + k].compare(weights[b * n + k]);
        const int sign = order < 0 ? -1 : order > 0 ? 1 : 0;
        return keys[k].ascending ? sign : -sign;
    };
    auto exactly = [&](std::size_t a, std::size_t b, std::size_t k) {
        const int order = QString::compare(entries[a].values[k], entries[b].values[k], Qt::CaseSensitive);
        const int sign = order < 0 ? -1 : order > 0 ? 1 : 0;
        return keys[k].ascending ? sign : -sign;
    };

    std::vector<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int ia, int ib) {
        const auto a = std::size_t(ia), b = std::size_t(ib);
        for (std::size_t k = 0; k < n; ++k)
            if (const int c = compareKey(a, b, k))
                return c < 0;
        for (std::size_t k = 0; k < n; ++k)
            if (const int c = exactly(a, b, k))
                return c < 0;
        return false;
    });
    return order;
}

} // namespace tuvo
