#pragma once

#include <QLocale>

// The locale whose separators and names FIXED() and TEXT() use. It is the user's locale
// unless something sets another one (tests fix it; the settings may later). Every other
// number text of the formula language is locale-free.
namespace tuvo {

QLocale formulaLocale();
void setFormulaLocale(const QLocale& locale);
// Back to the process default locale (QLocale()).
void resetFormulaLocale();

} // namespace tuvo
