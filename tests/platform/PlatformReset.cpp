// Puts the platform layer's globals back between tests (see TuvoTest).

#include "platform/Clock.h"
#include "platform/SafeReplace.h"
#include "platform/UidSource.h"

#include "tests/support/TestSupport.h"

namespace {

void resetPlatform()
{
    tuvo::resetClock();
    tuvo::resetUidSource();
    tuvo::SafeReplace::clearFailureForTesting();
}

const bool registered = tuvo::test::addGlobalReset(&resetPlatform);

} // namespace
