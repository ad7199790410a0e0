/*
 * Turns floating-point numbers into decimal text and back on top of std::to_chars and
 * std::from_chars, which ignore the locale. decimalDigits() does the binary-to-decimal step;
 * fixedDigits(), formatSignificant() and formatLayoutNumber() then work on its digit characters,
 * so later rounding and placing of the point add no binary error. The two shortest formats call
 * std::to_chars directly. Parsing checks the grammar first and only then lets std::from_chars
 * compute the value.
 */
#include "platform/NumberText.h"

#include <charconv>
#include <cmath>

namespace tuvo::NumberText {

DecimalDigits decimalDigits(long double value, int significantDigits)
{
    DecimalDigits result;
    // Zero and not-finite values leave with empty digits, which the callers test for; negative
    // zero loses its sign here.
    if (!std::isfinite(value) || value == 0)
        return result;
    significantDigits = std::clamp(significantDigits, 1, 40);
    char buffer[96];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                         significantDigits - 1);
    if (ec != std::errc())
        return result;
    // "-d.ddde+XX"
    const char* p = buffer;
    if (*p == '-') {
        result.negative = true;
        ++p;
    }
    while (p < end && *p != 'e') {
        if (*p != '.')
            result.digits.append(*p);
        ++p;
    }
    int exponent = 0;
    // std::from_chars takes a minus sign but no plus, so a "+" is stepped over.
    if (p < end)
        std::from_chars(p[1] == '+' ? p + 2 : p + 1, end, exponent);
    // Scientific notation has one digit before the point, 0.d1d2... has none: 12.5 at 3 digits
    // prints as 1.25e+01 and gives "125" with exponent 2.
    result.exponent = exponent + 1;
    return result;
}

FixedDigits fixedDigits(long double value, int decimals, int significantDigits)
{
    FixedDigits result;
    const DecimalDigits d = decimalDigits(value, significantDigits);
    const int wantedDecimals = std::max(decimals, 0);
    // Digits that stay: those before the decimal point plus the wanted decimals.
    const long long keep = (long long)d.exponent + decimals;
    QByteArray digits = d.digits;
    long long exponent = d.exponent;
    // A negative count means the value lies below a tenth of the last decimal kept: 0.001 with 1
    // decimal gives -2 + 1 = -1 and becomes zero.
    if (keep < 0 || digits.isEmpty()) {
        digits.clear();
    } else if (keep < digits.size()) {
        // keep may be 0: for 0.5 with no decimals the first digit decides, no digit stays, and the
        // carry below makes it 1.
        const bool roundUp = digits[keep] >= '5';
        digits.truncate(keep);
        if (roundUp) {
            qsizetype i = digits.size() - 1;
            while (i >= 0 && digits[i] == '9') {
                digits[i] = '0';
                --i;
            }
            if (i >= 0) {
                digits[i] = char(digits[i] + 1);
            } else {
                // The carry ran through all kept digits: 99.5 with no decimals keeps "99", turns
                // it into "00", then into "100" with exponent 3.
                digits.prepend('1');
                ++exponent;
            }
        }
    }
    bool allZero = true;
    for (char c : digits)
        allZero = allZero && c == '0';
    if (allZero)
        digits.clear();
    // Decided after rounding, so that -0.001 with 2 decimals does not come out as minus zero.
    result.negative = d.negative && !digits.isEmpty();
    if (digits.isEmpty()) {
        result.fractionDigits = QByteArray(wantedDecimals, '0');
        return result;
    }
    if (exponent > 0) {
        result.integerDigits = digits.left(exponent);
        // Fills the places that rounding left of the point has emptied: 1250 with -2 decimals
        // keeps "13" and becomes "1300".
        if (result.integerDigits.size() < exponent)
            result.integerDigits.append(QByteArray(exponent - result.integerDigits.size(), '0'));
        result.fractionDigits = digits.mid(exponent);
    } else {
        result.fractionDigits = QByteArray(-exponent, '0') + digits;
    }
    if (result.fractionDigits.size() > wantedDecimals)
        result.fractionDigits.truncate(wantedDecimals);
    else
        result.fractionDigits.append(QByteArray(wantedDecimals - result.fractionDigits.size(), '0'));
    return result;
}

QString formatSignificant(long double value, int significantDigits)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    DecimalDigits d = decimalDigits(value, significantDigits);
    while (!d.digits.isEmpty() && d.digits.endsWith('0'))
        d.digits.chop(1);
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    QByteArray text;
    if (d.negative)
        text.append('-');
    const int e = d.exponent;
    const int n = int(d.digits.size());
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            text.append("0.");
            text.append(QByteArray(-e, '0'));
            text.append(d.digits);
        } else if (e >= n) {
            text.append(d.digits);
            text.append(QByteArray(e - n, '0'));
        } else {
            text.append(d.digits.left(e));
            text.append('.');
            text.append(d.digits.mid(e));
        }
    } else {
        text.append(d.digits[0]);
        if (n > 1) {
            text.append('.');
            text.append(d.digits.mid(1));
        }
        text.append('E');
        text.append(QByteArray::number(e - 1));
    }
    return QString::fromLatin1(text);
}

QString formatFixed(long double value, int decimals, int significantDigits)
{
    // A negative count would make fixedDigits() round left of the point; here it means no
    // decimals. NaN and infinity have no digits and print as zero.
    decimals = std::clamp(decimals, 0, 30);
    const FixedDigits f = fixedDigits(value, decimals, significantDigits);
    QByteArray text;
    if (f.negative)
        text.append('-');
    text.append(f.integerDigits.isEmpty() ? QByteArray("0") : f.integerDigits);
    if (decimals > 0) {
        text.append('.');
        text.append(f.fractionDigits);
    }
    return QString::fromLatin1(text);
}

QString formatShortest(double value)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? QString::fromLatin1(buffer, end - buffer) : QString();
}

QString formatShortestFixed(double value)
{
    char buffer[400]; // room for the largest double in fixed notation
    // Tiny values need the most room: 5e-324 takes "0." and 324 decimals, 326 characters.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return ec == std::errc() ? QString::fromLatin1(buffer, end - buffer) : QString();
}

namespace {

bool isDigit(QChar c)
{
    // ASCII digits only; QChar::isDigit() also accepts those of other scripts, which have no
    // Latin-1 form.
    return c >= u'0' && c <= u'9';
}

// Whether the text follows the grammar [+-]? (D+ ('.' D*)? | '.' D+) ([eE] [+-]? D+)?.
bool followsGrammar(QStringView s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    // Digits on both sides of the point count together: "5." and ".5" pass, "." and "+" do not.
    if (digits == 0)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        qsizetype exponentDigits = 0;
        while (i < n && isDigit(s[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    return i == n;
}

} // namespace

std::optional<long double> parseNumber(QStringView text)
{
    if (!followsGrammar(text))
        return std::nullopt;
    // The grammar lets only ASCII through, so the conversion loses nothing. The leading plus has
    // to go because std::from_chars does not accept one.
    QByteArray latin = text.toLatin1();
    if (latin.startsWith('+'))
        latin.remove(0, 1);
    long double value = 0;
    const char* begin = latin.constData();
    const char* end = begin + latin.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // A range error covers values too close to zero as well as too large ones, so "1e-9999" gives
    // nothing rather than 0.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString formatLayoutNumber(long double value, int exponentDigits)
{
    constexpr int kPrecision = 5;
    if (!std::isfinite(value))
        return formatSignificant(value, kPrecision);
    DecimalDigits d = decimalDigits(value, kPrecision);
    while (d.digits.endsWith('0'))
        d.digits.chop(1);
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    QString out;
    if (d.negative)
        out += u'-';
    const QString digits = QString::fromLatin1(d.digits);
    // The exponent already reflects the rounding: 99999.6 becomes "1" with exponent 6 and is
    // written "1E+005" with three exponent digits.
    if (d.exponent > kPrecision || d.exponent < -3) {
        out += digits.left(1);
        if (digits.size() > 1)
            out += u'.' + digits.mid(1);
        const int e = d.exponent - 1;
        out += e < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        out += QString::number(e < 0 ? -e : e).rightJustified(exponentDigits > 0 ? exponentDigits : 0, u'0');
    } else if (d.exponent <= 0) {
        out += QStringLiteral("0.") + QString(-d.exponent, u'0') + digits;
    } else if (digits.size() <= d.exponent) {
        out += digits + QString(d.exponent - digits.size(), u'0');
    } else {
        out += digits.left(d.exponent) + u'.' + digits.mid(d.exponent);
    }
    return out;
}

} // namespace tuvo::NumberText
