#include "uicore/PrinterBackend.h"

#include "settings/Language.h"

#include <QPageLayout>
#include <QPrinter>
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

    std::optional<TPrinterPaper> currentPaper() const override
    {
        QPageLayout layout = printer().pageLayout();
        layout.setUnits(QPageLayout::Millimeter);
        const QRectF full = layout.fullRect();
        TPrinterPaper paper;
        paper.width = full.width();
        paper.height = full.height();
        // A real printer keeps its driver's border. The PDF printer keeps the border nearly
        // every printer can print within (a sixth of an inch), so that a PDF printed later
        // on paper loses nothing at its edges.
        if (isPdfPrinter(m_name)) {
            paper.minLeft = paper.minTop = paper.minRight = paper.minBottom = kPdfPrinterBorderMm;
        } else {
            QMarginsF minima = layout.minimumMargins();
            if (layout.orientation() == QPageLayout::Landscape)
                minima = QMarginsF(minima.top(), minima.right(), minima.bottom(), minima.left());
            paper.minLeft = minima.left();
            paper.minTop = minima.top();
            paper.minRight = minima.right();
            paper.minBottom = minima.bottom();
        }
        return paper;
    }
    int orientation() const override
    {
        return printer().pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    }
    void setOrientation(int orient) override
    {
        printer().setPageOrientation(orient == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    QString currentPrinter() const override
    {
        printer();
        return m_name;
    }
    bool selectPrinter(const QString& name) override
    {
        if (name == currentPrinter())
            return true;
        if (!printerNames().contains(name))
            return false;
        auto made = makePrinter(name);
        if (!made->isValid())
            return false;
        m_name = name;
        m_printer = std::move(made);
        return true;
    }
    QPageSize pageSize() const override { return printer().pageLayout().pageSize(); }
    void setPageSize(const QPageSize& size) override { printer().setPageSize(size); }
    QPrinter* qprinter() override { return &printer(); }

private:
    // The default printer, made when first asked for: in full-page mode, so that the page
    // is the whole sheet and the driver's border comes from its minimum margins.
    QPrinter& printer() const
    {
        if (!m_printer) {
            m_name = defaultPrinter();
            m_printer = makePrinter(m_name);
        }
        return *m_printer;
    }
    std::unique_ptr<QPrinter> makePrinter(const QString& name) const
    {
        std::unique_ptr<QPrinter> made;
        if (isPdfPrinter(name)) {
            made = std::make_unique<QPrinter>(QPrinter::HighResolution);
            made->setOutputFormat(QPrinter::PdfFormat);
            made->setPageSize(QPageSize(QPageSize::A4));
        } else {
            made = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
        }
        made->setFullPage(true);
        return made;
    }

    mutable QString m_name;
    mutable std::unique_ptr<QPrinter> m_printer;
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
