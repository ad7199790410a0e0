#pragma once

#include <cstdint>

// The month logic of the Julian calendar grid of the date editor: which month is shown,
// where its days stand in a grid of 7 columns (weekdays) and 6 rows below the weekday
// row, and how the shown date moves. Every fourth year is a leap year, and the weekday of
// a month's first day comes from its serial day number.
namespace tuvo {

class TJulianCalendarModel {
public:
    // Shows today's date (by the program's clock) in the Julian calendar.
    TJulianCalendarModel();

    static bool IsLeapYear(int year);
    static int DaysPerMonth(int year, int month);
    int DaysThisMonth() const { return DaysPerMonth(m_year, m_month); }

    int Year() const { return m_year; }
    int Month() const { return m_month; }
    int Day() const { return m_day; }
    int MonthOffset() const { return m_monthOffset; }

    // 1 year, 2 month, 3 day. Values below 1, a month above 12, a day beyond the month
    // and unchanged values are ignored (false). A day beyond the new month after a year
    // or month change becomes the month's last day.
    bool SetDateElement(int part, int value);
    // Sets the whole date; an impossible one is ignored (false).
    bool SetCalendarDate(int year, int month, int day);
    // Each moves the shown date and returns true, or false at the ends of years 1 and 9999.
    bool PrevMonth();
    bool NextMonth();
    bool PrevYear();
    bool NextYear();

    // 0 Sunday ... 6 Saturday: the weekday of the first column.
    int StartOfWeek() const { return m_startOfWeek; }
    void SetStartOfWeek(int weekday);
    bool UseCurrentDate() const { return m_useCurrentDate; }
    void SetUseCurrentDate(bool use);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // 0 Sunday ... 6 Saturday, of a column.
    int WeekdayOfColumn(int column) const { return (column + m_startOfWeek) % 7; }
    // The day number in a cell of rows 1 to 6, or 0 for an empty cell (and for row 0).
    int DayAt(int row, int column) const;
    // The cell of the shown day.
    int SelectedRow() const { return (m_day - m_monthOffset) / 7 + 1; }
    int SelectedColumn() const { return (m_day - m_monthOffset) % 7; }
    // A cell the user may select: one with a day, and only when not read-only.
    bool CanSelectCell(int row, int column) const;

    void UpdateCalendar();

private:
    void showToday();
    void setDate(int year, int month, int day);

    int m_year = 1;
    int m_month = 1;
    int m_day = 1;
    int m_monthOffset = 1;
    int m_startOfWeek = 0;
    bool m_readOnly = false;
    bool m_useCurrentDate = true;
};

} // namespace tuvo
