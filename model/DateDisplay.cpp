#include "model/DateDisplay.h"

#include "model/DateConversion.h"
#include "model/StringTools.h"
#include "settings/DateFormat.h"
#include "settings/Language.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <optional>

namespace tuvo {

namespace {

constexpr int kNotGiven = -1;
constexpr int kTextBC = 8096;
constexpr int kTextMonthNames = 8800;
constexpr int kTextShortMonthNames = 8820;

const char16_t* const kHebrewMonthNames[13] = {u"Tishri", u"Cheshvan",   u"Kislev", u"Tevet", u"Shevat",
                                               u"Adar",   u"Adar Sheni", u"Nisan",  u"Iyar",  u"Sivan",
                                               u"Tammuz", u"Av",         u"Elul"};
const char16_t* const kFrenchMonthNames[13] = {u"Vendemiaire",        u"Brumaire", u"Frimaire",  u"Nivose",
                                               u"Pluviose",           u"Ventose",  u"Germinal",  u"Floreal",
                                               u"Prairial",           u"Messidor", u"Thermidor", u"Fructidor",
                                               u"Jour_Complementairs"};

// The one month name with a blank in it; the blank does not end a value.
constexpr QStringView kMonthWithBlank = u"Adar Sheni";
// Month names whose marks are no separators.
constexpr QStringView kMonthsWithMarks[] = {u"Adar Sheni", u"Jour_Complementairs"};

bool insideMonthName(const QString& s, qsizetype pos)
{
    for (const QStringView name : kMonthsWithMarks) {
        for (qsizetype p = s.indexOf(name, 0, Qt::CaseInsensitive); p >= 0;
             p = s.indexOf(name, p + 1, Qt::CaseInsensitive)) {
            if (pos >= p && pos < p + name.size())
                return true;
        }
    }
    return false;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Digits, ASCII letters and the Latin-1 letters (codes 192-255).
bool isAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return isDigit(c) || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= 192 && u <= 255);
}

QString upper(QStringView s)
{
    return UpperCaseEx(s);
}

QString text(int id)
{
    return getLNG(id);
}

// The qualifier keywords of GEDCOM, read in every language beside the language's own words
// (typed in any case, also with a full stop: "abt.").
TDateRelation gedcomQualifier(const QString& upperWord, bool& known)
{
    QString w = upperWord;
    if (w.endsWith(u'.'))
        w.chop(1);
    known = true;
    if (w == u"ABT")
        return rel_about;
    if (w == u"BEF")
        return rel_before;
    if (w == u"AFT")
        return rel_after;
    if (w == u"EST")
        return rel_estimated;
    if (w == u"CAL")
        return rel_calculated;
    if (w == u"BET")
        return rel_between;
    if (w == u"FROM")
        return rel_from;
    if (w == u"TO")
        return rel_to;
    if (w == u"INT") // an interpreted date: the date, its phrase in parentheses
        return rel_none;
    known = false;
    return rel_none;
}

const QString kGedcomAnd = QStringLiteral("AND");
const QString kGedcomTo = QStringLiteral("TO");

// "1999-2000": two years joined by a dash without blanks are a range, between them.
bool isYearRange(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{3,4})-(\\d{3,4})$"));
    return re.match(t).hasMatch();
}

bool contains(QStringView s, const QString& part)
{
    return !part.isEmpty() && s.contains(part);
}

bool isLeap(int year, bool isbc, TDateCalendar calendar)
{
    const int astro = isbc ? 1 - year : year;
    if (calendar == calJulian)
        return astro % 4 == 0;
    return astro % 4 == 0 && (astro % 100 != 0 || astro % 400 == 0);
}

// Position of word in s as a whole word (not inside another word: "to" in "October"),
// or -1.
qsizetype indexOfWordIn(const QString& s, const QString& word)
{
    if (word.isEmpty())
        return -1;
    for (qsizetype p = s.indexOf(word); p >= 0; p = s.indexOf(word, p + 1)) {
        const bool startOk = p == 0 || !s[p - 1].isLetter();
        const qsizetype after = p + word.size();
        const bool endOk = after >= s.size() || !s[after].isLetter() || !word.back().isLetter();
        if (startOk && endOk)
            return p;
    }
    return -1;
}

// A value starts with a digit or with the "?" of a missing part followed by a separator;
// a "?" anywhere else is the qualifier "estimated".
bool startsValue(QStringView s)
{
    if (s.isEmpty())
        return false;
    if (isDigit(s[0]))
        return true;
    const QString& s1 = DateFormat.Seperator1;
    return s[0] == u'?' && !s1.isEmpty() && s.mid(1).startsWith(s1);
}

// A month written as a word ("März", "Oct"), not as a number.
bool isMonthWord(QStringView word, TDateCalendar calendar)
{
    return !word.isEmpty() && !isDigit(word[0]) && MonToIntDef(word, 0, calendar) != 0;
}

// First blank that ends a value, skipping the blank inside a month name and the blanks
// beside a month word: "März 1850" is one value under every pattern.
qsizetype firstValueBlank(const QString& s, TDateCalendar calendar)
{
    for (qsizetype p = s.indexOf(u' '); p >= 0; p = s.indexOf(u' ', p + 1)) {
        const qsizetype start = p - 4; // "Adar"
        if (start >= 0 && QStringView(s).mid(start).startsWith(kMonthWithBlank, Qt::CaseInsensitive))
            continue;
        const qsizetype before = p == 0 ? 0 : s.lastIndexOf(u' ', p - 1) + 1;
        qsizetype after = s.indexOf(u' ', p + 1);
        if (after < 0)
            after = s.size();
        if (isMonthWord(QStringView(s).mid(before, p - before), calendar)
            || isMonthWord(QStringView(s).mid(p + 1, after - p - 1), calendar))
            continue;
        return p;
    }
    return -1;
}

// A separator in s, not counting the blank inside a month name.
qsizetype indexOfSep(const QString& s, const QString& sep)
{
    for (qsizetype p = s.indexOf(sep); p >= 0; p = s.indexOf(sep, p + 1)) {
        if (!insideMonthName(s, p))
            return p;
    }
    return -1;
}

// The cleaned form MonToIntDef compares: every other character a blank, upper case.
QString cleanedMonth(QStringView s)
{
    QString t = s.toString();
    for (QChar& c : t) {
        if (!isAlnum(c))
            c = u' ';
    }
    return upper(t).simplified();
}

// A run of two digits at most: such years are completed by YearConvertMax.
bool isTwoDigitYearText(QStringView s)
{
    const QStringView t = s.trimmed();
    const qsizetype slash = t.indexOf(u'/');
    const QStringView digits = slash >= 0 ? t.left(slash) : t;
    return digits.trimmed().size() <= 2;
}

int decimalOr(QStringView s, int def)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok, 10);
    return ok ? v : def;
}

bool isPlaceholder(QStringView s)
{
    return s.isEmpty() || s == u"?";
}

int yearLimit(TDateCalendar calendar)
{
    return calendar == calHebrew ? 10000 : 3000;
}

// "1750/51": a double year standing alone.
bool loneDoubleYear(QStringView s, int& year)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{3,})/(\\d\\d)$"));
    const QRegularExpressionMatch m = re.match(s);
    if (!m.hasMatch())
        return false;
    const int y = m.captured(1).toInt();
    const int next = m.captured(2).toInt();
    if ((y + 1) % 100 != next)
        return false;
    // With "/" between year and month, "1811/12" is December 1811.
    if (DateFormat.order == YMD && DateFormat.Seperator1 == u"/" && next <= 12)
        return false;
    year = y;
    return true;
}

// The month names of the current language, then those of the two built-in languages,
// upper-cased: a German user types "October" as readily as "Oktober", and a month name
// must never be mistaken for anything else. The parser asks for them for every character
// it looks at, so one parse reads them once (MonthNamesScope) instead of for every
// question; nothing is kept between parses, so a new language counts at once.
struct MonthNames {
    static constexpr int kSets = 3;
    std::array<std::array<QString, 12>, kSets> full;
    std::array<std::array<QString, 12>, kSets> shortName;
};

MonthNames loadMonthNames()
{
    MonthNames names;
    for (int m = 1; m <= 12; ++m) {
        names.full[0][m - 1] = upper(text(kTextMonthNames + m));
        names.shortName[0][m - 1] = upper(text(kTextShortMonthNames + m));
        int set = 1;
        for (const TLanguages lng : {lngGERMAN, lngENGLISH}) {
            names.full[set][m - 1] = upper(LNGinternal(lng, kTextMonthNames + m, false));
            names.shortName[set][m - 1] = upper(LNGinternal(lng, kTextShortMonthNames + m, false));
            ++set;
        }
    }
    return names;
}

const MonthNames* activeMonthNames = nullptr; // user-interface thread only

class MonthNamesScope {
public:
    MonthNamesScope()
    {
        if (!activeMonthNames) {
            m_names = loadMonthNames();
            activeMonthNames = &m_names;
            m_owner = true;
        }
    }
    ~MonthNamesScope()
    {
        if (m_owner)
            activeMonthNames = nullptr;
    }
    MonthNamesScope(const MonthNamesScope&) = delete;
    MonthNamesScope& operator=(const MonthNamesScope&) = delete;

private:
    MonthNames m_names;
    bool m_owner = false;
};

} // namespace

// ---- Display -----------------------------------------------------------------------

QString ToStr12(int number, bool twoDigits)
{
    if (number == 0)
        return QStringLiteral("?");
    if (twoDigits)
        return QString::number(number % 100).rightJustified(2, u'0');
    return QString::number(number);
}

QString ToMonthStr(int month, int monthDigits, TDateCalendar calendar)
{
    if (month == 0)
        return QStringLiteral("?");
    if (calendar == calFrench || calendar == calHebrew) {
        if (month < 1 || month > 13)
            return {};
        return QString::fromUtf16(calendar == calFrench ? kFrenchMonthNames[month - 1]
                                                        : kHebrewMonthNames[month - 1]);
    }
    switch (monthDigits) {
    case 2:
        return QString::number(month).rightJustified(2, u'0');
    case 3:
        return text(kTextShortMonthNames + month);
    case 4:
        return text(kTextMonthNames + month);
    default:
        return QString::number(month);
    }
}

QString ToStrYear(int year, bool isdouble)
{
    if (year == 0)
        return QStringLiteral("?");
    if (isdouble)
        return QString::number(year) + u'/' + QString::number((year + 1) % 100).rightJustified(2, u'0');
    return QString::number(year);
}

QString IntToStrDigits(int number, int width)
{
    if (number == 0)
        return QString(width, u' ');
    return QString::number(number).rightJustified(width, u' ');
}

QString DMYtoStr(int day, int month, int year, TDateCalendar calendar, bool isdouble, bool isbc)
{
    const TDateFormat& f = DateFormat;
    const QString D = ToStr12(day, f.Day2digits);
    const QString M = ToMonthStr(month, f.MonthDigits, calendar);
    QString Y = ToStrYear(year, isdouble);
    // A year below 100 would read back as a two-digit year of this century; four digits
    // keep it the year it is.
    if (year > 0 && year < 100 && !isbc && (calendar == calGregorian || calendar == calJulian))
        Y = QString::number(year).rightJustified(4, u'0') + Y.mid(QString::number(year).size());
    const QString& S1 = f.Seperator1;
    const QString& S2 = f.Seperator2;
    const QString& X = f.Suffix;
    const bool any = day != 0 || month != 0 || year != 0;
    QString s;
    switch (f.order) {
    case DMY:
        if (day != 0)
            s = D + S1 + M + S2 + Y + X;
        else if (month != 0)
            s = M + S2 + Y + X;
        else if (year != 0)
            s = Y + X;
        break;
    case DYM:
        if (any)
            s = D + S1 + Y + S2 + M + X;
        break;
    case MDY:
        if (month != 0 || day != 0)
            s = M + S1 + D + S2 + Y + X;
        else if (year != 0)
            s = Y + X;
        break;
    case MYD:
        if (any)
            s = M + S1 + Y + S2 + D + X;
        break;
    case YMD:
        if (day != 0)
            s = Y + S1 + M + S2 + D + X;
        else if (month != 0)
            s = Y + S1 + M;
        else if (year != 0)
            s = Y;
        break;
    case YDM:
        if (month != 0 || day != 0)
            s = Y + S1 + D + S2 + M + X;
        else if (year != 0)
            s = Y;
        break;
    }
    if (isbc && !s.isEmpty())
        s += u' ' + text(kTextBC);
    return s;
}

QString DateTimeToDateStr(const QDateTime& dt)
{
    const QDate d = dt.date();
    return DMYtoStr(d.day(), d.month(), d.year(), calGregorian, false, false);
}

QString TDate::GetStr() const
{
    const int r = relation;
    const QString v1 = DMYtoStr(day, month, year, calendar, isdouble, isbc);
    const QString v2 = DMYtoStr(day2, month2, year2, calendar, isdouble2, isbc2);
    QString s;
    auto append = [&s](const QString& part) {
        if (!part.isEmpty())
            s += part + u' ';
    };
    append(text(8000 + 10 * r + 1));
    append(v1);
    if (r == rel_between || r == rel_from_to)
        append(text(8000 + 10 * r + 2));
    append(v2);
    append(text(8000 + 10 * r + 3));
    // The phrase of an interpreted date is the wording the date was read from, often in
    // another language ("INT 1596 (about 1596)"): the date shows as its value in the user's
    // words. Only a date that is nothing but a phrase shows it, in parentheses. The phrase
    // stays with the date and in the file; a shown text typed back unchanged changes nothing.
    if (m_phrase && s.isEmpty())
        append(u'(' + *m_phrase + u')');
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

// ---- Entry -------------------------------------------------------------------------

namespace {

// The month a French or Hebrew month name (cleaned) stands for in its calendar; 0 for
// another word or calendar.
int ownMonthName(const QString& cleaned, TDateCalendar calendar)
{
    if (calendar != calFrench && calendar != calHebrew)
        return 0;
    static const auto cleanAll = [](const char16_t* const(&names)[13]) {
        std::array<QString, 13> out;
        for (int m = 0; m < 13; ++m)
            out[m] = cleanedMonth(QStringView(names[m]));
        return out;
    };
    static const std::array<QString, 13> french = cleanAll(kFrenchMonthNames);
    static const std::array<QString, 13> hebrew = cleanAll(kHebrewMonthNames);
    const auto& names = calendar == calFrench ? french : hebrew;
    for (int m = 1; m <= 13; ++m) {
        if (names[m - 1] == cleaned)
            return m;
    }
    return 0;
}

} // namespace

int MonToIntDef(QStringView input, int def, TDateCalendar calendar)
{
    const QString t = cleanedMonth(input);
    if (t.isEmpty())
        return def;
    static const QRegularExpression number(QStringLiteral("^(0?[1-9]|1[0-3])$"));
    if (number.match(t).hasMatch()) {
        const int m = t.toInt();
        if (m <= 12 || calendar == calFrench || calendar == calHebrew)
            return m;
    }
    if (const int m = ownMonthName(t, calendar); m != 0)
        return m;
    const MonthNamesScope scope;
    const MonthNames& names = *activeMonthNames;
    for (int set = 0; set < MonthNames::kSets; ++set) {
        for (int m = 1; m <= 12; ++m) {
            if (names.full[set][m - 1] == t || names.shortName[set][m - 1] == t)
                return m;
        }
    }
    int m = 0;
    TDateCalendar unused = calGregorian;
    gedtomonth(t, m, unused);
    return m != 0 ? m : def;
}

int YearToIntDef(QStringView input, int def, bool* isdouble, int maxYear)
{
    QStringView t = input.trimmed();
    const qsizetype slash = t.indexOf(u'/');
    if (slash >= 0) {
        if (isdouble)
            *isdouble = true;
        t = t.left(slash);
    }
    bool ok = false;
    const int y = t.trimmed().toInt(&ok, 10);
    if (!ok || y < 0 || y >= maxYear)
        return def;
    return y;
}

bool date_to_dmy(QStringView input, TTypedDateValue& v, TDateCalendar calendar)
{
    const MonthNamesScope monthNames;
    const TDateFormat& f = DateFormat;
    const QString& S1 = f.Seperator1;
    const QString& S2 = f.Seperator2;
    v = TTypedDateValue();
    QString t = input.trimmed().toString();

    // 1. The before-Christ word, wherever it stands.
    const QString bc = upper(text(kTextBC));
    if (!bc.isEmpty()) {
        const qsizetype p = upper(t).indexOf(bc);
        if (p >= 0) {
            v.isbc = true;
            t = (t.left(p) + u' ' + t.mid(p + bc.size())).trimmed();
        }
    }

    // A double year ("1750/51") is kept apart from the separator repair, which would take
    // its slash for a separator; where "/" is a separator the slash form is read as is.
    int doubleYearBase = -1;
    if (!S1.contains(u'/') && !S2.contains(u'/')) {
        static const QRegularExpression re(QStringLiteral("(\\d+)/(\\d\\d)(?!\\d)"));
        const QRegularExpressionMatch m = re.match(t);
        if (m.hasMatch() && (m.captured(1).toInt() + 1) % 100 == m.captured(2).toInt()) {
            doubleYearBase = m.captured(1).toInt();
            t.remove(m.capturedEnd(1), m.capturedEnd(2) - m.capturedEnd(1));
        }
    }

    bool ok = true;
    bool yearGiven = false;
    bool twoDigitYear = false;
    QString P1;
    QString P2;
    QString P3;
    if (int y = 0; loneDoubleYear(t, y)) {
        v.year = y;
        v.isdouble = true;
        yearGiven = true;
    } else {
        // 2. Compact digit forms: 12031850, 120350, 121850.
        if (!contains(t, S1) && !contains(t, S2) && t.size() > 4) {
            bool replaced = false;
            for (QChar& c : t) {
                if (!isAlnum(c)) {
                    c = u'%';
                    replaced = true;
                }
            }
            if (!replaced) {
                const QString a = t.left(2);
                const QString b = t.mid(2, 2);
                const QString c = t.mid(4);
                if (t.size() == 8) {
                    switch (f.order) {
                    case DMY:
                    case MDY:
                        t = t.left(2) + u'%' + t.mid(2, 2) + u'%' + t.mid(4);
                        break;
                    case DYM:
                    case MYD:
                        t = t.left(2) + u'%' + t.mid(2, 4) + u'%' + t.mid(6);
                        break;
                    case YMD:
                    case YDM:
                        t = t.left(4) + u'%' + t.mid(4, 2) + u'%' + t.mid(6);
                        break;
                    }
                } else if (t.size() == 6) {
                    const int bm = decimalOr(b, 0);
                    switch (f.order) {
                    case DMY:
                        t = bm >= 1 && bm <= 12 ? a + u'%' + b + u'%' + c : a + u'%' + b + c;
                        break;
                    case MDY:
                        t = a + u'%' + b + u'%' + c;
                        break;
                    case MYD:
                        t = a + u'%' + b + c;
                        break;
                    case DYM:
                    case YMD:
                    case YDM:
                        t = a + b + u'%' + c;
                        break;
                    }
                }
            }
        }

        // 3. Separator repair: "12 3 1850" or "12-3-1850" typed for the pattern d.M.yyyy.
        if (!S1.isEmpty() && !S2.isEmpty()) {
            const qsizetype s1 = t.indexOf(S1);
            const qsizetype s2 = s1 >= 0 ? t.indexOf(S2, s1 + S1.size()) : t.indexOf(S2);
            if (s1 < 0 || s2 < 0) {
                const qsizetype from = s1 >= 0 ? s1 + S1.size() : 0;
                const qsizetype to = s2 >= 0 ? s2 : t.size();
                QString head = t.left(from);
                QString middle = t.mid(from, to - from);
                const QString tail = t.mid(to);
                QString repaired;
                int runs = 0;
                for (qsizetype i = 0; i < middle.size();) {
                    if (!isAlnum(middle[i]) && runs < 2 && !insideMonthName(middle, i)) {
                        while (i < middle.size() && !isAlnum(middle[i]))
                            ++i;
                        repaired += (runs == 0 && s1 < 0) ? S1 : S2;
                        ++runs;
                    } else {
                        repaired += middle[i++];
                    }
                }
                if (s1 >= 0 && runs == 0) {
                    // "12-3.1850": the first mark before S1 is S1, and that S1 is S2.
                    for (qsizetype i = 0; i < s1; ++i) {
                        if (!isAlnum(head[i]) && !insideMonthName(head, i)) {
                            head = head.left(i) + S1 + head.mid(i + 1, s1 - i - 1) + S2;
                            break;
                        }
                    }
                }
                t = head + repaired + tail;
            }
        }

        // 4.-6. Split into parts.
        t = t.trimmed();
        const bool hasS1 = contains(t, S1);
        const bool hasS2 = contains(t, S2);
        if (!hasS1 && !hasS2
            && ((!S1.isEmpty() && !S2.isEmpty()) || ((S1.isEmpty() || S2.isEmpty()) && t.size() < 5))) {
            twoDigitYear = isTwoDigitYearText(t);
            if (!isPlaceholder(t)) {
                const int y = YearToIntDef(t, kNotGiven, &v.isdouble, yearLimit(calendar));
                if (y == kNotGiven)
                    ok = false;
                else {
                    v.year = y;
                    yearGiven = true;
                }
            }
        } else {
            const QString sep1 = S1.isEmpty() ? QStringLiteral("%") : S1;
            const QString sep2 = S2.isEmpty() ? QStringLiteral("%") : S2;
            QString rest = t;
            bool two = false;
            bool one = false;
            if (const qsizetype p = indexOfSep(rest, sep1); p >= 0) {
                P1 = rest.left(p);
                rest = rest.mid(p + sep1.size());
                if (const qsizetype q = indexOfSep(rest, sep2); q >= 0) {
                    P2 = rest.left(q);
                    P3 = rest.mid(q + sep2.size());
                } else {
                    P3 = rest;
                    two = true;
                }
            } else if (const qsizetype q = indexOfSep(rest, sep2); q >= 0) {
                P1 = rest.left(q);
                P3 = rest.mid(q + sep2.size());
                two = true;
            } else {
                P1 = rest;
                one = true;
            }
            if (!f.Suffix.isEmpty()) {
                if (const qsizetype x = P3.indexOf(f.Suffix); x >= 0)
                    P3 = P3.left(x);
            }
            P1 = P1.trimmed();
            P2 = P2.trimmed();
            P3 = P3.trimmed();
            if (two && (f.order == DMY || f.order == DYM)) {
                P2 = P1;
                P1.clear();
            } else if (two && (f.order == MYD || f.order == YMD)) {
                P2 = P3;
                P3.clear();
            } else if (one && (f.order == DMY || f.order == DYM)) {
                P2 = P1;
                P1.clear();
            }

            // 7. Assign by order.
            QString dayPart;
            QString monthPart;
            QString yearPart;
            switch (f.order) {
            case DMY:
                dayPart = P1, monthPart = P2, yearPart = P3;
                break;
            case DYM:
                dayPart = P1, yearPart = P2, monthPart = P3;
                break;
            case MDY:
                monthPart = P1, dayPart = P2, yearPart = P3;
                break;
            case MYD:
                monthPart = P1, yearPart = P2, dayPart = P3;
                break;
            case YMD:
                yearPart = P1, monthPart = P2, dayPart = P3;
                break;
            case YDM:
                yearPart = P1, dayPart = P2, monthPart = P3;
                break;
            }
            // A month name says itself where it stands: "October 1850" under yyyy-MM-dd.
            if (!isMonthWord(monthPart, calendar)) {
                if (isMonthWord(yearPart, calendar))
                    std::swap(monthPart, yearPart);
                else if (isMonthWord(dayPart, calendar))
                    std::swap(monthPart, dayPart);
            }
            if (!isPlaceholder(dayPart)) {
                v.day = decimalOr(dayPart, 0);
                if (v.day <= 0) {
                    v.day = 0;
                    ok = false;
                }
            }
            if (!isPlaceholder(monthPart)) {
                v.month = MonToIntDef(monthPart, 0, calendar);
                if (v.month == 0)
                    ok = false;
            }
            if (!isPlaceholder(yearPart)) {
                twoDigitYear = isTwoDigitYearText(yearPart);
                const int y = YearToIntDef(yearPart, kNotGiven, &v.isdouble, yearLimit(calendar));
                if (y == kNotGiven)
                    ok = false;
                else {
                    v.year = y;
                    yearGiven = true;
                }
            }
        }
    }

    if (doubleYearBase >= 0 && yearGiven && v.year == doubleYearBase)
        v.isdouble = true;

    // 8. Checks.
    const int maxMonth = calendar == calFrench || calendar == calHebrew ? 13 : 12;
    if (v.month > maxMonth) {
        v.month = 0;
        ok = false;
    }
    if (!yearGiven) {
        v.year = 0;
        v.isdouble = false;
    } else if (v.year < 100 && twoDigitYear && f.YearConvert && !v.isbc
               && (calendar == calGregorian || calendar == calJulian)) {
        int y = v.year;
        while (y + 100 <= f.YearConvertMax)
            y += 100;
        v.year = y;
    }
    if (v.year == 0) {
        v.isbc = false;
        v.isdouble = false;
    }
    int maxDay = 31;
    if (calendar == calFrench)
        maxDay = v.month == 13 ? (v.year != 0 && FrenchYearIsLeap(v.year) ? 6 : 5) : 30;
    else if (calendar == calHebrew)
        maxDay = 30;
    else if (v.month == 4 || v.month == 6 || v.month == 9 || v.month == 11)
        maxDay = 30;
    else if (v.month == 2)
        maxDay = v.year != 0 && !isLeap(v.year, v.isbc, calendar) ? 28 : 29;
    if (v.day > maxDay) {
        v.day = 0;
        ok = false;
    }
    // 9. A day needs a month, a month needs a year.
    if ((v.day != 0 && v.month == 0) || (v.month != 0 && v.year == 0))
        ok = false;
    return ok;
}

namespace {

// The calendar a month word belongs to; nothing for a word that names no month. The
// Gregorian names are the Julian calendar's too.
std::optional<TDateCalendar> monthWordCalendar(QStringView word, TDateCalendar dateCalendar)
{
    const QString cleaned = cleanedMonth(word);
    if (cleaned.isEmpty() || isDigit(cleaned[0]))
        return std::nullopt;
    for (const TDateCalendar own : {calFrench, calHebrew}) {
        if (ownMonthName(cleaned, own) != 0)
            return own;
    }
    int m = 0;
    TDateCalendar wordCalendar = calGregorian;
    gedtomonth(cleaned, m, wordCalendar);
    if (m != 0 && wordCalendar != calGregorian)
        return wordCalendar;
    if (MonToIntDef(cleaned, 0, calGregorian) == 0)
        return std::nullopt;
    return dateCalendar == calJulian ? calJulian : calGregorian;
}

// Month names are read in the calendar they belong to: "October 1850" typed over a Hebrew
// date is a Gregorian date, "Tishri 5778" over a Gregorian one a Hebrew date. False, with
// the calendar unchanged, for a text that mixes the names of two calendars.
bool takeCalendarOfMonthNames(QStringView text, TDateCalendar& calendar)
{
    std::optional<TDateCalendar> named;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        while (end < text.size() && (text[end].isLetter() || text[end] == u'_'))
            ++end;
        if (end == i) {
            ++i;
            continue;
        }
        if (const auto own = monthWordCalendar(text.mid(i, end - i), calendar)) {
            if (named && *named != *own)
                return false;
            named = own;
        }
        i = end;
    }
    if (named)
        calendar = *named;
    return true;
}

} // namespace

bool ReadTypedDate(TDate& date, QStringView text, bool* changed)
{
    TDate typed(date);
    typed.notreetouch = true;
    const bool understood = typed.SetStrAndCheck(text);
    const bool differs = understood && !(typed == date);
    if (differs) {
        typed.notreetouch = date.notreetouch;
        date = std::move(typed);
    }
    if (changed)
        *changed = differs;
    return understood;
}

bool TDate::SetStr(QStringView text)
{
    bool changed = false;
    SetStrAndCheck(text, &changed);
    return changed;
}

bool TDate::SetStrAndCheck(QStringView input, bool* changed)
{
    const MonthNamesScope monthNames;
    const TDate old(*this);
    day = month = year = day2 = month2 = year2 = 0;
    isdouble2 = isbc2 = false;
    relation = rel_none;
    bool ok = true;
    QString t = input.trimmed().toString();

    QString newPhrase;
    if (t.endsWith(u')')) {
        if (const qsizetype open = t.indexOf(u'('); open >= 0) {
            newPhrase = t.mid(open + 1, t.size() - open - 2);
            t = t.left(open).trimmed();
        }
    }
    setPhrase(newPhrase);
    if (isYearRange(t))
        t = QStringLiteral("BET ") + t.replace(u'-', QStringLiteral(" AND "));
    if (!takeCalendarOfMonthNames(t, calendar))
        ok = false;

    // 2. The leading qualifier word; a month name in front is part of the date.
    QString prefix;
    while (!t.isEmpty() && !startsValue(t) && MonToIntDef(prefix, 0, calendar) == 0) {
        prefix += t[0];
        t.remove(0, 1);
    }
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (MonToIntDef(QStringView(prefix).mid(i), 0, calendar) != 0) {
            t = prefix.mid(i) + t;
            prefix.truncate(i);
            break;
        }
    }
    // A range with no first value ("zwischen und 1860"): the joining word is not part of
    // the qualifier.
    for (const QString& join : {text(8032), text(8092), kGedcomAnd, kGedcomTo}) {
        const qsizetype p = indexOfWordIn(upper(prefix), upper(join));
        if (p > 0) {
            t = prefix.mid(p) + t;
            prefix.truncate(p);
        }
    }
    t = t.trimmed();
    const QString word = upper(prefix.trimmed());

    // 3. Which qualifier; where two languages' words are equal the earlier one wins.
    auto is = [&word](int id) {
        const QString w = upper(text(id));
        return !w.isEmpty() && word == w;
    };
    if (word.isEmpty() || is(8001))
        relation = rel_none;
    else if (word == u"~" || is(8041) || word == u"CA" || word == u"CA.")
        relation = rel_about;
    else if (word == u"<" || is(8011))
        relation = rel_before;
    else if (word == u">" || is(8021))
        relation = rel_after;
    else if (is(8071))
        relation = rel_from;
    else if (word == u"-" || is(8081))
        relation = rel_to;
    else if (word == u"?" || is(8051))
        relation = rel_estimated;
    else if (word == u"=" || is(8061))
        relation = rel_calculated;
    else if (is(8031))
        relation = rel_between;
    else if (is(8091))
        relation = rel_from_to;
    else {
        bool known = false;
        relation = gedcomQualifier(word, known);
        if (!known)
            ok = false;
    }

    // 4. Where the first value ends.
    const QString upperText = upper(t);
    qsizetype end = -1;
    if (!DateFormat.Seperator1.contains(u' ') && !DateFormat.Seperator2.contains(u' ')) {
        end = firstValueBlank(t, calendar);
        const QString bc = upper(text(kTextBC));
        if (end >= 0 && !bc.isEmpty()) {
            const QString after = upperText.mid(end).trimmed();
            if (after.startsWith(bc))
                end = upperText.indexOf(bc, end) + bc.size();
        }
    }
    const QString joinTo = upper(text(8092));
    const QString joinAnd = upper(text(8032));
    // The language's joining word or GEDCOM's, whichever comes first.
    const auto joinAt = [&upperText](const QString& word, const QString& gedcom) {
        const qsizetype own = indexOfWordIn(upperText, word);
        const qsizetype other = indexOfWordIn(upperText, gedcom);
        return own < 0 ? other : other < 0 ? own : std::min(own, other);
    };
    if (const qsizetype p = joinAt(joinTo, kGedcomTo); p >= 0)
        end = p;
    if (const qsizetype p = joinAt(joinAnd, kGedcomAnd); p >= 0)
        end = p;
    const QString first = end < 0 ? t : t.left(end).trimmed();
    QString rest = end < 0 ? QString() : t.mid(end).trimmed();

    // 5. The first value.
    TTypedDateValue v1;
    if (!date_to_dmy(first, v1, calendar))
        ok = false;
    day = std::uint16_t(v1.day);
    month = std::uint16_t(v1.month);
    year = std::uint16_t(v1.year);
    isbc = v1.isbc;
    isdouble = v1.isdouble;

    // 6. The joining word and the second value.
    if (!rest.isEmpty()) {
        QString join;
        while (!rest.isEmpty() && !startsValue(rest)) {
            join += rest[0];
            rest.remove(0, 1);
        }
        for (qsizetype i = join.size() - 1; i >= 0; --i) {
            if (MonToIntDef(QStringView(join).mid(i), 0, calendar) != 0) {
                rest = join.mid(i) + rest;
                join.truncate(i);
            }
        }
        rest = rest.trimmed();
        const QString joinWord = upper(join.trimmed());
        const bool isTo = (!joinTo.isEmpty() && joinWord == joinTo) || joinWord == kGedcomTo;
        const bool isAnd = (!joinAnd.isEmpty() && joinWord == joinAnd) || joinWord == kGedcomAnd;
        if (!rest.isEmpty() && isTo)
            relation = rel_from_to;
        else if (!rest.isEmpty() && joinWord == u"-")
            relation = rel_from_to;
        else if (!rest.isEmpty() && isAnd)
            relation = rel_between;
        else if (rest.isEmpty() && joinWord.contains(u'-') && relation == rel_none)
            relation = rel_from;
        else if (rest.isEmpty() && relation == rel_between && isAnd)
            ; // a range shown with its second value missing ("zwischen 1850 und")
        else if (rest.isEmpty() && (relation == rel_from_to || relation == rel_from) && isTo)
            relation = rel_from_to; // the same for "von 1850 bis" (English "from" is both)
        else
            ok = false;
        if (!rest.isEmpty()) {
            TTypedDateValue v2;
            if (!date_to_dmy(rest, v2, calendar))
                ok = false;
            day2 = std::uint16_t(v2.day);
            month2 = std::uint16_t(v2.month);
            year2 = std::uint16_t(v2.year);
            isbc2 = v2.isbc;
            isdouble2 = v2.isdouble;
            if (relation == rel_none) {
                relation = rel_between;
                ok = false;
            }
        }
    }

    if (changed)
        *changed = !(old == *this);
    return ok;
}

} // namespace tuvo
