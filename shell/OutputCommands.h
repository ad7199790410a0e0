#pragma once

#include "uicore/MainWindowPort.h"

#include <QString>

#include <memory>

class QElapsedTimer;
class QWidget;

// How a new output gets its layouts, and the form of the timing lines in a chart window's
// log. (The commands that start an output are in the ribbon's tables.)
namespace tuvo {

class ChartWindowPort;
class TBookmark;
class TBookmarks;
class TGraphOutput;
class TIndividual;
class WindowRegistry;

// The layouts a new output starts with: the built-in standard layout of its family, then
// the default chart or report layout of the settings where it is not "Standard" (a book:
// each section by its own family). A default that cannot be loaded leaves the standard one.
void LoadDefaultLayouts(TGraphOutput& output);

// The seconds since the clock started as a plain decimal number and "s".
QString LogSeconds(const QElapsedTimer& clock);

// What the output commands need of the main window that shows the chart windows.
class OutputCommandsHost {
public:
    virtual ~OutputCommandsHost() = default;
    // The window the output dialogs open over.
    virtual QWidget* outputsWindow() = 0;
    // A new chart window shown as the current tab with its Layout page, ready to build.
    virtual void showNewChartWindow(ChartWindowPort* window) = 0;
    // A chart window built already (from a saved output) shown as the current tab.
    virtual void showBuiltChartWindow(ChartWindowPort* window) = 0;
    // Brings the window to the front once the current event has been handled.
    virtual void bringToFront(QWidget* window) = 0;
};

// The main window's output commands: a new chart, report or book of a kind (its start
// persons asked first), the output wizards, the saved outputs and their editor. Each output
// opens in a new chart window, which the main window shows.
class TOutputCommands {
public:
    TOutputCommands(OutputCommandsHost& window, WindowRegistry& windows, TBookmarks& bookmarks);

    // Asks what a new output of the kind starts from: one or two persons, a list of persons
    // (empty for all of them) or the events of the events list; false when the user cancelled.
    bool SelectOutputParameters(TGraphType kind, std::vector<TIndividual*>& persons, TEventCodeSet& events,
                                TGraphOutput* book);
    // Starts a new output of the kind (0 to 35) with the default layouts in a new chart window.
    void AddGraph(int kind);
    // Rebuilds a saved output in a new chart window; false (after a message) when it cannot
    // be made any more.
    bool AddGraphFromBookmark(const TBookmark& bookmark);
    // The saved output at the index of the bookmarks list.
    void BookmarkExecute(int index);
    // The output wizard and the editor of the saved outputs of a category (0 charts,
    // 1 reports, 2 books).
    void OutputWizardExecute(int category);
    void OutputBookmarksExecute(int category);
    // Opens the output (its layout loaded) in a new chart window, which builds it; nullptr
    // when no chart window can be made.
    ChartWindowPort* OpenGraphOutput(std::unique_ptr<TGraphOutput> output);
    // The person the person editor shows, or nullptr.
    TIndividual* CurrentPerson() const;

private:
    OutputCommandsHost& m_window;
    WindowRegistry& m_windows;
    TBookmarks& m_bookmarks;
};

} // namespace tuvo
