#pragma once

#include <QPoint>

#include <algorithm>
#include <functional>

class QObject;
class QPainter;

// One multi-page document for preview and printing: the size of a document page, the
// page count, the paper sheet with its margins and the overlap of neighbouring sheets when
// a page is larger than a sheet and is printed as a poster. It draws nothing itself; its
// owner draws each page through OnRender. All lengths are millimetres.
namespace tuvo {

// Consecutive sheets of one poster page advance by the printable size less the overlap,
// never by less than this: an overlap as large as the printable size would otherwise give
// no advance at all (or a backward one) and no sheet count.
inline constexpr double kMinSheetStepMM = 1.0;

// How far consecutive sheets advance: printable - overlap, at least kMinSheetStepMM.
double SheetStep(double printable, double overlap);
// How many sheets a page of the extent needs on paper of the size (1 when it fits).
int SheetsFor(double extent, double paper, double printable, double overlap);

class TWexoPrintDocument {
public:
    // sender: the control asking for the page; render_page counts from 1; offset is the
    // page's top-left pixel on the painter; a length of L mm covers L * dpmm * zoom pixels.
    using TPageRenderEvent =
        std::function<void(QObject* sender, QPainter& canvas, int render_page, QPoint offset, double horzdpmm,
                           double vertdpmm, double zoom)>;

    double Width = 0;
    double Height = 0;
    double PageOverlap = 0;
    int NumPages = 0;
    double PaperWidth = 0;
    double PaperHeight = 0;
    TPageRenderEvent OnRender;
    // A margin was set through its setter (also when it was clamped back to its value).
    std::function<void()> OnMarginChange;

    double LeftMargin() const { return m_left; }
    double RightMargin() const { return m_right; }
    double TopMargin() const { return m_top; }
    double BottomMargin() const { return m_bottom; }
    // The same value changes nothing; a negative one gives 0; at least 1 mm of printable
    // size stays between this margin and the opposite one.
    void SetLeftMargin(double value);
    void SetRightMargin(double value);
    void SetTopMargin(double value);
    void SetBottomMargin(double value);

    double PrintWidth() const { return PaperWidth - m_left - m_right; }
    double PrintHeight() const { return PaperHeight - m_top - m_bottom; }
    double StepX() const { return SheetStep(PrintWidth(), PageOverlap); }
    double StepY() const { return SheetStep(PrintHeight(), PageOverlap); }
    int PagesWide() const { return SheetsFor(Width, PaperWidth, PrintWidth(), PageOverlap); }
    int PagesHigh() const { return SheetsFor(Height, PaperHeight, PrintHeight(), PageOverlap); }
    // The sheets of one page side by side (overlaps counted once), and down.
    double SheetsWidth() const { return (PagesWide() - 1) * StepX() + PaperWidth; }
    double SheetsHeight() const { return (PagesHigh() - 1) * StepY() + PaperHeight; }
    // A page smaller than one sheet (a small tree) lies in its middle: how far its origin
    // lies from the sheet's corner, across and down. A poster of several sheets that way
    // starts at the corner of its first sheet; a page of the paper's size fills it.
    double ContentShiftX() const { return PagesWide() == 1 ? std::max(0.0, (PaperWidth - Width) / 2) : 0; }
    double ContentShiftY() const { return PagesHigh() == 1 ? std::max(0.0, (PaperHeight - Height) / 2) : 0; }

    virtual ~TWexoPrintDocument() = default;
    virtual void Render(QObject* sender, QPainter& canvas, int render_page, QPoint offset, double horzdpmm,
                        double vertdpmm, double zoom);

private:
    void setMargin(double& margin, double value, double paper, double opposite);

    double m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
};

} // namespace tuvo
