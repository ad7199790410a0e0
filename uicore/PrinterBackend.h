#pragma once

#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <memory>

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
};

// The name of the PDF printer in the program's language.
QString pdfPrinterName();

// The system's printers through Qt.
std::unique_ptr<IPrinterBackend> makeSystemPrinterBackend();

IPrinterBackend& printerBackend();
// Replaces the backend (tests); nullptr puts the system's back.
void installPrinterBackend(std::unique_ptr<IPrinterBackend> backend);

} // namespace tuvo
