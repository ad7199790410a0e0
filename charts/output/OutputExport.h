#pragma once

#include <QString>
#include <QStringList>

// Writes an output to a file: the envelope of each format (header, tables, page set-up,
// trailer) around the body the output renders. Every file is written through a temporary
// file: a cancelled or failed export leaves no file, and an earlier file of that name as
// it was. Progress and cancelling go through the output's engine host.
namespace tuvo {

class TGraphOutput;

enum class TExportFormat { None, PDF, RTF, TXT, HTML, SVG };

// The format a file name asks for by its extension, case ignored; None for any other.
TExportFormat ExportFormatOf(const QString& filename);
// Text and RTF come with outputs that offer RTF (lists and reports), SVG with the others.
bool OutputOffersFormat(const TGraphOutput& output, TExportFormat format);

struct TExportResult {
    bool written = false;
    bool cancelled = false;
    QString error;       // why nothing was written
    QStringList notices; // what the PDF writer found while writing; the file was written
};

// Lays out every page that is not laid out yet.
void PrepareAllPages(TGraphOutput& output);

TExportResult SaveAsPDF(TGraphOutput& output, const QString& filename);
TExportResult SaveAsRTF(TGraphOutput& output, const QString& filename);
TExportResult SaveAsHTML(TGraphOutput& output, const QString& filename);
TExportResult SaveAsSVG(TGraphOutput& output, const QString& filename);
TExportResult SaveAsTXT(TGraphOutput& output, const QString& filename);
// Why the output cannot be saved under the file name's format.
QString FormatRefusal(TGraphOutput& output, const QString& filename);
// The writer of the file name's format; an error for a format the output does not offer.
TExportResult SaveOutput(TGraphOutput& output, const QString& filename);

// Millimetres in twips (1/1440 inch), rounded.
int MmToTwips(double mm);

} // namespace tuvo
