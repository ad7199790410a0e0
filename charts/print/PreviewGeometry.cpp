#include "charts/print/PreviewGeometry.h"

#include "charts/print/WexoPrintDocument.h"
#include "platform/TextRoutines.h"

#include <algorithm>
#include <cmath>

namespace tuvo {

namespace {
int round(double value)
{
    return int(RoundHalfEven(static_cast<long double>(value)));
}
} // namespace

double TPreviewGeometry::TotalWidth() const
{
    return document ? document->SheetsWidth() : 0;
}

double TPreviewGeometry::TotalHeight() const
{
    return document ? document->SheetsHeight() : 0;
}

QPoint TPreviewGeometry::ContentOffset(int p) const
{
    const QPoint o = PageOffset(p);
    if (!document || !showFullPages)
        return o;
    return o
           + QPoint(round(document->ContentShiftX() * horzdpmm * zoom),
                    round(document->ContentShiftY() * vertdpmm * zoom));
}

double TPreviewGeometry::PreviewPageWidth() const
{
    if (!document)
        return 0;
    return showFullPages ? TotalWidth() : document->Width;
}

double TPreviewGeometry::PreviewPageHeight() const
{
    if (!document)
        return 0;
    return showFullPages ? TotalHeight() : document->Height;
}

int TPreviewGeometry::PagePixelWidth() const
{
    return round(PreviewPageWidth() * horzdpmm * zoom);
}

int TPreviewGeometry::PagePixelHeight() const
{
    return round(PreviewPageHeight() * vertdpmm * zoom);
}

double TPreviewGeometry::SubPageStartX(int n) const
{
    if (!document)
        return 0;
    const TWexoPrintDocument& d = *document;
    if (d.PagesWide() < 2)
        return d.LeftMargin();
    return ((n - 1) % d.PagesWide()) * d.StepX() + d.LeftMargin();
}

double TPreviewGeometry::SubPageStartY(int n) const
{
    if (!document)
        return 0;
    const TWexoPrintDocument& d = *document;
    if (d.PagesHigh() < 2)
        return d.TopMargin();
    return ((n - 1) % d.PagesHigh()) * d.StepY() + d.TopMargin();
}

QPoint TPreviewGeometry::PageOffset(int p) const
{
    const double W = PreviewPageWidth();
    const double H = PreviewPageHeight();
    const int tiles = std::max(horizontalTiles, 1);
    if (tileHorizontal && tileVertical)
        return {round(zoom * horzdpmm * (W + kPreviewGapX) * (p % tiles)) - scrollH + kPreviewBorder,
                round((H + kPreviewGapY) * (p / tiles) * vertdpmm * zoom) - scrollV + kPreviewBorder};
    if (tileVertical)
        return {kPreviewBorder - scrollH,
                round((H + kPreviewGapY) * vertdpmm * p * zoom) - scrollV + kPreviewBorder};
    if (tileHorizontal)
        return {round(p * (W + kPreviewGapX) * horzdpmm * zoom) - scrollH + kPreviewBorder,
                kPreviewBorder - scrollV};
    return {kPreviewBorder - scrollH, kPreviewBorder - scrollV};
}

int TPreviewGeometry::PageAt(int x, int y) const
{
    if (!document || zoom == 0 || horzdpmm == 0 || vertdpmm == 0)
        return 0;
    const double down = (PreviewPageHeight() + kPreviewGapY) * vertdpmm * zoom;
    const double across = (PreviewPageWidth() + kPreviewGapX) * horzdpmm * zoom;
    auto row = [&] { return down > 0 ? int(std::trunc((y + scrollV - kPreviewBorder) / down)) : 0; };
    auto column = [&] { return across > 0 ? int(std::trunc((x + scrollH - kPreviewBorder) / across)) : 0; };
    if (tileHorizontal && tileVertical) {
        const int tiles = std::max(horizontalTiles, 1);
        return std::min(column(), tiles - 1) + tiles * row();
    }
    if (tileVertical)
        return row();
    if (tileHorizontal)
        return column();
    return currentPage - 1;
}

int TPreviewGeometry::TotalPixelWidth() const
{
    if (!document)
        return 1;
    const double W = PreviewPageWidth();
    const int n = document->NumPages;
    if (tileHorizontal && tileVertical) {
        const int tiles = std::max(horizontalTiles, 1);
        return round(zoom * (W * horzdpmm * tiles + kPreviewGapX * horzdpmm * (tiles - 1))) + 50;
    }
    if (tileHorizontal)
        return round(zoom * (W * horzdpmm * n + kPreviewGapX * horzdpmm * (n - 1))) + 50;
    return round(zoom * W * horzdpmm) + 50;
}

int TPreviewGeometry::TotalPixelHeight() const
{
    if (!document)
        return 1;
    const double H = PreviewPageHeight();
    const int n = document->NumPages;
    int rows = 1;
    if (tileHorizontal && tileVertical)
        rows = (n - 1) / std::max(horizontalTiles, 1) + 1;
    else if (tileVertical)
        rows = n;
    const int total = round(zoom * (H * vertdpmm * rows + kPreviewGapY * vertdpmm * (rows - 1) + 50));
    // The 50 pixels below the pages shrink with the zoom, while the pages start a fixed border
    // down: in a strip of small pages the last one could not be scrolled into sight whole.
    // The same border below as above at least.
    const int pages = round(zoom * (H * vertdpmm * rows + kPreviewGapY * vertdpmm * (rows - 1)));
    return std::max(total, pages + 2 * kPreviewBorder);
}

int TPreviewGeometry::HorizontalTilesFor(int controlWidth, int scrollBar) const
{
    if (!(tileHorizontal && tileVertical))
        return 0;
    const double divisor = (PreviewPageWidth() + kPreviewGapX) * horzdpmm * zoom;
    if (divisor <= 0)
        return 1;
    return std::max(int(std::trunc((controlWidth - scrollBar - 50) / divisor)), 1);
}

double TPreviewGeometry::ZoomFactorPageWidthFit(int n, int room) const
{
    const double W = PreviewPageWidth();
    if (horzdpmm == 0 || W == 0)
        return 1.0;
    n = std::max(n, 1);
    return (room - 50) / (W * horzdpmm * n + kPreviewGapX * horzdpmm * (n - 1));
}

double TPreviewGeometry::ZoomFactorPageHeightFit(int n, int room) const
{
    const double H = showFullPages ? TotalHeight() : (document ? document->Height : 0);
    if (vertdpmm == 0 || H == 0)
        return 1.0;
    n = std::max(n, 1);
    return (room - 50) / (vertdpmm * H * n + kPreviewGapY * vertdpmm * (n - 1));
}

QPoint TPreviewGeometry::ScrollAfterZoom(double newZoom, int controlWidth, int controlHeight) const
{
    const double ratio = newZoom / zoom;
    return {round(newZoom * scrollH / zoom + (ratio - 1) * controlWidth / 2),
            round(newZoom * scrollV / zoom + (ratio - 1) * controlHeight / 2)};
}

} // namespace tuvo
