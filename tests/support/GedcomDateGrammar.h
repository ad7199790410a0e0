#pragma once

#include <QStringView>

namespace tuvo::test {

// Whether text is a DATE value as GEDCOM 5.5.1 defines it: a date, a period (FROM, TO),
// a range (BEF, AFT, BET ... AND), an approximated date (ABT, CAL, EST), an interpreted
// date (INT date (phrase)) or a phrase alone, with words in upper case and single blanks.
// Two things are taken as other programs take them: double years and "B.C." stand after
// any Gregorian or Julian year, and years may have fewer than three digits.
bool IsGedcomDateValue(QStringView text);

} // namespace tuvo::test
