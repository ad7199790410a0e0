#pragma once

#include "platform/DesktopIntegration.h"
#include "settings/ShellServices.h"

#include <QString>

#include <functional>

class QWidget;

// What the settings dialog needs from the windows above it: the shell fills these in at
// start-up, tests put fakes in. Whatever is not set is skipped (a folder picker that is
// missing picks nothing, a missing command does nothing).
namespace tuvo {

struct SetupFormHooks {
    // The main window's command that runs the research-task checks over the whole tree.
    std::function<void()> checkTasksNow;
    // The system's folder picker: the chosen folder, or empty when the user cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& startFolder)> pickFolder;
    // The personal folder changed: the main window's open and save dialogs start there.
    std::function<void(const QString& folder)> personalFolderChanged;
    // Shows the installer window modally without its portable-mode choice.
    std::function<void()> showInstaller;
    // Loads the plug-ins of their folders again; the main window's commands follow.
    std::function<void()> reloadPlugins;
    // After a fetch of the update feed: the main window recounts its notifications.
    std::function<void()> updaterNotify;
    // Installs the program update the feed offers (the dialog has closed).
    std::function<void(const DownloadableItemFacts& item)> programUpdate;
    // How the file association runs xdg-mime; runProcess when not set.
    ProcessRunner processRunner;
    // The running program, for the desktop entry; the application's own path when empty.
    QString programPath;
};

SetupFormHooks& setupFormHooks();
void resetSetupFormHooks();

} // namespace tuvo
