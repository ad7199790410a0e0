/*
 * Holds independent helpers that turn sizes, placeholders, currency facts and screen lengths into
 * what a window shows. They keep no state between calls; the currency functions depend on the
 * locale passed in.
 */
#include "settings/DisplayFunctions.h"

#include "platform/TextRoutines.h"

namespace tuvo {

namespace {

// n / divisor to the nearest whole number, a half to the even neighbour (n > 0).
std::int64_t roundedQuotient(std::int64_t n, std::int64_t divisor)
{
    const std::int64_t quotient = n / divisor;
    const std::int64_t twice = 2 * (n % divisor);
    // Doubling the remainder finds the half without fractions: 2500 / 1000 leaves 500, an exact
    // half, and stays at the even 2, while 3500 / 1000 goes up to 4.
    if (twice > divisor || (twice == divisor && quotient % 2 != 0))
        return quotient + 1;
    return quotient;
}

} // namespace

QString FormatFileSize(std::int64_t bytes)
{
    // Each limit is exclusive, so exactly 2000 is still written in bytes and 2001 becomes "2 kB".
    if (bytes > 2'000'000'000)
        return QString::number(roundedQuotient(bytes, 1'000'000'000)) + QStringLiteral(" GB");
    if (bytes > 2'000'000)
        return QString::number(roundedQuotient(bytes, 1'000'000)) + QStringLiteral(" MB");
    if (bytes > 2000)
        return QString::number(roundedQuotient(bytes, 1000)) + QStringLiteral(" kB");
    return QString::number(bytes) + QStringLiteral(" Bytes");
}

void ReplaceStr(QString& s, const QString& placeholder, const QString& value)
{
    // An empty placeholder would be found at position 0, so it is treated as missing and the value
    // is appended.
    const qsizetype at = placeholder.isEmpty() ? -1 : s.indexOf(placeholder);
    if (at < 0)
        s += QLatin1Char(' ') + value;
    else
        s.replace(at, placeholder.size(), value);
}

QString GetSystemDefaultCurrency(const QLocale& locale)
{
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    return symbol.isEmpty() ? QStringLiteral("$") : symbol;
}

// The symbol is replaced by "X", so that a point inside a real currency symbol is not taken for
// the decimal point.
int GetSystemDefaultCurrencyDecimals(const QLocale& locale)
{
    // Qt knows each currency's digits only through its currency format: count the digits
    // after the decimal point of one unit.
    const QString one = locale.toCurrencyString(1.0, QStringLiteral("X"));
    const qsizetype point = one.lastIndexOf(locale.decimalPoint());
    if (point < 0)
        return 0;
    int digits = 0;
    // Stops at the first character that is not a digit, so a symbol after the number is not
    // counted: "1.00 X" gives 2.
    for (qsizetype i = point + locale.decimalPoint().size(); i < one.size() && one[i].isDigit(); ++i)
        ++digits;
    return digits;
}

int ScaleToScreen(int value, int pixelsPerInch)
{
    // A resolution of zero or less counts as unknown and leaves the value alone.
    if (pixelsPerInch == 96 || pixelsPerInch <= 0)
        return value;
    return int(RoundHalfEven((long double)value / 96.0L * pixelsPerInch));
}

SizeConstraints ScaleConstraints(const SizeConstraints& c, int pixelsPerInch)
{
    // The values must follow the field order of SizeConstraints. A limit of 0 scales to 0 and so
    // still means none.
    return {ScaleToScreen(c.maxHeight, pixelsPerInch), ScaleToScreen(c.minHeight, pixelsPerInch),
            ScaleToScreen(c.maxWidth, pixelsPerInch), ScaleToScreen(c.minWidth, pixelsPerInch)};
}

} // namespace tuvo
