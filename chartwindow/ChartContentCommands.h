#pragma once

#include <functional>

class QString;
class QWidget;

namespace tuvo {

class ContentDialogHost;
class TChartSelection;
class TGraphOutput;
class TRenderContent;
class TRenderContents;
class TRenderSettings;
class TRep;
class WindowRegistry;

// What the content commands need of the chart window they act for.
class ChartContentHost {
public:
    virtual ~ChartContentHost() = default;
    // The window the dialogs open over, and the window the content dialog edits for.
    virtual QWidget* contentWindow() = 0;
    virtual ContentDialogHost& contentDialogHost() = 0;
    // The window's output (nullptr while it has none) and the output of the page shown
    // (in a book its section, nullptr when the page lies in no section).
    virtual TGraphOutput* shownOutput() const = 0;
    virtual TGraphOutput* TargetOutput() const = 0;
    // True while the engine works for the window: its items must stay then.
    virtual bool engineBusy() const = 0;
    virtual bool showsTree() const = 0;
    virtual TChartSelection& selection() = 0;
    // The selection takes the area (or adds it) and the page view shows it.
    virtual void SelectContents(TRenderContents* area, bool add) = 0;
    // The placed boxes go (they point at the layout's lines): nothing of the window keeps one.
    virtual void throwPlacedBoxes() = 0;
    virtual void RunBuilder() = 0;
    virtual void SetHandMode(bool on) = 0;
    virtual void SetPanels() = 0;
    // The window's actions by name.
    virtual bool actionChecked(const char* name) const = 0;
    virtual void checkAction(const char* name, bool on) = 0;
    // The record the popup was opened over, and where the shared windows are (nullptr: none).
    virtual TRep* popupRep() const = 0;
    virtual WindowRegistry* windowRegistry() const = 0;
    virtual void repaintPageView() = 0;
};

// The chart window's commands on content areas: selecting an area by name, filling it with
// a ready-made preset, the content dialog on an area or on the sort keys, the switches that
// change what an output contains, and the marks of a person for the merge window.
class TChartContentCommands {
public:
    explicit TChartContentCommands(ChartContentHost& window) : m_window(window) {}

    // The named area is one the output of the page shown uses.
    bool HasContent(const QString& name) const;
    bool IsContentSelected(const QString& name) const;
    // Selects the named area when the output uses it (add: to the selection), with the
    // arrow tool.
    void SelectFrameByName(const QString& name, bool add);
    // Fills the named area with the preset (asking for its text first where it needs one)
    // and builds again; then the area is selected.
    void ContentPresetByName(const QString& area, const QString& preset);
    // Selects the named area and opens the content dialog on it, used by the chart or not.
    void EditContentsByName(const QString& name);
    // The content dialog on the area (nullptr: the first selected one; none: nothing).
    void ChangeContents(TRenderContents* contents);
    // The content dialog on the sort keys of the target's layout.
    void EditSortAndGroupExecute();
    // Code that frees a content line calls this first: the placed boxes go and the
    // selection forgets the line's fonts and its own box.
    void ForgetContentLine(const TRenderContent* line);
    // The structure switches: the action's new mark into the target's layout, then a build.
    void EditCreateFamilyFramesExecute();
    void EditSortHeadersExecute();
    void EditGenerationHeadersExecute();
    // The person under the popup for the merge window's left or right side.
    void mark1Execute() { markForMerging(true); }
    void mark2Execute() { markForMerging(false); }

private:
    void switchStructure(const char* name, const std::function<void(TRenderSettings&, bool)>& apply);
    void markForMerging(bool left);

    ChartContentHost& m_window;
};

} // namespace tuvo
