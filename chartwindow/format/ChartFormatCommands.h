#pragma once

#include "layout/template/LayoutTypes.h"

namespace tuvo {

class TChartSelection;
class TGraphOutput;

// What the paragraph formats need of the chart window they act for.
class ChartFormatHost {
public:
    virtual ~ChartFormatHost() = default;
    virtual const TChartSelection& chartSelection() const = 0;
    // The window's output (nullptr while it has none) and the output of the page shown.
    virtual TGraphOutput* shownOutput() const = 0;
    virtual TGraphOutput* TargetOutput() const = 0;
    // True while the window is set up, or while a dialog writes several values and lays
    // out once at its end.
    virtual bool settingUp() const = 0;
    virtual void RunLayouter() = 0;
};

// The paragraph formats of the selected lines and boxes, as the ribbon's alignment buttons and
// the paragraph dialog read and write them: alignment, paddings, page break and indent.
class TChartFormatCommands {
public:
    explicit TChartFormatCommands(ChartFormatHost& window) : m_window(window) {}

    // The alignment of every paragraph that holds a selected line.
    void SetParagraphAlignment(TRenderAlignment ra);
    // Each padding the selected frames share, -1 where they differ or nothing is selected.
    void GetBorderState(int& b_top, int& b_bottom, int& b_left, int& b_right) const;
    // Paddings of 0 and more go to every selected frame; -1 leaves that side.
    void SetBorders(int b_top, int b_bottom, int b_left, int b_right);
    TPageBreakBefore GetPageBreakBefore() const;
    void SetPageBreakBefore(TPageBreakBefore pagebreakbefore);
    // The indent the selected frames share, -1000 where they differ or nothing is selected.
    double GetIndent() const;
    void SetIndent(double indent);

private:
    ChartFormatHost& m_window;
};

} // namespace tuvo
