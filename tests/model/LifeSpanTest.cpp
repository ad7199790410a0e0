/*
 * Tests what is worked out from a person's relatives and dates: the range of possible birth years,
 * whether someone may still be living, descent, ancestor numbers, siblings, twins and the paternal
 * line. Dates from other calendars must count by their Gregorian years or months. Several tests
 * build loops or pedigrees in which one ancestor is reached along many lines, so the searches must
 * end there and still find the right answer. The estimates share a nesting state, which the
 * fixture's helper resets before every range it asks for.
 */
#include "model/LifeSpan.h"
#include "tests/model/TreeFixtures.h"

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class LifeSpanTest : public TreeTest {
protected:
    std::pair<int, int> range(const TIndividual* p)
    {
        // Estimates go from person to person and track how deeply they are nested. Resetting first
        // makes each range independent of the calls before it.
        ResetEstimateNesting();
        int lo = 0, hi = 0;
        EstimateBirthRange(p, p, lo, hi);
        return {lo, hi};
    }
};

TEST_F(LifeSpanTest, RecordedBirthWins)
{
    SmithFamily s = buildSmithFamily();
    addEvent(s.tom, evDEAT, "1800"); // contradicts, but the birth is recorded
    EXPECT_EQ(range(s.tom), std::make_pair(1850, 1850));
    EXPECT_EQ(EstimateBirthYear(s.tom, s.tom), 1850);
    TIndividual* p = addPerson("C", "C", male);
    addEvent(p, evCHR, "1777");
    // A christening counts like a recorded birth, so both ends of the range are its year.
    EXPECT_EQ(range(p), std::make_pair(1777, 1777));
}

TEST_F(LifeSpanTest, SinglePiecesOfEvidence)
{
    const std::pair<int, int> open{OPEN_MIN_YEAR, OPEN_MAX_YEAR};
    TIndividual* dead = addPerson("D", "D", male);
    addEvent(dead, evDEAT, "1900");
    // A death alone allows a life of up to 100 years: 1900 - 100 = 1800 up to the year of death.
    EXPECT_EQ(range(dead), std::make_pair(1800, 1900));

    // A child born in 1900 makes its father 15 to 60 years older and its mother 15 to 50. For
    // unknown sex no limit is applied and the range stays open.
    for (TGender sex : {male, female, sexunknown}) {
        TIndividual* parent = addPerson("P", "P", sex);
        TFamily* f = sex == female ? addFamily(nullptr, parent) : addFamily(parent, nullptr);
        TIndividual* child = addPerson("K", "K", male);
        addEvent(child, evBIRT, "1900");
        addChild(f, child);
        const auto expected = sex == male     ? std::make_pair(1840, 1885)
                              : sex == female ? std::make_pair(1850, 1885)
                                              : open;
        EXPECT_EQ(range(parent), expected) << int(sex);
    }

    TIndividual* married = addPerson("M", "M", female);
    addEvent(addFamily(nullptr, married), evMARR, "1900");
    // A marriage places the birth 16 to 100 years earlier, here from 1800 to 1884.
    EXPECT_EQ(range(married), std::make_pair(1800, 1884));

    TIndividual* a = addPerson("A", "A", male);
    TIndividual* b = addPerson("B", "B", female);
    addFamily(a, b);
    // A partner without any dates is no evidence and must not narrow the range.
    EXPECT_EQ(range(a), open);
}

TEST_F(LifeSpanTest, EstimatesFromParentsAndPartnerBirths)
{
    // The limits of both children are combined: the later birth sets the lower end (1852 - 60 =
    // 1792) and the earlier one the upper end (1850 - 15 = 1835).
    SmithFamily s = buildSmithFamily();
    // John: children 1850 and 1852 -> 1792..1835. Mary the same with mother limits.
    EXPECT_EQ(range(s.john), std::make_pair(1792, 1835));
    // Lucy: partner born 1850 -> 1825..1875; child Ben estimated from his father.
    const auto lucy = range(s.lucy);
    // Only bounds are tested, since her child may narrow the 25 years either way from her
    // partner's birth.
    EXPECT_GE(lucy.first, 1825);
    EXPECT_LE(lucy.second, 1875);
}

TEST_F(LifeSpanTest, Living)
{
    TIndividual* old = addPerson("O", "O", male);
    addEvent(old, evBIRT, "1800");
    EXPECT_FALSE(living(old, 2026));
    TIndividual* young = addPerson("Y", "Y", male);
    addEvent(young, evBIRT, "1990");
    EXPECT_TRUE(living(young, 2026));
    // The burial has no date; that the event exists is enough to count the person as dead.
    addEvent(young, evBURI);
    EXPECT_FALSE(living(young, 2026));
    TIndividual* unknown = addPerson("U", "U", male);
    // With nothing known the answer is that the person is living, both for a given year and for
    // the default one.
    EXPECT_TRUE(living(unknown, 2026));
    EXPECT_TRUE(living(unknown));
}

struct DatedLife {
    const char* birth;
    bool living;
};

TEST_F(LifeSpanTest, LivingByTheDaysOfEveryCalendar)
{
    // A person counts as living up to an age of 110, measured in Gregorian years. The same day and
    // month of 1915 therefore falls on either side of the limit depending on its calendar.
    const DatedLife cases[] = {
        {"@#DHEBREW@ 1 TSH 5500", false}, // 1739
        {"@#DHEBREW@ 5770", true},        // 2009-2010
        {"@#DJULIAN@ 25 DEC 1915", true}, // 7 JAN 1916: 110 years before 2026
        {"25 DEC 1915", false},           // 111 years
        {"@#DFRENCH R@ 3", false},        // 1794
        {"44 B.C.", false},               // before the era
        {"(in the winter)", true},        // no days: no estimate
    };
    for (const DatedLife& c : cases) {
        TIndividual* p = addPerson("P", "P", male);
        addEvent(p, evBIRT, c.birth);
        EXPECT_EQ(living(p, 2026), c.living) << c.birth;
    }
    // The middle of a range across the era boundary is year 0, which is not "no estimate".
    TIndividual* ancient = addPerson("A", "A", male);
    addEvent(ancient, evDEAT, "50");
    // The death in 50 less 100 years gives -50, so the two ends average exactly 0.
    EXPECT_EQ(range(ancient), std::make_pair(-50, 50));
    EXPECT_FALSE(living(ancient, 2026));
}

struct Estimated {
    TEventCode code;
    const char* date;
    int lo, hi;
};

TEST_F(LifeSpanTest, EstimatesCountGregorianYearsOfEveryCalendar)
{
    // Each date is first turned into a Gregorian year and then given the usual limits: 100 years
    // back for a death, and 100 to 16 years back for a marriage, so 1794 gives 1694 to 1778.
    const Estimated cases[] = {
        {evDEAT, "@#DHEBREW@ 5778", 1917, 2017}, // the year begins in SEP 2017
        {evDEAT, "44 B.C.", -144, -44},
        {evDEAT, "@#DJULIAN@ 25 DEC 1699", 1600, 1700}, // 4 JAN 1700
        {evMARR, "@#DFRENCH R@ 3", 1694, 1778},         // 1794
    };
    for (const Estimated& c : cases) {
        TIndividual* p = addPerson("P", "P", female);
        // A marriage belongs to a family and a death to the person. The cast gives both branches
        // the common base type that the conditional needs.
        addEvent(c.code == evMARR ? static_cast<TRecordWithEvents*>(addFamily(nullptr, p)) : p, c.code,
                 c.date);
        EXPECT_EQ(range(p), std::make_pair(c.lo, c.hi)) << c.date;
    }
}

TEST_F(LifeSpanTest, DescendentWithinLevels)
{
    SmithFamily s = buildSmithFamily();
    // Each step to a parent uses up one level: John is one above Tom and two above Ben. A larger
    // limit does not reverse the direction, as the last check shows.
    EXPECT_FALSE(IsDescendentOf(s.tom, s.john, 0));
    EXPECT_TRUE(IsDescendentOf(s.tom, s.john, 1));
    EXPECT_FALSE(IsDescendentOf(s.ben, s.john, 1));
    EXPECT_TRUE(IsDescendentOf(s.ben, s.mary, 2));
    EXPECT_FALSE(IsDescendentOf(s.john, s.ben, 99));
}

// A search that skips everyone it has already visited would fail here, because a second visit may
// come with more levels left.
TEST_F(LifeSpanTest, ShortPathFoundAfterLongPathVisitedTheSamePerson)
{
    // Pedigree collapse: P's mother C is also his father's mother, and the search meets her
    // first through the father, with fewer levels left than through the mother.
    TIndividual* g = addPerson("G", "G", male);
    TIndividual* c = addPerson("C", "C", female); // G's child
    TIndividual* f = addPerson("F", "F", male);   // C's child
    TIndividual* p = addPerson("P", "P", male);   // child of F and C
    addChild(addFamily(g, nullptr), c);
    addChild(addFamily(nullptr, c), f);
    TFamily* parents = addFamily(f, c);
    addChild(parents, p);
    // P -> F -> C -> G is 3 levels; P -> C -> G is 2. The search reaches C first through F
    // with one level left, which is not enough; through the mother it has two.
    EXPECT_TRUE(IsDescendentOf(p, g, 2));
    // One level reaches only F and C, so G must stay out of range.
    EXPECT_FALSE(IsDescendentOf(p, g, 1));
}

TEST_F(LifeSpanTest, KekuleNumbers)
{
    SmithFamily s = buildSmithFamily();
    // The reference person is 1, and a father has twice the number of his child, a mother one
    // more. Tom is 2 and Lucy 3, so Tom's parents John and Mary are 4 and 5.
    EXPECT_EQ(GetKekule(s.ben, s.ben, 10), 1u);
    EXPECT_EQ(GetKekule(s.tom, s.ben, 10), 2u);
    EXPECT_EQ(GetKekule(s.lucy, s.ben, 10), 3u);
    EXPECT_EQ(GetKekule(s.mary, s.ben, 10), 5u);
    EXPECT_EQ(GetKekule(s.john, s.ben, 10), 4u);
    // John is two generations up, so a limit of 1 does not find him and the result is 0, as for
    // anyone who is no ancestor.
    EXPECT_EQ(GetKekule(s.john, s.ben, 1), 0u);
    s.tom->Fsex = sexunknown;
    // The sex of the person decides, not the place in the family: with unknown sex Tom gets the
    // odd number although he is still the husband.
    EXPECT_EQ(GetKekule(s.tom, s.ben, 10), 3u);
    EXPECT_EQ(GetKekule(s.anne, s.ben, 10), 0u);
}

TEST_F(LifeSpanTest, KekuleBeyond64BitsIsNone)
{
    // A paternal line of 70 generations.
    TIndividual* reference = addPerson("R", "R", male);
    TIndividual* child = reference;
    std::vector<TIndividual*> line;
    for (int i = 0; i < 70; ++i) {
        TIndividual* father = addPerson("F", "F", male);
        addChild(addFamily(father, nullptr), child);
        line.push_back(father);
        child = father;
    }
    // Entry i of the line has the number 2^(i+1). Entry 62 gives 2^63, the highest power that fits
    // in 64 bits; entry 63 would need 2^64 and gives 0 instead of a wrapped number.
    EXPECT_EQ(GetKekule(line[62], reference, 100), std::uint64_t(1) << 63);
    EXPECT_EQ(GetKekule(line[63], reference, 100), 0u);
    EXPECT_EQ(GetKekule(line[69], reference, 100), 0u);
}

TEST_F(LifeSpanTest, KekuleOfAPedigreeCollapsedInEveryGeneration)
{
    // Each couple are both children of the couple above: 2^40 lines lead to the top.
    TIndividual* reference = addPerson("R", "R", male);
    std::vector<TIndividual*> children{reference};
    TIndividual* topFather = nullptr;
    TIndividual* topMother = nullptr;
    // Both partners of one pass become the children of the next couple, so the number of lines
    // doubles each time. Following every line separately would never finish in practical time.
    for (int generation = 1; generation <= 40; ++generation) {
        topFather = addPerson("F", "F", male);
        topMother = addPerson("M", "M", female);
        TFamily* couple = addFamily(topFather, topMother);
        for (TIndividual* child : children)
            addChild(couple, child);
        children = {topFather, topMother};
    }
    // Of all the numbers a person has here, the lowest is expected: the purely paternal line for
    // the father, and the next number for the mother.
    EXPECT_EQ(GetKekule(topFather, reference, 99), std::uint64_t(1) << 40);
    EXPECT_EQ(GetKekule(topMother, reference, 99), (std::uint64_t(1) << 40) + 1);
    EXPECT_EQ(GetKekule(topFather, reference, 39), 0u);
}

TEST_F(LifeSpanTest, SiblingsAndTwins)
{
    SmithFamily s = buildSmithFamily();
    EXPECT_TRUE(IsSiblingOf(s.anne, s.tom));
    EXPECT_FALSE(IsSiblingOf(s.anne, s.ben));
    EXPECT_FALSE(IsTwinOf(s.anne, s.tom));
    TIndividual* a = addPerson("A", "Smith", male);
    TIndividual* b = addPerson("B", "Smith", male);
    addChild(s.parents, a);
    addChild(s.parents, b);
    addEvent(a, evBIRT, "", "Boston");
    addEvent(b, evBIRT, "", "Boston");
    EXPECT_TRUE(IsTwinOf(a, b)) << "two empty dates agree";
    // Anne's birth has a date, which does not agree with an empty one.
    EXPECT_FALSE(IsTwinOf(a, s.anne));
}

TEST_F(LifeSpanTest, TwinsAreBornInTheSameMonthWhateverTheCalendar)
{
    // A date that names only a month matches any day in that month, after conversion to the
    // Gregorian calendar. In March 1700 the Julian date is 11 days behind, so the 20th still falls
    // in March and the 25th does not. The era must agree too.
    struct Case {
        const char* first;
        const char* second;
        bool twins;
    } const cases[] = {
        {"MAR 1700", "3 MAR 1700", true},
        {"MAR 1700", "APR 1700", false},
        {"MAR 1700", "@#DJULIAN@ 20 MAR 1700", true},  // 31 March
        {"MAR 1700", "@#DJULIAN@ 25 MAR 1700", false}, // 5 April
        {"MAR 44 B.C.", "MAR 44", false},
        {"MAR 44 B.C.", "12 MAR 44 B.C.", true},
    };
    SmithFamily s = buildSmithFamily();
    for (const Case& c : cases) {
        TIndividual* a = addPerson("A", "Smith", male);
        TIndividual* b = addPerson("B", "Smith", male);
        addChild(s.parents, a);
        addChild(s.parents, b);
        addEvent(a, evBIRT, c.first, "");
        addEvent(b, evBIRT, c.second, "");
        EXPECT_EQ(IsTwinOf(a, b), c.twins) << c.first << " / " << c.second;
        // The exact date and the month alone may come in either order, so the result has to be the
        // same both ways.
        EXPECT_EQ(IsTwinOf(b, a), c.twins) << c.second << " / " << c.first;
    }
}

TEST_F(LifeSpanTest, PaternalListEndsAtALoop)
{
    SmithFamily s = buildSmithFamily();
    auto list = CreatePaternalList(s.ben);
    // The list starts with the father, not with the person asked about, and goes upwards.
    EXPECT_EQ(list->list, (std::vector<TIndividual*>{s.tom, s.john}));
    // John made his own grandson's son: the walk stops when the loop closes.
    addChild(addFamily(s.ben, nullptr), s.john);
    list = CreatePaternalList(s.ben);
    // Ben now turns up as John's father. He is entered once, which closes the loop, and the walk
    // does not go on to Tom again.
    EXPECT_EQ(list->list, (std::vector<TIndividual*>{s.tom, s.john, s.ben}));
}

} // namespace
} // namespace tuvo::test
