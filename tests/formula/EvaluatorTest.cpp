/*
 * Checks how a parsed formula is calculated: operators, identifiers answered by hooks, conversions
 * between value types and repeated evaluation of one tree. Most tests compare the text from
 * GetValueStr, where a failure reads #ERROR and a null value is empty. Others reach into the
 * nodes, since conversions change a node and stay there.
 */
#include "tests/formula/FormulaTestSupport.h"

namespace tuvo {
namespace {

using test::expectValues;
using test::valueOf;

class Evaluator : public test::TuvoTest {};

// Dividing by zero gives null, which joins to a text as nothing: 1/0 & "x" is x. Two texts compare
// as texts, so "10" < "9" holds, and a text against a number does too: "01" = 1 is false. Overflow
// is an error, while 0.5^2147483647 sinks to 0. In 10^4000 * 10^4000 the message names *, so each
// power by itself still fits the number type. Results are shown with up to 15 significant digits.
TEST_F(Evaluator, Operators)
{
    expectValues({
        {"7/0", ""},
        {"0^-1", "0"},
        {"0^0", "0"},
        {"2^3", "8"},
        {"2^0.5", "1.4142135623731"},
        {"(-8)^(1/3)", "#ERROR function ^() could not be calculated."},
        {"10^5000", "#ERROR function ^() could not be calculated."},
        {"2^2147483647", "#ERROR function ^() could not be calculated."},
        {"1.001^2147483647", "#ERROR function ^() could not be calculated."},
        {"0.5^2147483647", "0"},
        {"10^4000 * 10^4000", "#ERROR function *() could not be calculated."},
        {"\"10\" < \"9\"", "TRUE"},
        {"10 < 9", "FALSE"},
        {"\"1\" = 1", "TRUE"},
        {"\"01\" = 1", "FALSE"},
        {"TRUE = \"TRUE\"", "TRUE"},
        {"\"a\" & 1/3", "a0.333333333333333"},
        {"\"abc\" + 1", "#ERROR Cannot add non-numeric values"},
        {"\"abc\" - 1", "#ERROR Cannot subtract non-numeric values"},
        {"\"abc\" * 1", "#ERROR Cannot multiply non-numeric values"},
        {"\"abc\" / 1", "#ERROR Cannot divide non-numeric values"},
        {"\"abc\" ^ 1", "#ERROR Cannot calculate the exponent of non-numeric values"},
        {"\"\" + 1", "1"},
        {"\" 2 \" + 1", "3"},
        {"\"1e3\" + 1", "1001"},
        {"\"inf\" + 1", "#ERROR Cannot add non-numeric values"},
        {"\"nan\" + 1", "#ERROR Cannot add non-numeric values"},
        {"\"0x10\" + 1", "#ERROR Cannot add non-numeric values"},
        {"\"TRUE\" * 2", "#ERROR Cannot multiply non-numeric values"},
        {"TRUE * 2", "2"},
        {"NAME", "#ERROR unknown variable: NAME"},
        {"NAME & 1/0", "#ERROR unknown variable: NAME"},
        {"1/0 & \"x\"", "x"},
        {"\"ab\" < \"abc\"", "TRUE"},
        {"\"B\" < \"a\"", "TRUE"},
        {"0.1 + 0.2", "0.3"},
        {"1000000 * 1000000000", "1E15"},
        {"999999999999999", "999999999999999"},
        {"1/100000", "1E-5"},
        {"0.0001", "0.0001"},
        {"15/100000000", "1.5E-7"},
        {"-1/3", "-0.333333333333333"},
        {"2/3", "0.666666666666667"},
    });
}

// Hook answers are texts even when they look like numbers. "850" > 1900 is true because 8 sorts
// after 1, and VALUE() makes it a comparison of numbers. UNKNOWN is empty, not an error, since the
// table hook answers missing names with an empty text.
TEST_F(Evaluator, IdentifiersAreTextsFromTheHooks)
{
    const TEvalHooks hooks = test::fieldHooks({{"BIRT.DATE.YEAR", "850"}, {"NAME", "Ann"}});
    expectValues(
        {
            {"BIRT.DATE.YEAR > 1900", "TRUE"},
            {"VALUE(BIRT.DATE.YEAR) > 1900", "FALSE"},
            {"BIRT.DATE.YEAR + 1", "851"},
            {"NAME & \"!\"", "Ann!"},
            {"UNKNOWN", ""},
        },
        hooks);

    // infox wins over info and gets the context.
    TEvalHooks both = hooks;
    int context = 7;
    both.infocontext = &context;
    // The copied info hook is still set and would answer Ann; the result NAME7 shows that infox
    // was asked instead.
    both.infox = [](const QString& identifier, void* c) {
        return identifier + QString::number(*static_cast<int*>(c));
    };
    EXPECT_EQ(valueOf(QStringLiteral("NAME"), both), QStringLiteral("NAME7"));
}

// One parse serves four evaluations, and the second round shows that nothing of the other record
// lingers. Bob's 9 must be compared as a number: as texts, "9" >= "18" would be true and give
// adult.
TEST_F(Evaluator, ATreeIsEvaluatedAgainAndAgainWithOtherHooks)
{
    TParserTree tree(QStringLiteral("IF(VALUE(AGE) >= 18, \"adult\", \"child\") & \" \" & NAME"));
    const char* expected[] = {"adult Ann", "child Bob"};
    const QHash<QString, QString> records[] = {{{"AGE", "40"}, {"NAME", "Ann"}},
                                               {{"AGE", "9"}, {"NAME", "Bob"}}};
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 2; ++i) {
            tree.Evaluate(test::fieldHooks(records[i]));
            EXPECT_EQ(tree.GetValueStr(), QString::fromUtf8(expected[i]));
        }
    }
    // The hooks passed in were temporaries, so the tree must not keep a pointer to them after
    // Evaluate.
    EXPECT_EQ(tree.Hooks(), nullptr);
}

// Evaluating again must neither clear the parser's message nor replace it with another.
TEST_F(Evaluator, AFailedParseKeepsItsError)
{
    TParserTree tree(QStringLiteral("1 +"));
    tree.Evaluate();
    EXPECT_EQ(tree.GetValueStr(), QStringLiteral("#ERROR operator or operand missing"));
    tree.Evaluate();
    EXPECT_EQ(tree.GetValueStr(), QStringLiteral("#ERROR operator or operand missing"));
}

TEST_F(Evaluator, DamagedTree)
{
    TParserTree tree(QStringLiteral("1 + 2"));
    // Takes away the right operand by hand, a state the parser would report as a syntax error.
    tree.right.reset();
    tree.Evaluate();
    EXPECT_EQ(tree.GetValueStr(), QStringLiteral("#ERROR Parser tree damaged!"));
}

// A conversion that is impossible leaves the value as it was and raises no error: "1,5" and "yes"
// remain texts. Null and error values keep their type whatever is asked for, and an empty text
// becomes 0.
TEST_F(Evaluator, Conversions)
{
    struct Case {
        TValueType from;
        const char* text;
        long double number;
        bool boolean;
        TValueType to;
        TValueType resultType;
        const char* resultText;
    } cases[] = {
        {vtNull, "", 0, false, vtNumeric, vtNull, ""},
        {vtNumeric, "", 2.5L, false, vtString, vtString, "2.5"},
        {vtNumeric, "", 0, false, vtBoolean, vtBoolean, "FALSE"},
        {vtNumeric, "", -3, false, vtBoolean, vtBoolean, "TRUE"},
        {vtString, "", 0, false, vtNumeric, vtNumeric, "0"},
        {vtString, " -1.5e2 ", 0, false, vtNumeric, vtNumeric, "-150"},
        {vtString, "1,5", 0, false, vtNumeric, vtString, "1,5"},
        {vtString, "true", 0, false, vtBoolean, vtBoolean, "TRUE"},
        {vtString, "yes", 0, false, vtBoolean, vtString, "yes"},
        {vtBoolean, "", 0, true, vtNumeric, vtNumeric, "1"},
        {vtBoolean, "", 0, false, vtString, vtString, "FALSE"},
        {vtError, "bad", 0, false, vtNumeric, vtError, "#ERROR bad"},
    };
    for (const Case& c : cases) {
        TParserTree node;
        // The node is filled by hand without a parse. The type decides which of the three value
        // fields counts.
        node.value_type = c.from;
        node.value_string = QString::fromUtf8(c.text);
        node.value_numeric = c.number;
        node.value_boolean = c.boolean;
        node.TryToConvert(c.to);
        EXPECT_EQ(node.value_type, c.resultType) << c.text;
        EXPECT_EQ(node.GetValueStr(), QString::fromUtf8(c.resultText)) << c.text;
    }
}

// A text constant that took part in arithmetic is a number afterwards.
TEST_F(Evaluator, ConversionsStayInTheNode)
{
    TParserTree tree(QStringLiteral("\"5\" + 1"));
    tree.Evaluate();
    EXPECT_EQ(tree.left->value_type, vtNumeric);
    // The code is written from the nodes, so the converted constant comes out without its quotes.
    EXPECT_EQ(tree.GetCode(), QStringLiteral("5 + 1\r\n"));
}

} // namespace
} // namespace tuvo
