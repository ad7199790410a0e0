#include "model/Age.h"

#include "model/Date.h"
#include "model/DateConversion.h"
#include "model/DateDays.h"

#include <algorithm>
#include <limits>

namespace tuvo {

namespace {

bool isLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::uint16_t clampField(std::int64_t v)
{
    return std::uint16_t(std::clamp<std::int64_t>(v, 0, std::numeric_limits<std::uint16_t>::max()));
}

// The ages given as a word, in any case as QString::toUpper sees it. Nearly every age is
// ASCII and is compared without an upper-case copy (an event of every sixth person has
// one); other text may still upper-case to a word ("chıld"), so it takes the copy.
TAgeRelation wordAge(QStringView text)
{
    struct Word {
        QStringView word;
        TAgeRelation relation;
    };
    static constexpr Word kWords[] = {
        {u"CHILD", rel_child}, {u"INFANT", rel_infant}, {u"STILLBORN", rel_stillborn}};
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    const QString upper = ascii ? QString() : text.toString().toUpper();
    for (const Word& w : kWords) {
        if (ascii ? text.compare(w.word, Qt::CaseInsensitive) == 0 : upper == w.word)
            return w.relation;
    }
    return rel_exact;
}

} // namespace

int daysinmonth(int month, int year)
{
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return isLeapYear(year) ? 29 : 28;
    default:
        return 0;
    }
}

QString TAge::GetGEDstr() const
{
    static constexpr const char* kWords[] = {"", ">", "<", "CHILD", "INFANT", "STILLBORN"};
    QString s = relation <= rel_stillborn ? QString::fromLatin1(kWords[relation]) : QString();
    if (years > 0 || (years == 0 && (zeroGiven & ZeroYears)))
        s += u' ' + QString::number(years) + u'y';
    if (months > 0 || (months == 0 && (zeroGiven & ZeroMonths)))
        s += u' ' + QString::number(months) + u'm';
    if (days > 0 || (days == 0 && (zeroGiven & ZeroDays)))
        s += u' ' + QString::number(days) + u'd';
    return s.trimmed();
}

bool TAge::SetGEDstr(QStringView input)
{
    const TAge old = *this;
    QStringView t = input.trimmed();
    years = months = days = 0;
    zeroGiven = 0;
    relation = wordAge(t);
    if (relation != rel_exact)
        return !(old == *this);

    if (t.startsWith(u'<')) {
        relation = rel_less;
        t = t.mid(1);
    } else if (t.startsWith(u'>')) {
        relation = rel_more;
        t = t.mid(1);
    }

    const auto skipBlanks = [&t](qsizetype& at) {
        while (at < t.size() && t[at] == u' ')
            ++at;
    };
    qsizetype pos = 0;
    for (int round = 0; round < 3 && pos < t.size(); ++round) {
        skipBlanks(pos);
        const qsizetype numberStart = pos;
        std::int64_t number = 0;
        while (pos < t.size() && t[pos] >= u'0' && t[pos] <= u'9') {
            number = std::min<std::int64_t>(number * 10 + (t[pos].unicode() - u'0'),
                                            std::numeric_limits<std::int32_t>::max());
            ++pos;
        }
        const auto n = std::int32_t(number);
        const bool digits = pos > numberStart;
        // Files write the unit apart from the number and in words as well ("3 months").
        skipBlanks(pos);
        if (pos >= t.size()) {
            years = n; // a number that ends the text counts years
            if (n == 0 && digits)
                zeroGiven |= ZeroYears;
            break;
        }
        switch (t[pos].toUpper().unicode()) {
        case u'Y':
            years = n;
            if (n == 0 && digits)
                zeroGiven |= ZeroYears;
            break;
        case u'M':
            months = n;
            if (n == 0 && digits)
                zeroGiven |= ZeroMonths;
            break;
        case u'D':
            days = n;
            if (n == 0 && digits)
                zeroGiven |= ZeroDays;
            break;
        default:
            break;
        }
        ++pos;
        while (pos < t.size() && t[pos].isLetter())
            ++pos;
    }
    return !(old == *this);
}

QString TAge::GetInfo(QStringView path) const
{
    if (path == u"<NEWLINE>")
        return path.toString();
    if (path.startsWith(u'"')) {
        const QStringView rest = path.mid(1);
        const qsizetype close = rest.indexOf(u'"');
        return (close < 0 ? rest : rest.left(close)).toString();
    }
    if (isempty())
        return {};
    if (path == u"DAYS")
        return QString::number(days);
    if (path == u"MONTHS")
        return QString::number(months);
    if (path == u"YEARS")
        return QString::number(years);
    return {};
}

int TAge::GetInfoCount(QStringView) const
{
    return isempty() ? 0 : 1;
}

namespace {

bool isWestern(TDateCalendar calendar)
{
    return calendar == calGregorian || calendar == calJulian;
}

// A full date as day, month and year of `calendar` (astronomical for Gregorian and Julian);
// false when it is no day that calendar can show.
bool fullDateIn(const TDate& date, TDateCalendar calendar, TCalendarDate& out)
{
    if (date.calendar == calendar) {
        out = {date.day, date.month, ValueYear(date.year, date.isbc, date.isdouble)};
        return true;
    }
    const TDayRange days = FirstValueDays(date);
    return days.known() && days.first == days.last && DayToCalendar(days.first, calendar, out);
}

// Stores a year counted as fullDateIn counts it.
void storeYear(TDate& date, std::int64_t year)
{
    if (!isWestern(date.calendar)) {
        date.year = clampField(year);
        return;
    }
    std::uint16_t written = 0;
    bool bc = false;
    if (!FromAstronomicalYear(year, written, bc)) {
        written = 0xFFFF;
        bc = year <= 0;
    }
    date.year = written;
    date.isbc = bc;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

void TAge::CalcDiff(const TDate& older, const TDate& newer)
{
    if (older.day == 0 || older.month == 0 || older.year == 0 || newer.day == 0 || newer.month == 0
        || newer.year == 0)
        return;
    // Both dates are counted in one calendar: their own when they share the Gregorian or the
    // Julian one, else the Gregorian (Hebrew and French years have 13 months).
    const TDateCalendar calendar =
        older.calendar == newer.calendar && isWestern(older.calendar) ? older.calendar : calGregorian;
    TCalendarDate a, b;
    if (!fullDateIn(older, calendar, a) || !fullDateIn(newer, calendar, b))
        return;
    std::int64_t y = b.year - a.year;
    int m = b.month - a.month;
    int d = b.day - a.day;
    const TCalendarDate* later = &b;
    if (y < 0 || (y == 0 && m < 0) || (y == 0 && m == 0 && d < 0)) {
        y = -y;
        m = -m;
        d = -d;
        later = &a;
    }
    if (m < 0) {
        --y;
        m += 12;
    }
    // Borrow the length of each month before the later date's month until the days are
    // positive: 31 January to 1 March 1852 is 30 days, not one month less a day.
    int borrowMonth = later->month;
    std::int64_t borrowYear = later->year;
    while (d < 0) {
        if (--borrowMonth < 1) {
            borrowMonth = 12;
            --borrowYear;
        }
        --m;
        d += DaysInCalendarMonth(calendar, borrowMonth, borrowYear);
    }
    while (m < 0) {
        m += 12;
        --y;
    }
    zeroGiven = 0;
    years = int(std::clamp<std::int64_t>(y, 0, std::numeric_limits<int>::max()));
    months = m;
    days = d;
}

void TAge::AddToDate(TDate& date) const
{
    const TDateCalendar calendar = date.calendar;
    // A date without a year, or without a month, gets none from the age: the years, months
    // or days have nothing to count from.
    if (date.year == 0)
        return;
    std::int64_t y = isWestern(calendar) ? AstronomicalYear(date.year, date.isbc) : date.year;
    y += years;
    int m = date.month;
    if (m == 0) {
        storeYear(date, y);
        return;
    }
    if (calendar == calHebrew) {
        if (m == 7 && !HebrewYearHas13Months(std::int32_t(date.year)))
            m = 6; // Adar II of a common year is its Adar
        // 19 years hold 235 months; the rest is counted month by month, as leap years
        // bring a thirteenth.
        std::int64_t rest = months % 235;
        y += 19 * (months / 235);
        if (rest < 0) {
            rest += 235;
            y -= 19;
        }
        for (; rest > 0; --rest)
            NextCalendarMonth(calendar, m, y);
    } else {
        const int perYear = calendar == calFrench ? 13 : 12;
        const std::int64_t total = std::int64_t(m) - 1 + months;
        y += floorDiv(total, perYear);
        m = int(total - floorDiv(total, perYear) * perYear) + 1;
    }
    std::int64_t d = std::int64_t(date.day) + days;
    for (int length = DaysInCalendarMonth(calendar, m, y); length > 0 && d > length;
         length = DaysInCalendarMonth(calendar, m, y)) {
        d -= length;
        NextCalendarMonth(calendar, m, y);
    }
    storeYear(date, y);
    date.month = clampField(m);
    date.day = clampField(d);
}

} // namespace tuvo
