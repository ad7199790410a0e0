#include "tests/layout/pdf/PdfTestSupport.h"

#include "layout/pdf/ShadowFuncs.h"
#include "tests/layout/fonts/FontTestSupport.h"

#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

namespace tuvo::test {

namespace {

// Every PDF test measures with the test fonts.
const bool fontsResetRegistered = addGlobalReset(&installTestFontService);

} // namespace

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void PdfFileTest::SetUp()
{
    TuvoTest::SetUp();
    folder =
        freshFolder(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_suite()->name()));
}

QByteArray writeDocument(const QString& path, bool compress, const std::function<void(TPrintPDF&)>& draw)
{
    TPrintPDF pdf;
    pdf.FileName = path;
    pdf.Compress = compress;
    pdf.PageWidth = 595.2756f; // A4
    pdf.PageHeight = 841.8898f;
    pdf.FontsList = {QStringLiteral("Arial"), QStringLiteral("Times New Roman-Bold"),
                     QStringLiteral("Courier New-Italic")};
    if (!pdf.BeginDoc()) {
        ADD_FAILURE() << pdf.errorText().toStdString();
        return {};
    }
    draw(pdf);
    if (!pdf.EndDoc()) {
        ADD_FAILURE() << pdf.errorText().toStdString();
        return {};
    }
    return readAll(path);
}

QByteArray writeWithFonts(FontService& fonts, const QString& path, QStringList* errors,
                          const std::function<void(TPrintPDF&)>& draw)
{
    TPrintPDF pdf;
    pdf.FileName = path;
    pdf.Compress = false;
    pdf.Fonts = &fonts;
    if (!pdf.BeginDoc())
        return {};
    draw(pdf);
    if (!pdf.EndDoc())
        return {};
    *errors = pdf.ErrorList;
    return readAll(path);
}

QImage renderFirstPage(const QString& path, const QString& prefix)
{
    const ProgramRun render = runProgram(QStringLiteral("pdftoppm"),
                                         {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                                          QStringLiteral("-singlefile"), path, prefix});
    EXPECT_EQ(render.exitCode, 0) << render.err.toStdString();
    return QImage(prefix + QStringLiteral(".pgm"));
}

QList<QByteArray> pageContents(const QByteArray& file)
{
    // Page streams are the ones whose length is an indirect object.
    QList<QByteArray> pages;
    const QByteArray marker = " 0 R\r\n>>\r\nstream\r\n";
    qsizetype at = 0;
    while ((at = file.indexOf(marker, at)) >= 0) {
        const qsizetype start = at + marker.size();
        const qsizetype end = file.indexOf("endstream\r\nendobj", start);
        pages.append(file.mid(start, end - start));
        at = end;
    }
    return pages;
}

QString xrefProblems(const QByteArray& file)
{
    const qsizetype startxref = file.lastIndexOf("startxref\r\n");
    if (startxref < 0 || !file.endsWith("%%EOF\r\n"))
        return QStringLiteral("no trailer");
    const qsizetype xref = file.mid(startxref + 11).split('\r').first().toLongLong();
    if (!file.mid(xref).startsWith("xref\r\n0 "))
        return QStringLiteral("startxref does not point at xref");
    qsizetype at = xref + 8;
    const qsizetype lineEnd = file.indexOf("\r\n", at);
    const int count = file.mid(at, lineEnd - at).toInt();
    at = lineEnd + 2;
    if (file.mid(at, 20) != "0000000000 65535 f\r\n")
        return QStringLiteral("bad free entry");
    for (int k = 1; k < count; ++k) {
        const QByteArray entry = file.mid(at + qsizetype(k) * 20, 20);
        if (entry.size() != 20 || !entry.endsWith(" 00000 n\r\n"))
            return QStringLiteral("bad entry %1").arg(k);
        const qsizetype offset = entry.left(10).toLongLong();
        if (!file.mid(offset).startsWith(QByteArray::number(k) + ' '))
            return QStringLiteral("entry %1 does not point at its object").arg(k);
    }
    if (!file.mid(at + qsizetype(count) * 20).startsWith("trailer\r\n<< /Size " + QByteArray::number(count)))
        return QStringLiteral("bad trailer");
    return {};
}

namespace {

// A photograph stand-in: a small colour ramp.
TBitmap32 rampBitmap()
{
    TBitmap32 bitmap(24, 16);
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            std::uint8_t* p = bitmap.row(y) + x * 4;
            p[0] = std::uint8_t(y * 16);
            p[1] = std::uint8_t(128);
            p[2] = std::uint8_t(x * 10);
            p[3] = 255;
        }
    }
    return bitmap;
}

// A frame drawn in pure red, green and blue, with a transparent middle.
void drawFrameArt(QPainter& painter, const QRectF& r)
{
    const qreal bw = r.width() / 6;
    painter.fillRect(QRectF(r.left(), r.top(), r.width(), bw), QColor(255, 0, 0));
    painter.fillRect(QRectF(r.left(), r.bottom() - bw, r.width(), bw), QColor(0, 0, 255));
    painter.fillRect(QRectF(r.left(), r.top() + bw, bw, r.height() - 2 * bw), QColor(0, 255, 0));
    painter.fillRect(QRectF(r.right() - bw, r.top() + bw, bw, r.height() - 2 * bw), QColor(0, 255, 0));
}

// The shadow of a box of w by h pixels: the grey picture for DrawMaskedRectangle and the
// margin in pixels by which it reaches beyond the box.
TGrayBitmap8 boxShadow(int w, int h, float radius, int* margin)
{
    TBitmap32 mask(w, h);
    mask.fill(0x000000);
    *margin = 2 * int(radius + 1);
    TBitmap32 shadow = CreateShadowRGBA(w, h, *margin, mask, radius);
    ChannelInvertAlpha(shadow); // the grey picture is dark where the shadow is opaque
    return ChannelCopyAlphaToGrayscale8bit(shadow);
}

} // namespace

// What mutool says on stderr beyond its progress lines ("page <file> <n>") and the note
// that this build of it has no colour management, which it prints for every file.
static QString mutoolComplaints(const QByteArray& err)
{
    QStringList complaints;
    for (const QString& line : QString::fromUtf8(err).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("page "))
            || line == QLatin1String("warning: ICC support is not available"))
            continue;
        complaints.append(line);
    }
    return complaints.join(QLatin1Char('\n'));
}

// qpdf finds no fault, mupdf renders every page without a word on stderr, and
// pdftotext reads back the words.
void expectReadable(const QString& path, const QStringList& words)
{
    const test::ProgramRun check = test::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_TRUE(check.out.contains("No syntax or stream encoding errors found")) << check.out.toStdString();
    EXPECT_FALSE(check.out.contains("WARNING")) << check.out.toStdString();

    const test::ProgramRun draw =
        test::runProgram(QStringLiteral("mutool"),
                      {QStringLiteral("draw"), QStringLiteral("-o"), QStringLiteral("/dev/null"), path});
    EXPECT_EQ(draw.exitCode, 0) << draw.err.toStdString();
    EXPECT_EQ(mutoolComplaints(draw.err), QString()) << "mutool: " << draw.err.toStdString();

    const test::ProgramRun text =
        test::runProgram(QStringLiteral("pdftotext"),
                      {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_EQ(text.err, QByteArray()) << "pdftotext: " << text.err.toStdString();
    const QString read = QString::fromUtf8(text.out);
    for (const QString& word : words)
        EXPECT_TRUE(read.contains(word)) << word.toStdString() << " not in: " << read.toStdString();
}

void drawSampler(TPrintPDF& pdf)
{
    pdf.DocumentInformation.Title = QStringLiteral("Sampler (all kinds)");
    pdf.DocumentInformation.Author = QStringLiteral("Jürgen Müller");
    pdf.DocumentInformation.Producer = QStringLiteral("tuvo");

    // Page 1: lines, curves, circles, rectangles, gradients and text.
    pdf.LineWidth = 2;
    pdf.DrawLine(50, 50, 545, 50, 0x00000080);
    pdf.DrawArc(50, 100, 250, 100, 100, 60, 200, 140, 0x00008000);
    pdf.DrawCircle(400, 100, 40, 0x00800000);
    pdf.DrawRectangle(50, 160, 250, 220, 0x00000000, clNone);
    pdf.DrawRectangle(300, 160, 500, 220, clNone, 0x0080C0FF);
    pdf.LineWidth = 0.5f;
    pdf.DrawRectangle(50, 240, 250, 300, 0x00FF0000, 0x00E0E0E0);
    pdf.DrawGradient(300, 240, 500, 300, 0x00FFFFFF, 0x00FF8000, 0);
    pdf.DrawGradient(50, 320, 250, 380, 0x00FFFFFF, 0x00FF8000, 90);
    pdf.DrawGradient(300, 320, 500, 380, 0x000000FF, 0x0000FF00, 45);

    pdf.Font = {QStringLiteral("Arial"), 0, 14};
    pdf.TextOut(50, 420, QStringLiteral("Ancestors of Jürgen Müller (1901)"), 0x00000000);
    pdf.Font = {QStringLiteral("Times New Roman"), fsBold, 12};
    pdf.TextOut(50, 450, QStringLiteral("Descendants: Straße – 5 € \\ done"), 0x00800000);
    pdf.Font = {QStringLiteral("Courier New"), fsItalic | fsUnderline, 10};
    pdf.TextOut(50, 480, QStringLiteral("Hourglass chart"), 0x00008000);

    pdf.NewPage();

    // Page 2: pictures with and without masks, recoloured frames and soft shadows.
    const BitmapGraphic photo(rampBitmap());
    pdf.DrawGraphic(50, 50, 120, 80, &photo, QStringLiteral("photo.jpg"), false, 0, 0, 0);
    pdf.DrawGraphic(200, 50, 60, 40, &photo, QStringLiteral("photo.jpg"), false, 0, 0, 0); // reused
    pdf.DrawGraphic(300, 50, 120, 80, &photo, QStringLiteral("photo.jpg\\F0F0F0-800000"), true, 0x00F0F0F0,
                    0x00FFFFFF, 0x00000080);
    // A picture of its own small pixel size, and a vector drawing rasterised at 300 pixels
    // per inch of the (small) size it is drawn at.
    const PainterGraphic frame(PdfGraphic::Kind::Other, QSize(30, 30), &drawFrameArt);
    pdf.DrawGraphic(50, 180, 100, 100, &frame, QStringLiteral("frame1"), false, 0, 0, 0);
    pdf.DrawGraphic(200, 180, 100, 100, &frame, QStringLiteral("frame1\\F0F0F0-800000"), true, 0x00F0F0F0,
                    0x00FFFFFF, 0x00000080);
    const PainterGraphic vector(PdfGraphic::Kind::Metafile, QSize(60, 60), &drawFrameArt);
    pdf.DrawGraphic(450, 180, 10, 10, &vector, QStringLiteral("frame2"), false, 0, 0, 0);
    const PainterGraphic badge(PdfGraphic::Kind::Other, QSize(8, 8), [](QPainter& painter, const QRectF& r) {
        painter.fillRect(QRectF(r.left(), r.top(), r.width() / 2, r.height()), QColor(0, 0, 160));
    });
    pdf.DrawGraphic(350, 180, 40, 40, &badge, QString(), false, 0, 0, 0);

    // Shadows at half a pixel per point.
    int margin = 0;
    const TGrayBitmap8 shadow = boxShadow(100, 30, 2, &margin);
    pdf.DrawMaskedRectangle(50 + 6 - 2 * margin, 350 + 6 - 2 * margin, 2 * shadow.width(),
                            2 * shadow.height(), shadow, QStringLiteral("shadow1"), 0x00404040, 0.6f);
    pdf.LineWidth = 1;
    pdf.DrawRectangle(50, 350, 250, 410, 0x00000000, 0x00D0F0FF);
    pdf.Font = {QStringLiteral("Arial"), fsBold, 12};
    pdf.TextOut(60, 385, QStringLiteral("Shadowed box"), 0x00000000);
}

} // namespace tuvo::test
