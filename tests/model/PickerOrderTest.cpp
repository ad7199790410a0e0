#include "model/PickerOrder.h"

#include <QCollator>
#include <QLocale>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

TPickerEntry entry(const QCollator& collator, const QString& name, int treeIndex,
                   std::optional<TPickerDate> date = std::nullopt)
{
    return {nullptr, collator.sortKey(name), date, treeIndex};
}

// Equal names by birth (or the date standing in for it), the undated ones first and in
// tree order, among names in the locale's order; many equal entries, so that a comparison
// that is no strict weak order would be caught by the checked sort.
TEST(PickerOrderTest, EqualNamesByDateUndatedFirstThenTreeOrder)
{
    const QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    std::vector<TPickerEntry> entries;
    int index = 0;
    for (int round = 0; round < 40; ++round) {
        entries.push_back(entry(collator, QStringLiteral("Müller, Anna"), index++, TPickerDate{700 - round, 700 - round}));
        entries.push_back(entry(collator, QStringLiteral("Müller, Anna"), index++));
        entries.push_back(entry(collator, QStringLiteral("Muller, Anna"), index++, TPickerDate{round, round + 365}));
        entries.push_back(entry(collator, QStringLiteral("Adam, Eva"), index++));
        entries.push_back(entry(collator, QStringLiteral("Zeller, Max"), index++, TPickerDate{5, 5}));
    }
    SortPickerEntries(entries);

    for (std::size_t i = 1; i < entries.size(); ++i)
        ASSERT_LT(ComparePickerEntries(entries[i - 1], entries[i]), 0) << "at " << i;
    // The names first: Adam, then the two spellings of Müller, Zeller last.
    EXPECT_EQ(entries.front().treeIndex, 3);
    EXPECT_EQ(entries.back().treeIndex, 5 * 39 + 4);
    // Among the equal "Müller, Anna" the undated ones come first, in tree order, then by date.
    std::vector<const TPickerEntry*> muller;
    const QCollatorSortKey key = collator.sortKey(QStringLiteral("Müller, Anna"));
    for (const TPickerEntry& e : entries)
        if (e.key.compare(key) == 0)
            muller.push_back(&e);
    ASSERT_EQ(muller.size(), 80u);
    for (std::size_t i = 0; i < 40; ++i) {
        EXPECT_FALSE(muller[i]->date.has_value());
        EXPECT_EQ(muller[i]->treeIndex, int(5 * i + 1));
    }
    for (std::size_t i = 40; i < 80; ++i)
        EXPECT_EQ(muller[i]->date->first, 661 + int(i - 40));
}

TEST(PickerOrderTest, AWiderDateBeforeANarrowerOneOfTheSameStart)
{
    const QCollator collator{QLocale(QLocale::English)};
    std::vector<TPickerEntry> entries{
        entry(collator, QStringLiteral("Smith, John"), 0, TPickerDate{100, 100}), // 1 Jan 1850
        entry(collator, QStringLiteral("Smith, John"), 1, TPickerDate{100, 464}), // 1850
        entry(collator, QStringLiteral("Smith, John"), 2, TPickerDate{100, 130}), // Jan 1850
    };
    SortPickerEntries(entries);
    EXPECT_EQ(entries[0].treeIndex, 1);
    EXPECT_EQ(entries[1].treeIndex, 2);
    EXPECT_EQ(entries[2].treeIndex, 0);
}

} // namespace
} // namespace tuvo::test
