/*
 * Runs tables of dates through ScoreDates, SuspiciousDateCodes and InferMarriageStatus on small
 * trees that are built anew for each case. A case adds its events to one person or to a
 * partnership, clears the tree's touched mark and only then calls the code under test, so a mark
 * found afterwards comes from that call. All of it works on the global FAMtree, so a tree has to
 * exist before a person or family is added. The parameterised fixture makes that tree in SetUp,
 * while the plain tests make and free their own.
 */
#include "model/DatePlausibility.h"

#include "model/EventCodes.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace tuvo {
namespace {

// The constant exists for the sake of its initialiser: the registration runs during static
// initialisation, ahead of the tests.
const bool famTreeResetRegistered = test::addGlobalReset(&FreeFamTree);

// One person's dates (GEDCOM texts; empty: no event), the scores the check gives and the
// codes whose fields turn red.
struct DateCase {
    const char* name;
    std::map<TEventCode, const char*> dates;
    // A positive score speaks against a date and a negative one for it; 0 stands where the date is
    // missing.
    std::array<int, kDateKindCount> scores; // birth, christening, death, burial, marriage, divorce
    // In each row these are the codes that share the highest score, provided it is above 0.
    std::vector<int> red;
};

class DatePlausibilityTest : public test::TuvoTest, public ::testing::WithParamInterface<DateCase> {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        NewFamTree();
    }
};

TEST_P(DatePlausibilityTest, ScoresAndRedFields)
{
    const DateCase& c = GetParam();
    TIndividual* person = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    TFamily* family = test::addFamily(nullptr, person);
    // Marriage and divorce go to the partnership, the other codes to the person. The cast gives
    // both branches of the conditional one common pointer type.
    for (const auto& [code, date] : c.dates)
        test::addEvent(code == evMARR || code == evDIV ? static_cast<TRecordWithEvents*>(family) : person,
                       code, QString::fromLatin1(date));
    // Building the case must not count as a touch, so the mark is cleared right before scoring.
    TreeUntouch();

    const DateScores scores = ScoreDates(person, family);
    EXPECT_EQ(scores.score, c.scores);
    EXPECT_EQ(SuspiciousDateCodes(scores), c.red);
    EXPECT_FALSE(FAMtree->Touched()) << "the scratch dates must not mark the tree";
}

// The scores add up over pairs of dates: a plausible pair gives both dates -2, an implausible one
// gives both +9. In BirthAfterDeathAndBurial, birth clashes with death and with burial, 9 + 9 =
// 18, while death and burial agree with each other and get 9 - 2 = 7 each. Only birth turns red
// there, since 7 is below the highest score. In MarriageBeforeBirth the same 7 is the highest and
// does turn red.
const DateCase kCases[] = {
    {"NoDates", {}, {0, 0, 0, 0, 0, 0}, {}},
    {"PlausibleLife",
     {{evBIRT, "1900"}, {evCHR, "1900"}, {evDEAT, "1970"}, {evBURI, "1970"}},
     {-6, -6, -6, -6, 0, 0},
     {}},
    {"DeathBeforeBirth", {{evBIRT, "1900"}, {evDEAT, "1850"}}, {9, 0, 9, 0, 0, 0}, {evBIRT, evDEAT}},
    {"BirthAfterDeathAndBurial",
     {{evBIRT, "1900"}, {evDEAT, "1850"}, {evBURI, "1850"}},
     {18, 0, 7, 7, 0, 0},
     {evBIRT}},
    {"BurialTooLongAfterDeath", {{evDEAT, "1900"}, {evBURI, "1902"}}, {0, 0, 9, 9, 0, 0}, {evDEAT, evBURI}},
    {"QualifierOfEarlierDateIgnored",
     {{evBIRT, "BEF 1900"}, {evCHR, "1850"}},
     {9, 9, 0, 0, 0, 0},
     {evBIRT, evCHR}},
    {"LifeLongerThanSpan", {{evBIRT, "1700"}, {evDEAT, "1850"}}, {9, 0, 9, 0, 0, 0}, {evBIRT, evDEAT}},
    {"RangeOfLaterDateReadByItsEnd",
     {{evBIRT, "1900"}, {evDEAT, "BET 1850 AND 1910"}},
     {-2, 0, -2, 0, 0, 0},
     {}},
    {"DateWithoutYearKeepsEveryRule", {{evBIRT, "12 MAR"}, {evDEAT, "1850"}}, {-2, 0, -2, 0, 0, 0}, {}},
    {"MarriageBeforeBirth",
     {{evBIRT, "1900"}, {evMARR, "1890"}, {evDIV, "1920"}},
     {7, 0, 0, 0, 7, -4},
     {evBIRT, evMARR}},
    {"DivorceBeforeMarriage", {{evMARR, "1920"}, {evDIV, "1910"}}, {0, 0, 0, 0, 9, 9}, {evMARR, evDIV}},
    {"DivorceLongAfterBurial",
     {{evBIRT, "1900"}, {evBURI, "1960"}, {evMARR, "1925"}, {evDIV, "2010"}},
     {-6, 0, 0, 5, -6, 5},
     {evBURI, evDIV}},
};

INSTANTIATE_TEST_SUITE_P(Table, DatePlausibilityTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DateCase>& info) { return info.param.name; });

// A null family leaves the marriage and divorce scores at 0, and a null person as well gives zeros
// throughout.
TEST(DatePlausibility, WithoutPartnershipOnlyThePersonCounts)
{
    NewFamTree();
    TIndividual* person = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    test::addEvent(person, evBIRT, QStringLiteral("1900"));
    test::addEvent(person, evDEAT, QStringLiteral("1850"));
    EXPECT_EQ(ScoreDates(person, nullptr).score, (std::array<int, kDateKindCount>{9, 0, 9, 0, 0, 0}));
    EXPECT_EQ(ScoreDates(nullptr, nullptr).score, (std::array<int, kDateKindCount>{}));
    FreeFamTree();
}

// Status before, events of the partnership, status after and whether it changed.
struct StatusCase {
    TMarriageStatus before;
    bool marriage;
    bool divorce;
    TMarriageStatus after;
};

TEST(DatePlausibility, MarriageStatusFollowsTheEventsWithoutStamping)
{
    // A divorce event outranks a marriage event, so msUnmarried with both ends as msDivorced.
    // msUnsecured stays whatever the events say, and a marriage event does not turn msDivorced
    // back.
    const StatusCase cases[] = {
        {msMarried, false, true, msDivorced},     {msUnknown, false, true, msDivorced},
        {msUnmarried, true, true, msDivorced},    {msUnsecured, false, true, msUnsecured},
        {msUnmarried, true, false, msMarried},    {msUnknown, true, false, msMarried},
        {msUnsecured, true, false, msUnsecured},  {msDivorced, true, false, msDivorced},
        {msUnmarried, false, false, msUnmarried},
    };
    for (const StatusCase& c : cases) {
        NewFamTree();
        TFamily* family = test::addFamily(nullptr, nullptr);
        family->MarriageStatus = c.before;
        if (c.marriage)
            test::addEvent(family, evMARR, QStringLiteral("1900"));
        if (c.divorce)
            test::addEvent(family, evDIV);
        TreeUntouch();
        // Taken after the setup, so that an equal stamp later shows that the inference changed the
        // status without recording a modification.
        const auto stamp = family->Modification();
        // The return value reports a change of status, not the presence of events: msUnsecured
        // with a divorce event gives false.
        EXPECT_EQ(InferMarriageStatus(family), c.after != c.before);
        EXPECT_EQ(family->MarriageStatus, c.after) << int(c.before) << c.marriage << c.divorce;
        EXPECT_EQ(family->Modification(), stamp);
        EXPECT_FALSE(FAMtree->Touched());
        FreeFamTree();
    }
    EXPECT_FALSE(InferMarriageStatus(nullptr));
}

} // namespace
} // namespace tuvo
