/*
 * Checks the event code tables, the two ways of comparing dates, and SortList. The date tests pin
 * down rules that the sorting tests then rely on: TDateCompare calls dates equal as soon as one
 * lacks the part that would decide. With undated entries it is therefore no proper order, and
 * SortList is held to weaker promises than for full dates. The random lists come from fixed seeds,
 * so a failing round can be repeated.
 */
#include "model/Date.h"
#include "model/EventCodes.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>

namespace tuvo {
namespace {

TDate dateFromGedcom(const char* text)
{
    TDate d;
    d.SetGEDstr(QString::fromLatin1(text));
    return d;
}

// The lookup needs the whole tag in its exact case: neither the beginning of a tag (CH) nor a
// longer word that starts with one (BIRTHDAY) is accepted. What is not found gives evNONE, the
// empty text included.
TEST(EventCodeTest, TagLookup)
{
    EXPECT_EQ(eventcodefromstr(u"BIRT"), evBIRT);
    EXPECT_EQ(eventcodefromstr(std::string_view("BIRT")), evBIRT);
    EXPECT_EQ(eventcodefromstr(u"birt"), evNONE);
    EXPECT_EQ(eventcodefromstr(u"CH"), evNONE);
    EXPECT_EQ(eventcodefromstr(u"---2"), evWITN);
    EXPECT_EQ(eventcodefromstr(u"----"), evNONE);
    EXPECT_EQ(eventcodefromstr(u""), evNONE);
    EXPECT_EQ(eventcodefromstr(u"BIRTHDAY"), evNONE);
    // Each code's text must lead back to that same code. This also proves the texts distinct,
    // since two codes with one text could not both pass.
    for (int code = 0; code < kEventCodeCount; ++code)
        EXPECT_EQ(eventcodefromstr(std::string_view(EventCodeStr[code])), code) << code;
    EXPECT_EQ(EventPriority[evBURI], 10);
    EXPECT_EQ(EventPriority[evDEAT], 9);
    EXPECT_EQ(EventPriority[evSLGS], 4);
}

// The sets overlap but are not nested: evSLGS is in LDSEvents and yet not in IndiLDSEvents,
// because not every such event belongs to a person.
TEST(EventCodeTest, CodeSets)
{
    EXPECT_TRUE(IndiEvents.contains(evEVEN));
    EXPECT_TRUE(IndiEvents.contains(evTITL));
    EXPECT_FALSE(IndiEvents.contains(evANUL));
    EXPECT_TRUE(EventsWithType.contains(evMARR));
    EXPECT_TRUE(EventsWithType.contains(evCAST));
    EXPECT_FALSE(EventsWithType.contains(evBIRT));
    EXPECT_TRUE(FamilyEvents.contains(evRESI));
    EXPECT_TRUE(FamilyEvents.contains(evMARS));
    EXPECT_FALSE(FamilyEvents.contains(evWITN));
    EXPECT_TRUE(FamilyAttributes.empty());
    EXPECT_TRUE(LDSEvents.contains(evSLGS));
    EXPECT_FALSE(IndiLDSEvents.contains(evSLGS));
}

// Qualifiers play no part here: ABT 1850 comes after BEF 1849 because 1850 > 1849. Parts are
// compared only as far as both dates have them, so 1850 equals 3 MAR 1850, and an undated value
// equals everything.
TEST(EventCodeTest, DateCompare)
{
    EXPECT_EQ(TDateCompare(dateFromGedcom("ABT 1850"), dateFromGedcom("BEF 1849")), 1);
    EXPECT_EQ(TDateCompare(dateFromGedcom("1850"), dateFromGedcom("3 MAR 1850")), 0);
    EXPECT_EQ(TDateCompare(dateFromGedcom("MAR 1850"), dateFromGedcom("APR 1850")), -1);
    EXPECT_EQ(TDateCompare(dateFromGedcom("2 MAR 1850"), dateFromGedcom("1 MAR 1850")), 1);
    EXPECT_EQ(TDateCompare(TDate(), dateFromGedcom("1850")), 0);
    EXPECT_EQ(TDateCompare(dateFromGedcom("1850"), TDate()), 0);
}

// Unlike TDateCompare, this check gives the dates the benefit of the doubt. BEF 1900 may come
// before 1850 and AFT 1850 may come after 1900, so both pairs pass. BET 1850 AND 1899 ends before
// 1900 and fails. A null or undated side rules nothing out.
TEST(EventCodeTest, DateInOrder)
{
    const TDate bef1900 = dateFromGedcom("BEF 1900");
    const TDate d1850 = dateFromGedcom("1850");
    const TDate d1900 = dateFromGedcom("1900");
    const TDate aft1850 = dateFromGedcom("AFT 1850");
    const TDate bet = dateFromGedcom("BET 1850 AND 1899");
    EXPECT_TRUE(DateInOrder(&bef1900, &d1850));
    EXPECT_TRUE(DateInOrder(&d1900, &aft1850));
    EXPECT_FALSE(DateInOrder(&d1900, &bet));
    EXPECT_FALSE(DateInOrder(&d1900, &d1850));
    EXPECT_TRUE(DateInOrder(&d1850, &d1900));
    EXPECT_TRUE(DateInOrder(&d1850, &d1850));
    EXPECT_TRUE(DateInOrder(nullptr, &d1850));
    EXPECT_TRUE(DateInOrder(&d1850, nullptr));
    const TDate undated;
    EXPECT_TRUE(DateInOrder(&d1900, &undated));
}

// True means equal over the given length: the first three bytes agree, the fourth (d against e)
// does not.
TEST(EventCodeTest, Bufcomp)
{
    EXPECT_TRUE(bufcomp("abcd", "abce", 3));
    EXPECT_FALSE(bufcomp("abcd", "abce", 4));
}

// Dates sorted with a comparator that calls undated entries equal to everything: the sort
// must stay within bounds, keep every item, and leave no neighbours in the wrong order.
struct Item {
    TDate date;
    int entry = 0;
};

// Not transitive once an entry is undated: 1845 equals undated and undated equals 1841, yet 1845
// comes after 1841.
int compareItems(const Item& a, const Item& b)
{
    return TDateCompare(a.date, b.date);
}

TEST(EventCodeTest, SortListWithUndatedEntries)
{
    QRandomGenerator rng(42);
    for (int round = 0; round < 300; ++round) {
        std::vector<Item> items(rng.bounded(1, 60));
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i].entry = int(i);
            // About one entry in three stays undated, and about half of the dated ones have a year
            // without a month, so both kinds of false equality occur.
            if (rng.bounded(3) != 0) {
                items[i].date.year = std::uint16_t(1840 + rng.bounded(10));
                if (rng.bounded(2) != 0)
                    items[i].date.month = std::uint16_t(1 + rng.bounded(12));
            }
        }
        std::vector<Item> sorted = items;
        SortList(sorted, compareItems);
        ASSERT_EQ(sorted.size(), items.size());
        std::vector<int> entries;
        for (const Item& it : sorted)
            entries.push_back(it.entry);
        // Once sorted, the entry numbers must read 0, 1, 2 and so on; a lost or doubled item would
        // break the row.
        std::sort(entries.begin(), entries.end());
        for (std::size_t i = 0; i < entries.size(); ++i)
            ASSERT_EQ(entries[i], int(i));
        // Only neighbours can be held to the order. The result 1845, undated, 1841 passes,
        // although its outer two are the wrong way round.
        for (std::size_t i = 1; i < sorted.size(); ++i) {
            ASSERT_LE(compareItems(sorted[i - 1], sorted[i]), 0) << round << " at " << i;
        }
    }
}

TEST(EventCodeTest, SortListMatchesStableSortForStrictOrders)
{
    QRandomGenerator rng(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<Item> items(rng.bounded(0, 80));
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i].entry = int(i);
            // Only 5 * 3 * 2 = 30 different dates are possible for up to 79 items, so ties are
            // frequent and the stability of the sort is really put to work.
            items[i].date.year = std::uint16_t(1840 + rng.bounded(5));
            items[i].date.month = std::uint16_t(1 + rng.bounded(3));
            items[i].date.day = std::uint16_t(1 + rng.bounded(2));
        }
        // Fully dated: TDateCompare is a strict weak order here.
        std::vector<Item> ours = items;
        SortList(ours, compareItems);
        std::vector<Item> reference = items;
        std::stable_sort(reference.begin(), reference.end(),
                         [](const Item& a, const Item& b) { return compareItems(a, b) < 0; });
        // Comparing entry numbers rather than dates also catches two items of equal date that
        // changed places.
        for (std::size_t i = 0; i < items.size(); ++i)
            ASSERT_EQ(ours[i].entry, reference[i].entry) << round;
    }
}

} // namespace
} // namespace tuvo
