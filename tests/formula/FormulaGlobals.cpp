// Puts the formula language's globals back between tests.
#include "formula/DateServices.h"
#include "formula/FormulaLocale.h"
#include "formula/ParserTree.h"
#include "tests/support/TestSupport.h"

namespace {

void resetFormulaGlobals()
{
    tuvo::resetParserGlobals();
    tuvo::resetFormulaLocale();
    tuvo::resetFormulaDateServices();
}

const bool formulaResetRegistered = tuvo::test::addGlobalReset(&resetFormulaGlobals);

} // namespace
