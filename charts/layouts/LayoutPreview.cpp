/*
 * Draws a small sample of a layout into one picture and averages it down to a 48-pixel and a
 * 96-pixel preview. RenderLayoutSample picks the report or the chart path; both create an output,
 * give it a copy of the layout and a measuring canvas, build and paginate it, and paint page 1.
 * The rectangles worked out by fitRendering travel with the picture, since AveragePreview needs
 * them to place it in the square. The order build, paper size, pagination, page, drawing holds on
 * both paths.
 */
#include "charts/layouts/LayoutPreview.h"

#include "charts/output/GraphOutput.h"
#include "charts/output/OutputFactory.h"
#include "charts/print/OutputRendering.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/fonts/FontService.h"
#include "layout/template/RenderSettings.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/SampleRecords.h"
#include "model/ScratchTree.h"
#include "platform/TextRoutines.h"

#include <QBuffer>
#include <QPainter>

#include <climits>
#include <exception>

namespace tuvo {

namespace {

constexpr int kRenderSide = 192;
// The sample is drawn at twice its scale and half the zoom, as the page view draws.
constexpr double kSampleZoom = 0.5;

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int roundInt(long double value)
{
    return int(RoundHalfEven(value));
}

// The sample family of a chart preview: a child and its parents with births and deaths.
class SampleFamily {
public:
    SampleFamily()
    {
        child = person("First Name", "Surname", sexunknown, "01 JAN 1840", "01 JAN 1880");
        father = person("Father", "Surname", male, "01 JAN 1800", "01 JAN 1850");
        mother = person("Mother", "Maiden", female, "01 JAN 1800", "01 JAN 1850");
        // Both directions of each link are set by hand: the family names its partners and child,
        // and each person names the family.
        auto* family = new TFamily();
        family->Husband = father;
        father->Marriages().Add(family);
        family->Wife = mother;
        mother->Marriages().Add(family);
        family->Children.Add(child, csGenetic, csGenetic);
        child->ChildOfFamilies.Add(family);
    }

    TIndividual* child = nullptr;
    TIndividual* father = nullptr;
    TIndividual* mother = nullptr;

private:
    static TIndividual* person(const char* given, const char* last, TGender sex, const char* born,
                               const char* died)
    {
        TIndividual* p = NewSamplePerson(given, last, sex);
        AddSampleEvent(p, evBIRT, born, "Place of Birth");
        AddSampleEvent(p, evDEAT, died, "Place of Death");
        return p;
    }
};

// The output's paper and printable size and its drawing area, from its layout copy.
void takePaper(TGraphOutput& output)
{
    const TRenderSettings& layout = *output.rendersettings;
    output.paperwidth = layout.PaperWidth;
    output.paperheight = layout.PaperHeight;
    output.printwidth = layout.PrintWidth;
    output.printheight = layout.PrintHeight;
    output.minx = 0;
    output.miny = 0;
    output.maxx = layout.PaperWidth;
    output.maxy = layout.PaperHeight;
    output.offx = output.offy = 0;
}

// A w x h sample (mm) fitted into the rendering: the picture's size and both rectangles.
void fitRendering(TPreviewRendering& rendering, double w, double h)
{
    rendering.r48 = CalcRectangle(w, h, 48);
    rendering.r96 = CalcRectangle(w, h, 96);
    const double fw = w >= h ? 1.0 : w / h;
    const double fh = w >= h ? h / w : 1.0;
    rendering.bitmap = QImage(roundInt(kRenderSide * fw), roundInt(kRenderSide * fh), QImage::Format_ARGB32);
    rendering.bitmap.fill(Qt::white);
}

// Page 1 of the prepared output over the whole rendering, w x h mm filling it.
void drawPage(TGraphOutput& output, QImage& bitmap, double w, double h)
{
    // A very narrow sample can round one side to 0 pixels, which makes a null image that no
    // painter can open.
    if (bitmap.isNull())
        return;
    const double fw = w >= h ? 1.0 : w / h;
    const double fh = w >= h ? h / w : 1.0;
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Doubled scale times the zoom of 0.5 gives the true scale. For 210 x 297 mm it is 192 / 297 =
    // 0.65 pixels per mm on both axes, as fw / w and fh / h are equal.
    RenderOutputPage(output, painter, 1, bitmap.rect(), {}, 2 * fw * kRenderSide / w, 2 * fh * kRenderSide / h,
                     kSampleZoom, false, false);
}

void renderReport(const TRenderSettings& layout, TPreviewRendering& rendering, TMeasureCanvas& measure)
{
    const double pw = layout.PaperWidth;
    const double ph = layout.PaperHeight;
    // Written as a negated "greater than" so that a NaN size is turned away as well.
    if (!(pw > 0 && ph > 0))
        return;
    fitRendering(rendering, pw, ph);
    std::unique_ptr<TGraphOutput> output = CreateGraphOutput(layout.graphtype, {}, {}, nullptr);
    if (!output)
        return;
    output->rendersettings->Assign(layout);
    output->measurecanvas = &measure;
    output->Build();
    takePaper(*output);
    output->StartPagination();
    output->PreparePage(1);
    drawPage(*output, rendering.bitmap, pw, ph);
}

void renderChart(const TRenderSettings& layout, TPreviewRendering& rendering, TMeasureCanvas& measure)
{
    // Declared first and so destroyed last: the sample persons and the output below must not
    // outlive this tree.
    const TScratchTree scratch;
    const SampleFamily sample;
    TIndividual* const start[] = {sample.child};
    std::unique_ptr<TGraphOutput> output = CreateGraphOutput(gtPreview, start, {}, nullptr);
    if (!output)
        return;
    TRenderSettings& copy = *output->rendersettings;
    copy.Assign(layout);
    // The output was created as the preview kind, so its layout copy has to carry that kind, not
    // the one of the layout being previewed.
    copy.graphtype = gtPreview;
    output->measurecanvas = &measure;
    output->Build();
    output->destHorzDpmm = output->destVertDpmm = kRenderSide / 25.4;
    takePaper(*output);
    // Only the output's own copy is changed; the caller's layout keeps its margins.
    copy.LeftMargin /= 2;
    copy.TopMargin /= 2;
    copy.RightMargin /= 2;
    copy.BottomMargin /= 2;
    output->StartPagination();
    output->PreparePage(1);
    // The size is read once page 1 is prepared. From here the chart's own extent serves as the
    // paper, so the picture takes the chart's shape instead of the sheet's.
    const double w = output->width;
    const double h = output->height;
    if (!(w > 0 && h > 0))
        return;
    copy.PaperWidth = w;
    copy.PaperHeight = h;
    fitRendering(rendering, w, h);
    drawPage(*output, rendering.bitmap, w, h);
    // The output goes before the scratch tree and its persons.
}

QByteArray encodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Half of the unused length becomes the band on each side, and using size - m at the far end keeps
// both bands equal. For 297 x 210 in 48 the band is 48 * (1 - 0.707) / 2 = 7.03, so 7, which gives
// {0, 7, 48, 41}.
TPreviewRect CalcRectangle(double w, double h, int size)
{
    if (!(w > 0 && h > 0) || size <= 0)
        return {};
    if (w < h) {
        const int m = roundInt(size * (1 - w / h) / 2);
        return {m, 0, size - m, size};
    }
    const int m = roundInt(size * (1 - h / w) / 2);
    return {0, m, size, size - m};
}

TPreviewRendering RenderLayoutSample(const TRenderSettings& layout)
{
    // Lives outside the try block and is filled by reference, so a picture begun before an
    // exception is still returned.
    TPreviewRendering rendering;
    const std::unique_ptr<TMeasureCanvas> measure = TMeasureCanvas::forFontService(fontService());
    try {
        if (IsReportKind(layout.graphtype))
            renderReport(layout, rendering, *measure);
        else if (IsChartKind(layout.graphtype))
            renderChart(layout, rendering, *measure);
    } catch (const std::exception&) {
        // A preview is a picture only: whatever was drawn until then stands.
    }
    // fitRendering sets the rectangles before the picture. Left in place without a picture, they
    // would make AveragePreview fill them with opaque black.
    if (rendering.bitmap.isNull())
        rendering.r48 = rendering.r96 = {};
    return rendering;
}

QImage AveragePreview(const QImage& source, const TPreviewRect& r, int side, int factor)
{
    QImage preview(side, side, QImage::Format_ARGB32);
    preview.fill(Qt::transparent);
    // The loops below read scan lines as QRgb, which is only valid for a 32-bit format.
    const QImage bitmap = source.convertToFormat(QImage::Format_ARGB32);
    const int divisor = factor * factor;
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(preview.scanLine(y));
        for (int x = 0; x < side; ++x) {
            if (!r.contains(x, y))
                continue;
            int red = 0, green = 0, blue = 0;
            for (int j = 0; j < factor; ++j) {
                // Preview pixel (x, y) reads the block that starts at factor times its distance
                // from the rectangle's corner. Samples beyond the bitmap add nothing, so such a
                // pixel gets darker but stays opaque.
                const int by = factor * (y - r.top) + j;
                if (by < 0 || by >= bitmap.height())
                    continue;
                const auto* in = reinterpret_cast<const QRgb*>(bitmap.constScanLine(by));
                for (int i = 0; i < factor; ++i) {
                    const int bx = factor * (x - r.left) + i;
                    if (bx < 0 || bx >= bitmap.width())
                        continue;
                    // Each sample is divided before it is added, and the remainder is lost each
                    // time. White therefore comes out as 16 * (255 / 16) = 240 with factor 4, and
                    // as 4 * (255 / 4) = 252 with factor 2.
                    red += qRed(in[bx]) / divisor;
                    green += qGreen(in[bx]) / divisor;
                    blue += qBlue(in[bx]) / divisor;
                }
            }
            line[x] = qRgba(red, green, blue, 255);
        }
    }
    return preview;
}

QByteArray TLayoutPreviews::png48() const
{
    return encodePng(preview48);
}

QByteArray TLayoutPreviews::png96() const
{
    return encodePng(preview96);
}

TLayoutPreviews CreatePreviewsFromBitmap(const TPreviewRendering& rendering)
{
    // Side times factor is 192 in both cases, the longer side of the rendering.
    return {AveragePreview(rendering.bitmap, rendering.r48, 48, 4),
            AveragePreview(rendering.bitmap, rendering.r96, 96, 2)};
}

TLayoutPreviews MakePreviews(const TRenderSettings& layout)
{
    return CreatePreviewsFromBitmap(RenderLayoutSample(layout));
}

} // namespace tuvo
