#include "tests/formula/FormulaTestSupport.h"

namespace tuvo {
namespace {

using test::expectValues;
using test::valueOf;

class OperatorChains : public test::TuvoTest {};

// "1" followed by `groups` times "+2*3-4": a run of additions and subtractions whose right
// operands are alternately a product and a number. Its value is 1 + 2 * groups.
QString mixedRun(int groups)
{
    return QStringLiteral("1") + QStringLiteral("+2*3-4").repeated(groups);
}

TEST_F(OperatorChains, LongRunsOfOneLevelAreNoNesting)
{
    EXPECT_EQ(valueOf(QStringLiteral("1") + QStringLiteral("+1").repeated(299)), QStringLiteral("300"));
    EXPECT_EQ(valueOf(mixedRun(1000)), QStringLiteral("2001"));
    EXPECT_EQ(valueOf(QStringLiteral("ABS(-1*(") + mixedRun(1000) + QStringLiteral("))")),
              QStringLiteral("2001"));

    // The printed form of a long run reads back into the same tree.
    TParserTree run(mixedRun(10'000));
    const QString code = run.GetCode();
    TParserTree again(code);
    EXPECT_EQ(again.GetCode(), code);
    again.Evaluate();
    EXPECT_EQ(again.GetValueStr(), QStringLiteral("20001"));

    // What recurses is still limited: a tree that leans to the right ...
    QString negations = QStringLiteral("2^") + QString(300, QLatin1Char('-')) + QStringLiteral("2");
    EXPECT_EQ(valueOf(negations), QStringLiteral("#ERROR expression nested too deeply"));
    // ... and a run whose right operands are deep themselves.
    QString deepOperands = QStringLiteral("1");
    for (int i = 0; i < 300; ++i)
        deepOperands = QStringLiteral("1-(") + deepOperands + QStringLiteral(")");
    EXPECT_EQ(valueOf(deepOperands), QStringLiteral("#ERROR expression nested too deeply"));
}

// Each level still combines left to right, and a run keeps the order in which its operands
// are evaluated and which error reaches the root.
TEST_F(OperatorChains, AssociativityOrderAndErrorsAreKept)
{
    expectValues({
        {"10-4-3", "3"},
        {"100/10/5", "2"},
        {"2^3^2", "64"},
        {"1-2+3-4+5", "3"},
        {"2*3+4*5-6/3", "24"},
        {"1+2*3^2-8/2/2", "17"},
        {"1 & 2 & 3 = \"123\"", "TRUE"},
        {"1 < 2 = TRUE", "TRUE"},
        {"x+1+\"a\"+2", "#ERROR unknown variable: x"},
        {"1+\"a\"+y", "#ERROR Cannot add non-numeric values"},
        {"1+2+3*\"b\"+y", "#ERROR Cannot multiply non-numeric values"},
    });

    QStringList asked;
    TEvalHooks hooks;
    hooks.info = [&asked](const QString& identifier) {
        asked << identifier;
        return QStringLiteral("1");
    };
    TParserTree tree(QStringLiteral("a+b*c-d&e=f-g^h"));
    tree.Evaluate(hooks);
    EXPECT_EQ(tree.GetValueStr(), QStringLiteral("FALSE"));
    EXPECT_EQ(asked, QStringList({"a", "b", "c", "d", "e", "f", "g", "h"}));
    EXPECT_EQ(tree.Hooks(), nullptr);
    EXPECT_EQ(tree.left->Hooks(), nullptr);
}

// Operators of all levels, left to right in each, build the tree their fully parenthesised
// form builds: operations closed while reading and those closed after it agree.
TEST_F(OperatorChains, EveryLevelGroupsAsItsParenthesesSay)
{
    const char* const cases[][2] = {
        {"1 + 2 * 3 ^ 2 - 4", "(1 + (2 * (3 ^ 2))) - 4"},
        {"8 / 2 / 2 * 3 ^ 2 ^ 2 - 1 - 2 & 3 = 4 & 5",
         "((((((8 / 2) / 2) * ((3 ^ 2) ^ 2)) - 1) - 2) & 3) = (4 & 5)"},
        {"1 < 2 = 3 > 4 <> 5", "(((1 < 2) = 3) > 4) <> 5"},
        {"2 ^ 3 * 4 + 5 & 6 < 7 & 8 + 9 * 10 ^ 11",
         "((((2 ^ 3) * 4) + 5) & 6) < (7 & (8 + (9 * (10 ^ 11))))"},
        {"a & b - c * d / e ^ f % + 1", "a & ((b - (((c * d) / (e ^ f)) / 100)) + 1)"},
        {"1 == 2 + 3 & 4", "1 == ((2 + 3) & 4)"},
        {"+ 1 2 * 3", "1 + (2 * 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        const TParserTree flat(QString::fromUtf8(c[0]));
        const TParserTree grouped(QString::fromUtf8(c[1]));
        EXPECT_EQ(flat.GetCode(), grouped.GetCode());
        EXPECT_EQ(valueOf(QString::fromUtf8(c[0])), valueOf(QString::fromUtf8(c[1])));
    }
}

// A million terms: parsing, evaluating, printing, finding a node and freeing use loops, not
// the stack (the test build's sanitizer would report an overflow).
TEST_F(OperatorChains, AMillionTermsNeedNoStack)
{
    const int groups = 333'333;
    const long before = debugPARSERTREEcount;
    {
        TParserTree tree(QStringLiteral("ABS(") + mixedRun(groups) + QStringLiteral(")"));
        ASSERT_NE(tree.value_type, vtError) << tree.value_string.toStdString();
        tree.Evaluate();
        EXPECT_EQ(tree.GetValueStr(), QString::number(1 + 2 * groups));

        const QString code = tree.GetCode();
        const QStringList lines = code.split(QStringLiteral("\r\n"));
        // "ABS(", the innermost term at the deepest indent, an operator line and a right
        // operand line per addition or subtraction, ")" and the empty rest after the last
        // line break.
        ASSERT_EQ(lines.size(), 1 + 1 + 4 * groups + 1 + 1);
        EXPECT_EQ(lines[0], QStringLiteral("ABS("));
        EXPECT_EQ(lines[1], QString(40, QLatin1Char(' ')) + QStringLiteral("1"));
        EXPECT_EQ(lines[2], QString(40, QLatin1Char(' ')) + QStringLiteral("+"));
        EXPECT_EQ(lines[lines.size() - 6], QStringLiteral("    +"));
        EXPECT_EQ(lines[lines.size() - 5], QStringLiteral("      2 * 3"));
        EXPECT_EQ(lines[lines.size() - 4], QStringLiteral("  -"));
        EXPECT_EQ(lines[lines.size() - 3], QStringLiteral("    4"));
        EXPECT_EQ(lines[lines.size() - 2], QStringLiteral(")"));

        // The innermost term and its path.
        TParserTree* first = tree.P0();
        while (first->left)
            first = first->left.get();
        const QString path = tree.GetPath(first);
        EXPECT_EQ(path.size(), 3 + 2 * 2 * groups);
        EXPECT_EQ(tree.GetNode(path), first);
        EXPECT_EQ(first->parent->parent->right->GetValueStr(), QStringLiteral("4"));
    }
    EXPECT_EQ(debugPARSERTREEcount, before);
}

// A run of "&" builds its text in one piece: evaluated again it gives the same text, with
// the identifiers' values of that evaluation; a result longer than a text may be is an error.
TEST_F(OperatorChains, ConcatenationRunsGiveTheirTextOnEveryEvaluation)
{
    int round = 0;
    TEvalHooks hooks;
    hooks.info = [&round](const QString& identifier) { return identifier + QString::number(round); };
    TParserTree mixed(QStringLiteral("a & \"-\" & b & 1/4 & (\"x\" & c) & TRUE"));
    TParserTree compared(QStringLiteral("a & b & c = \"a2b2c2\""));
    for (round = 1; round <= 2; ++round) {
        mixed.Evaluate(hooks);
        EXPECT_EQ(mixed.GetValueStr(),
                  round == 1 ? QStringLiteral("a1-b10.25xc1TRUE") : QStringLiteral("a2-b20.25xc2TRUE"));
        compared.Evaluate(hooks);
        EXPECT_EQ(compared.GetValueStr(), round == 2 ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    }

    const int terms = 20'000;
    TParserTree run(QStringLiteral("\"ab\"") + QStringLiteral(" & \"ab\"").repeated(terms - 1));
    for (int i = 0; i < 2; ++i) {
        run.Evaluate();
        EXPECT_EQ(run.GetValueStr(), QStringLiteral("ab").repeated(terms));
    }

    const QString half(kMaxTextLength / 2, QLatin1Char('x'));
    TParserTree tooLong(u'"' + half + QStringLiteral("\" & \"") + half + QStringLiteral("\" & \"z\""));
    tooLong.Evaluate();
    EXPECT_EQ(tooLong.GetValueStr(), QStringLiteral("#ERROR function &() could not be calculated."));
}

TEST_F(OperatorChains, ClickableFormOfARunKeepsItsGroups)
{
    std::vector<TParserTree::HtmlLine> lines;
    TParserTree tree(QStringLiteral("a+1+b*2"));
    tree.DumpAsHTML(lines, nullptr, 0, QString(), QString());
    QStringList texts;
    for (const auto& line : lines)
        texts << line.text;
    EXPECT_EQ(texts,
              QStringList({
                  QString(),
                  QStringLiteral("  <a href=\"/L/L#ident\">a</a>   +   <a href=\"/L/R#numeric\">1</a>"),
                  QStringLiteral("+"),
                  QStringLiteral("  <a href=\"/R/L#ident\">b</a>   *   <a href=\"/R/R#numeric\">2</a>"),
              }));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].node, nullptr);
    EXPECT_EQ(lines[2].node, &tree);
}

} // namespace
} // namespace tuvo
