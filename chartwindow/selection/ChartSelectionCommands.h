#pragma once

#include "charts/selection/Selection.h"
#include "layout/template/LayoutTypes.h"
#include "platform/Color.h"
#include "uicore/SelectionValues.h"

#include <functional>

class QString;

namespace tuvo {

class TGraphOutput;
class TRep;
struct TFontConditionalPreset;
struct TFrameConditionalPreset;
struct TFrameStylePreset;

// What the selection commands need of the chart window they act for.
class ChartSelectionHost {
public:
    virtual ~ChartSelectionHost() = default;
    // The window's output (nullptr while it has none) and the output of the page shown.
    virtual TGraphOutput* shownOutput() const = 0;
    virtual TGraphOutput* TargetOutput() const = 0;
    // True while the window is set up: the ribbon's boxes fire while the window fills them.
    virtual bool settingUp() const = 0;
    virtual void setSettingUp(bool on) = 0;
    // The hand tool (expand and collapse) is on instead of the arrow tool.
    virtual bool handMode() const = 0;
    virtual bool showsTree() const = 0;
    // 1 portrait, 2 landscape, as the printer has it.
    virtual int pageOrientation() const = 0;
    virtual void RunLayouter() = 0;
    virtual void repaintPageView() = 0;
    // The page view follows the tool: the arrow tool shows whole pages and margin arrows,
    // the hand tool grabs the page.
    virtual void pageViewForTool(bool hand) = 0;
    // The window's actions by name; a name the window lacks is left alone.
    virtual bool actionChecked(const char* name) const = 0;
    virtual void checkAction(const char* name, bool on) = 0;
    virtual void enableAction(const char* name, bool on) = 0;
    virtual void showAction(const char* name, bool on) = 0;
    // The main window: its ribbon shows the Format page while anything is selected, and
    // its menus follow the window's state.
    virtual void showSelectionPage(bool any) = 0;
    virtual void updateMainMenus() = 0;
};

// The chart window's selection and what the ribbon does with it: selecting boxes, lines and
// areas, the toolbar state computed from output, layout and selection, and the font and box
// setters that change every selected element and lay the output out again.
class TChartSelectionCommands {
public:
    explicit TChartSelectionCommands(ChartSelectionHost& window) : m_window(window) {}

    TChartSelection& selection() { return m_selection; }
    const TChartSelection& selection() const { return m_selection; }
    // What the selected texts and boxes have in common, as the last toolbar refresh found.
    const TSelectionValues& values() const { return m_values; }

    // ---- selecting (the page view shows each change)
    void ClearSelection();
    void SelectFrame(TRenderFrame* f, TRenderContents* c, TToggleMode mode);
    void SelectFont(TRenderFont* f, TRenderContent* c, TToggleMode mode);
    void SelectContents(TRenderContents* rc, bool togglemode);
    // A click on a record and the line under the pointer in it; then afterSelectionChange.
    void SelectMouse(TRep* rep, const TRenderContent* content, bool togglemode);
    // The toolbar follows, and the ribbon shows its "Format" page when anything is
    // selected, else its "Layout" page.
    void afterSelectionChange();
    // The caption of the area whose boxes are selected, "multiple" for boxes of several.
    QString selectedFramesCaption() const;

    // ---- the toolbar state from output, layout and selection, and its parts
    void SetPanels();
    void SetContentDialog();
    void SetFontDialog();
    void SetFrameDialog();

    // ---- setters on the selected elements; each lays the output out again
    void SetFontName(const QString& name);
    void SetFontSize(int size);
    void SetFontColor(TColor color);
    void FontSmallcapsExecute();
    void FontNormalCaseExecute();
    // A style action's change (bold, italic, case, script) on the selected fonts; the action
    // has flipped its mark already.
    void FontStyleExecute(const char* name, const std::function<void(TRenderFont&, bool)>& change);
    // Only a selected line with a box of its own (a picture) floats.
    void FloatExecute(TRenderAlignment ra);
    void SetFrameFillColor(TColor color);
    void SetFrameGradient(TColor color, double angle);
    void SetFrameBorderColor(TColor color);
    void SetFrameBorderWidth(double width);
    void SetFrameShadowColor(TColor color);
    void SetFrameShadowPreset(TColor color, double xmm, double ymm, double gaussmm, double alpha);
    void SetFrameBackgroundImage(const QString& file);
    void SetFrameStylePreset(const TFrameStylePreset& preset);
    // One-click conditional formats: the selected areas' boxes, or the selected lines' text
    // styles, get the preset's basic look and its rules in place of their own conditional
    // ones. The new rule boxes join the selection, so that later format commands restyle
    // them too.
    void SetFrameConditionalPreset(const TFrameConditionalPreset& preset);
    void SetFontConditionalPreset(const TFontConditionalPreset& preset);
    // Frees the conditional text styles of every selected line (the selection lets go of
    // them first).
    void ClearFontConditionals();

    // Each selected font, and the conditional variants of its line with it.
    void forEachSelectedFont(const std::function<void(TRenderFont&)>& change);
    void forEachSelectedFrame(const std::function<void(TRenderFrame&)>& change);
    // The output's layout changed: it is marked, laid out again and the toolbar follows.
    void layoutChanged();

private:
    ChartSelectionHost& m_window;
    TChartSelection m_selection;
    TSelectionValues m_values;
};

} // namespace tuvo
