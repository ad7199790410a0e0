#pragma once

class QString;
class QWidget;

namespace tuvo {

class TGraphOutput;

// What the layout commands need of the chart window they act for.
class ChartLayoutHost {
public:
    virtual ~ChartLayoutHost() = default;
    // The window the dialogs open over and whose title the messages carry.
    virtual QWidget* layoutWindow() = 0;
    // The window's output, nullptr while it has none.
    virtual TGraphOutput* shownOutput() const = 0;
    // The output whose layout the commands act on: in a book window the section of the page
    // shown (nullptr when the page lies in no section), else the window's output.
    virtual TGraphOutput* TargetOutput() const = 0;
    // True while the engine works for the window: the request is noted (a rebuild, or a new
    // layout pass) and runs once the engine is out.
    virtual bool deferWhileBusy(bool rebuild) = 0;
    // The window's setters do not act while it is set up (a layout being exchanged).
    virtual void setSettingUp(bool on) = 0;
    virtual void ClearSelection() = 0;
    virtual void SetHandMode(bool on) = 0;
    virtual void RunBuilder() = 0;
    // Brings caption, actions and status panels in line with the output.
    virtual void PageCheck() = 0;
    virtual void focusPageView() = 0;
};

// The chart window's layout commands: a layout loaded from the layout folder or from the
// built-in ones in place of the one shown, the layout shown saved under a name, and the
// layout gallery.
class TChartLayoutCommands {
public:
    explicit TChartLayoutCommands(ChartLayoutHost& window) : m_window(window) {}

    void LoadLayoutFromFile(const QString& name);
    void LoadLayoutFromResource(const QString& name);
    // The layout of the output (of a book: of the section shown) saved under a name.
    void SaveLayoutExecute();
    void ManageLayoutsExecute();

private:
    void loadLayout(const QString& name, bool fromFile);

    ChartLayoutHost& m_window;
};

} // namespace tuvo
