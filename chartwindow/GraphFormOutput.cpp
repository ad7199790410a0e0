// The chart window's printing and file export.
#include "charts/export/ChartExport.h"
#include "charts/output/GraphOutput.h"
#include "chartwindow/GraphForm.h"
#include "chartwindow/export/GraphExportForm.h"
#include "chartwindow/preview/WexoPrintPreview.h"
#include "chartwindow/print/PrintDocument.h"
#include "chartwindow/print/PrintLayoutForm.h"
#include "layout/template/FramePicture.h"
#include "layout/template/RenderSettings.h"
#include "model/NameTexts.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "uicore/FileDialogStart.h"
#include "uicore/PrinterBackend.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace tuvo {

namespace {

constexpr int kTextCancelled = 30317;
constexpr int kTextPdfError = 30319;
constexpr int kTextPrintFailed = 30320;
constexpr int kTextSaveFailed = 30321;
constexpr int kTextPrintToPdf = 30322;
// SaveAsPDF writes at this resolution, and so does an export whose writer does not ask for a size.
constexpr double kDefaultDpi = 96.0;

QString creatorText()
{
    return QStringLiteral("Wexo Tuvo! ") + TuvoVersion;
}

// The file dialogs for an output start beside the family file, proposing the output's title.
QString outputDialogStart(const TGraphOutput& output)
{
    // The caption is turned into plain text before it becomes a file name, so the dialog proposes
    // the title without the caption's own notation.
    return FileDialogStart(FileNameFromTitle(NameToPlain(output.caption(1))));
}

} // namespace

// Runs a print from start to message: margins, print dialog, a file name if the printer is a PDF
// printer, then PrintPages for the work. PrintPages reports nothing to the user itself; the
// cancelled, failed and written cases are told apart here.
void TGraphForm::PrintExecute()
{
    if (!m_output || busy())
        return;
    // This is a reference to the output's own settings, so the margins below are stored there
    // before the dialog opens and stay stored when the user leaves the dialog without printing.
    TRenderSettings& layout = *m_output->rendersettings;
    // Margins dragged in the page view print as shown.
    layout.LeftMargin = m_document.LeftMargin();
    layout.RightMargin = m_document.RightMargin();
    layout.TopMargin = m_document.TopMargin();
    layout.BottomMargin = m_document.BottomMargin();
    TPrintChoice choice;
    {
        TPrintLayoutForm dialog(this);
        if (dialog.exec() != TPrintLayoutForm::kPrintNow)
            return;
        choice = dialog.choice();
    }
    // The dialog ran its own event loop, so the output is tested again before it is used. Fewer
    // than one copy means there is nothing to print.
    if (choice.copies < 1 || !m_output)
        return;
    QString pdfFile;
    IPrinterBackend& backend = printerBackend();
    // A PDF printer needs a target file. For another printer pdfFile stays empty, and that
    // emptiness later keeps noteWritten from being called.
    if (backend.isPdfPrinter(backend.currentPrinter())) {
        const QString filter = QStringLiteral("PDF (*.pdf)|*.pdf|");
        int filterIndex = 1;
        pdfFile = uiServices().getSaveFileName(this, getLNG(kTextPrintToPdf), outputDialogStart(*m_output),
                                               filter, &filterIndex);
        if (pdfFile.isEmpty())
            return;
        pdfFile = WithFilterExtension(pdfFile, filter, 1);
    }
    const TPrintResult result = PrintPages(choice, pdfFile);
    // The order matters: a cancelled job gets the plain notice even if it also carries an error
    // text, and the file is noted only when pages were printed without an error.
    if (result.cancelled)
        uiServices().messageBox(getLNG(kTextCancelled), windowTitle(), MB_OK | MB_ICONASTERISK);
    else if (!result.error.isEmpty())
        uiServices().showError(getLNG(kTextPrintFailed).arg(result.error));
    else if (result.printed && !pdfFile.isEmpty())
        noteWritten(pdfFile);
}

// Prepares the pages, works out the sheet range, computes the display lists and hands all of it to
// PrintDocument. It returns a default result when there is no output or other work is running, so
// a caller must look at the result's fields.
TPrintResult TGraphForm::PrintPages(const TPrintChoice& choice, const QString& pdfFile)
{
    TPrintResult result;
    if (!m_output || busy())
        return result;
    ClearSelection();
    Clearcache();
    PrepareAllPages();
    if (!m_output || m_output->numpages < 0)
        return result;
    const bool tree = IsTreeGraph();
    // A tree is cut into sheets, so its last sheet is the product of the grid: 3 sheets wide and 2
    // high make 6. Other charts count their own pages.
    const int last = tree ? m_document.PagesWide() * m_document.PagesHigh() : int(m_output->numpages);
    TPrintRequest request;
    request.range = RangeOf(choice, last);
    // Everything the job draws is computed before the first sheet; a tree is one page.
    if (tree)
        PrepareAllDisplayLists();
    else
        PrepareAllDisplayLists(request.range.first, request.range.last);
    request.title = m_output->caption(1);
    request.creator = creatorText();
    IPrinterBackend& backend = printerBackend();
    // The printer's name goes into the request only for a printer that is not a PDF printer;
    // otherwise pdfFile carries the target.
    if (!backend.isPdfPrinter(backend.currentPrinter()))
        request.printer = backend.currentPrinter();
    request.pdfFile = pdfFile;
    {
        TWaitCursor wait;
        printing = true;
        // The guard lowers the flag on each way out of the block, an exception included. The block
        // ends before the preview is redrawn below, so that redraw is not taken for printing.
        const auto done = qScopeGuard([this] { printing = false; });
        // The work captures locals by reference and fills result, so it has to be finished before
        // this block is left.
        runEngineWork([&] {
            result = PrintDocument(
                m_document, *m_output->rendersettings, tree, request,
                [this](QPainter& painter, int page, const QRect& visible, QPoint offset, double h, double v) {
                    RenderTree(painter, page, visible, offset, h, v, 1, false, false);
                },
                m_host);
        });
    }
    // The host's flag is lowered after the job so that a cancel does not carry over into later
    // work; result keeps its own cancelled field for the caller.
    m_host.cancelled = false;
    Clearcache();
    WexoPrintPreview1->viewport()->update();
    afterWork();
    return result;
}

// Writes the output, with curpage as the current page, and leaves all messages to the caller.
// SaveAsPDF and SavePrintoutExecute both go through here and read written, cancelled and error
// from the result.
TExportResult TGraphForm::SaveToFile(const QString& fileName, double dpi)
{
    TExportResult result;
    if (!m_output || busy())
        return result;
    TWaitCursor wait;
    printing = true;
    const auto done = qScopeGuard([this] { printing = false; });
    runEngineWork([&] { result = ExportToFile(*m_output, curpage, fileName, dpi); });
    m_host.cancelled = false;
    afterWork();
    return result;
}

// Returns whether the file was written. Notices do not change that answer: a file with notices is
// still noted and still gives true.
bool TGraphForm::SaveAsPDF(const QString& fileName)
{
    const TExportResult result = SaveToFile(fileName, kDefaultDpi);
    // What the writer found goes into one message; the file was written all the same.
    if (!result.notices.isEmpty())
        uiServices().messageBox(result.notices.join(QLatin1Char('\n')), getLNG(kTextPdfError), MB_OK);
    // A cancelled export, or a failure without an error text, ends silently.
    if (!result.written && !result.cancelled && !result.error.isEmpty())
        uiServices().showError(getLNG(kTextSaveFailed).arg(result.error));
    if (result.written)
        noteWritten(fileName);
    return result.written;
}

// Asks for a file name, picks the writer from its extension and, for a picture, asks for the size.
// The pages are prepared first because the filter list and the proposed name are taken from the
// output.
void TGraphForm::SavePrintoutExecute()
{
    if (!m_output || busy())
        return;
    ClearSelection();
    PrepareAllPages();
    if (!m_output)
        return;
    const QString filter = ExportFilter(*m_output);
    int filterIndex = 1;
    QString fileName =
        uiServices().getSaveFileName(this, getLNG(3160), outputDialogStart(*m_output), filter, &filterIndex);
    if (fileName.isEmpty())
        return;
    // filterIndex comes back from the dialog as the filter the user chose, and the extension
    // follows from it. This has to precede ExportWriterOf, which judges by the finished name.
    fileName = WithFilterExtension(fileName, filter, filterIndex);
    double dpi = kDefaultDpi;
    const TExportWriter writer = ExportWriterOf(fileName);
    if (writer == TExportWriter::Metafile || writer == TExportWriter::Unknown) {
        // Says why nothing is written.
        uiServices().messageBox(ExportToFile(*m_output, curpage, fileName, dpi).error, windowTitle(),
                                MB_OK | MB_ICONASTERISK);
        return;
    }
    // A picture is the one kind that asks for a resolution; the dialog starts from the output's
    // width and height. Leaving it without accepting writes nothing.
    if (writer == TExportWriter::Picture) {
        TGraphExportForm size(this);
        size.widthmm = m_output->width;
        size.heightmm = m_output->height;
        size.filename = fileName;
        if (size.exec() != QDialog::Accepted)
            return;
        dpi = size.dpi;
    }
    // SaveAsPDF shows its own messages and notes the file itself, so returning here keeps both
    // from happening twice.
    if (ExportFormatOf(fileName) == TExportFormat::PDF) {
        SaveAsPDF(fileName);
        return;
    }
    const TExportResult result = SaveToFile(fileName, dpi);
    if (!result.written && !result.cancelled && !result.error.isEmpty())
        uiServices().showError(getLNG(kTextSaveFailed).arg(result.error));
    else if (result.written)
        noteWritten(fileName);
}

} // namespace tuvo
