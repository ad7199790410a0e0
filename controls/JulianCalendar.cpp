/*
 * Shows one month as a grid of seven rows by seven columns, weekday names in row 0 and days below,
 * and lets the user pick a day. The dates come from m_model: painting asks it for the day of each
 * cell, and clicks and arrow keys go through SetDay(), whose result reaches changed(). That
 * repaints and calls OnChange only when the model reports a change. cellRect() and cellAt() use
 * the same cell size and line width, so painting and hit testing agree.
 */
#include "controls/JulianCalendar.h"

#include "settings/Language.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace tuvo {

TJulianCalendar::TJulianCalendar(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the widget first when this is set, so paintEvent() must cover its whole
    // area.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TJulianCalendar::changed(bool happened)
{
    if (!happened)
        return;
    update();
    if (OnChange)
        OnChange();
}

void TJulianCalendar::SetStartOfWeek(int weekday)
{
    m_model.SetStartOfWeek(weekday);
    update();
}

void TJulianCalendar::SetUseCurrentDate(bool use)
{
    m_model.SetUseCurrentDate(use);
    update();
}

void TJulianCalendar::SetGridLineWidth(int width)
{
    m_gridLineWidth = qMax(0, width);
    update();
}

int TJulianCalendar::columnWidth() const
{
    // Seven columns have six lines between them: 216 pixels with 1-pixel lines give (216 - 6) / 7
    // = 30. The minimum of 1 keeps the divisor in cellAt() above zero when the widget is tiny.
    return qMax(1, (width() - 6 * m_gridLineWidth) / 7);
}

int TJulianCalendar::rowHeight() const
{
    return qMax(1, (height() - 6 * m_gridLineWidth) / 7);
}

QRect TJulianCalendar::cellRect(int row, int column) const
{
    const int w = columnWidth();
    const int h = rowHeight();
    return {column * (w + m_gridLineWidth), row * (h + m_gridLineWidth), w, h};
}

bool TJulianCalendar::cellAt(const QPoint& pos, int& row, int& column) const
{
    // A grid line counts with the cell before it: with 30-pixel cells and a 1-pixel line, x = 30
    // gives column 0 and x = 31 column 1. Positions just left of or above the widget also divide
    // to 0, hence the test of pos below. Row and column are written even when the answer is false.
    column = pos.x() / (columnWidth() + m_gridLineWidth);
    row = pos.y() / (rowHeight() + m_gridLineWidth);
    return pos.x() >= 0 && pos.y() >= 0 && column < 7 && row < 7;
}

QSize TJulianCalendar::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const int w = metrics.horizontalAdvance(QStringLiteral("Wed")) + 12;
    const int h = metrics.height() + 6;
    return {7 * w + 6 * m_gridLineWidth, 7 * h + 6 * m_gridLineWidth};
}

QLocale CalendarLocale()
{
    // An external language file has no day or month names, so it takes the machine's.
    if (LNG == lngGERMAN)
        return QLocale(QLocale::German, QLocale::Germany);
    if (LNG == lngENGLISH)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return QLocale();
}

QString TJulianCalendar::weekdayCaption(int column) const
{
    // Qt counts weekdays from 1 Monday to 7 Sunday.
    const int weekday = m_model.WeekdayOfColumn(column);
    return CalendarLocale().dayName(weekday == 0 ? 7 : weekday, QLocale::ShortFormat);
}

void TJulianCalendar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    // This fill stays visible between the cells as the grid lines, and covers the pixels that the
    // divisions in columnWidth() and rowHeight() leave over at the right and bottom.
    painter.fillRect(rect(),
                     m_gridLineWidth > 0 ? colours.color(QPalette::Mid) : colours.color(QPalette::Base));
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            const QRect cell = cellRect(row, column);
            QString text;
            QColor textColour = colours.color(QPalette::Text);
            if (row == 0) {
                text = weekdayCaption(column);
                painter.fillRect(cell, colours.color(QPalette::Button));
                textColour = colours.color(QPalette::ButtonText);
            } else {
                const int day = m_model.DayAt(row, column);
                const bool selected = row == m_model.SelectedRow() && column == m_model.SelectedColumn();
                painter.fillRect(cell, selected ? colours.color(QPalette::Highlight)
                                                : colours.color(QPalette::Base));
                if (selected)
                    textColour = colours.color(QPalette::HighlightedText);
                if (day != 0)
                    text = QString::number(day);
                if (selected && hasFocus())
                    painter.drawRect(cell.adjusted(0, 0, -1, -1));
            }
            painter.setPen(textColour);
            painter.drawText(cell, Qt::AlignCenter, text);
        }
    }
}

void TJulianCalendar::mousePressEvent(QMouseEvent* event)
{
    int row = 0;
    int column = 0;
    // The order matters: cellAt() sets row and column, which CanSelectCell() then reads.
    if (event->button() == Qt::LeftButton && cellAt(event->position().toPoint(), row, column)
        && m_model.CanSelectCell(row, column))
        SetDay(m_model.DayAt(row, column));
    QWidget::mousePressEvent(event);
}

void TJulianCalendar::keyPressEvent(QKeyEvent* event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -7;
        break;
    case Qt::Key_Down:
        step = 7;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // The selection moves only onto cells of the shown month, as in a grid.
    const int day = m_model.Day() + step;
    // On day 28 of a 30-day month Down gives 35, so the day stays. The key is used up all the same
    // and does not go on to the parent widget.
    if (!m_model.ReadOnly() && day >= 1 && day <= m_model.DaysThisMonth())
        SetDay(day);
}

} // namespace tuvo
