// Built with the library's debug mode (see CMakeLists.txt): the standard algorithms used
// here then check the order they are given, beside the whole-list checks below.
#include "model/DateOrder.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tuvo {
namespace {

// Dated, partial, undated, ranged and qualified dates of every calendar and era.
const char* const kDates[] = {
    "",
    "1850",
    "MAR 1850",
    "12 MAR 1850",
    "1 JAN 1850",
    "ABT 1850",
    "BET 1849 AND 1851",
    "BEF 1851",
    "1849",
    "10 FEB 1849/50",
    "@#DJULIAN@ 1850",
    "@#DJULIAN@ 1 MAR 1850",
    "@#DJULIAN@ 25 FEB 1700",
    "@#DHEBREW@ 5610",
    "@#DHEBREW@ 1 TSH 5611",
    "@#DHEBREW@ ADS 5610",
    "@#DFRENCH R@ 3",
    "@#DFRENCH R@ 1 VEND 3",
    "@#DFRENCH R@ 15",
    "1794",
    "44 B.C.",
    "MAR 44 B.C.",
    "100 B.C.",
    "1",
    "(in the winter)",
    "31 APR 1850",
};

struct Item {
    TDate date;
    int priority = 0;
    int entry = 0;
};

bool keyOf(const Item& item, TDateOrderKey& key)
{
    if (!DateOrderKey(item.date, key))
        return false;
    key.tie[0] = item.priority;
    key.tie[1] = item.entry;
    return true;
}

std::vector<Item> randomList(QRandomGenerator& rng, int size)
{
    std::vector<Item> items(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
        Item& it = items[std::size_t(i)];
        it.date.SetGEDstr(QString::fromLatin1(kDates[rng.bounded(int(std::size(kDates)))]));
        it.priority = rng.bounded(1, 11);
        it.entry = i + 1;
    }
    return items;
}

std::vector<TDateOrderKey> keysOf(const std::vector<Item>& items)
{
    const auto keys = DateOrderKeys(items, keyOf);
    return {keys.begin(), keys.end()};
}

std::vector<int> entries(const std::vector<Item>& items)
{
    std::vector<int> out;
    for (const Item& it : items)
        out.push_back(it.entry);
    return out;
}

// The entry of the nearest dated item before each item (0 for none).
std::vector<int> datedBefore(const std::vector<Item>& items)
{
    std::vector<int> out;
    int last = 0;
    for (const Item& it : items) {
        TDateOrderKey unused;
        out.push_back(last);
        if (keyOf(it, unused))
            last = it.entry;
    }
    return out;
}

TEST(DateOrderTest, KeysAreAStrictWeakOrderOverTheWholeList)
{
    QRandomGenerator rng(20261214);
    for (int round = 0; round < 60; ++round) {
        const std::vector<TDateOrderKey> k = keysOf(randomList(rng, rng.bounded(1, 28)));
        const std::size_t n = k.size();
        for (std::size_t a = 0; a < n; ++a) {
            ASSERT_FALSE(k[a] < k[a]) << round;
            for (std::size_t b = 0; b < n; ++b) {
                const bool equivalentAB = !(k[a] < k[b]) && !(k[b] < k[a]);
                for (std::size_t c = 0; c < n; ++c) {
                    if (k[a] < k[b] && k[b] < k[c]) {
                        ASSERT_TRUE(k[a] < k[c]) << round;
                    }
                    const bool equivalentBC = !(k[b] < k[c]) && !(k[c] < k[b]);
                    if (equivalentAB && equivalentBC) {
                        ASSERT_TRUE(!(k[a] < k[c]) && !(k[c] < k[a])) << round;
                    }
                }
            }
        }
    }
}

TEST(DateOrderTest, SortIsStableIdempotentAndKeepsDatesInOrder)
{
    QRandomGenerator rng(7);
    for (int round = 0; round < 300; ++round) {
        const std::vector<Item> input = randomList(rng, rng.bounded(0, 40));
        std::vector<Item> sorted = input;
        SortByDateOrder(sorted, keyOf);

        // The same as the library's stable sort on the keys (which checks them itself).
        const std::vector<TDateOrderKey> keys = keysOf(input);
        std::vector<std::size_t> order(input.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        std::vector<int> expected;
        for (std::size_t i : order)
            expected.push_back(input[i].entry);
        ASSERT_EQ(entries(sorted), expected) << round;

        // Every pair of the result, not only neighbours: no dated item lies wholly after a
        // dated item behind it, and the keys never go down.
        const std::vector<TDateOrderKey> after = keysOf(sorted);
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            for (std::size_t j = i + 1; j < sorted.size(); ++j) {
                ASSERT_FALSE(after[j] < after[i]) << round;
                ASSERT_LE(TDateCompare(sorted[i].date, sorted[j].date), 0) << round;
            }
        }
        // An undated item keeps the dated item it stood behind.
        std::vector<int> anchorsBefore = datedBefore(input);
        std::vector<int> anchorsAfter = datedBefore(sorted);
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            TDateOrderKey unused;
            if (keyOf(sorted[i], unused))
                continue;
            const auto at = std::find_if(input.begin(), input.end(),
                                         [&](const Item& it) { return it.entry == sorted[i].entry; });
            ASSERT_EQ(anchorsAfter[i], anchorsBefore[std::size_t(at - input.begin())]) << round;
        }

        // Sorting the sorted list again changes nothing.
        std::vector<Item> again = sorted;
        SortByDateOrder(again, keyOf);
        ASSERT_EQ(entries(again), entries(sorted)) << round;
    }
}

} // namespace
} // namespace tuvo
