#include "uicore/PrinterBackend.h"

#include "settings/Language.h"

#include <QPrinterInfo>

namespace tuvo {

namespace {

QList<QPageSize> pdfPageSizes()
{
    QList<QPageSize> sizes;
    for (QPageSize::PageSizeId id : {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::Letter,
                                     QPageSize::Legal, QPageSize::Tabloid})
        sizes.append(QPageSize(id));
    return sizes;
}

class SystemPrinterBackend final : public IPrinterBackend {
public:
    QStringList printerNames() const override
    {
        QStringList names = QPrinterInfo::availablePrinterNames();
        names.append(pdfPrinterName());
        return names;
    }
    QString defaultPrinter() const override
    {
        const QString name = QPrinterInfo::defaultPrinterName();
        return name.isEmpty() ? pdfPrinterName() : name;
    }
    bool isPdfPrinter(const QString& name) const override { return name == pdfPrinterName(); }
    QList<QPageSize> pageSizes(const QString& name) const override
    {
        if (isPdfPrinter(name))
            return pdfPageSizes();
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        QList<QPageSize> sizes = info.isNull() ? QList<QPageSize>() : info.supportedPageSizes();
        return sizes.isEmpty() ? pdfPageSizes() : sizes;
    }
};

std::unique_ptr<IPrinterBackend>& installed()
{
    static std::unique_ptr<IPrinterBackend> backend;
    return backend;
}

} // namespace

QString pdfPrinterName()
{
    return getLNG(30989);
}

std::unique_ptr<IPrinterBackend> makeSystemPrinterBackend()
{
    return std::make_unique<SystemPrinterBackend>();
}

IPrinterBackend& printerBackend()
{
    auto& backend = installed();
    if (!backend)
        backend = makeSystemPrinterBackend();
    return *backend;
}

void installPrinterBackend(std::unique_ptr<IPrinterBackend> backend)
{
    installed() = std::move(backend);
}

} // namespace tuvo
