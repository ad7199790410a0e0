#include "chartwindow/ChartBuild.h"

#include "charts/output/GraphOutput.h"
#include "charts/print/ChartPages.h"
#include "charts/print/OutputRendering.h"
#include "charts/print/WexoPrintDocument.h"
#include "chartwindow/ChartPageCommands.h"
#include "layout/template/RenderSettings.h"
#include "platform/TextRoutines.h"
#include "uicore/IdleScheduler.h"
#include "uicore/PrinterBackend.h"
#include "uicore/WaitCursor.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <optional>

namespace tuvo {

namespace {

double seconds(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

constexpr double kScreenDpmm = 96.0 / 25.4;

// Passes of the engine in progress in any chart window. While one yields, no window gets an
// idle turn: a page prepared then would run the engine inside itself.
int g_engineDepth = 0;

// The engine works for the window: its idle turns are skipped, and nothing that would
// change or free the output runs until the work is done.
class BusyScope {
public:
    explicit BusyScope(int& busy) : m_busy(busy)
    {
        ++m_busy;
        ++g_engineDepth;
    }
    ~BusyScope()
    {
        --m_busy;
        --g_engineDepth;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& m_busy;
};

} // namespace

bool TChartBuild::WindowHost::yield()
{
    const bool goOn = forwardHost().yield();
    if (!goOn)
        cancelled = true;
    return goOn;
}

TChartBuild::TChartBuild(ChartBuildHost& window, TChartPageCommands& pages, EngineHost* host,
                         QStringList& log)
    : m_window(window), m_pages(pages), m_log(log)
{
    m_host.inner = host;
}

bool TChartBuild::deferWhileBusy(bool rebuild)
{
    if (!busy())
        return false;
    // The engine yields inside a pass of this window: the output must not change under it.
    // The request runs once the pass is over.
    (rebuild ? m_pendingBuild : m_pendingLayout) = true;
    return true;
}

void TChartBuild::afterWork()
{
    if (busy())
        return;
    // Pages painted while the engine worked were left without contents (the thumbnails of
    // a rebuild, for one): both views paint again now that the work is done.
    m_window.repaintViews();
    if (m_closePending) {
        m_closePending = false;
        m_window.later([this] { m_window.closeWindow(); });
        return;
    }
    if (m_pendingBuild || m_pendingLayout) {
        const bool rebuild = m_pendingBuild;
        m_pendingBuild = m_pendingLayout = false;
        m_window.later([this, rebuild] { rebuild ? RunBuilder() : RunLayouter(); });
        return;
    }
    wakeIdleScheduler();
}

void TChartBuild::RunBuilder()
{
    TGraphOutput* output = m_window.shownOutput();
    if (!output || deferWhileBusy(true))
        return;
    m_log.clear();
    log(QStringLiteral("RunBuilder"));
    std::optional<TWaitCursor> wait;
    if (!m_window.pageViewTracking())
        wait.emplace();
    SetContentCaptions(*output);
    m_window.repaintWindow();
    {
        BusyScope scope(m_busy);
        m_host.cancelled = false;
        QElapsedTimer clock;
        clock.start();
        m_window.throwPlacedBoxes();
        log(QStringLiteral("RunBuilder-Throw. Time=%1s").arg(seconds(clock)));
        QElapsedTimer build;
        build.start();
        output->Build();
        log(QStringLiteral("RunBuilder-Build. Time=%1s").arg(seconds(build)));
        log(QStringLiteral("RunBuilder done. Time=%1s").arg(seconds(clock)));
        m_rebuildNeeded = false;
        runLayoutPasses();
    }
    m_window.setSettingUp(false);
    m_window.showStartPerson();
    afterWork();
}

void TChartBuild::RunLayouter()
{
    if (!m_window.shownOutput() || deferWhileBusy(false))
        return;
    if (m_rebuildNeeded) {
        // The last build was cancelled: a change builds the output whole again.
        RunBuilder();
        return;
    }
    {
        BusyScope scope(m_busy);
        m_host.cancelled = false;
        runLayoutPasses();
    }
    afterWork();
}

void TChartBuild::runLayoutPasses()
{
    TGraphOutput& output = *m_window.shownOutput();
    TRenderSettings& layout = *output.rendersettings;
    TWexoPrintDocument& document = m_window.pageDocument();
    log(QStringLiteral("RunLayouter"));
    // Laying out again may make the boxes of a report anew.
    m_window.forgetPointedBoxes();
    QElapsedTimer total;
    total.start();
    std::optional<TWaitCursor> wait;
    if (!m_window.pageViewTracking())
        wait.emplace();
    int orientationChanges = 0;
    m_window.repaintWindow();
    m_window.setSettingUp(true);
    QElapsedTimer final;
    bool pending = false;
    do {
        QElapsedTimer pass;
        pass.start();
        pending = false;
        ++m_layoutPasses;
        output.destHorzDpmm = output.destVertDpmm = kScreenDpmm;
        if (layout.AutoMinMargins) {
            layout.TopMargin = m_pages.MinTopMarginMM();
            layout.LeftMargin = m_pages.MinLeftMarginMM();
            layout.RightMargin = m_pages.MinRightMarginMM();
            layout.BottomMargin = m_pages.MinBottomMarginMM();
        }
        m_pages.CheckPrintSettings();
        ApplyLayoutPaper(output, document);
        m_window.zoomThumbnails();
        log(QStringLiteral("RunLayouter-Setup. Time=%1s").arg(seconds(pass)));

        QElapsedTimer prepare;
        prepare.start();
        output.StartPagination();
        m_stalled = false;
        output.hints = &m_hints;
        output.PreparePage(10);
        if (output.preparedpages < m_window.shownPage() && !m_host.cancelled)
            output.PreparePage(m_window.shownPage());
        log(QStringLiteral("RunLayouter-PreparePage (up to %1). Time=%2s")
                .arg(m_window.shownPage())
                .arg(seconds(prepare)));
        log(QStringLiteral("- Layout: %1s").arg(output.time_layouter / 1000.0));
        log(QStringLiteral("- Balance: %1s").arg(output.time_balancer / 1000.0));
        log(QStringLiteral("- Router: %1s").arg(output.time_router / 1000.0));

        final.start();
        document.NumPages = output.preparedpages;
        if (!m_window.marginTracking())
            m_window.showThumbnails(output.numpages != 1);
        document.Width = output.width;
        document.Height = output.height;
        if (m_host.cancelled)
            break;
        if (m_window.showsTree() && layout.AutoOrientation && !m_window.pageViewTracking()) {
            if (SwappedPaperNeedsFewerSheets(document)) {
                pending = true;
                // The turned paper stays in the document (the preview shows it even when
                // no printer can be turned).
                std::swap(document.PaperWidth, document.PaperHeight);
            }
        }
        if (pending && orientationChanges <= 1 && printerBackend().currentPaper()) {
            m_pages.SetPageOrientation(m_pages.GetPageOrientation() == 2 ? 1 : 2);
            ++orientationChanges;
        } else {
            pending = false;
        }
    } while (pending);

    m_window.setSettingUp(false);
    // The thumbnails take their zoom for the new paper first: a zoom change keeps the middle
    // of the strip in place and would scroll the current page out of sight again.
    m_window.zoomThumbnails();
    m_window.PageCheck();
    m_window.pagesChanged(true);
    m_window.showStatus(
        5,
        QStringLiteral("%1 x %2 mm").arg(RoundHalfEven(document.Width)).arg(RoundHalfEven(document.Height)));
    m_window.SetPanels();
    log(QStringLiteral("RunLayouter-Final. Time=%1s").arg(seconds(final)));
    log(QStringLiteral("RunLayouter done. Time=%1s").arg(seconds(total)));
    if (m_host.cancelled) {
        // What was laid out stays; the next change starts over.
        m_rebuildNeeded = true;
        m_host.cancelled = false;
        log(QStringLiteral("RunLayouter cancelled"));
        m_window.reportCancelled();
    }
}

bool TChartBuild::IdleHandler()
{
    // While the engine works for this window its turns are skipped; the window wakes the
    // scheduler again when the work is done.
    TGraphOutput* output = m_window.shownOutput();
    if (!output || g_engineDepth > 0 || output->numpages != -1 || m_stalled)
        return true;
    const int before = output->preparedpages;
    {
        BusyScope scope(m_busy);
        output->destHorzDpmm = output->destVertDpmm = kScreenDpmm;
        output->PreparePage(before + 1);
    }
    if (output->numpages == -1 && output->preparedpages == before) {
        // The output went no further (a cancelled pass): no more idle turns until the next
        // change, or they would come back at once forever.
        m_stalled = true;
        log(QStringLiteral("IdleHandler: no page after %1").arg(before));
        return true;
    }
    m_window.pageDocument().NumPages = output->preparedpages;
    m_window.showStatus(2, PreparingStatusText(m_window.shownPage(), output->preparedpages));
    const bool done = output->numpages != -1;
    if (done) {
        m_window.lastPageKnown();
        m_window.PageCheck();
        m_window.pagesChanged(true);
    } else {
        m_window.pagesChanged(false);
    }
    if (m_closePending || m_pendingBuild || m_pendingLayout)
        afterWork();
    return done;
}

void TChartBuild::PrepareAllPages()
{
    TGraphOutput* output = m_window.shownOutput();
    if (!output || busy() || output->numpages != -1)
        return;
    {
        BusyScope scope(m_busy);
        output->PreparePage(INT_MAX);
    }
    m_window.pageDocument().NumPages = output->preparedpages;
    m_window.pagesChanged(true);
    afterWork();
}

void TChartBuild::PrepareAllDisplayLists(int first, int last)
{
    PrepareAllPages();
    TGraphOutput* output = m_window.shownOutput();
    if (!output)
        return;
    QImage scratch(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    const int end = last < 0 ? int(output->numpages) : std::min(last, int(output->numpages));
    for (int page = std::max(first, 1); page <= end; ++page)
        RenderTree(painter, page, QRect(0, 0, INT_MAX / 2, INT_MAX / 2), {}, kScreenDpmm, kScreenDpmm, 1,
                   false, false);
}

void TChartBuild::runEngineWork(const std::function<void()>& work)
{
    BusyScope scope(m_busy);
    work();
}

void TChartBuild::RenderTree(QPainter& painter, int render_page, const QRect& visible, QPoint offset,
                             double horzdpmm, double vertdpmm, double zoom, bool showselection,
                             bool hideshadows)
{
    TGraphOutput& output = *m_window.shownOutput();
    if (!m_window.showsTree() && output.preparedpages < render_page) {
        BusyScope scope(m_busy);
        output.PreparePage(render_page);
    }
    RenderOutputPage(output, painter, render_page, visible, offset, horzdpmm, vertdpmm, zoom, showselection,
                     hideshadows);
}

void TChartBuild::workDone()
{
    m_host.cancelled = false;
    afterWork();
}

} // namespace tuvo
