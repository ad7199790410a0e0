/*
 * Tests the family record: how partners are moved between the husband and wife slots, what is
 * unlinked when a family is deleted, and how partnerships are ordered by date. Persons and
 * families come from the shared builders, and the order in which a test adds them matters, because
 * it decides between partnerships that their dates cannot separate.
 */
#include "tests/model/TreeFixtures.h"

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class FamilyTest : public TreeTest {};

TEST_F(FamilyTest, CheckPutsPartnersInTheSlotsTheirSexSuggests)
{
    struct Case {
        TGender husband, wife; // sexunknown with a flag for missing
        bool hasHusband, hasWife;
        bool swapped;
    } cases[] = {
        {female, male, true, false, true},   // a woman alone in the husband slot
        {female, male, true, true, true},    // both the wrong way round
        {male, male, true, true, false},     // two men stay
        {female, female, true, true, false}, // two women stay
        {male, male, false, true, true},     // a man alone in the wife slot
        {sexunknown, sexunknown, true, true, false},
    };
    for (const Case& c : cases) {
        // A missing partner is null and its sex in the table goes unused. In the first case w is
        // null, so after the swap Husband must be null and Wife must be h.
        TIndividual* h = c.hasHusband ? addPerson("H", "X", c.husband) : nullptr;
        TIndividual* w = c.hasWife ? addPerson("W", "X", c.wife) : nullptr;
        TFamily* f = addFamily(h, w);
        f->Check();
        EXPECT_EQ(f->Husband, c.swapped ? w : h);
        EXPECT_EQ(f->Wife, c.swapped ? h : w);
    }
}

TEST_F(FamilyTest, FreeingAFamilyUnlinksPartnersAndChildren)
{
    SmithFamily s = buildSmithFamily();
    delete s.parents;
    EXPECT_EQ(s.john->MarriageCount(), 0);
    EXPECT_EQ(s.mary->MarriageCount(), 0);
    EXPECT_EQ(s.anne->ChildOfFamilies.count(), 0);
    EXPECT_EQ(s.tom->father(), nullptr);
    // Of the two Smith families, the one of Tom and Lucy is left.
    EXPECT_EQ(FAMtree->FAMilies->count(), 1);
}

TEST_F(FamilyTest, PartnershipsSortByMarriageThenDivorceThenTreeOrder)
{
    TIndividual* p = addPerson("Paul", "Frey", male);
    TFamily* undated1 = addFamily(p, addPerson("A", "A", female));
    TFamily* late = addFamily(p, addPerson("B", "B", female));
    TFamily* early = addFamily(p, addPerson("C", "C", female));
    TFamily* undated2 = addFamily(p, addPerson("D", "D", female));
    TFamily* divorced = addFamily(p, addPerson("E", "E", female));
    // The divorce year stands in where there is no marriage date, which gives 1890, 1900, 1910 for
    // early, divorced, late. Dated and undated partnerships are compared only among themselves, so
    // this test does not settle how the two kinds rank against each other.
    addEvent(late, evMARR, "1910");
    addEvent(early, evMARR, "1890");
    addEvent(divorced, evDIV, "1900");
    // Both undated partnerships keep the tree order among themselves.
    EXPECT_LT(MarriageSort(undated1, undated2), 0);
    EXPECT_GT(MarriageSort(undated2, undated1), 0);
    EXPECT_EQ(MarriageSort(late, late), 0);
    EXPECT_LT(MarriageSort(early, divorced), 0);
    EXPECT_LT(MarriageSort(divorced, late), 0);

    TFamilies dated;
    dated.list = {late, divorced, early};
    SortFamiliesByDate(dated);
    EXPECT_EQ(dated.list, (std::vector<TFamily*>{early, divorced, late}));
    TFamilies undated;
    undated.list = {undated2, undated1};
    SortFamiliesByDate(undated);
    EXPECT_EQ(undated.list, (std::vector<TFamily*>{undated1, undated2}));
}

TEST_F(FamilyTest, YearOnlyDatesCompareEqualAndFallBackToTreeOrder)
{
    TIndividual* p = addPerson("Paul", "Frey", male);
    TFamily* second = addFamily(p, addPerson("A", "A", female));
    TFamily* first = addFamily(p, addPerson("B", "B", female));
    addEvent(second, evMARR, "1900");
    addEvent(first, evMARR, "5 JUN 1900");
    // The names run against the tree order: second was added before first. A bare 1900 has no day
    // to set against 5 JUN 1900, so the dates tie and the family added earlier comes first.
    EXPECT_LT(MarriageSort(second, first), 0);
}

} // namespace
} // namespace tuvo::test
