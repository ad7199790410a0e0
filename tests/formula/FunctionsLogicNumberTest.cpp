/*
 * Checks the built-in logic, information and number functions and the hook for functions that are
 * not built in. Nearly all cases are rows of formula and expected text, run through expectValues,
 * so a table shows both results and exact error messages. Where a result is random, the tests read
 * value_numeric from the tree and check its range.
 */
#include "tests/formula/FormulaTestSupport.h"

#include "formula/Functions.h"

#include <cmath>

namespace tuvo {
namespace {

using test::expectValues;
using test::valueOf;

class LogicAndNumberFunctions : public test::TuvoTest {};

// Parameters are checked from left to right. MOD("x", NAME) complains about its first parameter
// before NAME matters, whereas MOD(1, NAME) passes on the error of the unknown variable. 7/0 is
// null and so does not count as a number. Names in messages are in capitals, however they were
// typed.
TEST_F(LogicAndNumberFunctions, CountAndTypeChecks)
{
    expectValues({
        {"AND()", "#ERROR AND() requires at least one parameter"},
        {"PI(1)", "#ERROR PI() does not require parameters"},
        {"ABS()", "#ERROR ABS() requires exactly one parameter"},
        {"MOD(1)", "#ERROR MOD() requires exactly 2 parameters"},
        {"CHOOSE(1)", "#ERROR CHOOSE() requires at least 2 parameters"},
        {"OR(\"yes\")", "#ERROR OR() requires parameter 1 to be a logical value"},
        {"ABS(\"x\")", "#ERROR ABS() requires parameter 1 to be a numeric value"},
        {"ABS(7/0)", "#ERROR ABS() requires parameter 1 to be a numeric value"},
        {"MOD(\"x\", NAME)", "#ERROR MOD() requires parameter 1 to be a numeric value"},
        {"MOD(1, NAME)", "#ERROR unknown variable: NAME"},
        {"ABS(NAME)", "#ERROR unknown variable: NAME"},
        {"WEEKNUM(1)", "#ERROR function WEEKNUM() unknown"},
        {"weeknum(1)", "#ERROR function WEEKNUM() unknown"},
    });
}

// The hook is asked for functions that are not built in and can use the same parameter checks as
// the built-in ones. A name it does not handle, such as OTHER(), gives an empty value and no error
// as long as a hook is set.
TEST_F(LogicAndNumberFunctions, PerformHookAndItsChecks)
{
    TEvalHooks hooks;
    hooks.perform = [](TParserTree& node) {
        if (node.FuncName() == QLatin1String("TWICE")) {
            // The count has to be checked first: P0() is used only when there is one parameter and
            // it is numeric. A failed check has already set the error, so the hook simply returns.
            if (node.CheckParamCt(1) && node.CheckParamType(0, vtNumeric))
                node.NumericResult(node.P0()->value_numeric * 2);
        } else if (node.FuncName() == QLatin1String("ATMOST2")) {
            node.CheckParamCtMax(2);
        } else if (node.FuncName() == QLatin1String("ATMOST1")) {
            // A limit of one has its own wording, which is why both limits are tested.
            node.CheckParamCtMax(1);
        } else if (node.FuncName() == QLatin1String("THROWS")) {
            // An exception from the hook does not leave the evaluation. It becomes the general
            // message, without the exception's own text.
            throw std::runtime_error("hook failed");
        } else if (node.FuncName() == QLatin1String("HUGE")) {
            // An infinite result is turned into an error and not shown as a value.
            node.NumericResult(INFINITY);
        }
    };
    expectValues(
        {
            {"TWICE(21)", "42"},
            {"TWICE(\"a\")", "#ERROR TWICE() requires parameter 1 to be a numeric value"},
            {"ATMOST2(1,2,3)", "#ERROR ATMOST2() does not allow more than 2 parameters"},
            {"ATMOST1(1,2)", "#ERROR ATMOST1() only allows a maximum of one parameter"},
            {"THROWS()", "#ERROR function THROWS() could not be calculated."},
            {"HUGE()", "#ERROR function HUGE() could not be calculated."},
            {"OTHER()", ""},
        },
        hooks);
}

// IF and CHOOSE evaluate only the branch they take: IF(TRUE, 1, X) is 1 although X is unknown, and
// IF(TRUE, X, 2) fails. A missing else branch gives an empty value, and a fourth parameter of IF
// is ignored. CHOOSE cuts its index, so 2.9 takes the second value, and accepts 1 up to the number
// of values.
TEST_F(LogicAndNumberFunctions, Logic)
{
    expectValues({
        {"AND(1, TRUE, \"true\")", "TRUE"},
        {"AND(1, 0)", "FALSE"},
        {"OR(1, 0)", "TRUE"},
        {"OR(0, FALSE)", "FALSE"},
        {"NOT(0)", "TRUE"},
        {"TRUE()", "TRUE"},
        {"FALSE()", "FALSE"},
        {"IF(1 > 2, 5)", ""},
        {"IF(TRUE, 1/0)", ""},
        {"IF(TRUE, 1, X)", "1"},
        {"IF(FALSE, X, 2)", "2"},
        {"IF(TRUE, X, 2)", "#ERROR unknown variable: X"},
        {"IIF(\"FALSE\", 1, \"no\")", "no"},
        {"IF(TRUE, 1, 2, X)", "1"},
        {"IF(\"x\", 1, 2)", "#ERROR IF() requires parameter 1 to be a logical value"},
        {"CHOOSE(2, \"a\", 3)", "3"},
        {"CHOOSE(2.9, \"a\", \"b\")", "b"},
        {"CHOOSE(3, \"a\", \"b\")", "#ERROR first parameter of CHOOSE needs to be within 1 and 2"},
        {"CHOOSE(0, \"a\", \"b\")", "#ERROR first parameter of CHOOSE needs to be within 1 and 2"},
        {"CHOOSE(1, \"a\", X)", "a"},
    });
    // The chosen branch is evaluated with the same hooks as the whole formula.
    EXPECT_EQ(valueOf(QStringLiteral("CHOOSE(2, \"a\", NAME)"), test::fieldHooks({{"NAME", "Ann"}})),
              QStringLiteral("Ann"));
}

// TYPE and ISERROR take an error as a value to look at, so TYPE(X) is 16, while N and T pass the
// error on. The type checks do not convert: "5" is a text for ISNUMBER until VALUE() has made it a
// number. A null value has type 0 and stays empty in N.
TEST_F(LogicAndNumberFunctions, Information)
{
    expectValues({
        {"TYPE(1+1)", "1"},
        {"TYPE(\"a\")", "2"},
        {"TYPE(TRUE)", "4"},
        {"TYPE(1/0)", "0"},
        {"TYPE(X)", "16"},
        {"ISNUMBER(\"5\")", "FALSE"},
        {"ISNUMBER(VALUE(\"5\"))", "TRUE"},
        {"ISTEXT(\"5\")", "TRUE"},
        {"ISLOGICAL(1 = 1)", "TRUE"},
        {"ISERROR(X)", "TRUE"},
        {"ISERROR(1)", "FALSE"},
        {"N(\"abc\")", "0"},
        {"N(\" 12 \")", "12"},
        {"N(TRUE)", "1"},
        {"N(X)", "#ERROR unknown variable: X"},
        {"N(1/0)", ""},
        {"T(1/4)", "0.25"},
        {"T(FALSE)", "FALSE"},
        {"T(X)", "#ERROR unknown variable: X"},
        {"INFO(\"NUMFILE\")", "1"},
        {"INFO(\"osversion\")", "Windows"},
        {"INFO(\"origin\")", "$A:$A$1"},
        {"INFO(\"recalc\")", "Automatic"},
        {"INFO(\"release\")", "11.0"},
        {"INFO(\"system\")", "pcdos"},
        {"INFO(\"nothing\")", ""},
        {"INFO(\"totmem\") > 0", "TRUE"},
        {"INFO(\"memavail\") <= INFO(\"totmem\")", "TRUE"},
    });
    // A field's answer is a text, so the type is 2 even though 1900 looks like a number.
    EXPECT_EQ(valueOf(QStringLiteral("TYPE(BIRT.DATE)"), test::fieldHooks({{"BIRT.DATE", "1900"}})),
              QStringLiteral("2"));
}

// A parameter outside a function's domain gets that function's own message, an infinite result the
// general one: ATANH(1) passes the range check but has no finite value. FACT and FACTDOUBLE cut
// fractions first, so 3.7 gives 3! = 6 and 6.5 gives 6*4*2 = 48. EVEN and ODD move away from zero,
// -1.5 to -2 and -3, but leave 0 alone. INT goes down to -3 where TRUNC cuts -2.5 to -2.
TEST_F(LogicAndNumberFunctions, OneNumber)
{
    expectValues({
        {"ABS(-2)", "2"},
        {"ACOS(2)", "#ERROR acos() is defined only between -1 and 1"},
        {"ASIN(-1.5)", "#ERROR asin() is defined only between -1 and 1"},
        {"ACOS(1)", "0"},
        {"ACOSH(0.5)", "#ERROR acosh() is defined only for values >=1"},
        {"ACOSH(1)", "0"},
        {"ATANH(2)", "#ERROR atanh() is defined only between -1 and 1"},
        {"ATANH(1)", "#ERROR function ATANH() could not be calculated."},
        {"ATANH(0)", "0"},
        {"ASINH(0) + ATAN(0) + SIN(0) + SINH(0) + TAN(0) + TANH(0)", "0"},
        {"COS(0) + COSH(0) + EXP(0)", "3"},
        {"EXP(100000)", "#ERROR function EXP() could not be calculated."},
        {"DEGREES(PI())", "180"},
        {"RADIANS(180)", "3.14159265358979"},
        {"INT(-2.5)", "-3"},
        {"TRUNC(-2.5)", "-2"},
        {"SIGN(-0.1)", "-1"},
        {"SIGN(0)", "0"},
        {"LN(0)", "#ERROR ln() requires its parameter to be >0"},
        {"LN(1)", "0"},
        {"LOG10(-1)", "#ERROR log10() requires its parameter to be >0"},
        {"LOG10(1000)", "3"},
        {"SQRT(-1)", "#ERROR sqrt() requires its parameter to be positive"},
        {"SQRT(16)", "4"},
        {"SQRTPI(-1)", "#ERROR sqrtpi() requires its parameter to be positive"},
        {"SQRTPI(1)", "1.77245385090552"},
        {"FACT(-1)", "#ERROR fact() requires its parameter to be >= 0"},
        {"FACT(0)", "1"},
        {"FACT(1.9)", "1"},
        {"FACT(3.7)", "6"},
        {"FACT(20)", "2.43290200817664E18"},
        {"FACT(2000)", "#ERROR function FACT() could not be calculated."},
        {"FACT(VALUE(\"1E300\"))", "#ERROR function FACT() could not be calculated."},
        {"FACTDOUBLE(-1)", "#ERROR factdouble() requires its parameter to be >= 0"},
        {"FACTDOUBLE(7)", "105"},
        {"FACTDOUBLE(6.5)", "48"},
        {"FACTDOUBLE(VALUE(\"1E300\"))", "#ERROR function FACTDOUBLE() could not be calculated."},
        {"EVEN(-1.5)", "-2"},
        {"EVEN(0)", "0"},
        {"EVEN(3)", "4"},
        {"ODD(0)", "0"},
        {"ODD(2)", "3"},
        {"ODD(-1.5)", "-3"},
        {"ODD(1)", "1"},
        {"ISODD(-3)", "TRUE"},
        {"ISEVEN(-3)", "FALSE"},
        {"ISEVEN(2.9)", "TRUE"},
    });
}

// MOD takes the sign of the divisor: -7 by 3 leaves 2, and 7 by -3 leaves -2. QUOTIENT cuts toward
// zero, so -7 by 2 is -3. ATAN2 takes x before y, which makes ATAN2(-1, 0) equal to pi. LOG uses
// base 10 when no base is given. COMBIN and GCD cut fractions first: 12.7 and 18.2 count as 12 and
// 18, with divisor 6. The sign messages of GCD and LCM number the parameters from 0, unlike the
// type checks, which start at 1.
TEST_F(LogicAndNumberFunctions, SeveralNumbers)
{
    expectValues({
        {"ATAN2(0, 0)", "#ERROR atan2() needs at least one parameter <>0"},
        {"ATAN2(1, 1)", "0.785398163397448"},
        {"ATAN2(-1, 0)", "3.14159265358979"},
        {"CEILING(2.5, 1)", "3"},
        {"CEILING(-2.5, 2)", "-4"},
        {"CEILING(1, 0)", "#ERROR function CEILING() could not be calculated."},
        {"FLOOR(-2.5, -1)", "-3"},
        {"FLOOR(2.5, -1)", "#ERROR floor() requires both parameters to have the same sign"},
        {"FLOOR(0, -1)", "0"},
        {"FLOOR(7, 2)", "6"},
        {"MOD(-7, 3)", "2"},
        {"MOD(7, -3)", "-2"},
        {"MOD(7, 0)", "#ERROR mod() requires the second parameter to be <>0"},
        {"QUOTIENT(-7, 2)", "-3"},
        {"QUOTIENT(7, -2)", "-3"},
        {"QUOTIENT(7, 2)", "3"},
        {"QUOTIENT(7, 0)", "#ERROR quotient() requires the second parameter to be <>0"},
        {"POWER(0, 0)", "1"},
        {"POWER(2, 10)", "1024"},
        {"POWER(2, -2)", "0.25"},
        {"POWER(0, -1)", "#ERROR function POWER() could not be calculated."},
        {"POWER(-8, 1/3)", "#ERROR function POWER() could not be calculated."},
        {"POWER(-2, 3)", "-8"},
        {"POWER(10, 5000)", "#ERROR function POWER() could not be calculated."},
        {"LOG(0)", "#ERROR log() requires both parameters to be >0"},
        {"LOG(8, -2)", "#ERROR log() requires both parameters to be >0"},
        {"LOG(8, 2)", "3"},
        {"LOG(100)", "2"},
        {"LOG(8, 1)", "#ERROR function LOG() could not be calculated."},
        {"LOG(8, 2, 3)", "#ERROR log() requires one or two parameters"},
        {"LOG()", "#ERROR LOG() requires at least one parameter"},
        {"COMBIN(5, 2)", "10"},
        {"COMBIN(5.9, 2.9)", "10"},
        {"COMBIN(-1, 2)", "#ERROR combin() requires the first parameter to be >=0"},
        {"COMBIN(5, -2)", "#ERROR combin() requires the second parameter to be >=0"},
        {"COMBIN(2, 5)", "#ERROR combin() requires second parameter >= first parameter"},
        {"COMBIN(3000, 1)", "#ERROR function COMBIN() could not be calculated."},
        {"GCD(12, -4)", "#ERROR gcd() requires parameter 1 to be >=0"},
        {"GCD(-12, -4)", "#ERROR gcd() requires parameter 0 to be >=0"},
        {"GCD(12, 18, 8)", "2"},
        {"GCD(0, 5)", "5"},
        {"GCD(12.7, 18.2)", "6"},
        {"LCM(4, 6)", "12"},
        {"LCM(4, 0)", "0"},
        {"LCM(0, 0)", "#ERROR function LCM() could not be calculated."},
        {"LCM(1, -1)", "#ERROR lcm() requires parameter 1 to be >=0"},
        {"MAX(1, 5, 3)", "5"},
        {"MIN(4, -2, 3)", "-2"},
        {"SUM(1, 2, \"3\", TRUE)", "7"},
        {"PRODUCT(2, 3, 4)", "24"},
        {"SUM()", "#ERROR SUM() requires at least one parameter"},
        {"PI()", "3.14159265358979"},
        {"RANDBETWEEN(5, 5)", "5"},
        {"RANDBETWEEN(9, 3)", "9"},
    });
}

// Repeats the draw fifty times, since a single one could fall inside the range by chance.
TEST_F(LogicAndNumberFunctions, Random)
{
    for (int i = 0; i < 50; ++i) {
        TParserTree r(QStringLiteral("RAND()"));
        r.Evaluate();
        EXPECT_GE(r.value_numeric, 0);
        // RAND may return 0 but never reaches 1.
        EXPECT_LT(r.value_numeric, 1);
        TParserTree b(QStringLiteral("RANDBETWEEN(-2.5, 3.5)"));
        b.Evaluate();
        // Both limits are rounded down before the draw: -2.5 becomes -3 and 3.5 becomes 3.
        EXPECT_GE(b.value_numeric, -3);
        EXPECT_LE(b.value_numeric, 3);
        // Equal to its own floor means that the result is a whole number.
        EXPECT_EQ(b.value_numeric, std::floor(b.value_numeric));
    }
}

TEST_F(LogicAndNumberFunctions, Rounding)
{
    expectValues({
        {"ROUND(2.5, 0)", "3"},
        {"ROUND(-2.5, 0)", "-3"},
        {"ROUND(1234, -2)", "1200"},
        {"ROUND(1.2345, 2.5)", "1.23"},
        {"ROUND(1.2355, 3.5)", "1.2355"},
        {"ROUND(0.125, 2)", "0.13"},
        {"ROUND(5, 5000)", "5"},
        {"ROUND(5, -5000)", "0"},
        {"ROUNDDOWN(2.7, 0)", "2"},
        {"ROUNDUP(2.2, 0)", "3"},
        {"ROUNDDOWN(-2.7, 0)", "-2"},
        {"ROUNDUP(-2.2, 0)", "-3"},
        {"ROUNDDOWN(1.99, 1.9)", "1.9"},
        {"ROUNDUP(1234, -2)", "1300"},
    });
}

// Guards the size of the four function tables together. Adding or removing a name in one of them
// means changing the number here.
TEST_F(LogicAndNumberFunctions, NinetyNineBuiltInNames)
{
    int names = 0;
    for (auto family : {logicFunctions(), numberFunctions(), textFunctions(), dateFunctions()})
        names += int(family.size());
    EXPECT_EQ(names, 99); // IF and IIF count as two names of one function
    EXPECT_TRUE(IsBuiltinFunction(QStringLiteral("IIF")));
    // WEEKNUM is deliberately absent from the tables, which agrees with the unknown function
    // message expected above.
    EXPECT_FALSE(IsBuiltinFunction(QStringLiteral("WEEKNUM")));
}

} // namespace
} // namespace tuvo
