#pragma once

#include <QString>

#include <functional>

namespace tuvo {

class TGraphOutput;
class TWexoPrintDocument;

// Which control of the window changed the page: the view that did stays where the user put it.
// Otherwise the thumbnails scroll to the page, and the page view too unless part of the page is
// in sight.
enum class TPageSource {
    Elsewhere, // a command, a key, the page box or the program
    PageView,
    Thumbnails,
};

// What the window shows of the current page: its caption, the page commands and buttons,
// the page text in the status bar and the page both views mark.
struct TPageState {
    int page = 1;
    int count = 1; // -1 while the pages are still counted
    bool tree = false;
    bool back = false;
    bool forward = false;
    QString caption;
    QString status;
};

// What the page commands need of the chart window they act for.
class ChartPageHost {
public:
    virtual ~ChartPageHost() = default;
    // The window's output, nullptr while it has none.
    virtual TGraphOutput* shownOutput() const = 0;
    // True while the engine works for the window (nothing may start then).
    virtual bool engineBusy() const = 0;
    virtual bool showsTree() const = 0;
    // True while the window is set up: the margins it sets itself are no user's change.
    virtual bool settingUp() const = 0;
    virtual void setSettingUp(bool on) = 0;
    // Runs the engine's work (preparing pages) with the window marked busy.
    virtual void runEngineWork(const std::function<void()>& work) = 0;
    virtual TWexoPrintDocument& pageDocument() = 0;
    virtual int shownPage() const = 0;
    virtual void setShownPage(int page) = 0;
    // Caption, page commands, status panels and both views follow the page.
    virtual void showPageState(const TPageState& state, TPageSource from) = 0;
    // The toolbar state from output, layout and selection.
    virtual void SetPanels() = 0;
    virtual void prepareAllPages() = 0;
    virtual void RunBuilder() = 0;
    virtual void RunLayouter() = 0;
    // The page view's zoom (1: 100 %), the zoom that shows a whole page, and a new zoom that
    // the zoom box and the slider show.
    virtual double pageZoom() const = 0;
    virtual double pageFitZoom() const = 0;
    virtual void setPageZoom(double zoom) = 0;
    // Scrolls the page view down by pixels (up when negative).
    virtual void scrollPageView(int pixels) = 0;
    // The page view shows the margins and the page numbers behind the pages, or not.
    virtual void showMargins(bool on) = 0;
    // The tools: the hand tool is on, and a drag on the page view scrolls it or not.
    virtual bool handMode() const = 0;
    virtual void setPageGrab(bool on) = 0;
    // The window's actions by name; a name the window lacks is left alone.
    virtual bool actionChecked(const char* name) const = 0;
    virtual void checkAction(const char* name, bool on) = 0;
};

// The chart window's page commands: paging through the output and jumping to a book's
// section, the zoom of the page view, the margins shown and dragged, the paper's orientation
// and the printer's borders, and the tools of the page view.
class TChartPageCommands {
public:
    explicit TChartPageCommands(ChartPageHost& window) : m_window(window) {}

    // ---- pages
    void PreviewPageFirstExecute();
    void PreviewPagePrevExecute();
    // The next page is prepared first when it is not yet.
    void PreviewPageNextExecute();
    // Every page is prepared first.
    void PreviewPageLastExecute();
    // The first page of a book's section (counted from 0); the sections before it are
    // prepared as far as their pages decide where it starts.
    void JumpToSection(int sectionno);
    // Clamps the current page and brings caption, commands, status panels and both views
    // in line with it.
    void PageCheck(TPageSource from);
    // A page change by the user: PageCheck, then the toolbar state (a book's page may belong
    // to another section).
    void pageChanged(TPageSource from);
    double PageStartX(int pageno) const;
    double PageStartY(int pageno) const;

    // ---- zoom
    void PreviewZoomInExecute();
    void PreviewZoomOutExecute();
    void PreviewZoomFitExecute();
    // The zoom on a whole percent within the slider's range.
    void setSliderZoom(double zoom);
    // The wheel on the page view: a tree zooms, anything else scrolls.
    void FormMouseWheel(int wheelDelta);

    // ---- margins and paper
    void PreviewShowBordersExecute();
    bool showsBorders() const { return m_showBorders; }
    // The margins go down to the printer's borders, and stay there.
    void PreviewBordersMinimizeExecute();
    // A margin dragged in the page view: no margin below the printer's border, and the
    // layout laid out for the new ones.
    void marginChange();
    // Takes paper size and minimum margins of the printer into the layout; always false.
    bool CheckPrintSettings();
    double MinLeftMarginMM() const;
    double MinRightMarginMM() const;
    double MinTopMarginMM() const;
    double MinBottomMarginMM() const;
    // 1 portrait, 2 landscape; nothing without a printer.
    void SetPageOrientation(int orient);
    int GetPageOrientation() const;
    void PagePortraitExecute();
    void PageLandscapeExecute();

    // ---- tools
    void PreviewToolHandExecute();
    void PreviewToolArrowExecute();
    // Whether a click on a person selects the boxes of that sex.
    void PreviewSexSelectExecute();

private:
    void turnPaper(int orient);
    // Prepares page on the engine unless it is prepared.
    void preparePage(int page);

    ChartPageHost& m_window;
    bool m_showBorders = false;
};

} // namespace tuvo
