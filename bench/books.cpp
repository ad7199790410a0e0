// Books over a generated family file of 100,000 persons, laid out to their last page with
// the machine's fonts and the built-in standard layout: the Book of Persons over 10,000 of
// them as the program makes it, and the same book with a person list as its main section.
// The table of contents makes the book lay everything out twice: once to learn where the
// sections start, once more for the table itself. Peak memory is reported.
#include "bench/BenchMain.h"
#include "bench/GeneratedTree.h"
#include "bench/PeakMemory.h"
#include "charts/books/GraphBook.h"
#include "charts/lists/ListRegistration.h"
#include "charts/lists/OutlineKinds.h"
#include "charts/output/OutputExport.h"
#include "charts/output/OutputFactory.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "gedcom/GedcomReader.h"
#include "gedcom/ReaderDispatch.h"
#include "gedcom/TagTable.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RecordReps.h"
#include "layout/fonts/FontService.h"
#include "model/FamTree.h"
#include "settings/Language.h"

#include <QFile>
#include <QGuiApplication>

namespace {

using namespace tuvo;

constexpr std::int64_t kPersons = 100'000;
constexpr std::size_t kBookPersons = 10'000;

struct Family {
    bench::GeneratedGedcom file;
    bool ok = false;
};

// The generated file, read once for every benchmark of the run.
Family& family()
{
    static Family loaded = [] {
        Family f;
        InstallOutputPageReader();
        RegisterTreeKinds();
        RegisterListKinds();
        RegisterOutlineKinds();
        RegisterBookKinds();
        f.ok = bench::readGeneratedTree(kPersons, f.file);
        QFile::remove(f.file.name);
        return f;
    }();
    return loaded;
}

TPersonList bookPersons()
{
    TPersonList persons;
    for (TIndividual* person : *FAMtree->INDIviduals) {
        if (persons.size() == kBookPersons)
            break;
        persons.push_back(person);
    }
    return persons;
}

template <typename Make> void prepareBook(benchmark::State& state, Make make)
{
    if (!family().ok) {
        state.SkipWithError("the family file could not be generated or read");
        return;
    }
    const TPersonList persons = bookPersons();
    auto canvas = TMeasureCanvas::forFontService(fontService());
    int pages = 0;
    std::size_t sections = 0;
    long peakKb = 0;
    for (auto _ : state) {
        bench::resetPeakMemory();
        std::unique_ptr<TGraphOutput> book = make(persons);
        book->LoadLayout(QStringLiteral("Standard"), QString());
        book->measurecanvas = canvas.get();
        book->Throw();
        book->Build();
        book->StartPagination();
        PrepareAllPages(*book);
        pages = book->numpages;
        sections = book->BookSections()->size();
        peakKb = bench::peakMemoryKb();
        state.PauseTiming();
        book.reset();
        state.ResumeTiming();
    }
    state.counters["persons"] = double(persons.size());
    state.counters["sections"] = double(sections);
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
}

void BM_BookOfPersonsToTheLastPage(benchmark::State& state)
{
    prepareBook(state, [](const TPersonList& persons) {
        return CreateGraphOutput(gtBookOfPersons, persons, {}, nullptr);
    });
}
BENCHMARK(BM_BookOfPersonsToTheLastPage)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BookWithAPersonListToTheLastPage(benchmark::State& state)
{
    prepareBook(state, [](const TPersonList& persons) {
        std::unique_ptr<TGraphOutput> book = CreateGraphOutput(gtBookOfPersons, {}, {}, nullptr);
        TGraphOutputList& sections = *book->BookSections();
        sections.resize(2); // title page and table of contents
        auto main = CreateGraphOutput(gtIndiList, persons, {}, nullptr);
        auto index = CreateGraphOutput(gtOccupationsList, {}, {}, main.get());
        main->book = index->book = book.get();
        sections.push_back(std::move(main));
        sections.push_back(std::move(index));
        return book;
    });
}
BENCHMARK(BM_BookWithAPersonListToTheLastPage)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    tuvo::bench::offscreenUnlessSet();
    QGuiApplication app(argc, argv);
    return tuvo::bench::runBenchmarks(argc, argv);
}
