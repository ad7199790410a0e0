#include "shell/ProgramLaunch.h"

#include "layout/template/BuiltInFrames.h"
#include "model/FamTree.h"
#include "model/TempleFile.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/RegistryFuncs.h"
#include "settings/WindowGeometry.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/SetupHooks.h"
#include "settings/ui/WindowPlacement.h"
#include "shell/ExportWizardForm.h"
#include "shell/SplashScreen.h"
#include "shell/install/Installation.h"
#include "shell/updates/Updater.h"
#include "uicore/UiServices.h"

#include <QPointer>
#include <QWidget>

namespace tuvo {

TProgramLaunch::TProgramLaunch(ProgramLaunchHost& host, const TMainFormOptions& options)
    : m_host(host)
    , m_options(options)
{
}

TProgramLaunch::~TProgramLaunch() = default;

void TProgramLaunch::splashLine(int textId)
{
    if (m_splash)
        m_splash->addLine(getLNG(textId));
}

void TProgramLaunch::installSetupHooks()
{
    // The preferences window picks its folders through the same dialogs as every window.
    setupFormHooks().pickFolder = [](QWidget* parent, const QString& title, const QString& startFolder) {
        return uiServices().getExistingDirectory(parent, title, startFolder);
    };
}

bool TProgramLaunch::create()
{
    TuvoVersion = m_options.version;
    IsMobile = IsPortableStore();
    RemoveOldMailFolders();
    const TCommandLine& cmd = m_options.commandLine;
    // Only an install record naming another version asks for the installer: a package
    // leaves none, and its program must not offer to install itself at every start.
    const QString recorded = InstallRecordVersion();
    const bool versionChanged = !recorded.isEmpty() && recorded != TuvoVersion && !cmd.HandsOffMySystem && !IsMobile;
    if ((versionChanged || cmd.AskUninstall || cmd.AskInstall) && m_options.runInstaller
        && !m_options.runInstaller())
        return false;
    // The installer's Run has switched to the portable settings.
    IsMobile = IsPortableStore();

    if (m_options.splash) {
        m_splash = std::make_unique<TSplashScreen>(TuvoVersion);
        m_splash->show();
    }
    splashLine(30980);
    installSetupHooks();
    m_host.installServices();
    LoadProgramSettings();
    LoadUpdaterSettings();
    m_host.settingsLoaded();
    LoadWindowDimensions();
    CreateLDSTempleTable();
    splashLine(30981);
    m_host.loadPlugins();
    splashLine(30982);
    m_host.loadIcons();
    splashLine(30983);
    RegisterBuiltInFrames();
    splashLine(30984);
    QWidget* window = m_host.launchWindow();
    SetFormLanguage(window);

    const QString startFile = !cmd.ParamGedCom.isEmpty() ? cmd.ParamGedCom : LastGedcomFile;
    if (!startFile.isEmpty()) {
        splashLine(30985);
        m_host.openStartFile(startFile);
    }
    m_host.showPortableMark(IsMobile);
    // The remembered place is applied first, so that leaving the maximized state later
    // returns there; the window always starts maximized.
    GetWindowDimensions(QStringLiteral("Main"), window);
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return true;
}

void TProgramLaunch::windowShown()
{
    if (m_launchPosted)
        return;
    m_launchPosted = true;
    m_launching = true;
    m_host.windowFirstShown();
    QMetaObject::invokeMethod(m_host.launchWindow(), [this] { afterLaunch(); }, Qt::QueuedConnection);
}

void TProgramLaunch::afterLaunch()
{
    if (!m_launching)
        return;
    QWidget* window = m_host.launchWindow();
    if (m_splash) {
        m_splash->finish(window);
        m_splash.reset();
    }
    m_host.warnIfUnlocked();
    window->raise();
    window->activateWindow();
    if (FAMtree)
        m_host.showFileStatus();
    else
        m_host.startWelcome();
    if (CheckForUpdatesF && !m_options.commandLine.DoInstall) {
        // The answer may come after the window has gone.
        QPointer<QWidget> alive(window);
        UpdaterFetchInfoAsync(getLNG(6), QStringLiteral("tuvo"), TuvoVersion, [this, alive] {
            if (alive)
                m_host.updatesFetched();
        });
    }
    m_launching = false;
    m_host.launchDone();
}

ProgressSink* TProgramLaunch::splashProgress() const
{
    return m_splash && m_splash->isVisible() ? m_splash->progress() : nullptr;
}

} // namespace tuvo
