// Drawing a chart of 1,000 laid-out Glow boxes, each with a portrait and a connector to the
// box below it: the first paint (shadows blurred, portraits scaled) and the repaints after
// it on a 1920 x 1080 image, and the same boxes written to PDF and to SVG with the files'
// sizes reported.
#include "bench/BenchMain.h"
#include "layout/contents/ConnectorDrawing.h"
#include "layout/contents/ConnectorRep.h"
#include "layout/contents/LineBreaking.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RecordReps.h"
#include "layout/contents/RenderContents.h"
#include "layout/draw/PictureRaster.h"
#include "layout/draw/QPainterCanvas.h"
#include "layout/export/ConnectorExport.h"
#include "layout/export/ContentsExport.h"
#include "layout/fonts/FontService.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/BuiltInFrames.h"
#include "layout/template/RenderSettings.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/Name.h"
#include "settings/Language.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

namespace {

using namespace tuvo;

constexpr int kBoxes = 1000;
constexpr int kColumns = 40;
constexpr double kZoom = 0.25; // the whole chart on the image

// The chart that the three benchmarks draw. The boxes point to block and to persons of the global
// FAMtree, and the connectors point to style and to boxes of page, so those must stay alive as
// long as anything is drawn. Since the tree is global, a second Chart must not exist at the same
// time.
struct Chart {
    QTemporaryDir folder;
    TRenderContents block{cmIndi};
    TRenderConnector style;
    TRepOwnerList page;
    std::vector<std::unique_ptr<TConnectorRep>> connectors;
    std::unique_ptr<TMeasureCanvas> measure = TMeasureCanvas::forFontService(fontService());

    Chart()
    {
        setLanguage(lngENGLISH);
        // The frames are registered before LoadDefaultFrames asks for one of them by name.
        RegisterBuiltInFrames();
        QImage portrait(300, 400, QImage::Format_RGB32);
        for (int y = 0; y < portrait.height(); ++y)
            for (int x = 0; x < portrait.width(); ++x)
                portrait.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        // The portrait lies in the chart's temporary folder, which is deleted with the chart, so
        // the boxes can be drawn only while the chart exists.
        const QString portraitFile = folder.filePath(QStringLiteral("portrait.jpg"));
        portrait.save(portraitFile);

        block.LoadDefaultFrames(QStringLiteral("Glow"), QStringLiteral("Charts"), QStringLiteral("indi."),
                                QStringLiteral("AncestorsTree"));
        // The block owns the content and picture only refers to it. All boxes share this block,
        // and so the one picture file.
        auto* picture = block.Add(std::make_unique<TRenderContent>("\"@" + portraitFile + "@\"", raLeft));
        picture->frame = std::make_unique<TRenderFrame>();
        picture->frame->WidthMode = smConstant;
        // 12 by 16 keeps the 3:4 shape of the 300 x 400 portrait.
        picture->frame->WidthSetup = 12;
        picture->frame->HeightMode = smConstant;
        picture->frame->HeightSetup = 16;
        for (const char* path : {"FIRSTNAMES", "LASTNAME"})
            block.Add(std::make_unique<TRenderContent>(path, raLeft))->basicfont.name =
                QStringLiteral("Tahoma");

        style.linkstyle = clHorizontalCenter;
        style.linewidth = 3;
        style.lineradius = 2;
        NewFamTree();
        FAMtree->BeginLoading();
        for (int n = 0; n < kBoxes; ++n) {
            auto* p = new TIndividual();
            auto* name = new TName();
            name->FFirstName = QByteArray("Johann ") + QByteArray::number(n % 97);
            // With 1,000 boxes n % 1013 never wraps, so each surname is different, while the 97
            // first names repeat.
            name->FLastName = QByteArray("Oberländer") + QByteArray::number(n % 1013);
            p->NameAdd(name);
            p->Fsex = n % 2 ? male : female;
        }
        FAMtree->EndLoading();
        for (TIndividual* person : *FAMtree->INDIviduals) {
            // The count is read before the box is added, so n is the index of the new box.
            const int n = page.Count();
            TRep* rep = page.Add(std::make_unique<TIndiRep>(person, &block, nullptr, &page, nullptr));
            double dx = 0, dy = 0;
            Calc(block, measure.get(), measure->dpmm(), measure->dpmm(), *rep, false, 45, 0, dx, dy);
            // Boxes fill rows of 40 from the left: box 83 goes to column 3 of row 2, at 155 and
            // 85.
            rep->posx = 5 + (n % kColumns) * 50.0;
            rep->posy = 5 + (n / kColumns) * 40.0;
            rep->page = 0;
        }
        // Runs after all boxes have their places, because a connector joins two of them. Box 0 is
        // linked to box 40, and the last row has nothing below it, which leaves 960 connectors for
        // 1,000 boxes.
        for (int n = 0; n + kColumns < page.Count(); ++n) {
            auto& link = connectors.emplace_back(
                std::make_unique<TConnectorRep>(&style, page.GetItem(n), chBottomCenter,
                                                page.GetItem(n + kColumns), chTopCenter, ltFatherChild));
            Calc(style, *link);
        }
    }
    ~Chart()
    {
        // The order follows the pointers: connectors refer to boxes and boxes to persons, so each
        // goes before what it refers to.
        connectors.clear();
        page.Clear();
        FreeFamTree();
    }

    void paint(QImage& image)
    {
        QPainterCanvas canvas(&image);
        const TDevicePlace place{canvas.dotsPerMmX(), canvas.dotsPerMmY(), kZoom, 0, 0};
        // Connectors are painted first so that the boxes lie on top of their ends.
        for (const auto& link : connectors)
            RenderConnector(style, canvas, measure.get(), place, *link, false, false);
        for (int i = 0; i < page.Count(); ++i)
            Render(canvas, measure.get(), place, page.GetItem(i), false, false, false);
    }
};

void BM_GlowChartRepaint(benchmark::State& state)
{
    Chart chart;
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // Portraits scaled for an earlier chart in the same process would otherwise shorten the first
    // paint. That paint is timed by hand before the loop, so the benchmark's own time covers
    // repaints only.
    ClearScaledPictureCache();
    QElapsedTimer first;
    first.start();
    chart.paint(image);
    const double firstPaint = first.nsecsElapsed() / 1e9;
    for (auto _ : state)
        chart.paint(image);
    state.counters["first_paint_s"] = firstPaint;
    state.counters["boxes"] = kBoxes;
    // The picture is written only when the variable names a folder, which must already exist
    // because QImage::save does not create it.
    if (!qEnvironmentVariableIsEmpty("TUVO_SCREENSHOTS"))
        image.save(qEnvironmentVariable("TUVO_SCREENSHOTS") + QStringLiteral("/bench-glow-chart.png"));
}
BENCHMARK(BM_GlowChartRepaint)->Unit(benchmark::kMillisecond);

void BM_GlowChartPdf(benchmark::State& state)
{
    Chart chart;
    const QString path = chart.folder.filePath(QStringLiteral("chart.pdf"));
    for (auto _ : state) {
        TPrintPDF pdf;
        pdf.FileName = path;
        // Page sizes are in points, 72 to the inch of 25.4 mm: 2010 mm become about 5698. The last
        // column starts at 1955 and the last row at 965, so both begin inside the 2010 by 1010
        // page.
        pdf.PageWidth = float(2010 * 72 / 25.4);
        pdf.PageHeight = float(1010 * 72 / 25.4);
        pdf.FontsList = {QStringLiteral("Tahoma"), QStringLiteral("Arial")};
        pdf.BeginDoc();
        for (const auto& link : chart.connectors)
            RenderConnectorPDF(chart.style, pdf, *link);
        for (int i = 0; i < chart.page.Count(); ++i)
            RenderPDF(pdf, *chart.page.GetItem(i), chart.measure.get(), false);
        pdf.EndDoc();
    }
    // The size is read while chart is still alive, since its folder and the file in it are deleted
    // with it.
    state.counters["file_MB"] = QFileInfo(path).size() / 1e6;
}
BENCHMARK(BM_GlowChartPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GlowChartSvg(benchmark::State& state)
{
    Chart chart;
    const QString path = chart.folder.filePath(QStringLiteral("chart.svg"));
    for (auto _ : state) {
        // Opening for writing only empties the file, so each run starts afresh. The file object
        // ends with the loop body, which flushes and closes it before its size is read below.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                   "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"7600\" height=\"3800\">\r\n");
        for (const auto& link : chart.connectors)
            RenderConnectorSVG(chart.style, file, *link);
        for (int i = 0; i < chart.page.Count(); ++i)
            RenderSVG(file, *chart.page.GetItem(i), chart.measure.get());
        file.write("</svg>\r\n");
    }
    state.counters["file_MB"] = QFileInfo(path).size() / 1e6;
}
BENCHMARK(BM_GlowChartSvg)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    tuvo::bench::offscreenUnlessSet();
    QGuiApplication app(argc, argv);
    return tuvo::bench::runBenchmarks(argc, argv);
}
