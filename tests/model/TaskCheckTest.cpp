// The built-in research-task rules, one passing and one failing person each, and the date
// arithmetic they rest on.

#include "model/Age.h"
#include "model/Date.h"
#include "tests/model/TaskFixtures.h"

#include <functional>

namespace tuvo {
namespace {

using test::addEvent;
using test::parentsOf;
using test::personWith;


// Small family trees are run through the research-task rules to see that each rule fails and
// passes where it should. A table row pairs a rule id with a builder; expectEachCase calls the
// builder twice, on a fresh tree each time, and hands the person to the fixture's fails(), which
// evaluates that single rule. The passing trees are used again against the whole rule list, so a
// new row has to be plausible to the other rules too. Rule kinds outside the tables get their own
// check objects, and the last tests call the date shifting and the conversion of date kinds
// directly.
struct RuleCase {
    int id;
    const char* what;
    // Builds the tree and answers the person the rule is run on.
    std::function<TIndividual*(bool failing)> build;
};

// An empty date leaves the event out altogether. Rows 1002 and 1007 use this: with no birth for
// the child, the rule has to work from the child's other event.
TIndividual* childOfMother(const QString& childBirth, const QString& motherBirth,
                           const QString& motherDeath = {})
{
    TIndividual* mother = personWith("Mary", female, motherBirth, motherDeath);
    TIndividual* child = personWith("Anna", female, childBirth);
    parentsOf(child, nullptr, mother);
    return child;
}

TIndividual* childOfFather(const QString& childBirth, const QString& fatherBirth,
                           const QString& fatherDeath = {})
{
    TIndividual* father = personWith("John", male, fatherBirth, fatherDeath);
    TIndividual* child = personWith("Anna", female, childBirth);
    parentsOf(child, father, nullptr);
    return child;
}

// Handing the person back lets a row nest the builders in one expression. The event is added last,
// after the birth and death that personWith makes.
TIndividual* withEvent(TIndividual* p, TEventCode code, const QString& date)
{
    addEvent(p, code, date);
    return p;
}

TIndividual* married(TIndividual* p, const QString& date)
{
    // The sex picks the partner's place and the other place stays empty. The wedding is an event
    // of the family, so a rule on it has to go from the person to the family.
    TFamily* f = test::addFamily(p->Fsex == male ? p : nullptr, p->Fsex == male ? nullptr : p);
    addEvent(f, evMARR, date);
    return p;
}

// The person attends a baptism of someone else on the date.
TIndividual* attended(TIndividual* p, const QString& date)
{
    // The baby gets no birth, so the baptism is its one event. That event belongs to the baby; the
    // person is tied to it as a godparent, and the attendance rules 1014, 1015 and 1017 must find
    // its date through that tie.
    TIndividual* baby = personWith("Baby", male, {});
    TEvent* baptism = addEvent(baby, evCHR, date);
    baptism->AddAttendant(p, baby, wiGodParent);
    return p;
}

const std::vector<RuleCase>& ruleCases()
{
    // Rows on a limit have a day to spare at most. For 1006, a mother born 10 MAY 1880 turns 14 on
    // 10 MAY 1894: that day passes and 9 MAY fails. For 1005, 1 DEC 1899 plus 10 months is 1 OCT
    // 1900, so 2 OCT fails. Rows with bare years stay well clear of the limit or, as in 1026, test
    // how a bare year is treated.
    static const std::vector<RuleCase> cases = {
        {1000, "death before birth",
         [](bool f) { return personWith("A", male, "1900", f ? "1890" : "1950"); }},
        {1001, "an event before the birth",
         [](bool f) { return withEvent(personWith("A", male, "1900"), evRESI, f ? "1890" : "1910"); }},
        {1002, "an event before the mother's birth",
         [](bool f) { return withEvent(childOfMother({}, "1870"), evRESI, f ? "1860" : "1900"); }},
        {1003, "born after the mother's death",
         [](bool f) { return childOfMother("12 MAR 1900", "1870", f ? "1 JAN 1900" : "1950"); }},
        {1004, "an event before the father's birth",
         [](bool f) { return withEvent(childOfFather({}, "1870"), evRESI, f ? "1860" : "1900"); }},
        {1005, "born more than 10 months after the father's death",
         [](bool f) { return childOfFather(f ? "2 OCT 1900" : "1 SEP 1900", "1860", "1 DEC 1899"); }},
        {1006, "mother younger than 14",
         [](bool f) { return childOfMother(f ? "9 MAY 1894" : "10 MAY 1894", "10 MAY 1880"); }},
        {1007, "an event less than 14 years after the mother's birth",
         [](bool f) { return withEvent(childOfMother({}, "1880"), evRESI, f ? "1890" : "1900"); }},
        {1008, "father younger than 14",
         [](bool f) { return childOfFather(f ? "9 MAY 1894" : "10 MAY 1894", "10 MAY 1880"); }},
        {1009, "an event less than 14 years after the father's birth",
         [](bool f) { return withEvent(childOfFather({}, "1880"), evRESI, f ? "1890" : "1900"); }},
        {1010, "mother older than 50", [](bool f) { return childOfMother(f ? "1901" : "1899", "1850"); }},
        {1011, "wedding before the birth",
         [](bool f) { return married(personWith("A", male, "1900"), f ? "1890" : "1925"); }},
        {1012, "married younger than 14",
         [](bool f) { return married(personWith("A", female, "1900"), f ? "1910" : "1920"); }},
        {1013, "wedding after the death",
         [](bool f) { return married(personWith("A", male, "1890", f ? "1920" : "1950"), "1930"); }},
        {1014, "attended an event before the birth",
         [](bool f) { return attended(personWith("A", male, "1900"), f ? "1890" : "1910"); }},
        {1015, "attended an event after the death",
         [](bool f) { return attended(personWith("A", male, "1900", "1950"), f ? "1960" : "1940"); }},
        {1016, "died older than 110",
         [](bool f) { return personWith("A", male, "1900", f ? "2020" : "2000"); }},
        {1017, "attended an event more than 99 years after the earliest date",
         [](bool f) { return attended(personWith("A", male, "1900"), f ? "2005" : "1950"); }},
        {1018, "born less than 8 months after an older sibling",
         [](bool f) {
             // From 1 JAN to 1 JUN 1900 is five months, less than the eight the rule asks for;
             // from 1 JAN 1899 it is seventeen.
             TIndividual* older = personWith("Tom", male, f ? "1 JAN 1900" : "1 JAN 1899");
             TIndividual* child = personWith("Anna", female, "1 JUN 1900");
             // The family has no parents. Being children of the same family is enough to make the
             // two siblings.
             TFamily* family = parentsOf(older, nullptr, nullptr);
             test::addChild(family, child);
             return child;
         }},
        {1020, "biological father not male",
         [](bool f) {
             // Neither the child nor the father has a date, so the sex is the one thing that
             // differs between the two trees.
             TIndividual* child = childOfFather({}, {});
             // The sex changes after the family is built, so a female person stands in the
             // father's place. Changing it beforehand would not matter to parentsOf, which places
             // by argument, but childOfFather always makes a man.
             child->father()->Fsex = f ? female : male;
             return child;
         }},
        {1021, "biological mother not female",
         [](bool f) {
             TIndividual* child = childOfMother({}, {});
             child->mother()->Fsex = f ? male : female;
             return child;
         }},
        {1023, "more than one birth event",
         [](bool f) {
             // personWith has already added the dated birth, so the event below is the second one.
             TIndividual* p = personWith("A", male, "1900");
             if (f)
                 addEvent(p, evBIRT); // no date: it still counts
             return p;
         }},
        {1024, "more than one death event",
         [](bool f) {
             // The two deaths have different years, and the rule is about their number, not about
             // which date is right.
             TIndividual* p = personWith("A", male, "1900", "1950");
             if (f)
                 addEvent(p, evDEAT, "1951");
             return p;
         }},
        {1025, "buried more than a month after the death",
         [](bool f) {
             // One month after 1 JAN is 1 FEB, so 5 FEB is too late and 10 JAN is in time.
             return withEvent(personWith("A", male, "1850", "1 JAN 1900"), evBURI,
                              f ? "5 FEB 1900" : "10 JAN 1900");
         }},
        {1026, "buried before the death",
         [](bool f) {
             // The passing burial is the bare year 1900 against a death on 1 JAN 1900. A date
             // without month and day must not count as earlier than a day within the same year.
             return withEvent(personWith("A", male, "1850", "1 JAN 1900"), evBURI, f ? "1899" : "1900");
         }},
    };
    return cases;
}

class TaskCheckRules : public test::TaskTest {
protected:
    // Each case's rule passes on its passing tree and fails on its failing one.
    static void expectEachCase(const std::vector<RuleCase>& cases)
    {
        // Both trees of a row are needed: a rule that never fails would get through the passing
        // trees, and one that always fails through the others.
        for (const RuleCase& c : cases) {
            for (bool failing : {false, true}) {
                // Persons of the round before must not reach into this one, so no pointer is kept
                // across rounds.
                NewFamTree();
                TIndividual* person = c.build(failing);
                EXPECT_EQ(fails(c.id, person), failing)
                    << c.id << " " << c.what << (failing ? " (failing case)" : " (passing case)");
            }
        }
    }
};

TEST_F(TaskCheckRules, EveryBuiltInRuleFailsAndPassesWhereItShould)
{
    // The table has 25 rows with 25 different ids, and rule() expects each id to be found.
    // Together with this count that shows no built-in rule is left without a row; a new rule needs
    // a new row and a higher number here.
    EXPECT_EQ(TaskChecks.Count(), 25);
    // Setting up the built-in rules does not count as a change. A list that is not marked as
    // changed is not written to the settings.
    EXPECT_FALSE(TaskChecks.modified);
    expectEachCase(ruleCases());
}

// The date rules with Julian, Hebrew, French and B.C. dates on either side: each compares
// the days the dates denote.
const std::vector<RuleCase>& calendarRuleCases()
{
    // The B.C. rows for 1006 rest on there being no year 0: 10 B.C. counts as -9, and 14 years
    // later is 5 A.D.; 20 B.C. counts as -19, which leads to 6 B.C. A Hebrew year begins in
    // autumn, so 5778 runs from September 2017 to September 2018, which puts a death in 2016
    // before it and one in 2020 after it.
    static const std::vector<RuleCase> cases = {
        {1000, "death before a Hebrew birth",
         [](bool f) { return personWith("A", male, "@#DHEBREW@ 5778", f ? "2016" : "2020"); }},
        {1000, "Hebrew death before the birth",
         [](bool f) {
             // 5776 ended in autumn 2016, before this birth. Comparing the bare year numbers would
             // put both Hebrew deaths far after 2017 and never fail.
             return personWith("A", male, "1 SEP 2017", f ? "@#DHEBREW@ 5776" : "@#DHEBREW@ 5778");
         }},
        {1000, "death before a B.C. birth",
         [](bool f) { return personWith("A", male, "100 B.C.", f ? "150 B.C." : "44 B.C."); }},
        {1000, "death before a Julian birth",
         [](bool f) {
             // In January 1700 the Julian calendar is ten days behind, so this birth is 15 JAN in
             // the Gregorian one. A death on 10 JAN looks later by its number but comes five days
             // before the birth.
             return personWith("A", male, "@#DJULIAN@ 5 JAN 1700", f ? "10 JAN 1700" : "20 JAN 1700");
         }},
        {1000, "death before a French birth",
         [](bool f) {
             // 1 VEND 3 is 22 SEP 1794, so the two deaths are the day before and the day after.
             return personWith("A", male, "@#DFRENCH R@ 1 VEND 3", f ? "21 SEP 1794" : "23 SEP 1794");
         }},
        {1001, "an event before a Hebrew birth",
         [](bool f) {
             return withEvent(personWith("A", male, "@#DHEBREW@ 5778"), evRESI, f ? "2016" : "2019");
         }},
        {1003, "born in Tishri after the mother's death",
         [](bool f) {
             // 1 TSH 5778 is 21 SEP 2017, between the two dates of death.
             return childOfMother("@#DHEBREW@ 1 TSH 5778", "1980", f ? "1 SEP 2017" : "1 OCT 2017");
         }},
        {1005, "born more than 10 Julian months after the father's death",
         [](bool f) {
             // The ten months are added in the Julian calendar: 1 DEC 1699 becomes 1 OCT 1700. The
             // calendars are eleven days apart by then, so the limit is 12 OCT Gregorian, with one
             // birth on either side.
             return childOfFather(f ? "13 OCT 1700" : "11 OCT 1700", "1660", "@#DJULIAN@ 1 DEC 1699");
         }},
        {1006, "mother younger than 14, across the era boundary",
         [](bool f) { return childOfMother(f ? "9 MAY 5" : "10 MAY 5", "10 MAY 10 B.C."); }},
        {1006, "B.C. mother younger than 14",
         [](bool f) { return childOfMother(f ? "9 MAY 6 B.C." : "10 MAY 6 B.C.", "10 MAY 20 B.C."); }},
        {1010, "mother older than 50 at a Hebrew birth",
         [](bool f) { return childOfMother(f ? "@#DHEBREW@ 5662" : "@#DHEBREW@ 5661", "1850"); }},
        {1016, "died older than 110 after a French birth",
         [](bool f) { return personWith("A", male, "@#DFRENCH R@ 1 VEND 3", f ? "1905" : "1903"); }},
        {1018, "born less than 8 months after a Julian older sibling",
         [](bool f) {
             // The passing date is 15 JAN 1700 Gregorian, exactly eight months before 15 SEP; the
             // failing one is a day later. The eight months have to be taken off the child's date.
             // Added to the Julian date they would give 5 SEP Julian, which is 16 SEP Gregorian
             // because the gap has grown from ten to eleven days, and the passing case would fail.
             TIndividual* older =
                 personWith("Tom", male, f ? "@#DJULIAN@ 6 JAN 1700" : "@#DJULIAN@ 5 JAN 1700");
             TIndividual* child = personWith("Anna", female, "15 SEP 1700");
             TFamily* family = parentsOf(older, nullptr, nullptr);
             test::addChild(family, child);
             return child;
         }},
        {1025, "buried more than a Hebrew month after the death",
         [](bool f) {
             // A Hebrew month after 29 ELL 5778 is 29 TSH 5779, which is 8 OCT 2018. That day
             // still passes and the next one fails.
             return withEvent(personWith("A", male, "1950", "@#DHEBREW@ 29 ELL 5778"), evBURI,
                              f ? "9 OCT 2018" : "8 OCT 2018");
         }},
    };
    return cases;
}

TEST_F(TaskCheckRules, DateRulesCompareTheDaysOfEveryCalendarAndEra)
{
    expectEachCase(calendarRuleCases());
}

// Failing trees are left out here because one wrong date can break several rules: a death before
// the birth fails 1000 and also 1001, as an event before the birth.
TEST_F(TaskCheckRules, EveryRuleCaseTreePassesTheOtherRulesItIsNotAbout)
{
    // Each passing case is a plausible family: no rule at all makes a task for it.
    for (const RuleCase& c : ruleCases()) {
        NewFamTree();
        TIndividual* person = c.build(false);
        EXPECT_EQ(TaskChecks.RunForIndividual(person), nullptr) << c.id << " " << c.what;
    }
}

TEST_F(TaskCheckRules, AnAttendedEventThatIsGoneContributesNothing)
{
    TIndividual* p = personWith("A", male, "1900");
    // The date is set on the person's own witness entry. 1800 lies before the birth in 1900, so
    // rule 1014 would fail if it read this entry instead of the event attended. AddEvent hands the
    // entry to the person, and the test does not delete it.
    auto* pseudo = new TEvent(evWITN); // no attended event behind it
    pseudo->FDate.SetGEDstr(u"1800");
    p->AddEvent(pseudo);
    EXPECT_FALSE(fails(1014, p));
}

// One day apart is far less than eight months, yet the rule passes: a birth this close before the
// child's counts as the same birth, not as an earlier sibling's.
TEST_F(TaskCheckRules, ATwinIsNeverAnOlderSibling)
{
    TIndividual* twin = personWith("Tom", male, "1 JUN 1900");
    TIndividual* child = personWith("Anna", female, "2 JUN 1900");
    TFamily* family = parentsOf(twin, nullptr, nullptr);
    test::addChild(family, child);
    EXPECT_FALSE(fails(1018, child));
}

TEST_F(TaskCheckRules, ParentRulesLookOnlyAtBiologicalParents)
{
    // A woman in the father's place is what makes rule 1020 fail for a biological father. Here
    // csStep alone makes it pass.
    TIndividual* stepfather = personWith("Mary", female, {});
    TIndividual* child = personWith("Anna", female, {});
    parentsOf(child, stepfather, nullptr, csStep);
    EXPECT_FALSE(fails(1020, child));
}

TEST_F(TaskCheckRules, ARuleOnAFamilyOrOnNothingPasses)
{
    TFamily* family = test::addFamily(nullptr, nullptr);
    EXPECT_EQ(rule(1000).Run(family), nullptr);
    EXPECT_EQ(TaskChecks.RunForFamily(family), nullptr);
    // True means that nothing was found wrong. A known rule with no record and an unknown rule id
    // with a record both give that answer.
    EXPECT_TRUE(TaskChecks.RunById(1000, nullptr));
    EXPECT_TRUE(TaskChecks.RunById(4711, family));
}

// ---- Same-name siblings and ages ------------------------------------------------------

TEST_F(TaskCheckRules, ASameNameSiblingFailsUnlessItDiedBeforeTheBirth)
{
    // The list holds this one rule, so the built-in ones have no say in the result.
    TTaskCheckList list;
    list.Add(std::make_unique<TTaskCheck>(ctSameNameSibling, 2000, cdNone, cdNone, 0, 0, 0, false));
    struct Case {
        const char* death;
        const char* burial;
        bool fails;
    } cases[] = {
        {"", "", true}, {"1899", "", false}, {"1905", "", true}, {"", "1899", false}, {"", "1905", true}};
    // The younger brother is born in 1900. A death or a burial in 1899 shows that the older one
    // was gone by then, and either is enough. One in 1905, or neither, leaves him living at the
    // birth, and the rule fails.
    for (const Case& c : cases) {
        NewFamTree();
        TIndividual* older = personWith("Karl", male, "1895", c.death);
        if (*c.burial)
            addEvent(older, evBURI, c.burial);
        // personWith gives everyone the same surname, so an equal given name makes the full names
        // equal.
        TIndividual* younger = personWith("Karl", male, "1900");
        TFamily* family = parentsOf(older, nullptr, nullptr);
        test::addChild(family, younger);
        TTaskCheckFailure failure;
        EXPECT_EQ(list.GetItem(0)->Evaluate(younger, failure), c.fails) << c.death << "/" << c.burial;
        EXPECT_FALSE(list.GetItem(0)->Evaluate(older, failure)) << "the older one has no older sibling";
    }
}

TEST_F(TaskCheckRules, AnAgeIsComparedInTheUnitsItStatesWithItsRelation)
{
    // The check has no dates of its own to compare. It works from the ages stated on the person's
    // events, together with the birth.
    TTaskCheck check(ctAgeCompare, 2000, cdNone, cdNone, 0, 0, 0, false);
    // The smallest unit stated sets how finely the age is counted. "45y" leaves the 3 months and
    // 12 days aside and matches; "45y 3m 11d" counts to the day and misses by one.
    struct Case {
        const char* birth;
        const char* age;
        bool fails;
    } cases[] = {
        // The event is on 13 APR 1945: 45 years, 3 months and 12 days after 1 JAN 1900.
        {"1 JAN 1900", "45y", false},
        {"1 JAN 1900", "46y", true},
        {"1 JAN 1900", "45y 3m", false},
        {"1 JAN 1900", "45y 4m", true},
        {"1 JAN 1900", "45y 3m 12d", false},
        {"1 JAN 1900", "45y 3m 11d", true},
        {"1 JAN 1900", "543m", false}, // 45 years and 3 months in months
        {"1 JAN 1900", "> 45y", true}, // counted in whole years it is 45, not more
        {"1 JAN 1900", "> 44y", false},
        {"1 JAN 1900", "< 46y", false},
        {"1 JAN 1900", "< 45y", true},
        {"1 JAN 1900", "CHILD", false},
        {"1900", "10y", false}, // no full birth date: nothing to compare
        {"ABT 1 JAN 1900", "10y", false},
    };
    for (const Case& c : cases) {
        NewFamTree();
        TIndividual* p = personWith("A", male, c.birth);
        TEvent* e = addEvent(p, evOCCU, "13 APR 1945");
        e->NeedAge().SetGEDstr(QString::fromLatin1(c.age));
        TTaskCheckFailure failure;
        EXPECT_EQ(check.Evaluate(p, failure), c.fails) << c.birth << " " << c.age;
        if (c.fails) {
            // A failing check also reports the event whose age does not fit, which the task text
            // needs to name it.
            EXPECT_EQ(failure.event, e);
        }
    }
}

// ---- Date arithmetic ------------------------------------------------------------------

TEST(TaskCheckSpan, ShiftsOnlyTheKnownPartsOfADate)
{
    // Days are carried in months of 30, whatever the month. The 30th plus 5 is 35, less 30 gives 5
    // APR; 1 MAR less 5 is -4, plus 30 gives 26 FEB, although February 1900 had 28 days. Across
    // the eras a B.C. year counts as one minus its number: 10 less 20 is -10, which is 11 B.C.,
    // and 44 B.C. is -43, which plus 50 gives 7.
    struct Case {
        const char* date;
        TTaskCheckSpan span;
        const char* shifted;
    } cases[] = {
        {"1900", {-14, 0, 0}, "1886"}, // a year stays a year, never 30 NOV of the year before
        {"1900", {50, 0, 0}, "1950"},
        {"MAR 1900", {1, 0, 0}, "MAR 1901"},
        {"MAR 1900", {0, -8, 0}, "JUL 1899"},
        {"1 DEC 1899", {0, 10, 0}, "1 OCT 1900"},
        {"1899", {0, 10, 0}, "OCT 1900"},          // no month: December for a later span
        {"1899", {0, -8, 0}, "MAY 1898"},          // January for an earlier one
        {"MAR 1900", {0, 0, 5}, "5 APR 1900"},     // no day: the 30th plus 5 days
        {"MAR 1900", {0, 0, -5}, "26 FEB 1900"},   // the 1st less 5 days
        {"31 JAN 1900", {0, 1, 0}, "31 FEB 1900"}, // months are not checked for their length
        {"15 JAN 1900", {0, 0, -20}, "25 DEC 1899"},
        {"ABT 1900", {1, 0, 0}, "1901"},          // the qualifier goes
        {"BET 1900 AND 1910", {1, 0, 0}, "1901"}, // a range counts as its first date
        {"", {1, 0, 0}, ""},
        {"5 MAY 10", {-20, 0, 0}, "5 MAY 11 B.C."}, // 1 A.D. follows 1 B.C.
        {"44 B.C.", {50, 0, 0}, "7"},
        {"MAR 44 B.C.", {0, -3, 0}, "DEC 45 B.C."},
        {"10 FEB 1750/51", {1, 0, 0}, "10 FEB 1752"}, // the double year is the later one
        {"@#DJULIAN@ 1 DEC 1699", {0, 10, 0}, "@#DJULIAN@ 1 OCT 1700"},
        {"@#DHEBREW@ 29 ELL 5778", {0, 1, 0}, "@#DHEBREW@ 29 TSH 5779"},
        {"@#DFRENCH R@ 1 FRUC 3", {0, 1, 0}, "@#DFRENCH R@ 1 COMP 3"},
        {"@#DFRENCH R@ 3", {110, 0, 0}, "@#DFRENCH R@ 113"},
    };
    for (const Case& c : cases) {
        TDate date;
        date.SetGEDstr(QString::fromLatin1(c.date));
        // Comparing the GEDCOM text instead of the days shows which parts the result has. "1886"
        // and a full date within 1886 could otherwise pass for equal.
        EXPECT_EQ(ShiftDate(date, c.span).GetGEDstr(), QString::fromLatin1(c.shifted))
            << c.date << " " << c.span.Y << "/" << c.span.m << "/" << c.span.d;
    }
}

TEST(TaskCheckSpan, OlderDateKindsTurnIntoEventKinds)
{
    // An old kind names the person and the event in one value; the newer form splits them into a
    // kind and an event code. The last two rows are already in the newer form or have no event,
    // and both values must come back as they were.
    struct Case {
        TTaskCheckdate old;
        TTaskCheckdate kind;
        std::uint8_t code;
    } cases[] = {{cdIndiBirth, cdIndiEvent, evBIRT},
                 {cdIndiDeath, cdIndiEvent, evDEAT},
                 {cdMothersBirth, cdMothersEvent, evBIRT},
                 {cdMothersDeath, cdMothersEvent, evDEAT},
                 {cdFathersBirth, cdFathersEvent, evBIRT},
                 {cdFathersDeath, cdFathersEvent, evDEAT},
                 {cdMarriagedate, cdIndiEvent, evMARR},
                 {cdWitnessedEvent, cdIndiEvent, evWITN},
                 {cdOlderSiblingBirth, cdOlderSiblingEvent, evBIRT},
                 {cdIndiFirstKnownDate, cdIndiFirstKnownDate, 0},
                 {cdMothersEvent, cdMothersEvent, 0}};
    for (const Case& c : cases) {
        // The conversion writes to both arguments, so it works on copies and the row keeps what is
        // expected.
        TTaskCheckdate kind = c.old;
        std::uint8_t code = 0;
        ConvertOldDateKind(kind, code);
        EXPECT_EQ(kind, c.kind) << int(c.old);
        EXPECT_EQ(code, c.code) << int(c.old);
    }
}

} // namespace
} // namespace tuvo
