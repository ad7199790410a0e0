#include "model/Date.h"

#include "model/DateConversion.h"
#include "model/DateDays.h"
#include "model/PlainDate.h"
#include "model/StringHashTable.h"
#include "model/StringTools.h"
#include "settings/Language.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <optional>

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

// Texts of the tables as views, so that their lengths are known without counting.
struct Escape {
    QStringView text;
    TDateCalendar calendar;
};
constexpr Escape kEscapes[] = {{u"@#DGREGORIAN@", calGregorian},
                               {u"@#DJULIAN@", calJulian},
                               {u"@#DHEBREW@", calHebrew},
                               {u"@#DFRENCH R@", calFrench}};

struct KeyWord {
    QStringView word;
    TDateRelation relation;
};
// GEDCOM qualifiers and the German words that German users write into files.
constexpr KeyWord kKeyWords[] = {
    {u"ABT", rel_about},    {u"BEF", rel_before},    {u"AFT", rel_after},      {u"FROM", rel_from},
    {u"TO", rel_to},        {u"EST", rel_estimated}, {u"CAL", rel_calculated}, {u"BET", rel_between},
    {u"BET.", rel_between}, {u"UM", rel_about},      {u"NACH", rel_after},     {u"VOR", rel_before},
    {u"CIRCA", rel_about},  {u"CA.", rel_about},     {u"VON", rel_from},       {u"ERR.", rel_calculated},
};

// The words that join the two values of a range. "1850 - 1860" is the range the typed
// entry makes of it; a second value always gets a two-value qualifier so that writing
// keeps it, and TO makes a FROM-TO range whatever qualifier came before.
struct Joint {
    QStringView word;
    TDateRelation relation;
    bool overrides;
};
constexpr Joint kJoints[] = {
    {u"TO", rel_from_to, true}, {u"AND", rel_between, false}, {u"-", rel_from_to, false}};

TDateRelation joinedRelation(TDateRelation before, const Joint& joint)
{
    if (joint.overrides || (before != rel_between && before != rel_from_to))
        return joint.relation;
    return before;
}

char16_t upperChar(QChar c)
{
    return c.unicode() <= 0xFF ? uppercasetab[c.unicode()] : c.unicode();
}

// Whether UpperCaseEx(word) equals upper, without building the upper-case text: words of
// a date are compared several times per date, and a file holds hundreds of thousands.
bool equalsUpper(QStringView word, QStringView upper)
{
    if (word.size() != upper.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (upperChar(word[i]) != upper[i].unicode())
            return false;
    }
    return true;
}

const KeyWord* findKeyWord(QStringView word)
{
    for (const KeyWord& k : kKeyWords) {
        if (equalsUpper(word, k.word))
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
    // Every date of a file comes here with a few plain digits: those are read directly,
    // anything else (blanks, a sign, too many digits) as toInt reads it.
    if (!s.isEmpty() && s.size() <= 9) {
        int v = 0;
        qsizetype i = 0;
        for (; i < s.size(); ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9')
                break;
            v = v * 10 + int(c - u'0');
        }
        if (i == s.size())
            return v;
    }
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

// Room for the text of a date while it is rewritten: on the stack for every date a file
// really holds, so that reading one allocates nothing.
using DateText = QVarLengthArray<char16_t, 128>;

QStringView view(const DateText& text)
{
    return {text.data(), text.size()};
}

void append(DateText& text, QStringView s)
{
    text.append(s.utf16(), s.size());
}

// QString::simplified in place: blank runs become one blank, none at the ends.
void simplify(DateText& text)
{
    qsizetype out = 0;
    bool blank = false;
    for (const char16_t c : text) {
        if (QChar::isSpace(c)) {
            blank = out > 0;
            continue;
        }
        if (blank)
            text[out++] = u' ';
        blank = false;
        text[out++] = c;
    }
    text.resize(out);
}

void trim(DateText& text)
{
    const QStringView trimmed = view(text).trimmed();
    const qsizetype start = trimmed.isEmpty() ? 0 : trimmed.data() - view(text).data();
    std::copy(text.begin() + start, text.begin() + start + trimmed.size(), text.begin());
    text.resize(trimmed.size());
}

// Replaces every occurrence of from by to, left to right, as QString::replace does.
void replaceAll(DateText& text, QStringView from, QStringView to)
{
    DateText out;
    QStringView rest = view(text);
    for (qsizetype p = rest.indexOf(from); p >= 0; p = rest.indexOf(from)) {
        append(out, rest.left(p));
        append(out, to);
        rest = rest.mid(p + from.size());
    }
    append(out, rest);
    text = out;
}

void replaceAt(DateText& text, qsizetype pos, qsizetype length, QStringView with)
{
    DateText out;
    append(out, view(text).left(pos));
    append(out, with);
    append(out, view(text).mid(pos + length));
    text = out;
}

// The known calendar escape at the start of s, or nullptr.
const Escape* escapeAt(QStringView s)
{
    if (s.isEmpty() || s[0] != u'@')
        return nullptr;
    for (const Escape& e : kEscapes) {
        if (s.startsWith(e.text, Qt::CaseInsensitive))
            return &e;
    }
    return nullptr;
}

// Copies text into out with each calendar escape the date knows replaced by a blank;
// answers whether there was one, and the first one's calendar. An unknown escape stays
// and is dropped later as an unknown word.
bool takeEscapes(QStringView text, DateText& out, TDateCalendar& calendar)
{
    bool found = false;
    qsizetype done = 0;
    for (qsizetype pos = text.indexOf(u"@#D", 0, Qt::CaseInsensitive); pos >= 0;
         pos = text.indexOf(u"@#D", done, Qt::CaseInsensitive)) {
        append(out, text.mid(done, pos - done));
        const Escape* e = escapeAt(text.mid(pos));
        const qsizetype length = e ? e->text.size() : 3;
        if (e) {
            if (!found)
                calendar = e->calendar;
            found = true;
            out.append(u' ');
        } else {
            append(out, text.mid(pos, length));
        }
        done = pos + length;
    }
    append(out, text.mid(done));
    return found;
}

// A date read apart: what both readers find, before the range checks that depend on the
// calendar of the whole date.
struct DateParts {
    TDateRelation relation = rel_none;
    bool hasEscape = false;
    TDateCalendar escapeCalendar = calGregorian;
    TGedDateValue v1;
    TGedDateValue v2;
    QStringView phrase;
    // The two values were joined by a dash ("1850 - 1860"), which other programs write
    // for a range; store decides whether it is one.
    bool dashJoint = false;
    // Every part of the text went into the values (the structure is settled in store).
    bool whole = true;
};

// The phrase of a phrase date or interpreted date may hold any text; it is taken out
// before anything looks for words. Answers the text before it.
QStringView takePhrase(QStringView text, DateParts& parts)
{
    if (text.endsWith(u')')) {
        const qsizetype open = text.indexOf(u'(');
        if (open >= 0) {
            parts.phrase = text.mid(open + 1, text.size() - open - 2);
            return text.left(open).trimmed();
        }
    }
    return text;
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
    // No month word is longer than 4 letters, 5 with the dot some write after it; only
    // such words are upper-cased (on the stack) and looked up. The CHAN stamp of every
    // record comes here too.
    constexpr qsizetype kLongest = 5;
    char16_t upper[kLongest];
    qsizetype n = 0;
    if (word.size() <= kLongest) {
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (i != 3 || word[i] != u'.')
                upper[n++] = upperChar(word[i]);
        }
    }
    const auto code = int(MonthCodeHash().Get(QStringView(upper, n)));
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

namespace {

bool allDigits(QStringView s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The part after the slash of a double year ("1750/51", "1699/00", "1815/1816") names the
// year after the first, in as many last digits as it has; "1056/1060" is no double year
// but two possible years, which the reader keeps as text.
bool namesFollowingYear(int year, QStringView next)
{
    if (next.isEmpty() || next.size() > 4 || !allDigits(next))
        return false;
    int modulus = 1;
    for (qsizetype i = 0; i < next.size(); ++i)
        modulus *= 10;
    return (year + 1) % modulus == decimal(next);
}

// The before-Christ mark after the year: "B.C." (also glued to it, as some write it), or
// the words "BC" and "BCE" that other programs write. Answers the text without it, and
// whether the mark stood at the end, where it belongs.
QStringView takeBeforeChrist(QStringView t, DateText& room, bool& isbc, bool& atEnd)
{
    isbc = false;
    atEnd = true;
    const qsizetype lastBlank = t.lastIndexOf(u' ');
    const QStringView lastWord = t.mid(lastBlank + 1);
    if (lastBlank >= 0
        && (lastWord.compare(u"BC", Qt::CaseInsensitive) == 0
            || lastWord.compare(u"BCE", Qt::CaseInsensitive) == 0)) {
        isbc = true;
        return t.left(lastBlank).trimmed();
    }
    // "B.C." belongs to the year wherever it stands, so "MAR 44 B.C." is March of 44 BC
    // and not day 44.
    const qsizetype bc = t.indexOf(u"B.C.", 0, Qt::CaseInsensitive);
    if (bc < 0)
        return t;
    isbc = true;
    atEnd = t.mid(bc + 4).trimmed().isEmpty();
    append(room, t.left(bc));
    room.append(u' ');
    append(room, t.mid(bc + 4));
    simplify(room);
    return view(room);
}

// One GEDCOM value read apart; *whole tells whether every part of the text went into it
// and the value is one GEDCOM can write (a year, with a month before it, with a day before
// that). An empty text is whole.
TGedDateValue readValue(QStringView text, bool* whole)
{
    TGedDateValue r;
    QStringView t = text.trimmed();
    DateText withoutBC;
    bool bcAtEnd = true;
    t = takeBeforeChrist(t, withoutBC, r.isbc, bcAtEnd);

    QStringView dayPart;
    QStringView monthPart;
    QStringView yearPart;
    bool numericMonth = false;
    auto assign = [&](QStringView word) {
        if (startsWithDigit(word))
            dayPart = word;
        else
            monthPart = word;
    };
    const qsizetype blank = t.indexOf(u' ');
    if (blank >= 0) {
        assign(t.left(blank));
        const QStringView rest = t.mid(blank + 1).trimmed();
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
        const QStringView rest = t.mid(cut + 1);
        const int cut2 = indexOfDotOrDash(rest);
        if (cut2 >= 0) {
            monthPart = rest.left(cut2);
            yearPart = rest.mid(cut2 + 1);
        } else {
            yearPart = rest;
            monthPart = dayPart;
            dayPart = {};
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

    bool yearRead = false;
    if (yearPart.contains(u'/') && !yearPart.contains(u' ')) {
        const qsizetype slash = yearPart.indexOf(u'/');
        r.year = decimal(yearPart.left(slash));
        const QStringView next = yearPart.mid(slash + 1);
        yearRead = allDigits(yearPart.left(slash)) && namesFollowingYear(r.year, next);
        r.isdouble = yearRead;
    } else {
        r.year = decimal(yearPart);
        yearRead = allDigits(yearPart);
    }
    if (!numericMonth && !monthPart.isEmpty())
        gedtomonth(monthPart, r.month, r.calendar);
    r.day = decimal(dayPart);
    const TGedDateValue asRead = r;
    rangeCheck(r, r.calendar);
    if (whole) {
        const bool empty = t.isEmpty() && !r.isbc;
        const bool partsKept = asRead.day == r.day && asRead.month == r.month && asRead.year == r.year;
        *whole = empty
                 || (bcAtEnd && partsKept && yearRead && r.year != 0
                     && (dayPart.isEmpty() || allDigits(dayPart)) && (dayPart.isEmpty() || r.day != 0)
                     && (monthPart.isEmpty() || r.month != 0) && (r.day == 0 || r.month != 0));
    }
    return r;
}

} // namespace

TGedDateValue geddate_to_dmy(QStringView text)
{
    return readValue(text, nullptr);
}

// Written as characters into one buffer: a file holds a date for most of its events.
int FormatSimpleDate(char* out, int day, int month, int year, TDateCalendar calendar, bool isdouble, bool isbc)
{
    char* const start = out;
    const auto putNumber = [&out](int n) { out = std::to_chars(out, out + 12, n).ptr; };
    if (day != 0) {
        putNumber(day);
        *out++ = ' ';
    }
    const char* monthText = nullptr;
    if ((calendar == calGregorian || calendar == calJulian) && month >= 1 && month <= 12)
        monthText = GEDCOMmonthstrings[month - 1];
    else if (calendar == calFrench && month >= 1 && month <= 13)
        monthText = GEDCOMmonthfrench[month - 1];
    else if (calendar == calHebrew && month >= 1 && month <= 13)
        monthText = GEDCOMmonthhebrew[month - 1];
    if (monthText) {
        while (*monthText)
            *out++ = *monthText++;
        *out++ = ' ';
    }
    if (year != 0) {
        putNumber(year);
        if (isdouble) {
            // The following year's last two digits, at least two characters ("1700/01").
            *out++ = '/';
            const int next = (year + 1) % 100;
            if (next >= 0 && next < 10)
                *out++ = '0';
            putNumber(next);
        }
        if (isbc) {
            std::memcpy(out, " B.C.", 5);
            out += 5;
        }
    } else if (out > start && out[-1] == ' ') {
        --out;
    }
    return int(out - start);
}

QString SimpleDateToGED(int day, int month, int year, TDateCalendar calendar, bool isdouble, bool isbc)
{
    char text[kGEDdateChars];
    return QString::fromLatin1(text, FormatSimpleDate(text, day, month, year, calendar, isdouble, isbc));
}

QString CalendarEscape(TDateCalendar calendar)
{
    for (const Escape& e : kEscapes) {
        if (e.calendar == calendar && calendar != calGregorian)
            return e.text.toString();
    }
    return {};
}

// ---- TDate -------------------------------------------------------------------------

static_assert(sizeof(TDate) <= 24, "dates are held by value in every event: keep them small");

TDate::TDate(const TDate& other)
    : relation(other.relation), calendar(other.calendar), day(other.day), month(other.month),
      year(other.year), day2(other.day2), month2(other.month2), year2(other.year2), isdouble(other.isdouble),
      isbc(other.isbc), isdouble2(other.isdouble2), isbc2(other.isbc2), notreetouch(other.notreetouch),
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

namespace {

bool isEmptyValue(const TGedDateValue& v)
{
    return v.day == 0 && v.month == 0 && v.year == 0;
}

// GEDCOM has a year, a month and year, or a day, month and year; double years and years
// before Christ only in the Gregorian and Julian calendars.
bool writable(const TGedDateValue& v, TDateCalendar calendar)
{
    const bool gregorianLike = calendar == calGregorian || calendar == calJulian;
    return v.year != 0 && v.day <= 31 && v.month <= maxMonth(calendar) && (v.day == 0 || v.month != 0)
           && (gregorianLike || (!v.isdouble && !v.isbc));
}

constexpr const char* kRelationWords[] = {"", "BEF", "AFT", "BET", "ABT", "EST", "CAL", "FROM", "TO", "FROM"};

QString relationWord(TDateRelation relation)
{
    return relation <= rel_from_to ? QString::fromLatin1(kRelationWords[relation]) : QString();
}

} // namespace

int TDate::PlainGEDstr(char* out) const
{
    if (m_phrase || calendar != calGregorian || relation > rel_from_to)
        return -1;
    // The forms of GetGEDstr below, for the dates it answers without a phrase.
    TGedDateValue v1{day, month, year, calendar, isbc, isdouble};
    TGedDateValue v2{day2, month2, year2, calendar, isbc2, isdouble2};
    TDateRelation rel = relation;
    const bool twoValues = rel == rel_between || rel == rel_from_to;
    if (twoValues && isEmptyValue(v1) && !isEmptyValue(v2)) {
        rel = rel == rel_between ? rel_before : rel_to;
        v1 = v2;
    } else if (twoValues && !isEmptyValue(v1) && isEmptyValue(v2)) {
        rel = rel == rel_between ? rel_after : rel_from;
    }
    if (isEmptyValue(v1))
        return rel == rel_none ? 0 : -1;
    const bool ranged = rel == rel_between || rel == rel_from_to;
    if (!writable(v1, calendar) || (ranged && !writable(v2, calendar)))
        return -1;
    char* p = out;
    const auto putWord = [&p](const char* word) {
        while (*word)
            *p++ = *word++;
    };
    if (rel != rel_none) {
        putWord(kRelationWords[rel]);
        *p++ = ' ';
    }
    p += FormatSimpleDate(p, v1.day, v1.month, v1.year, calendar, v1.isdouble, v1.isbc);
    if (ranged) {
        putWord(rel == rel_between ? " AND " : " TO ");
        p += FormatSimpleDate(p, v2.day, v2.month, v2.year, calendar, v2.isdouble, v2.isbc);
    }
    return int(p - out);
}

QString TDate::GetGEDstr() const
{
    char plain[kGEDdateChars];
    if (const int length = PlainGEDstr(plain); length >= 0)
        return QString::fromLatin1(plain, length);
    return GEDstrFull();
}

QString TDate::GEDstrFull() const
{
    auto value = [this](const TGedDateValue& v) {
        QString s = SimpleDateToGED(v.day, v.month, v.year, calendar, v.isdouble, v.isbc);
        if (!s.isEmpty() && calendar != calGregorian)
            s = CalendarEscape(calendar) + u' ' + s;
        return s;
    };
    TGedDateValue v1{day, month, year, calendar, isbc, isdouble};
    TGedDateValue v2{day2, month2, year2, calendar, isbc2, isdouble2};
    TDateRelation rel = relation;
    const bool twoValues = rel == rel_between || rel == rel_from_to;
    if (!twoValues)
        v2 = {};
    // A range open at one end is the open form GEDCOM has for it.
    if (twoValues && isEmptyValue(v1) && !isEmptyValue(v2)) {
        rel = rel == rel_between ? rel_before : rel_to;
        v1 = v2;
        v2 = {};
    } else if (twoValues && !isEmptyValue(v1) && isEmptyValue(v2)) {
        rel = rel == rel_between ? rel_after : rel_from;
    }
    const bool ranged = rel == rel_between || rel == rel_from_to;

    // The text as the fields say; a valid GEDCOM date when the fields hold one.
    // Most dates are a plain date without a word before it: that text alone.
    QString s;
    if (rel == rel_none && !isEmptyValue(v1)) {
        s = value(v1);
    } else {
        s = relationWord(rel);
        if (!isEmptyValue(v1))
            s += u' ' + value(v1);
        if (ranged)
            s += (rel == rel_between ? QStringLiteral(" AND ") : QStringLiteral(" TO ")) + value(v2);
        s = s.trimmed();
    }

    const bool valid = isEmptyValue(v1) ? rel == rel_none
                                        : writable(v1, calendar) && (!ranged || writable(v2, calendar))
                                              && (!m_phrase || rel == rel_none);
    if (valid) {
        if (!m_phrase)
            return s;
        // A date with a phrase is an interpreted date; the phrase alone stands by itself.
        return s.isEmpty() ? u'(' + *m_phrase + u')'
                           : QStringLiteral("INT ") + s + QStringLiteral(" (") + *m_phrase + u')';
    }
    // Fields that make no GEDCOM date (a day without a month, a qualifier without a date,
    // a qualified date with a phrase) are written as a phrase holding their text, after the
    // plain date they start with, so that nothing is lost and the file stays valid.
    QString text = s;
    if (m_phrase)
        text += (text.isEmpty() ? QStringLiteral("(") : QStringLiteral(" (")) + *m_phrase + u')';
    TGedDateValue start = v1;
    if (start.month > maxMonth(calendar) || start.month == 0) {
        start.month = 0;
        start.day = 0;
    }
    if (start.day > 31)
        start.day = 0;
    if (calendar != calGregorian && calendar != calJulian)
        start.isbc = start.isdouble = false;
    if (!writable(start, calendar))
        return text.isEmpty() ? QString() : u'(' + text + u')'; // empty: only parts out of range
    return QStringLiteral("INT ") + value(start) + QStringLiteral(" (") + text + u')';
}

namespace {

// One value of the forms the common reader takes: "[[day] month] year[/yy] [B.C.]", or
// nothing. False for anything else.
bool readCommonValue(const QStringView* words, int count, TGedDateValue& v)
{
    if (count > 0 && words[count - 1].compare(u"B.C.", Qt::CaseInsensitive) == 0) {
        v.isbc = true;
        if (--count == 0)
            return false;
    }
    if (count == 0)
        return true;
    if (count > 3)
        return false;
    // Plain numbers only: the general reader takes signs, dots and dashes.
    auto number = [](QStringView t, int& value) {
        if (t.isEmpty() || t.size() > 4)
            return false;
        value = 0;
        for (const QChar c : t) {
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10 + (c.unicode() - u'0');
        }
        return true;
    };
    const QStringView year = words[count - 1];
    const qsizetype slash = year.indexOf(u'/');
    v.isdouble = slash >= 0;
    if (!number(year.left(slash), v.year) || v.year == 0)
        return false;
    if (v.isdouble && !namesFollowingYear(v.year, year.mid(slash + 1)))
        return false;
    if (count >= 2) {
        gedtomonth(words[count - 2], v.month, v.calendar);
        if (v.month == 0)
            return false;
    }
    if (count == 3)
        return words[0].size() <= 2 && number(words[0], v.day) && v.day >= 1 && v.day <= 31;
    return true;
}

// The forms nearly every file holds, read without building any text: a value as
// readCommonValue takes it, or two joined by TO, AND or "-"; before them perhaps INT and
// one qualifier; calendar escapes as words of their own; a phrase at the end. Answers
// nothing for every other text (whatever the general reader rewrites: "?", commas, "bis",
// "/ B", dotted or dashed values, unknown words and escapes), which the general reader
// then takes. Both must give the same date.
std::optional<DateParts> readCommon(QStringView text)
{
    DateParts parts;
    text = takePhrase(text, parts);
    constexpr int kMaxWords = 16;
    QStringView words[kMaxWords];
    int count = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u' ') {
            ++i;
            continue;
        }
        // The French escape holds a blank, so escapes are matched on the text, not on words.
        if (const Escape* e = escapeAt(text.mid(i))) {
            const qsizetype after = i + e->text.size();
            if (after < text.size() && text[after] != u' ')
                return std::nullopt;
            if (!parts.hasEscape)
                parts.escapeCalendar = e->calendar;
            parts.hasEscape = true;
            i = after;
            continue;
        }
        if (count == kMaxWords)
            return std::nullopt;
        const qsizetype start = i;
        while (i < text.size() && text[i] != u' ')
            ++i;
        words[count++] = text.mid(start, i - start);
    }

    int first = 0;
    if (count > 0 && equalsUpper(words[0], u"INT"))
        first = 1;
    if (first < count && !startsWithDigit(words[first])) {
        int month = 0;
        TDateCalendar unused = calGregorian;
        gedtomonth(words[first], month, unused);
        if (month == 0) {
            const KeyWord* k = findKeyWord(words[first]);
            if (!k)
                return std::nullopt;
            parts.relation = k->relation;
            ++first;
        }
    }
    for (const Joint& j : kJoints) {
        for (int i = first; i < count; ++i) {
            if (equalsUpper(words[i], j.word)) {
                parts.relation = joinedRelation(parts.relation, j);
                parts.dashJoint = j.word == u"-";
                if (readCommonValue(words + first, i - first, parts.v1)
                    && readCommonValue(words + i + 1, count - i - 1, parts.v2))
                    return parts;
                return std::nullopt;
            }
        }
    }
    if (readCommonValue(words + first, count - first, parts.v1))
        return parts;
    return std::nullopt;
}

// The first place where word (upper case) stands between blanks in text, compared as
// UpperCaseEx would.
qsizetype indexOfWord(QStringView text, QStringView word)
{
    for (qsizetype at = 0; at + word.size() + 2 <= text.size(); ++at) {
        if (text[at] == u' ' && text[at + word.size() + 1] == u' '
            && equalsUpper(text.mid(at + 1, word.size()), word))
            return at;
    }
    return -1;
}

// Every text: also the forms other programs and German users write.
DateParts readGeneral(QStringView input)
{
    DateParts parts;
    DateText work;
    parts.hasEscape = takeEscapes(takePhrase(input.trimmed(), parts), work, parts.escapeCalendar);
    simplify(work);

    TDateRelation rel = rel_none;
    if (const qsizetype p = view(work).indexOf(u" / B "); p >= 0) {
        replaceAt(work, p, 5, u" TO ");
        replaceAt(work, 0, 0, u"FROM ");
        trim(work);
    }
    if (view(work).contains(u" bis ")) {
        if (view(work).startsWith(u"von"))
            replaceAt(work, 0, 3, u"FROM");
        else
            replaceAt(work, 0, 0, u"FROM ");
        replaceAll(work, u" bis ", u" TO ");
    }
    if (const qsizetype p = view(work).indexOf(u'?'); p >= 0) {
        // A question mark ("1850?", "1908 ?", "18?5") says the writer was unsure, which no
        // qualifier says exactly: the date is read for sorting and the text is kept.
        parts.whole = false;
        replaceAt(work, p, 1, {});
        trim(work);
        rel = rel_about;
    }
    std::replace(work.begin(), work.end(), u',', u'.');

    // The leading key word: a qualifier, or INT (interpreted) followed by one.
    QStringView t = view(work);
    auto keyWord = [&t]() -> QStringView {
        if (t.isEmpty() || startsWithDigit(t))
            return {};
        const qsizetype blank = t.indexOf(u' ');
        return blank < 0 ? t : t.left(blank);
    };
    auto dropKeyWord = [&t]() {
        const qsizetype blank = t.indexOf(u' ');
        t = blank < 0 ? QStringView() : t.mid(blank + 1).trimmed();
    };
    QStringView key = keyWord();
    if (equalsUpper(key, u"INT")) {
        dropKeyWord();
        key = keyWord();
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
            if (!k && !alone)
                parts.whole = false;
        }
    }

    // Second value: a joint word stands between blanks.
    QStringView first = t;
    QStringView second;
    bool hasSecond = false;
    DateText padded;
    padded.append(u' ');
    append(padded, t);
    padded.append(u' ');
    const QStringView blanked = view(padded);
    for (const Joint& j : kJoints) {
        const qsizetype at = indexOfWord(blanked, j.word);
        if (at < 0)
            continue;
        first = blanked.left(at).trimmed();
        second = blanked.mid(at + j.word.size() + 2).trimmed();
        hasSecond = true;
        rel = joinedRelation(rel, j);
        parts.dashJoint = j.word == u"-";
        break;
    }

    parts.relation = rel;
    bool whole1 = true;
    bool whole2 = true;
    parts.v1 = readValue(first, &whole1);
    if (hasSecond)
        parts.v2 = readValue(second, &whole2);
    parts.whole = parts.whole && whole1 && whole2;
    return parts;
}

bool sameValue(const TGedDateValue& a, const TGedDateValue& b)
{
    return a.day == b.day && a.month == b.month && a.year == b.year && a.isbc == b.isbc
           && a.isdouble == b.isdouble;
}

// A value GEDCOM can write in this calendar: its month word is one of the calendar's (the
// Julian calendar has the Gregorian words), and only Gregorian and Julian years are
// written as double years or before Christ.
bool fitsCalendar(const TGedDateValue& v, TDateCalendar calendar)
{
    const bool gregorianLike = calendar == calGregorian || calendar == calJulian;
    if (v.month != 0 && (v.calendar == calGregorian ? !gregorianLike : v.calendar != calendar))
        return false;
    return gregorianLike || (!v.isbc && !v.isdouble);
}

// Whether a value read from the start of a text is not rather a part of a longer date the
// text goes on with: a number before a month word is a day ("45 MAR 1850"), and a date
// followed by a further number must end in a year of three digits or more ("1486-1487"),
// or it may be a day or month ("12 1850", "12.13.1850") or a part of a year ("18?5").
// "1076 or 1088" starts with a year.
bool startsTheText(const TGedDateValue& v, QStringView prefix, QStringView rest)
{
    qsizetype i = 0;
    while (i < rest.size()
           && (rest[i] == u' ' || rest[i] == u'.' || rest[i] == u'-' || rest[i] == u'/' || rest[i] == u','
               || rest[i] == u'?'))
        ++i;
    qsizetype end = i;
    while (end < rest.size() && rest[end].isLetterOrNumber())
        ++end;
    const QStringView next = rest.mid(i, end - i);
    int month = 0;
    TDateCalendar unused = calGregorian;
    gedtomonth(next, month, unused);
    if (month != 0 && v.month == 0)
        return false;
    if (!startsWithDigit(next))
        return true;
    qsizetype digitsAtEnd = 0;
    while (digitsAtEnd < prefix.size() && prefix[prefix.size() - 1 - digitsAtEnd].isDigit())
        ++digitsAtEnd;
    return digitsAtEnd >= 3;
}

// The month named by a full or short month name of the built-in languages ("December",
// "Dez."), 0 for any other word. Files hold them where GEDCOM has its month words.
int monthByName(QStringView word)
{
    if (word.endsWith(u'.'))
        word.chop(1);
    if (word.size() < 3)
        return 0;
    for (const TLanguages lng : {lngENGLISH, lngGERMAN}) {
        for (int m = 1; m <= 12; ++m) {
            constexpr int kTextMonthNames = 8800;
            constexpr int kTextShortMonthNames = 8820;
            if (word.compare(LNGinternal(lng, kTextMonthNames + m, false), Qt::CaseInsensitive) == 0
                || word.compare(LNGinternal(lng, kTextShortMonthNames + m, false), Qt::CaseInsensitive) == 0)
                return m;
        }
    }
    return 0;
}

// The text with the month names of the built-in languages replaced by GEDCOM's month words.
QString withGedcomMonths(QStringView text)
{
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        while (end < text.size() && (text[end].isLetter() || text[end] == u'.'))
            ++end;
        if (end == i) {
            out += text[i++];
            continue;
        }
        const QStringView word = text.mid(i, end - i);
        const int m = monthByName(word);
        if (m != 0)
            out += QLatin1String(GEDCOMmonthstrings[m - 1]);
        else
            out += word;
        i = end;
    }
    return out;
}

// Where a date text that is not all date starts with a plain date ("22 AUG 1877 SG",
// "1076 or 1088", "ABT 1850 or so", "29 December 1812"), that date, so that the date still
// sorts and counts; an empty value when the text starts with none. A number that follows
// the date makes it no start ("12 1850" is not the year 12).
DateParts leadingDate(const QString& text)
{
    QStringView t = text;
    auto skipWord = [&t](QStringView word) {
        const qsizetype blank = t.indexOf(u' ');
        if (blank > 0 && equalsUpper(t.left(blank), word))
            t = t.mid(blank + 1).trimmed();
    };
    skipWord(u"INT");
    if (const qsizetype blank = t.indexOf(u' '); blank > 0 && findKeyWord(t.left(blank)))
        t = t.mid(blank + 1).trimmed();
    // A date is a few words long; the rest of a long text need not be tried.
    constexpr qsizetype kLongestDate = 40;
    const auto isAlnum = [](QChar c) { return c.isLetterOrNumber(); };
    for (qsizetype cut = std::min(t.size(), kLongestDate); cut > 0; --cut) {
        const bool atEnd = cut == t.size();
        if (!atEnd && !(t[cut] == u' ' || (!isAlnum(t[cut]) && isAlnum(t[cut - 1]))))
            continue;
        DateParts parts = readGeneral(t.left(cut));
        if (!parts.whole || parts.relation != rel_none || !parts.phrase.isEmpty() || isEmptyValue(parts.v1)
            || !isEmptyValue(parts.v2) || !startsTheText(parts.v1, t.left(cut), t.mid(cut)))
            continue;
        const TDateCalendar cal = parts.hasEscape ? parts.escapeCalendar : parts.v1.calendar;
        TGedDateValue checked = parts.v1;
        rangeCheck(checked, cal);
        if (sameValue(checked, parts.v1) && fitsCalendar(parts.v1, cal))
            return parts;
    }
    return {};
}

// Settles what was read and stores it. A text that is not all date is kept whole as the
// date's phrase, with the date it starts with as the value (GEDCOM's interpreted date), so
// that writing the date gives the text back. An open range keeps the open form GEDCOM has.
void store(const DateParts& read, QStringView text, TDate& d)
{
    DateParts parts = read;
    TDateCalendar cal = parts.hasEscape                     ? parts.escapeCalendar
                        : parts.v1.calendar != calGregorian ? parts.v1.calendar
                                                            : parts.v2.calendar;
    TGedDateValue v1 = parts.v1;
    TGedDateValue v2 = parts.v2;
    rangeCheck(v1, cal);
    rangeCheck(v2, cal);
    bool whole = parts.whole && sameValue(v1, parts.v1) && sameValue(v2, parts.v2) && fitsCalendar(v1, cal)
                 && fitsCalendar(v2, cal);
    TDateRelation rel = parts.relation;
    if (rel == rel_between || rel == rel_from_to) {
        if (isEmptyValue(v1) && !isEmptyValue(v2)) {
            rel = rel == rel_between ? rel_before : rel_to;
            v1 = v2;
            v2 = {};
        } else if (!isEmptyValue(v1) && isEmptyValue(v2)) {
            rel = rel == rel_between ? rel_after : rel_from;
        }
    }
    // A qualifier needs a date, and an interpreted date is a plain one.
    if (rel != rel_none && (isEmptyValue(v1) || !parts.phrase.isEmpty()))
        whole = false;
    // A dash between two dates ("1850 - 1860", "30 Apr 782 - 783") may be a period, a
    // range or two possible dates: the first is read for sorting and the text is kept.
    if (parts.dashJoint && !isEmptyValue(v1) && !isEmptyValue(v2))
        whole = false;

    QString phrase = parts.phrase.toString();
    if (!whole) {
        QStringView kept = text.trimmed();
        if (const qsizetype blank = kept.indexOf(u' '); blank > 0 && equalsUpper(kept.left(blank), u"INT"))
            kept = kept.mid(blank + 1).trimmed();
        phrase = kept.toString();
        const QString monthWords = withGedcomMonths(kept);
        const DateParts start = leadingDate(monthWords);
        rel = rel_none;
        cal = start.hasEscape ? start.escapeCalendar : start.v1.calendar;
        v1 = start.v1;
        v2 = {};
    }
    if (isEmptyValue(v1) && isEmptyValue(v2))
        cal = calGregorian; // no value to carry a calendar, and none is written

    d.relation = rel;
    d.calendar = cal;
    d.day = std::uint16_t(v1.day);
    d.month = std::uint16_t(v1.month);
    d.year = std::uint16_t(v1.year);
    d.isbc = v1.isbc;
    d.isdouble = v1.isdouble;
    d.day2 = std::uint16_t(v2.day);
    d.month2 = std::uint16_t(v2.month);
    d.year2 = std::uint16_t(v2.year);
    d.isbc2 = v2.isbc;
    d.isdouble2 = v2.isdouble;
    d.setPhrase(phrase);
}

// The words of the plain forms, up to the most a plain date has ("ABT 12 MAR 1850").
struct PlainWords {
    static constexpr int kMost = 4;
    const char16_t* at[kMost];
    int size[kMost];
    int count = 0;
};

// Splits at single blanks; false for any character but capitals and digits, for a second
// blank in a row and for more words than a plain date has.
bool splitPlain(QStringView text, PlainWords& words)
{
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
        if (words.count == PlainWords::kMost)
            return false;
        const char16_t* const start = p;
        while (p < end && ((*p >= u'A' && *p <= u'Z') || (*p >= u'0' && *p <= u'9')))
            ++p;
        if (p == start)
            return false; // a blank too many, or a character the plain forms do not have
        words.at[words.count] = start;
        words.size[words.count] = int(p - start);
        ++words.count;
        if (p < end) {
            if (*p != u' ')
                return false;
            if (++p == end)
                return false;
        }
    }
    return words.count > 0;
}

// A number of at most `most` plain digits, or -1.
int plainNumber(const char16_t* at, int size, int most)
{
    if (size < 1 || size > most)
        return -1;
    int value = 0;
    for (int i = 0; i < size; ++i) {
        if (at[i] < u'0' || at[i] > u'9')
            return -1;
        value = value * 10 + int(at[i] - u'0');
    }
    return value;
}

// A word of up to four capitals as one number, for switches over the plain words; 0 for
// any other word.
constexpr std::uint32_t packWord(const char16_t* at, int size)
{
    if (size < 1 || size > 4)
        return 0;
    std::uint32_t key = 0;
    for (int i = 0; i < size; ++i) {
        if (at[i] < u'A' || at[i] > u'Z')
            return 0;
        key = key << 8 | std::uint32_t(at[i]);
    }
    return key;
}
constexpr std::uint32_t packWord(const char16_t (&word)[4])
{
    return packWord(word, 3);
}
constexpr std::uint32_t packWord(const char16_t (&word)[5])
{
    return packWord(word, 4);
}
constexpr std::uint32_t packWord(const char16_t (&word)[3])
{
    return packWord(word, 2);
}

// A GEDCOM month word in capitals ("MAR"): 1-12, else 0.
int plainMonth(const char16_t* at, int size)
{
    if (size != 3)
        return 0;
    switch (packWord(at, size)) {
    case packWord(u"JAN"):
        return 1;
    case packWord(u"FEB"):
        return 2;
    case packWord(u"MAR"):
        return 3;
    case packWord(u"APR"):
        return 4;
    case packWord(u"MAY"):
        return 5;
    case packWord(u"JUN"):
        return 6;
    case packWord(u"JUL"):
        return 7;
    case packWord(u"AUG"):
        return 8;
    case packWord(u"SEP"):
        return 9;
    case packWord(u"OCT"):
        return 10;
    case packWord(u"NOV"):
        return 11;
    case packWord(u"DEC"):
        return 12;
    default:
        return 0;
    }
}

// The qualifiers of one value as GEDCOM writes them.
TDateRelation plainQualifier(const char16_t* at, int size)
{
    switch (packWord(at, size)) {
    case packWord(u"ABT"):
        return rel_about;
    case packWord(u"BEF"):
        return rel_before;
    case packWord(u"AFT"):
        return rel_after;
    case packWord(u"EST"):
        return rel_estimated;
    case packWord(u"CAL"):
        return rel_calculated;
    case packWord(u"FROM"):
        return rel_from;
    case packWord(u"TO"):
        return rel_to;
    default:
        return rel_none;
    }
}

// The forms nearly every date of a file has: a year, a month and a year, or a day, a month
// and a year ("1850", "MAR 1850", "12 MAR 1850"), perhaps after one qualifier of a single
// value ("ABT 1850"), in capitals with single blanks. They are read here straight into the
// date, without the words, tables and checks the readers above need for everything else.
// False for any other text (and d untouched), which those readers then take; on these
// forms both give the same date.
bool readPlain(QStringView text, TDate& d)
{
    PlainWords words;
    if (!splitPlain(text, words))
        return false;
    int first = 0;
    TDateRelation relation = rel_none;
    if (words.at[0][0] >= u'A') {
        relation = plainQualifier(words.at[0], words.size[0]);
        if (relation != rel_none)
            first = 1;
    }
    const int count = words.count - first;
    if (count < 1 || count > 3)
        return false;
    const int last = words.count - 1;
    // A year has no leading zero here: such texts are rare enough for the readers above.
    if (words.at[last][0] == u'0')
        return false;
    const int year = plainNumber(words.at[last], words.size[last], 4);
    if (year <= 0)
        return false;
    int month = 0;
    int day = 0;
    if (count >= 2) {
        month = plainMonth(words.at[last - 1], words.size[last - 1]);
        if (month == 0)
            return false;
    }
    if (count == 3) {
        day = plainNumber(words.at[first], words.size[first], 2);
        if (day < 1 || day > 31)
            return false;
    }
    d.relation = relation;
    d.day = std::uint16_t(day);
    d.month = std::uint16_t(month);
    d.year = std::uint16_t(year);
    return true;
}

} // namespace

bool ReadPlainGedcomDate(QStringView text, TDate& date)
{
    TDate parsed;
    if (!readPlain(text, parsed))
        return false;
    date = std::move(parsed);
    return true;
}

TPackedPlainDate ReadPackedPlainGedcomDate(QStringView text)
{
    TPackedPlainDate packed;
    TDate d;
    if (!readPlain(text, d))
        return packed;
    // readPlain sets these four and nothing else; each fits its field.
    static_assert(rel_to < 16, "the plain qualifiers fit four bits");
    packed.year = d.year; // at most four digits
    packed.month = d.month;
    packed.day = d.day;
    packed.relation = d.relation;
    return packed;
}

void UnpackPlainGedcomDate(TPackedPlainDate packed, TDate& date)
{
    const bool notreetouch = date.notreetouch;
    date = TDate();
    date.relation = TDateRelation(packed.relation);
    date.day = std::uint16_t(packed.day);
    date.month = std::uint16_t(packed.month);
    date.year = std::uint16_t(packed.year);
    date.notreetouch = notreetouch;
}

bool TDate::SetGEDstr(QStringView input)
{
    const QStringView trimmed = input.trimmed();
    TDate parsed;
    if (!readPlain(trimmed, parsed)) {
        const std::optional<DateParts> common = readCommon(trimmed);
        store(common ? *common : readGeneral(trimmed), trimmed, parsed);
    }
    if (parsed == *this)
        return false;
    parsed.notreetouch = notreetouch;
    *this = std::move(parsed);
    return true;
}

TDate TDate::FromGEDstrFull(QStringView input)
{
    TDate d;
    store(readGeneral(input), input, d);
    return d;
}

bool TDate::Check() const
{
    if (relation != rel_between && relation != rel_from_to)
        return true;
    // By the days the values denote (B.C. years count down); a value without days falls
    // back to the fields, where 0 counts as the smallest.
    const TDayRange from = FirstValueDays(*this);
    const TDayRange to = SecondValueDays(*this);
    if (from.known() && to.known())
        return from.first < to.first || (from.first == to.first && from.last > to.last);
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

// A day moved by whole years of the Gregorian calendar (29 February to 28 February).
std::int64_t shiftedByYears(std::int64_t sdn, int years)
{
    TCalendarDate g;
    DayToCalendar(sdn, calGregorian, g);
    const std::int64_t y = g.year + years;
    std::int64_t moved = sdn;
    CalendarToDay(calGregorian, std::min(g.day, DaysInCalendarMonth(calGregorian, g.month, y)), g.month, y,
                  moved);
    return moved;
}

TDayRange widened(const TDayRange& r, int yearsBefore, int yearsAfter)
{
    return {shiftedByYears(r.first, -yearsBefore), shiftedByYears(r.last, yearsAfter)};
}

bool isRangeRelation(TDateRelation rel)
{
    return rel == rel_between || rel == rel_from_to;
}

// Matches on the fields alone, for values that have no days (no year, or a year the
// calendar has no days for): 0 parts of the search are wildcards.
bool matchesFields(const TDate& date, const TDate& search)
{
    // The date as an exact value or a range.
    const Ymd value{date.year, date.month, date.day};
    const Ymd value2{date.year2, date.month2, date.day2};
    bool isRange = true;
    Ymd start;
    Ymd end;
    switch (date.relation) {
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

} // namespace

bool TDate::Matches(const TDate& search) const
{
    const TDayRange v1 = FirstValueDays(*this);
    const TDayRange v2 = SecondValueDays(*this);
    TDayRange x1 = FirstValueDays(search);
    TDayRange x2 = SecondValueDays(search);
    if (!v1.known() || (isRangeRelation(relation) && !v2.known()) || !x1.known()
        || (isRangeRelation(search.relation) && !x2.known()))
        return matchesFields(*this, search);

    // The days the date stands for: its own, or the span its qualifier opens.
    bool isRange = true;
    TDayRange span = v1;
    switch (relation) {
    case rel_before:
    case rel_to:
        span = widened(v1, 100, 0);
        break;
    case rel_after:
    case rel_from:
        span = widened(v1, 0, 100);
        break;
    case rel_between:
    case rel_from_to:
        span = {v1.first, v2.last};
        break;
    case rel_about:
    case rel_estimated:
        span = widened(v1, 3, 3);
        break;
    default:
        isRange = false;
        break;
    }

    TDateRelation rel = search.relation;
    if (rel == rel_about || rel == rel_estimated) {
        x1 = x2 = widened(x1, 3, 3);
        rel = rel_between;
    }
    // A search value is at or after a day when it ends on or after it, at or before when it
    // begins on or before it.
    switch (rel) {
    case rel_before:
    case rel_to:
        return x1.last >= span.first;
    case rel_after:
    case rel_from:
        return x1.first <= span.last;
    case rel_between:
    case rel_from_to:
        return x2.last >= span.first && x1.first <= span.last;
    default:
        // A plain search value equals a date that lies within it ("MAR 1850" finds
        // "12 MAR 1850") and finds a range that it overlaps.
        if (!isRange)
            return x1.first <= span.first && span.last <= x1.last;
        return x1.last >= span.first && x1.first <= span.last;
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

int FormatGEDtime(char* out, const QTime& t)
{
    char* const start = out;
    out = std::to_chars(out, out + 12, t.hour()).ptr;
    const auto putTwo = [&out](int n) {
        *out++ = ':';
        *out++ = char('0' + n / 10);
        *out++ = char('0' + n % 10);
    };
    putTwo(t.minute());
    putTwo(t.second());
    return int(out - start);
}

QString DateTimeToGEDtime(const QDateTime& dt)
{
    const QTime t = dt.time();
    QString s = QString::number(t.hour());
    s.reserve(8);
    s += u':';
    s += QChar(u'0' + t.minute() / 10);
    s += QChar(u'0' + t.minute() % 10);
    s += u':';
    s += QChar(u'0' + t.second() / 10);
    s += QChar(u'0' + t.second() % 10);
    return s;
}

// Both stamps are read once per changed record while a file is read: split into views,
// not into new strings.
QDate GEDdatetoDateTime(QStringView text)
{
    int d = 0, m = 0, y = 0;
    // The stamps programs write ("7 FEB 2020") are read without splitting the text.
    PlainWords words;
    const bool plain = splitPlain(text, words) && words.count == 3
                       && (d = plainNumber(words.at[0], words.size[0], 2)) >= 0
                       && (m = plainMonth(words.at[1], words.size[1])) != 0
                       && (y = plainNumber(words.at[2], words.size[2], 4)) >= 0;
    if (!plain) {
        d = m = y = 0;
        int index = 0;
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
    }
    if (y < 1 || y > 9999)
        return {};
    const QDate date(y, m, d);
    return date.isValid() ? date : QDate();
}

QTime GEDTimetoDateTime(QStringView text)
{
    int fields[3] = {0, 0, 0}, index = 0;
    // "10:35:00" and "9:05:07", as nearly every program writes them, directly.
    const auto digit = [&](qsizetype i) {
        return text[i] >= u'0' && text[i] <= u'9' ? int(text[i].unicode() - u'0') : -1;
    };
    const qsizetype hourDigits = text.size() - 6;
    if ((hourDigits == 1 || hourDigits == 2) && text[hourDigits] == u':' && text[hourDigits + 3] == u':') {
        const int h1 = digit(0), h2 = hourDigits == 2 ? digit(1) : 0;
        const int m1 = digit(hourDigits + 1), m2 = digit(hourDigits + 2);
        const int s1 = digit(hourDigits + 4), s2 = digit(hourDigits + 5);
        if (h1 >= 0 && h2 >= 0 && m1 >= 0 && m2 >= 0 && s1 >= 0 && s2 >= 0) {
            const QTime time(hourDigits == 2 ? h1 * 10 + h2 : h1, m1 * 10 + m2, s1 * 10 + s2);
            return time.isValid() ? time : QTime();
        }
    }
    for (const QStringView part : text.tokenize(u':')) {
        if (index < 3)
            fields[index] = decimal(index == 2 ? part.left(2) : part);
        ++index;
    }
    const QTime time(fields[0], fields[1], fields[2]);
    return time.isValid() ? time : QTime();
}

} // namespace tuvo
