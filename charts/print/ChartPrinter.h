#pragma once

#include "charts/print/PrintPlan.h"

#include <QPageLayout>
#include <QPageSize>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QPagedPaintDevice;

// Prints the pages of a print document, apart from any printer: which sheets, where each page
// lies on them, and the virtual PDF printer, which writes its file only when the whole job
// went through. Progress and Cancel go through the engine host; a cancelled job leaves no
// file. The chart window hands jobs for a system printer to PrintDocument.
namespace tuvo {

class EngineHost;
class TRenderSettings;
class TWexoPrintDocument;

// Draws renderPage of the output: visible is the part in page pixels, offset the page's
// origin on the sheet, h and v the device's dots per millimetre.
using TSheetRenderer = std::function<void(QPainter& painter, int renderPage, const QRect& visible,
                                          QPoint offset, double horzdpmm, double vertdpmm)>;

struct TPrintSheet {
    int page = 1;       // the page (a tree: the poster sheet) as the user counts it
    int renderPage = 1; // the output's page drawn on it (a tree has one)
    TSheetPlacement placement;
};

// The sheets of the range in printing order.
std::vector<TPrintSheet> PlanSheets(const TWexoPrintDocument& document, const TRenderSettings& layout,
                                    bool tree, const TPrintRange& range, const TSheetGeometry& geometry);
// The geometry of the document's paper on a device of that resolution that draws on the
// whole sheet.
TSheetGeometry SheetGeometryFor(const TWexoPrintDocument& document, int dotsPerInch);

// The document's paper, turned as it lies, without margins: the device draws on the whole
// sheet.
QPageLayout PaperLayoutOf(const TWexoPrintDocument& document);

// A paper by its name ("A4", "letter"), case ignored.
std::optional<QPageSize> PaperByName(const QString& name);

struct TPrintRequest {
    TPrintRange range;
    QString title;
    QString creator;
    QString printer; // a system printer by name; empty for the PDF printer
    QString pdfFile; // the PDF printer's file
};

struct TPrintResult {
    bool printed = false;
    bool cancelled = false;
    int sheets = 0;
    QString error;
};

// The sheets of the request's range into request.pdfFile (request.printer is not looked at).
TPrintResult PrintToPdf(const TWexoPrintDocument& document, const TRenderSettings& layout, bool tree,
                        const TPrintRequest& request, const TSheetRenderer& render, EngineHost& host);

// The sheets onto an open painter of the device; false when the host cancelled.
bool PrintSheets(QPainter& painter, QPagedPaintDevice& device, const std::vector<TPrintSheet>& sheets,
                 const TSheetGeometry& geometry, const TSheetRenderer& render, EngineHost& host);

} // namespace tuvo
