// tuvo [FAMILY.ged] [-handsoff] [-mobile] [-install LANGUAGE [FOLDER]] [-uninstall]
//      [-instancewait] [--screenshot FILE]
// The genealogy program. --screenshot FILE (a developer option) writes the main window as a
// PNG once the start file is shown and ends; without a display it runs offscreen, and every
// question on the way takes its default answer (said on standard error).

#include "platform/QtNoiseFilter.h"
#include "settings/Language.h"
#include "settings/RegistryFuncs.h"
#include "settings/ShellServices.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/SetupHooks.h"
#include "shell/CommandLine.h"
#include "shell/MainForm.h"
#include "shell/ProgramStart.h"
#include "shell/install/InstallForm.h"
#include "shell/plugins/PluginHost.h"
#include "shell/updates/Updater.h"
#include "uicore/UnattendedUiServices.h"

#include <QApplication>
#include <QPainter>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

bool wantsScreenshot(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0)
            return true;
    return false;
}

int saveScreenshot(tuvo::TMainForm& form, const QString& file)
{
    // The launch asks for layouts of its own (the ribbon fitted again): let them run.
    QApplication::processEvents();
    QApplication::processEvents();
    // The windows the main window opened at launch (the status window) are drawn where
    // they stand over it.
    QImage image = form.grab().toImage();
    {
        QPainter painter(&image);
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != &form && window->isVisible() && window->parentWidget() == &form)
                painter.drawPixmap(window->geometry().topLeft() - form.geometry().topLeft(), window->grab());
    }
    if (!image.save(file, "PNG")) {
        std::fprintf(stderr, "tuvo: cannot write %s\n", qPrintable(file));
        return 2;
    }
    std::printf("tuvo: wrote %s\n", qPrintable(file));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    tuvo::InstallQtNoiseFilter();
    if (wantsScreenshot(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tuvo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tuvo!"));

    // The command line comes first: MOBILE creates the settings file that the settings
    // store then picks.
    tuvo::TCommandLineEnvironment environment;
    environment.portableSettingsFile = tuvo::PortableSettingsPath();
    const tuvo::TCommandLine cmd = tuvo::ParseParam(QApplication::arguments().mid(1), environment);
    if (cmd.InstanceWait) {
        QThread::msleep(tuvo::instanceWaitMilliseconds());
        return 0;
    }
    tuvo::shellServices().HandsOffMySystem = cmd.HandsOffMySystem;
    tuvo::shellServices().DoInstall = cmd.DoInstall;

    // A picture run has nobody to answer: it must end with its picture.
    if (!cmd.ScreenshotFile.isEmpty())
        tuvo::installUiServices(std::make_unique<tuvo::TUnattendedUiServices>());

    tuvo::InitProgram();
    // An installation asked for on the command line runs without a window and ends.
    if (cmd.DoInstall)
        return tuvo::CarryOutInstallation(cmd, [](const QString& folder, const QString& language) {
            QString error;
            const bool installed = tuvo::DoInstallation(folder, language, tuvo::defaultInstallPlaces(), &error);
            if (!installed)
                std::fprintf(stderr, "tuvo: %s\n", qPrintable(error));
            return installed;
        });
    if (!cmd.MobileError.isEmpty()) {
        std::fprintf(stderr, "tuvo: %s\n", qPrintable(cmd.MobileError));
        if (cmd.ScreenshotFile.isEmpty())
            tuvo::MessageBox2(cmd.MobileError, QStringLiteral("Tuvo!"), tuvo::MB_OK | tuvo::MB_ICONEXCLAMATION);
    }

    tuvo::TMainFormOptions options;
    options.commandLine = cmd;
    options.version = tuvo::ProgramVersion();
    options.splash = cmd.ScreenshotFile.isEmpty();
    tuvo::InstallPluginServices();
    options.loadPlugins = [] {
        if (!tuvo::Plugins().loaded())
            tuvo::Plugins().Initialize(tuvo::PluginFolders());
    };
    options.unloadPlugins = [] { tuvo::Plugins().Unload(); };
    options.runInstaller = [&cmd] {
        // Its language list offers the feed's languages.
        tuvo::InstallUpdaterServices();
        tuvo::LoadUpdaterSettings();
        tuvo::TInstallForm installer(tuvo::defaultInstallPlaces(), cmd.AskUninstall);
        installer.exec();
        // An installer that ended the program leaves the settings as they are.
        if (!installer.finished)
            tuvo::shellServices().HandsOffMySystem = true;
        return installer.finished;
    };
    tuvo::setupFormHooks().showInstaller = [] {
        tuvo::TInstallForm installer(tuvo::defaultInstallPlaces(), false);
        installer.hidePortableChoice();
        installer.exec();
    };
    tuvo::TMainForm form(options);
    if (!form.FormCreate())
        return 0;
    int result = 0;
    if (!cmd.ScreenshotFile.isEmpty()) {
        // A picture of a common desktop size, whatever screen the platform pretends.
        form.setWindowState(Qt::WindowNoState);
        form.resize(1280, 800);
        QObject::connect(&form, &tuvo::TMainForm::launched, &app, [&] {
            result = saveScreenshot(form, cmd.ScreenshotFile);
            // A picture run changes nothing of the user's: no save question, no writing.
            form.AskToSaveGEDCOM = [] { return true; };
            form.close();
            QApplication::exit(result);
        });
    }
    form.show();
    const int loop = app.exec();
    return cmd.ScreenshotFile.isEmpty() ? loop : result;
}
