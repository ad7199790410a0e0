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
    bool DoInstall = false;        // INSTALL with a target folder: install, then end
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
};

// Parses the arguments (without the program's own name). Creates the portable settings
// file for MOBILE when it does not exist, at once, so that the settings store picks it.
TCommandLine ParseParam(const QStringList& arguments, const TCommandLineEnvironment& environment);

// Creates the portable settings file unless it exists, so that the settings store picks it
// (MOBILE does at once, before the store is chosen). False when it cannot be made, with
// *why naming the file and the reason (empty when the program has no path).
bool CreatePortableSettingsFile(const QString& file, QString* why = nullptr);
// Portable mode for a run that has already chosen its settings store (the installer's Run):
// the running program's portable settings file, created as MOBILE creates it, becomes the
// store. False with *why when the file cannot be made; the store stays then.
bool SwitchToPortableSettings(QString* why = nullptr);

// Carries out the installation the command line asked for (DoInstall), once the program
// has its settings and language: the exit code of the program, 0 when it installed and 1
// when it failed (also without an installer at hand), so that a caller waiting for it
// can tell.
using TInstaller = std::function<bool(const QString& folder, const QString& language)>;
int CarryOutInstallation(const TCommandLine& cmd, const TInstaller& doInstallation);

// How long INSTANCEWAIT waits before the program ends, in milliseconds (5000; tests
// shorten it).
int& instanceWaitMilliseconds();

} // namespace tuvo
