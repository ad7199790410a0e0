#include "model/Date.h"

#include "model/DateConversion.h"
#include "model/StringHashTable.h"
#include "model/StringTools.h"

#include <array>

namespace tuvo {

const char* const GEDCOMmonthstrings[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char* const GEDCOMmonthhebrew[13] = {"TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS",
                                           "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};
const char* const GEDCOMmonthfrench[13] = {"VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM",
                                           "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP"};

namespace {

constexpr int kHebrewCodes = 100;
constexpr int kFrenchCodes = 200;

struct Escape {
    const char16_t* text;
    TDateCalendar calendar;
};
constexpr Escape kEscapes[] = {{u"@#DGREGORIAN@", calGregorian},
                               {u"@#DJULIAN@", calJulian},
                               {u"@#DHEBREW@", calHebrew},
                               {u"@#DFRENCH R@", calFrench}};

struct KeyWord {
    const char16_t* word;
    TDateRelation relation;
};
// GEDCOM qualifiers and the German words that German users write into files.
constexpr KeyWord kKeyWords[] = {
    {u"ABT", rel_about},    {u"BEF", rel_before},    {u"AFT", rel_after},      {u"FROM", rel_from},
    {u"TO", rel_to},        {u"EST", rel_estimated}, {u"CAL", rel_calculated}, {u"BET", rel_between},
    {u"BET.", rel_between}, {u"UM", rel_about},      {u"NACH", rel_after},     {u"VOR", rel_before},
    {u"CIRCA", rel_about},  {u"CA.", rel_about},     {u"VON", rel_from},       {u"ERR.", rel_calculated},
};

const KeyWord* findKeyWord(const QString& upper)
{
    for (const KeyWord& k : kKeyWords) {
        if (upper == QStringView(k.word))
            return &k;
    }
    return nullptr;
}

bool startsWithDigit(QStringView s)
{
    return !s.isEmpty() && s[0] >= u'0' && s[0] <= u'9';
}

// A decimal number, 0 when the text is not one.
int decimal(QStringView s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

int maxMonth(TDateCalendar calendar)
{
    return calendar == calFrench || calendar == calHebrew ? 13 : 12;
}

// Parts out of range are not what they claim to be; they are dropped, not wrapped.
void rangeCheck(TGedDateValue& v, TDateCalendar calendar)
{
    if (v.day < 0 || v.day > 31)
        v.day = 0;
    if (v.month < 0 || v.month > maxMonth(calendar))
        v.month = 0;
    if (v.year < 0 || v.year > 0xFFFF)
        v.year = 0;
    if (v.day != 0 && v.month == 0 && v.year == 0) {
        // A number alone is a year in GEDCOM, wherever the split put it.
        v.year = v.day;
        v.day = 0;
    }
    if (v.year == 0) {
        v.isbc = false;
        v.isdouble = false;
    }
}

int indexOfDotOrDash(QStringView s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'.' || s[i] == u'-')
            return int(i);
    }
    return -1;
}

// Removes the calendar escapes the date knows; answers the first one's calendar.
bool takeEscapes(QString& text, TDateCalendar& calendar)
{
    bool found = false;
    for (qsizetype pos = text.indexOf(u"@#D", 0, Qt::CaseInsensitive); pos >= 0;
         pos = text.indexOf(u"@#D", pos, Qt::CaseInsensitive)) {
        bool known = false;
        for (const Escape& e : kEscapes) {
            const QStringView esc(e.text);
            if (QStringView(text).mid(pos).startsWith(esc, Qt::CaseInsensitive)) {
                if (!found)
                    calendar = e.calendar;
                found = true;
                known = true;
                text.remove(pos, esc.size());
                text.insert(pos, u' ');
                break;
            }
        }
        if (!known)
            pos += 3; // an unknown escape stays and is dropped later as an unknown word
    }
    return found;
}

} // namespace

// ---- Month words -------------------------------------------------------------------

const TStringHashTable& MonthCodeHash()
{
    static const TStringHashTable* table = [] {
        auto* t = new TStringHashTable;
        for (int m = 0; m < 12; ++m)
            t->Add(std::string_view(GEDCOMmonthstrings[m]), m + 1);
        t->Add(QStringView(u"M\u00C4R"), 3);
        t->Add(std::string_view("MAI"), 5);
        t->Add(std::string_view("OKT"), 10);
        t->Add(std::string_view("DEZ"), 12);
        t->Add(std::string_view("FEBR"), 2);
        for (int m = 0; m < 13; ++m)
            t->Add(std::string_view(GEDCOMmonthhebrew[m]), kHebrewCodes + m + 1);
        for (int m = 0; m < 13; ++m)
            t->Add(std::string_view(GEDCOMmonthfrench[m]), kFrenchCodes + m + 1);
        return t;
    }(); // lives for the whole process: immutable data read from anywhere
    return *table;
}

void gedtomonth(QStringView word, int& month, TDateCalendar& calendar)
{
    QString w = UpperCaseEx(word);
    if (w.size() > 3 && w[3] == u'.')
        w.remove(3, 1);
    const auto code = int(MonthCodeHash().Get(QStringView(w)));
    if (code >= 1 && code <= 12) {
        month = code;
        calendar = calGregorian;
    } else if (code > kHebrewCodes && code <= kHebrewCodes + 13) {
        month = code - kHebrewCodes;
        calendar = calHebrew;
    } else if (code > kFrenchCodes && code <= kFrenchCodes + 13) {
        month = code - kFrenchCodes;
        calendar = calFrench;
    } else {
        month = 0;
    }
}

TGedDateValue geddate_to_dmy(QStringView text)
{
    TGedDateValue r;
    QString t = text.trimmed().toString();
    // "B.C." belongs to the year wherever it stands, so "MAR 44 B.C." is March of 44 BC
    // and not day 44.
    const qsizetype bc = t.indexOf(u"B.C.", 0, Qt::CaseInsensitive);
    if (bc >= 0) {
        r.isbc = true;
        t = (t.left(bc) + u' ' + t.mid(bc + 4)).simplified();
    }

    QString dayPart;
    QString monthPart;
    QString yearPart;
    bool numericMonth = false;
    auto assign = [&](const QString& word) {
        if (startsWithDigit(word))
            dayPart = word;
        else
            monthPart = word;
    };
    const qsizetype blank = t.indexOf(u' ');
    if (blank >= 0) {
        assign(t.left(blank));
        const QString rest = t.mid(blank + 1).trimmed();
        const qsizetype blank2 = rest.indexOf(u' ');
        if (blank2 >= 0) {
            assign(rest.left(blank2));
            yearPart = rest.mid(blank2 + 1).trimmed();
        } else if (!startsWithDigit(rest)) {
            monthPart = rest;
        } else {
            yearPart = rest;
        }
    } else if (const int cut = indexOfDotOrDash(t); cut >= 0) {
        dayPart = t.left(cut);
        const QString rest = t.mid(cut + 1);
        const int cut2 = indexOfDotOrDash(rest);
        if (cut2 >= 0) {
            monthPart = rest.left(cut2);
            yearPart = rest.mid(cut2 + 1);
        } else {
            yearPart = rest;
            monthPart = dayPart;
            dayPart.clear();
        }
        if (decimal(monthPart) != 0) {
            r.month = decimal(monthPart);
            numericMonth = true;
        }
    } else if (startsWithDigit(t)) {
        yearPart = t;
    } else {
        monthPart = t;
    }

    if (yearPart.contains(u'/') && !yearPart.contains(u' ')) {
        r.isdouble = true;
        r.year = decimal(QStringView(yearPart).left(yearPart.indexOf(u'/')));
    } else {
        r.year = decimal(yearPart);
    }
    if (!numericMonth && !monthPart.isEmpty())
        gedtomonth(monthPart, r.month, r.calendar);
    r.day = decimal(dayPart);
    rangeCheck(r, r.calendar);
    return r;
}

QString SimpleDateToGED(int day, int month, int year, TDateCalendar calendar, bool isdouble, bool isbc)
{
    QString s;
    if (day != 0)
        s += QString::number(day) + u' ';
    if ((calendar == calGregorian || calendar == calJulian) && month >= 1 && month <= 12)
        s += QLatin1String(GEDCOMmonthstrings[month - 1]) + u' ';
    else if (calendar == calFrench && month >= 1 && month <= 13)
        s += QLatin1String(GEDCOMmonthfrench[month - 1]) + u' ';
    else if (calendar == calHebrew && month >= 1 && month <= 13)
        s += QLatin1String(GEDCOMmonthhebrew[month - 1]) + u' ';
    if (year != 0) {
        s += QString::number(year);
        if (isdouble)
            s += u'/' + QString::number((year + 1) % 100).rightJustified(2, u'0');
        if (isbc)
            s += u" B.C.";
    }
    return s.trimmed();
}

QString CalendarEscape(TDateCalendar calendar)
{
    for (const Escape& e : kEscapes) {
        if (e.calendar == calendar && calendar != calGregorian)
            return QString::fromUtf16(e.text);
    }
    return {};
}

// ---- TDate -------------------------------------------------------------------------

static_assert(sizeof(TDate) <= 32, "dates are held by value in every event: keep them small");

TDate::TDate(const TDate& other)
    : relation(other.relation), calendar(other.calendar), day(other.day), month(other.month),
      year(other.year), isdouble(other.isdouble), isbc(other.isbc), day2(other.day2), month2(other.month2),
      year2(other.year2), isdouble2(other.isdouble2), isbc2(other.isbc2), notreetouch(other.notreetouch),
      m_phrase(other.m_phrase ? std::make_unique<QString>(*other.m_phrase) : nullptr)
{
}

TDate& TDate::operator=(const TDate& other)
{
    if (this != &other) {
        TDate copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool TDate::operator==(const TDate& other) const
{
    return relation == other.relation && calendar == other.calendar && day == other.day
           && month == other.month && year == other.year && isdouble == other.isdouble && isbc == other.isbc
           && day2 == other.day2 && month2 == other.month2 && year2 == other.year2
           && isdouble2 == other.isdouble2 && isbc2 == other.isbc2 && phrase() == other.phrase();
}

bool TDate::Empty() const
{
    return day == 0 && month == 0 && year == 0;
}

QString TDate::phrase() const
{
    return m_phrase ? *m_phrase : QString();
}

bool TDate::setPhrase(const QString& text)
{
    if (text == phrase())
        return false;
    if (text.isEmpty())
        m_phrase.reset();
    else
        m_phrase = std::make_unique<QString>(text);
    return true;
}

QString TDate::GetGEDstr() const
{
    auto value = [this](int d, int m, int y, bool dbl, bool bc) {
        QString s = SimpleDateToGED(d, m, y, calendar, dbl, bc);
        if (!s.isEmpty() && calendar != calGregorian)
            s = CalendarEscape(calendar) + u' ' + s;
        return s;
    };
    const QString v1 = value(day, month, year, isdouble, isbc);
    QString s;
    switch (relation) {
    case rel_none:
        s = v1;
        break;
    case rel_before:
        s = QStringLiteral("BEF ") + v1;
        break;
    case rel_after:
        s = QStringLiteral("AFT ") + v1;
        break;
    case rel_between:
        s = QStringLiteral("BET ") + v1 + QStringLiteral(" AND ")
            + value(day2, month2, year2, isdouble2, isbc2);
        break;
    case rel_about:
        s = QStringLiteral("ABT ") + v1;
        break;
    case rel_estimated:
        s = QStringLiteral("EST ") + v1;
        break;
    case rel_calculated:
        s = QStringLiteral("CAL ") + v1;
        break;
    case rel_from:
        s = QStringLiteral("FROM ") + v1;
        break;
    case rel_to:
        s = QStringLiteral("TO ") + v1;
        break;
    case rel_from_to:
        s = QStringLiteral("FROM ") + v1 + QStringLiteral(" TO ")
            + value(day2, month2, year2, isdouble2, isbc2);
        break;
    }
    s = s.trimmed();
    if (m_phrase) {
        // A date with a phrase is an interpreted date; the phrase alone stands by itself.
        if (relation == rel_none && !s.isEmpty())
            s = QStringLiteral("INT ") + s;
        s += (s.isEmpty() ? QStringLiteral("(") : QStringLiteral(" (")) + *m_phrase + u')';
    }
    return s;
}

namespace {

// The forms nearly every file holds: "1850", "MAR 1850", "12 MAR 1850", each perhaps after
// ABT, BEF, AFT, EST, CAL, FROM or TO. Read without building any text; false for anything
// else, which the full reader takes.
bool readCommonGEDstr(QStringView s, TDate& d)
{
    QStringView tokens[4];
    int count = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == u' ') {
            if (i == start || count == 4)
                return false; // leading, trailing or double blank, or too many words
            tokens[count++] = s.mid(start, i - start);
            start = i + 1;
        }
    }
    auto number = [](QStringView t, int maxDigits, int& value) {
        if (t.isEmpty() || t.size() > maxDigits)
            return false;
        value = 0;
        for (const QChar c : t) {
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10 + (c.unicode() - u'0');
        }
        return true;
    };
    int i = 0;
    if (count > 1 && !(tokens[0][0] >= u'0' && tokens[0][0] <= u'9')) {
        static constexpr KeyWord kCommon[] = {
            {u"ABT", rel_about},      {u"BEF", rel_before}, {u"AFT", rel_after}, {u"EST", rel_estimated},
            {u"CAL", rel_calculated}, {u"FROM", rel_from},  {u"TO", rel_to}};
        for (const KeyWord& k : kCommon) {
            if (tokens[0] == QStringView(k.word)) {
                d.relation = k.relation;
                i = 1;
            }
        }
    }
    const int rest = count - i;
    if (rest < 1 || rest > 3)
        return false;
    int year = 0;
    if (!number(tokens[count - 1], 4, year))
        return false;
    d.year = std::uint16_t(year);
    if (rest >= 2) {
        const QStringView word = tokens[count - 2];
        int month = 0;
        for (int m = 0; m < 12 && month == 0; ++m) {
            if (word == QLatin1StringView(GEDCOMmonthstrings[m]))
                month = m + 1;
        }
        if (month == 0)
            return false;
        d.month = std::uint16_t(month);
    }
    if (rest == 3) {
        int day = 0;
        if (!number(tokens[i], 2, day) || day < 1 || day > 31)
            return false;
        d.day = std::uint16_t(day);
    }
    return true;
}

} // namespace

bool TDate::SetGEDstr(QStringView input)
{
    const QStringView trimmed = input.trimmed();
    TDate parsed;
    if (!readCommonGEDstr(trimmed, parsed))
        parsed.assignGEDstr(trimmed);
    if (parsed == *this)
        return false;
    parsed.notreetouch = notreetouch;
    *this = std::move(parsed);
    return true;
}

TDate TDate::FromGEDstrFull(QStringView input)
{
    TDate d;
    d.assignGEDstr(input);
    return d;
}

void TDate::assignGEDstr(QStringView input)
{
    QString t = input.trimmed().toString();

    // The phrase of a phrase date or interpreted date may hold any text; it is taken out
    // before anything looks for words.
    QString newPhrase;
    if (t.endsWith(u')')) {
        const qsizetype open = t.indexOf(u'(');
        if (open >= 0) {
            newPhrase = t.mid(open + 1, t.size() - open - 2);
            t = t.left(open).trimmed();
        }
    }
    TDateCalendar escapeCalendar = calGregorian;
    const bool hasEscape = takeEscapes(t, escapeCalendar);
    t = t.simplified();

    TDateRelation rel = rel_none;
    if (const qsizetype p = t.indexOf(u" / B "); p >= 0)
        t = (QStringLiteral("FROM ") + t.left(p) + QStringLiteral(" TO ") + t.mid(p + 5)).trimmed();
    if (t.contains(u" bis ")) {
        if (t.startsWith(u"von"))
            t.replace(0, 3, QStringLiteral("FROM"));
        else
            t.prepend(QStringLiteral("FROM "));
        t.replace(QStringLiteral(" bis "), QStringLiteral(" TO "));
    }
    if (const qsizetype p = t.indexOf(u'?'); p >= 0) {
        t.remove(p, 1);
        t = t.trimmed();
        rel = rel_about;
    }
    t.replace(u',', u'.');

    // The leading key word: a qualifier, or INT (interpreted) followed by one.
    auto takeKeyWord = [&t]() -> QString {
        if (t.isEmpty() || startsWithDigit(t))
            return {};
        const qsizetype blank = t.indexOf(u' ');
        return UpperCaseEx(blank < 0 ? QStringView(t) : QStringView(t).left(blank));
    };
    auto dropKeyWord = [&t]() {
        const qsizetype blank = t.indexOf(u' ');
        t = blank < 0 ? QString() : t.mid(blank + 1).trimmed();
    };
    QString key = takeKeyWord();
    if (key == u"INT") {
        dropKeyWord();
        key = takeKeyWord();
    }
    if (!key.isEmpty()) {
        int m = 0;
        TDateCalendar unused = calGregorian;
        gedtomonth(key, m, unused);
        const bool alone = !t.contains(u' ');
        if (m == 0) {
            const KeyWord* k = findKeyWord(key);
            if (k)
                rel = k->relation;
            // An unknown word in front of a date is dropped; a lone word only when it is
            // a qualifier, so that "BEF" alone keeps its qualifier.
            if (k || !alone)
                dropKeyWord();
        }
    }

    // Second value.
    QString first = t;
    QString second;
    bool hasSecond = false;
    {
        const QString padded = u' ' + t + u' ';
        const QString upper = UpperCaseEx(padded);
        struct Joint {
            const char16_t* word;
            TDateRelation relation;
        };
        // "1850 - 1860" is the range the typed entry makes of it; a second value always
        // gets a two-value qualifier so that writing keeps it.
        static constexpr Joint kJoints[] = {
            {u" TO ", rel_from_to}, {u" AND ", rel_between}, {u" - ", rel_from_to}};
        for (const Joint& j : kJoints) {
            const qsizetype p = upper.indexOf(QStringView(j.word));
            if (p < 0)
                continue;
            first = padded.left(p).trimmed();
            second = padded.mid(p + QStringView(j.word).size()).trimmed();
            hasSecond = true;
            if (j.relation == rel_from_to && QStringView(j.word) == u" TO ")
                rel = rel_from_to;
            else if (rel != rel_between && rel != rel_from_to)
                rel = j.relation;
            break;
        }
    }

    TGedDateValue v1 = geddate_to_dmy(first);
    TGedDateValue v2 = hasSecond ? geddate_to_dmy(second) : TGedDateValue{};
    TDateCalendar cal = hasEscape ? escapeCalendar : v1.calendar != calGregorian ? v1.calendar : v2.calendar;
    rangeCheck(v1, cal);
    rangeCheck(v2, cal);
    const auto isEmpty = [](const TGedDateValue& v) { return v.day == 0 && v.month == 0 && v.year == 0; };
    if (isEmpty(v1) && isEmpty(v2))
        cal = calGregorian; // no value to carry a calendar, and none is written

    relation = rel;
    calendar = cal;
    day = std::uint16_t(v1.day);
    month = std::uint16_t(v1.month);
    year = std::uint16_t(v1.year);
    isbc = v1.isbc;
    isdouble = v1.isdouble;
    day2 = std::uint16_t(v2.day);
    month2 = std::uint16_t(v2.month);
    year2 = std::uint16_t(v2.year);
    isbc2 = v2.isbc;
    isdouble2 = v2.isdouble;
    setPhrase(newPhrase);
}

bool TDate::Check() const
{
    if (relation != rel_between && relation != rel_from_to)
        return true;
    if (year != year2)
        return year < year2;
    if (month != month2)
        return month < month2;
    return day < day2;
}

namespace {

struct Ymd {
    int y = 0;
    int m = 0;
    int d = 0;
};

// Search values: 0 parts are wildcards.
bool atOrAfter(const Ymd& x, const Ymd& v)
{
    return x.y == 0 || x.y > v.y
           || (x.y == v.y && (x.m == 0 || x.m > v.m || (x.m == v.m && (x.d == 0 || x.d >= v.d))));
}
bool atOrBefore(const Ymd& x, const Ymd& v)
{
    return x.y == 0 || x.y < v.y
           || (x.y == v.y && (x.m == 0 || x.m < v.m || (x.m == v.m && (x.d == 0 || x.d <= v.d))));
}
bool equalsValue(const Ymd& x, const Ymd& v)
{
    return (x.y == 0 || x.y == v.y) && (x.m == 0 || x.m == v.m) && (x.d == 0 || x.d == v.d);
}
Ymd shifted(const Ymd& v, int years)
{
    return {v.y + years, v.m, v.d};
}

} // namespace

bool TDate::Matches(const TDate& search) const
{
    // The date as an exact value or a range.
    const Ymd value{year, month, day};
    const Ymd value2{year2, month2, day2};
    bool isRange = true;
    Ymd start;
    Ymd end;
    switch (relation) {
    case rel_before:
    case rel_to:
        start = shifted(value, -100);
        end = value;
        break;
    case rel_after:
    case rel_from:
        start = value;
        end = shifted(value, 100);
        break;
    case rel_between:
    case rel_from_to:
        start = value;
        end = value2;
        break;
    case rel_about:
    case rel_estimated:
        start = shifted(value, -3);
        end = shifted(value, 3);
        break;
    default:
        isRange = false;
        break;
    }

    Ymd x1{search.year, search.month, search.day};
    Ymd x2{search.year2, search.month2, search.day2};
    TDateRelation rel = search.relation;
    if (rel == rel_about || rel == rel_estimated) {
        x2 = shifted(x1, 3);
        x1 = shifted(x1, -3);
        rel = rel_between;
    }
    switch (rel) {
    case rel_before:
    case rel_to:
        return atOrAfter(x1, isRange ? start : value);
    case rel_after:
    case rel_from:
        return atOrBefore(x1, isRange ? end : value);
    case rel_between:
    case rel_from_to:
        if (!isRange)
            return atOrBefore(x1, value) && atOrAfter(x2, value);
        return atOrAfter(x2, start) && atOrBefore(x1, end);
    default:
        if (!isRange)
            return equalsValue(x1, value);
        return atOrAfter(x1, start) && atOrBefore(x1, end);
    }
}

std::int32_t TDate::FirstValueSDN() const
{
    if (day == 0 || month == 0 || year == 0)
        return 0;
    const int y = isbc ? -int(year) : int(year);
    std::int32_t sdn = 0;
    TCalendarDay back;
    switch (calendar) {
    case calGregorian:
        sdn = GregorianToSDN(day, month, y);
        back = SDNtoGregorian(sdn);
        break;
    case calJulian:
        sdn = JulianToSDN(day, month, y);
        back = SDNtoJulian(sdn);
        break;
    case calHebrew:
        sdn = HebrewToSDN(day, month, y);
        back = SDNtoHebrew(sdn);
        break;
    case calFrench:
        sdn = FrenchToSDN(day, month, y);
        back = SDNToFrench(sdn);
        break;
    }
    // A day the calendar does not have (31 April) is no day at all.
    if (sdn == 0 || back != TCalendarDay{day, month, y})
        return 0;
    return sdn;
}

QString TDate::SerialDateString() const
{
    constexpr std::int32_t kSerialZero = 2415019; // 30 Dec 1899
    const std::int32_t sdn = FirstValueSDN();
    if (sdn == 0)
        return {};
    const TCalendarDay g = SDNtoGregorian(sdn);
    if (g.year < 1 || g.year > 9999)
        return {};
    return QString::number(sdn - kSerialZero);
}

QString TDate::GetRelationStr() const
{
    static constexpr const char* kNames[] = {"",          "BEFORE",     "AFTER", "BETWEEN_AND", "ABOUT",
                                             "ESTIMATED", "CALCULATED", "FROM",  "TO",          "FROM_TO"};
    return relation <= rel_from_to ? QString::fromLatin1(kNames[relation]) : QString();
}

// ---- Stamps ------------------------------------------------------------------------

QString DateTimeToGEDdate(const QDateTime& dt)
{
    const QDate d = dt.date();
    return SimpleDateToGED(d.day(), d.month(), d.year(), calGregorian, false, false);
}

QString DateTimeToGEDtime(const QDateTime& dt)
{
    const QTime t = dt.time();
    return QString::number(t.hour()) + u':' + QString::number(t.minute()).rightJustified(2, u'0') + u':'
           + QString::number(t.second()).rightJustified(2, u'0');
}

// Both stamps are read once per changed record while a file is read: split into views,
// not into new strings.
QDate GEDdatetoDateTime(QStringView text)
{
    int d = 0, m = 0, y = 0, index = 0;
    TDateCalendar unused = calGregorian;
    for (const QStringView part : text.tokenize(u' ', Qt::SkipEmptyParts)) {
        if (index == 0)
            d = decimal(part);
        else if (index == 1)
            gedtomonth(part, m, unused);
        else if (index == 2)
            y = decimal(part);
        ++index;
    }
    if (y < 1 || y > 9999)
        return {};
    const QDate date(y, m, d);
    return date.isValid() ? date : QDate();
}

QTime GEDTimetoDateTime(QStringView text)
{
    int fields[3] = {0, 0, 0}, index = 0;
    for (const QStringView part : text.tokenize(u':')) {
        if (index < 3)
            fields[index] = decimal(index == 2 ? part.left(2) : part);
        ++index;
    }
    const QTime time(fields[0], fields[1], fields[2]);
    return time.isValid() ? time : QTime();
}

} // namespace tuvo
