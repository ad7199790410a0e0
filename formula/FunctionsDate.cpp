// Date and time functions.
#include "formula/DateServices.h"
#include "formula/Functions.h"

#include <cmath>

namespace tuvo {

using namespace functions;

namespace {

// Formats the parts in the range messages of fnDate and fnTime, which are still long double at
// that point.
QString integerText(long double x)
{
    return FormulaNumberText(x);
}

// The first day of the month that lies `months` months after January of year 1 (month 0),
// or nothing when that is outside the years 1 to 9999.
std::optional<QDate> monthStart(long double monthsSinceYear1)
{
    // Rounding down rather than toward zero keeps months before January of year 1 out: -1 gives
    // floor(-1/12) + 1 = 0, which the check below rejects. Truncation would give year 1 with month
    // 0.
    const long double year = std::floor(monthsSinceYear1 / 12) + 1;
    if (year < 1 || year > 9999)
        return std::nullopt;
    // Month 14 falls in year 2, and 14 - 12 + 1 makes it March. The cast is reached only after the
    // year check.
    const int month = int(monthsSinceYear1 - (year - 1) * 12) + 1;
    return QDate(int(year), month, 1);
}

// Months and days outside their usual range roll over instead of failing. DATE(2024, 14, 1) is 1
// February 2025, and DATE(2024, 3, 0) is the day before 1 March, so 29 February.
void fnDate(TParserTree& t)
{
    long double v[3];
    if (!t.CheckParamCt(3) || !numbers(t, 0, 2, v))
        return;
    const long double year = std::trunc(v[0]);
    const long double month = std::trunc(v[1]);
    const long double day = std::trunc(v[2]);
    if (year <= 0)
        return t.RangeError(QStringLiteral("DATE() requires the year to be a positive number"));
    if (year > 9999)
        return t.RangeError(QStringLiteral("DATE() requires the year to be before 9999."));
    const auto start = monthStart((year - 1) * 12 + month - 1);
    // The year parameter is in range here, but the month can still carry the date out of the years
    // 1 to 9999.
    if (!start)
        return t.CouldNotCalculate(t.FuncName());
    const long double serial = SerialOfDate(*start) + day - 1;
    // The day is added as a plain number, so only the finished serial shows whether the date
    // exists. The message shows the year and month after the rollover, with the day as it was
    // given.
    if (!DateOfSerial(serial)) {
        return t.RangeError(QStringLiteral("%1-%2-%3 is not a valid date.")
                                .arg(start->year())
                                .arg(start->month())
                                .arg(integerText(day)));
    }
    t.NumericResult(serial);
}

// Too many seconds or minutes carry upward and whole days are dropped: TIME(1, 90, 0) becomes
// 2:30:00, or 9000 / 86400 of a day. Nothing is borrowed for negative parts, so TIME(1, -30, 0) is
// a range error.
void fnTime(TParserTree& t)
{
    long double v[3];
    if (!t.CheckParamCt(3) || !numbers(t, 0, 2, v))
        return;
    long double hour = std::trunc(v[0]);
    long double minute = std::trunc(v[1]);
    long double second = std::trunc(v[2]);
    // Seconds have to carry before minutes, because the carried minute can itself complete an
    // hour: 0:59:60 becomes 0:60:0 and then 1:0:0.
    if (second >= 60) {
        minute += std::floor(second / 60);
        second = std::fmod(second, 60);
    }
    if (minute >= 60) {
        hour += std::floor(minute / 60);
        minute = std::fmod(minute, 60);
    }
    hour = std::fmod(hour, 24);
    if (hour < 0 || minute < 0 || second < 0) {
        return t.RangeError(QStringLiteral("%1:%2:%3 is not a valid time.")
                                .arg(integerText(hour), integerText(minute), integerText(second)));
    }
    t.NumericResult((hour * 3600 + minute * 60 + second) / 86400);
}

// A function of one serial's date.
template <typename Part> void datePart(TParserTree& t, Part part)
{
    long double serial = 0;
    if (!t.CheckParamCt(1) || !numbers(t, 0, 0, &serial))
        return;
    // A serial without a date ends the call here, so part always gets a real date.
    const auto date = DateOfSerial(serial);
    if (!date)
        return t.CouldNotCalculate(t.FuncName());
    t.NumericResult(part(*date));
}

// The counterpart of datePart for the time of day. It has no failure branch of its own, as
// TimeOfSerial gives its result directly.
template <typename Part> void timePart(TParserTree& t, Part part)
{
    long double serial = 0;
    if (t.CheckParamCt(1) && numbers(t, 0, 0, &serial))
        t.NumericResult(part(TimeOfSerial(serial)));
}

// The second parameter chooses the numbering and counts as 1 when it is left out.
void fnWeekday(TParserTree& t)
{
    long double serial = 0;
    long double type = 1;
    if (!t.CheckParamCtMin(1) || !numbers(t, 0, 0, &serial) || (t.HasParam(1) && !numbers(t, 1, 1, &type)))
        return;
    const auto date = DateOfSerial(serial);
    if (!date)
        return t.CouldNotCalculate(t.FuncName());
    // Types outside 1 to 3 take the nearest one, so 0 acts as 1 and 7 as 3. Clamping first also
    // keeps the cast within the range of int.
    const int kind = int(std::clamp(std::trunc(type), 1.0L, 3.0L));
    const int monday1 = date->dayOfWeek(); // Monday 1 .. Sunday 7
    switch (kind) {
    case 1:
        // Sunday is 7 % 7 + 1 = 1, Monday 2 and Saturday 7.
        t.NumericResult(monday1 % 7 + 1);
        break;
    case 2:
        t.NumericResult(monday1);
        break;
    default:
        // Type 3 counts from zero: Monday 0 to Sunday 6.
        t.NumericResult(monday1 - 1);
        break;
    }
}

// The day of the given date plays no part, only its month. For 31 January 2024 and 1 month,
// monthStart gives 1 February 2024, and 28 more days lead to the 29th.
void fnEomonth(TParserTree& t)
{
    long double v[2];
    if (!t.CheckParamCt(2) || !numbers(t, 0, 1, v))
        return;
    const auto date = DateOfSerial(v[0]);
    if (!date)
        return t.CouldNotCalculate(t.FuncName());
    // The 12.0L makes the whole sum long double, so a huge month offset reaches the range check in
    // monthStart instead of overflowing an int.
    const auto start = monthStart((date->year() - 1) * 12.0L + date->month() - 1 + std::trunc(v[1]));
    if (!start)
        return t.CouldNotCalculate(t.FuncName());
    t.NumericResult(SerialOfDate(start->addDays(start->daysInMonth() - 1)));
}

const TBuiltinFunction table[] = {
    {"DATE", fnDate},
    {"TIME", fnTime},
    {"DAY", [](TParserTree& t) { datePart(t, [](const QDate& d) { return d.day(); }); }},
    {"MONTH", [](TParserTree& t) { datePart(t, [](const QDate& d) { return d.month(); }); }},
    {"YEAR", [](TParserTree& t) { datePart(t, [](const QDate& d) { return d.year(); }); }},
    {"HOUR", [](TParserTree& t) { timePart(t, [](TTimeOfDay d) { return d.hour; }); }},
    {"MINUTE", [](TParserTree& t) { timePart(t, [](TTimeOfDay d) { return d.minute; }); }},
    {"SECOND", [](TParserTree& t) { timePart(t, [](TTimeOfDay d) { return d.second; }); }},
    {"WEEKDAY", fnWeekday},
    {"EOMONTH", fnEomonth},
    {"NOW",
     [](TParserTree& t) {
         if (t.CheckParamCt(0))
             t.NumericResult(formulaDateServices().now());
     }},
    {"TODAY",
     [](TParserTree& t) {
         // Rounding down drops the time of day: 45000.75 becomes 45000.
         if (t.CheckParamCt(0))
             t.NumericResult(std::floor(formulaDateServices().now()));
     }},
};

} // namespace

std::span<const TBuiltinFunction> dateFunctions()
{
    return table;
}

} // namespace tuvo
