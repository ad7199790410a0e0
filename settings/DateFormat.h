#pragma once

#include <QLocale>
#include <QString>

#include <array>
#include <cstdint>

// The date pattern in force ("d.M.yyyy"): the order of day, month and year, how the month
// is written, the texts between and after the parts, and the pattern as the user sees it
// in the current language's letters. The date display and entry routines read it.
namespace tuvo {

enum TDateOrder : std::uint8_t { DMY, DYM, MDY, MYD, YMD, YDM };

struct TDateFormat {
    TDateOrder order = DMY;
    int MonthDigits = 1; // M, MM, MMM (short name), MMMM (full name)
    bool Day2digits = false;
    QString Seperator1;        // between the first and the second part
    QString Seperator2;        // between the second and the third part
    QString Suffix;            // after the third part
    bool YearConvert = true;   // two-digit years are completed to four digits
    int YearConvertMax = 2029; // latest year a completed two-digit year may give
    QString Setting;           // the pattern in force
    QString Show;              // the pattern in the user's letters ("DD.MM.YYYY", "TT.MM.JJJJ")
};

extern TDateFormat DateFormat;

// The day, month and year texts in the order's sequence.
std::array<QString, 3> DatePartsInOrder(TDateOrder order, const QString& day, const QString& month,
                                        const QString& year);

// Makes pattern ("d" day, "M" month, "y" year; anything else is separator text) the one
// in force.
void SetDateFormat(const QString& pattern);
// The locale's short date format and two-digit-year limit (the default locale unless
// given).
void SetDateFormatToSystemDefault();
void SetDateFormatToSystemDefault(const QLocale& locale);

// The pattern of a locale's short date format: Qt's quoting removed, so that every
// character other than the day, month and year letters is separator text.
QString SystemShortDatePattern(const QLocale& locale);
// The same for any Qt date format: quoted text stays as separator text, without the
// letters d, M and y that would be taken for parts of the date.
QString DatePatternFromQtFormat(const QString& format);

// A pattern typed in the user's letters ("TT.MM.JJJJ") turned back into pattern letters
// ("dd.MM.yyyy"): each character equal to the day, month or year letter of the current
// language (exactly, else without regard to case) becomes "d", "M" or "y".
QString DatePatternFromUserLetters(const QString& typed);

// Back to the start state (nothing set).
void resetDateFormat();

} // namespace tuvo
