#pragma once

#include "model/Record.h"

#include <QDate>
#include <QTime>

// A stamp's date and time of day as the wall clock showed them. Unlike
// TDateTimeToDateTime, no local time is made of them: a local QDateTime asks the time-zone
// database each time, which costs more than writing a whole record to a file.
namespace tuvo {

struct TWallClock {
    QDate date;
    QTime time;
};

TWallClock TDateTimeToWallClock(TDateTime value);

} // namespace tuvo
