/*
 * Carries out the chart window's paging, zoom, margin, orientation and tool commands through
 * m_window, which holds the shown page, the zoom, the output and the actions; the one state kept
 * here is whether the margins show. A page command picks a page, stores it with setShownPage() and
 * ends in pageChanged(), where PageCheck() clamps it and hands the window one TPageState. Margin
 * and paper commands write into the output's render settings before they start the builder or the
 * layouter. Methods that dereference shownOutput() without a test need an output to be there.
 */
#include "chartwindow/ChartPageCommands.h"

#include "charts/output/GraphOutput.h"
#include "charts/print/ChartPages.h"
#include "charts/print/WexoPrintDocument.h"
#include "controls/WexoOfficeZoom.h"
#include "layout/template/RenderSettings.h"
#include "platform/TextRoutines.h"
#include "uicore/PrinterBackend.h"

#include <algorithm>

namespace tuvo {

namespace {

// Two steps come to about a factor of two: 1.0 goes to 1.414, then to 1.999.
constexpr double kZoomStep = 1.414;
// The limits of the step commands, 1 % to 1000 %; setSliderZoom() has a range of its own.
constexpr double kMinZoom = 0.01;
constexpr double kMaxZoom = 10.0;

} // namespace

// ---- pages ---------------------------------------------------------------------------

void TChartPageCommands::preparePage(int page)
{
    // Callers must have made sure that there is an output and that the engine is idle; neither is
    // tested here.
    TGraphOutput& output = *m_window.shownOutput();
    // With 5 pages prepared, page 5 is ready at once and page 6 starts the engine.
    if (output.preparedpages < page)
        m_window.runEngineWork([&] { output.PreparePage(page); });
}

void TChartPageCommands::PreviewPageFirstExecute()
{
    m_window.setShownPage(1);
    pageChanged(TPageSource::Elsewhere);
}

void TChartPageCommands::PreviewPagePrevExecute()
{
    const int page = m_window.shownPage();
    if (page < 2)
        return;
    m_window.setShownPage(page - 1);
    pageChanged(TPageSource::Elsewhere);
}

void TChartPageCommands::PreviewPageNextExecute()
{
    TGraphOutput* output = m_window.shownOutput();
    const int page = m_window.shownPage();
    // A count of -1 means the pages are not counted yet, so paging on stays possible. With a count
    // of 3, page 2 goes on and page 3 stays.
    if (!output || !(page < output->numpages || output->numpages == -1))
        return;
    // The next page may not be prepared yet: rendering prepares it.
    if (!m_window.engineBusy())
        preparePage(page + 1);
    m_window.setShownPage(page + 1);
    pageChanged(TPageSource::Elsewhere);
}

void TChartPageCommands::PreviewPageLastExecute()
{
    m_window.prepareAllPages();
    // Fetched after the preparation, so that the count read is the one it left. A count still
    // below 0 gives no last page to go to, and the shown page stays.
    TGraphOutput* output = m_window.shownOutput();
    if (!output || output->numpages < 0)
        return;
    m_window.setShownPage(output->numpages);
    pageChanged(TPageSource::Elsewhere);
}

void TChartPageCommands::JumpToSection(int sectionno)
{
    TGraphOutput* output = m_window.shownOutput();
    // BookSections() is null for an output without sections; there is nothing to jump to then.
    if (!output || !output->BookSections() || m_window.engineBusy())
        return;
    TGraphOutputList& sections = *output->BookSections();
    if (sectionno < 0 || sectionno >= int(sections.size()))
        return;
    // Sections before the wanted one that are not counted yet are prepared first: their
    // pages decide where the wanted one starts.
    auto uncounted = [&] {
        for (int i = 0; i < sectionno; ++i)
            if (sections[std::size_t(i)]->numpages < 0)
                return true;
        return false;
    };
    // Prepares one page of the whole book at a time and stops as soon as the earlier sections have
    // their counts or the book has its own. A round that adds no page ends the loop too, which
    // would otherwise run forever.
    while (uncounted() && output->numpages < 0) {
        const int before = output->preparedpages;
        m_window.runEngineWork([&] { output->PreparePage(before + 1); });
        if (output->preparedpages == before)
            break;
    }
    int page = 1;
    // With 3 and 4 pages before section 2 the page is 1 + 3 + 4 = 8. A section still at -1 adds
    // nothing instead of taking a page off.
    for (int i = 0; i < sectionno; ++i)
        page += std::max(sections[std::size_t(i)]->numpages, 0);
    // The section's first page is shown, so it must be there.
    preparePage(page);
    m_window.setShownPage(page);
    pageChanged(TPageSource::Elsewhere);
}

void TChartPageCommands::PageCheck(TPageSource from)
{
    TGraphOutput* output = m_window.shownOutput();
    if (!output)
        return;
    TPageState state;
    state.tree = m_window.showsTree();
    state.count = NavigablePages(*output);
    state.page = ClampCurrentPage(m_window.shownPage(), state.count);
    // The clamped page is stored back before the caption, the buttons and the status are worked
    // out, so they all speak of the same page.
    m_window.setShownPage(state.page);
    state.caption = WindowCaption(*output, state.page);
    // A count below 0 leaves forward on, since more pages may follow. On page 3 of 3 forward is
    // off and back is on.
    state.forward = state.page < state.count || state.count < 0;
    state.back = state.page > 1;
    state.status = PageStatusText(state.page, state.count);
    // The page document gets the number of prepared pages, not the count in the status text, and
    // gets it before the views are told to follow.
    m_window.pageDocument().NumPages = output->preparedpages;
    m_window.showPageState(state, from);
}

void TChartPageCommands::pageChanged(TPageSource from)
{
    PageCheck(from);
    // The page may belong to another section of a book: the commands follow it.
    m_window.SetPanels();
}

double TChartPageCommands::PageStartX(int pageno) const
{
    // The tuvo:: prefix is needed: inside the class the bare name finds this method, which hides
    // the free function.
    return tuvo::PageStartX(m_window.pageDocument(), *m_window.shownOutput()->rendersettings,
                            m_window.showsTree(), pageno);
}

double TChartPageCommands::PageStartY(int pageno) const
{
    return tuvo::PageStartY(m_window.pageDocument(), *m_window.shownOutput()->rendersettings,
                            m_window.showsTree(), pageno);
}

// ---- zoom ----------------------------------------------------------------------------

void TChartPageCommands::PreviewZoomInExecute()
{
    // From 8.0 a step would give 11.312, so the zoom stops at 10.0. The steps are not rounded to
    // whole percents.
    m_window.setPageZoom(std::min(m_window.pageZoom() * kZoomStep, kMaxZoom));
}

void TChartPageCommands::PreviewZoomOutExecute()
{
    m_window.setPageZoom(std::max(m_window.pageZoom() / kZoomStep, kMinZoom));
}

void TChartPageCommands::setSliderZoom(double zoom)
{
    // 0.8437 becomes 84.37, then 84, and 0.84 is set if 84 lies within the range.
    m_window.setPageZoom(
        std::clamp(int(RoundHalfEven(zoom * 100)), ZoomGeometry::kMinimum, ZoomGeometry::kMaximum) / 100.0);
}

void TChartPageCommands::PreviewZoomFitExecute()
{
    const double zoom = m_window.pageFitZoom();
    // A fit zoom of 0 or less is no usable answer; the present zoom is then kept, though still
    // rounded and clamped.
    setSliderZoom(zoom > 0 ? zoom : m_window.pageZoom());
}

void TChartPageCommands::FormMouseWheel(int wheelDelta)
{
    // A delta of 120 multiplies the zoom by 1.12 and one of -120 by 0.88. For scrolling the sign
    // is turned, because scrollPageView() counts downwards.
    if (m_window.showsTree())
        setSliderZoom((wheelDelta * 0.001 + 1) * m_window.pageZoom());
    else
        m_window.scrollPageView(-wheelDelta);
}

// ---- margins and paper -----------------------------------------------------------------

void TChartPageCommands::PreviewShowBordersExecute()
{
    // The flag is turned first, and the action and the view are then both set from it, so they
    // agree.
    m_showBorders = !m_showBorders;
    m_window.checkAction("PreviewShowBorders", m_showBorders);
    m_window.showMargins(m_showBorders);
}

void TChartPageCommands::PreviewBordersMinimizeExecute()
{
    TGraphOutput* output = m_window.shownOutput();
    if (!output)
        return;
    // Must be set before the builder starts. marginChange() clears it again once a margin is
    // changed by hand.
    output->rendersettings->AutoMinMargins = true;
    m_window.RunBuilder();
}

void TChartPageCommands::marginChange()
{
    TGraphOutput* output = m_window.shownOutput();
    if (m_window.settingUp() || !output || m_window.engineBusy())
        return;
    TRenderSettings& layout = *output->rendersettings;
    // Without a printer the paper is taken as A4, 210 by 297 mm.
    if (!printerBackend().currentPaper()) {
        layout.PaperWidth = 210.0;
        layout.PaperHeight = 297.0;
    }
    TWexoPrintDocument& document = m_window.pageDocument();
    // Raising a margin to the printer's border fires this again: answer that call alone.
    m_window.setSettingUp(true);
    if (document.LeftMargin() < MinLeftMarginMM())
        document.SetLeftMargin(MinLeftMarginMM());
    if (document.RightMargin() < MinRightMarginMM())
        document.SetRightMargin(MinRightMarginMM());
    if (document.TopMargin() < MinTopMarginMM())
        document.SetTopMargin(MinTopMarginMM());
    if (document.BottomMargin() < MinBottomMarginMM())
        document.SetBottomMargin(MinBottomMarginMM());
    // Plain false restores the earlier state, because the method has already returned if it was on
    // at the start.
    m_window.setSettingUp(false);
    // Compared after the raising: with a printer border of 5 and a layout margin of 5, a drag to 2
    // is raised to 5 and no new layout runs.
    if (document.LeftMargin() == layout.LeftMargin && document.RightMargin() == layout.RightMargin
        && document.TopMargin() == layout.TopMargin && document.BottomMargin() == layout.BottomMargin)
        return;
    layout.AutoMinMargins = false;
    layout.LeftMargin = document.LeftMargin();
    layout.RightMargin = document.RightMargin();
    layout.TopMargin = document.TopMargin();
    layout.BottomMargin = document.BottomMargin();
    m_window.RunLayouter();
}

bool TChartPageCommands::CheckPrintSettings()
{
    TRenderSettings& layout = *m_window.shownOutput()->rendersettings;
    const std::optional<TPrinterPaper> paper = printerBackend().currentPaper();
    if (!paper) {
        layout.PaperWidth = 210.0;
        layout.PaperHeight = 297.0;
    } else {
        layout.PaperWidth = paper->width;
        layout.PaperHeight = paper->height;
        // Margins are raised to the printer's minimum but not lowered: 3 with a minimum of 4.2
        // becomes 4.2, while 10 stays 10.
        layout.LeftMargin = std::max(layout.LeftMargin, paper->minLeft);
        layout.RightMargin = std::max(layout.RightMargin, paper->minRight);
        layout.TopMargin = std::max(layout.TopMargin, paper->minTop);
        layout.BottomMargin = std::max(layout.BottomMargin, paper->minBottom);
    }
    // Worked out last, from the paper and margins just settled: a width of 210 with margins of 10
    // and 10 leaves 190.
    layout.PrintWidth = layout.PaperWidth - layout.LeftMargin - layout.RightMargin;
    layout.PrintHeight = layout.PaperHeight - layout.TopMargin - layout.BottomMargin;
    return false;
}

// 0 without a printer, so marginChange() then raises just a negative margin. The other three sides
// work alike.
double TChartPageCommands::MinLeftMarginMM() const
{
    const auto paper = printerBackend().currentPaper();
    return paper ? paper->minLeft : 0;
}

double TChartPageCommands::MinRightMarginMM() const
{
    const auto paper = printerBackend().currentPaper();
    return paper ? paper->minRight : 0;
}

double TChartPageCommands::MinTopMarginMM() const
{
    const auto paper = printerBackend().currentPaper();
    return paper ? paper->minTop : 0;
}

double TChartPageCommands::MinBottomMarginMM() const
{
    const auto paper = printerBackend().currentPaper();
    return paper ? paper->minBottom : 0;
}

void TChartPageCommands::SetPageOrientation(int orient)
{
    if (!printerBackend().currentPaper())
        return;
    printerBackend().setOrientation(orient);
}

int TChartPageCommands::GetPageOrientation() const
{
    // Without a printer the answer is portrait, whatever SetPageOrientation() was last asked for.
    return printerBackend().currentPaper() ? printerBackend().orientation() : 1;
}

void TChartPageCommands::turnPaper(int orient)
{
    TGraphOutput* output = m_window.shownOutput();
    if (!output || m_window.engineBusy())
        return;
    output->rendersettings->AutoOrientation = false;
    // The printer is turned before the builder runs. Without a printer this call does nothing, yet
    // the builder still runs.
    SetPageOrientation(orient);
    m_window.RunBuilder();
}

void TChartPageCommands::PagePortraitExecute()
{
    turnPaper(1);
}

void TChartPageCommands::PageLandscapeExecute()
{
    turnPaper(2);
}

// ---- tools ---------------------------------------------------------------------------

void TChartPageCommands::PreviewToolHandExecute()
{
    // The action's toggle runs the rest of the change.
    m_window.checkAction("PreviewToolHand", !m_window.handMode());
}

void TChartPageCommands::PreviewToolArrowExecute()
{
    // The actions are set outright rather than toggled, so choosing the arrow twice leaves it on.
    m_window.checkAction("PreviewToolHand", false);
    m_window.checkAction("PreviewToolArrow", true);
    m_window.setPageGrab(false);
}

void TChartPageCommands::PreviewSexSelectExecute()
{
    // The action's check mark is itself the setting: TChartPageMouse reads it by this name when a
    // rectangle selects boxes.
    m_window.checkAction("PreviewSexSelect", !m_window.actionChecked("PreviewSexSelect"));
}

} // namespace tuvo
