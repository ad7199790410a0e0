#pragma once

#include "model/Date.h"

#include <QStringView>

namespace tuvo {

// The shortcut TDate::SetGEDstr takes for the plainest GEDCOM dates ("12 MAR 1850",
// "MAR 1850", "1850", "ABT 1850"): true with the date read, false (date untouched) for
// every other text, which the general reader then takes. On the texts it takes it gives
// what the general reader gives.
bool ReadPlainGedcomDate(QStringView text, TDate& date);

} // namespace tuvo
