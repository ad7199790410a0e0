// The chart window's print and export commands.
#include "chartwindow/ChartOutputCommands.h"
#include "charts/export/ChartExport.h"
#include "charts/export/QuickWordExport.h"
#include "charts/output/EngineHost.h"
#include "charts/output/GraphOutput.h"
#include "charts/print/WexoPrintDocument.h"
#include "chartwindow/export/GraphExportForm.h"
#include "chartwindow/print/PrintDocument.h"
#include "layout/template/FramePicture.h"
#include "layout/template/RenderSettings.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "uicore/AddressOpener.h"
#include "uicore/FileDialogStart.h"
#include "uicore/PrinterBackend.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

namespace tuvo {

namespace {

// Numbers of the language texts fetched with getLNG; some of them take an error or a file name
// through arg.
constexpr int kTextCancelled = 30317;
constexpr int kTextPdfError = 30319;
constexpr int kTextPrintFailed = 30320;
constexpr int kTextOutputSaveFailed = 30321;
constexpr int kTextPrintToPdf = 30322;
constexpr int kTextWordWritten = 30330;
// Used wherever the user is not asked for a resolution; only picture files replace it with the
// value from the size dialog.
constexpr double kDefaultDpi = 96.0;

QString creatorText()
{
    return QStringLiteral("Wexo Tuvo! ") + TuvoVersion;
}

} // namespace

void TChartOutputCommands::PrintExecute()
{
    if (!m_window.shownOutput() || m_window.engineBusy())
        return;
    TRenderSettings& layout = *m_window.shownOutput()->rendersettings;
    // Margins dragged in the page view print as shown.
    const TWexoPrintDocument& document = m_window.pageDocument();
    layout.LeftMargin = document.LeftMargin();
    layout.RightMargin = document.RightMargin();
    layout.TopMargin = document.TopMargin();
    layout.BottomMargin = document.BottomMargin();
    TPrintChoice choice;
    if (!m_window.askPrintChoice(choice))
        return;
    // The output is asked for again because the window may have lost it while the print dialog was
    // open.
    if (choice.copies < 1 || !m_window.shownOutput())
        return;
    QString pdfFile;
    IPrinterBackend& backend = printerBackend();
    // Only a PDF printer needs a file name. For any other printer pdfFile stays empty, which also
    // keeps the note about a written file from appearing at the end.
    if (backend.isPdfPrinter(backend.currentPrinter())) {
        const QString filter = QStringLiteral("PDF (*.pdf)|*.pdf|");
        int filterIndex = 1;
        pdfFile =
            uiServices().getSaveFileName(m_window.outputWindow(), getLNG(kTextPrintToPdf),
                                         OutputFileStart(*m_window.shownOutput()), filter, &filterIndex);
        if (pdfFile.isEmpty())
            return;
        // The filter has a single entry, so its index is fixed at 1 whatever the dialog reports.
        pdfFile = WithFilterExtension(pdfFile, filter, 1);
    }
    const TPrintResult result = PrintPages(choice, pdfFile);
    // The outcomes are tested in this order so that a cancelled job is reported as cancelled even
    // if it also carries an error. A result with nothing set, as from a busy window, says nothing.
    if (result.cancelled)
        uiServices().messageBox(getLNG(kTextCancelled), m_window.outputWindow()->windowTitle(),
                                MB_OK | MB_ICONASTERISK);
    else if (!result.error.isEmpty())
        uiServices().showError(getLNG(kTextPrintFailed).arg(result.error));
    else if (result.printed && !pdfFile.isEmpty())
        m_window.noteWritten(pdfFile);
}

TPrintResult TChartOutputCommands::PrintPages(const TPrintChoice& choice, const QString& pdfFile)
{
    TPrintResult result;
    if (!m_window.shownOutput() || m_window.engineBusy())
        return result;
    m_window.clearSelection();
    Clearcache();
    TWaitCursor wait;
    m_printing = true;
    // Clears the mark on every return below. It runs after finish, so the mark is still set while
    // finish repaints the page view.
    const auto done = qScopeGuard([this] { m_printing = false; });
    // Counting the pages, computing what each draws and drawing it all take long on a big
    // output: the progress window with its Cancel shows before any of it starts, and the
    // work lets the windows repaint and the user cancel between pages.
    EngineHost& host = m_window.workHost();
    host.progress(0);
    host.showProgressNow();
    // Every exit from here on goes through this, so the cache is emptied, the view repainted and
    // the waiting requests released however the job ends. It returns a copy of result, which must
    // therefore be filled in before the call.
    const auto finish = [&] {
        Clearcache();
        m_window.repaintPageView();
        m_window.workDone();
        return result;
    };
    if (!host.yield()) {
        result.cancelled = true;
        return finish();
    }
    m_window.prepareAllPages();
    // Fetched only after the pages are prepared, since the windows could handle events in the
    // meantime.
    TGraphOutput* output = m_window.shownOutput();
    if (!host.yield()) {
        result.cancelled = true;
        return finish();
    }
    // The count stays at -1 while pages are still being counted. Without a final count there is no
    // last page to build the print range from, so the result goes back with nothing printed.
    if (!output || output->numpages < 0)
        return finish();
    TWexoPrintDocument& document = m_window.pageDocument();
    const bool tree = m_window.showsTree();
    // A tree is one large page cut into sheets, so its range counts sheets: 3 wide and 2 high
    // gives 6. Other charts count the pages of the output.
    const int last = tree ? document.PagesWide() * document.PagesHigh() : int(output->numpages);
    TPrintRequest request;
    request.range = RangeOf(choice, last);
    // Everything the job draws is computed before the first sheet; a tree is one page.
    const int firstPrepared = tree ? 1 : request.range.first;
    // A range that ends beyond the output is cut to its last page for the preparation.
    const int lastPrepared =
        tree ? int(output->numpages) : std::min(request.range.last, int(output->numpages));
    // Never negative: a range that starts after the last prepared page gives 0, and the loop below
    // does not run.
    const int prepared = std::max(lastPrepared - firstPrepared + 1, 0);
    // The bar is shared out by counts: 10 pages to prepare and 30 sheets to print give the
    // preparation 10 * 100 / 40 = 25 percent. The lower bound of 1 avoids a division by zero when
    // both are 0.
    const int sheets = int(PrintPageOrder(request.range).size());
    // The bar runs once over both: its share for the display lists by their page count.
    const int preparedShare = prepared * 100 / std::max(prepared + sheets, 1);
    for (int page = firstPrepared; page <= lastPrepared; ++page) {
        // With a share of 25 for 10 pages starting at page 1, page 5 shows (5 - 1) * 25 / 10 = 10
        // percent.
        host.progress((page - firstPrepared) * preparedShare / std::max(prepared, 1));
        if (!host.yield()) {
            result.cancelled = true;
            return finish();
        }
        // One page per call, so the bar moves and a cancel takes effect between pages instead of
        // after the whole range.
        m_window.prepareDisplayLists(page, page);
    }
    request.title = output->caption(1);
    request.creator = creatorText();
    IPrinterBackend& backend = printerBackend();
    // For a PDF printer the request's printer name is left unset and the file name below says
    // where the output goes.
    if (!backend.isPdfPrinter(backend.currentPrinter()))
        request.printer = backend.currentPrinter();
    request.pdfFile = pdfFile;
    // The printing stage gets the part of the bar that the preparation left over, from
    // preparedShare up to 100.
    StageProgress printingStage(host, preparedShare, 100);
    // While this runs the window counts as busy, so requests to rebuild or lay out wait until the
    // job is done with the output. The lambda fills the outer result by reference for finish to
    // return.
    m_window.runEngineWork([&] {
        result = PrintDocument(
            document, *output->rendersettings, tree, request,
            [this](QPainter& painter, int page, const QRect& visible, QPoint offset, double h, double v) {
                m_window.renderPrintedPage(painter, page, visible, offset, h, v);
            },
            printingStage);
    });
    return finish();
}

TExportResult TChartOutputCommands::SaveToFile(const QString& fileName, double dpi)
{
    TExportResult result;
    TGraphOutput* output = m_window.shownOutput();
    // The empty result has neither written nor cancelled set and no error text, so the callers
    // stay silent about it.
    if (!output || m_window.engineBusy())
        return result;
    TWaitCursor wait;
    m_printing = true;
    const auto done = qScopeGuard([this] { m_printing = false; });
    m_window.runEngineWork([&] { result = ExportToFile(*output, m_window.shownPage(), fileName, dpi); });
    // This must follow runEngineWork, not sit inside it: the build pipeline starts waiting
    // requests only once it is no longer busy.
    m_window.workDone();
    return result;
}

bool TChartOutputCommands::SaveAsPDF(const QString& fileName)
{
    const TExportResult result = SaveToFile(fileName, kDefaultDpi);
    // What the writer found goes into one message; the file was written all the same.
    if (!result.notices.isEmpty())
        uiServices().messageBox(result.notices.join(QLatin1Char('\n')), getLNG(kTextPdfError), MB_OK);
    // An error is shown only for a file that was neither written nor cancelled; a cancel is the
    // user's own choice and needs no message.
    if (!result.written && !result.cancelled && !result.error.isEmpty())
        uiServices().showError(getLNG(kTextOutputSaveFailed).arg(result.error));
    if (result.written)
        m_window.noteWritten(fileName);
    return result.written;
}

void TChartOutputCommands::SavePrintoutExecute()
{
    if (!m_window.shownOutput() || m_window.engineBusy())
        return;
    m_window.clearSelection();
    // The pages are prepared before the output is fetched, so the filter, the suggested name and
    // the size in the dialogs come from the finished output.
    m_window.prepareAllPages();
    TGraphOutput* output = m_window.shownOutput();
    if (!output)
        return;
    const QString filter = ExportFilter(*output);
    int filterIndex = 1;
    QString fileName = uiServices().getSaveFileName(m_window.outputWindow(), getLNG(3160),
                                                    OutputFileStart(*output), filter, &filterIndex);
    if (fileName.isEmpty())
        return;
    // The extension must be settled first: the writer and the format are both chosen from the file
    // name, not from the filter index.
    fileName = WithFilterExtension(fileName, filter, filterIndex);
    double dpi = kDefaultDpi;
    const TExportWriter writer = ExportWriterOf(fileName);
    if (writer == TExportWriter::Metafile || writer == TExportWriter::Unknown) {
        // Says why nothing is written.
        uiServices().messageBox(ExportToFile(*output, m_window.shownPage(), fileName, dpi).error,
                                m_window.outputWindow()->windowTitle(), MB_OK | MB_ICONASTERISK);
        return;
    }
    // Only pictures ask for a resolution. The form gets the extent in millimetres, and closing it
    // without accepting ends the export before a file is written.
    if (writer == TExportWriter::Picture) {
        TGraphExportForm size(m_window.outputWindow());
        size.widthmm = output->width;
        size.heightmm = output->height;
        size.filename = fileName;
        if (size.exec() != QDialog::Accepted)
            return;
        dpi = size.dpi;
    }
    // PDF goes through SaveAsPDF because that also shows the writer's notices and handles its own
    // errors; falling through would write the file a second time.
    if (ExportFormatOf(fileName) == TExportFormat::PDF) {
        SaveAsPDF(fileName);
        return;
    }
    const TExportResult result = SaveToFile(fileName, dpi);
    if (!result.written && !result.cancelled && !result.error.isEmpty())
        uiServices().showError(getLNG(kTextOutputSaveFailed).arg(result.error));
    else if (result.written)
        m_window.noteWritten(fileName);
}

void TChartOutputCommands::SaveToWordExecute()
{
    TGraphOutput* output = m_window.shownOutput();
    if (!output || m_window.engineBusy())
        return;
    const QString title = m_window.outputWindow()->windowTitle();
    // No file dialog here: the name is made from the window title and the file goes to the
    // personal folder.
    const QString file = QDir(PersonalFolder()).filePath(QuickWordFileName(title));
    m_window.prepareAllPages();
    // The -1 stands for the last page, so this needs the final count from the call before it.
    m_window.prepareDisplayLists(1, -1);
    const TExportResult result = SaveAsRTF(*output, file);
    // Leaves before the file is noted or opened, so neither happens for a file that was not
    // written.
    if (!result.written) {
        uiServices().showError(getLNG(kTextOutputSaveFailed).arg(result.error));
        return;
    }
    // The program's own new file opens without a question; where nothing opens it, the user
    // learns where it lies. The status bar says where it lies in any case: a viewer that
    // fails after it started says nothing.
    m_window.noteWritten(file);
    if (!OpenOwnNewFile(file))
        uiServices().messageBox(getLNG(kTextWordWritten).arg(QDir::toNativeSeparators(file)), title,
                                MB_OK | MB_ICONASTERISK);
}

} // namespace tuvo
