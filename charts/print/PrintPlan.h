#pragma once

#include <QPoint>
#include <QRect>

#include <vector>

// What a print job puts on which sheet, apart from any printer: the order of the pages with
// copies and collation, and for each sheet the clip of the printable area and where the page
// (or, for a poster, the part of the tree on that sheet) is drawn.
namespace tuvo {

struct TPrintRange {
    int first = 1;
    int last = 1;
    int copies = 1;
    bool collate = false;
};

// What the print dialog asked for: all pages, or from..to (to 0: up to the last page).
struct TPrintChoice {
    bool all = true;
    int from = 1;
    int to = 0;
    int copies = 1;
    bool collate = false;
};

// The range of the choice once the last page is known; from and to are kept inside 1..last.
TPrintRange RangeOf(const TPrintChoice& choice, int lastPage);

// The pages in the order they leave the printer: collated sets run first..last again for
// each copy; uncollated copies repeat each page in a row. Empty for no copies or no pages.
std::vector<int> PrintPageOrder(const TPrintRange& range);

// The sheet and the layout in device pixels. The device origin is the paper's corner, so
// the physical offsets are 0 on devices that draw on the whole sheet.
struct TSheetGeometry {
    double horzdpmm = 1;
    double vertdpmm = 1;
    double physicalOffsetX = 0; // pixels
    double physicalOffsetY = 0;
    int pageWidth = 0; // the sheet in pixels
    int pageHeight = 0;
    double leftMargin = 0; // mm
    double topMargin = 0;
    double printWidth = 0;
    double printHeight = 0;
};

struct TSheetPlacement {
    QRect clip;    // the printable area on the sheet
    QRect visible; // the part of the page drawn, in page pixels
    QPoint offset; // where the page's origin lies on the sheet
};

// The sheet whose page starts at (x, y) mm of the output; (x1, y1) is where page 1 starts.
// A tree's sheets are one page seen through shifted offsets; other pages all start at the
// margins, so their offsets stay at the paper's corner.
TSheetPlacement PlaceSheet(const TSheetGeometry& geometry, double x, double y, double x1, double y1);

} // namespace tuvo
