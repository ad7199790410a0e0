#pragma once

#include "model/Date.h"

#include <QStringView>

#include <cstdint>

namespace tuvo {

// The shortcut TDate::SetGEDstr takes for the plainest GEDCOM dates ("12 MAR 1850",
// "MAR 1850", "1850", "ABT 1850"): true with the date read, false (date untouched) for
// every other text, which the general reader then takes. On the texts it takes it gives
// what the general reader gives.
bool ReadPlainGedcomDate(QStringView text, TDate& date);

// A plain date in four bytes, for a reader that reads dates ahead and keeps one beside every
// line: a qualifier, day, month and year, as ReadPlainGedcomDate sets them. Year 0: none.
struct TPackedPlainDate {
    std::uint32_t year : 14 = 0;
    std::uint32_t month : 4 = 0;
    std::uint32_t day : 5 = 0;
    std::uint32_t relation : 4 = 0;
    bool isSet() const { return year != 0; }
};
static_assert(sizeof(TPackedPlainDate) == 4);

// The text read as ReadPlainGedcomDate reads it, packed; an unset date for every text it
// does not take.
TPackedPlainDate ReadPackedPlainGedcomDate(QStringView text);
// The date a packed one stands for (notreetouch as it was).
void UnpackPlainGedcomDate(TPackedPlainDate packed, TDate& date);

} // namespace tuvo
