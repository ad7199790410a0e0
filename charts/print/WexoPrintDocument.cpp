/*
 * Holds the arithmetic for cutting a large page into overlapping sheets, and the clamping and
 * notification shared by the four margin setters. The header's sheet counts and sizes are computed
 * on demand from these functions, so a changed margin shows in them at once.
 */
#include "charts/print/WexoPrintDocument.h"

#include <algorithm>
#include <cmath>

namespace tuvo {

double SheetStep(double printable, double overlap)
{
    return std::max(printable - overlap, kMinSheetStepMM);
}

int SheetsFor(double extent, double paper, double printable, double overlap)
{
    if (extent <= paper)
        return 1;
    // Extent 500 on paper 210 with printable 190 and overlap 10: the step is 180, 290 / 180
    // truncates to 1, so 3 sheets.
    return int(std::trunc((extent - paper) / SheetStep(printable, overlap))) + 2;
}

void TWexoPrintDocument::setMargin(double& margin, double value, double paper, double opposite)
{
    if (value == margin)
        return;
    if (value < 0)
        margin = 0;
    else if (value > paper - opposite - 1)
        margin = paper - opposite - 1;
    else
        margin = value;
    // Called after the margin is stored, so a handler reads the new value.
    if (OnMarginChange)
        OnMarginChange();
}

void TWexoPrintDocument::SetLeftMargin(double value)
{
    setMargin(m_left, value, PaperWidth, m_right);
}

void TWexoPrintDocument::SetRightMargin(double value)
{
    setMargin(m_right, value, PaperWidth, m_left);
}

void TWexoPrintDocument::SetTopMargin(double value)
{
    setMargin(m_top, value, PaperHeight, m_bottom);
}

void TWexoPrintDocument::SetBottomMargin(double value)
{
    setMargin(m_bottom, value, PaperHeight, m_top);
}

void TWexoPrintDocument::Render(QObject* sender, QPainter& canvas, int render_page, QPoint offset,
                                double horzdpmm, double vertdpmm, double zoom)
{
    if (OnRender)
        OnRender(sender, canvas, render_page, offset, horzdpmm, vertdpmm, zoom);
}

} // namespace tuvo
