/*
 * Drives a real TJulianCalendar widget with simulated mouse and key input, then reads back the day
 * and the number of OnChange calls. A second test switches the program language and compares the
 * weekday captions.
 */
#include "controls/JulianCalendar.h"
#include "settings/Language.h"

#include <QTest>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(JulianCalendarGrid, ClickPicksTheDayUnlessReadOnly)
{
    TJulianCalendar grid;
    grid.resize(210, 140);
    grid.SetStartOfWeek(1);
    grid.SetCalendarDate(1700, 2, 1);
    int changes = 0;
    grid.OnChange = [&] { ++changes; };
    grid.show();
    // February 1700 (Julian) begins on a Thursday: day 29 is in row 5, column 3.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellRect(5, 3).center());
    EXPECT_EQ(grid.Day(), 29);
    EXPECT_EQ(changes, 1);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellRect(5, 4).center()); // empty cell
    EXPECT_EQ(grid.Day(), 29);
    // One row up is one week earlier, 29 - 7 = 22, and it counts as the second change.
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.Day(), 22);

    grid.SetReadOnly(true);
    // Cell (1, 3) holds day 1 and the Left key would give 21, so a day still at 22 shows that both
    // inputs were refused.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellRect(1, 3).center());
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.Day(), 22);
    EXPECT_EQ(changes, 2);
}

TEST(JulianCalendarGrid, WeekdayNamesFollowTheProgramsLanguage)
{
    TJulianCalendar grid;
    grid.SetStartOfWeek(1); // Monday first
    setLanguage(lngGERMAN);
    const QString german = grid.weekdayCaption(0);
    setLanguage(lngENGLISH);
    EXPECT_EQ(german, QLocale(QLocale::German).dayName(1, QLocale::ShortFormat));
    EXPECT_EQ(grid.weekdayCaption(0), QStringLiteral("Mon"));
}

} // namespace
} // namespace tuvo
