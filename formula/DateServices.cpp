/*
 * Converts between date serials and calendar dates or times of day, and holds the one process-wide
 * set of date callbacks that formulas call. That set starts as a copy of the defaults; installing
 * overwrites it entry by entry, and resetting copies the defaults back.
 */
#include "formula/DateServices.h"

#include "formula/FormulaLocale.h"
#include "platform/Clock.h"

#include <QDateTime>

#include <cmath>

namespace tuvo {

namespace {

constexpr qint64 kJulianDayOfSerialZero = 2415019; // 30 December 1899

long double clockNow()
{
    const QDateTime now = clock().now();
    const QTime time = now.time();
    return SerialOfDate(now.date()) + time.msecsSinceStartOfDay() / 86400000.0L;
}

QString localeShortDate(const QDate& date)
{
    return formulaLocale().toString(date, QLocale::ShortFormat);
}

QString localeLongDate(const QDate& date)
{
    return formulaLocale().toString(date, QLocale::LongFormat);
}

const TFormulaDateServices defaults{clockNow, localeShortDate, localeLongDate};

TFormulaDateServices& installed()
{
    static TFormulaDateServices services = defaults;
    return services;
}

} // namespace

std::optional<QDate> DateOfSerial(long double serial)
{
    if (!std::isfinite(serial))
        return std::nullopt;
    // Truncation goes towards zero, so -1.25 gives day -1, which is 29 December 1899.
    const long double day = std::trunc(serial);
    // Checking the range before the cast also keeps a huge finite serial from overflowing qint64.
    if (day < -693593 || day > 2958465) // 1 January 1 to 31 December 9999
        return std::nullopt;
    return QDate::fromJulianDay(kJulianDayOfSerialZero + qint64(day));
}

long double SerialOfDate(const QDate& date)
{
    return date.toJulianDay() - kJulianDayOfSerialZero;
}

TTimeOfDay TimeOfSerial(long double serial)
{
    // The sign is dropped: -1.25 leaves 0.25, which is 06:00:00.
    long double fraction = std::fabs(serial - std::trunc(serial));
    if (!std::isfinite(fraction))
        fraction = 0;
    long long ms = std::llround(fraction * 86400000.0L);
    // A fraction within half a millisecond of 1 rounds to 86400000; the clamp turns that into
    // 23:59:59 instead of hour 24.
    ms = std::clamp(ms, 0LL, 86399999LL);
    const long long seconds = ms / 1000;
    return {int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60)};
}

const TFormulaDateServices& formulaDateServices()
{
    return installed();
}

void setFormulaDateServices(const TFormulaDateServices& services)
{
    TFormulaDateServices& s = installed();
    s.now = services.now ? services.now : defaults.now;
    s.shortDate = services.shortDate ? services.shortDate : defaults.shortDate;
    s.longDate = services.longDate ? services.longDate : defaults.longDate;
}

void resetFormulaDateServices()
{
    installed() = defaults;
}

} // namespace tuvo
