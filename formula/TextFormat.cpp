/*
 * Turns a number into text by a spreadsheet format string and provides the TEXT() function on top
 * of that. FormulaTEXT reads the arguments, FormatByPattern splits the format at its semicolons
 * and picks a section by the number's sign, and formatSection walks that section from left to
 * right. Literal text is copied there, while runs of placeholders go to formatNumberPattern or
 * formatDatePattern. A failure travels back as an empty optional, and outOfRange tells a number or
 * text beyond the limits from a format with too many sections.
 */
#include "formula/TextFormat.h"

#include "formula/DateServices.h"
#include "formula/FormulaLocale.h"
#include "formula/Functions.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>

namespace tuvo {

namespace {

// Every character beyond ASCII is copied as it stands: currency signs such as "€" and
// letters of any script are text, not placeholders.
bool isLiteral(QChar c)
{
    // These characters need no quotes in a format. formatSection asks this test first, so a "-" or
    // "+" in front of a number pattern is copied as text and does not begin the pattern.
    return c.unicode() >= 128 || QStringView(u" !$&'()+-/:<=>^{}~").contains(c);
}

bool isNumberChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == '#' || u == ',' || u == '.' || u == '0' || u == '?';
}

// These continue a number pattern but cannot begin one.
bool isNumberExtension(QChar c)
{
    const char16_t u = c.unicode();
    return u == '%' || u == '+' || u == '-' || u == 'E' || u == 'e';
}

bool isDateChar(QChar c)
{
    return QStringView(u"DHMSYdhmsy").contains(c);
}

// ---- number patterns

QString formatNumberPattern(double number, const QString& pattern, const QLocale& locale)
{
    // Where the parts of the pattern are: integer part, fraction part, exponent.
    qsizetype exponentAt = -1;
    int exponentDigits = 0;
    bool exponentAlwaysSigned = false;
    // An exponent is an "E" or "e", a sign and at least one "0". In "0.0E+00" it is found at index
    // 3 with two digits and a sign that is always shown. Without the zeros the letter stays an
    // ordinary character of the pattern.
    for (qsizetype i = 0; i + 1 < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if ((c == u'E' || c == u'e') && (pattern[i + 1] == u'+' || pattern[i + 1] == u'-')) {
            qsizetype j = i + 2;
            while (j < pattern.size() && pattern[j] == u'0')
                ++j;
            if (j > i + 2) {
                exponentAt = i;
                exponentDigits = int(j - i - 2);
                exponentAlwaysSigned = pattern[i + 1] == u'+';
                break;
            }
        }
    }
    const QString mantissa = exponentAt >= 0 ? pattern.left(exponentAt) : pattern;
    const qsizetype point = mantissa.indexOf(u'.');
    const QString integerPart = point >= 0 ? mantissa.left(point) : mantissa;
    const QString fractionPart = point >= 0 ? mantissa.mid(point + 1) : QString();
    // A comma anywhere in the pattern turns grouping on. Its position does not matter, because
    // writeDigit counts the groups itself.
    const bool grouping = pattern.contains(u',');

    // "0" and "#" both allow a decimal, and the last "0" sets how many must be shown: "0.0#" has
    // at most two and at least one, "0.#0" always two.
    int maxDecimals = 0;
    int minDecimals = 0;
    for (QChar c : fractionPart) {
        if (c == u'0' || c == u'#') {
            ++maxDecimals;
            if (c == u'0')
                minDecimals = maxDecimals;
        }
    }

    long double value = number;
    int exponent = 0;
    // Scales the number so that one digit stands before the point: 12345 becomes 1.2345 with
    // exponent 4. Zero has no leading digit to scale by and keeps exponent 0.
    if (exponentAt >= 0 && value != 0) {
        const NumberText::DecimalDigits d = NumberText::decimalDigits(value, std::min(1 + maxDecimals, 15));
        exponent = d.exponent - 1;
        value = value / std::pow(10.0L, exponent);
    }
    NumberText::FixedDigits f = NumberText::fixedDigits(value, maxDecimals, 15);
    if (exponentAt >= 0 && f.integerDigits.size() > 1) { // 9.99 rounded up to 10.0
        ++exponent;
        f = NumberText::fixedDigits(value / 10, maxDecimals, 15);
    }
    // Zeros at the end go until only the required decimals are left: with "0.0#", 2.50 becomes 2.5
    // but 2.00 stays at 2.0.
    QByteArray fraction = f.fractionDigits;
    while (fraction.size() > minDecimals && fraction.endsWith('0'))
        fraction.chop(1);

    // Integer part, right to left: each placeholder takes one digit, the leftmost takes
    // all that are left; "0" shows a zero where no digit is left.
    const QByteArray digits = f.integerDigits;
    qsizetype firstPlaceholder = -1;
    for (qsizetype i = 0; i < integerPart.size(); ++i) {
        if (integerPart[i] == u'0' || integerPart[i] == u'#') {
            firstPlaceholder = i;
            break;
        }
    }
    const QString separator = locale.groupSeparator();
    QString reversed;
    qsizetype remaining = digits.size();
    // Counts digits written, not places in the pattern, so groups of three also come out right for
    // digits beyond the leftmost placeholder.
    int written = 0;
    auto writeDigit = [&](char digit) {
        if (grouping && written > 0 && written % 3 == 0) {
            // The whole text is turned round at the end, so a separator of several characters has
            // to go in backwards.
            for (auto it = separator.rbegin(); it != separator.rend(); ++it)
                reversed.append(*it);
        }
        reversed.append(QLatin1Char(digit));
        ++written;
    };
    // Other characters keep their place between the digits: 5551234 with "000-0000" gives
    // 555-1234. With "#,##0" the leftmost "#" takes all that is left of 1234567, so no digit is
    // lost.
    for (qsizetype i = integerPart.size() - 1; i >= 0; --i) {
        const QChar c = integerPart[i];
        if (c == u'0' || c == u'#') {
            if (i == firstPlaceholder) {
                if (remaining == 0 && c == u'0')
                    writeDigit('0');
                while (remaining > 0)
                    writeDigit(digits[--remaining]);
            } else if (remaining > 0) {
                writeDigit(digits[--remaining]);
            } else if (c == u'0') {
                writeDigit('0');
            }
        } else if (c != u',') {
            reversed.append(c);
        }
    }
    // A pattern such as ".00" has no integer placeholder, yet the integer digits must not vanish:
    // 12.5 gives 12.50.
    if (firstPlaceholder < 0) {
        while (remaining > 0)
            writeDigit(digits[--remaining]);
    }
    QString result = reversed;
    std::reverse(result.begin(), result.end());
    if (f.negative)
        result.prepend(QLatin1Char('-'));

    if (point >= 0) {
        QString fractionText;
        int taken = 0;
        for (QChar c : fractionPart) {
            if (c == u'0' || c == u'#') {
                if (taken < fraction.size())
                    fractionText.append(QLatin1Char(fraction[taken]));
                // Counts on even when the digits have run out, so later placeholders write nothing
                // while literal characters such as "%" still appear.
                ++taken;
            } else if (c != u'.' && c != u',') {
                fractionText.append(c);
            }
        }
        // No decimal point without decimals: 5 with "0.##" gives 5 and not "5.".
        if (!fraction.isEmpty())
            result += locale.decimalPoint();
        result += fractionText;
    }
    // The letter is copied in the case the pattern has. 12345 with "0.0E+00" gives 1.2E+04; with
    // "E-" a sign appears for negative exponents only. What follows the exponent in the pattern is
    // copied after it.
    if (exponentAt >= 0) {
        result.append(pattern[exponentAt]);
        if (exponent < 0)
            result.append(QLatin1Char('-'));
        else if (exponentAlwaysSigned)
            result.append(QLatin1Char('+'));
        result.append(QString::number(std::abs(exponent)).rightJustified(exponentDigits, QLatin1Char('0')));
        result.append(pattern.mid(exponentAt + 2 + exponentDigits));
    }
    return result;
}

// ---- date patterns

QString timeSeparator(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    const qsizetype h = format.indexOf(QLatin1Char('h'), 0, Qt::CaseInsensitive);
    if (h >= 0) {
        qsizetype i = h;
        while (i < format.size() && (format[i] == u'h' || format[i] == u'H'))
            ++i;
        qsizetype j = i;
        while (j < format.size() && format[j] != u'm')
            ++j;
        if (j > i && j < format.size())
            return format.mid(i, j - i);
    }
    return QStringLiteral(":");
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// Writes a date pattern ("#" stands for ".", "%" for "/"); false when the number is no date.
bool formatDatePattern(double number, const QString& pattern, const QLocale& locale, QString* out)
{
    const auto date = DateOfSerial(number);
    if (!date)
        return false;
    const TTimeOfDay time = TimeOfSerial(number);
    const TFormulaDateServices& services = formulaDateServices();
    QString result;
    // An "m" run of one or two letters means minutes if it follows the hours directly or after
    // colons only, otherwise the month. Any other character or field in between ends this state.
    bool afterHour = false;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        const char16_t lower = c.toLower().unicode();
        if (!isDateChar(c)) {
            if (c == u':') {
                result += timeSeparator(locale);
            } else {
                result += c;
                afterHour = false;
            }
            ++i;
            continue;
        }
        // A run ignores case, so "Dd" is one field of two letters. Its length selects the form of
        // the field.
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower().unicode() == lower)
            ++run;
        i += run;
        const bool wasAfterHour = afterHour;
        afterHour = false;
        switch (lower) {
        case 'd':
            if (run == 1)
                result += QString::number(date->day());
            else if (run == 2)
                result += twoDigits(date->day());
            else if (run == 3)
                result += locale.dayName(date->dayOfWeek(), QLocale::ShortFormat);
            else if (run == 4)
                result += locale.dayName(date->dayOfWeek(), QLocale::LongFormat);
            else if (run == 5)
                result += services.shortDate(*date);
            else
                result += services.longDate(*date);
            break;
        case 'm':
            if (wasAfterHour && run <= 2)
                result += run == 1 ? QString::number(time.minute) : twoDigits(time.minute);
            else if (run == 1)
                result += QString::number(date->month());
            else if (run == 2)
                result += twoDigits(date->month());
            else if (run == 3)
                result += locale.monthName(date->month(), QLocale::ShortFormat);
            else
                result += locale.monthName(date->month(), QLocale::LongFormat);
            break;
        case 'y':
            if (run <= 2)
                result += twoDigits(date->year() % 100);
            else
                result += QString::number(date->year()).rightJustified(4, QLatin1Char('0'));
            break;
        case 'h':
            result += run == 1 ? QString::number(time.hour) : twoDigits(time.hour);
            afterHour = true;
            break;
        default: // 's'
            result += run == 1 ? QString::number(time.second) : twoDigits(time.second);
            break;
        }
    }
    // Only this pattern's own output: "#" and "%" stand for "." and "/" here.
    result.replace(QLatin1Char('#'), QLatin1Char('.'));
    // Neither sign counts as a literal or a date letter, so one in the pattern can only come from
    // the replacement in formatSection.
    result.replace(QLatin1Char('%'), QLatin1Char('/'));
    *out += result;
    return true;
}

// ---- sections

std::optional<QString> formatSection(double number, QString section, const QLocale& locale, bool* outOfRange)
{
    // The section is taken by value because commas at its end are cut off below.
    QString out;
    qsizetype i = 0;
    while (i < section.size()) {
        const QChar c = section[i];
        if (isLiteral(c)) {
            out += c;
            ++i;
        } else if (c == u'_') {
            // An underscore and the character after it write nothing. This may step past the end,
            // which the loop condition catches.
            i += 2;
        } else if (c == u'[') {
            // A bracketed part is dropped; without a closing bracket the rest of the section goes
            // with it.
            const qsizetype close = section.indexOf(u']', i + 1);
            i = close < 0 ? section.size() : close + 1;
        } else if (c == u'"') {
            const qsizetype close = section.indexOf(u'"', i + 1);
            // Without a closing quote, the rest of the section is taken as text.
            out += section.mid(i + 1, close < 0 ? -1 : close - i - 1);
            i = close < 0 ? section.size() : close + 1;
        } else if (isNumberChar(c)) {
            QString pattern;
            // Each number pattern starts again from the unscaled number. A "%" multiplies by 100
            // and also stays in the pattern, so 0.25 with "0%" gives 25%.
            double value = number;
            while (i < section.size() && (isNumberChar(section[i]) || isNumberExtension(section[i]))) {
                const QChar p = section[i];
                pattern += p == u'?' ? QChar(u'#') : p;
                if (p == u'%')
                    value *= 100;
                ++i;
            }
            // Each comma at the end of the section divides by 1000: 1234567 with "#,##0,," is
            // scaled to 1.234567 and shows 1.
            while (section.endsWith(u',')) {
                value /= 1000;
                section.chop(1);
            }
            if (!std::isfinite(value)) { // "%" after "%" until the number overflows
                if (outOfRange)
                    *outOfRange = true;
                return std::nullopt;
            }
            out += formatNumberPattern(value, pattern, locale);
        } else if (isDateChar(c)) {
            QString pattern;
            pattern += c;
            ++i;
            // Literals and dots are taken into the date pattern too, so "dd.mm.yyyy hh:mm" is
            // handled in one go and the minutes can be recognised by the hours before them.
            while (i < section.size()
                   && (isLiteral(section[i]) || isDateChar(section[i]) || section[i] == u'.')) {
                const QChar p = section[i];
                pattern += p == u'.' ? QChar(u'#') : (p == u'/' ? QChar(u'%') : p);
                ++i;
            }
            if (!formatDatePattern(number, pattern, locale, &out)) {
                if (outOfRange)
                    *outOfRange = true;
                return std::nullopt;
            }
        } else {
            // A character without a meaning here shows as "x", so 5 with "0 kg" gives "5 xx". Such
            // letters have to be put in quotes.
            out += QLatin1Char('x');
            ++i;
        }
        if (out.size() > kMaxTextLength) {
            if (outOfRange)
                *outOfRange = true;
            return std::nullopt;
        }
    }
    return out;
}

} // namespace

std::optional<QString> FormatByPattern(double number, const QString& format, const QLocale& locale,
                                       bool* outOfRange)
{
    // Splits at semicolons outside quotes. The scan restarts at 0 on the rest after each split,
    // when no quote can be open.
    QStringList sections;
    QString rest = format;
    bool quoted = false;
    qsizetype i = 0;
    while (i + 1 < rest.size()) {
        const QChar c = rest[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u';' && !quoted) {
            sections.append(rest.left(i));
            rest = rest.mid(i + 1);
            i = 0;
            if (sections.size() > 4)
                return std::nullopt;
            continue;
        }
        ++i;
    }
    if (!rest.isEmpty())
        sections.append(rest);
    if (sections.size() > 4)
        return std::nullopt;
    // Padding lets the choice below read three sections without checking. An empty format leaves
    // three empty ones and gives empty text.
    while (sections.size() < 3)
        sections.append(QString());
    QString chosen;
    // An empty section falls back to the first: with 0;;"none" a zero gives none, while -3 finds
    // the second section empty and uses the first.
    if (number == 0 && !sections[2].isEmpty())
        chosen = sections[2];
    else if (number >= 0 || sections[1].isEmpty())
        chosen = sections[0];
    else
        chosen = sections[1];
    return formatSection(number, chosen, locale, outOfRange);
}

void FormulaTEXT(TParserTree& t)
{
    long double number = 0;
    QString format;
    // The checks stop at the first one that fails, so number and format are both filled below this
    // line.
    if (!t.CheckParamCt(2) || !functions::numbers(t, 0, 0, &number) || !functions::text(t, 1, &format))
        return;
    if (!std::isfinite(double(number))) // beyond the range of the 64-bit number TEXT() works with
        return t.CouldNotCalculate(t.FuncName());
    bool outOfRange = false;
    const auto text = FormatByPattern(double(number), format, formulaLocale(), &outOfRange);
    // An empty result without outOfRange can only mean too many sections, hence the two different
    // errors.
    if (text)
        t.StringResult(*text);
    else if (outOfRange)
        t.CouldNotCalculate(t.FuncName());
    else
        t.RangeError(QStringLiteral("text() cannot handle more than four sections in its format string"));
}

} // namespace tuvo
