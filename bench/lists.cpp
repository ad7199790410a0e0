// A person list of 100,000 persons of a generated family file: built, sorted by last and
// given names with a subheader per last name, and laid out to its last page with the
// machine's fonts. The memory the list adds (resident set before and after) is reported.
#include "bench/BenchMain.h"
#include "bench/GeneratedTree.h"
#include "charts/lists/ListKinds.h"
#include "charts/output/OutputExport.h"
#include "gedcom/GedcomReader.h"
#include "gedcom/ReaderDispatch.h"
#include "gedcom/TagTable.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RecordReps.h"
#include "layout/fonts/FontService.h"
#include "layout/template/RenderSettings.h"
#include "model/FamTree.h"
#include "settings/Language.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <cstring>

namespace {

using namespace tuvo;

constexpr std::int64_t kPersons = 100'000;

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// A report layout as the standard one is made: header with title and page fields, footer
// with the page's subheaders, a person line with dates and places.
void reportLayout(TRenderSettings& layout)
{
    bench::a4WithPageHeader(layout);
    for (const char* path : {"SUBHEADERS.FIRST", "\" - \"", "SUBHEADERS.LAST"})
        bench::addField(layout.FooterContents(), path);
    bench::addField(layout.SubHeaderContents(), "TITLE");
    for (const char* path : {"LASTNAME", "\", \"", "FIRSTNAMES", "\" * \"", "BIRT.DATE", "\" \"",
                             "BIRT.LOCATION", "\" + \"", "DEAT.DATE"})
        bench::addField(layout.IndiContents(), path);
    layout.SortList.AddSort(QStringLiteral("LASTNAME"), sortnullslast, true);
    layout.SortList.AddSort(QStringLiteral("FIRSTNAMES"), sortnullslast, false);
}

void BM_PersonListToTheLastPage(benchmark::State& state)
{
    bench::GeneratedGedcom file;
    if (!bench::readGeneratedTree(kPersons, file)) {
        state.SkipWithError("the family file could not be generated or read");
        QFile::remove(file.name);
        return;
    }
    auto canvas = TMeasureCanvas::forFontService(fontService());
    double addedMb = 0;
    int pages = 0;
    double buildSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const long before = residentKb();
        TIndiList list;
        reportLayout(*list.rendersettings);
        list.measurecanvas = canvas.get();
        state.ResumeTiming();
        QElapsedTimer phase;
        phase.start();
        list.Build();
        buildSeconds = double(phase.nsecsElapsed()) / 1e9;
        list.StartPagination();
        PrepareAllPages(list);
        state.PauseTiming();
        pages = list.numpages;
        addedMb = double(residentKb() - before) / 1024.0;
        list.Throw();
        state.ResumeTiming();
    }
    state.counters["persons"] = double(FAMtree->INDIviduals->count());
    state.counters["pages"] = pages;
    state.counters["list_MB"] = addedMb;
    state.counters["build_s"] = buildSeconds;
    FreeFamTree();
    QFile::remove(file.name);
}
BENCHMARK(BM_PersonListToTheLastPage)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    tuvo::bench::offscreenUnlessSet();
    QGuiApplication app(argc, argv);
    return tuvo::bench::runBenchmarks(argc, argv);
}
