#pragma once

#include "layout/pdf/PrintPDF.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

// Shared helpers of the PDF writer tests: sample documents, reading files back, and the
// PDF tools of the machine.
namespace tuvo {
class FontService;
}

namespace tuvo::test {

QByteArray readAll(const QString& path);

// A test that writes its files into a fresh folder named after its suite.
class PdfFileTest : public TuvoTest {
protected:
    void SetUp() override;
    QString path(const QString& name) const { return folder + QLatin1Char('/') + name; }

    QString folder;
};


// Writes a document: the writer gets file name, page size and fonts, then draw() runs
// between BeginDoc and EndDoc. Returns the file's bytes (empty when writing failed).
QByteArray writeDocument(const QString& path, bool compress, const std::function<void(TPrintPDF&)>& draw);

// An uncompressed document written with fonts of its own; returns the file, the writer's
// messages in *errors.
QByteArray writeWithFonts(FontService& fonts, const QString& path, QStringList* errors,
                          const std::function<void(TPrintPDF&)>& draw);

// The first page rendered by pdftoppm at 72 dpi in grey (one pixel per point); null when it
// could not be rendered. prefix names the image file without its extension.
QImage renderFirstPage(const QString& path, const QString& prefix);

// The content of the page streams (uncompressed documents only), in file order.
QList<QByteArray> pageContents(const QByteArray& file);

// Checks the cross-reference table: every entry 20 bytes and pointing at its object,
// startxref pointing at "xref". Returns an empty text when all is well.
QString xrefProblems(const QByteArray& file);

// qpdf finds no fault, mupdf renders every page without a word on stderr, and pdftotext
// reads back the words.
void expectReadable(const QString& path, const QStringList& words);

// Two pages that use every kind of content the writer has.
void drawSampler(TPrintPDF& pdf);

} // namespace tuvo::test
