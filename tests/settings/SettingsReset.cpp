// Puts the settings layer's globals back between tests (see TuvoTest).

#include "platform/SafeReplace.h"
#include "settings/DateFormat.h"
#include "settings/Language.h"
#include "settings/ProgramFiles.h"
#include "settings/RegistryFuncs.h"
#include "settings/ShellServices.h"

#include "tests/support/TestSupport.h"

namespace {

void resetSettings()
{
    tuvo::resetLanguage();
    tuvo::resetDateFormat();
    tuvo::ResetSettingsStore();
    tuvo::resetProgramLocations();
    tuvo::resetShellServices();
    tuvo::SafeReplace::clearFailureForTesting();
}

// Initialising this constant makes the addGlobalReset call while the program's globals are set up,
// so a test program that links this file in needs no call of its own.
const bool settingsResetRegistered = tuvo::test::addGlobalReset(&resetSettings);

} // namespace
