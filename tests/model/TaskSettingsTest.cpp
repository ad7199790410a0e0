// The settings whose values are model types: the research-task rules and the event columns,
// loaded and stored through the model's registration.

#include "model/TaskSettings.h"
#include "model/EventCodes.h"
#include "settings/ProgramSettings.h"
#include "settings/RegistryFuncs.h"
#include "tests/model/TaskFixtures.h"

namespace tuvo {
namespace {

// Research-task rules and event columns are written to the settings store and read back through
// the general load and store calls. RegisterTaskSettings connects these model settings to those
// calls, so it has to run before them. The rule list, the column arrays and the store are global,
// and the reset function clears them between tests. Tests that need particular stored values write
// them as text under the keys the loader reads.
void resetSettingsState()
{
    ResetSettingsStore();
    ResetProgramSettings();
    resetProgramSettingsHooks();
    FreeTaskChecks();
}

// The constant exists for its initializer, which registers the reset before the first test runs.
const bool taskSettingsResetRegistered = test::addGlobalReset(&resetSettingsState);

class TaskSettingsTest : public test::TuvoTest {
protected:
    // The fixture builds on TuvoTest, not on the tree fixture, so a test that needs persons makes
    // and frees the tree itself.
    void SetUp() override
    {
        TuvoTest::SetUp();
        InitEventCodeTables();
        RegisterTaskSettings();
        InitTaskChecks();
    }
    static void set(const QString& key, const QString& value) { RegSetString("TaskCheck", key, value); }
};

QStringList describe(const TTaskCheckList& list)
{
    // One line of text per rule lets two lists be compared in one go, and a mismatch shows which
    // rule differs. Codes and kinds are cast to int so that they print as numbers.
    QStringList lines;
    for (const auto& c : list.items)
        lines << QString("%1 t%2 %3/%4 %5/%6 %7/%8/%9 %10")
                     .arg(c->id)
                     .arg(int(c->checktype))
                     .arg(int(c->date1))
                     .arg(int(c->date1eventcode))
                     .arg(int(c->date2))
                     .arg(int(c->date2eventcode))
                     .arg(c->date2add.Y)
                     .arg(c->date2add.m)
                     .arg(c->date2add.d)
                     .arg(c->severe);
    return lines;
}

TEST_F(TaskSettingsTest, WithoutStoredRulesTheBuiltInOnesStay)
{
    // No count at all, 65535, a number above that and a negative one are each treated as nothing
    // stored, and the 25 built-in rules stay.
    for (const char* count : {"", "65535", "70000", "-1"}) {
        ResetSettingsStore();
        if (*count)
            set("Count", count);
        LoadProgramSettings();
        EXPECT_EQ(TaskChecks.Count(), 25) << count;
    }
}

TEST_F(TaskSettingsTest, ChangedRulesComeBackEqualAndInTheNewForm)
{
    TaskChecks.Delete(0);
    // Deleting the first rule and adding one at the end keeps the count at 25, so the new rule has
    // index 24.
    TaskChecks.Add(std::make_unique<TTaskCheck>(ctDateCompare, 2000, cdIndiEvent, evWITN, cdFathersEvent,
                                                evOCCU, -3, 2, -1, true));
    ASSERT_TRUE(TaskChecks.modified);
    // Stored rules are always in the new form; the built-ins convert on loading.
    TTaskCheckList expected;
    for (const auto& c : TaskChecks.items) {
        // The conversion runs on a copy. Converting the rules in the list itself would hide
        // whether storing and loading does it.
        auto copy = std::make_unique<TTaskCheck>(*c);
        copy->ConvertFromOldFormat();
        expected.items.push_back(std::move(copy));
    }
    StoreProgramSettings();
    // The rule's index is written in hexadecimal in the key: 24 is 18. Event codes are stored as
    // tags, not as numbers.
    EXPECT_EQ(RegGetStringDef("TaskCheck", "18.Date1event", {}), "_WTN");
    EXPECT_EQ(RegGetStringDef("TaskCheck", "18.Date2event", {}), "OCCU");
    EXPECT_EQ(RegGetStringDef("TaskCheck", "00.Date1event", "none"), "none") << "no code, no value";

    // The list goes back to the built-in rules first, so what is compared below can only have come
    // from the store.
    FreeTaskChecks();
    InitTaskChecks();
    LoadProgramSettings();
    EXPECT_EQ(describe(TaskChecks), describe(expected));
    EXPECT_FALSE(TaskChecks.modified);
    EXPECT_EQ(TaskChecks.GetItem(24)->date1eventcode, evWITN);
}

TEST_F(TaskSettingsTest, AnUnchangedListIsNotStored)
{
    StoreProgramSettings();
    // The default of -1 comes back, so no count was written.
    EXPECT_EQ(RegGetDWORDDef("TaskCheck", "Count", -1), -1);
}

TEST_F(TaskSettingsTest, RulesWithoutIdGetTheNextFreeOnes)
{
    // A stored id of 0 asks for a new one. Numbering starts at 2000 and goes on from the highest
    // id in use, so after 2005 comes 2006, while 1003 is kept although it is lower.
    struct Case {
        QStringList ids;
        QList<int> expected;
    } cases[] = {{{"0", "0"}, {2000, 2001}}, {{"2005", "0", "1003"}, {2005, 2006, 1003}}};
    for (const Case& c : cases) {
        ResetSettingsStore();
        set("Count", QString::number(c.ids.size()));
        for (int i = 0; i < c.ids.size(); ++i)
            set(QString("%1.ID").arg(i, 2, 10, QLatin1Char('0')), c.ids[i]);
        LoadTaskChecks();
        QList<int> ids;
        for (const auto& check : TaskChecks.items)
            ids << check->id;
        EXPECT_EQ(ids, c.expected);
    }
}

TEST_F(TaskSettingsTest, StoredNumbersOutsideTheirRangeAreHeld)
{
    set("Count", "1");
    set("00.ID", "2000");
    set("00.Type", "300");
    set("00.Date1", "1");
    set("00.AddY", "70000");
    set("00.AddM", "-70000");
    set("00.AddD", "65535");
    LoadTaskChecks();
    const TTaskCheck& check = *TaskChecks.GetItem(0);
    // Values too large for 16 bits stop at the nearest limit. Cut to 16 bits instead, 65535 would
    // turn into -1 and reverse the direction of the span.
    EXPECT_EQ(check.date2add, (TTaskCheckSpan{32767, -32768, 32767}));
    // The stored kind 1 is the older form for the person's birth and is converted on loading, to
    // an event kind with the code for birth.
    EXPECT_EQ(check.date1, cdIndiEvent);
    EXPECT_EQ(check.date1eventcode, evBIRT);
    // A rule of no known kind never fails.
    NewFamTree();
    TTaskCheckFailure failure;
    EXPECT_FALSE(check.Evaluate(test::personWith("A", male, "1900", "1800"), failure));
    FreeFamTree();
}

TEST_F(TaskSettingsTest, EventColumnsAreStoredAsTags)
{
    // Keys count columns from 1 and the arrays from 0, so event5 lands at index 4. "----" stands
    // for an empty column, and an unknown tag such as NOPE also gives 0. Columns with no stored
    // value keep their start value.
    RegSetString({}, "indi.event5", "OCCU");
    RegSetString({}, "indi.event2", "----");
    RegSetString({}, "fam.event1", "NOPE");
    LoadProgramSettings();
    EXPECT_EQ(IndiPanelEvents[0], evBIRT);
    EXPECT_EQ(IndiPanelEvents[1], 0);
    EXPECT_EQ(IndiPanelEvents[3], evBURI);
    EXPECT_EQ(IndiPanelEvents[4], evOCCU);
    EXPECT_EQ(FamPanelEvents[0], 0);
    EXPECT_EQ(FamPanelEvents[1], evDIV);

    // Both the values in memory and the stored ones are cleared, so the load that follows shows
    // the start columns.
    ResetProgramSettings();
    ResetSettingsStore();
    LoadProgramSettings();
    EXPECT_EQ(IndiPanelEvents[1], evCHR) << "the start columns: BIRT, CHR, DEAT, BURI";
    EXPECT_EQ(FamPanelEvents[0], evMARR);
    IndiPanelEvents[7] = evRELI;
    StoreProgramSettings();
    EXPECT_EQ(RegGetStringDef({}, "indi.event8", {}), "RELI");
    // An empty column is written out as "----". Left out, it would get its start value at the next
    // load, and a column the user had emptied would fill again.
    EXPECT_EQ(RegGetStringDef({}, "indi.event6", {}), "----");
}

} // namespace
} // namespace tuvo
