#pragma once

#include "chartwindow/ChartPageCommands.h"

#include <functional>

class QObject;
class QPainter;
class QPoint;
class QRect;
class QSplitter;
class QWidget;

namespace tuvo {

class TGraphOutput;
class TRep;
class TWexoPrintDocument;
class TWexoPrintPreview;

// The hand tool's button under the mouse (a person's box or a cross-link's connector),
// whether it is held down, and for a connector which of its ends.
struct THotButton {
    TRep* rep = nullptr;
    bool pushed = false;
    bool xrefstart = false;
};

// What the page view needs of the chart window it shows the pages of.
class ChartPageViewHost {
public:
    virtual ~ChartPageViewHost() = default;
    // The window's output, nullptr while it has none.
    virtual TGraphOutput* shownOutput() const = 0;
    virtual bool showsTree() const = 0;
    // The pages are drawn with their contents: not while the window is set up, prints, or
    // the engine works for it (the placement may be half built then).
    virtual bool contentsDrawable() const = 0;
    // Draws a page of the output (see TChartBuild::RenderTree).
    virtual void renderTree(QPainter& painter, int page, const QRect& visible, QPoint offset, double horzdpmm,
                            double vertdpmm, double zoom, bool showselection, bool hideshadows) = 0;
    // The hand tool is on; its button under the mouse; anything is selected.
    virtual bool handMode() const = 0;
    virtual THotButton hotButton() const = 0;
    virtual bool anyFrameSelected() const = 0;
    // The status bar names the selected fields (after each page drawn).
    virtual void showSelectedFields() = 0;
    virtual int shownPage() const = 0;
    virtual void setShownPage(int page) = 0;
    // Brings caption, page commands and status panels in line with the current page.
    virtual void PageCheck() = 0;
    // The toolbar state from output, layout and selection.
    virtual void SetPanels() = 0;
    // The user went to a page in one of the views.
    virtual void pageChosen(int page, TPageSource from) = 0;
    // The page view's zoom is percent now.
    virtual void zoomShown(int percent) = 0;
    // The last build was cancelled.
    virtual bool buildCancelled() const = 0;
    // Runs work once the events now waiting are handled.
    virtual void later(const std::function<void()>& work) = 0;
};

// The chart window's two views of its print document: the page view and the strip of
// thumbnails beside it, in a splitter. It draws the pages (with the hand tool's buttons),
// zooms, scrolls and follows the current page, and opens a tree on its start person.
class TChartPageView {
public:
    // window: the chart window, whose style draws the hand tool's buttons; the splitter is
    // its child.
    TChartPageView(ChartPageViewHost& host, TWexoPrintDocument& document, QWidget& window);

    QSplitter* splitter() const { return m_splitter; }
    TWexoPrintPreview* page() const { return m_page; }
    TWexoPrintPreview* thumbnails() const { return m_thumbnails; }
    QWidget* leftPanel() const { return m_leftPanel; }

    void retranslate();
    // Draws a page for the view that asks (sender), or for another device (sender nullptr).
    void renderPage(QObject* sender, QPainter& painter, int page, QPoint offset, double horzdpmm, double vertdpmm,
                    double zoom);

    // ---- the current page
    // Both views mark the page; the thumbnails scroll to it unless the user went there in
    // them, and the page view too unless part of the page is in sight or it went there.
    void showPage(int page, TPageSource from);
    // Both views mark the page (a press on it in the page view).
    void markPage(int page);

    // ---- zoom, scrolling, margins and tools
    // Every zoom of the page view goes through here, so that the zoom box shows it.
    void setPageZoom(double zoom);
    double pageZoom() const;
    double pageFitZoom() const;
    void zoomThumbnails();
    void scrollPageView(int pixels);
    void showMargins(bool on);
    // The arrow tool shows whole pages and margin arrows, the hand tool grabs the page.
    void forTool(bool hand);
    // The user drags in the page view (anything), or drags a margin there.
    bool tracking() const;
    bool marginTracking() const;

    // ---- painting and the document
    void repaintPage();
    void repaintViews();
    // The views learn the document's new pages (the page view too, or only the thumbnails).
    void pagesChanged(bool pageViewToo);
    void showThumbnails(bool on);
    // The page view is shown where the window leaves it room; the thumbnails fit their width.
    void fitToWindow(int windowWidth);
    // Scrolls the page view of a tree to the box of its start person, once.
    void showStartPerson();
    void focus();

private:
    void previewPageChange(TWexoPrintPreview* preview);
    void renderButtons(QPainter& painter, int page, QPoint offset, double horzdpmm, double vertdpmm, double zoom,
                       const QRect& client);

    ChartPageViewHost& m_host;
    QWidget& m_window;
    QSplitter* m_splitter = nullptr;
    QWidget* m_leftPanel = nullptr;
    TWexoPrintPreview* m_page = nullptr;
    TWexoPrintPreview* m_thumbnails = nullptr;
    // The page view opened on the start person once.
    bool m_startShown = false;
};

} // namespace tuvo
