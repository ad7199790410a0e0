#include "tests/support/GedcomDateGrammar.h"

#include <QList>

#include <algorithm>

namespace tuvo::test {
namespace {

enum class Calendar { Gregorian, Julian, Hebrew, French, Other };

constexpr QStringView kGregorianMonths[] = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                            u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};
constexpr QStringView kHebrewMonths[] = {u"TSH", u"CSH", u"KSL", u"TVT", u"SHV", u"ADR", u"ADS",
                                         u"NSN", u"IYR", u"SVN", u"TMZ", u"AAV", u"ELL"};
constexpr QStringView kFrenchMonths[] = {u"VEND", u"BRUM", u"FRIM", u"NIVO", u"PLUV", u"VENT", u"GERM",
                                         u"FLOR", u"PRAI", u"MESS", u"THER", u"FRUC", u"COMP"};

bool digits(QStringView s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isYear(QStringView s, bool doubleAllowed)
{
    const qsizetype slash = s.indexOf(u'/');
    if (slash >= 0) {
        // YEAR/DIGIT DIGIT
        if (!doubleAllowed || s.size() - slash - 1 != 2 || !digits(s.mid(slash + 1)))
            return false;
        s = s.left(slash);
    }
    return digits(s) && s.toInt() > 0;
}

bool isDay(QStringView s)
{
    return digits(s) && s.size() <= 2 && s.toInt() >= 1 && s.toInt() <= 31;
}

template <std::size_t N> bool isOneOf(QStringView word, const QStringView (&words)[N])
{
    return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

bool isMonth(QStringView s, Calendar calendar)
{
    switch (calendar) {
    case Calendar::Gregorian:
    case Calendar::Julian:
        return isOneOf(s, kGregorianMonths);
    case Calendar::Hebrew:
        return isOneOf(s, kHebrewMonths);
    case Calendar::French:
        return isOneOf(s, kFrenchMonths);
    case Calendar::Other:
        break;
    }
    return false;
}

// [[DAY] MONTH] YEAR [B.C.] in one calendar.
bool isCalendarDate(QStringView text, Calendar calendar)
{
    if (calendar == Calendar::Other)
        return !text.isEmpty(); // no grammar is given for these calendars
    QList<QStringView> words;
    for (const QStringView w : text.tokenize(u' '))
        words.append(w);
    if (words.contains(QStringView()))
        return false; // a blank at an end or two in a row
    const bool gregorianLike = calendar == Calendar::Gregorian || calendar == Calendar::Julian;
    if (gregorianLike && !words.isEmpty() && words.back() == u"B.C.")
        words.removeLast();
    if (words.isEmpty() || words.size() > 3 || !isYear(words.back(), gregorianLike))
        return false;
    if (words.size() >= 2 && !isMonth(words[words.size() - 2], calendar))
        return false;
    return words.size() < 3 || isDay(words[0]);
}

// DATE: [calendar escape] date of that calendar.
bool isDate(QStringView text)
{
    struct Escape {
        QStringView text;
        Calendar calendar;
    };
    static constexpr Escape kEscapes[] = {
        {u"@#DGREGORIAN@ ", Calendar::Gregorian}, {u"@#DJULIAN@ ", Calendar::Julian},
        {u"@#DHEBREW@ ", Calendar::Hebrew},       {u"@#DFRENCH R@ ", Calendar::French},
        {u"@#DROMAN@ ", Calendar::Other},         {u"@#DUNKNOWN@ ", Calendar::Other}};
    for (const Escape& e : kEscapes) {
        if (text.startsWith(e.text))
            return isCalendarDate(text.mid(e.text.size()), e.calendar);
    }
    return isCalendarDate(text, Calendar::Gregorian);
}

// "first WORD second" with both parts dates.
bool isPair(QStringView text, QStringView word)
{
    const qsizetype at = text.indexOf(word);
    return at >= 0 && isDate(text.left(at)) && isDate(text.mid(at + word.size()));
}

} // namespace

bool IsGedcomDateValue(QStringView text)
{
    if (text.isEmpty())
        return false;
    // (phrase): any text in parentheses.
    if (text.startsWith(u'('))
        return text.endsWith(u')');
    auto after = [&text](QStringView word) { return text.mid(word.size()); };
    if (text.startsWith(u"INT ")) {
        const qsizetype open = text.indexOf(u" (");
        return open >= 0 && text.endsWith(u')') && isDate(text.mid(4, open - 4));
    }
    if (text.startsWith(u"FROM ")) {
        const QStringView rest = after(u"FROM ");
        return rest.contains(u" TO ") ? isPair(rest, u" TO ") : isDate(rest);
    }
    if (text.startsWith(u"BET "))
        return isPair(after(u"BET "), u" AND ");
    for (const QStringView word : {u"TO ", u"BEF ", u"AFT ", u"ABT ", u"CAL ", u"EST "}) {
        if (text.startsWith(word))
            return isDate(after(word));
    }
    return isDate(text);
}

} // namespace tuvo::test
