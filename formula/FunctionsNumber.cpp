// Numeric and rounding functions.
#include "formula/Functions.h"

#include <QRandomGenerator>

#include <cmath>

namespace tuvo {

using namespace functions;

namespace {

// The L suffix matters: without it the literal would be rounded to double before it is stored.
constexpr long double kPi = 3.1415926535897932385L;

// Puts the sign back after a computation on the absolute value, as in rounding, EVEN and CEILING.
// Zero gives 0, which makes such a product 0 as well.
long double sign(long double x)
{
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

// A function of one number with an optional range check that returns its message.
template <typename Compute, typename Check> void oneNumber(TParserTree& t, Compute compute, Check check)
{
    long double x = 0;
    if (!t.CheckParamCt(1) || !numbers(t, 0, 0, &x))
        return;
    // An empty text means that x is acceptable. The check runs before compute, so compute never
    // sees a value that the check refuses.
    const QString problem = check(x);
    if (!problem.isEmpty()) {
        t.RangeError(problem);
        return;
    }
    t.NumericResult(compute(x));
}

// For functions defined for every number: the check passed on always gives an empty text.
template <typename Compute> void oneNumber(TParserTree& t, Compute compute)
{
    oneNumber(t, compute, [](long double) { return QString(); });
}

// Two numbers, exactly.
bool twoNumbers(TParserTree& t, long double* xy)
{
    // The count is tested first, so xy needs room for two values and no more.
    return t.CheckParamCt(2) && numbers(t, 0, 1, xy);
}

// One or more numbers.
bool allNumbers(TParserTree& t, std::vector<long double>* values)
{
    // With at least one parameter required, the list is never empty after success. MAX, MIN and
    // gcdLcm rely on that when they read an element without a test.
    if (!t.CheckParamCtMin(1))
        return false;
    values->resize(size_t(t.ParameterCount()));
    return numbers(t, 0, t.ParameterCount() - 1, values->data());
}

// Products that overflow stop early: a factorial of a large number is no result.
long double stepProduct(TParserTree& t, long double start, long double x, long double step)
{
    // Multiplies start, start + step and so on up to x. When x is below start the loop doesn't run
    // and the product is 1, which gives FACT(0) and FACT(1) their value.
    long double product = 1;
    for (long double j = start; j <= x; j += step) {
        product *= j;
        // Leaving here bounds the work: a huge x ends once the product overflows, not after x
        // steps. The 0 returned is no result, so callers must look at value_type before using it.
        if (!std::isfinite(product)) {
            t.CouldNotCalculate(t.FuncName());
            return 0;
        }
    }
    return product;
}

// A fraction needs no truncation, because the loop stops at the last whole number not above x: for
// 4.7 it multiplies 2, 3 and 4 to 24.
void fnFact(TParserTree& t)
{
    long double x = 0;
    if (!t.CheckParamCt(1) || !numbers(t, 0, 0, &x))
        return;
    if (x < 0) {
        t.RangeError(QStringLiteral("fact() requires its parameter to be >= 0"));
        return;
    }
    const long double product = stepProduct(t, 2, x, 1);
    // The error set by stepProduct must stay in the node, so a result is stored only when there is
    // none.
    if (t.value_type != vtError)
        t.NumericResult(product);
}

// Multiplies every second number, ending at x: 7 gives 1 * 3 * 5 * 7 = 105 and 6 gives 2 * 4 * 6 =
// 48.
void fnFactDouble(TParserTree& t)
{
    long double x = 0;
    if (!t.CheckParamCt(1) || !numbers(t, 0, 0, &x))
        return;
    if (x < 0) {
        t.RangeError(QStringLiteral("factdouble() requires its parameter to be >= 0"));
        return;
    }
    // The parity of the whole part decides the start, so that steps of 2 land on that whole part.
    // Zero counts as even, and its product stays 1.
    const bool odd = std::fmod(std::floor(x), 2) != 0;
    const long double product = stepProduct(t, odd ? 1 : 2, x, 2);
    if (t.value_type != vtError)
        t.NumericResult(product);
}

// Computes n! / (k! * (n-k)!): COMBIN(5, 2) is 120 / (2 * 6) = 10. Each factorial has to be finite
// on its own, otherwise the call ends as could not calculate.
void fnCombin(TParserTree& t)
{
    long double v[2];
    if (!twoNumbers(t, v))
        return;
    const long double n = std::trunc(v[0]);
    const long double k = std::trunc(v[1]);
    if (n < 0)
        return t.RangeError(QStringLiteral("combin() requires the first parameter to be >=0"));
    if (k < 0)
        return t.RangeError(QStringLiteral("combin() requires the second parameter to be >=0"));
    if (n < k)
        return t.RangeError(QStringLiteral("combin() requires second parameter >= first parameter"));
    const long double nf = stepProduct(t, 2, n, 1);
    // Once a product has failed, the remaining ones are skipped and the error in the node is kept.
    const long double kf = t.value_type == vtError ? 0 : stepProduct(t, 2, k, 1);
    const long double rest = t.value_type == vtError ? 0 : stepProduct(t, 2, n - k, 1);
    if (t.value_type != vtError)
        t.NumericResult(nf / (kf * rest));
}

// Euclid's method: 12 and 18 go through (18, 12) and (12, 6) to (6, 0), so the result is 6. When
// one value is 0 the result is the other, and two zeros give 0.
long double gcd(long double a, long double b)
{
    a = std::fabs(a);
    b = std::fabs(b);
    while (b != 0) {
        const long double r = std::fmod(a, b);
        a = b;
        b = r;
    }
    return a;
}

// Folds the parameters from left to right, each step combining the result so far with the next
// value. A single parameter comes back truncated.
void gcdLcm(TParserTree& t, bool isGcd)
{
    std::vector<long double> values;
    if (!allNumbers(t, &values))
        return;
    // The sign is tested on the values as given, before truncation, so -0.5 is refused although it
    // would become 0.
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] < 0) {
            return t.RangeError(QStringLiteral("%1() requires parameter %2 to be >=0")
                                    .arg(isGcd ? QLatin1String("gcd") : QLatin1String("lcm"))
                                    .arg(i));
        }
    }
    long double result = std::trunc(values[0]);
    for (size_t i = 1; i < values.size(); ++i) {
        const long double p = std::trunc(values[i]);
        if (isGcd) {
            result = gcd(result, p);
        } else {
            // Two zeros have the divisor 0, and the line below would divide by it. A single zero
            // is fine: it makes the multiple 0.
            if (result == 0 && p == 0)
                return t.CouldNotCalculate(t.FuncName());
            // For 4 and 6 this is 4 * 6 / 2 = 12. A third value is then combined with 12.
            result = result * p / gcd(p, result);
        }
    }
    t.NumericResult(result);
}

void fnLog(TParserTree& t)
{
    if (!t.CheckParamCtMin(1))
        return;
    // Besides giving the message, this limit keeps numbers() from writing past the two elements of
    // v.
    if (t.ParameterCount() > 2)
        return t.RangeError(QStringLiteral("log() requires one or two parameters"));
    // The 10 is the base when only one parameter is given, because numbers() fills just as many
    // elements as there are parameters: LOG(100) is 2 and LOG(8, 2) is 3.
    long double v[2] = {0, 10};
    if (!numbers(t, 0, t.ParameterCount() - 1, v))
        return;
    if (v[0] <= 0 || v[1] <= 0)
        return t.RangeError(QStringLiteral("log() requires both parameters to be >0"));
    // The logarithm of 1 is 0, so base 1 would divide by zero.
    if (v[1] == 1)
        return t.CouldNotCalculate(t.FuncName());
    t.NumericResult(std::log(v[0]) / std::log(v[1]));
}

void fnPower(TParserTree& t)
{
    long double v[2];
    if (!twoNumbers(t, v))
        return;
    const long double x = v[0];
    const long double y = v[1];
    // Zero to a negative power would be a division by zero, and a negative number to a fractional
    // power has no real value. A negative x with a whole y goes on: POWER(-2, 3) is -8.
    if ((x == 0 && y < 0) || (x < 0 && y != std::trunc(y)))
        return t.CouldNotCalculate(t.FuncName());
    // Zero to the power of zero is settled here as 1 and never reaches formulaPower.
    t.NumericResult(x == 0 && y == 0 ? 1 : formulaPower(x, y));
}

// Kind 0 rounds halves away from zero, kind 1 cuts toward zero, and any other kind rounds away
// from zero.
void rounding(TParserTree& t, int kind)
{
    long double v[2];
    if (!twoNumbers(t, v))
        return;
    const long double x = v[0];
    long double digits = 0;
    // The digit count must be whole too, and it is rounded in the spirit of each kind: 1.5 digits
    // become 1 for ROUNDDOWN and 2 for ROUNDUP.
    switch (kind) {
    case 0:
        digits = std::nearbyint(v[1]);
        break;
    case 1:
        digits = std::floor(v[1]);
        break;
    default:
        digits = std::ceil(v[1]);
        break;
    }
    // Digits beyond what the number type can hold change nothing (or round to 0).
    digits = std::clamp(digits, -4900.0L, 4900.0L);
    // Scaling by a whole power of ten in both directions keeps 10^-d (not exact in binary)
    // out of the computation.
    const long double power = std::pow(10.0L, std::fabs(digits));
    // Moves the last digit to keep in front of the decimal point, and down moves it back. For
    // ROUND(1234, -2) the power is 100: 1234 / 100 = 12.34, rounded to 12, times 100 is 1200.
    auto up = [&](long double v) { return digits >= 0 ? v * power : v / power; };
    auto down = [&](long double v) { return digits >= 0 ? v / power : v * power; };
    const long double scaled = up(x);
    long double result = x; // more digits than the number has: the number itself
    // A large number with many digits can overflow in the scaling; then x is kept as it is.
    if (std::isfinite(scaled)) {
        switch (kind) {
        case 0:
            // Adding the half on the side of the sign makes the rounding symmetric: 2.5 becomes 3
            // and -2.5 becomes -3.
            result = down(x >= 0 ? std::trunc(scaled + 0.5L) : std::trunc(scaled - 0.5L));
            break;
        case 1:
            // Works on the absolute value and restores the sign: -1.29 to one digit goes through
            // 12.9 and 12 to -1.2.
            result = sign(x) * down(std::trunc(std::fabs(scaled)));
            break;
        default:
            // The same with rounding up: -1.21 to one digit goes through 12.1 and 13 to -1.3.
            result = sign(x) * down(std::ceil(std::fabs(scaled)));
            break;
        }
    }
    t.NumericResult(result);
}

// Both ends are rounded down and both can be drawn: for 1.5 and 3.9 the bottom is 1 and the span
// 2, so the result is 1, 2 or 3.
void fnRandBetween(TParserTree& t)
{
    long double v[2];
    if (!twoNumbers(t, v))
        return;
    const long double bottom = std::floor(v[0]);
    const long double span = std::floor(v[1]) - bottom;
    // When the upper end isn't above the lower one there is nothing to draw, and the bottom is
    // returned without an error.
    if (span <= 0)
        return t.NumericResult(bottom);
    long double offset = 0;
    // The bound is exclusive, hence the + 1, which lets the upper end itself come up. Wider spans
    // are scaled from a random fraction instead.
    if (span < 4294967295.0L)
        offset = QRandomGenerator::global()->bounded(quint64(span) + 1);
    else
        offset = std::floor(QRandomGenerator::global()->generateDouble() * (span + 1));
    // The scaled product can round up to span + 1, so the minimum keeps the result from passing
    // the upper end.
    t.NumericResult(bottom + std::min(offset, span));
}

// The range check for oneNumber. Both bounds are themselves allowed, and the empty text stands for
// no problem.
QString outside(long double x, long double low, long double high, const char* message)
{
    return x < low || x > high ? QLatin1String(message) : QString();
}

const TBuiltinFunction numberTable[] = {
    {"ABS", [](TParserTree& t) { oneNumber(t, [](long double x) { return std::fabs(x); }); }},
    {"ACOS",
     [](TParserTree& t) {
         // The first lambda computes and the second checks; oneNumber calls them in the opposite
         // order.
         oneNumber(
             t, [](long double x) { return std::acos(x); },
             [](long double x) { return outside(x, -1, 1, "acos() is defined only between -1 and 1"); });
     }},
    {"ASIN",
     [](TParserTree& t) {
         oneNumber(
             t, [](long double x) { return std::asin(x); },
             [](long double x) { return outside(x, -1, 1, "asin() is defined only between -1 and 1"); });
     }},
    {"ACOSH",
     [](TParserTree& t) {
         oneNumber(
             t, [](long double x) { return std::acosh(x); },
             [](long double x) {
                 // This range is open at the top, so the two-sided helper outside doesn't fit.
                 return x < 1 ? QStringLiteral("acosh() is defined only for values >=1") : QString();
             });
     }},
    {"ASINH", [](TParserTree& t) { oneNumber(t, [](long double x) { return std::asinh(x); }); }},
    {"ATAN", [](TParserTree& t) { oneNumber(t, [](long double x) { return std::atan(x); }); }},
    {"ATANH",
     [](TParserTree& t) {
         oneNumber(
             t, [](long double x) { return std::atanh(x); },
             [](long double x) { return outside(x, -1, 1, "atanh() is defined only between -1 and 1"); });
     }},
    {"COS", [](TParserTree& t) { oneNumber(t, [](long double x) { return std::cos(x); }); }},
    {"COSH", [](TParserTree& t) { oneNumber(t, [](long double x) { return std::cosh(x); }); }},
    {"SIN", [](TParserTree& t) { oneNumber(t, [](long double x) { return std::sin(x); }); }},
    {"SINH", [](TParserTree& t) { oneNumber(t, [](long double x) { return std::sinh(x); }); }},
    {"TAN", [](TParserTree& t) { oneNumber(t, [](long double x) { return std::tan(x); }); }},
    {"TANH", [](TParserTree& t) { oneNumber(t, [](long double x) { return std::tanh(x); }); }},
    {"EXP", [](TParserTree& t) { oneNumber(t, [](long double x) { return std::exp(x); }); }},
    {"DEGREES",
     [](TParserTree& t) { oneNumber(t, [](long double x) { return x * 57.295779513082320877L; }); }},
    {"RADIANS",
     [](TParserTree& t) { oneNumber(t, [](long double x) { return x * 0.017453292519943295769L; }); }},
    {"INT", [](TParserTree& t) { oneNumber(t, [](long double x) { return std::floor(x); }); }},
    {"TRUNC", [](TParserTree& t) { oneNumber(t, [](long double x) { return std::trunc(x); }); }},
    {"SIGN", [](TParserTree& t) { oneNumber(t, sign); }},
    {"LN",
     [](TParserTree& t) {
         oneNumber(
             t, [](long double x) { return std::log(x); },
             [](long double x) {
                 return x <= 0 ? QStringLiteral("ln() requires its parameter to be >0") : QString();
             });
     }},
    {"LOG10",
     [](TParserTree& t) {
         oneNumber(
             t, [](long double x) { return std::log10(x); },
             [](long double x) {
                 return x <= 0 ? QStringLiteral("log10() requires its parameter to be >0") : QString();
             });
     }},
    {"SQRT",
     [](TParserTree& t) {
         oneNumber(
             t, [](long double x) { return std::sqrt(x); },
             [](long double x) {
                 return x < 0 ? QStringLiteral("sqrt() requires its parameter to be positive") : QString();
             });
     }},
    {"SQRTPI",
     [](TParserTree& t) {
         oneNumber(
             t, [](long double x) { return std::sqrt(x * kPi); },
             [](long double x) {
                 return x < 0 ? QStringLiteral("sqrtpi() requires its parameter to be positive") : QString();
             });
     }},
    {"FACT", fnFact},
    {"FACTDOUBLE", fnFactDouble},
    {"EVEN",
     [](TParserTree& t) {
         // Rounds away from zero to a multiple of 2: for -3, ceil(1.5) is 2, which gives -4. An
         // even number stays as it is.
         oneNumber(t, [](long double x) { return sign(x) * 2 * std::ceil(std::fabs(x) / 2); });
     }},
    {"ODD",
     [](TParserTree& t) {
         oneNumber(t, [](long double x) {
             // c is the first even number not below |x|. The odd number under it is taken if it
             // still reaches |x|, otherwise the one above: 2.5 has c = 4 and gives 3, while 1.5
             // has c = 2, where 1 is too small, and also gives 3.
             const long double c = 2 * std::ceil(std::fabs(x) / 2);
             return sign(x) * (c - 1 >= std::fabs(x) ? c - 1 : c + 1);
         });
     }},
    {"ISEVEN",
     [](TParserTree& t) {
         long double x = 0;
         // The fraction is cut off first, so 2.9 counts as 2 and is even.
         if (t.CheckParamCt(1) && numbers(t, 0, 0, &x))
             t.BooleanResult(std::fmod(std::trunc(x), 2) == 0);
     }},
    {"ISODD",
     [](TParserTree& t) {
         long double x = 0;
         // Must compare with 0 and not with 1, because fmod keeps the sign: for -3 the remainder
         // is -1.
         if (t.CheckParamCt(1) && numbers(t, 0, 0, &x))
             t.BooleanResult(std::fmod(std::trunc(x), 2) != 0);
     }},
    {"ATAN2",
     [](TParserTree& t) {
         long double v[2];
         if (!twoNumbers(t, v))
             return;
         // With both at zero there is no direction and so no angle.
         if (v[0] == 0 && v[1] == 0)
             return t.RangeError(QStringLiteral("atan2() needs at least one parameter <>0"));
         // The formula gives x first and y second, while std::atan2 wants y first. ATAN2(1, 0) is
         // therefore atan2(0, 1) = 0.
         t.NumericResult(std::atan2(v[1], v[0]));
     }},
    {"CEILING",
     [](TParserTree& t) {
         long double v[2];
         if (!twoNumbers(t, v))
             return;
         if (v[1] == 0)
             return t.CouldNotCalculate(t.FuncName());
         // Counts steps on the absolute value, so with a positive step a negative number moves
         // away from zero: CEILING(7, 2) is 8 and CEILING(-7, 2) is -8.
         t.NumericResult(std::ceil(std::fabs(v[0]) / v[1]) * v[1] * sign(v[0]));
     }},
    {"FLOOR",
     [](TParserTree& t) {
         long double v[2];
         if (!twoNumbers(t, v))
             return;
         // A zero first parameter is exempt, as it has no sign to compare. A zero second parameter
         // with a nonzero first one already ends here, so the next test is reached only when both
         // are zero.
         if (v[0] != 0 && sign(v[0]) != sign(v[1]))
             return t.RangeError(QStringLiteral("floor() requires both parameters to have the same sign"));
         if (v[1] == 0)
             return t.CouldNotCalculate(t.FuncName());
         t.NumericResult(std::floor(std::fabs(v[0]) / v[1]) * v[1] * sign(v[0]));
     }},
    {"MOD",
     [](TParserTree& t) {
         long double v[2];
         if (!twoNumbers(t, v))
             return;
         if (v[1] == 0)
             return t.RangeError(QStringLiteral("mod() requires the second parameter to be <>0"));
         // Rounding the quotient down gives the result the sign of the divisor, unlike std::fmod:
         // MOD(-7, 3) is -7 - 3 * (-3) = 2, and MOD(7, -3) is 7 - 9 = -2.
         t.NumericResult(v[0] - v[1] * std::floor(v[0] / v[1]));
     }},
    {"QUOTIENT",
     [](TParserTree& t) {
         long double v[2];
         if (!twoNumbers(t, v))
             return;
         if (v[1] == 0)
             return t.RangeError(QStringLiteral("quotient() requires the second parameter to be <>0"));
         // Toward zero, as the name promises: QUOTIENT(7, -2) is -3.
         t.NumericResult(std::trunc(v[0] / v[1]));
     }},
    {"POWER", fnPower},
    {"LOG", fnLog},
    {"COMBIN", fnCombin},
    {"GCD", [](TParserTree& t) { gcdLcm(t, true); }},
    {"LCM", [](TParserTree& t) { gcdLcm(t, false); }},
    {"MAX",
     [](TParserTree& t) {
         std::vector<long double> v;
         if (allNumbers(t, &v))
             t.NumericResult(*std::max_element(v.begin(), v.end()));
     }},
    {"MIN",
     [](TParserTree& t) {
         std::vector<long double> v;
         if (allNumbers(t, &v))
             t.NumericResult(*std::min_element(v.begin(), v.end()));
     }},
    {"SUM",
     [](TParserTree& t) {
         std::vector<long double> v;
         if (!allNumbers(t, &v))
             return;
         long double sum = 0;
         for (long double x : v)
             sum += x;
         t.NumericResult(sum);
     }},
    {"PRODUCT",
     [](TParserTree& t) {
         std::vector<long double> v;
         if (!allNumbers(t, &v))
             return;
         // Starts at 1, since a start of 0 would make every product 0.
         long double product = 1;
         for (long double x : v)
             product *= x;
         t.NumericResult(product);
     }},
    {"PI",
     [](TParserTree& t) {
         if (t.CheckParamCt(0))
             t.NumericResult(kPi);
     }},
    {"RAND",
     [](TParserTree& t) {
         // The value is at least 0 and always below 1.
         if (t.CheckParamCt(0))
             t.NumericResult(QRandomGenerator::global()->generateDouble());
     }},
    {"RANDBETWEEN", fnRandBetween},
    {"ROUND", [](TParserTree& t) { rounding(t, 0); }},
    {"ROUNDDOWN", [](TParserTree& t) { rounding(t, 1); }},
    {"ROUNDUP", [](TParserTree& t) { rounding(t, 2); }},
};

} // namespace

std::span<const TBuiltinFunction> numberFunctions()
{
    return numberTable;
}

} // namespace tuvo
