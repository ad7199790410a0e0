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

// Numbers are often padded on the left to a fixed width ("  -1"); the blanks say nothing
// about the number.
QStringView withoutLeadingBlanks(const QString& value)
{
    qsizetype start = 0;
    while (start < value.size() && value[start] == QLatin1Char(' '))
        ++start;
    return QStringView(value).mid(start);
}

// "-" and 1 to 18 digits without a leading zero, after any leading blanks: a value below 0
// that reads as a whole number.
bool isNegativeWholeNumber(const QString& padded)
{
    const QStringView value = withoutLeadingBlanks(padded);
    if (value.size() < 2 || value.size() > 19 || value[0] != QLatin1Char('-') || value[1] == QLatin1Char('0'))
        return false;
    for (qsizetype i = 1; i < value.size(); ++i)
        if (!value[i].isDigit() || value[i].unicode() > '9')
            return false;
    return true;
}

// Negative numbers before every other value, in numeric order: more digits first, then
// the digits reversed.
std::u16string negativeNumberWeights(const QString& padded)
{
    const QStringView value = withoutLeadingBlanks(padded);
    std::u16string weights;
    const auto digits = value.size() - 1;
    weights.push_back(kNegativeNumberMark);
    weights.push_back(char16_t(2 + 20 - digits));
    for (qsizetype i = 1; i < value.size(); ++i)
        weights.push_back(char16_t(2 + ('9' - value[i].unicode())));
    return weights;
}

// The primary rank of every character in the values: characters the locale's collation
// does not tell apart without regard to case share a rank. Characters are ranked by their
// case-folded forms: the collation of the C locale compares code points and would keep
// "Berg" and "BERG" apart.
std::unordered_map<char16_t, char16_t> primaryRanks(const std::vector<char16_t>& characters)
{
    auto fold = [](char16_t c) { return char16_t(QChar(c).toCaseFolded().unicode()); };
    std::vector<char16_t> folded;
    {
        std::vector<bool> seen(0x10000, false);
        for (char16_t c : characters)
            if (const char16_t f = fold(c); !seen[f]) {
                seen[f] = true;
                folded.push_back(f);
            }
    }
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const std::vector<CollatedCharacter> keyed = SortByCollation(folded, collator);
    std::unordered_map<char16_t, char16_t> foldedRank;
    char16_t next = kFirstCharacterWeight;
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        // Control characters the collator ignores keep their own place before the letters.
        const bool sameAsBefore = i > 0 && keyed[i].key.compare(keyed[i - 1].key) == 0 && keyed[i].c >= 0x20
                                  && keyed[i - 1].c >= 0x20;
        if (i > 0 && !sameAsBefore)
            ++next;
        foldedRank[keyed[i].c] = next;
    }
    std::unordered_map<char16_t, char16_t> rank;
    for (char16_t c : characters)
        rank[c] = foldedRank.at(fold(c));
    return rank;
}

} // namespace

TListOrder::TListOrder(std::vector<TSortKeySpec> keys_) : keys(std::move(keys_)) {}

bool TListOrder::Add(const QStringList& values)
{
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (keys[k].nullmode == suppressnulls && values.value(qsizetype(k)).isEmpty())
            return false;
    Keep(values);
    return true;
}

void TListOrder::Keep(const QStringList& values)
{
    Entry entry;
    entry.offer = int(entries.size());
    entry.values.resize(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k)
        entry.values[k] = values.value(qsizetype(k));
    entries.push_back(std::move(entry));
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
            // An empty value kept under a key that leaves empty values out stands first.
            const int emptyFirst = keys[k].nullmode == sortnullslast ? 1 : -1;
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
