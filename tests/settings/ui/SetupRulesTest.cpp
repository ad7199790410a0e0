// The rules behind the settings dialog's pages, without the dialog: the event columns'
// lists, the slide show's times and the research-task rule changes.

#include "model/EventCodes.h"
#include "model/TaskCheck.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/SetupChoices.h"
#include "settings/ui/TaskCheckEdits.h"

#include "tests/settings/ui/UiTestSupport.h"

#include <algorithm>

namespace tuvo {
namespace {

class SetupRulesTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
    }
};

QList<int> codesOf(const QList<TEventChoice>& choices)
{
    QList<int> codes;
    for (const TEventChoice& choice : choices)
        codes << choice.code;
    return codes;
}

TEST_F(SetupRulesTest, EventListsAreSortedAndOfferTheOrdinancesOnlyWithLDSSupport)
{
    for (const bool lds : {false, true}) {
        const QList<TEventChoice> indi = IndiEventChoices(lds);
        const QList<TEventChoice> fam = FamEventChoices(lds);
        for (const QList<TEventChoice>* list : {&indi, &fam}) {
            EXPECT_TRUE(std::is_sorted(list->begin(), list->end(), [](const auto& a, const auto& b) {
                return QString::localeAwareCompare(a.text, b.text) < 0;
            }));
            EXPECT_TRUE(codesOf(*list).contains(0));
        }
        const QList<int> indiCodes = codesOf(indi);
        const QList<int> famCodes = codesOf(fam);
        EXPECT_EQ(indiCodes.size(), 1 + 2 + 34 + (lds ? 4 : 0));
        EXPECT_EQ(famCodes.size(), 1 + 3 + 9 + (lds ? 1 : 0));
        EXPECT_EQ(indiCodes.contains(evBAPL), lds);
        EXPECT_EQ(famCodes.contains(evSLGS), lds);
        EXPECT_TRUE(famCodes.contains(evMARR) && famCodes.contains(evRESI));
        EXPECT_FALSE(indiCodes.contains(evMARR) || famCodes.contains(evBIRT));
        EXPECT_FALSE(indiCodes.contains(evWITN) || famCodes.contains(evWITN));
    }
    const QList<TEventChoice> indi = IndiEventChoices(false);
    const auto birth = std::find_if(indi.begin(), indi.end(), [](const auto& c) { return c.code == evBIRT; });
    ASSERT_NE(birth, indi.end());
    EXPECT_EQ(birth->text, getLNGEventName(evBIRT));
}

TEST_F(SetupRulesTest, SlideShowTimesHoldEachOtherInCheck)
{
    struct Case {
        const char* what;
        TSlideShowTiming before;
        int change; // 0 delay, 1 title time, 2 title switch
        int value;
        TSlideShowTiming after;
    } cases[] = {
        {"delay 2 cuts a title of 3 to 1", {5, 3, true}, 0, 2, {2, 1, true}},
        {"delay 1 with title 1 switches the title off", {5, 1, true}, 0, 1, {1, 1, false}},
        {"delay 1 with title 3 switches it off too", {5, 3, true}, 0, 1, {1, 3, false}},
        {"a longer delay leaves the title", {5, 3, true}, 0, 9, {9, 3, true}},
        {"without title the delay is free", {5, 3, false}, 0, 1, {1, 3, false}},
        {"a long title stretches the delay", {3, 2, true}, 1, 6, {7, 6, true}},
        {"switching the title on stretches the delay", {3, 6, false}, 2, 1, {7, 6, true}},
        {"switching it off keeps the time", {7, 6, true}, 2, 0, {7, 6, false}},
    };
    for (const Case& c : cases) {
        TSlideShowTiming result;
        if (c.change == 0)
            result = SlideShowDelayChanged(c.before, c.value);
        else if (c.change == 1)
            result = SlideShowTitleTimeChanged(c.before, c.value);
        else
            result = SlideShowTitleSwitched(c.before, c.value != 0);
        EXPECT_EQ(result, c.after) << c.what;
    }
    ApplySlideShowTiming({4, 2, false});
    EXPECT_EQ(slideshowtextdelay, 0);
    EXPECT_EQ(CurrentSlideShowTiming(), (TSlideShowTiming{4, 3, false}));
}

struct RuleCase {
    const char* what;
    TTaskCheckType kind;
    bool severe;
    TTaskCheckSpan span;
    int action; // 0 comparison, 1 time unit, 2 number field
    int textId;
    QString typed;
    bool accepted;
    TTaskCheckType kindAfter;
    bool severeAfter;
    TTaskCheckSpan spanAfter;
};

TEST_F(SetupRulesTest, RuleEditsChangeKindSignAndSpan)
{
    const RuleCase cases[] = {
        {"8412 without span", ctDateCompare, false, {}, 0, 8412, {}, true, ctDateCompare, true, {-1, 0, 0}},
        {"8415 with years -2",
         ctDateCompare,
         true,
         {-2, 0, 0},
         0,
         8415,
         {},
         true,
         ctDateCompare,
         false,
         {2, 0, 0}},
        {"8410 with months 3", ctDateCompare, false, {0, 3, 0}, 0, 8410, {}, true, ctDateCompare, true, {}},
        {"8413 keeps a negative span",
         ctDateCompare,
         true,
         {0, -4, 0},
         0,
         8413,
         {},
         true,
         ctDateCompare,
         false,
         {0, -4, 0}},
        {"8418 changes the kind",
         ctDateCompare,
         false,
         {},
         0,
         8418,
         {},
         true,
         ctBiologicalFatherIsMale,
         true,
         {}},
        {"unknown comparison",
         ctDateCompare,
         false,
         {1, 0, 0},
         0,
         5923,
         {},
         false,
         ctDateCompare,
         false,
         {1, 0, 0}},
        {"months from years 10",
         ctDateCompare,
         false,
         {10, 0, 0},
         1,
         kTimeUnitMonths,
         {},
         true,
         ctDateCompare,
         false,
         {0, 10, 0}},
        {"days from months -3",
         ctDateCompare,
         false,
         {0, -3, 0},
         1,
         kTimeUnitDays,
         {},
         true,
         ctDateCompare,
         false,
         {0, 0, -3}},
        {"years from no span",
         ctDateCompare,
         false,
         {},
         1,
         kTimeUnitYears,
         {},
         true,
         ctDateCompare,
         false,
         {1, 0, 0}},
        {"letters give 1 with the sign kept",
         ctDateCompare,
         false,
         {-7, 0, 0},
         2,
         0,
         "abc",
         true,
         ctDateCompare,
         false,
         {-1, 0, 0}},
        {"a number keeps the sign",
         ctDateCompare,
         false,
         {0, 0, 5},
         2,
         0,
         " 30 ",
         true,
         ctDateCompare,
         false,
         {0, 0, 30}},
        {"9999 is taken",
         ctDateCompare,
         false,
         {2, 0, 0},
         2,
         0,
         "9999",
         true,
         ctDateCompare,
         false,
         {9999, 0, 0}},
        {"10000 is refused",
         ctDateCompare,
         false,
         {2, 0, 0},
         2,
         0,
         "10000",
         false,
         ctDateCompare,
         false,
         {2, 0, 0}},
        {"0 is refused", ctDateCompare, false, {2, 0, 0}, 2, 0, "0", false, ctDateCompare, false, {2, 0, 0}},
    };
    for (const RuleCase& c : cases) {
        TTaskCheck check(c.kind, 2000, cdIndiBirth, cdIndiDeath, c.span.Y, c.span.m, c.span.d, c.severe);
        bool accepted = false;
        if (c.action == 0)
            accepted = ApplyComparison(check, c.textId);
        else if (c.action == 1)
            accepted = ApplyTimeUnit(check, c.textId);
        else
            accepted = ApplyTimespanText(check, c.typed);
        EXPECT_EQ(accepted, c.accepted) << c.what;
        EXPECT_EQ(check.checktype, c.kindAfter) << c.what;
        EXPECT_EQ(check.severe, c.severeAfter) << c.what;
        EXPECT_EQ(check.date2add, c.spanAfter) << c.what;
    }
}

TEST_F(SetupRulesTest, NewRulesTakeTheNextIdOfTheUsersRange)
{
    TTaskCheckList list;
    list.LoadDefaults();
    const int first = AddTaskCheck(list);
    EXPECT_EQ(list.GetItem(first)->id, kFirstUserTaskCheckId);
    list.Add(std::make_unique<TTaskCheck>(ctDateCompare, 2600, cdNone, cdNone, 0, 0, 0, true));
    const TTaskCheck& added = *list.GetItem(AddTaskCheck(list));
    EXPECT_EQ(added.id, 2601);
    EXPECT_EQ(added.checktype, ctDateCompare);
    EXPECT_FALSE(added.severe);
    EXPECT_TRUE(added.date2add.isZero());
    EXPECT_EQ(added.date1, cdNone);
    EXPECT_TRUE(list.modified);
}

} // namespace
} // namespace tuvo
