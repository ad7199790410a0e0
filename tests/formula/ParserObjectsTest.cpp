// The catalogue of identifiers and functions the formula editors offer.

#include "formula/ParserObjects.h"
#include "settings/Language.h"

#include "tests/support/TestSupport.h"

#include <algorithm>

namespace tuvo {
namespace {

// Both are shared by all tests, so a catalogue built or a language chosen in one would otherwise
// reach the next.
void resetCatalogue()
{
    FreeIntegratedFunctions();
    resetLanguage();
}

// The variable exists for its initialiser, which registers the reset during static initialisation.
const bool catalogueResetRegistered = test::addGlobalReset(&resetCatalogue);

// Tab-separated rows under a "#" heading; the numbers are the lngid values given to entries below.
// 9501 and 9506 differ in English only by case, which SortByUserTexts relies on.
const char kTexts[] = "# number\tenglish\tgerman\n"
                      "9500\tName\tName\n"
                      "9501\tbirth\tGeburt\n"
                      "9502\tDate\tDatum\n"
                      "9503\tEvents\tEreignisse\n"
                      "9504\tplace\tOrt\n"
                      "9505\tText\tText\n"
                      "9506\tBirth\tGeburt\n";

class ParserObjectsTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        // Set anew for each test, so a test may switch the language without switching it back.
        setBuiltInTexts(UserTextTable::fromTsv(kTexts));
        setLanguage(lngENGLISH);
    }
};

// Root with A (A1, A2) and B.
std::unique_ptr<TParserObjects> smallTree()
{
    // AddItem returns a plain pointer into the tree, usable while the root lives. Text number 0
    // stands for an entry without a user text.
    auto root = std::make_unique<TParserObjects>();
    TParserObjects* a = root->AddItem(QStringLiteral("A"), vtNull, 0);
    a->AddItem(QStringLiteral("A1"), vtString, 0);
    a->AddItem(QStringLiteral("A2"), vtNumeric, 0);
    root->AddItem(QStringLiteral("B"), vtString, 0);
    return root;
}

// A person: NAME, BIRT (DATE, PLAC), EVENTS[] (DATE), in a group of its own as a combined
// catalogue would hold it, followed by a plain entry.
std::unique_ptr<TParserObjects> personCatalogue()
{
    auto person = std::make_unique<TParserObjects>();
    person->AddItem(QStringLiteral("NAME"), vtString, 9500);
    TParserObjects* birth = person->AddItem(QStringLiteral("BIRT"), vtNull, 9501);
    birth->AddItem(QStringLiteral("DATE"), vtString, 9502);
    birth->AddItem(QStringLiteral("PLAC"), vtString, 9504);
    TParserObjects* events = person->AddItem(QStringLiteral("EVENTS"), vtArray, 9503);
    events->AddItem(QStringLiteral("DATE"), vtString, 9502);

    auto root = std::make_unique<TParserObjects>();
    // With its empty name this entry has a place in the tree and a tag, but is no step in a path:
    // DATE below BIRT is still found as BIRT.DATE.
    root->AddItem(QString(), vtNull, 0, std::move(person)); // the group
    root->AddItem(QStringLiteral("NOTE"), vtString, 9505);
    return root;
}

TEST_F(ParserObjectsTest, BuildingEntries)
{
    auto root = std::make_unique<TParserObjects>();
    TParserObjects* property = root->AddItem(QStringLiteral("P"), vtString, 0);
    // Only a function takes parameters; on a plain entry the call adds nothing and returns null.
    EXPECT_EQ(property->AddParameter(QStringLiteral("x"), vtNumeric, 0), nullptr);
    EXPECT_EQ(property->Count(), 0);

    auto sub = std::make_unique<TParserObjects>();
    for (const char* name : {"X", "Y", "Z"})
        sub->AddItem(QString::fromLatin1(name), vtString, 0);
    // The children keep their order in the new entry; sub is given away here and must not be used
    // afterwards.
    TParserObjects* moved = root->AddItem(QStringLiteral("S"), vtNull, 7, std::move(sub));
    ASSERT_EQ(moved->Count(), 3);
    EXPECT_EQ(moved->GetItem(0)->name, QStringLiteral("X"));
    EXPECT_EQ(moved->GetItem(2)->name, QStringLiteral("Z"));
    EXPECT_EQ(moved->lngid, 7u);

    TParserObjects* function = root->AddFunction(QStringLiteral("F"), vtBoolean, 0);
    function->AddParameter(QStringLiteral("a"), vtNumeric, 0);
    function->AddParameter(QStringLiteral("b"), vtNumeric, 0, true);
    function->AddParameter(QStringLiteral("c"), vtNumeric, 0, false, true);
    // a and c count: c is repeatable but not optional, so it must be given at least once.
    EXPECT_EQ(function->RequiredParameters(), 2);
    EXPECT_TRUE(function->isfunction);
    root->Clear();
    EXPECT_EQ(root->Count(), 0);
}

TEST_F(ParserObjectsTest, TagsNumberEntriesDepthFirst)
{
    auto root = smallTree();
    root->tag = 99;
    // Tags exist only after this call. They count from 1 below the root, a parent before its
    // children: A 1, A1 2, A2 3, B 4. The root's own tag is left as it was.
    root->CalcTags();
    EXPECT_EQ(root->tag, 99u);
    EXPECT_EQ(root->Find(QStringLiteral("A"))->tag, 1u);
    EXPECT_EQ(root->Find(QStringLiteral("A.A1"))->tag, 2u);
    EXPECT_EQ(root->Find(QStringLiteral("A.A2"))->tag, 3u);
    EXPECT_EQ(root->Find(QStringLiteral("B"))->tag, 4u);
    EXPECT_EQ(root->TagPath(3), QStringLiteral("A.A2"));
    EXPECT_EQ(root->FindTag(4), root->Find(QStringLiteral("B")));
    EXPECT_EQ(root->FindTag(5), nullptr);
    EXPECT_EQ(root->TagPath(5), QString());

    // Groups add no step to a path.
    auto combined = personCatalogue();
    combined->CalcTags();
    // The group takes tag 1, NAME 2, BIRT 3 and its DATE 4, so PLAC has 5.
    EXPECT_EQ(combined->TagPath(combined->Find(QStringLiteral("BIRT.PLAC"))->tag),
              QStringLiteral("BIRT.PLAC"));
    // An empty path therefore does not prove that a tag is unknown.
    EXPECT_EQ(combined->TagPath(1), QString()); // the group itself
}

TEST_F(ParserObjectsTest, FindByPath)
{
    auto root = smallTree();
    EXPECT_EQ(root->Find(QStringLiteral("A.A2"))->name, QStringLiteral("A2"));
    EXPECT_EQ(root->Find(QStringLiteral("a.A2")), nullptr); // exact names
    EXPECT_EQ(root->Find(QStringLiteral("A"))->name, QStringLiteral("A"));
    EXPECT_EQ(root->Find(QStringLiteral("A.X")), nullptr);
    EXPECT_EQ(root->Find(QStringLiteral("B.X")), nullptr); // B has no children
    EXPECT_EQ(root->Find(QStringLiteral("C")), nullptr);

    auto combined = personCatalogue();
    EXPECT_EQ(combined->Find(QStringLiteral("BIRT.DATE"))->lngid, 9502u); // through the group
    EXPECT_EQ(combined->Find(QStringLiteral("NOTE"))->lngid, 9505u);
    // Find compares plain names; an index such as [ALL] is understood by Localize, not here.
    EXPECT_EQ(combined->Find(QStringLiteral("EVENTS[ALL].DATE")), nullptr);
}

TEST_F(ParserObjectsTest, LocalizeFieldPaths)
{
    auto combined = personCatalogue();
    const QString arrow = QStringLiteral("->");
    // How much is translated depends on where the path fails. Below a known head an unknown name
    // is kept behind the translated part, as in birth->FOO. If the head has no children or its
    // index does not fit, the whole path stays as it is, dot included. An unknown head gives the
    // path in upper case.
    const struct {
        const char* path;
        const char* text;
    } kCases[] = {
        {"BIRT.DATE", "birth->Date"},
        {"BIRT", "birth"},
        {"NOTE", "Text"},
        {"EVENTS[ALL].DATE", "Events->Date"}, // the index of a list is not shown
        {"EVENTS.DATE", "Events->Date"},
        {"events[ALL].DATE", "Events->Date"}, // a head with an index is compared in upper case
        {"BIRT[ALL].DATE", "BIRT[ALL].DATE"}, // ALL only on a list
        {"EVENTS[2].DATE", "Events[2]->Date"},
        {"BIRT.FOO", "birth->FOO"},
        {"birt.date", "birth->Date"}, // a group is asked for the path in upper case
        {"note", "NOTE"},             // outside a group names are compared exactly
        {"NAME.X", "NAME.X"},         // NAME has no children
        {"Unknown.path", "UNKNOWN.PATH"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(combined->Localize(QString::fromLatin1(c.path), arrow), QString::fromLatin1(c.text))
            << c.path;

    // Entries hold text numbers, not texts, so the tree built under English answers in German at
    // once.
    setLanguage(lngGERMAN);
    EXPECT_EQ(combined->Localize(QStringLiteral("BIRT.PLAC"), QStringLiteral(" / ")),
              QStringLiteral("Geburt / Ort"));
}

TEST_F(ParserObjectsTest, FunctionHints)
{
    // The reset frees this catalogue, so each test that reads IntegratedFunctions has to build it
    // first.
    InitIntegratedFunctions();
    // Square brackets mark an optional parameter and ", ..." one that may repeat. Names are
    // compared exactly, so "find" gets an empty hint, just as the unknown IIF does.
    const struct {
        const char* name;
        const char* hint;
    } kCases[] = {
        {"FIND", "FIND(find_text, within_text, [start_num])"},
        {"AND", "AND(logical, [logical], ...)"},
        {"PI", "PI()"},
        {"MID", "MID(text, [start_num], [num_chars])"},
        {"IF", "IF(logical_test, [value_if_true], [value_if_false])"},
        {"CHOOSE", "CHOOSE(number, value, [value], ...)"},
        {"WEEKNUM", "WEEKNUM(serial_number, [return_type])"},
        {"IIF", ""},
        {"find", ""},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(IntegratedFunctions->LocalizedFunctionHint(QString::fromLatin1(c.name)),
                  QString::fromLatin1(c.hint))
            << c.name;
    EXPECT_EQ(IntegratedFunctions->Find(QStringLiteral("MID"))->RequiredParameters(), 1);

    // Parameters with a text are shown by it; an optional repeatable one gets ", ...".
    auto root = std::make_unique<TParserObjects>();
    TParserObjects* group = root->AddItem(QStringLiteral("SCRIPT"), vtNull, 0);
    TParserObjects* f = group->AddFunction(QStringLiteral("NAMEMATCH"), vtBoolean, 0);
    f->AddParameter(QStringLiteral("name"), vtString, 9500);
    f->AddParameter(QStringLiteral("more"), vtString, 0, true, true);
    // The path leads through SCRIPT, but the hint starts with the function's own name. The first
    // parameter is shown by text 9500, "Name"; the second has number 0 and keeps its name.
    EXPECT_EQ(root->LocalizedFunctionHint(QStringLiteral("SCRIPT.NAMEMATCH")),
              QStringLiteral("NAMEMATCH(Name, [more], ...)"));
}

TEST_F(ParserObjectsTest, BuiltInFunctionsAreListedInTheirOrder)
{
    InitIntegratedFunctions();
    QStringList names;
    for (int i = 0; i < IntegratedFunctions->Count(); ++i) {
        const TParserObjects* function = IntegratedFunctions->GetItem(i);
        EXPECT_TRUE(function->isfunction);
        EXPECT_EQ(function->lngid, 0u);
        names << function->name;
    }
    // The expected list is made from the names themselves, so the comparison checks their order
    // only; the count of 99 and the lookups below guard the content.
    QStringList expected = names;
    expected.sort();
    // Alphabetical, but FALSE before FACT, MONTH before MOD and TIME before TEXT.
    expected.move(expected.indexOf(QStringLiteral("FALSE")), expected.indexOf(QStringLiteral("FACT")));
    // Both positions are looked up in the sorted list, and the move puts the first entry directly
    // before the second: MOD, MONTH becomes MONTH, MOD.
    expected.move(expected.indexOf(QStringLiteral("MONTH")), expected.indexOf(QStringLiteral("MOD")));
    expected.move(expected.indexOf(QStringLiteral("TIME")), expected.indexOf(QStringLiteral("TEXT")));
    EXPECT_EQ(names, expected);
    EXPECT_EQ(names.size(), 99);
    EXPECT_FALSE(names.contains(QStringLiteral("IIF")));

    const TParserObjects* hour = IntegratedFunctions->Find(QStringLiteral("HOUR"));
    EXPECT_TRUE(hour->GetItem(0)->repeatable);
    EXPECT_EQ(IntegratedFunctions->Find(QStringLiteral("VALUE"))->GetItem(0)->propertytype, vtString);
    EXPECT_EQ(IntegratedFunctions->Find(QStringLiteral("CHOOSE"))->propertytype, vtNull);
    EXPECT_EQ(IntegratedFunctions->Find(QStringLiteral("TRUE"))->propertytype, vtBoolean);
    EXPECT_EQ(IntegratedFunctions->Find(QStringLiteral("TODAY"))->Count(), 0);
}

TEST_F(ParserObjectsTest, SortByUserTexts)
{
    auto root = std::make_unique<TParserObjects>();
    root->AddItem(QStringLiteral("T"), vtString, 9505);  // Text
    root->AddItem(QStringLiteral("B1"), vtString, 9501); // birth
    root->AddItem(QStringLiteral("D"), vtString, 9502);  // Date
    root->AddItem(QStringLiteral("B2"), vtString, 9506); // Birth, equal to birth
    root->Sort();
    QStringList order;
    for (int i = 0; i < root->Count(); ++i)
        order << root->GetItem(i)->name;
    // The shown texts decide, without regard to case: birth, Birth, Date, Text. The first two are
    // equal and keep the order in which they were added, B1 before B2; a comparison by character
    // code would put Birth first.
    EXPECT_EQ(order, QStringList({"B1", "B2", "D", "T"}));
}

} // namespace
} // namespace tuvo
