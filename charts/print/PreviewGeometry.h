#pragma once

#include <QPoint>

// Where the pages of a print document lie on a preview control, as plain arithmetic so
// that it can be checked without a widget. Pages are indexed from 0 here and numbered from
// 1 in the control's interface. Pixels are logical pixels at dpmm pixels per millimetre.
namespace tuvo {

class TWexoPrintDocument;

inline constexpr int kPreviewBorder = 25;    // pixels before the first page, not scaled
inline constexpr double kPreviewGapX = 20.0; // mm between pages side by side
inline constexpr double kPreviewGapY = 80.0; // mm between pages one above the other

struct TPreviewGeometry {
    const TWexoPrintDocument* document = nullptr;
    double zoom = 1.0;
    double horzdpmm = 96.0 / 25.4;
    double vertdpmm = 96.0 / 25.4;
    int scrollH = 0, scrollV = 0;
    bool tileHorizontal = false, tileVertical = true;
    bool showFullPages = false;
    int horizontalTiles = 1; // columns of the grid when both tilings are set
    int currentPage = 0;     // from 1; 0 for none

    // The whole grid of sheets of one page in mm.
    double TotalWidth() const;
    double TotalHeight() const;
    // The size of a preview page in mm (the sheet grid with full pages, else the page).
    double PreviewPageWidth() const;
    double PreviewPageHeight() const;
    int PagePixelWidth() const;  // Wp
    int PagePixelHeight() const; // Hp
    // mm from the preview page's edge to the printable area of sheet column (row) n, from 1.
    double SubPageStartX(int n) const;
    double SubPageStartY(int n) const;

    QPoint PageOffset(int pageno) const;
    // Where the page's contents start: a page smaller than a sheet is shown in its middle,
    // as it is printed.
    QPoint ContentOffset(int pageno) const;
    // The page index under a control pixel, not limited to existing pages.
    int PageAt(int x, int y) const;
    int TotalPixelWidth() const;
    int TotalPixelHeight() const;

    // The columns of the grid for a control of the width (scrollBar: the system's width
    // of a vertical bar); 0 unless both tilings are set.
    int HorizontalTilesFor(int controlWidth, int scrollBar) const;
    // The zoom at which n pages (0 counts as 1) fit across room pixels, or down.
    double ZoomFactorPageWidthFit(int n, int room) const;
    double ZoomFactorPageHeightFit(int n, int room) const;
    // The scroll positions after zooming to newZoom, keeping the control's centre.
    QPoint ScrollAfterZoom(double newZoom, int controlWidth, int controlHeight) const;
};

} // namespace tuvo
