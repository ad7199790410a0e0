/*
 * Checks how a parsed condition is shown as rows of linked HTML and how edits to its tree come
 * back out as formula text. The edit tests parse a short formula, call one function of the
 * condition namespace on the tree or a node of it, and compare GetCode() with the expected formula
 * sent through the same parser, so spacing does not matter. Paths such as /P1/L address nodes,
 * both in GetNode and in the row links. The last test covers completion, tokens and call hints.
 * The fixture sets the language and builds the function table first, because texts and function
 * names depend on them.
 */
#include "chartwindow/condition/ConditionTree.h"
#include "chartwindow/condition/ConditionCodeEdit.h"
#include "formula/ParserObjects.h"
#include "model/Individual.h"
#include "settings/Language.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace tuvo {
namespace {

using condition::TOperatorChoice;

// IntegratedFunctions is a global table, so each test builds its own in SetUp and frees it before
// the base class tears down.
class ConditionTreeTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        // The expected texts are English. Setting the language for each test also undoes the
        // switch to German at the end of LocalizeIdentifier.
        setLanguage(lngENGLISH);
        InitIntegratedFunctions();
    }
    void TearDown() override
    {
        FreeIntegratedFunctions();
        TuvoTest::TearDown();
    }
    // The canonical text of a formula, so expectations can be written on one line.
    static QString canon(const char* formula) { return TParserTree(QString::fromUtf8(formula)).GetCode(); }
};

TEST_F(ConditionTreeTest, AnEmptyConditionShowsOnlyTheCommandRow)
{
    // The braces matter: with round brackets this line would declare a function instead of a tree.
    TParserTree empty{QString()};
    const auto rows = condition::BuildRows(empty, nullptr);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].html, condition::CommandRowHtml());
    // A null node marks the command row. Code that walks the rows has to test for it before using
    // the node.
    EXPECT_EQ(rows[0].node, nullptr);
    EXPECT_EQ(rows[0].html, QStringLiteral("<a href=\"#addcond\"><img src=\"idx:16\">Add Condition</a>   "
                                           "<a href=\"#menu\"><img src=\"idx:6\">Options</a>"));

    // The flag chooses between AND and OR, but an empty tree has nothing to join, so the new
    // comparison becomes the root itself.
    condition::AddCondition(empty, false);
    EXPECT_EQ(empty.GetCode(), canon("FIELD = \"?\""));
    const auto added = condition::BuildRows(empty, nullptr);
    ASSERT_EQ(added.size(), 2u);
    // The split finds the link ending in #string. Its path /R is the right operand of the root
    // comparison, and /L in the field link is the left one.
    const condition::TRowSplit value = condition::GetPathAndValue(added[0].html, QStringLiteral("#string"));
    EXPECT_EQ(value.path, QStringLiteral("/R"));
    EXPECT_EQ(value.value, QStringLiteral("?"));
    EXPECT_TRUE(added[0].html.startsWith(QStringLiteral("<a href=\"/L#ident\">FIELD</a>")));
}

TEST_F(ConditionTreeTest, AddingAConditionJoinsItAsTheMenuSays)
{
    // A lone comparison is wrapped in a new AND or OR as the flag says. A root that is already AND
    // or OR ignores the flag and gains one more parameter, so OR(A = 1, B = 2) with useOr false
    // stays an OR. A nested OR is left alone, as only the root counts.
    const struct {
        const char* start;
        bool useOr;
        const char* result;
    } cases[] = {
        {"", true, "FIELD = \"?\""},
        {"NAME = \"A\"", true, "OR(NAME = \"A\", FIELD = \"?\")"},
        {"NAME = \"A\"", false, "AND(NAME = \"A\", FIELD = \"?\")"},
        {"OR(A = 1, B = 2)", false, "OR(A = 1, B = 2, FIELD = \"?\")"},
        {"AND(A = 1, B = 2)", true, "AND(A = 1, B = 2, FIELD = \"?\")"},
        {"AND(A = 1, OR(B = 2, C = 3))", false, "AND(A = 1, OR(B = 2, C = 3), FIELD = \"?\")"},
    };
    for (const auto& c : cases) {
        TParserTree root(QString::fromUtf8(c.start));
        const TParserTree* before = &root;
        condition::AddCondition(root, c.useOr);
        EXPECT_EQ(root.GetCode(), canon(c.result)) << c.start;
        EXPECT_EQ(&root, before);
    }
}

TEST_F(ConditionTreeTest, SwitchingAndOrChangesOnlyAnAndOrOrRoot)
{
    // Only the root's own name is exchanged and the parameters keep their order. A comparison or a
    // NOT at the root has no junction to switch and comes back unchanged.
    const struct {
        const char* start;
        bool useOr;
        const char* result;
    } cases[] = {
        {"AND(A = 1, B = 2)", true, "OR(A = 1, B = 2)"},
        {"OR(A = 1, B = 2)", false, "AND(A = 1, B = 2)"},
        {"AND(A = 1, B = 2)", false, "AND(A = 1, B = 2)"},
        {"A = 1", true, "A = 1"},
        {"NOT(A = 1)", true, "NOT(A = 1)"},
    };
    for (const auto& c : cases) {
        TParserTree root(QString::fromUtf8(c.start));
        condition::SetJunction(root, c.useOr);
        EXPECT_EQ(root.GetCode(), canon(c.result)) << c.start;
    }
}

TEST_F(ConditionTreeTest, OperatorMenuRewritesTheComparison)
{
    using C = TOperatorChoice;
    // The path picks the node to rewrite, and an empty path means the root. "Contains" is stored
    // as FIND(text, field) > 0 and "does not contain" as = 0, so changing to or from them moves
    // field and text to other places in the tree. Leaving an empty comparison for "is equal" puts
    // in the placeholder "?", since keeping "" would still read as "is empty".
    const struct {
        const char* start;
        const char* path;
        C choice;
        const char* result;
    } cases[] = {
        {"NAME = \"Ann\"", "", C::IsEmpty, "NAME = \"\""},
        {"NAME = \"Ann\"", "", C::IsNotEmpty, "NAME <> \"\""},
        {"NAME = \"\"", "", C::IsEqual, "NAME = \"?\""},
        {"NAME <> \"\"", "", C::IsNotEqual, "NAME <> \"?\""},
        {"NAME = \"Ann\"", "", C::IsNotEqual, "NAME <> \"Ann\""},
        {"NAME = \"Ann\"", "", C::SimpleContains, "FIND(\"Ann\", NAME) > 0"},
        {"NAME = \"Ann\"", "", C::SimpleDoesNotContain, "FIND(\"Ann\", NAME) = 0"},
        {"FIND(\"Ann\", NAME) > 0", "", C::IsEqual, "NAME = \"Ann\""},
        {"FIND(\"Ann\", NAME) > 0", "", C::SimpleDoesNotContain, "FIND(\"Ann\", NAME) = 0"},
        {"FIND(\"Ann\", NAME) = 0", "", C::SimpleContains, "FIND(\"Ann\", NAME) > 0"},
        // "is empty" on a contains row empties the field's comparison, not the 0.
        {"FIND(\"Ann\", NAME) > 0", "", C::IsNotEmpty, "NAME <> \"\""},
        {"AGE < 3", "", C::IsGreaterOrEqual, "AGE >= 3"},
        {"AGE < 3", "", C::IsLessOrEqual, "AGE <= 3"},
        {"AGE >= 3", "", C::IsGreater, "AGE > 3"},
        {"AGE >= 3", "", C::IsLess, "AGE < 3"},
        {"AND(NAME = \"A\", AGE > 3)", "/P1", C::IsLess, "AND(NAME = \"A\", AGE < 3)"},
        {"AND(NAME = \"A\", AGE > 3)", "/P0", C::SimpleContains, "AND(FIND(\"A\", NAME) > 0, AGE > 3)"},
    };
    for (const auto& c : cases) {
        TParserTree root(QString::fromUtf8(c.start));
        TParserTree* node = root.GetNode(QString::fromUtf8(c.path));
        ASSERT_NE(node, nullptr) << c.start;
        // The node is rewritten in place, so for /P1 the surrounding AND keeps its other parameter
        // untouched.
        condition::ApplyOperatorChoice(*node, c.choice);
        // Several cases start from the same formula, so the message adds the number of the choice
        // to tell them apart.
        EXPECT_EQ(root.GetCode(), canon(c.result)) << c.start << " " << int(c.choice);
    }
}

TEST_F(ConditionTreeTest, EveryConditionButTheFirstOfAListCanBeDeleted)
{
    TParserTree root(QStringLiteral("AND(A = 1, B = 2, C = 3)"));
    QList<bool> buttons;
    for (const auto& row : condition::BuildRows(root, nullptr)) {
        // HasDeleteButton takes a reference, so the command row with its null node has to be
        // skipped.
        if (row.node)
            buttons << condition::HasDeleteButton(*row.node);
    }
    EXPECT_EQ(buttons, QList<bool>({false, true, true}));
    // A comparison at the root belongs to no parameter list, so there is nothing it could be
    // removed from.
    EXPECT_FALSE(condition::HasDeleteButton(TParserTree(QStringLiteral("A = 1"))));
    // FIND needs its first two parameters; the third may go.
    TParserTree find(QStringLiteral("FIND(\"a\", NAME, 2)"));
    EXPECT_FALSE(condition::HasDeleteButton(*find.P(0)));
    EXPECT_FALSE(condition::HasDeleteButton(*find.P(1)));
    EXPECT_TRUE(condition::HasDeleteButton(*find.P(2)));

    // Parameters count from zero, so /P1 is B = 2. The return value says whether something was
    // removed.
    EXPECT_TRUE(condition::DeleteCondition(root, root.GetNode(u"/P1")));
    EXPECT_EQ(root.GetCode(), canon("AND(A = 1, C = 3)"));
    EXPECT_FALSE(condition::DeleteCondition(root, root.GetNode(u"/P0/L"))) << "an operand is no parameter";
    EXPECT_FALSE(condition::DeleteCondition(root, &root));
    TParserTree other(QStringLiteral("OR(X = 1, Y = 2)"));
    EXPECT_FALSE(condition::DeleteCondition(root, other.P1())) << "a node of another tree";
    // The three refused calls have left the tree as the one successful deletion made it.
    EXPECT_EQ(root.GetCode(), canon("AND(A = 1, C = 3)"));
}

TEST_F(ConditionTreeTest, TypedValues)
{
    // Text that is not a number as a whole counts as 0, so "3a" gives 0 and not 3, while blanks
    // around a number are ignored. 12.5 has an exact binary form, which lets the check below
    // compare without a tolerance.
    const struct {
        const char* text;
        long double number;
    } numbers[] = {{"12.5", 12.5L}, {"x", 0}, {"", 0}, {"3a", 0}, {" 7 ", 7}};
    for (const auto& n : numbers) {
        TParserTree root(QStringLiteral("AGE > 1"));
        condition::SetNumericValueText(*root.right, QString::fromUtf8(n.text));
        EXPECT_EQ(root.right->value_type, vtNumeric);
        EXPECT_EQ(root.right->value_numeric, n.number) << n.text;
    }
    TParserTree text(QStringLiteral("NAME = \"A\""));
    // The text is handed over as typed, with a single quote mark. It is doubled in the formula
    // text, where a lone one would end the string.
    condition::SetStringValueText(*text.right, QStringLiteral("O\"Neil"));
    EXPECT_EQ(text.GetCode(), canon("NAME = \"O\"\"Neil\""));
}

TEST_F(ConditionTreeTest, LocalizeIdentifier)
{
    const auto catalogue = TIndividual::getProperties({}, {evBIRT}, {}, {}, {}, false, false);
    const QString birthDate = catalogue->Localize(QStringLiteral("BIRT.DATE"), QStringLiteral(" \u25BA "));
    // If the catalogue gave the name back unchanged, the BIRT.DATE cases below could not tell a
    // translation from a plain copy.
    ASSERT_NE(birthDate, QStringLiteral("BIRT.DATE"));
    // An index in brackets asks for the word in front of that parameter: AND[0] is empty because
    // nothing precedes the first one, and and[1] gives "and". An index that is no number gives an
    // empty text. Other names lose their index, so Field[3] becomes Field, and names without an
    // entry keep their own spelling.
    const struct {
        const char* identifier;
        bool withCatalogue;
        QString text;
    } cases[] = {
        {"=", false, "is equal to"},
        {"<>\"\"", false, "is not empty"},
        {"<=", false, "is less or equal to"},
        {"<SIMPLECONTAINS>", false, "contains"},
        {"<simpledoesnotcontain>", false, "does not contain"},
        {"AND", false, ""},
        {"AND[0]", false, ""},
        {"and[1]", false, "and"},
        {"OR[2]", false, "or"},
        {"OR[x]", false, ""},
        {"BIRT.DATE", true, birthDate},
        {"birt.date", true, birthDate},
        {"NOSUCHFIELD", true, "NOSUCHFIELD"},
        {"Field[3]", false, "Field"},
        {"FIELD", false, "FIELD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(condition::localizeIdentifier(QString::fromUtf8(c.identifier),
                                                c.withCatalogue ? catalogue.get() : nullptr),
                  c.text)
            << c.identifier;
    EXPECT_EQ(condition::localizeIdentifier(QStringLiteral("FIND"), nullptr),
              IntegratedFunctions->Localize(QStringLiteral("FIND"), QStringLiteral(" \u25BA ")));

    // The operator text is looked up at each call, so a language change shows at once.
    setLanguage(lngGERMAN);
    EXPECT_EQ(condition::localizeIdentifier(QStringLiteral(">"), nullptr), QStringLiteral("ist größer als"));
}

TEST_F(ConditionTreeTest, GetPathAndValue)
{
    const QString row = QStringLiteral("<a href=\"/P1/L#ident\">Age</a>   <a href=\"/P1#simpleop\">is</a>   "
                                       "<a href=\"/P1/R#numeric\">3</a>");
    // The row is cut at the link whose address ends in the fragment: leading stops before its
    // opening tag and trailing begins at its closing tag. Without such a link the whole row goes
    // into leading. The value stays escaped, as "x &amp; y" shows.
    const struct {
        QString row;
        const char* fragment;
        QString leading, path, value, trailing;
    } cases[] = {
        {row, "#numeric", "<a href=\"/P1/L#ident\">Age</a>   <a href=\"/P1#simpleop\">is</a>   ", "/P1/R",
         "3", "</a>"},
        {row, "#ident", "", "/P1/L", "Age",
         "</a>   <a href=\"/P1#simpleop\">is</a>   <a href=\"/P1/R#numeric\">3</a>"},
        {row, "#string", row, "", "", ""},
        {"<b>IF</b>   <a href=\"#string\">x &amp; y</a> tail", "#string", "<b>IF</b>   ", "", "x &amp; y",
         "</a> tail"},
        {"plain text", "#string", "plain text", "", "", ""},
    };
    for (const auto& c : cases) {
        const condition::TRowSplit split = condition::GetPathAndValue(c.row, QString::fromUtf8(c.fragment));
        EXPECT_EQ(split.leading, c.leading) << c.fragment;
        EXPECT_EQ(split.path, c.path) << c.fragment;
        EXPECT_EQ(split.value, c.value) << c.fragment;
        EXPECT_EQ(split.trailing, c.trailing) << c.fragment;
        EXPECT_TRUE(split.anchor.isEmpty());
    }
}

TEST_F(ConditionTreeTest, RowsEscapeCatalogueTexts)
{
    // An identifier the catalogue does not know is shown as it stands, never as markup.
    TParserTree odd(QStringLiteral("X = 1"));
    // The markup is put into the node after parsing, so the parser does not have to read it.
    odd.left->SetIdentifier(QStringLiteral("<i>X</i>"));
    const auto rows = condition::BuildRows(odd, nullptr);
    EXPECT_TRUE(rows[0].html.contains(QStringLiteral("&lt;i&gt;X&lt;/i&gt;"))) << rows[0].html.toStdString();
}

TEST_F(ConditionTreeTest, CompletionOffersTheEntriesBelowTheDottedName)
{
    const auto catalogue = TIndividual::getProperties({}, {evBIRT}, {}, {}, {}, false, false);
    const TParserObjects* birth = catalogue->Find(QStringLiteral("BIRT"));
    ASSERT_NE(birth, nullptr);
    // The name is typed in lower case to show that the catalogue entry BIRT is found regardless of
    // case.
    const TCompletionList afterDot = formulaCompletions(QStringLiteral("birt."), catalogue.get());
    EXPECT_TRUE(afterDot.names.contains(QStringLiteral("DATE")));
    EXPECT_TRUE(afterDot.names.contains(QStringLiteral("CAUSE")));
    EXPECT_FALSE(afterDot.names.contains(QString())) << "a nameless group offers its entries instead";
    QStringList sorted = afterDot.names;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(afterDot.names, sorted);
    // Every entry below BIRT is offered, through its nameless groups.
    int entries = 0;
    // A nameless group counts through its children, while a named entry counts once and is not
    // entered. The lambda calls itself, which is why it is held in a std::function.
    const std::function<void(const TParserObjects&)> count = [&](const TParserObjects& level) {
        for (int i = 0; i < level.Count(); ++i) {
            if (level.GetItem(i)->name.isEmpty())
                count(*level.GetItem(i));
            else
                ++entries;
        }
    };
    count(*birth);
    EXPECT_EQ(afterDot.names.size(), entries);
    EXPECT_EQ(afterDot.valueEntries.size(), entries);
    EXPECT_TRUE(afterDot.prefix.isEmpty());
    // What follows the last dot becomes the prefix, turned into upper case: "da" gives "DA".
    EXPECT_EQ(formulaCompletions(QStringLiteral("BIRT.da"), catalogue.get()).prefix, QStringLiteral("DA"));
    // Without a dot, without a catalogue or with an unknown name before the dot, the list is
    // empty.
    EXPECT_TRUE(formulaCompletions(QStringLiteral("BIRT"), catalogue.get()).names.isEmpty());
    EXPECT_TRUE(formulaCompletions(QStringLiteral("BIRT."), nullptr).names.isEmpty());
    EXPECT_TRUE(formulaCompletions(QStringLiteral("NOSUCH."), catalogue.get()).names.isEmpty());

    // Position 11 is the end of this text. Going back from there the token takes in the dot and
    // stops at the bracket.
    EXPECT_EQ(formulaTokenBefore(QStringLiteral("AND(BIRT.DA"), 11), QStringLiteral("BIRT.DA"));
    // Position 7 lies just behind the closing quote, and a string literal yields no token.
    EXPECT_EQ(formulaTokenBefore(QStringLiteral("x = \"a\""), 7), QString());
    EXPECT_EQ(formulaCallHint(QStringLiteral("find"), nullptr),
              IntegratedFunctions->LocalizedFunctionHint(QStringLiteral("FIND")));
    EXPECT_TRUE(formulaCallHint(QStringLiteral("NOSUCH"), catalogue.get()).isEmpty());
}

} // namespace
} // namespace tuvo
