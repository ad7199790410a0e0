#pragma once

#include <memory>

// Placing a rep's runs: flowing them into lines within the box's inner width (line breaks,
// tabs, hanging indents, wrapping at spaces), moving what does not fit below the usable
// height to an overflow rep, and aligning the lines within the box and on a common
// baseline. Lengths are millimetres; device pixels appear only in measurements.
namespace tuvo {

class TMeasureCanvas;
class TRenderContents;
class TRenderList;
class TRep;

// Lays the rep out with the block: sets its dx, dy and display list, may insert an overflow
// rep after it in its list, and gives the natural width and height in dx and dy. maxdx and
// maxdy are the largest outer size (0 = unlimited); forcedx >= 0 forces the rep's width.
void Calc(TRenderContents& block, TMeasureCanvas* canvas, double horzdpmm, double vertdpmm, TRep& rep,
          bool RemoveEmptyLines, double maxdx, double maxdy, double& dx, double& dy, double forcedx = -1);

// Flows the runs into lines within maxdxmm and maxdymm; runs after the last that fits move
// to overflowlist (or are freed without one).
void CalcNewlines(const TRenderContents& block, TRenderList& list, TRenderList* overflowlist,
                  TMeasureCanvas* canvas, double indentmm, double maxdxmm, double maxdymm, double horzdpmm);

// Aligns the lines within the rep's inner width and on a common baseline, then moves every
// run by the frame's left and top padding.
void CalcAlignment(const TRenderContents& block, TRenderList& list, const TRep& rep);

} // namespace tuvo
