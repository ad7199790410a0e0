#pragma once

#include "model/Date.h"

#include <cstdint>

namespace tuvo::test {

// One day-month-year value of a date, filled aside and then stored: a date's flags are
// bit-fields, which no reference can reach.
struct DateValue {
    std::uint16_t day = 0;
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    bool isdouble = false;
    bool isbc = false;

    void storeIn(TDate& d, bool second) const
    {
        (second ? d.day2 : d.day) = day;
        (second ? d.month2 : d.month) = month;
        (second ? d.year2 : d.year) = year;
        if (second) {
            d.isdouble2 = isdouble;
            d.isbc2 = isbc;
        } else {
            d.isdouble = isdouble;
            d.isbc = isbc;
        }
    }
};

// A date read from its GEDCOM text.
inline TDate gedDate(const char* text)
{
    TDate d;
    d.SetGEDstr(QString::fromUtf8(text));
    return d;
}

} // namespace tuvo::test
