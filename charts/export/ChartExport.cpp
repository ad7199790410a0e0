/*
 * Sends an output to the document or picture writer that its file name calls for, and turns every
 * other name into an error text without touching the file.
 */
#include "charts/export/ChartExport.h"

#include "charts/export/PictureExport.h"
#include "charts/output/GraphOutput.h"
#include "settings/FileFilters.h"
#include "settings/Language.h"

#include <QFileInfo>

namespace tuvo {

namespace {

constexpr int kTextNoMetafiles = 30315;
constexpr int kTextUnknownExtension = 30316;

} // namespace

TExportWriter ExportWriterOf(const QString& filename)
{
    // Document formats are asked first, so an extension known to both lists would go to the
    // document writer.
    if (ExportFormatOf(filename) != TExportFormat::None)
        return TExportWriter::Document;
    if (PictureFormatOf(filename) != TPictureFormat::None)
        return TExportWriter::Picture;
    const QString extension = QFileInfo(filename).suffix().toUpper();
    // Metafiles are told apart from unknown extensions only so that ExportToFile can give them a
    // message of their own.
    if (extension == QLatin1String("EMF") || extension == QLatin1String("WMF"))
        return TExportWriter::Metafile;
    return TExportWriter::Unknown;
}

QString ExportFilter(const TGraphOutput& output)
{
    return BuildGraphStoreFilter(output.OffersRTF());
}

// Page and dpi matter to pictures alone; a document is saved without them.
TExportResult ExportToFile(TGraphOutput& output, int page, const QString& filename, double dpi)
{
    TExportResult result;
    switch (ExportWriterOf(filename)) {
    case TExportWriter::Document:
        return SaveOutput(output, filename);
    case TExportWriter::Picture: {
        const TPictureResult picture = SavePicture(output, page, filename, dpi);
        result.written = picture.written;
        result.error = picture.error;
        return result;
    }
    case TExportWriter::Metafile:
        result.error = getLNG(kTextNoMetafiles);
        return result;
    case TExportWriter::Unknown:
        break;
    }
    // Only Unknown gets here, and the message names the file without its folder.
    result.error = getLNG(kTextUnknownExtension).arg(QFileInfo(filename).fileName());
    return result;
}

} // namespace tuvo
