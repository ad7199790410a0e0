/*
 * Drives the modal date dialog through DoEditDate and DoEditTimeRange, which block until it
 * closes, so the steps of a test run from a timer inside the dialog's own event loop. The
 * fixture's run queues those steps, makes the call and hands back its number, while the resulting
 * text comes back in the global DoEditDateStr. The tests cover the qualifier list, the two date
 * fields, the calendar pages beside them and the language of the names shown.
 */
#include "editors/EditDateForm.h"

#include "controls/JulianCalendar.h"

#include "platform/Clock.h"
#include "settings/DateFormat.h"
#include "settings/Language.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace tuvo {
namespace {

class EditDateFormTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        // The expected texts below depend on both settings: 3 April 1850 is written 3.4.1850, and
        // the qualifiers are English words.
        setLanguage(lngENGLISH);
        SetDateFormat(QStringLiteral("d.M.yyyy"));
    }
    void TearDown() override
    {
        resetDateFormat();
        TuvoTest::TearDown();
    }

    // Runs the dialog through call while act works on it; a dialog act leaves open is closed
    // with its close box.
    static int run(const std::function<int()>& call, const std::function<void(TEditDateForm&)>& act)
    {
        // The steps must be queued before the call: it returns only once the dialog is closed, so
        // nothing after it could reach the form. A failed ASSERT in the lambda leaves the lambda
        // only, not the test.
        QTimer::singleShot(0, [act] {
            auto* form = qobject_cast<TEditDateForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            // Focus moves between the fields only in the active window.
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            act(*form);
            // After OK, Cancel or Escape the dialog is already hidden; closing it here ends the
            // call for steps that only look.
            if (form->isVisible())
                form->close();
        });
        return call();
    }
    static int editDate(const QString& text, const std::function<void(TEditDateForm&)>& act)
    {
        // Returns 1 for OK, 2 for Cancel or Escape and 0 for the close box, as
        // ResultOfEachWayOfClosing checks.
        return run([text] { return DoEditDate(text); }, act);
    }
    static QStringList items(const QComboBox& box)
    {
        QStringList list;
        for (int i = 0; i < box.count(); ++i)
            list.append(box.itemText(i));
        return list;
    }
    static bool red(const QLineEdit& field)
    {
        // Both limits are needed: a white base of 255, 255, 255 passes the red limit and fails the
        // green one, while 255, 100, 100 passes both. Blue is not looked at.
        const QColor base = field.palette().color(QPalette::Base);
        return base.red() > 200 && base.green() < 150;
    }
    // Replaces a spin box's number as a user types it.
    static void type(QSpinBox* box, int value)
    {
        // Selecting first makes the first digit replace the old number; otherwise 5784 would be
        // typed into the digits already there.
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
    }
};

TEST_F(EditDateFormTest, QualifierListsOfBothModes)
{
    // The two lists number their items differently: item 3 is "between ... and ..." for a date and
    // "from ... to ..." for a time range, so an index names a qualifier only together with the
    // mode.
    QStringList dateItems;
    editDate(QStringLiteral("1850"), [&](TEditDateForm& form) { dateItems = items(*form.Typ); });
    EXPECT_EQ(dateItems,
              (QStringList{"on ...", "before ...", "after ...", "between ... and ...", "about ...",
                           "estimated ...", "calculated ...", "from ...", "to ...", "from ... to ..."}));

    // A qualifier the time-range list lacks opens with its first item, and is not returned.
    QStringList rangeItems;
    // Minus one cannot pass the check for 0 below, should the steps not run.
    int item = -1;
    const int result = run([] { return DoEditTimeRange(QStringLiteral("about 1850")); },
                           [&](TEditDateForm& form) {
                               rangeItems = items(*form.Typ);
                               item = form.Typ->currentIndex();
                               QTest::mouseClick(form.OKbutton, Qt::LeftButton);
                           });
    EXPECT_EQ(rangeItems, (QStringList{"on ...", "from ...", "to ...", "from ... to ..."}));
    EXPECT_EQ(item, 0);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(DoEditDateStr, QStringLiteral("1850"));

    // Each time-range item stands for its own qualifier.
    run([] { return DoEditTimeRange(QStringLiteral("from 1840 to 1850")); },
        [&](TEditDateForm& form) {
            EXPECT_EQ(form.Typ->currentIndex(), 3);
            EXPECT_TRUE(form.Edit2->isVisibleTo(&form));
            EXPECT_EQ(form.Edit2->text(), QStringLiteral("1850"));
            EXPECT_EQ(form.Edit2Label->text(), QStringLiteral("to"));
            QTest::mouseClick(form.OKbutton, Qt::LeftButton);
        });
    EXPECT_EQ(DoEditDateStr, QStringLiteral("from 1840 to 1850"));
}

TEST_F(EditDateFormTest, ResultOfEachWayOfClosing)
{
    struct Case {
        const char* name;
        std::function<void(TEditDateForm&)> close;
        int result;
    };
    const Case cases[] = {
        {"OK", [](TEditDateForm& form) { QTest::mouseClick(form.OKbutton, Qt::LeftButton); }, 1},
        {"Cancel", [](TEditDateForm& form) { QTest::mouseClick(form.Cancel, Qt::LeftButton); }, 2},
        {"Escape", [](TEditDateForm& form) { QTest::keyClick(form.Edit1, Qt::Key_Escape); }, 2},
        {"close box", [](TEditDateForm& form) { form.close(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, the text left by the row before would satisfy the check even if this
        // call wrote nothing.
        DoEditDateStr.clear();
        EXPECT_EQ(editDate(QStringLiteral("before 3.4.1850"), c.close), c.result);
        EXPECT_EQ(DoEditDateStr, QStringLiteral("before 3.4.1850"));
    }
}

TEST_F(EditDateFormTest, ReversedRangeIsRedAndReturned)
{
    bool shownRed = false;
    const int result = editDate(QStringLiteral("between 1850 and 1840"), [&](TEditDateForm& form) {
        // The colour lives in the palette of the open form, so it is read here and checked after
        // the call. Both ends must be red, not only the second.
        shownRed = red(*form.Edit1) && red(*form.Edit2);
        QTest::mouseClick(form.OKbutton, Qt::LeftButton);
    });
    EXPECT_TRUE(shownRed);
    EXPECT_EQ(result, 1);
    // A reversed range is marked, not corrected: OK neither refuses it nor swaps the years.
    EXPECT_EQ(DoEditDateStr, QStringLiteral("between 1850 and 1840"));

    // Putting the range in order takes the colour away.
    editDate(QStringLiteral("between 1850 and 1840"), [&](TEditDateForm& form) {
        form.Edit2->setFocus();
        form.Edit2->selectAll();
        QTest::keyClicks(form.Edit2, QStringLiteral("1860"));
        QTest::keyClick(form.Edit2, Qt::Key_Tab);
        // Only Edit2 was edited, yet the mark has to go from Edit1 as well.
        EXPECT_FALSE(red(*form.Edit1));
        QTest::mouseClick(form.OKbutton, Qt::LeftButton);
    });
    EXPECT_EQ(DoEditDateStr, QStringLiteral("between 1850 and 1860"));
}

TEST_F(EditDateFormTest, BeforeChristStaysBeforeChrist)
{
    QString shown;
    // A lost era would turn the text into 15.3.44, a date 87 years later, as there is no year 0
    // between 1 B.C. and 1 A.D.
    editDate(QStringLiteral("15.3.44 B.C."), [&](TEditDateForm& form) {
        shown = form.Edit1->text();
        QTest::mouseClick(form.OKbutton, Qt::LeftButton);
    });
    EXPECT_EQ(shown, QStringLiteral("15.3.44 B.C."));
    EXPECT_EQ(DoEditDateStr, QStringLiteral("15.3.44 B.C."));
}

TEST_F(EditDateFormTest, ChoosingARangeAsksForItsSecondDate)
{
    editDate(QStringLiteral("1850"), [](TEditDateForm& form) {
        EXPECT_FALSE(form.Edit2->isVisibleTo(&form));
        form.Typ->setFocus();
        // From "on" at item 0, three steps down pass "before" and "after" and reach "between" at
        // item 3.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(form.Typ, Qt::Key_Down);
        EXPECT_EQ(form.Typ->currentText(), QStringLiteral("between ... and ..."));
        EXPECT_TRUE(form.Edit2->isVisible());
        EXPECT_EQ(form.focusWidget(), form.Edit2);
        EXPECT_EQ(form.Edit2Label->text(), QStringLiteral("and"));
        QTest::keyClicks(form.Edit2, QStringLiteral("1860"));
        QTest::mouseClick(form.OKbutton, Qt::LeftButton);
    });
    EXPECT_EQ(DoEditDateStr, QStringLiteral("between 1850 and 1860"));

    // Back to a single date: the second date is dropped.
    editDate(QStringLiteral("between 1850 and 1860"), [](TEditDateForm& form) {
        form.Typ->setFocus();
        // One step up from item 3 is item 2, "after", which takes a single date, so 1860 has no
        // place in the result.
        QTest::keyClick(form.Typ, Qt::Key_Up);
        EXPECT_FALSE(form.Edit2->isVisible());
        QTest::mouseClick(form.OKbutton, Qt::LeftButton);
    });
    EXPECT_EQ(DoEditDateStr, QStringLiteral("after 1850"));
}

TEST_F(EditDateFormTest, PickedDayGoesIntoTheFieldEnteredLast)
{
    editDate(QStringLiteral("between 1850 and 1860"), [](TEditDateForm& form) {
        EXPECT_EQ(form.GregorianYearEdit->value(), 1850);
        // The pick comes from the calendar, so the form has to remember which field was entered
        // last; this focus makes it Edit2.
        form.Edit2->setFocus();
        // QCalendarWidget handles the keys in its inner table of days, so Return is sent there and
        // not to the calendar.
        auto* days = form.GregorianCalendar->findChild<QTableView*>();
        ASSERT_NE(days, nullptr);
        form.GregorianCalendar->setSelectedDate(QDate(1861, 5, 7));
        QTest::keyClick(days, Qt::Key_Return);
        EXPECT_EQ(form.Edit2->text(), QStringLiteral("7.5.1861"));
        QTest::mouseClick(form.OKbutton, Qt::LeftButton);
    });
    EXPECT_EQ(DoEditDateStr, QStringLiteral("between 1850 and 7.5.1861"));
}

TEST_F(EditDateFormTest, DayShownInEveryCalendar)
{
    editDate(QStringLiteral("14.7.1789"), [](TEditDateForm& form) {
        EXPECT_EQ(form.GregorianCalendar->selectedDate(), QDate(1789, 7, 14));
        EXPECT_EQ(form.JulianYearEdit->value(), 1789);
        EXPECT_EQ(form.JulianMonthEdit->value(), 7);
        // In July 1789 the Julian calendar ran 11 days behind the Gregorian: 14 - 11 = 3, with
        // month and year unchanged.
        EXPECT_EQ(form.JulianCalendar->Day(), 3);
        EXPECT_EQ(form.HebrewYearEdit->value(), 5549);
        EXPECT_EQ(form.HebrewMonthEdit->currentText(), QStringLiteral("Tammuz"));
        EXPECT_EQ(form.HebrewDayEdit->value(), 20);
        EXPECT_EQ(form.Label10->text(), QStringLiteral("14.7.1789"));
    });
}

TEST_F(EditDateFormTest, AnEmptyFieldOpensOnToday)
{
    installClock(std::make_unique<FixedClock>(QDateTime(QDate(2031, 3, 5), QTime(9, 0))));
    const int result = editDate(QString(), [](TEditDateForm& form) {
        EXPECT_EQ(form.GregorianYearEdit->value(), 2031);
        EXPECT_EQ(form.GregorianMonthEdit->value(), 3);
        EXPECT_EQ(form.GregorianCalendar->yearShown(), 2031);
        EXPECT_EQ(form.GregorianCalendar->monthShown(), 3);
        // The Julian date is 13 days behind, 20 February 2031, so the year agrees while the month
        // does not.
        EXPECT_EQ(form.JulianYearEdit->value(), 2031);
        EXPECT_TRUE(form.Edit1->text().isEmpty());
        QTest::mouseClick(form.OKbutton, Qt::LeftButton);
    });
    // Showing today puts nothing into the date.
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(DoEditDateStr.isEmpty());
}

TEST_F(EditDateFormTest, HebrewMonthsFollowTheYear)
{
    editDate(QString(), [](TEditDateForm& form) {
        form.Pager->setCurrentWidget(form.JewishTab);
        // An empty field opens on today; the first of the month is chosen here.
        type(form.HebrewDayEdit, 1);
        type(form.HebrewYearEdit, 5784);
        // 5784 is a leap year with two Adars, hence 13 months; counted from 0 with Tishri first,
        // Adar II is item 6.
        EXPECT_EQ(form.HebrewMonthEdit->count(), 13);
        EXPECT_EQ(form.HebrewMonthEdit->itemText(6), QStringLiteral("Adar II"));
        form.HebrewMonthEdit->setFocus();
        // With no month chosen, typing Nisan is a change even if today falls in Nisan.
        form.HebrewMonthEdit->setCurrentIndex(-1);
        QTest::keyClicks(form.HebrewMonthEdit, QStringLiteral("Nisan"));
        EXPECT_EQ(form.HebrewMonthEdit->currentText(), QStringLiteral("Nisan"));
        EXPECT_EQ(form.Label10->text(), QStringLiteral("9.4.2024"));

        type(form.HebrewYearEdit, 5785);
        // 5785 has a single Adar, so Nisan moves from item 7 to item 6. The choice has to follow
        // the month and not its index, or the month after Nisan would be selected.
        EXPECT_EQ(form.HebrewMonthEdit->count(), 12);
        EXPECT_EQ(form.HebrewMonthEdit->findText(QStringLiteral("Adar II")), -1);
        EXPECT_EQ(form.HebrewMonthEdit->currentText(), QStringLiteral("Nisan"));
        EXPECT_EQ(form.Label10->text(), QStringLiteral("30.3.2025"));
        // The Hebrew date is only shown, never written into the date.
        EXPECT_TRUE(form.Edit1->text().isEmpty());
    });
}

TEST_F(EditDateFormTest, FrenchDateWritesTheFirstField)
{
    editDate(QString(), [](TEditDateForm& form) {
        form.Pager->setCurrentWidget(form.FrenchTab);
        EXPECT_EQ(form.FrenchYearEdit->currentText(), QStringLiteral("I"));
        EXPECT_EQ(form.FrenchMonthEdit->currentText(), QStringLiteral("Vendémiaire"));
        // Up and Down end on 1 again; the two changes make the form write the date, although the
        // page opens on the first day already.
        QTest::keyClick(form.FrenchDayEdit, Qt::Key_Up);
        QTest::keyClick(form.FrenchDayEdit, Qt::Key_Down);
        EXPECT_EQ(form.FrenchDayEdit->value(), 1);
        // 1 Vendémiaire of year I, the first day of the Republican calendar, is 22 September 1792.
        EXPECT_EQ(form.Edit1->text(), QStringLiteral("22.9.1792"));
        QTest::mouseClick(form.OKbutton, Qt::LeftButton);
    });
    EXPECT_EQ(DoEditDateStr, QStringLiteral("22.9.1792"));
}

// The calendar names months and days in the program's language, whatever the machine's
// locale is.
TEST_F(EditDateFormTest, CalendarNamesDaysAndMonthsInTheProgramsLanguage)
{
    // A default-constructed QLocale copies the current default, kept here to be put back at the
    // end.
    const QLocale machine;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        TLanguages language;
        QLocale::Language names;
    } cases[] = {{lngENGLISH, QLocale::English}, {lngGERMAN, QLocale::German}};
    for (const auto& c : cases) {
        setLanguage(c.language);
        const QLocale expected(c.names);
        QString monthShown;
        QStringList daysShown;
        editDate(QStringLiteral("3.3.1850"), [&](TEditDateForm& form) {
            QCalendarWidget* calendar = form.GregorianCalendar;
            // The object name is Qt's own for the month button; if it is not found, the text stays
            // empty and the comparison fails.
            if (auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton")))
                monthShown = month->text();
            // While the calendar shows its day header, row 0 of its model holds the day names.
            // Seven columns also mean that no column of week numbers is shown.
            const QAbstractItemModel* days = calendar->findChild<QTableView*>()->model();
            for (int column = 0; column < days->columnCount(); ++column)
                daysShown << days->index(0, column).data().toString();
        });
        EXPECT_EQ(monthShown, expected.standaloneMonthName(3)) << monthShown.toStdString();
        QStringList expectedDays;
        for (int day = 1; day <= 7; ++day)
            expectedDays << expected.dayName(day, QLocale::ShortFormat);
        EXPECT_EQ(daysShown.size(), 7);
        // The first day of the week differs between locales, so the names are looked up without
        // regard to their order.
        for (const QString& day : daysShown)
            EXPECT_TRUE(expectedDays.contains(day)) << day.toStdString();
    }
    setLanguage(lngENGLISH);
    QLocale::setDefault(machine);
}

TEST_F(EditDateFormTest, Screenshots)
{
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        // The reversed range puts the red fields into the picture.
        editDate(QStringLiteral("between 1850 and 1840"), [language](TEditDateForm& form) {
            form.resize(form.sizeHint());
            test::saveScreenshot(form.grab().toImage(), language == lngENGLISH
                                                            ? QStringLiteral("EditDateForm-en")
                                                            : QStringLiteral("EditDateForm-de"));
            form.Pager->setCurrentWidget(form.JewishTab);
            test::saveScreenshot(form.grab().toImage(), language == lngENGLISH
                                                            ? QStringLiteral("EditDateForm-hebrew-en")
                                                            : QStringLiteral("EditDateForm-hebrew-de"));
        });
    }
}

} // namespace
} // namespace tuvo
