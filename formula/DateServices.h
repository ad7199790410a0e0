#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Dates in formulas are numbers (date serials): the whole part counts days from
// 30 December 1899 (serial 0), the fraction is the time of day; before that day the whole
// part still counts the days and the fraction's absolute value is the time of day. Valid
// dates lie in the years 1 to 9999 of the Gregorian calendar, extended backwards.
namespace tuvo {

std::optional<QDate> DateOfSerial(long double serial);
long double SerialOfDate(const QDate& date);

struct TTimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};
TTimeOfDay TimeOfSerial(long double serial);

// What the formula language needs from the date model, which lives in a layer above it.
// The defaults here are plain: the system clock and the formula locale's date formats.
// The model installs its own at start-up (the clock tests can fix, the user's date
// pattern); tests may install theirs and must reset them.
struct TFormulaDateServices {
    long double (*now)() = nullptr;                    // the current local date and time, as a serial
    QString (*shortDate)(const QDate& date) = nullptr; // TEXT() "ddddd"
    QString (*longDate)(const QDate& date) = nullptr;  // TEXT() "dddddd"
};

const TFormulaDateServices& formulaDateServices();
// Missing entries keep the defaults.
void setFormulaDateServices(const TFormulaDateServices& services);
void resetFormulaDateServices();

} // namespace tuvo
