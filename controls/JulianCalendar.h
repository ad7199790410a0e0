#pragma once

#include "model/JulianCalendar.h"

#include <QLocale>
#include <QWidget>
#include <functional>

namespace tuvo {

// The locale whose day and month names the calendars show: the program's language, not
// the machine's locale.
QLocale CalendarLocale();

// A month grid that counts by the Julian calendar: a row of short weekday names, then the
// days of the shown month in six rows. The user moves the day with a click or the arrow
// keys; the date editor sets and reads Year, Month and Day.
class TJulianCalendar : public QWidget {
    Q_OBJECT
public:
    explicit TJulianCalendar(QWidget* parent = nullptr);

    const TJulianCalendarModel& Model() const { return m_model; }
    int Year() const { return m_model.Year(); }
    int Month() const { return m_model.Month(); }
    int Day() const { return m_model.Day(); }
    void SetYear(int year) { changed(m_model.SetDateElement(1, year)); }
    void SetMonth(int month) { changed(m_model.SetDateElement(2, month)); }
    void SetDay(int day) { changed(m_model.SetDateElement(3, day)); }
    void SetCalendarDate(int year, int month, int day) { changed(m_model.SetCalendarDate(year, month, day)); }
    void PrevMonth() { changed(m_model.PrevMonth()); }
    void NextMonth() { changed(m_model.NextMonth()); }
    void PrevYear() { changed(m_model.PrevYear()); }
    void NextYear() { changed(m_model.NextYear()); }

    bool ReadOnly() const { return m_model.ReadOnly(); }
    void SetReadOnly(bool readOnly) { m_model.SetReadOnly(readOnly); }
    int StartOfWeek() const { return m_model.StartOfWeek(); }
    void SetStartOfWeek(int weekday);
    bool UseCurrentDate() const { return m_model.UseCurrentDate(); }
    void SetUseCurrentDate(bool use);
    int GridLineWidth() const { return m_gridLineWidth; }
    void SetGridLineWidth(int width);

    // The short weekday name above a column, in the program's language.
    QString weekdayCaption(int column) const;

    // The cell under a point, or false.
    bool cellAt(const QPoint& pos, int& row, int& column) const;
    QRect cellRect(int row, int column) const;

    std::function<void()> OnChange;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void changed(bool happened);
    int columnWidth() const;
    int rowHeight() const;

    TJulianCalendarModel m_model;
    int m_gridLineWidth = 1;
};

} // namespace tuvo
