#pragma once

#include "layout/template/LayoutTypes.h"

#include <QString>

// The chart window's page arithmetic and texts, apart from any widget: the page count and
// where pages start, the clamping of the current page, the automatic orientation, the
// status and caption texts, the captions of the layout's content areas and the names of
// built-in layouts.
namespace tuvo {

class TGraphOutput;
class TRenderSettings;
class TWexoPrintDocument;

// Gives the output and the document the layout's paper, printable size, margins and
// overlap.
void ApplyLayoutPaper(TGraphOutput& output, TWexoPrintDocument& document);

// A tree is one large sheet printed as a poster; every other output is a sequence of
// paper-sized pages. They are told apart by size alone.
bool IsTreeGraph(const TGraphOutput& output);

// Where a page starts on the output in mm: for a tree the printable corner of poster sheet
// pageno (row by row), for the others the layout's margins.
double PageStartX(const TWexoPrintDocument& document, const TRenderSettings& layout, bool tree, int pageno);
double PageStartY(const TWexoPrintDocument& document, const TRenderSettings& layout, bool tree, int pageno);

// The pages the window navigates, counts in its status bar and shows in both previews: the
// output's page count (-1 while it is unknown). A tree is one page, its poster, however many
// printer sheets it takes: the previews show the sheets on that one page and the print dialog
// counts them, but there is no second page to go to.
int NavigablePages(const TGraphOutput& output);
// The current page clamped to the known count and to at least 1.
int ClampCurrentPage(int curpage, int count);

// True when the document's paper turned round needs fewer sheets for its page.
bool SwappedPaperNeedsFewerSheets(const TWexoPrintDocument& document);

// "Page 3 of 12", "Page 3 of ?" while the count is unknown.
QString PageStatusText(int curpage, int numpages);
// "Page 3 of 11 ..." while pages are being prepared.
QString PreparingStatusText(int curpage, int preparedpages);
// The thumbnails' prefix before a page number ("Page ").
QString ThumbnailPrefix();
// Status panel 6: empty for none, the field path for one, the count for several.
QString SelectedFieldsText(int count, const QString& single);
// The window caption: the output's caption of the page, its layout and "*" when modified.
QString WindowCaption(TGraphOutput& output, int curpage);

// Captions and caption sides of the content areas for the kind (a book: every section).
void SetContentCaptions(TGraphOutput& output);
// The built-in resource of a layout name: blanks and dots become "_", then the kind's
// extension ("Standard V1.0" -> "Standard_V1_0_TuvoReportLayout").
QString LayoutResourceName(const QString& layoutName, TGraphType graphtype);
// The layout file in the folder: name + ".TuvoReportLayout" or ".TuvoChartLayout".
QString LayoutFileName(const QString& folder, const QString& layoutName, TGraphType graphtype);

} // namespace tuvo
