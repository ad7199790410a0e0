#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

// The help commands: the manual of the language and version, the update check with its
// window, and the pages of program updates.
namespace tuvo {

struct DownloadableItemFacts;
struct TProgramImageLists;

// What the help commands need of the main window.
class HelpCommandsHost {
public:
    virtual ~HelpCommandsHost() = default;
    // The window the help windows open over.
    virtual QWidget* helpWindow() = 0;
    // The pictures of the manual chooser.
    virtual const TProgramImageLists* helpImages() = 0;
    // The command states recomputed once the current event has been handled.
    virtual void statesChanged() = 0;
};

class THelpCommands {
public:
    explicit THelpCommands(HelpCommandsHost& host);

    // The update feed's services, and the preferences' and the feed's calls into these
    // commands (the count of important updates, the recount after a fetch, a program
    // update) while the window lives.
    void installUpdateServices();
    void removeUpdateServices();

    // Recounts the important updates of the fetched feed and recomputes the command states.
    void UpdaterNotify();
    int ImportantUpdates = 0;
    // "Check for Update": fetches once when nothing was fetched yet, then the updates window.
    void HelpUpdateExecute();
    // Fetches once when nothing was fetched yet (the manual chooser's "+").
    void HelpDownloadExecute();
    // A program update or upgrade: its page, which tells how the package manager installs it.
    void ProgramUpdate(const DownloadableItemFacts& update);
    // The help contents request (command 3): the manual of the language and version, else
    // the only one, else the user's choice, else the offer to download one.
    bool AppHelp(int command);
    void HelpHelpExecute() { AppHelp(3); }
    // Opens a manual in the desktop's PDF viewer; without one, says where the manual lies.
    void openManual(const QString& path);
    // Shows a modal window of the help commands when set (tests answer it without a loop of
    // its own); exec() otherwise.
    std::function<int(QDialog&)> execDialog;

private:
    int runDialog(QDialog& dialog);
    void showUpdatesForm(const QString& category);

    HelpCommandsHost& m_host;
};

} // namespace tuvo
