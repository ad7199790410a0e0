/*
 * Checks the lists of distinct values in a tree, such as surnames, occupations or witness roles,
 * the persons behind a value, and the edits that change a value throughout the tree. Tests on
 * values start with buildValues, which fills the global FAMtree and keeps its persons in s; they
 * then edit and read the tree again through CollectValues or PersonsWithValue. The helpers texts
 * and names sort what comes back, so these comparisons ignore order. The last tests split the tree
 * into islands, groups of persons linked by family or by attendance at events.
 */
#include "model/valueindex/ValueIndex.h"
#include "model/valueindex/Islands.h"

#include "model/Event.h"
#include "model/IndividualTexts.h"
#include "settings/Language.h"
#include "tests/model/TreeFixtures.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <pthread.h>

namespace tuvo::test {
namespace {

using namespace valueindex;

// Appends a code other than zero behind a #, so {"Voyage", 1} reads "Voyage#1" and {"Farmer", 0}
// just "Farmer". Expected lists must be written in sorted order, as the result is sorted here.
QStringList texts(const std::vector<TValueEntry>& entries)
{
    QStringList list;
    for (const TValueEntry& entry : entries)
        list << entry.text + (entry.code ? QLatin1Char('#') + QString::number(entry.code) : QString());
    list.sort();
    return list;
}

QStringList names(const std::vector<TIndividual*>& persons)
{
    QStringList list;
    for (const TIndividual* person : persons)
        list << getname(person);
    list.sort();
    return list;
}

// For kinds such as occupation or religion the type text is the value itself, which is what the
// lists collect.
TEvent* typedEvent(TRecordWithEvents* owner, TEventCode code, const QString& type)
{
    TEvent* event = addEvent(owner, code);
    event->eventtype = type;
    return event;
}

class ValueIndexTest : public TreeTest {
protected:
    void SetUp() override
    {
        // The base class goes first; the language is then fixed because expected texts such as
        // "Wedding" or "6 Persons" are English.
        TreeTest::SetUp();
        setLanguage(lngENGLISH);
    }
    // The Smiths with a value of every kind.
    void buildValues()
    {
        s = buildSmithFamily();
        // Becomes Tom's name number 1, which later tests read with NameGet(1). His primary name
        // stays Smith.
        s.tom->NameAdd(namUnspecified, u"Thomas /Smyth/");
        // The underscores belong to the stored value and show in the list of given names, while
        // getname gives "Smith, John Henry" without them.
        s.john->SetFirstName(QStringLiteral("John _Henry_"));
        typedEvent(s.john, evOCCU, QStringLiteral("Farmer"));
        typedEvent(s.tom, evOCCU, QStringLiteral("Farmer"));
        typedEvent(s.tom, evOCCU, QStringLiteral("Smith"));
        typedEvent(s.mary, evRELI, QStringLiteral("Catholic"));
        typedEvent(s.mary, evNATI, QStringLiteral("Irish"));
        typedEvent(s.ben, evEDUC, QStringLiteral("College"));
        typedEvent(s.lucy, evTITL, QStringLiteral("Dr."));
        typedEvent(s.lucy, evTITL, QString()); // empty texts are never listed
        addEvent(s.john, evDEAT)->SetCause(QStringLiteral("Fever"));
        typedEvent(s.anne, evEVEN, QStringLiteral("Voyage"));
        typedEvent(s.parents, evMARR, QString());
        TEvent* christening = addEvent(s.ben, evCHR, "1880");
        // Anne and John get the same role code; their sex alone makes the lists show a godmother
        // and a godfather. The nurse has a role of free text.
        christening->AddAttendant(s.anne, s.ben, wiGodParent);
        christening->AddAttendant(s.john, s.ben, wiGodParent);
        christening->AddAttendant(s.lucy, s.ben, wiOther, QStringLiteral("Nurse"));
        // Relies on buildSmithFamily having given this family an event already.
        s.tomAndLucy->GetEvent(0)->AddAttendant(s.mary, s.tomAndLucy, wiMarriageWitness);
    }
    // Holds null pointers until buildValues has run, so a test must call that before it uses a
    // member.
    SmithFamily s{};
};

TEST_F(ValueIndexTest, EachModeCollectsItsDistinctValues)
{
    buildValues();
    struct Case {
        TEditMode mode;
        QStringList expected;
    };
    // Built-in kinds and roles carry a mark behind the bar: S, or SM and SF where a role is named
    // by sex. Free text such as Voyage or Nurse has none. The number is the event or role code.
    // Islands are no values, so that mode collects nothing.
    const Case cases[] = {
        {emLastnames, {"Brown", "Miller", "Smith", "Smyth"}},
        {emFirstnames, {"Anne", "Ben", "John _Henry_", "Lucy", "Mary", "Thomas", "Tom"}},
        {emOccupations, {"Farmer", "Smith"}},
        {emReligions, {"Catholic"}},
        {emNationalities, {"Irish"}},
        {emEducation, {"College"}},
        {emTitle, {"Dr."}},
        {emIslands, {}},
        {emDeathCauses, {"Fever"}},
        {emEventTypes,
         {"Birth|S#4", "Christening|S#10", "Death|S#14", "Education|S#26", "Nationality|S#28",
          "Occupation|S#31", "Religion|S#33", "Title|S#36", "Voyage#1", "Wedding|S#44"}},
        {emWitnessRoles, {"Godfather|SM#2", "Godmother|SF#2", "Marriage Witness|S#3", "Nurse#1"}},
        {emMarriageTypes, {"<empty>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        EXPECT_EQ(texts(CollectValues(*FAMtree, c.mode)), c.expected);
    }
}

TEST_F(ValueIndexTest, EachModeListsThePersonsOfAValue)
{
    buildValues();
    struct Case {
        TEditMode mode;
        TValueEntry entry;
        QStringList expected;
    };
    // Persons appear under their primary name, so the value Smyth leads to "Smith, Tom". He is
    // listed under Smith as well, since both of his names count.
    const Case cases[] = {
        {emLastnames, {"Smyth", 0}, {"Smith, Tom"}},
        {emLastnames, {"Smith", 0}, {"Smith, Anne", "Smith, Ben", "Smith, John Henry", "Smith, Tom"}},
        {emFirstnames, {"John _Henry_", 0}, {"Smith, John Henry"}},
        {emOccupations, {"Farmer", 0}, {"Smith, John Henry", "Smith, Tom"}},
        {emDeathCauses, {"Fever", 0}, {"Smith, John Henry"}},
        // A kind partnerships have lists their partners too.
        {emEventTypes,
         {"Wedding|S", evMARR},
         {"Brown, Mary", "Miller, Lucy", "Smith, John Henry", "Smith, Tom"}},
        {emEventTypes, {"Voyage", evEVEN}, {"Smith, Anne"}},
        {emWitnessRoles, {"Godfather|SM", wiGodParent}, {"Smith, John Henry"}},
        {emWitnessRoles, {"Godmother|SF", wiGodParent}, {"Smith, Anne"}},
        {emWitnessRoles, {"Nurse", wiOther}, {"Miller, Lucy"}},
        {emMarriageTypes, {"<empty>", 0}, {"Brown, Mary", "Miller, Lucy", "Smith, John Henry", "Smith, Tom"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.text.toStdString());
        EXPECT_EQ(names(PersonsWithValue(*FAMtree, c.mode, c.entry)), c.expected);
    }
}

TEST_F(ValueIndexTest, RenamingASurnameToAnotherMergesThem)
{
    buildValues();
    // The new surname is already in use, so the two values fall together and the list shrinks from
    // four to three.
    ReplaceInfoEverywhere(*FAMtree, emLastnames, RenameSourceOf(emLastnames, {"Smyth", 0}), "Smith");
    EXPECT_EQ(texts(CollectValues(*FAMtree, emLastnames)), QStringList({"Brown", "Miller", "Smith"}));
    EXPECT_EQ(s.tom->NameGet(1)->FLastName, "Smith");
    EXPECT_TRUE(FAMtree->Touched());
}

TEST_F(ValueIndexTest, DeletingASurnameDropsNamesLeftEmpty)
{
    buildValues();
    // A name with nothing but the surname, to be left empty by the removal.
    s.ben->NameAdd(namUnspecified, u"/Smith/");
    RemoveInfoEverywhere(*FAMtree, emLastnames, "Smith");
    EXPECT_EQ(texts(CollectValues(*FAMtree, emLastnames)), QStringList({"Brown", "Miller", "Smyth"}));
    // The further name that held only the surname went; the primary one keeps its given name.
    ASSERT_EQ(s.ben->NameCount(), 1);
    EXPECT_EQ(s.ben->GetFirstName(), "Ben");
    EXPECT_EQ(s.ben->GetLastName(), "");
}

TEST_F(ValueIndexTest, RenamingGodfatherChangesOnlyMaleAndUnknownGodparents)
{
    buildValues();
    // An unknown sex counts with the godfathers, so Pat has to be renamed along with John.
    TIndividual* unknown = addPerson("Pat", "Doe", sexunknown);
    addEvent(s.ben, evBAPM)->AddAttendant(unknown, s.ben, wiGodParent);
    const TValueEntry godfather{"Godfather|SM", wiGodParent};
    EXPECT_EQ(RenameStartText(godfather), "Godfather");
    ReplaceInfoEverywhere(*FAMtree, emWitnessRoles, RenameSourceOf(emWitnessRoles, godfather), "Sponsor");
    // The renamed role turns into free text with the code for other roles. Anne keeps the
    // godparent code, and with it the built-in name.
    EXPECT_EQ(texts(CollectValues(*FAMtree, emWitnessRoles)),
              QStringList({"Godmother|SF#2", "Marriage Witness|S#3", "Nurse#1", "Sponsor#1"}));
    EXPECT_EQ(names(PersonsWithValue(*FAMtree, emWitnessRoles, {"Sponsor", wiOther})),
              QStringList({"Doe, Pat", "Smith, John Henry"}));
}

TEST_F(ValueIndexTest, OnlyKindsOfPersonsAloneChangeTreeWide)
{
    for (int code : {evBIRT, evDEAT, evOCCU, evRELI, evSSN, evTITL, evBAPL, evSLGC})
        EXPECT_TRUE(EventKindRenamable(code)) << code;
    for (int code : {evEVEN, evCENS, evRESI, evANUL, evMARR, evMARS, evWITN, evSLGS})
        EXPECT_FALSE(EventKindRenamable(code)) << code;
    buildValues();
    // With a census in the tree, the 0 below means a refusal and not a lack of events to change.
    addEvent(s.tom, evCENS, "1880");
    // Building the tree may have set the changed flag, so it is cleared to let the check below
    // show the effect of the call alone.
    TreeUntouch();
    EXPECT_EQ(RenameEventKind(*FAMtree, evCENS, evBIRT, {}), 0);
    EXPECT_FALSE(FAMtree->Touched());
}

TEST_F(ValueIndexTest, OccupationBecomingTitleKeepsTheValues)
{
    buildValues();
    // John has one occupation and Tom two. Events are counted here, not distinct texts.
    EXPECT_EQ(CountPersonEvents(*FAMtree, evOCCU), 3);
    TreeUntouch();
    EXPECT_EQ(RenameEventKind(*FAMtree, evOCCU, evOCCU, {}), 0); // unchanged: nothing
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(RenameEventKind(*FAMtree, evOCCU, evTITL, {}), 3);
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_EQ(CountPersonEvents(*FAMtree, evOCCU), 0);
    // Three events moved but two texts are new, because Farmer came from both John and Tom.
    EXPECT_EQ(texts(CollectValues(*FAMtree, emTitle)), QStringList({"Dr.", "Farmer", "Smith"}));
    // To the general event, the dialog's type text is the type.
    EXPECT_EQ(RenameEventKind(*FAMtree, evRELI, evEVEN, "Faith"), 1);
    EXPECT_EQ(s.mary->FindPrimaryUserDefined("Faith") != nullptr, true);
}

TEST_F(ValueIndexTest, RenamingTheEmptyMarriageTypeTypesThemAll)
{
    buildValues();
    typedEvent(s.tomAndLucy, evMARR, QString());
    // "<empty>" is a label for the list. The source must hold the empty text that the events
    // really have, or the replacement would look for the label and find nothing.
    const TRenameSource source = RenameSourceOf(emMarriageTypes, {EmptyMarriageType(), 0});
    EXPECT_TRUE(source.text.isEmpty());
    EXPECT_EQ(RenameStartText({EmptyMarriageType(), 0}), "<empty>");
    ReplaceInfoEverywhere(*FAMtree, emMarriageTypes, source, "Civil");
    EXPECT_EQ(texts(CollectValues(*FAMtree, emMarriageTypes)), QStringList({"Civil"}));
}

TEST_F(ValueIndexTest, ConvertingTheCaseOfSurnames)
{
    buildValues();
    s.anne->SetLastName("SMITH");
    // Persons are counted, not names: Tom has two surnames to convert but counts once, and Anne is
    // in capitals already, which leaves five of the six.
    EXPECT_EQ(CountConvertible(*FAMtree, emLastnames, cmToUpper), 5);
    EXPECT_EQ(ConvertAll(*FAMtree, emLastnames, cmToUpper), 5);
    EXPECT_EQ(texts(CollectValues(*FAMtree, emLastnames)),
              QStringList({"BROWN", "MILLER", "SMITH", "SMYTH"}));
    EXPECT_EQ(CountConvertible(*FAMtree, emLastnames, cmToUpper), 0);
    // Now Anne's surname changes as well, so all six count.
    EXPECT_EQ(ConvertAll(*FAMtree, emLastnames, cmToMixed), 6);
    EXPECT_EQ(s.tom->NameGet(1)->FLastName, "Smyth");
    // A capital also follows an apostrophe or a hyphen.
    EXPECT_EQ(ConvertCase("o'neil-smith", cmToMixed), "O'Neil-Smith");
}

TEST_F(ValueIndexTest, GivingAndTakingEventValues)
{
    buildValues();
    AddInfoToPerson(emReligions, s.ben, "Catholic");
    // Given a second time on purpose: Ben must still be listed once.
    AddInfoToPerson(emReligions, s.ben, "Catholic");
    EXPECT_EQ(names(PersonsWithValue(*FAMtree, emReligions, {"Catholic", 0})),
              QStringList({"Brown, Mary", "Smith, Ben"}));
    RemoveInfoFromPerson(emReligions, s.mary, "Catholic");
    EXPECT_EQ(names(PersonsWithValue(*FAMtree, emReligions, {"Catholic", 0})), QStringList({"Smith, Ben"}));
    // A surname is given as a further name, so Ben's count goes from one to two.
    AddInfoToPerson(emLastnames, s.ben, "Brown");
    EXPECT_EQ(s.ben->NameCount(), 2);
}

TEST_F(ValueIndexTest, ThreeIslandsLargestFirstThenTheLonePerson)
{
    setLanguage(lngENGLISH);
    buildSmithFamily();                             // six persons
    TIndividual* a = addPerson("Al", "Cole", male); // two persons
    TIndividual* b = addPerson("Bea", "Cole", female);
    addFamily(a, b);
    TIndividual* lone = addPerson("Zed", "Lone", male);
    // Gives the lone person a date to show, as an island of one is labelled with name and dates
    // instead of a head count.
    addEvent(lone, evBIRT, "1900");
    const std::vector<TIsland> islands = IslandsBuilder(*FAMtree);
    ASSERT_EQ(islands.size(), 3u);
    EXPECT_EQ(islands[0].count, 6);
    // The island starts with Al, who was added to the tree before Bea.
    EXPECT_EQ(islands[1].startingindi, a);
    EXPECT_EQ(islands[2].count, 1);
    const std::vector<TIslandLine> lines = IslandLines(islands);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "6 Persons");
    EXPECT_EQ(lines[1].text, "2 Persons");
    EXPECT_EQ(lines[2].text, getnameanddates(lone));
    EXPECT_EQ(names(IslandPersons(a)), QStringList({"Cole, Al", "Cole, Bea"}));
}

TEST_F(ValueIndexTest, AttendanceJoinsIslands)
{
    buildValues(); // Anne, John, Lucy and Mary attend within the family
    TIndividual* priest = addPerson("Paul", "Priest", male);
    // The priest has no family and attends nothing yet, so he is an island beside the Smiths.
    EXPECT_EQ(IslandsBuilder(*FAMtree).size(), 2u);
    // Attendance at one event is enough of a link: the six Smiths and the priest become one island
    // of seven.
    s.tomAndLucy->GetEvent(0)->AddAttendant(priest, s.tomAndLucy, wiOther, "Officiant");
    EXPECT_EQ(IslandsBuilder(*FAMtree).size(), 1u);
    EXPECT_EQ(IslandPersons(priest).size(), 7u);
}

TEST_F(ValueIndexTest, AChainOfAHundredThousandFitsASmallStack)
{
    TIndividual* parent = addPerson("P0", "Chain", male);
    // Ends with 100,000 persons in a single line, each the child of the one before.
    for (int i = 1; i < 100000; ++i) {
        TIndividual* child = addPerson(QStringLiteral("P%1").arg(i), "Chain", male);
        addChild(addFamily(parent, nullptr), child);
        parent = child;
    }
    struct Result {
        std::size_t islands = 0, persons = 0;
    } result;
    // Captures nothing, because the + below has to turn it into the plain function pointer that
    // pthread_create takes. Results travel through arg instead.
    const auto work = [](void* arg) -> void* {
        auto* r = static_cast<Result*>(arg);
        const std::vector<TIsland> islands = IslandsBuilder(*FAMtree);
        r->islands = islands.size();
        r->persons = IslandPersons(islands.front().startingindi).size();
        return nullptr;
    };
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // 256 KB for 100,000 persons is less than three bytes each, so a walk that called itself once
    // per link would overflow the stack. The search has to keep its open persons on the heap.
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, +work, &result), 0);
    // The thread writes into result, which lives on this stack, so it must have ended before the
    // counts are read or the function returns.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(result.islands, 1u);
    EXPECT_EQ(result.persons, 100000u);
}

} // namespace
} // namespace tuvo::test
