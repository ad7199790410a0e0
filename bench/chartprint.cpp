// Printing and picture export of the chart window: a report of 250 pages (a person list of a
// generated family file) printed to the PDF printer, seven pages of it with soft shadows, and an ancestor tree exported as the
// largest picture the export size dialog allows (about 64 MB uncompressed).
#include "bench/BenchMain.h"
#include "bench/CollapsedFamily.h"
#include "bench/GeneratedTree.h"
#include "bench/PeakMemory.h"
#include "charts/export/ExportSize.h"
#include "charts/export/PictureExport.h"
#include "charts/lists/ListRegistration.h"
#include "charts/output/OutputFactory.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "chartwindow/GraphForm.h"
#include "layout/template/RenderSettings.h"
#include "model/FamTree.h"
#include "uicore/PrinterBackend.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

using namespace tuvo;

// Times three jobs of the chart window: two printings and one picture export. Each benchmark fills
// the global family tree, registers what its output needs, makes the output and hands it to a
// TGraphForm, which is then built and has its pages prepared. After that the clocks start, so the
// printed seconds and the counters cover PrintPages or SaveToFile alone. The tree and the printer
// backend are global state that outlives a benchmark function, so each benchmark sets up what it
// needs before it opens a window.
constexpr std::int64_t kPersons = 20'000;
constexpr int kPages = 250;

// Processor time used by all threads of the process, so over a stretch of parallel work it can
// grow faster than the wall clock. A reading has meaning as a difference of two calls: 3 s and
// 250,000,000 ns read as 3.25.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The system's printers are not asked: the PDF printer on A4.
class PdfOnly final : public IPrinterBackend {
public:
    QStringList printerNames() const override { return {pdfPrinterName()}; }
    QString defaultPrinter() const override { return pdfPrinterName(); }
    // True for whatever name is passed, so no job can be taken for one on a real printer.
    bool isPdfPrinter(const QString&) const override { return true; }
    QList<QPageSize> pageSizes(const QString&) const override { return {QPageSize(QPageSize::A4)}; }
    // An engaged optional holding default paper, which differs from an empty one: the caller is
    // told that there is a paper.
    std::optional<TPrinterPaper> currentPaper() const override { return TPrinterPaper{}; }
    int orientation() const override { return 1; }
    // The request is dropped, so orientation() answers 1 whatever was set before.
    void setOrientation(int) override {}
};

// Returns null if the output cannot be created or its layout does not load, so callers must test
// it. A null person becomes an empty span, as for the list; otherwise the span covers the
// one-element array, which lives until this function returns.
std::unique_ptr<TGraphOutput> makeOutput(TGraphType kind, TIndividual* person)
{
    TIndividual* const persons[] = {person};
    QString diagnostic;
    std::unique_ptr<TGraphOutput> output = CreateGraphOutput(
        kind, person ? std::span<TIndividual* const>(persons) : std::span<TIndividual* const>(), {}, nullptr,
        &diagnostic);
    // The null test comes first because LoadLayout is called on the output itself.
    if (!output || !output->LoadLayout(QStringLiteral("Standard"), QString()))
        return nullptr;
    return output;
}

// With TUVO_CHARTPRINT_KEEP naming a folder, each PDF printed stays there under its name, so
// that the pages of two builds can be compared.
void keepPrinted(const QString& pdf)
{
    const QString keep = qEnvironmentVariable("TUVO_CHARTPRINT_KEEP");
    // An unset variable and an empty one both end here, so nothing is copied by default.
    if (keep.isEmpty())
        return;
    // The file name alone is taken over, so report.pdf and shadowed.pdf lie side by side in the
    // folder.
    const QString kept = QDir(keep).filePath(QFileInfo(pdf).fileName());
    // QFile::copy refuses to overwrite, so without this the PDF of an earlier run would stay and
    // be compared by mistake.
    QFile::remove(kept);
    QFile::copy(pdf, kept);
}

void BM_PrintReport(benchmark::State& state)
{
    bench::GeneratedGedcom file;
    if (!bench::readGeneratedTree(kPersons, file)) {
        state.SkipWithError("the family file could not be generated or read");
        // The reader may have left its file behind even when it failed, so it is removed on this
        // way out too.
        QFile::remove(file.name);
        return;
    }
    InstallOutputPageReader();
    RegisterTreeKinds();
    RegisterListKinds();
    // Stays installed for the whole process until the call with nullptr below, so a way out after
    // this line has to pass that call.
    installPrinterBackend(std::make_unique<PdfOnly>());
    // Deletes itself with its contents at the end of the function; a PDF that is to stay must be
    // copied out before then.
    QTemporaryDir folder;
    for (auto _ : state) {
        std::unique_ptr<TGraphOutput> output = makeOutput(gtIndiList, nullptr);
        if (!output) {
            state.SkipWithError("the list could not be made");
            // Leaves the loop but not the function, so the backend, the tree and the family file
            // are still cleaned up below.
            break;
        }
        // The window takes over the output and the local pointer is null from here on; later
        // access goes through GraphOutput().
        TGraphForm window(std::move(output));
        window.resize(1000, 800);
        window.show();
        window.RunBuilder();
        // Done before the clock starts, so that preparing pages is not counted as printing, and
        // before numpages is read for the report.
        window.PrepareAllPages();
        const int pages = int(window.GraphOutput()->numpages);
        TPrintChoice choice;
        choice.all = false;
        choice.from = 1;
        choice.to = kPages;
        const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = cpuSeconds();
        // The range asked for is fixed, but the line below reports result.sheets, the count the
        // print job itself returns.
        const TPrintResult result = window.outputCommands().PrintPages(choice, pdf);
        const double wall = double(clock.nsecsElapsed()) / 1e9;
        const double cpu = cpuSeconds() - cpu0;
        std::printf("chartprint: %d of %d pages printed to the PDF printer (%s, %.1f MB) in %.2f s (%.2f s "
                    "processor) [limit 10 s]\n",
                    result.sheets, pages, result.printed ? "written" : qPrintable(result.error),
                    QFileInfo(pdf).size() / 1e6, wall, cpu);
        // The benchmark's own time spans the whole loop body, with building and preparing; this
        // counter holds the printing alone.
        state.counters["print_s"] = wall;
        state.counters["print_cpu_s"] = cpu;
        std::fflush(stdout);
        keepPrinted(pdf);
    }
    installPrinterBackend(nullptr);
    FreeFamTree();
    QFile::remove(file.name);
}
BENCHMARK(BM_PrintReport)->Unit(benchmark::kMillisecond)->Iterations(1);

// Seven pages of the person list whose boxes cast a soft shadow, printed to the PDF printer:
// the shadows at the printer's resolution must neither take minutes nor hold a gigabyte.
constexpr int kShadowPages = 7;
// Compared with the wall time, and exactly 2 s still counts as within the goal. The printed line
// spells out "2 s" itself, so change both together.
constexpr double kShadowLimitSeconds = 2;

void BM_PrintShadowedList(benchmark::State& state)
{
    if (!bench::generatedTreeOf(kPersons)) {
        state.SkipWithError("the family file could not be generated or read");
        return;
    }
    InstallOutputPageReader();
    RegisterTreeKinds();
    RegisterListKinds();
    installPrinterBackend(std::make_unique<PdfOnly>());
    QTemporaryDir folder;
    for (auto _ : state) {
        std::unique_ptr<TGraphOutput> output = makeOutput(gtIndiList, nullptr);
        if (!output) {
            state.SkipWithError("the list could not be made");
            break;
        }
        // Refers into the settings the output owns. They are changed before the window builds
        // anything, so the pages are laid out with the shadow.
        TRenderFrame& frame = output->rendersettings->IndiContents().basicframe;
        frame.fill = true;
        frame.shadow = true;
        frame.shadowxmm = frame.shadowymm = 1.5f;
        frame.shadowgaussmm = 2;
        frame.shadowalpha = 0.5f;
        TGraphForm window(std::move(output));
        window.resize(1000, 800);
        window.show();
        window.RunBuilder();
        window.PrepareAllPages();
        TPrintChoice choice;
        choice.all = false;
        choice.from = 1;
        choice.to = kShadowPages;
        const QString pdf = folder.filePath(QStringLiteral("shadowed.pdf"));
        // Reset after building and preparing, so that the peak read below belongs to the printing
        // and not to an earlier stage.
        bench::resetPeakMemory();
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = cpuSeconds();
        const TPrintResult result = window.outputCommands().PrintPages(choice, pdf);
        const double wall = double(clock.nsecsElapsed()) / 1e9;
        const double cpu = cpuSeconds() - cpu0;
        // Kilobytes to megabytes by 1024: 512,000 KB gives 500 MB. The PDF's size is divided by
        // 1e6 instead.
        const double peakMb = double(bench::peakMemoryKb()) / 1024.0;
        std::printf("chartprint: %d list pages with a soft shadow printed to the PDF printer (%s, %.1f MB) in "
                    "%.2f s (%.2f s processor), peak memory %.0f MB (%s 2 s)\n",
                    result.sheets, result.printed ? "written" : qPrintable(result.error),
                    QFileInfo(pdf).size() / 1e6, wall, cpu, peakMb,
                    wall <= kShadowLimitSeconds ? "within goal" : "MORE THAN goal");
        state.counters["print_s"] = wall;
        state.counters["peak_MB"] = peakMb;
        std::fflush(stdout);
        keepPrinted(pdf);
    }
    installPrinterBackend(nullptr);
}
BENCHMARK(BM_PrintShadowedList)->Unit(benchmark::kMillisecond)->Iterations(1);

// Unlike the two printings, the window is built once ahead of the loop, so the benchmark's own
// time is close to the export alone.
void BM_CappedPictureExport(benchmark::State& state)
{
    setLanguage(lngENGLISH);
    InstallRepFactory();
    InstallOutputPageReader();
    RegisterTreeKinds();
    NewFamTree();
    // Needs the fresh tree made on the line above. The person returned is the one whose ancestors
    // are drawn.
    TIndividual* youngest = bench::collapsedFamily(12, 12);
    std::unique_ptr<TGraphOutput> output = makeOutput(gtAncestors, youngest);
    if (!output) {
        state.SkipWithError("the tree could not be made");
        return;
    }
    TGraphForm window(std::move(output));
    window.show();
    window.RunBuilder();
    window.PrepareAllPages();
    TGraphOutput& tree = *window.GraphOutput();
    // As asked of the size dialog at a high resolution: lowered to the memory limit.
    const TExportSize size = Calc(tree.width, tree.height, 2400);
    QTemporaryDir folder;
    for (auto _ : state) {
        const QString bmp = folder.filePath(QStringLiteral("tree.bmp"));
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = cpuSeconds();
        // Only the resolution is passed on; size.w and size.h serve the printed line.
        const TExportResult result = window.outputCommands().SaveToFile(bmp, size.dpi);
        const double wall = double(clock.nsecsElapsed()) / 1e9;
        const double cpu = cpuSeconds() - cpu0;
        std::printf("chartprint: tree of %.0f x %.0f mm as a %d x %d BMP at %.3f dpi (%s) in %.2f s (%.2f s "
                    "processor) [limit 2 s]\n",
                    tree.width, tree.height, size.w, size.h, size.dpi,
                    result.written ? "written" : qPrintable(result.error), wall, cpu);
        state.counters["picture_s"] = wall;
        state.counters["picture_cpu_s"] = cpu;
        std::fflush(stdout);
    }
    FreeFamTree();
}
BENCHMARK(BM_CappedPictureExport)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin while it is constructed.
    tuvo::bench::offscreenUnlessSet();
    // Has to exist before any window is made. It also takes Qt's own options out of argc and argv
    // before the benchmark runner reads them.
    QApplication app(argc, argv);
    return tuvo::bench::runBenchmarks(argc, argv);
}
