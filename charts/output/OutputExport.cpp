#include "charts/output/OutputExport.h"

#include "charts/output/EngineHost.h"
#include "charts/output/GraphOutput.h"
#include "layout/export/ExportText.h"
#include "layout/export/FileShadow.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/RenderSettings.h"
#include "model/FamTree.h"
#include "model/Submitter.h"
#include "platform/SafeReplaceDevice.h"
#include "platform/TextRoutines.h"
#include "settings/Language.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

namespace tuvo {

namespace {

constexpr int kTextPages = 3976; // "Pages:"
constexpr int kTextBookWithoutSVG = 31141;
// The largest page side PDF allows, in points; larger pages are drawn in a bigger unit.
constexpr double kMaxPdfPageSide = 14400;

TExportResult cancelledResult()
{
    TExportResult result;
    result.cancelled = true;
    result.error = QStringLiteral("the export was cancelled");
    return result;
}

// Streams into a temporary file beside the target and puts it in place only when all went
// well: a cancelled or failed export leaves the target as it was.
TExportResult writeWhole(TGraphOutput& output, const QString& filename,
                         const std::function<void(QIODevice&)>& body)
{
    EngineHost& host = output.host();
    host.progress(0);
    if (!host.yield())
        return cancelledResult();
    SafeReplaceDevice out(filename);
    body(out);
    host.progress(100);
    if (!host.yield()) {
        out.abandon();
        return cancelledResult();
    }
    TExportResult result;
    result.written = out.commit();
    if (!result.written)
        result.error = out.errorText();
    return result;
}

// The value of a hexadecimal digit as colour texts are read here: its place in
// "123456789ABCDEF", so "0" and any other character count 0.
int colorDigit(QChar c)
{
    static const QString digits = QStringLiteral("123456789ABCDEF");
    return int(digits.indexOf(c) + 1);
}

int colorPair(const QString& color, int at)
{
    const auto digit = [&color](int i) { return i < color.size() ? colorDigit(color[i]) : 0; };
    return 16 * digit(at) + digit(at + 1);
}

QString submitterName()
{
    const TSubmitter* submitter = FAMtree && FAMtree->SUBMitters ? FAMtree->SUBMitters->Items(0) : nullptr;
    return submitter ? submitter->Name : QString();
}

} // namespace

TExportFormat ExportFormatOf(const QString& filename)
{
    const QString extension = QFileInfo(filename).suffix().toUpper();
    if (extension == QLatin1String("PDF"))
        return TExportFormat::PDF;
    if (extension == QLatin1String("RTF"))
        return TExportFormat::RTF;
    if (extension == QLatin1String("TXT"))
        return TExportFormat::TXT;
    if (extension == QLatin1String("HTM") || extension == QLatin1String("HTML"))
        return TExportFormat::HTML;
    if (extension == QLatin1String("SVG"))
        return TExportFormat::SVG;
    return TExportFormat::None;
}

bool OutputOffersFormat(const TGraphOutput& output, TExportFormat format)
{
    switch (format) {
    case TExportFormat::PDF:
    case TExportFormat::HTML:
        return true;
    case TExportFormat::RTF:
    case TExportFormat::TXT:
        return output.OffersRTF();
    case TExportFormat::SVG:
        return output.OffersSVG();
    case TExportFormat::None:
        break;
    }
    return false;
}

QString FormatRefusal(TGraphOutput& output, const QString& filename)
{
    // Its sections would write several drawings into one file.
    if (output.BookSections() && ExportFormatOf(filename) == TExportFormat::SVG)
        return getLNG(kTextBookWithoutSVG);
    return QStringLiteral("this output cannot be saved as ") + QFileInfo(filename).suffix();
}

int MmToTwips(double mm)
{
    return int(RoundHalfEven(mm * (1440.0 / 25.4)));
}

void PrepareAllPages(TGraphOutput& output)
{
    if (output.numpages < 0)
        output.PreparePage(INT_MAX);
}

TExportResult SaveAsPDF(TGraphOutput& output, const QString& filename)
{
    EngineHost& host = output.host();
    TExportResult result;
    TPrintPDF pdf;
    pdf.FileName = filename;
    pdf.DocumentInformation.Title = output.caption(1);
    pdf.DocumentInformation.Creator = QStringLiteral("Wexo Tuvo! ") + TuvoVersion;
    pdf.DocumentInformation.Author = submitterName();
    const double pageWidth = output.width / 25.4 * 72;
    const double pageHeight = output.height / 25.4 * 72;
    pdf.PageWidth = float(pageWidth);
    pdf.PageHeight = float(pageHeight);
    if (pageWidth > kMaxPdfPageSide || pageHeight > kMaxPdfPageSide)
        pdf.PageUserUnit = float(std::trunc(std::max(pageWidth, pageHeight) / kMaxPdfPageSide) + 1);
    const QStringList fonts = output.EnumFontNames(true);
    pdf.FontsList = fonts;
    if (!pdf.BeginDoc()) {
        result.error = pdf.errorText();
        return result;
    }
    // The writer puts nothing in place until EndDoc: leaving early leaves no file.
    const int pages = std::max(1, int(output.numpages));
    for (int page = 1; page <= pages; ++page) {
        host.progress((page - 1) * 100 / pages);
        host.status(getLNG(kTextPages) + QLatin1Char(' ') + QString::number(page));
        if (!host.yield())
            return cancelledResult();
        if (page > 1)
            pdf.NewPage();
        output.destpage = page;
        output.RenderPDF(pdf, fonts);
    }
    host.progress(100);
    // A cancel while the last page was drawn counts as well: the page may be cut short.
    if (!host.yield())
        return cancelledResult();
    result.written = pdf.EndDoc();
    if (!result.written)
        result.error = pdf.errorText();
    result.notices = pdf.ErrorList;
    return result;
}

TExportResult SaveAsRTF(TGraphOutput& output, const QString& filename)
{
    return writeWhole(output, filename, [&output](QIODevice& out) {
        const QStringList fonts = output.EnumFontNames(false);
        const QStringList colors = output.EnumColors();
        const TRenderSettings& layout = *output.rendersettings;
        out.write("{\\rtf1\\ansi\\deff0");
        out.write("{\\fonttbl");
        for (qsizetype i = 0; i < fonts.size(); ++i) {
            out.write("{\\f" + QByteArray::number(i) + "\\fnil ");
            // Braces in a name would end the table early.
            writestringRTF(out, fonts[i]);
            out.write(";}");
        }
        out.write("}\r\n");
        // The empty first entry is the default colour: colour k of the list is number k + 1.
        out.write("{\\colortbl;");
        for (const QString& color : colors)
            out.write("\\red" + QByteArray::number(colorPair(color, 0)) + "\\green"
                      + QByteArray::number(colorPair(color, 2)) + "\\blue"
                      + QByteArray::number(colorPair(color, 4)) + ";");
        out.write("}\r\n");
        // The top margin is doubled to leave room for the header.
        out.write("\\paperw" + QByteArray::number(MmToTwips(output.width)) + "\\paperh"
                  + QByteArray::number(MmToTwips(output.height)) + "\\margl"
                  + QByteArray::number(MmToTwips(layout.LeftMargin)) + "\\margr"
                  + QByteArray::number(MmToTwips(layout.RightMargin)) + "\\margt"
                  + QByteArray::number(MmToTwips(2 * layout.TopMargin)) + "\\headery"
                  + QByteArray::number(MmToTwips(layout.TopMargin)) + "\\margb"
                  + QByteArray::number(MmToTwips(layout.BottomMargin)) + "\\footery"
                  + QByteArray::number(MmToTwips(layout.BottomMargin)));
        out.write("\\deftab1000");
        output.RenderRTF(out, fonts, colors);
        out.write("}");
    });
}

TExportResult SaveAsHTML(TGraphOutput& output, const QString& filename)
{
    return writeWhole(output, filename, [&output](QIODevice& out) {
        out.write("<?xml version=\"1.0\" encoding=\"utf-8\" ?>");
        out.write("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                  "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">");
        out.write("<html><head>");
        out.write("<title>" + EncodeHTMLentities(output.caption(0)) + "</title>");
        out.write("</head><body>");
        output.RenderHTML(out);
        out.write("</body></html>");
    });
}

TExportResult SaveAsSVG(TGraphOutput& output, const QString& filename)
{
    return writeWhole(output, filename, [&output](QIODevice& out) { output.RenderSVG(out); });
}

TExportResult SaveAsTXT(TGraphOutput& output, const QString& filename)
{
    return writeWhole(output, filename, [&output](QIODevice& out) { output.RenderTXT(out); });
}

TExportResult SaveOutput(TGraphOutput& output, const QString& filename)
{
    const TExportFormat format = ExportFormatOf(filename);
    if (!OutputOffersFormat(output, format)) {
        TExportResult result;
        result.error = FormatRefusal(output, filename);
        return result;
    }
    const auto save = [&]() -> TExportResult {
        switch (format) {
        case TExportFormat::PDF:
            return SaveAsPDF(output, filename);
        case TExportFormat::RTF:
            return SaveAsRTF(output, filename);
        case TExportFormat::TXT:
            return SaveAsTXT(output, filename);
        case TExportFormat::HTML:
            return SaveAsHTML(output, filename);
        case TExportFormat::SVG:
            return SaveAsSVG(output, filename);
        case TExportFormat::None:
            break;
        }
        return {};
    };
    TExportResult result = save();
    // The shadows' drawing memory is kept from box to box, not from file to file.
    ReleaseFileShadowMemory();
    return result;
}

} // namespace tuvo
