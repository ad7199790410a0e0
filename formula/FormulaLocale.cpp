/*
 * Keeps an optional locale override; while none is set, each call reads QLocale() afresh, so a
 * changed default counts immediately.
 */
#include "formula/FormulaLocale.h"

#include <optional>

namespace tuvo {

namespace {
std::optional<QLocale>& chosenLocale()
{
    static std::optional<QLocale> locale;
    return locale;
}
} // namespace

QLocale formulaLocale()
{
    return chosenLocale().value_or(QLocale());
}

void setFormulaLocale(const QLocale& locale)
{
    chosenLocale() = locale;
}

void resetFormulaLocale()
{
    chosenLocale().reset();
}

} // namespace tuvo
