#include "charts/print/ChartPrinter.h"

#include "charts/output/EngineHost.h"
#include "charts/print/ChartPages.h"
#include "charts/print/WexoPrintDocument.h"
#include "layout/template/RenderSettings.h"
#include "platform/SafeReplace.h"
#include "settings/Language.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace tuvo {

namespace {

// High enough for sharp pictures, low enough that a poster's pixel numbers stay small.
constexpr int kPdfResolution = 600;
constexpr int kTextPdfNotStarted = 30876;

} // namespace

QPageLayout PaperLayoutOf(const TWexoPrintDocument& document)
{
    const bool landscape = document.PaperWidth > document.PaperHeight;
    const QSizeF portrait = landscape ? QSizeF(document.PaperHeight, document.PaperWidth)
                                      : QSizeF(document.PaperWidth, document.PaperHeight);
    const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

std::optional<QPageSize> PaperByName(const QString& name)
{
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const QPageSize size{QPageSize::PageSizeId(id)};
        if (size.isValid() && size.key().compare(name, Qt::CaseInsensitive) == 0)
            return size;
    }
    return std::nullopt;
}

TSheetGeometry SheetGeometryFor(const TWexoPrintDocument& document, int dotsPerInch)
{
    TSheetGeometry g;
    g.horzdpmm = g.vertdpmm = dotsPerInch / 25.4;
    g.pageWidth = int(std::lround(document.PaperWidth * g.horzdpmm));
    g.pageHeight = int(std::lround(document.PaperHeight * g.vertdpmm));
    g.leftMargin = document.LeftMargin();
    g.topMargin = document.TopMargin();
    g.printWidth = document.PrintWidth();
    g.printHeight = document.PrintHeight();
    return g;
}

std::vector<TPrintSheet> PlanSheets(const TWexoPrintDocument& document, const TRenderSettings& layout,
                                    bool tree, const TPrintRange& range, const TSheetGeometry& geometry)
{
    std::vector<TPrintSheet> sheets;
    const double x1 = PageStartX(document, layout, tree, 1);
    const double y1 = PageStartY(document, layout, tree, 1);
    for (int page : PrintPageOrder(range)) {
        TPrintSheet sheet;
        sheet.page = page;
        sheet.renderPage = tree ? 1 : page;
        sheet.placement = PlaceSheet(geometry, PageStartX(document, layout, tree, page),
                                     PageStartY(document, layout, tree, page), x1, y1);
        if (tree) {
            // A tree smaller than a sheet is printed in its middle, as the preview shows it.
            const QPoint shift(int(std::lround(document.ContentShiftX() * geometry.horzdpmm)),
                               int(std::lround(document.ContentShiftY() * geometry.vertdpmm)));
            sheet.placement.offset += shift;
            sheet.placement.visible.translate(-shift);
        }
        sheets.push_back(sheet);
    }
    return sheets;
}

bool PrintSheets(QPainter& painter, QPagedPaintDevice& device, const std::vector<TPrintSheet>& sheets,
                 const TSheetGeometry& geometry, const TSheetRenderer& render, EngineHost& host)
{
    const int count = int(sheets.size());
    for (int i = 0; i < count; ++i) {
        const TPrintSheet& sheet = sheets[std::size_t(i)];
        host.progress(i * 100 / std::max(count, 1));
        if (!host.yield())
            return false;
        if (i > 0)
            device.newPage();
        painter.save();
        painter.setClipRect(sheet.placement.clip);
        render(painter, sheet.renderPage, sheet.placement.visible, sheet.placement.offset, geometry.horzdpmm,
               geometry.vertdpmm);
        painter.restore();
    }
    host.progress(100);
    return host.yield();
}

TPrintResult PrintToPdf(const TWexoPrintDocument& document, const TRenderSettings& settings, bool tree,
                        const TPrintRequest& request, const TSheetRenderer& render, EngineHost& host)
{
    TPrintResult result;
    if (PrintPageOrder(request.range).empty())
        return result;
    // Into memory first: the file appears, or replaces an earlier one, only once the last
    // sheet is done.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool completed = false;
    {
        // The PDF printer stands in for a paper printer, so it draws through Qt's paged
        // device (QPdfWriter) by the very painting a system printer and the preview get:
        // sheets of the chosen paper, margins, poster tiling with overlap, copies and
        // collation, and shadows made for the device's resolution. The export ("save as
        // PDF") is the file format instead: one page of the chart's own size, written by the
        // program's own PDF writer with its document information, fonts and shadow images.
        // Two engines thus draw one chart; the command-line test of both PDFs keeps their
        // texts, faces and shadows alike.
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(PaperLayoutOf(document));
        writer.setTitle(request.title);
        writer.setCreator(request.creator);
        const TSheetGeometry geometry = SheetGeometryFor(document, kPdfResolution);
        const auto sheets = PlanSheets(document, settings, tree, request.range, geometry);
        QPainter painter;
        if (!painter.begin(&writer)) {
            result.error = getLNG(kTextPdfNotStarted);
            return result;
        }
        completed = PrintSheets(painter, writer, sheets, geometry, render, host);
        painter.end();
        result.sheets = int(sheets.size());
    }
    if (!completed) {
        result.cancelled = true;
        return result;
    }
    result.printed = SafeReplace::writeFile(request.pdfFile, bytes, {}, &result.error);
    return result;
}

} // namespace tuvo
