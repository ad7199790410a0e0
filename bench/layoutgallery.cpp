// The layouts' preview pictures as the save-layout dialog draws them (the standard chart
// layout's sample family, the standard report layout's first page on A4), and the layout
// gallery filled from a folder of 50 user layouts that carry previews.
//
// Prints the fastest of several runs and a verdict line each: previews at most 200 ms, the
// gallery at most 150 ms.
#include "bench/BenchMain.h"
#include "charts/layouts/LayoutPreview.h"
#include "charts/lists/ListRegistration.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "chartwindow/layouts/LayoutsForm.h"
#include "layout/contents/RecordReps.h"
#include "layout/template/RenderSettings.h"
#include "model/EventCodes.h"
#include "model/FamTree.h"
#include "settings/Language.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using namespace tuvo;

constexpr double kPreviewLimitMs = 200;
constexpr double kGalleryLimitMs = 150;
constexpr int kUserLayouts = 50;

void prepare()
{
    static const bool prepared = [] {
        setLanguage(lngENGLISH);
        InitEventCodeTables();
        InstallRepFactory();
        InstallOutputPageReader();
        RegisterTreeKinds();
        RegisterListKinds();
        NewFamTree();
        return true;
    }();
    (void)prepared;
}

double fastest(benchmark::State& state, int runs, const std::function<void()>& work)
{
    double best = 1e9;
    for (auto _ : state)
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer clock;
            clock.start();
            work();
            best = std::min(best, double(clock.nsecsElapsed()) / 1e6);
        }
    return best;
}

void report(benchmark::State& state, const char* what, double best, double limit)
{
    std::printf("layoutgallery: %s in %.2f ms (%s %.0f ms)\n", what, best, best <= limit ? "within" : "MORE THAN",
                limit);
    std::fflush(stdout);
    state.counters["ms"] = best;
    state.counters["within_limit"] = best <= limit ? 1 : 0;
}

void previewOf(benchmark::State& state, TGraphType kind, const char* resource, const char* what)
{
    prepare();
    TRenderSettings layout;
    layout.graphtype = kind;
    layout.LoadFromXMLResource(QLatin1String(resource));
    layout.PaperWidth = 210;
    layout.PaperHeight = 297;
    const double best = fastest(state, 5, [&] { benchmark::DoNotOptimize(MakePreviews(layout)); });
    report(state, what, best, kPreviewLimitMs);
}

void BM_ChartPreview(benchmark::State& state)
{
    previewOf(state, gtAncestors, "Standard_TuvoChartLayout", "previews of the standard chart layout");
}

void BM_ReportPreview(benchmark::State& state)
{
    previewOf(state, gtIndiList, "Standard_TuvoReportLayout", "previews of the standard report layout");
}

void BM_GalleryOf50UserLayouts(benchmark::State& state)
{
    prepare();
    QTemporaryDir folder;
    LayoutDir = folder.path();
    TRenderSettings layout;
    layout.graphtype = gtAncestors;
    layout.LoadFromXMLResource(QStringLiteral("Color_TuvoChartLayout"));
    const TLayoutPreviews previews = MakePreviews(layout);
    for (int i = 0; i < kUserLayouts; ++i)
        layout.SaveToXMLFile(QDir(folder.path()).filePath(QStringLiteral("Layout %1.TuvoChartLayout").arg(i)),
                             nullptr, previews.png96(), previews.png48());
    TLayoutsForm gallery;
    gallery.show();
    QCoreApplication::processEvents();
    const double best = fastest(state, 5, [&] {
        gallery.SetupLayouts();
        gallery.list(0)->doItemsLayout();
    });
    report(state, "gallery filled from 50 user layouts", best, kGalleryLimitMs);
}

BENCHMARK(BM_ChartPreview)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReportPreview)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GalleryOf50UserLayouts)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    tuvo::bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    return tuvo::bench::runBenchmarks(argc, argv);
}
