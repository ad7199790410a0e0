// An Ahnentafel and a Register of about 20,000 entries each over a generated family file
// of 100,000 persons, built and laid out to the last page with the machine's fonts. The
// generated file has short lines of ancestors, so before the runs persons of the file
// without parents are made the parents of a start person, generation by generation, and
// the first families' men the children of another; what the lists then show is real
// data of the file. The same ancestors are also shown as pedigree pages and written as HTML
// and PDF. The peak memory of each run is reported. Last, the pedigree pages and the Register
// of a family whose every ancestor is reached along many lines.
#include "bench/BenchMain.h"
#include "bench/CollapsedFamily.h"
#include "bench/GeneratedTree.h"
#include "bench/PeakMemory.h"
#include "charts/lists/AncestorKinds.h"
#include "charts/lists/OutlineKinds.h"
#include "charts/output/OutputExport.h"
#include "gedcom/GedcomReader.h"
#include "gedcom/ReaderDispatch.h"
#include "gedcom/TagTable.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RecordReps.h"
#include "layout/fonts/FontService.h"
#include "layout/template/RenderSettings.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "settings/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <deque>

namespace {

using namespace tuvo;

constexpr std::int64_t kPersons = 100'000;
constexpr std::int64_t kEntries = 20'000;

// Numbers, names and dates of the persons, the partnership with its date, and the
// children in a line each, indented.
void relativesLayout(TRenderSettings& layout)
{
    bench::a4WithPageHeader(layout);
    layout.GenerationLimitAncestors = layout.GenerationLimitDescendants = 99;
    for (const char* path : {"KEKULE", "SARAGOSSA", "\" \"", "LASTNAME", "\", \"", "FIRSTNAMES", "\" * \"",
                             "BIRT.DATE", "\" \"", "BIRT.LOCATION", "\" + \"", "DEAT.DATE"})
        bench::addField(layout.IndiContents(), path);
    for (const char* path : {"HUSB.FIRSTNAMES", "\" & \"", "WIFE.FIRSTNAMES", "\" oo \"", "MARR.DATE"})
        bench::addField(layout.MarriageContents(), path);
    for (const char* path : {"FIRSTNAMES", "\" \"", "LASTNAME"})
        bench::addField(layout.IndiContents2(), path);
    layout.IndiContents2().basicframe.Indent = 10;
}

void linkChild(TFamily* family, TIndividual* child)
{
    family->Children.Add(child, csGenetic, csGenetic);
    child->AddParents(family);
}

TFamily* newFamily(TIndividual* husband, TIndividual* wife)
{
    auto* family = new TFamily();
    family->Husband = husband;
    husband->AddMarriage(family);
    family->Wife = wife;
    wife->AddMarriage(family);
    return family;
}

// The persons the start person's pedigree is made of: men and women of the file without
// parents, in file order.
struct Pool {
    std::vector<TIndividual*> men, women;
    std::size_t nextman = 0, nextwoman = 0;
    bool empty() const { return nextman >= men.size() || nextwoman >= women.size(); }
};

// A pedigree of about half as many ancestors as entries: each couple gives the Ahnentafel
// a partnership and a child line besides the two persons.
TIndividual* wirePedigree(Pool& pool)
{
    TIndividual* start = pool.men[pool.nextman++];
    std::deque<TIndividual*> open{start};
    std::int64_t ancestors = 0;
    while (!open.empty() && ancestors < kEntries / 2 && !pool.empty()) {
        TIndividual* child = open.front();
        open.pop_front();
        TIndividual* father = pool.men[pool.nextman++];
        TIndividual* mother = pool.women[pool.nextwoman++];
        linkChild(newFamily(father, mother), child);
        open.push_back(father);
        open.push_back(mother);
        ancestors += 2;
    }
    return start;
}

// The entries of a person's Register: the person, each partnership with its child lines,
// and the children with partnerships of their own.
std::int64_t registerEntries(const TIndividual* person)
{
    std::int64_t entries = 1;
    for (int m = 0; m < person->MarriageCount(); ++m) {
        const TFamily* family = person->GetMarriage(m);
        entries += 1 + family->Children.count();
        for (const TChildRecord& child : family->Children.records())
            if (child.indi && child.indi->MarriageCount() > 0)
                entries += registerEntries(child.indi);
    }
    return entries;
}

// A couple whose children are the men of the file's first families, as many as make the
// entries.
TIndividual* wireDescendants(Pool& pool, const std::vector<TIndividual*>& founders)
{
    TIndividual* start = pool.men[pool.nextman++];
    TFamily* family = newFamily(start, pool.women[pool.nextwoman++]);
    std::int64_t entries = 2;
    for (TIndividual* founder : founders) {
        if (entries >= kEntries)
            break;
        linkChild(family, founder);
        entries += 1 + registerEntries(founder);
    }
    return start;
}

struct Prepared {
    bool ok = false;
    TIndividual* pedigreeStart = nullptr;
    TIndividual* descendantsStart = nullptr;
};

// The generated file, removed when the program ends.
QString& generatedFile()
{
    static QString name;
    return name;
}

Prepared& prepared()
{
    static Prepared once = [] {
        Prepared p;
        bench::GeneratedGedcom file;
        const bool read = bench::readGeneratedTree(kPersons, file);
        generatedFile() = file.name;
        if (!read)
            return p;
        Pool pool;
        std::vector<TIndividual*> founders;
        for (TIndividual* person : *FAMtree->INDIviduals) {
            if (person->ChildOfFamilies.count() > 0)
                continue;
            const bool man = person->getsex() == QLatin1String("M");
            // The families the file begins with: their men carry most descendants.
            if (man && person->MarriageCount() > 0 && founders.size() < 200)
                founders.push_back(person);
            else
                (man ? pool.men : pool.women).push_back(person);
        }
        p.pedigreeStart = wirePedigree(pool);
        p.descendantsStart = wireDescendants(pool, founders);
        p.ok = true;
        return p;
    }();
    return once;
}

void runList(benchmark::State& state, TGraphType kind, bool ancestors)
{
    Prepared& data = prepared();
    if (!data.ok) {
        state.SkipWithError("the family file could not be generated or read");
        return;
    }
    auto canvas = TMeasureCanvas::forFontService(fontService());
    int entries = 0, pages = 0;
    double buildSeconds = 0;
    long peakKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::resetPeakMemory();
        TAncList list(ancestors ? data.pedigreeStart : data.descendantsStart,
                      ancestors ? atAncestors : atDescendants, true);
        list.graphtype = kind;
        relativesLayout(*list.rendersettings);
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
        // Without the header, footer and background of each page.
        entries = list.EntryCount() - 3 * pages;
        peakKb = bench::peakMemoryKb();
        list.Throw();
        state.ResumeTiming();
    }
    state.counters["entries"] = entries;
    state.counters["pages"] = pages;
    state.counters["build_s"] = buildSeconds;
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
}

void BM_AhnentafelToTheLastPage(benchmark::State& state)
{
    runList(state, gtAhnentafel, true);
}
BENCHMARK(BM_AhnentafelToTheLastPage)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RegisterToTheLastPage(benchmark::State& state)
{
    runList(state, gtRegister, false);
}
BENCHMARK(BM_RegisterToTheLastPage)->Unit(benchmark::kMillisecond)->Iterations(1);

// The pedigree pages of the same 10,000 ancestors, five generations a page, laid out to the
// last page and written as HTML and as PDF: each page's boxes and lines are found without a
// pass over the whole report.
void BM_PedigreePagesToHtmlAndPdf(benchmark::State& state)
{
    Prepared& data = prepared();
    if (!data.ok) {
        state.SkipWithError("the family file could not be generated or read");
        return;
    }
    auto canvas = TMeasureCanvas::forFontService(fontService());
    const QString folder = QDir::temp().filePath(
        QStringLiteral("tuvo-bench-pedigree-%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(folder);
    int boxes = 0, pages = 0;
    double layoutSeconds = 0, htmlSeconds = 0, pdfSeconds = 0;
    long peakKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::resetPeakMemory();
        TAncPage page;
        page.startindi = data.pedigreeStart;
        page.graphtype = gtAncestorsPage;
        relativesLayout(*page.rendersettings);
        page.rendersettings->GenerationLimitPerPage = 5;
        page.rendersettings->CreateGenerationHeaders = true;
        page.measurecanvas = canvas.get();
        state.ResumeTiming();
        QElapsedTimer phase;
        phase.start();
        page.Build();
        page.StartPagination();
        PrepareAllPages(page);
        layoutSeconds = double(phase.nsecsElapsed()) / 1e9;
        phase.restart();
        const bool html = SaveOutput(page, QDir(folder).filePath(QStringLiteral("pedigree.html"))).written;
        htmlSeconds = double(phase.nsecsElapsed()) / 1e9;
        phase.restart();
        const bool pdf = SaveOutput(page, QDir(folder).filePath(QStringLiteral("pedigree.pdf"))).written;
        pdfSeconds = double(phase.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        if (!html || !pdf)
            state.SkipWithError("a file could not be written");
        pages = page.numpages;
        boxes = page.EntryCount() - 3 * pages;
        peakKb = bench::peakMemoryKb();
        page.Throw();
        state.ResumeTiming();
    }
    QDir(folder).removeRecursively();
    state.counters["boxes"] = boxes;
    state.counters["pages"] = pages;
    state.counters["layout_s"] = layoutSeconds;
    state.counters["html_s"] = htmlSeconds;
    state.counters["pdf_s"] = pdfSeconds;
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
}
BENCHMARK(BM_PedigreePagesToHtmlAndPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// The pedigree pages and the Register of 40 generations of two persons each, both the
// parents of both of the next (2^40 lines through the pedigree): each person is shown once
// with its relatives, so the output stays as small as the family.
void runImplex(benchmark::State& state, bool pedigree)
{
    // Run alone, the benchmark sets up the engine and a tree of its own.
    if (!FAMtree) {
        setLanguage(lngENGLISH);
        InstallRepFactory();
        InitEventCodeTables();
        NewFamTree();
    }
    static const std::vector<TIndividual*> men = bench::implexFamily(40);
    auto canvas = TMeasureCanvas::forFontService(fontService());
    int entries = 0, pages = 0;
    long peakKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::resetPeakMemory();
        std::unique_ptr<TGraphList> list;
        if (pedigree) {
            auto page = std::make_unique<TAncPage>();
            page->startindi = men.front();
            page->graphtype = gtAncestorsPage;
            list = std::move(page);
        } else {
            list = std::make_unique<TAncList>(men.back(), atDescendants, true);
            list->graphtype = gtRegister;
        }
        relativesLayout(*list->rendersettings);
        list->rendersettings->GenerationLimitPerPage = 5;
        list->measurecanvas = canvas.get();
        state.ResumeTiming();
        list->Build();
        list->StartPagination();
        PrepareAllPages(*list);
        state.PauseTiming();
        pages = list->numpages;
        entries = list->EntryCount() - 3 * pages;
        peakKb = bench::peakMemoryKb();
        list->Throw();
        state.ResumeTiming();
    }
    state.counters["entries"] = entries;
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
}

void BM_ImplexPedigreePages(benchmark::State& state)
{
    runImplex(state, true);
}
BENCHMARK(BM_ImplexPedigreePages)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImplexRegister(benchmark::State& state)
{
    runImplex(state, false);
}
BENCHMARK(BM_ImplexRegister)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    tuvo::bench::offscreenUnlessSet();
    QGuiApplication app(argc, argv);
    const int result = tuvo::bench::runBenchmarks(argc, argv);
    if (!generatedFile().isEmpty())
        QFile::remove(generatedFile());
    return result;
}
