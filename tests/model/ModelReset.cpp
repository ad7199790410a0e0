// Frees the family tree between tests (see TuvoTest), for every test of this program.

#include "model/FamTree.h"

#include "tests/support/TestSupport.h"

namespace {

const bool famTreeResetRegistered = tuvo::test::addGlobalReset(&tuvo::FreeFamTree);

} // namespace
