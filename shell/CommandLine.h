#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The program's command line: at most one family file and five switches that control
// installation, portable mode and whether the program may change the computer's setup.
// A switch starts with "-" or "/" and is named in any case (-handsoff, /HANDSOFF); an
// argument starting with "/" that is no switch name is a path. Unknown "-" switches are
// ignored, which also keeps a name written with two dashes from counting as a switch.
namespace tuvo {

struct TCommandLine {
    QString ParamGedCom;           // the family file, absolute; empty when none
    bool HandsOffMySystem = false; // HANDSOFF: no installation window, no settings written
    bool AskInstall = false;       // INSTALL without a target folder
    bool AskUninstall = false;     // UNINSTALL
    bool DoInstall = false;        // INSTALL with a target folder: installed, the program ends
    bool InstallFailed = false;    // that installation failed (exit code 1)
    QString installlng;
    QString installdir;
    bool InstanceWait = false; // INSTANCEWAIT: wait, then end; later arguments not looked at
    bool MobileRequested = false;
    QString MobileError; // the portable settings file could not be created
    // Developer option --screenshot FILE: write the main window as a picture once the start
    // file is shown, then end.
    QString ScreenshotFile;
};

struct TCommandLineEnvironment {
    // Where MOBILE creates the portable settings file (empty: portable mode unavailable).
    QString portableSettingsFile;
    // Carries out an installation into the folder in the language; false when it failed.
    // Without it an installation fails.
    std::function<bool(const QString& folder, const QString& language)> doInstallation;
};

// Parses the arguments (without the program's own name). Creates the portable settings
// file for MOBILE when it does not exist and installs for INSTALL with a folder.
TCommandLine ParseParam(const QStringList& arguments, const TCommandLineEnvironment& environment);

// How long INSTANCEWAIT waits before the program ends, in milliseconds (5000; tests
// shorten it).
int& instanceWaitMilliseconds();

} // namespace tuvo
