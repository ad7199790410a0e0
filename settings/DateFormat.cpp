/*
 * Takes a date pattern apart into the global DateFormat and builds the form shown to the user.
 * SetDateFormat does the splitting; the system default and the patterns typed in the user's
 * letters are first brought into the plain d, M, y form it reads. DatePartsInOrder puts three
 * texts into the chosen sequence and serves both the shown pattern here and the task list's date
 * format.
 */
#include "settings/DateFormat.h"

#include "settings/Language.h"

namespace tuvo {

TDateFormat DateFormat;

namespace {

bool isPatternLetter(QChar ch)
{
    return ch == u'd' || ch == u'M' || ch == u'y';
}

// Position counted from 1, 0 when absent.
int position(const QString& pattern, QChar letter)
{
    // A missing letter gives 0, so it compares as standing before the letters that are present.
    return int(pattern.indexOf(letter)) + 1;
}

// Compares where each letter first occurs. In "yyyy-MM-dd" the year is at 1, the month at 6 and
// the day at 9: the month is not first, the day is not before the others, and the month precedes
// the day, so the result is YMD.
TDateOrder orderOf(const QString& p)
{
    const int pM = position(p, u'M');
    const int pd = position(p, u'd');
    const int py = position(p, u'y');
    if (pM < pd && pM < py)
        return pd < py ? MDY : MYD;
    if (pd >= pM || pd >= py)
        return pM < pd ? YMD : YDM;
    return pM >= py ? DYM : DMY;
}

// The text between the letter runs: from at, skip letters, then take up to the next letter.
QString nextSeparator(const QString& p, qsizetype& at)
{
    // Leaves at on the next letter or at the end, so that repeated calls walk through the pattern.
    // In "dd.MM.yyyy" the first call returns "." and stops at index 3, the second returns "." and
    // stops at 6. Without separators the first call skips the whole pattern and both texts are
    // empty.
    while (at < p.size() && isPatternLetter(p[at]))
        ++at;
    const qsizetype start = at;
    while (at < p.size() && !isPatternLetter(p[at]))
        ++at;
    return p.mid(start, at - start);
}

} // namespace

void SetDateFormat(const QString& pattern)
{
    TDateFormat& f = DateFormat;
    f.Setting = pattern;
    f.order = orderOf(pattern);
    // The longest run is tested first, because "MMMM" also contains "MMM" and "MM".
    f.MonthDigits = pattern.contains(QLatin1String("MMMM"))  ? 4
                    : pattern.contains(QLatin1String("MMM")) ? 3
                    : pattern.contains(QLatin1String("MM"))  ? 2
                                                             : 1;
    f.Day2digits = pattern.contains(QLatin1String("dd"));

    qsizetype at = 0;
    f.Seperator1 = nextSeparator(pattern, at);
    f.Seperator2 = nextSeparator(pattern, at);
    // Skips the third part's letters; whatever follows them is the suffix.
    while (at < pattern.size() && isPatternLetter(pattern[at]))
        ++at;
    f.Suffix = pattern.mid(at);

    // The letters are those of the language in use now; Show keeps them until it is built again.
    const QString day = getLNG(8097).repeated(f.Day2digits ? 2 : 1);
    const QString month = getLNG(8098).repeated(f.MonthDigits);
    const QString year = getLNG(8099).repeated(4);
    // Without separators the parts would run together, unless every part has a fixed width.
    const bool fixedWidths = f.MonthDigits == 2 && f.Day2digits;
    // The dot goes into Show alone and the stored separator stays empty. "dMyyyy" is shown with
    // dots, while "ddMMyyyy" is shown without.
    const QString sep1 = f.Seperator1.isEmpty() && !fixedWidths ? QStringLiteral(".") : f.Seperator1;
    const QString sep2 = f.Seperator2.isEmpty() && !fixedWidths ? QStringLiteral(".") : f.Seperator2;
    const std::array<QString, 3> parts = DatePartsInOrder(f.order, day, month, year);
    f.Show = parts[0] + sep1 + parts[1] + sep2 + parts[2] + f.Suffix;
}

std::array<QString, 3> DatePartsInOrder(TDateOrder order, const QString& day, const QString& month,
                                        const QString& year)
{
    switch (order) {
    case DYM:
        return {day, year, month};
    case MDY:
        return {month, day, year};
    case MYD:
        return {month, year, day};
    case YMD:
        return {year, month, day};
    case YDM:
        return {year, day, month};
    case DMY:
        // Leaves the switch for the return below, which also serves a value outside the enum.
        break;
    }
    return {day, month, year};
}

void SetDateFormatToSystemDefault()
{
    SetDateFormatToSystemDefault(QLocale());
}

void SetDateFormatToSystemDefault(const QLocale& locale)
{
    // SetDateFormat does not touch the two year settings, so they are set here.
    DateFormat.YearConvert = true;
    // The system offers no two-digit-year limit of its own here.
    DateFormat.YearConvertMax = 2029;
    const QString pattern = SystemShortDatePattern(locale);
    // The fallback keeps an empty locale format from becoming the pattern in force.
    SetDateFormat(pattern.isEmpty() ? QStringLiteral("d.M.yyyy") : pattern);
}

QString SystemShortDatePattern(const QLocale& locale)
{
    return DatePatternFromQtFormat(locale.dateFormat(QLocale::ShortFormat));
}

QString DatePatternFromQtFormat(const QString& format)
{
    QString pattern;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar ch = format[i];
        if (ch == u'\'') {
            // A doubled quote must be looked for before a single one, inside quoted text as well;
            // otherwise it would switch quoting off and on and the character would be lost.
            if (i + 1 < format.size() && format[i + 1] == u'\'') {
                pattern += ch; // '' is a quote character
                ++i;
            } else {
                quoted = !quoted;
            }
            continue;
        }
        // A quoted letter is text; it must not be taken for a part of the date.
        if (quoted && isPatternLetter(ch))
            continue;
        // With "d 'de' MMMM" the quoted "d" is dropped and the "e" kept, giving "d e MMMM".
        pattern += ch;
    }
    return pattern;
}

QString DatePatternFromUserLetters(const QString& typed)
{
    const QString letters[3] = {getLNG(8097), getLNG(8098), getLNG(8099)};
    const QChar pattern[3] = {u'd', u'M', u'y'};
    QString out;
    out.reserve(typed.size());
    for (const QChar ch : typed) {
        QChar mapped = ch;
        bool done = false;
        // An exact match with any of the three letters is tried before one that ignores case, so a
        // language whose letters differ only in case still works. Within a pass the day is tried
        // first, then month and year.
        for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
            for (int i = 0; i < 3 && !done; ++i) {
                if (QStringView(&ch, 1).compare(letters[i], cs) == 0) {
                    mapped = pattern[i];
                    done = true;
                }
            }
            if (done)
                break;
        }
        // A character that matches none of the letters is copied unchanged as separator text.
        out += mapped;
    }
    return out;
}

void resetDateFormat()
{
    DateFormat = TDateFormat();
}

} // namespace tuvo
