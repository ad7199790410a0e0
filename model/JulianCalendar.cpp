/*
 * Keeps one shown date and works out how its month fills a grid of weekday columns. Dates change
 * through setDate, which limits the day to the month, and UpdateCalendar must follow, because the
 * month offset depends on year, month and first weekday and setDate does not refresh it. DayAt and
 * CanSelectCell then only read that offset. A move that cannot be made returns false and leaves
 * the state as it was.
 */
#include "model/JulianCalendar.h"

#include "model/DateConversion.h"
#include "platform/Clock.h"

#include <QDate>
#include <algorithm>

namespace tuvo {

namespace {

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

} // namespace

TJulianCalendarModel::TJulianCalendarModel()
{
    showToday();
    UpdateCalendar();
}

bool TJulianCalendarModel::IsLeapYear(int year)
{
    return year % 4 == 0;
}

int TJulianCalendarModel::DaysPerMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 has 0 days, which also keeps the table index in range.
    if (month < 1 || month > 12)
        return 0;
    return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

void TJulianCalendarModel::showToday()
{
    const QDate today = clock().today();
    const TCalendarDay julian = SDNtoJulian(GregorianToSDN(today.day(), today.month(), today.year()));
    // If the Julian year falls below 1, the date shown before stays; in the constructor that is
    // the members' default, day 1 of month 1 in year 1.
    if (julian.year >= kFirstYear)
        setDate(julian.year, julian.month, julian.day);
}

void TJulianCalendarModel::setDate(int year, int month, int day)
{
    m_year = year;
    m_month = month;
    // Stepping back from 31 March asks for 31 February and gets 28, or 29 in a leap year. The
    // earlier day is not remembered, so stepping forward again stays on 28 or 29.
    m_day = std::min(day, DaysPerMonth(year, month));
}

void TJulianCalendarModel::UpdateCalendar()
{
    const int w = SDNDayOFWeek(JulianToSDN(1, m_month, m_year)); // 1 Sunday .. 7 Saturday
    // The offset is the day number the top left cell would have, from -5 to 1. With Sunday first
    // and a month starting on Wednesday, w is 4, 11 % 7 is 4 and the offset is -2, so column 3
    // holds day 1. Adding 7 keeps the remainder from going negative.
    m_monthOffset = 2 - ((w - m_startOfWeek + 7) % 7);
    if (m_monthOffset == 2)
        m_monthOffset = -5; // the first day falls in the last column
}

bool TJulianCalendarModel::SetDateElement(int part, int value)
{
    if (value < 1)
        return false;
    int year = m_year;
    int month = m_month;
    int day = m_day;
    switch (part) {
    case 1:
        year = value;
        break;
    case 2:
        if (value > 12)
            return false;
        month = value;
        break;
    case 3:
        // The limit is that of the month now shown, so 30 is refused while February is shown.
        if (value > DaysThisMonth())
            return false;
        day = value;
        break;
    default:
        return false;
    }
    if (year == m_year && month == m_month && day == m_day)
        return false;
    setDate(year, month, day);
    m_useCurrentDate = false;
    UpdateCalendar();
    return true;
}

bool TJulianCalendarModel::SetCalendarDate(int year, int month, int day)
{
    if (year < kFirstYear || month < 1 || month > 12 || day < 1 || day > DaysPerMonth(year, month))
        return false;
    setDate(year, month, day);
    UpdateCalendar();
    return true;
}

bool TJulianCalendarModel::PrevMonth()
{
    if (m_month == 1 && m_year <= kFirstYear)
        return false;
    if (m_month == 1)
        setDate(m_year - 1, 12, m_day);
    else
        setDate(m_year, m_month - 1, m_day);
    UpdateCalendar();
    return true;
}

bool TJulianCalendarModel::NextMonth()
{
    if (m_month == 12 && m_year >= kLastYear)
        return false;
    if (m_month == 12)
        setDate(m_year + 1, 1, m_day);
    else
        setDate(m_year, m_month + 1, m_day);
    UpdateCalendar();
    return true;
}

bool TJulianCalendarModel::PrevYear()
{
    if (m_year <= kFirstYear)
        return false;
    // A year next to a leap year is never one itself, so 29 February has to become the 28th.
    setDate(m_year - 1, m_month, m_month == 2 && m_day == 29 ? 28 : m_day);
    UpdateCalendar();
    return true;
}

bool TJulianCalendarModel::NextYear()
{
    if (m_year >= kLastYear)
        return false;
    setDate(m_year + 1, m_month, m_month == 2 && m_day == 29 ? 28 : m_day);
    UpdateCalendar();
    return true;
}

void TJulianCalendarModel::SetStartOfWeek(int weekday)
{
    weekday = std::clamp(weekday, 0, 6);
    if (weekday == m_startOfWeek)
        return;
    m_startOfWeek = weekday;
    UpdateCalendar();
}

void TJulianCalendarModel::SetUseCurrentDate(bool use)
{
    if (use == m_useCurrentDate)
        return;
    m_useCurrentDate = use;
    // Switching on jumps to today; switching off leaves the shown date where it is.
    if (use) {
        showToday();
        UpdateCalendar();
    }
}

int TJulianCalendarModel::DayAt(int row, int column) const
{
    if (row < 1 || row > 6 || column < 0 || column > 6)
        return 0;
    // With an offset of -2, row 2 column 0 gives -2 + 0 + 7 = 5. Results below 1 or past the
    // month's end are the blank cells.
    const int day = m_monthOffset + column + (row - 1) * 7;
    return day >= 1 && day <= DaysThisMonth() ? day : 0;
}

bool TJulianCalendarModel::CanSelectCell(int row, int column) const
{
    return !m_readOnly && DayAt(row, column) != 0;
}

} // namespace tuvo
