// Puts the settings layer's globals back between tests (see TuvoTest).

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
}

const bool registered = tuvo::test::addGlobalReset(&resetSettings);

} // namespace
