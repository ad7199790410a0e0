/*
 * Prints a document by laying its sheets out for the chosen printer's resolution and painting them
 * in one job. The sheet geometry feeds both the plan and the painting, so the printer is set up
 * before either. The result tells a refused start, a cancelled run and a finished job apart.
 */
#include "chartwindow/print/PrintDocument.h"

#include "charts/print/WexoPrintDocument.h"
#include "settings/Language.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace tuvo {

namespace {

constexpr int kTextPrinterNotStarted = 30875;

} // namespace

TPrintResult PrintDocument(const TWexoPrintDocument& document, const TRenderSettings& settings, bool tree,
                           const TPrintRequest& request, const TSheetRenderer& render, EngineHost& host)
{
    if (request.printer.isEmpty())
        return PrintToPdf(document, settings, tree, request, render, host);
    TPrintResult result;
    // An empty page order returns the default result before a job is opened.
    if (PrintPageOrder(request.range).empty())
        return result;
    QPrinter printer(QPrinterInfo::printerInfo(request.printer), QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(PaperLayoutOf(document));
    printer.setDocName(request.title);
    printer.setCreator(request.creator);
    const TSheetGeometry geometry = SheetGeometryFor(document, printer.resolution());
    const auto sheets = PlanSheets(document, settings, tree, request.range, geometry);
    QPainter painter;
    if (!painter.begin(&printer)) {
        result.error = getLNG(kTextPrinterNotStarted).arg(request.printer);
        return result;
    }
    if (!PrintSheets(painter, printer, sheets, geometry, render, host)) {
        printer.abort();
        result.cancelled = true;
        return result;
    }
    // Ending the painter here, not in its destructor, lets its return value decide whether the job
    // counts as printed.
    result.printed = painter.end();
    result.sheets = int(sheets.size());
    return result;
}

} // namespace tuvo
