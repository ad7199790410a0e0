#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// The one place where numbers become texts and texts become numbers without a locale:
// "." is always the decimal separator, there are no thousands separators, and a text is
// a number only when it follows the plain grammar (optional sign, digits, ".", optional
// exponent): no "inf", "nan", hex floats or blanks. Files and formulas rely on this being
// the same on every machine. Texts meant for the user in their locale build on
// decimalDigits()/fixedDigits() and add their own separators.
namespace tuvo::NumberText {

// The significant decimal digits of a finite value, correctly rounded:
// |value| = 0.d1d2d3... x 10^exponent with d1 != '0'. Zero has no digits; trailing zeros are
// kept (exactly significantDigits digits otherwise).
struct DecimalDigits {
    bool negative = false;
    QByteArray digits;
    int exponent = 0;
};
DecimalDigits decimalDigits(long double value, int significantDigits);

// A value rounded to a number of decimals, halves away from zero. The value is first taken
// to significantDigits significant digits, so that a decimal that the binary type cannot
// hold exactly (1.005) rounds the way it reads. integerDigits has no leading zeros ("" for
// values below 1); fractionDigits has exactly `decimals` digits (none when decimals <= 0).
// negative is false when the rounded value is zero.
struct FixedDigits {
    bool negative = false;
    QByteArray integerDigits;
    QByteArray fractionDigits;
};
FixedDigits fixedDigits(long double value, int decimals, int significantDigits = 18);

// General format with a number of significant digits: trailing zeros and a bare point
// dropped; fixed notation when the value written as 0.d1d2... x 10^e has -3 <= e <= 15,
// else scientific as "1.5E-7", "1E15" (no "+", no leading zeros in the exponent).
// Not-finite values give "INF", "-INF" or "NAN" (callers that must not show them check first).
QString formatSignificant(long double value, int significantDigits);

// Fixed notation with exactly `decimals` decimals (0 to 30), halves away from zero, after
// rounding to significantDigits as fixedDigits() does. PDF files use 4 decimals of 9
// significant digits.
QString formatFixed(long double value, int decimals, int significantDigits = 18);

// The shortest text that reads back to the same double ("0.1", "1e+20").
QString formatShortest(double value);
// The same in fixed notation, for formats that have no exponent ("0.0000001", "100000000000000000000").
QString formatShortestFixed(double value);

// Reads a whole text as a number by the plain grammar; nothing when the text is no number
// or its value is out of range of long double.
std::optional<long double> parseNumber(QStringView text);

// Numbers in layout files: general format with at most 5 significant digits, "." as
// separator; fixed notation when the value written as 0.d1d2... x 10^e has -3 <= e <= 5,
// else scientific with a signed exponent of at least exponentDigits digits ("1.2346E+005"
// with 3). 3 gives "3", 0.25 "0.25", 12.3456 "12.346".
QString formatLayoutNumber(long double value, int exponentDigits);

} // namespace tuvo::NumberText
