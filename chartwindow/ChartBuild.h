#pragma once

#include "charts/output/EngineHost.h"
#include "charts/trees/GraphTree.h"

#include <QStringList>

#include <functional>

class QPainter;
class QPoint;
class QRect;

namespace tuvo {

class TChartPageCommands;
class TGraphOutput;
class TWexoPrintDocument;

// What the build pipeline needs of the chart window it builds for.
class ChartBuildHost {
public:
    virtual ~ChartBuildHost() = default;
    // The window's output, nullptr while it has none.
    virtual TGraphOutput* shownOutput() const = 0;
    virtual TWexoPrintDocument& pageDocument() = 0;
    virtual int shownPage() const = 0;
    virtual bool showsTree() const = 0;
    // The window's setters do not act while it is set up.
    virtual void setSettingUp(bool on) = 0;
    // The placed boxes go (they point at layout items): no pointer of the window keeps one.
    virtual void throwPlacedBoxes() = 0;
    // A new layout pass may make the boxes anew: the window forgets the ones it points at.
    virtual void forgetPointedBoxes() = 0;
    // The user drags in the page view (anything), or drags a margin there.
    virtual bool pageViewTracking() const = 0;
    virtual bool marginTracking() const = 0;
    // The window paints again at once; both views paint their pages again.
    virtual void repaintWindow() = 0;
    virtual void repaintViews() = 0;
    // The views learn the document's new pages (the page view too, or only the thumbnails).
    virtual void pagesChanged(bool pageViewToo) = 0;
    virtual void showThumbnails(bool on) = 0;
    virtual void zoomThumbnails() = 0;
    // Brings caption, page commands and status panels in line with the current page.
    virtual void PageCheck() = 0;
    // The toolbar state from output, layout and selection.
    virtual void SetPanels() = 0;
    // Status panel 2 (the page) or 5 (the extent) says text.
    virtual void showStatus(int panel, const QString& text) = 0;
    // Scrolls a tree's page view to its start person, once.
    virtual void showStartPerson() = 0;
    // Says that the layout was cancelled.
    virtual void reportCancelled() = 0;
    // An open print dialog learns that the last page is known.
    virtual void lastPageKnown() = 0;
    // Runs work once the events now waiting are handled (nothing once the window is gone).
    virtual void later(const std::function<void()>& work) = 0;
    virtual void closeWindow() = 0;
};

// The chart window's build pipeline: it builds the output from the tree, lays it out for the
// printer's paper (turning the paper of a tree that needs fewer sheets the other way),
// prepares ten pages at once and then one per idle turn. While the engine works for the
// window (and yields), requests that would change the output wait for the end of the pass,
// and no window prepares a page.
class TChartBuild {
public:
    // host: where builds and layout passes report and yield (nullptr: a silent one); log
    // takes the diagnostic timing lines.
    TChartBuild(ChartBuildHost& window, TChartPageCommands& pages, EngineHost* host, QStringList& log);

    // The engine host the window's output reports and yields to.
    EngineHost& engineHost() { return m_host; }
    // True while the engine works for this window (and may yield).
    bool busy() const { return m_busy > 0; }
    // The last pass was cancelled (until the next starts).
    bool cancelled() const { return m_host.cancelled; }
    // Layout passes so far (each pass of an automatic orientation counts).
    int layoutPasses() const { return m_layoutPasses; }

    void RunBuilder();
    void RunLayouter();
    // Prepares the next page of an output still counting its pages; true when there is
    // nothing more to do.
    bool IdleHandler();
    void PrepareAllPages();
    // Computes the display lists of pages first to last (last -1: to the end).
    void PrepareAllDisplayLists(int first, int last);
    // Draws page render_page of the output (preparing it first); the visible rectangle is in
    // device pixels relative to the page's origin, which lies at offset.
    void RenderTree(QPainter& painter, int render_page, const QRect& visible, QPoint offset, double horzdpmm,
                    double vertdpmm, double zoom, bool showselection, bool hideshadows);
    // Runs work of the engine for this window: idle turns wait, and nothing changes or frees
    // the output meanwhile.
    void runEngineWork(const std::function<void()>& work);
    // True while busy: the request (a rebuild, or a new layout pass) is noted and runs once
    // the engine is out.
    bool deferWhileBusy(bool rebuild);
    // The window closes once the engine is out of its pass.
    void closeWhenDone() { m_closePending = true; }
    // Work of the engine done outside the pipeline (printing, export): a cancel is forgotten
    // and what waited runs.
    void workDone();
    void log(const QString& line) { m_log.append(line); }
    // The hints the window's output gathers while it is laid out.
    THintList& hints() { return m_hints; }

private:
    // Passes on to the shell's host and notes a cancel.
    class WindowHost final : public EngineHost {
    public:
        EngineHost* inner = nullptr;
        bool cancelled = false;
        void message(const QString& text) override { forwardHost().message(text); }
        void status(const QString& text) override { forwardHost().status(text); }
        void progress(int percent) override { forwardHost().progress(percent); }
        void showProgressNow() override { forwardHost().showProgressNow(); }
        bool yield() override;

    private:
        EngineHost& forwardHost() { return inner ? *inner : silentEngineHost(); }
    };

    void runLayoutPasses();
    void afterWork();

    ChartBuildHost& m_window;
    TChartPageCommands& m_pages;
    QStringList& m_log;
    WindowHost m_host;
    THintList m_hints;
    int m_busy = 0;
    bool m_pendingBuild = false;
    bool m_pendingLayout = false;
    bool m_closePending = false;
    bool m_rebuildNeeded = false;
    bool m_stalled = false;
    int m_layoutPasses = 0;
};

} // namespace tuvo
