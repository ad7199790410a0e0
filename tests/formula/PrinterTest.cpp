/*
 * Checks the ways a parsed tree is written out again: as canonical text, as node paths and as HTML
 * lines with links. Formulas are parsed first and the printed result is compared with exact text,
 * line ends and indentation included. Paths tie the forms together, because a link in the HTML
 * holds the path by which GetNode finds the node it stands for.
 */
#include "tests/formula/FormulaTestSupport.h"

namespace tuvo {
namespace {

class Printer : public test::TuvoTest {};

QString code(const char* formula)
{
    return TParserTree(QString::fromUtf8(formula)).GetCode();
}

TEST_F(Printer, CanonicalText)
{
    // An operation on two plain operands stays on one line. Once an operand is an operation
    // itself, the operator moves to its own line and the operands are indented by two. Parentheses
    // appear where the grouping needs them: a - (b - c) keeps them, a - b - c has none. A leading
    // minus is stored as a multiplication, so -1 prints as -1 * 1. Trees that are broken or have
    // an unknown operator print as an empty line.
    struct Case {
        const char* formula;
        const char* code;
    } cases[] = {
        {"a = 1", "a = 1\r\n"},
        {"NOT(a)", "NOT(\r\n  a\r\n)\r\n"},
        {"today()", "TODAY()\r\n"},
        {"AND(a = 1, b > 2)", "AND(\r\n  a = 1,\r\n  b > 2\r\n)\r\n"},
        {"1 + 2 * c", "  1\r\n+\r\n  2 * c\r\n"},
        {"(a + b) * c", "  (a + b)\r\n*\r\n  c\r\n"},
        {"(a + b * c) * d", "  (\r\n    a\r\n  +\r\n    b * c\r\n  )\r\n*\r\n  d\r\n"},
        {"a - b - c", "  a - b\r\n-\r\n  c\r\n"},
        {"a - (b - c)", "  a\r\n-\r\n  (b - c)\r\n"},
        {"\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\"\r\n"},
        {"-1", "-1 * 1\r\n"},
        {"1/100000", "1 / 100000\r\n"},
        {"TRUE & 1.50", "TRUE & 1.5\r\n"},
        {"a == b", "\r\n"},
        {"F(,1)", "F(\r\n  ,\r\n  1\r\n)\r\n"},
        {"1 +", "\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(code(c.formula), QString::fromUtf8(c.code)) << c.formula;
}

TEST_F(Printer, NegativeAndExponentConstantsDoNotReadBackTheSame)
{
    // The node is filled in by hand because parsing "-1" yields a multiplication, not a constant
    // of -1. Reading the printed text back therefore keeps the value but changes the operator.
    TParserTree tree;
    tree.op = opConst;
    tree.SetNumericValue(-1);
    EXPECT_EQ(tree.GetCode(), QStringLiteral("-1\r\n"));
    TParserTree back(tree.GetCode());
    back.Evaluate();
    EXPECT_EQ(back.GetValueStr(), QStringLiteral("-1"));
    EXPECT_EQ(back.op, opMultiply);

    tree.SetNumericValue(0.00001L);
    EXPECT_EQ(tree.GetCode(), QStringLiteral("1E-5\r\n"));
}

TEST_F(Printer, NodePaths)
{
    // A path has one step per level: /L and /R for the operands, /P and a number from 0 for a
    // parameter. Here /L/P0/L is the IF, then its condition, then the FIND left of ">".
    TParserTree tree(QStringLiteral("IF(FIND(\"x\", NAME) > 0, 1, 2) & \"a\""));
    TParserTree* find = tree.GetNode(u"/L/P0/L");
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->FuncName(), QStringLiteral("FIND"));
    EXPECT_EQ(tree.GetPath(find), QStringLiteral("/L/P0/L"));
    EXPECT_EQ(tree.GetNode(u"/L/P0/L/P1")->Identifier(), QStringLiteral("NAME"));
    // The empty path means the root. That is why GetPath answers "-" for a null node or one from
    // another tree: an empty text would name the root.
    EXPECT_EQ(tree.GetNode(u""), &tree);
    EXPECT_EQ(tree.GetPath(&tree), QString());
    EXPECT_EQ(tree.GetNode(u"/L/P5"), nullptr);
    EXPECT_EQ(tree.GetNode(u"/L/Px"), nullptr);
    // The right side is a constant and has no operands, so the step leads nowhere.
    EXPECT_EQ(tree.GetNode(u"/R/L"), nullptr);
    EXPECT_EQ(tree.GetNode(u"/X"), nullptr);
    // "+1" and " 1" would pass many number parsers, but a path accepts plain digits only.
    EXPECT_EQ(tree.GetNode(u"/L/P+1"), nullptr);
    EXPECT_EQ(tree.GetNode(u"/L/P 1"), nullptr);
    EXPECT_EQ(tree.GetNode(u"/L/P"), nullptr);
    TParserTree other(QStringLiteral("1"));
    EXPECT_EQ(tree.GetPath(&other), QStringLiteral("-"));
    EXPECT_EQ(tree.GetPath(nullptr), QStringLiteral("-"));
}

TEST_F(Printer, SimpleFind)
{
    // A simple find looks for a constant in an identifier, with exactly two parameters, and is
    // compared by "= 0" or "> 0". These are the forms that can be shown as "does not contain" and
    // "contains".
    struct Case {
        const char* formula;
        bool simple;
    } cases[] = {
        {"FIND(\"x\", NAME) = 0", true},     {"FIND(\"x\", NAME) > 0", true},
        {"FIND(\"x\", NAME) >= 0", false},   {"FIND(NAME, \"x\") > 0", false},
        {"FIND(\"x\", NAME, 2) > 0", false}, {"FIND(\"x\", NAME) > 1", false},
        {"SEARCH(\"x\", NAME) > 0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TParserTree(QString::fromUtf8(c.formula)).IsSimpleFind(), c.simple) << c.formula;
}

QStringList html(const char* formula, const TParserTree::TLocalizerFunc& localize)
{
    TParserTree tree(QString::fromUtf8(formula));
    std::vector<TParserTree::HtmlLine> lines;
    tree.DumpAsHTML(lines, localize, 0, QString(), QString());
    QStringList texts;
    for (const auto& line : lines) {
        texts << line.text;
        // A line may belong to no node. Where there is one, its path must lead back to the very
        // same node, so each html() call checks this as well.
        if (line.node) {
            EXPECT_EQ(tree.GetNode(tree.GetPath(line.node)), line.node);
        }
    }
    return texts;
}

TEST_F(Printer, ClickableForm)
{
    // Keys with a bracket, such as IF[1], ask for the caption of a parameter. An unknown one gives
    // an empty text, while other unknown words stand for themselves, which is why AGE appears
    // unchanged below.
    const TParserTree::TLocalizerFunc localize = [](const QString& s) {
        static const QHash<QString, QString> words = {
            {"=", "is"},
            {"<>", "is not"},
            {"<>\"\"", "is not empty"},
            {">", "greater than"},
            {"NAME", "Name"},
            {"AND", "all of"},
            {"<SIMPLECONTAINS>", "contains"},
            {"<SIMPLEDOESNOTCONTAIN>", "does not contain"},
            {"IF[0]", "if"},
            {"IF[1]", "then"},
        };
        // Captions of parameters are empty unless the editor has one.
        return words.value(s, s.contains(QLatin1Char('[')) ? QString() : s);
    };
    // A link is the node's path, then "#" and the kind of element. The root has an empty path, so
    // its operator links to "#simpleop" alone.
    EXPECT_EQ(html("NAME = \"Ann\"", localize),
              QStringList({"<a href=\"/L#ident\">Name</a>   <a href=\"#simpleop\">is</a>   "
                           "<a href=\"/R#string\">Ann</a>"}));
    // A comparison with the empty string becomes one phrase, looked up under <>"", and the right
    // operand gets no link.
    EXPECT_EQ(html("NAME <> \"\"", localize),
              QStringList({"<a href=\"/L#ident\">Name</a>   <a href=\"#simpleop\">is not empty</a>"}));
    // The parameters swap places here: the identifier in P1 is shown first and the searched text
    // in P0 last.
    EXPECT_EQ(html("FIND(\"nn\", NAME) > 0", localize),
              QStringList({"<a href=\"/L/P1#ident\">Name</a>   <a href=\"#simpleop\">contains</a>   "
                           "<a href=\"/L/P0#string\">nn</a>"}));
    EXPECT_EQ(html("AND(NAME = \"A\", AGE > 3)", localize),
              QStringList({"<b>all of</b>",
                           "<a href=\"/P0/L#ident\">Name</a>   <a href=\"/P0#simpleop\">is</a>   "
                           "<a href=\"/P0/R#string\">A</a>",
                           "<a href=\"/P1/L#ident\">AGE</a>   <a href=\"/P1#simpleop\">greater than</a>   "
                           "<a href=\"/P1/R#numeric\">3</a>"}));
    // Parameters with a caption are indented behind it, whereas those of AND above have none and
    // start at the margin.
    EXPECT_EQ(html("IF(a, 1)", localize), QStringList({"<b>IF</b>", "  if  <a href=\"/P0#ident\">a</a>",
                                                       "  then  <a href=\"/P1#numeric\">1</a>"}));
    EXPECT_EQ(html("NOT(TRUE)", localize), QStringList({"<b>NOT</b>   <a href=\"/P0#boolean\">TRUE</a>"}));
    EXPECT_EQ(html("PI()", localize), QStringList({"<b>PI()</b>"}));
    // A null localizer is allowed. "&" is written out as "concatenate", and its operands go on
    // indented lines of their own.
    EXPECT_EQ(html("(a + b) & c", nullptr),
              QStringList({"", "  <a href=\"/L/L#ident\">a</a>   +   <a href=\"/L/R#ident\">b</a>",
                           "<a href=\"#op\">concatenate</a>    and ", "  <a href=\"/R#ident\">c</a>"}));
    // Without a localizer the texts of values and identifiers are escaped.
    EXPECT_EQ(html("\"<b>\" = x", nullptr),
              QStringList({"<a href=\"/L#string\">&lt;b&gt;</a>   <a href=\"#simpleop\">=</a>   "
                           "<a href=\"/R#ident\">x</a>"}));
}

} // namespace
} // namespace tuvo
