// Puts the globals the dialogs and windows read back between tests (see TuvoTest).

#include "settings/DateFormat.h"
#include "settings/Language.h"
#include "settings/ProgramFiles.h"
#include "settings/ProgramSettings.h"
#include "settings/RegistryFuncs.h"
#include "settings/WindowGeometry.h"

#include "tests/support/TestSupport.h"

namespace {

void resetUiGlobals()
{
    tuvo::resetLanguage();
    tuvo::resetDateFormat();
    tuvo::ResetSettingsStore();
    tuvo::resetProgramLocations();
    tuvo::ResetProgramSettings();
    tuvo::resetWindowDimensions();
}

const bool uiResetRegistered = tuvo::test::addGlobalReset(&resetUiGlobals);

} // namespace
