#pragma once

#include "charts/selection/Selection.h"

namespace tuvo {

class TGraphOutput;

// What the content dialog needs of the chart window it edits for: the chart's selection,
// which follows the lines selected in the dialog, and a new build after every change.
class ContentDialogHost {
public:
    virtual ~ContentDialogHost() = default;
    virtual const TChartSelection& chartSelection() const = 0;
    virtual void SelectFont(TRenderFont* f, TRenderContent* c, TToggleMode mode) = 0;
    virtual void SelectFrame(TRenderFrame* f, TRenderContents* c, TToggleMode mode) = 0;
    // Called before the dialog frees a line: nothing of the chart may point at it then.
    virtual void ForgetContentLine(const TRenderContent* line) = 0;
    // The output whose layout the dialog changes (it is marked modified), and the build
    // that shows the change.
    virtual TGraphOutput* TargetOutput() const = 0;
    virtual void ApplyChanges() = 0;
};

} // namespace tuvo
