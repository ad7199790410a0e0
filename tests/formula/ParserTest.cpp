/*
 * Checks how formula text becomes a TParserTree and what that tree evaluates to. Some tests hand
 * pairs of formula and expected text to expectValues, others build a tree and look at its nodes,
 * parent links and parameters. The log tests go through logOf, which points the parser's global
 * log at a local vector while one tree is built. Hard errors turn the result into an #ERROR text,
 * while soft ones leave a log line with a position and may still yield a value.
 */
#include "tests/formula/FormulaTestSupport.h"

#include "formula/FormulaLocale.h"

namespace tuvo {
namespace {

using test::expectValues;
using test::valueOf;

class Parser : public test::TuvoTest {
protected:
    // Parses with the log on and returns its lines.
    std::vector<TParserLogLine> logOf(const QString& formula, std::uint32_t level = kParserLogErrors)
    {
        std::vector<TParserLogLine> log;
        // parser_logto is global and receives the address of a local vector, so it has to be
        // cleared again before the function returns. Just the tree's constructor runs in between,
        // so the lines come from parsing and not from evaluation.
        parser_logto = &log;
        parser_logginglevel = level;
        TParserTree tree(formula);
        parser_logto = nullptr;
        return log;
    }
};

TEST_F(Parser, OperatorPrioritiesAndAssociativity)
{
    // Powers group from the left: 2^3^2 is (2^3)^2 = 64, not 2^9. A leading minus binds more
    // loosely than the power, so -2^2 is -(2^2). Each percent sign divides by 100 once, which
    // takes 200%% to 0.02. "&" comes after "+" but before "=": 1 + 2 & 3 joins "3" and "3".
    expectValues({
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"2^3^2", "64"},
        {"-2^2", "-4"},
        {"1+50%", "1.5"},
        {"50%", "0.5"},
        {"200%%", "0.02"},
        {"1--2", "3"},
        {"--2", "2"},
        {"10 - 4 - 3", "3"},
        {"1 + 2 & 3", "33"},
        {"1 & 2 = \"12\"", "TRUE"},
        {"-x", "#ERROR unknown variable: x"},
        {"1.5.2", "0"},
    });
}

// A minus right after "/" or "^" negates its operand only.
TEST_F(Parser, UnaryMinusAfterDivisionAndPowerBindsToItsOperand)
{
    // In 8/-2*2 the minus takes just the 2, so the result is (8/-2)*2 = -8; if it took the whole
    // product -2*2, the result would be -2. Two signs cancel out, so 2^--2 is 2^2.
    expectValues({
        {"2/-4", "-0.5"},
        {"2^-2", "0.25"},
        {"2^--2", "4"},
        {"8/-2*2", "-8"},
        {"2*-4", "-8"},
        {"2/-(1+1)", "-1"},
    });
}

TEST_F(Parser, ConstantsIdentifiersAndFunctions)
{
    // The same word ends up as three kinds of node: alone it is a boolean constant, with
    // parentheses a function, and followed by a dot an identifier that keeps its spelling.
    // Function names are turned to upper case, as "if" shows.
    TParserTree t1(QStringLiteral("True"));
    EXPECT_EQ(t1.op, opConst);
    EXPECT_EQ(t1.value_type, vtBoolean);
    TParserTree t2(QStringLiteral("TRUE()"));
    EXPECT_EQ(t2.op, opFunction);
    EXPECT_EQ(t2.FuncName(), QStringLiteral("TRUE"));
    TParserTree t3(QStringLiteral("True.x"));
    EXPECT_EQ(t3.op, opIdentifier);
    EXPECT_EQ(t3.Identifier(), QStringLiteral("True.x"));
    TParserTree t4(QStringLiteral("PARENTS[ALL].HUSB.LAST_NAME"));
    EXPECT_EQ(t4.Identifier(), QStringLiteral("PARENTS[ALL].HUSB.LAST_NAME"));
    TParserTree t5(QStringLiteral("if(a=1, \"x,y\", (1,2))"));
    EXPECT_EQ(t5.FuncName(), QStringLiteral("IF"));
    EXPECT_EQ(t5.ParameterCount(), 3);
    TParserTree t6(QStringLiteral("\" say \"\"hi\"\" \""));
    EXPECT_EQ(t6.value_string, QStringLiteral(" say \"hi\" "));
}

TEST_F(Parser, ParameterSplitting)
{
    // A comma at the end adds no parameter, but one at the start leaves an empty first parameter
    // of type vtNull. A blank between the parentheses is not the same as nothing: it counts as one
    // parameter, and that one is an error.
    struct Case {
        const char* formula;
        int count;
        TValueType firstType;
    } cases[] = {
        {"F()", 0, vtNull},
        {"F(1,)", 1, vtNumeric},
        {"F(,1)", 2, vtNull},
        {"F( )", 1, vtError},
    };
    for (const Case& c : cases) {
        TParserTree t(QString::fromUtf8(c.formula));
        EXPECT_EQ(t.ParameterCount(), c.count) << c.formula;
        if (c.count > 0) {
            EXPECT_EQ(t.P0()->value_type, c.firstType) << c.formula;
            EXPECT_EQ(t.P0()->parent, &t);
        }
    }
}

TEST_F(Parser, HardErrorsMakeTheTreeAnError)
{
    // These go through SetCode on an empty tree rather than the constructor. "F (1)" belongs here
    // because a blank before the parenthesis separates the name from its parameters.
    for (const char* formula : {"", "1 2", "1 +", "F (1)", "2 3 -"}) {
        TParserTree t;
        t.SetCode(QString::fromUtf8(formula));
        t.Evaluate();
        EXPECT_EQ(t.GetValueStr(), QStringLiteral("#ERROR operator or operand missing")) << formula;
    }
}

TEST_F(Parser, SoftErrorsAreLoggedButKeepTheValue)
{
    // Positions count from 1, and len covers the source text of the token: in 1 + "a" "b" the
    // second string starts at 9 and is 3 long, quotes included. A soft error does not promise a
    // value, since the last rows still end in #ERROR.
    struct Case {
        const char* formula;
        const char* value;
        const char* firstLine;
        int pos;
        int len;
    } cases[] = {
        {"1 + 2)", "3", "ERROR: unexpected \")\"", 6, 1},
        {"\"abc", "abc", "ERROR: unterminated string, missing \"", 1, 1},
        {"(1 + 2", "3", "ERROR: unable to find matching parenthesis", 1, 1},
        {"1 + 2 $", "3", "ERROR: unexpected character: \"$\" (36)", 7, 1},
        {"+ 1 2", "3", "ERROR: unexpected operator: +", 1, 1},
        {".5", "5", "ERROR: unexpected character: \".\" (46)", 1, 1},
        {"(1 + F(2, 3 4))", "#ERROR function F() unknown", "ERROR: unexpected numeric value: 4", 13, 1},
        {"1 + \"a\" \"b\"", "#ERROR operator or operand missing", "ERROR: unexpected string value: b", 9, 3},
        {"a b", "#ERROR operator or operand missing", "ERROR: unexpected identifier: b", 3, 1},
    };
    for (const Case& c : cases) {
        // Just the first line is compared, because one mistake can cause further lines. The value
        // comes from a separate parse in valueOf, which runs without this log.
        const auto log = logOf(QString::fromUtf8(c.formula));
        ASSERT_FALSE(log.empty()) << c.formula;
        EXPECT_EQ(log.front().text, QString::fromUtf8(c.firstLine)) << c.formula;
        ASSERT_TRUE(log.front().error.has_value()) << c.formula;
        EXPECT_EQ(log.front().error->pos, c.pos) << c.formula;
        EXPECT_EQ(log.front().error->len, c.len) << c.formula;
        EXPECT_EQ(valueOf(QString::fromUtf8(c.formula)), QString::fromUtf8(c.value)) << c.formula;
    }
}

TEST_F(Parser, NothingIsLoggedWithoutALevel)
{
    EXPECT_TRUE(logOf(QStringLiteral("1 +"), 0).empty());
    const auto log = logOf(QStringLiteral("1 +"));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, QStringLiteral("ERROR: operator or operand missing"));
    // A missing operand has no token to point at, so the line carries no position.
    EXPECT_FALSE(log[0].error.has_value());
}

TEST_F(Parser, TraceLines)
{
    // The locale changes how numbers are written in the trace, not how they are read: 1.5 is
    // parsed with a point and logged as 1,5. The leading minus shows up as the constant -1 and a
    // multiplication, and a subexpression is logged with its text before its own tokens.
    setFormulaLocale(QLocale(QLocale::German, QLocale::Germany));
    const auto log = logOf(QStringLiteral("-a & \"x\" + 1.5 + (2)"), kParserLogTrace);
    QStringList lines;
    for (const auto& line : log)
        lines << line.text;
    EXPECT_EQ(lines, QStringList({"Numeric : -1", "Operator: *", "Identifier : a", "Operator: &",
                                  "String  : x", "Operator: +", "Numeric : 1,5", "Operator: +",
                                  "Subexpression: 2", "Numeric : 2"}));
}

TEST_F(Parser, UnrecognisedOperatorTokenBindsLastAndGivesNull)
{
    TParserTree t(QStringLiteral("a == b"));
    // "==" is taken as one token that matches no operator. The node still gets both operands, so
    // the tree is complete, but evaluating it gives null instead of an error.
    EXPECT_EQ(t.op, opNop);
    ASSERT_TRUE(t.left && t.right);
    EXPECT_EQ(t.left->Identifier(), QStringLiteral("a"));
    t.Evaluate(test::fieldHooks({}));
    EXPECT_EQ(t.value_type, vtNull);
}

TEST_F(Parser, DeepNestingIsAnErrorAtItsPosition)
{
    const QString deep =
        QString(200, QLatin1Char('(')) + QStringLiteral("1") + QString(200, QLatin1Char(')'));
    const auto log = logOf(deep);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().text, QStringLiteral("ERROR: expression nested too deeply"));
    // The first parenthesis beyond the limit is the one reported, and with positions counted from
    // 1 that is kMaxNesting + 1.
    EXPECT_EQ(log.front().error->pos, kMaxNesting + 1);
    EXPECT_EQ(valueOf(deep), QStringLiteral("#ERROR expression nested too deeply"));

    QString calls;
    // Function calls run into the nesting limit as well, not just bare parentheses.
    for (int i = 0; i < 200; ++i)
        calls += QStringLiteral("ABS(");
    calls += QStringLiteral("1") + QString(200, QLatin1Char(')'));
    EXPECT_EQ(valueOf(calls), QStringLiteral("#ERROR expression nested too deeply"));

    QString fine = QStringLiteral("1");
    for (int i = 0; i < 100; ++i)
        fine += QStringLiteral("+1");
    EXPECT_EQ(valueOf(fine), QStringLiteral("101"));
    // Exactly kMaxNesting levels must still work, so the limit is inclusive.
    const QString nested =
        QString(kMaxNesting, QLatin1Char('(')) + QStringLiteral("1") + QString(kMaxNesting, QLatin1Char(')'));
    EXPECT_EQ(valueOf(nested), QStringLiteral("1"));
}

TEST_F(Parser, NodesAreFreedAndParentsSet)
{
    // The counter is shared by all trees, so it is compared with its value at the start and not
    // with zero. The broken parameter "2 3" makes the parser also go through its error path, whose
    // nodes must be freed too.
    const long before = debugPARSERTREEcount;
    {
        TParserTree t(QStringLiteral("IF(a = 1, (b + 2) * 3, \"x\") & F(1, 2 3)"));
        EXPECT_GT(debugPARSERTREEcount, before);
        EXPECT_EQ(t.left->parent, &t);
        EXPECT_EQ(t.left->P1()->parent, t.left.get());
        EXPECT_EQ(t.left->P1()->ParameterNo(), 1);
        EXPECT_EQ(t.left->P1()->ParentFunction(), QStringLiteral("IF"));
        // New code replaces the old children, which leaves t itself as the one node counted.
        t.SetCode(QStringLiteral("1"));
        EXPECT_EQ(debugPARSERTREEcount, before + 1);
    }
    EXPECT_EQ(debugPARSERTREEcount, before);
}

TEST_F(Parser, OperatorTexts)
{
    // Walks the operators by their numeric values, so each value from opAdd to opIsNotEqual needs
    // a text of its own that reads back to it.
    for (int o = opAdd; o <= opIsNotEqual; ++o) {
        const auto op = TParserOperator(o);
        EXPECT_EQ(TParserTree::StringToOp(TParserTree::OpToString(op)), op);
    }
    EXPECT_EQ(TParserTree::StringToOp(QStringLiteral("=>")), opNop);
    EXPECT_TRUE(TParserTree::OpToString(opFunction).isEmpty());
}

} // namespace
} // namespace tuvo
