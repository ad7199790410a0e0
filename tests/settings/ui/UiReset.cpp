// Puts the globals the dialogs and windows read back between tests (see TuvoTest).

#include "model/TaskCheck.h"
#include "model/TempleFile.h"
#include "settings/DateFormat.h"
#include "settings/Language.h"
#include "settings/ProgramFiles.h"
#include "settings/ProgramSettings.h"
#include "settings/RegistryFuncs.h"
#include "settings/ShellServices.h"
#include "settings/WindowGeometry.h"
#include "settings/ui/SetupForm.h"
#include "settings/ui/SetupHooks.h"

#include "tests/support/TestSupport.h"

namespace {

void resetUiGlobals()
{
    tuvo::FreeSetupForm();
    tuvo::resetSetupFormHooks();
    tuvo::resetShellServices();
    tuvo::FreeTaskChecks();
    tuvo::FreeLDStempleTable();
    tuvo::resetLanguage();
    tuvo::resetDateFormat();
    tuvo::ResetSettingsStore();
    tuvo::resetProgramLocations();
    tuvo::ResetProgramSettings();
    tuvo::resetWindowDimensions();
    tuvo::resetProgramSettingsHooks();
}

const bool uiResetRegistered = tuvo::test::addGlobalReset(&resetUiGlobals);

} // namespace
