#pragma once

#include "charts/output/OutputExport.h"
#include "charts/print/ChartPrinter.h"
#include "charts/print/PrintPlan.h"

#include <functional>

class QPainter;
class QPoint;
class QRect;
class QString;
class QWidget;

namespace tuvo {

class EngineHost;
class TGraphOutput;
class TWexoPrintDocument;

// What the print and export commands need of the chart window they act for.
class ChartOutputHost {
public:
    virtual ~ChartOutputHost() = default;
    // The window the dialogs open over and whose title the messages carry.
    virtual QWidget* outputWindow() = 0;
    // The window's output, nullptr while it has none; it can change during a dialog.
    virtual TGraphOutput* shownOutput() const = 0;
    // True while the engine works for the window (nothing may start then).
    virtual bool engineBusy() const = 0;
    virtual TWexoPrintDocument& pageDocument() = 0;
    // The print dialog over the window; false when it was closed without printing.
    virtual bool askPrintChoice(TPrintChoice& choice) = 0;
    virtual int shownPage() const = 0;
    virtual bool showsTree() const = 0;
    // The selection let go, every page prepared, the display lists of pages first to last
    // computed (last -1: to the end).
    virtual void clearSelection() = 0;
    virtual void prepareAllPages() = 0;
    virtual void prepareDisplayLists(int first, int last) = 0;
    // Draws a page as printed: no selection, shadows as they are.
    virtual void renderPrintedPage(QPainter& painter, int page, const QRect& visible, QPoint offset,
                                   double horzdpmm, double vertdpmm) = 0;
    // Runs the engine's work with the window marked busy, through the window's engine host;
    // workDone() forgets a cancel and lets the window go on (queued builds, the page view).
    virtual void runEngineWork(const std::function<void()>& work) = 0;
    virtual EngineHost& workHost() = 0;
    virtual void workDone() = 0;
    virtual void repaintPageView() = 0;
    // Says in the window that the file was written.
    virtual void noteWritten(const QString& file) = 0;
};

// The chart window's print and export commands: the print dialog and the pages it asks for,
// the save dialog and the writer of the chosen file's kind. The commands know whether they
// are printing (the window then leaves its idle page preparation alone).
class TChartOutputCommands {
public:
    explicit TChartOutputCommands(ChartOutputHost& window) : m_window(window) {}

    // The print dialog, then the pages it asks for on the current printer.
    void PrintExecute();
    // The save dialog, then the writer of the chosen file's extension.
    void SavePrintoutExecute();
    // The output as a PDF file; true when written to the end.
    bool SaveAsPDF(const QString& fileName);
    // Prints what the dialog chose; the PDF printer writes pdfFile.
    TPrintResult PrintPages(const TPrintChoice& choice, const QString& pdfFile);
    // Writes the output by the file's extension; pictures at the resolution.
    TExportResult SaveToFile(const QString& fileName, double dpi);
    // Writes the output as a Word (RTF) file into the personal folder and opens it.
    void SaveToWordExecute();

    // True while pages are printed or a file is written.
    bool printing() const { return m_printing; }

private:
    ChartOutputHost& m_window;
    bool m_printing = false;
};

} // namespace tuvo
