#pragma once

#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>

class QPrinter;

#include <memory>
#include <optional>

// The border the PDF printer leaves on every side, in mm.
inline constexpr double kPdfPrinterBorderMm = 25.4 / 6;

// The paper of the printer in force in its current orientation, and its unprintable border
// on each side, in millimetres.
struct TPrinterPaper {
    double width = 210.0;
    double height = 297.0;
    double minLeft = 0, minTop = 0, minRight = 0, minBottom = 0;
};

// The printers the chart windows offer: the system's printers and, always last, a
// virtual printer that writes a PDF file, so that paper size and orientation can be chosen
// on a machine without any printer.
namespace tuvo {

class IPrinterBackend {
public:
    virtual ~IPrinterBackend() = default;
    // Every printer by name, the PDF printer last.
    virtual QStringList printerNames() const = 0;
    // The system's default printer, else the PDF printer.
    virtual QString defaultPrinter() const = 0;
    virtual bool isPdfPrinter(const QString& name) const = 0;
    // The paper sizes a printer offers (the PDF printer: the common ISO and US sizes).
    virtual QList<QPageSize> pageSizes(const QString& name) const = 0;

    // The printer every chart window lays out for, like the program's one printer object.
    // None only when the machine offers no printer at all: then the windows lay out on A4
    // and never turn the paper.
    virtual std::optional<TPrinterPaper> currentPaper() const = 0;
    // 1 portrait, 2 landscape; 1 without a printer.
    virtual int orientation() const = 0;
    // Turns the printer's paper; nothing without a printer. Shared by every window.
    virtual void setOrientation(int orient) = 0;

    // The printer the windows lay out for; selecting another one takes that printer's own
    // paper and orientation. False when it cannot be selected (the previous one stays).
    virtual QString currentPrinter() const { return defaultPrinter(); }
    virtual bool selectPrinter(const QString& name) { return name == currentPrinter(); }
    // The paper of the current printer; setting it keeps the orientation.
    virtual QPageSize pageSize() const { return QPageSize(QPageSize::A4); }
    virtual void setPageSize(const QPageSize& size) { (void)size; }
    // The system printer object for the printer's own set-up dialog (none for stand-ins).
    virtual QPrinter* qprinter() { return nullptr; }
};

// The name of the PDF printer in the program's language.
QString pdfPrinterName();

// The system's printers through Qt.
std::unique_ptr<IPrinterBackend> makeSystemPrinterBackend();

IPrinterBackend& printerBackend();
// Replaces the backend (tests); nullptr puts the system's back.
void installPrinterBackend(std::unique_ptr<IPrinterBackend> backend);

} // namespace tuvo
