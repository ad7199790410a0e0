// The PDF writer on a book-sized export: pages of shadowed boxes with text, each shadow
// made from its box's mask as the exporters do.

#include "layout/pdf/PrintPDF.h"
#include "layout/pdf/ShadowFuncs.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Writes a whole document through TPrintPDF and times it. Each page holds six rows of two boxes,
// and for each box boxShadow makes a new grey picture, which is drawn first, then the box, then
// three lines of text. Positions are worked out in millimetres and turned into points at each
// call. If the document cannot be begun or ended, writeBook throws with the writer's error text.
constexpr double kPointsPerMm = 72 / 25.4;
constexpr int kPixelsPerMm = 4; // shadow raster resolution

// The grey picture of a box's shadow (dark where opaque) and its margin in pixels.
tuvo::TGrayBitmap8 boxShadow(int widthMm, int heightMm, float blurMm, int* margin)
{
    tuvo::TBitmap32 mask(widthMm * kPixelsPerMm, heightMm * kPixelsPerMm);
    mask.fill(0x000000);
    // A blur of 1.5 mm gives a radius of 6 pixels and a margin of 2 * 7 = 14, which the caller
    // needs to place the picture.
    const float radius = blurMm * kPixelsPerMm;
    *margin = 2 * int(radius + 1);
    tuvo::TBitmap32 shadow = tuvo::CreateShadowRGBA(mask.width(), mask.height(), *margin, mask, radius);
    // Inverting before the copy turns full opacity, 255, into 0, so the grey picture is dark where
    // the shadow is dense.
    tuvo::ChannelInvertAlpha(shadow);
    return tuvo::ChannelCopyAlphaToGrayscale8bit(shadow);
}

void writeBook(const QString& path, int pages)
{
    tuvo::TPrintPDF pdf;
    pdf.FileName = path;
    // 210 x 297 mm come to about 595.3 x 841.9 points.
    pdf.PageWidth = float(210 * kPointsPerMm);
    pdf.PageHeight = float(297 * kPointsPerMm);
    pdf.FontsList = {QStringLiteral("Arial"), QStringLiteral("Arial-Bold")};
    if (!pdf.BeginDoc())
        throw std::runtime_error(pdf.errorText().toStdString());
    constexpr int kBoxW = 55;
    constexpr int kBoxH = 22;
    for (int page = 0; page < pages; ++page) {
        // The first page is drawn without this call, so 1000 pages need 999 of them.
        if (page > 0)
            pdf.NewPage();
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 2; ++column) {
                // Columns start at 25 and 115 mm and rows at 30 to 240 mm; the last box ends at
                // 170 and 262 mm, inside the page.
                const double x = 25 + column * 90;
                const double y = 30 + row * 42;
                int margin = 0;
                const tuvo::TGrayBitmap8 shadow = boxShadow(kBoxW, kBoxH, 1.5f, &margin);
                const double marginMm = double(margin) / kPixelsPerMm;
                // The shadow lies 1.5 mm right of and below its box. Its picture starts earlier by
                // the margin, 14 pixels or 3.5 mm, so for x = 25 it begins at 23 mm.
                pdf.DrawMaskedRectangle(float((x + 1.5 - marginMm) * kPointsPerMm),
                                        float((y + 1.5 - marginMm) * kPointsPerMm),
                                        float(shadow.width() / double(kPixelsPerMm) * kPointsPerMm),
                                        float(shadow.height() / double(kPixelsPerMm) * kPointsPerMm), shadow,
                                        QString(), 0x00404040, 0.5f);
                pdf.LineWidth = float(0.3 * kPointsPerMm);
                // Takes two corners, unlike the call above, which takes a width and a height.
                // Drawn after the shadow, the box lies over it.
                pdf.DrawRectangle(float(x * kPointsPerMm), float(y * kPointsPerMm),
                                  float((x + kBoxW) * kPointsPerMm), float((y + kBoxH) * kPointsPerMm),
                                  0x00000000, 0x00F0FFFF);
                pdf.Font = {QStringLiteral("Arial"), tuvo::fsBold, 11};
                pdf.TextOut(float((x + 3) * kPointsPerMm), float((y + 7) * kPointsPerMm),
                            QStringLiteral("Person %1.%2").arg(page).arg(row * 2 + column), 0);
                pdf.Font = {QStringLiteral("Arial"), 0, 9};
                pdf.TextOut(float((x + 3) * kPointsPerMm), float((y + 13) * kPointsPerMm),
                            QStringLiteral("* 12 Mar 1901 in Köln"), 0);
                pdf.TextOut(float((x + 3) * kPointsPerMm), float((y + 18) * kPointsPerMm),
                            QStringLiteral("† 3 Jun 1975 in Düsseldorf"), 0);
            }
        }
    }
    if (!pdf.EndDoc())
        throw std::runtime_error(pdf.errorText().toStdString());
}

void BM_PdfBookWithShadows(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("book.pdf"));
    const int pages = int(state.range(0));
    for (auto _ : state)
        writeBook(path, pages);
    // Every pass writes to the same path, so this is the size after the last one.
    state.counters["file_bytes"] = double(QFileInfo(path).size());
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PdfBookWithShadows)->Arg(1000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
