#pragma once

#include "shell/CommandLine.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// The main window's start: the installation window when the version changed, the settings,
// plug-ins, icons, frames and language in a fixed order with a splash line for each, the
// start file, and once the window shows, the launch (the splash gives way, the start file's
// status or the welcome panel, the update check).
namespace tuvo {

class ProgressSink;
class TSplashScreen;

struct TMainFormOptions {
    TCommandLine commandLine;
    QString version; // the running version text
    bool splash = true;
    // Hooks for what later parts of the shell add: the installation window (false ends
    // the program unfinished), loading and unloading the plug-ins.
    std::function<bool()> runInstaller;
    std::function<void()> loadPlugins;
    std::function<void()> unloadPlugins;
};

// What the start needs of the main window and its commands, in the order it asks.
class ProgramLaunchHost {
public:
    virtual ~ProgramLaunchHost() = default;
    // The main window: the splash gives way to it; it is translated, placed and brought
    // forward.
    virtual QWidget* launchWindow() = 0;
    // The preferences' and the update feed's calls into the window's commands.
    virtual void installServices() = 0;
    // The settings were read: the window's commands take their defaults from them.
    virtual void settingsLoaded() = 0;
    virtual void loadPlugins() = 0;
    virtual void loadIcons() = 0;
    virtual void openStartFile(const QString& fname) = 0;
    // The portable mark in the status bar, shown while the settings are the portable ones.
    virtual void showPortableMark(bool portable) = 0;
    // The window is shown for the first time: the ribbon is measured again (measured hidden
    // its groups have no real widths).
    virtual void windowFirstShown() = 0;
    virtual void warnIfUnlocked() = 0;
    // The open tree's status window, or without a tree the welcome panel.
    virtual void showFileStatus() = 0;
    virtual void startWelcome() = 0;
    // The update feed was fetched in the background.
    virtual void updatesFetched() = 0;
    // The launch is over.
    virtual void launchDone() = 0;
};

class TProgramLaunch {
public:
    TProgramLaunch(ProgramLaunchHost& host, const TMainFormOptions& options);
    ~TProgramLaunch();
    TProgramLaunch(const TProgramLaunch&) = delete;
    TProgramLaunch& operator=(const TProgramLaunch&) = delete;

    // The window's creation (settings, icons, language, the start file). False when the
    // program must end at once (an installation window ended unfinished).
    bool create();
    // The window's first showing posts the launch; later showings do nothing.
    void windowShown();
    // True from the first showing until the launch is over.
    bool launching() const { return m_launching; }
    // Where reading the start file shows its progress while the splash is up; else nullptr.
    ProgressSink* splashProgress() const;

private:
    void afterLaunch();
    void splashLine(int textId);
    void installSetupHooks();

    ProgramLaunchHost& m_host;
    const TMainFormOptions& m_options;
    std::unique_ptr<TSplashScreen> m_splash;
    bool m_launchPosted = false;
    bool m_launching = false;
};

} // namespace tuvo
