#include "shell/ProgramStart.h"

#include "charts/books/GraphBook.h"
#include "charts/lists/ListRegistration.h"
#include "charts/lists/OutlineKinds.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "controls/IconSet.h"
#include "formula/ParserObjects.h"
#include "gedcom/ReaderDispatch.h"
#include "layout/contents/RecordReps.h"
#include "layout/fonts/FontService.h"
#include "model/DateConversion.h"
#include "model/EventCodes.h"
#include "model/GISclasses.h"
#include "model/StringSimplify.h"
#include "model/TaskCheck.h"
#include "model/TaskSettings.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/RegistryFuncs.h"
#include "settings/WindowGeometry.h"

#include <QApplication>
#include <QFontInfo>

#ifndef TUVO_VERSION
#define TUVO_VERSION "0.0.0"
#endif
#ifndef TUVO_PRERELEASE
#define TUVO_PRERELEASE 0
#endif

namespace tuvo {

namespace {

const char* const kProgramIcon = "Program";

} // namespace

QString ProgramIconFile()
{
    return IconSet::builtIn().fileFor(32, QLatin1String(kProgramIcon));
}

void InitProgram()
{
    InitSettingsStore();
    InitLanguage();
    InitIntegratedFunctions();
    InitStringSimplify();
    InitEventCodeTables();
    InitDateConversion();
    initGIS();
    InitTaskChecks();
    RegisterTaskSettings();
    InitWindowDimensions();
    // The dialogs take the system's font; its height is kept as a pixel height.
    const QFont system = QApplication::font();
    InitSettingsFonts(system.family(), -QFontInfo(system).pixelSize());
    InstallRecordReaders();
    InstallOutputPageReader();
    // The records make their chart and list entries through the layout engine's nodes.
    InstallRepFactory();
    RegisterTreeKinds();
    RegisterListKinds();
    RegisterOutlineKinds();
    RegisterBookKinds();
    installFontService(FontService::system());
    // Every window and message shows the program's icon in its title bar, unless it has an
    // icon of its own.
    QApplication::setWindowIcon(IconSet::builtIn().actionIcon(QLatin1String(kProgramIcon)));
}

QString VersionText(const QString& version, int prerelease)
{
    return prerelease > 0 ? QStringLiteral("%1 beta %2").arg(version).arg(prerelease) : version;
}

QString ProgramVersion()
{
    return VersionText(QStringLiteral(TUVO_VERSION), TUVO_PRERELEASE);
}

} // namespace tuvo
