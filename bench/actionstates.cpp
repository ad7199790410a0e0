// The main window's command states: one plain pass (the states computed from the program and
// applied to the ribbon) with a generated 100,000-person tree open, a chart window current
// and 50 saved outputs in the menus; the computing alone; and a full pass that rebuilds the
// Layout page's panels and its gallery from 50 template files in the layout folder.
#include "shell/ActionStates.h"
#include "bench/BenchMain.h"
#include "bench/GeneratedGedcom.h"
#include "charts/output/Bookmarks.h"
#include "charts/output/OutputFactory.h"
#include "settings/Language.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "settings/ProgramSettings.h"
#include "shell/MainForm.h"
#include "shell/ProgramStart.h"
#include "uicore/ChartWindowPort.h"
#include "uicore/UiServices.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

// Filled by main before any benchmark runs; program() loads the file by this name, so it has to
// stay on disk until the benchmarks are done.
tuvo::bench::GeneratedGedcom g_tree;

// A chart window with the commands the Layout page mirrors and a selected person box.
class BenchChart final : public QWidget, public tuvo::ChartWindowPort {
public:
    BenchChart()
    {
        for (const char* name : {"PreviewToolHand", "Print", "SaveToWord", "SaveToPDF", "SavePrintout",
                                 "PagePortrait", "PageLandscape", "PreviewShowBorders",
                                 "PreviewBordersMinimize", "EditGenerationHeaders", "EditSortHeaders"}) {
            auto* action = new QAction(this);
            action->setObjectName(QLatin1String(name));
            action->setCheckable(true);
        }
    }
    QWidget* widget() override { return this; }
    // Of the two contents HasContent reports, just "indi" counts as selected, so the states are
    // computed for one selected and one merely present content.
    bool IsContentSelected(const QString& name) const override { return name == u"indi"; }
    bool HasContent(const QString& name) const override { return name == u"indi" || name == u"family"; }
    // Null when the tree gave no first person or no output could be created; the chart keeps
    // ownership either way.
    tuvo::TGraphOutput* GraphOutput() const override { return output.get(); }
    tuvo::TGraphOutput* TargetOutput() const override { return output.get(); }
    std::unique_ptr<tuvo::TGraphOutput> output;
};

// Answers every message box with No, so that closing the window at the end of an unattended run
// does not wait for a click.
class NoDialogs final : public tuvo::UiServices {
public:
    int messageBox(const QString&, const QString&, int) override { return 7; } // IDNO
};

// The form exists even when the file failed to load; ok is what tells a benchmark whether its
// figures would mean anything.
struct Program {
    std::unique_ptr<tuvo::TMainForm> form;
    bool ok = false;
};

std::unique_ptr<Program> g_program;

// Builds the window and its contents on the first call and hands out the same object afterwards.
// The benchmark library may call a benchmark function several times while it settles the iteration
// count, and the costly load must not be repeated. The first call needs the QApplication and the
// generated file, so it cannot happen during static initialisation.
Program& program()
{
    if (!g_program)
        g_program = std::make_unique<Program>([] {
            Program made;
            tuvo::InitProgram();
            tuvo::TMainFormOptions options;
            options.splash = false;
            made.form = std::make_unique<tuvo::TMainForm>(options);
            made.form->FormCreate();
            made.form->show();
            QApplication::processEvents();
            made.ok = made.form->files().LoadFile(g_tree.name);
            auto* chart = new BenchChart;
            tuvo::TIndividual* first = tuvo::FAMtree ? tuvo::FAMtree->INDIviduals->Items(0) : nullptr;
            if (first) {
                tuvo::TIndividual* const persons[] = {first};
                chart->output = tuvo::CreateGraphOutput(tuvo::gtAncestors, persons, {}, nullptr);
                if (chart->output)
                    chart->output->LoadLayout(QStringLiteral("Standard"));
            }
            made.form->AddGraphForm(chart);
            for (int i = 0; i < 50; ++i) {
                // Runs through the type values 0 to 35 and starts again: i = 35 gives 35, i = 36
                // gives 0 and i = 49 gives 13. Types from gtBookOfAncestors on need the book kind
                // of bookmark.
                const auto type = tuvo::TGraphType(i % 36);
                std::unique_ptr<tuvo::TBookmark> bookmark;
                if (type >= tuvo::gtBookOfAncestors)
                    bookmark = std::make_unique<tuvo::TGraphBookBookmark>();
                else
                    bookmark = std::make_unique<tuvo::TGraphOutputBookmark>(type);
                bookmark->caption = QStringLiteral("Saved output %1").arg(i);
                made.form->bookmarks().items.push_back(std::move(bookmark));
            }
            tuvo::MRUfiles = {g_tree.name, QStringLiteral("/home/ann/a.ged"),
                              QStringLiteral("/home/ann/b.ged")};
            // One untimed plain pass, so that work done only the first time stays out of the
            // measurements.
            made.form->EnableMenusNow(false);
            return made;
        }());
    return *g_program;
}

void BM_ActionStatePass(benchmark::State& state)
{
    Program& p = program();
    if (!p.ok) {
        state.SkipWithError("the generated file could not be read");
        return;
    }
    // std::clock counts the processor time of the whole process, while UseRealTime makes the
    // reported time wall time. The counter is the mean per pass: 0.5 s of processor time over 1000
    // passes gives 0.5 ms.
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state)
        p.form->EnableMenusNow(false);
    state.counters["cpu_ms"] =
        1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC / double(state.iterations());
    state.counters["persons"] = tuvo::FAMtree->INDIviduals->count();
}
BENCHMARK(BM_ActionStatePass)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ActionStatesComputed(benchmark::State& state)
{
    Program& p = program();
    if (!p.ok) {
        state.SkipWithError("the generated file could not be read");
        return;
    }
    for (auto _ : state) {
        // Computes the states without applying them to the ribbon; DoNotOptimize keeps the unused
        // result from being optimised away.
        tuvo::TActionStates states = tuvo::computeActionStates(p.form->actionContext());
        benchmark::DoNotOptimize(states);
    }
}
BENCHMARK(BM_ActionStatesComputed)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The full rebuild the layout dialogs ask for: both panels and the gallery of 50 template
// files with their previews (goal: 100 ms).
void BM_ActionStatePassFullRebuild(benchmark::State& state)
{
    Program& p = program();
    QTemporaryDir folder;
    QFile source(QStringLiteral(":/layouts/Color_TuvoChartLayout"));
    if (!p.ok || !folder.isValid() || !source.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no program or no layout folder");
        return;
    }
    const QByteArray bytes = source.readAll();
    for (int i = 0; i < 50; ++i) {
        QFile file(folder.filePath(QStringLiteral("Template %1.TuvoChartLayout").arg(i)));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    // Set once the 50 files are written, so that every timed pass finds the same folder.
    tuvo::LayoutDir = folder.path();
    for (auto _ : state)
        p.form->EnableMenusNow(true);
    state.counters["templates"] = double(p.form->layout().layoutActions().size());
    // Cleared before the temporary folder is deleted on return, so the global never names a folder
    // that is gone.
    tuvo::LayoutDir.clear();
}
BENCHMARK(BM_ActionStatePassFullRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    tuvo::bench::offscreenUnlessSet();
    QTemporaryDir config;
    // The settings location has to be redirected before the application and InitProgram start,
    // which keeps the run away from the user's own configuration.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    if (!tuvo::bench::generateTempGedcom(100000, g_tree)) {
        std::fprintf(stderr, "cannot write the benchmark file\n");
        return 1;
    }
    const int result = tuvo::bench::runBenchmarks(argc, argv);
    // Null when no benchmark asked for the program, for example when a filter left them all out.
    if (g_program) {
        tuvo::TreeUntouch();
        tuvo::installUiServices(std::make_unique<NoDialogs>());
        g_program->form->close();
        // Destroyed here because g_program is a static: left alone, its widgets would outlive the
        // QApplication, which ends with main.
        g_program.reset();
        tuvo::installUiServices(nullptr);
    }
    QFile::remove(g_tree.name);
    return result;
}
