#pragma once

#include <functional>

class QSessionManager;

// Closing the program and giving up the open tree's windows, in a fixed order: the editors
// (which write back into the tree as they close) before the save question, the chart windows
// once the user goes on, then the settings and the tree itself.
namespace tuvo {

class WindowRegistry;
struct SavedOutputs;

// What closing needs of the main window.
class ProgramClosingHost {
public:
    virtual ~ProgramClosingHost() = default;
    // The task checks still going on are run to their end.
    virtual void finishPendingChecks() = 0;
    // The save question before the tree is given up; true to go on (nothing to save, saved,
    // or not to be saved), false when the user cancelled.
    virtual bool askToSave() = 0;
    // The windows that showed tree data have closed: the window draws its work area again.
    virtual void treeWindowsClosed() = 0;
    // The welcome panel stops for good.
    virtual void welcomeOff() = 0;
    // The window's place is stored when the user gave it one (not maximized, shown).
    virtual void storeWindowPlace() = 0;
};

class TProgramClosing {
public:
    // unloadPlugins unloads the plug-ins as the program ends; it may be empty.
    TProgramClosing(ProgramClosingHost& host, WindowRegistry& windows, SavedOutputs& savedOutputs,
                    std::function<void()> unloadPlugins);

    // Closes the editors, asks to save, then closes the chart windows; false when the user
    // cancelled (the chart windows stay open).
    bool prepareToClose();
    // Closes every child window that shows tree data.
    void closeTreeWindows();
    // The editors, list windows, map and status window (the tree's windows without the chart
    // windows and viewers).
    void closeDataWindows();
    // A desktop logout asks the same question as closing; Cancel keeps the session.
    void commitData(QSessionManager& manager);
    // Stores the settings, closes every window, frees the tree and unloads the plug-ins.
    // Once only; from then on the window answers no more.
    void shutDown();
    bool isDown() const { return m_down; }

private:
    ProgramClosingHost& m_host;
    WindowRegistry& m_windows;
    SavedOutputs& m_savedOutputs;
    std::function<void()> m_unloadPlugins;
    bool m_down = false;
};

} // namespace tuvo
