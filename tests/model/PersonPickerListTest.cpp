/*
 * Builds small families in the global tree FAMtree, fills a TPersonPickerList from it and checks
 * who is listed, in what order, and which rows a search or a marking picks out. The fixture gives
 * each test a new tree, so the rows stem from the people that test adds. A fill comes after the
 * people are in, because row numbers are positions in the sorted result; find(), TagRows and
 * RowsByLocation then work on those numbers, and IndexOfObject leads from a person to the row.
 */
#include "model/PersonPickerList.h"

#include "formula/ParserTree.h"
#include "model/IndividualTexts.h"
#include "settings/Language.h"
#include "tests/model/TreeFixtures.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <set>

namespace tuvo::test {
namespace {

// The Smith family over three generations, a godfather at Ben's christening and a stranger.
struct MarkingFamily {
    // John and Mary have Anne and Tom; Tom and Lucy have Ben. The expected names below rest on
    // this shape.
    SmithFamily s;
    // Tied to Ben by the christening alone, with no family link, so a marking reaches him only
    // when it follows attendants.
    TIndividual* godfather;
    // Has neither event nor family, so no marking may reach him.
    TIndividual* stranger;
};

class PersonPickerListTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        NewFamTree();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the tree goes while the base fixture is still up.
        FreeFamTree();
        TuvoTest::TearDown();
    }
    static MarkingFamily buildMarkingFamily()
    {
        // The two extra people are null until they are added below, after the family is complete.
        MarkingFamily f{buildSmithFamily(), nullptr, nullptr};
        f.godfather = addPerson("Gus", "Godwin", male);
        f.stranger = addPerson("Zed", "Stranger", male);
        TEvent* christening = addEvent(f.s.ben, evCHR, "1880");
        christening->AddAttendant(f.godfather, f.s.ben, wiGodParent);
        return f;
    }
    // Reads one flag per list row, so rows must hold at least list.count() entries; the access is
    // unchecked. The result is a set, which makes row order irrelevant but would merge two people
    // of one first name; the names in these families differ.
    static std::set<QString> markedNames(const TPersonPickerList& list, const std::vector<bool>& rows)
    {
        std::set<QString> names;
        for (int row = 0; row < list.count(); ++row)
            if (rows[std::size_t(row)])
                names.insert(list.person(row)->GetFirstName());
        return names;
    }
};

TEST_F(PersonPickerListTest, ListsWhomTheConditionLetsThroughInNameOrder)
{
    buildMarkingFamily();
    TPersonPickerList list;
    // A null condition lets everybody through, here six Smith relatives and the two extras.
    list.fill(FAMtree, nullptr);
    QStringList names;
    for (int row = 0; row < list.count(); ++row)
        names << getname(list.person(row));
    EXPECT_EQ(names, (QStringList{"Brown, Mary", "Godwin, Gus", "Miller, Lucy", "Smith, Anne", "Smith, Ben",
                                  "Smith, John", "Smith, Tom", "Stranger, Zed"}));

    TParserTree smiths(QStringLiteral("LASTNAME = \"Smith\""));
    // Filling again replaces the eight rows. Mary Brown and Lucy Miller drop out, as they are
    // listed under their own surnames, which leaves Anne, Ben, John and Tom.
    list.fill(FAMtree, &smiths);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.person(0)->GetFirstName(), "Anne");
    // A condition whose value is no Boolean true lists nobody.
    TParserTree number(QStringLiteral("1+1"));
    list.fill(FAMtree, &number);
    EXPECT_EQ(list.count(), 0);
    // Without a tree the list is empty.
    list.fill(nullptr, nullptr);
    EXPECT_EQ(list.count(), 0);
}

// The names sort in the order of the program's language, whatever the machine's locale: in
// English and German "Åberg" and "Ébert" stand among the A and E, where code order (the C
// locale) puts them after "Zimmermann" and Swedish puts "Å" after "Z".
TEST_F(PersonPickerListTest, NamesInTheOrderOfTheProgramsLanguageNotTheMachines)
{
    addPerson("Zacharias", "Zimmermann", male);
    addPerson("Émile", "Ébert", male);
    addPerson("Hans", "Bauer", male);
    addPerson("Anna", "Åberg", female);
    addPerson("Erik", "eder", male);
    // Holds the default locale at the start, to be put back at the end.
    const QLocale before;
    const struct {
        QLocale machine;
        TLanguages language;
    } cases[] = {{QLocale::c(), lngENGLISH},
                 {QLocale(QLocale::Swedish, QLocale::Sweden), lngENGLISH},
                 {QLocale::c(), lngGERMAN},
                 {QLocale(QLocale::German, QLocale::Austria), lngGERMAN}};
    for (const auto& c : cases) {
        QLocale::setDefault(c.machine);
        setLanguage(c.language);
        TPersonPickerList list;
        list.fill(FAMtree, nullptr);
        QStringList names;
        for (int row = 0; row < list.count(); ++row)
            names << list.person(row)->GetLastName();
        // Letters decide before case and accents: "eder" follows "Ébert" because d comes after b.
        // Plain code order would give Bauer, Zimmermann, eder, Åberg, Ébert.
        EXPECT_EQ(names.join(u", ").toStdString(), "Åberg, Bauer, Ébert, eder, Zimmermann")
            << qPrintable(c.machine.name()) << " " << int(c.language);
    }
    // Without this, later tests in the process would run under Austrian German. The loop uses
    // EXPECT and not ASSERT, so a failed case still gets here.
    QLocale::setDefault(before);
}

TEST_F(PersonPickerListTest, EqualNamesByBirthChristeningOrMarriageUndatedFirst)
{
    // The four are added in another order than the expected one, so tree order alone cannot pass.
    TIndividual* married = addPerson("Jo", "Roe", male);
    TIndividual* undated = addPerson("Jo", "Roe", male);
    TIndividual* born = addPerson("Jo", "Roe", male);
    TIndividual* christened = addPerson("Jo", "Roe", male);
    addEvent(born, evBIRT, "1900");
    addEvent(christened, evBIRT); // a birth without a date gives way to the christening
    addEvent(christened, evCHR, "1850");
    // With neither birth nor christening, the marriage year 1920 places him, after the birth of
    // 1900.
    addEvent(married, evMARR, "1920");
    TPersonPickerList list;
    list.fill(FAMtree, nullptr);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.person(0), undated);
    EXPECT_EQ(list.person(1), christened);
    EXPECT_EQ(list.person(2), born);
    EXPECT_EQ(list.person(3), married);
}

TEST_F(PersonPickerListTest, FillsInSlicesWithProgress)
{
    // The given names run from "9" down to "0", so the last person added must come first once
    // sorted.
    for (int i = 0; i < 10; ++i)
        addPerson(QString::number(9 - i), "Slice", male);
    TPersonPickerList list;
    // A finished fill first, so that there are old rows to keep while the next one runs.
    list.fill(FAMtree, nullptr);
    list.beginFill(FAMtree, nullptr);
    // The argument is how many people one call handles, and true means done: ten people take
    // slices of 4, 4 and 2. After the first, 4 of 10 gives 40 percent.
    EXPECT_FALSE(list.fillSome(4));
    EXPECT_EQ(list.progressPercent(), 40);
    EXPECT_EQ(list.count(), 10) << "the rows stay until the fill is done";
    EXPECT_FALSE(list.fillSome(4));
    EXPECT_TRUE(list.fillSome(4));
    EXPECT_FALSE(list.filling());
    EXPECT_EQ(list.person(0)->GetFirstName(), "0");
}

TEST_F(PersonPickerListTest, TypeAheadFindsTheSortNameFromTheStartRowAndWraps)
{
    buildMarkingFamily();
    TPersonPickerList list;
    list.fill(FAMtree, nullptr);
    // The rows are Brown 0, Godwin 1, Miller 2, the Smiths Anne, Ben, John and Tom 3 to 6,
    // Stranger 7. The start row itself counts, so "smith" from 5 answers 5. "brown" from 1 is
    // found only by wrapping round to row 0, and a wrapped search without a match still ends with
    // -1.
    struct Case {
        const char* typed;
        int start;
        bool wrap;
        int row;
    } cases[] = {
        {"smith", 0, false, 3}, {"SMITH, T", 0, false, 6}, {"smith", 5, false, 5}, {"brown", 1, false, -1},
        {"brown", 1, true, 0},  {"nobody", 0, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.find(QString::fromUtf8(c.typed), c.start, c.wrap), c.row) << c.typed << " from " << c.start;
}

TEST_F(PersonPickerListTest, EachMarkingCommandOnThreeGenerationsWithAnAttendant)
{
    MarkingFamily f = buildMarkingFamily();
    TPersonPickerList list;
    list.fill(FAMtree, nullptr);
    using Names = std::set<QString>;
    // Descendants bring their partners along (Lucy with Tom), ancestors do not, nor siblings. All
    // relatives goes up and then down again, so Ben reaches his aunt Anne. Attendants are followed
    // from the event's owner to the guest and not back: Gus marks himself alone.
    struct Case {
        const char* command;
        unsigned flags;
        TIndividual* start;
        Names marked;
    } cases[] = {
        {"Ancestors", tagAncestors, f.s.tom, {"Tom", "John", "Mary"}},
        {"Descendants", tagDescendants, f.s.tom, {"Tom", "Lucy", "Ben"}},
        {"Descendants", tagDescendants, f.s.john, {"John", "Mary", "Anne", "Tom", "Lucy", "Ben"}},
        {"All Relatives", tagAncestors | tagFullTree, f.s.ben, {"Ben", "Tom", "Lucy", "John", "Mary", "Anne"}},
        {"All Relatives + Attendants", tagAncestors | tagFullTree | tagAttendants, f.s.anne,
         {"Anne", "John", "Mary", "Tom", "Lucy", "Ben", "Gus"}},
        {"Ancestors + Attendants of a godfather", tagAncestors | tagAttendants, f.godfather, {"Gus"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(markedNames(list, TagRows(list, {list.IndexOfObject(c.start)}, c.flags)), c.marked)
            << c.command << " from " << c.start->GetFirstName().toStdString();
}

TEST_F(PersonPickerListTest, MarkingAlongTwoHundredThousandGenerations)
{
    // Deep enough that a marking which called itself once per generation could run out of stack.
    constexpr int kGenerations = 200000;
    std::vector<TIndividual*> line;
    line.reserve(kGenerations);
    line.push_back(addPerson("G0", "Line", male));
    for (int g = 1; g < kGenerations; ++g) {
        line.push_back(addPerson(QStringLiteral("G%1").arg(g), "Line", male));
        // Father-only families make one unbranched chain: person g is the child of person g - 1.
        TFamily* family = addFamily(line[std::size_t(g - 1)], nullptr);
        addChild(family, line.back());
    }
    TPersonPickerList list;
    list.fill(FAMtree, nullptr);
    const auto count = [](const std::vector<bool>& rows) { return std::count(rows.begin(), rows.end(), true); };
    EXPECT_EQ(count(TagRows(list, {list.IndexOfObject(line.front())}, tagDescendants)), kGenerations);
    EXPECT_EQ(count(TagRows(list, {list.IndexOfObject(line.back())}, tagAncestors)), kGenerations);
    // From the middle both directions are needed: 1000 ancestors, the person himself and 198999
    // descendants make 200000.
    EXPECT_EQ(count(TagRows(list, {list.IndexOfObject(line[1000])}, tagAncestors | tagFullTree)), kGenerations);
}

TEST_F(PersonPickerListTest, ByLocationFindsOwnEventsIgnoringCaseNotAttendances)
{
    MarkingFamily f = buildMarkingFamily();
    f.s.ben->GetEvent(0)->place.name = QStringLiteral("Boston"); // the christening Gus attends
    TPersonPickerList list;
    list.fill(FAMtree, nullptr);
    std::vector<int> rows = RowsByLocation(list, QStringLiteral("boston"));
    // RowsByLocation answers row numbers, while markedNames wants a flag per row.
    std::vector<bool> marked(std::size_t(list.count()));
    for (int row : rows)
        marked[std::size_t(row)] = true;
    // Gus attends in Boston but has no event of his own there. Tom comes from what
    // buildSmithFamily gives him, as this test sets a place for Ben alone.
    EXPECT_EQ(markedNames(list, marked), (std::set<QString>{"Tom", "Ben"}));
    // An empty place finds nobody, rather than everyone whose events lack a place.
    EXPECT_TRUE(RowsByLocation(list, QString()).empty());
}

} // namespace
} // namespace tuvo::test
