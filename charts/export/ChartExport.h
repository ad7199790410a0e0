#pragma once

#include "charts/output/OutputExport.h"
#include "settings/FileFilters.h"

#include <QString>

// Saving a chart window's output to a file: the writer chosen by the file's extension alone
// (case ignored) and the save dialog's filter; WithFilterExtension adds the extension to a
// bare name.
namespace tuvo {

class TGraphOutput;

enum class TExportWriter {
    Document, // PDF, RTF, text, XHTML, SVG
    Picture,  // BMP, JPEG, TGA, GIF: they ask for a resolution
    Metafile, // EMF, WMF: not written here
    Unknown,
};

TExportWriter ExportWriterOf(const QString& filename);

// The save dialog's filter for the output, in the program's "text|masks|" form. No
// metafile entry: SVG and PDF are the scalable formats here.
QString ExportFilter(const TGraphOutput& output);

// Writes the output under the name: documents through their envelopes, pictures of page
// at the resolution. Metafiles and unknown extensions write nothing and say why.
TExportResult ExportToFile(TGraphOutput& output, int page, const QString& filename, double dpi);

} // namespace tuvo
