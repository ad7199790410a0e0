/*
 * Reads and writes paragraph formats directly on the objects the chart selection points to. The
 * getters reduce the selected frames to one shared value or a marker for a mixed or empty
 * selection. The setters write to each selected frame; borders and page breaks then mark the shown
 * output's layout as modified, while an indent runs the layouter unless the window is setting up.
 * Alignment works on text lines instead and spreads from a selected line to its whole paragraph.
 */
#include "chartwindow/format/ChartFormatCommands.h"

#include "charts/output/GraphOutput.h"
#include "charts/selection/Selection.h"
#include "layout/contents/Conditions.h"
#include "layout/template/RenderSettings.h"

#include <algorithm>
#include <optional>

namespace tuvo {

namespace {

// The value every element shares, or `mixed` when they differ or there are none.
template <typename Elements, typename Value, typename Read>
Value sharedValue(const Elements& elements, Value mixed, Read read)
{
    // Stops at the first difference: paddings 2, 2, 5 give mixed at the third element. A shared
    // value equal to mixed cannot be told from a difference, so callers pass one that real data
    // does not use. Elements are dereferenced unchecked and must not be null.
    std::optional<Value> shared;
    for (const auto* element : elements) {
        const Value value = read(*element);
        if (shared && *shared != value)
            return mixed;
        shared = value;
    }
    return shared.value_or(mixed);
}

} // namespace

void TChartFormatCommands::SetParagraphAlignment(TRenderAlignment ra)
{
    TGraphOutput* target = m_window.TargetOutput();
    if (!target)
        return;
    const TChartSelection& selection = m_window.chartSelection();
    for (TRenderContent* line : selection.sel_fontc()) {
        if (!line || !Selected(*line, nullptr))
            continue;
        // The line's own area: the current one, or the one of the layout that holds it.
        TRenderContents* area = selection.sel_contents();
        // The current area may not hold this line, as the selection can reach into others, so the
        // areas of the target layout are searched in order and the first holder wins.
        if (!area || !LineOf(*area, line)) {
            area = nullptr;
            for (int i = 0; i < kContentAreaCount && !area; ++i)
                if (LineOf(target->rendersettings->Area(i), line))
                    area = &target->rendersettings->Area(i);
        }
        if (!area)
            continue;
        const auto& items = area->items;
        const int i = int(
            std::find_if(items.begin(), items.end(), [line](const auto& item) { return item.get() == line; })
            - items.begin());
        // The paragraph runs from after the line break before the line to the next line
        // break (inclusive); a line break alone is its own paragraph.
        int s = i;
        // With the items A, B, break, C, D, selecting C gives s = 3, because item 2 is a break,
        // and e = 4 at the end of the list. Selecting A gives 0 to 2, so the break gets the
        // alignment too. Selecting the break itself gives 2 to 2.
        if (!line->newline)
            while (s > 0 && !items[std::size_t(s - 1)]->newline)
                --s;
        int e = i;
        while (e + 1 < int(items.size()) && !items[std::size_t(e)]->newline)
            ++e;
        for (int k = s; k <= e; ++k)
            items[std::size_t(k)]->alignment = ra;
    }
}

// The -1 for a mixed side can go straight back into SetBorders, which skips negative values, so
// the frames keep their differing paddings on that side.
void TChartFormatCommands::GetBorderState(int& b_top, int& b_bottom, int& b_left, int& b_right) const
{
    const auto& frames = m_window.chartSelection().sel_frames();
    b_top = sharedValue(frames, -1, [](const TRenderFrame& f) { return int(f.FPaddingTop); });
    b_bottom = sharedValue(frames, -1, [](const TRenderFrame& f) { return int(f.FPaddingBottom); });
    b_left = sharedValue(frames, -1, [](const TRenderFrame& f) { return int(f.FPaddingLeft); });
    b_right = sharedValue(frames, -1, [](const TRenderFrame& f) { return int(f.FPaddingRight); });
}

void TChartFormatCommands::SetBorders(int b_top, int b_bottom, int b_left, int b_right)
{
    auto set = [](std::int32_t& padding, int value) {
        if (value >= 0)
            padding = value;
    };
    const TChartSelection& selection = m_window.chartSelection();
    for (TRenderFrame* f : selection.sel_frames()) {
        set(f->FPaddingTop, b_top);
        set(f->FPaddingBottom, b_bottom);
        set(f->FPaddingLeft, b_left);
        set(f->FPaddingRight, b_right);
    }
    if (TGraphOutput* output = m_window.shownOutput(); output && !selection.sel_frames().empty())
        output->LayoutModified = true;
}

TPageBreakBefore TChartFormatCommands::GetPageBreakBefore() const
{
    return sharedValue(m_window.chartSelection().sel_frames(), pbbUnknown,
                       [](const TRenderFrame& f) { return f.pagebreakbefore; });
}

// Writes whatever it is given, pbbUnknown included, so a caller must not pass on a mixed state it
// has read.
void TChartFormatCommands::SetPageBreakBefore(TPageBreakBefore pagebreakbefore)
{
    const TChartSelection& selection = m_window.chartSelection();
    for (TRenderFrame* f : selection.sel_frames())
        f->pagebreakbefore = pagebreakbefore;
    if (TGraphOutput* output = m_window.shownOutput(); output && !selection.sel_frames().empty())
        output->LayoutModified = true;
}

double TChartFormatCommands::GetIndent() const
{
    // The marker's type also sets the type of the compared values. An int here would cut fractions
    // off, and indents of 2.5 and 2.7 would both read as 2.
    return sharedValue(m_window.chartSelection().sel_frames(), -1000.0,
                       [](const TRenderFrame& f) { return f.Indent; });
}

void TChartFormatCommands::SetIndent(double indent)
{
    for (TRenderFrame* f : m_window.chartSelection().sel_frames())
        f->Indent = indent;
    // The paragraph dialog sets setup around its writes and lays out once at the end.
    if (!m_window.settingUp())
        m_window.RunLayouter();
}

} // namespace tuvo
