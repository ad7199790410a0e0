#include "tests/model/TreeFixtures.h"

#include "model/Children.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

using test::TreeTest;

QList<int> entryNumbers(const TChildren& c)
{
    QList<int> numbers;
    for (const TChildRecord& r : c.records())
        numbers << r.entrynum;
    return numbers;
}

QList<TIndividual*> children(const TChildren& c)
{
    QList<TIndividual*> list;
    for (const TChildRecord& r : c.records())
        list << r.indi;
    return list;
}

TEST_F(TreeTest, ChildEntriesKeepTheirNumbersAndRelations)
{
    auto* a = new TIndividual();
    auto* b = new TIndividual();
    auto* c = new TIndividual();
    auto* d = new TIndividual();
    TChildren list;
    list.Add(a, csGenetic, csAdoptive);
    list.Add(b, csStep, csFoster);
    list.Add(a, csUnknown, csUnknown); // already there
    list.Add(c, csGenetic, csGenetic);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.frel(0), csGenetic);
    EXPECT_EQ(list.mrel(0), csAdoptive);
    list.Delete(1);
    list.Add(d, csUnsecured, csGenetic);
    EXPECT_EQ(entryNumbers(list), (QList<int>{1, 3, 4}));
    EXPECT_EQ(list.IndexOf(d), 2);
    EXPECT_EQ(list.IndexOf(b), -1);

    list.Exchange(0, 2);
    EXPECT_EQ(children(list), (QList<TIndividual*>{d, c, a}));
    EXPECT_EQ(entryNumbers(list), (QList<int>{1, 3, 4})); // numbers stay with the places
    EXPECT_EQ(list.frel(0), csUnsecured);
    EXPECT_EQ(list.mrel(2), csAdoptive);

    list.Remove(c);
    list.Remove(b); // not there: nothing
    EXPECT_EQ(list.count(), 2);
    // Out of range: no entry, no crash.
    EXPECT_EQ(list.Items(5), nullptr);
    EXPECT_EQ(list.frel(-1), csUnknown);
    list.Setfrel(9, csStep);
    list.Exchange(0, 9);
    list.Delete(9);
    EXPECT_EQ(list.count(), 2);
}

// A large family finds its children through an index: every change of positions must
// leave each child found at its own place, and entry numbers as a scan would give them.
TEST_F(TreeTest, LargeFamilyFindsEachChildAfterEveryChange)
{
    std::vector<TIndividual*> people;
    for (int i = 0; i < 100; ++i)
        people.push_back(new TIndividual());
    TChildren list;
    for (TIndividual* p : people)
        list.Add(p, csGenetic, csGenetic);
    const auto expectConsistent = [&](const char* step) {
        for (int i = 0; i < list.count(); ++i)
            EXPECT_EQ(list.IndexOf(list.Items(i)), i) << step << " at " << i;
    };
    expectConsistent("added");
    list.Add(people[7], csStep, csStep); // already there: nothing
    EXPECT_EQ(list.count(), 100);

    list.Exchange(3, 90);
    expectConsistent("exchanged");
    EXPECT_EQ(list.IndexOf(people[90]), 3);

    list.Delete(99); // the highest number: the next child takes it again
    EXPECT_EQ(list.IndexOf(people[99]), -1);
    list.Add(people[99], csGenetic, csGenetic);
    EXPECT_EQ(list.Entry(99)->entrynum, 100);
    list.Delete(0); // not the highest: numbering goes on above it
    list.Add(people[0], csGenetic, csGenetic);
    EXPECT_EQ(list.Entry(99)->entrynum, 101);
    expectConsistent("deleted and added");

    TIndividual* replaced = list.Items(5);
    list.SetItem(5, people[0]); // listed twice: the first place is the one found
    EXPECT_EQ(list.IndexOf(people[0]), 5);
    EXPECT_EQ(list.IndexOf(replaced), -1);

    list.Clear();
    EXPECT_EQ(list.IndexOf(people[1]), -1);
    list.Add(people[1], csGenetic, csGenetic);
    EXPECT_EQ(list.Entry(0)->entrynum, 1);
}

TEST_F(TreeTest, ChildrenSortIntoBirthOrder)
{
    auto s = test::buildSmithFamily(); // Anne 1852, then Tom 1850
    TChildren& kids = s.parents->Children;
    auto* undated = test::addPerson("Carl", "Smith", male);
    test::addChild(s.parents, undated);
    // Anne 1852 (1), Tom 1850 (2), Carl undated (3)
    kids.Exchange(1, 2); // Anne, Carl, Tom as in the example
    EXPECT_FALSE(kids.CheckOrder());
    kids.SortByDate();
    EXPECT_TRUE(kids.CheckOrder());
    EXPECT_LT(kids.IndexOf(s.tom), kids.IndexOf(s.anne));
    EXPECT_EQ(kids.count(), 3);
}

TEST_F(TreeTest, ChildrenSortByTheDaysOfTheirCalendars)
{
    auto* f = new TFamily();
    std::vector<TIndividual*> kids;
    for (const char* date : {"2020", "", "@#DHEBREW@ 5778", "@#DJULIAN@ 1 JAN 2017"}) {
        auto* child = new TIndividual();
        if (*date)
            test::addEvent(child, evBIRT, date);
        test::addChild(f, child);
        kids.push_back(child);
    }
    EXPECT_FALSE(f->Children.CheckOrder()); // 5778 began in SEP 2017
    f->Children.SortByDate();
    // 14 JAN 2017, then the Hebrew year, then 2020 with the undated child behind it.
    const std::vector<TIndividual*> expected{kids[3], kids[2], kids[0], kids[1]};
    std::vector<TIndividual*> order;
    for (int i = 0; i < f->Children.count(); ++i)
        order.push_back(f->Children.Items(i));
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(f->Children.CheckOrder());
}

TEST_F(TreeTest, ChildrenSortComparesDatesThenEntryNumbers)
{
    auto s = test::buildSmithFamily();
    // Entries live in the list itself: fetch them again after every Add.
    TChildren& kids = s.parents->Children;
    EXPECT_EQ(ChildrenSort(kids.Entry(0), kids.Entry(1)), 1); // Anne 1852, Tom 1850
    EXPECT_EQ(ChildrenSort(kids.Entry(1), kids.Entry(0)), -1);
    EXPECT_EQ(ChildrenSort(kids.Entry(0), kids.Entry(0)), 0);
    // A christening stands in for a missing birth.
    auto* carl = test::addPerson("Carl", "Smith", male);
    test::addEvent(carl, evCHR, "1849");
    test::addChild(s.parents, carl);
    EXPECT_EQ(ChildrenSort(kids.Entry(2), kids.Entry(1)), -1);
    // Without a date on one side the entry numbers decide.
    auto* dora = test::addPerson("Dora", "Smith", female);
    test::addChild(s.parents, dora);
    EXPECT_EQ(ChildrenSort(kids.Entry(3), kids.Entry(0)), 1);
    EXPECT_EQ(ChildrenSort(kids.Entry(0), kids.Entry(3)), -1);
}

TEST_F(TreeTest, ForceOrderEndsForDatesNoOrderSatisfies)
{
    auto* f = new TFamily();
    for (const char* date : {"BET 1860 AND 1850", "1855", "BET 1870 AND 1840", "1845"}) {
        auto* child = new TIndividual();
        test::addEvent(child, evBIRT, date);
        test::addChild(f, child);
    }
    f->Children.SortByDate(); // must return, whatever order it reaches
    EXPECT_EQ(f->Children.count(), 4);
}

TEST(FamilyChildXref, StartsUnknown)
{
    TFamilyChildXref x;
    EXPECT_EQ(x.frel, csUnknown);
    EXPECT_EQ(x.mrel, csUnknown);
    EXPECT_EQ(x.hashchild, nullptr);
}

} // namespace
} // namespace tuvo
