// Laying out the boxes of a large chart: 10,000 person boxes of a realistic block (names
// in a font chosen by two conditions, birth and death dates with places and prefixes, a
// formula line long enough to wrap), built and broken into lines with the machine's fonts
// at the measuring resolution. The display lists' memory is reported as a counter.
#include "layout/contents/Conditions.h"
#include "layout/contents/LineBreaking.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RecordReps.h"
#include "layout/fonts/FontService.h"
#include "layout/template/RenderSettings.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/Name.h"
#include "settings/Language.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

using namespace tuvo;

// Times the layout of person boxes without a window or a chart. The tree is made in memory from a
// running number, so each run lays out the same persons; one block of contents is shared by all of
// them. For each person a box is added to a page and Calc breaks its texts into lines, which
// become the box's display list. The two benchmarks differ in whether the content caches are
// switched on, a global setting put back at the end.
constexpr int kBoxes = 10'000;

// Derives the date from the number: days run from 1 to 28, so the date exists in every month, and
// months from 1 to 12. Number 40 gives day 13 of month 5.
void addEvent(TIndividual* p, TEventCode code, int number, int year, const QString& place)
{
    auto* e = new TEvent(code);
    e->FDate.day = std::uint16_t(1 + number % 28);
    e->FDate.month = std::uint16_t(1 + number % 12);
    e->FDate.year = std::uint16_t(year);
    e->place.name = place;
    // Read before the event is added, so the first event gets 1 and the next 2.
    e->entrynum = p->EventCount() + 1;
    p->AddEvent(e);
}

void buildTree()
{
    // Held as UTF-8 because of the umlaut, hence the fromUtf8 at each use.
    static const char* const places[] = {"Hamburg", "Sankt Peter-Ording", "Frankfurt am Main", "Lübeck",
                                         "Ober-Ramstadt"};
    NewFamTree();
    // Brackets the mass creation; EndLoading has to follow before the tree is laid out.
    FAMtree->BeginLoading();
    for (int n = 0; n < kBoxes; ++n) {
        auto* p = new TIndividual();
        auto* name = new TName();
        // 97 and 1013 share no factor and their product, 98,261, exceeds kBoxes, so no two persons
        // have the same full name, while each single name comes back often.
        name->FFirstName = QByteArray("Johann Friedrich ") + QByteArray::number(n % 97);
        name->FLastName = QByteArray("Oberländer") + QByteArray::number(n % 1013);
        p->NameAdd(name);
        p->Fsex = n % 2 ? male : female;
        // Years run from 1780 to 1979. In each 200 persons 70 are born before 1850, so the first
        // font condition in buildBlock holds for some boxes and not for others.
        const int year = 1780 + n % 200;
        addEvent(p, evBIRT, n, year, QString::fromUtf8(places[n % 5]));
        // Every third person gets no death event, so the death line has boxes without data too.
        // Person 7 is born in 1787 in Frankfurt am Main and dies in 1834 (1787 + 40 + 7) in
        // Ober-Ramstadt.
        if (n % 3)
            addEvent(p, evDEAT, n + 5, year + 40 + n % 50, QString::fromUtf8(places[(n + 2) % 5]));
    }
    FAMtree->EndLoading();
}

std::unique_ptr<TRenderFont> font(int size, TFontStyles style)
{
    auto f = std::make_unique<TRenderFont>();
    f->name = QStringLiteral("Arial");
    f->size = size;
    f->style = style;
    return f;
}

void buildBlock(TRenderContents& block)
{
    // The block owns the item; the pointer returned lets the lines below adjust it in place.
    auto add = [&](const QString& path, bool newline = false) {
        auto item = std::make_unique<TRenderContent>(path, raLeft);
        item->newline = newline;
        item->basicfont.name = QStringLiteral("Arial");
        return block.Add(std::move(item));
    };
    TRenderContent* names = add(QStringLiteral("FIRSTNAMES"));
    names->conditionalfonts = std::make_unique<TConditionalRenderFonts>();
    names->conditionalfonts->Add(QStringLiteral("BIRT.YEAR < 1850"), font(11, 1));
    names->conditionalfonts->Add(QStringLiteral("DECEASED = \"1\""), font(9, 2));
    add(QStringLiteral("LASTNAME"))->basicfont.style = 1;
    // An item without a path carries nothing but the line break.
    add({}, true);
    add(QStringLiteral("BIRT.DATE"))->prefix = {true, QStringLiteral("* "), {}};
    add(QStringLiteral("BIRT.LOCATION"))->prefix = {true, QStringLiteral("in "), {}};
    add({}, true);
    add(QStringLiteral("DEAT.DATE"))->prefix = {true, QStringLiteral("+ "), {}};
    add(QStringLiteral("DEAT.LOCATION"))->prefix = {true, QStringLiteral("in "), {}};
    add({}, true);
    // The path is itself a quoted text that starts with "=", which marks it as a formula; the
    // inner quotes enclose its fixed words.
    add(QStringLiteral("\"=FIRSTNAMES & \" lived in \" & BIRT.LOCATION & \" and elsewhere\"\""));
}

// What the display lists hold: the lists, their entries and the entries' own texts.
double displayListBytes(const TRepOwnerList& page)
{
    // An estimate, taken from capacities because reserved space is held as well. An entry with a
    // text capacity of 20 adds its own size, 40 bytes for the characters at two bytes each, and a
    // flat 32.
    double bytes = 0;
    for (int i = 0; i < page.Count(); ++i) {
        const TRenderList* list = page.GetItem(i)->displaylist.get();
        // A box without a display list adds nothing.
        if (!list)
            continue;
        bytes += sizeof(TRenderList) + list->items.capacity() * sizeof(void*);
        for (const auto& run : list->items)
            bytes += sizeof(TRenderListEntry) + run->s.capacity() * 2.0 + 32;
    }
    return bytes;
}

void layOutPersonBoxes(benchmark::State& state, bool caches)
{
    // Set before anything is built, so the whole run works in one mode.
    setContentCachesEnabled(caches);
    setLanguage(lngENGLISH);
    buildTree();
    TRenderContents block(cmIndi);
    buildBlock(block);
    auto canvas = TMeasureCanvas::forFontService(fontService());
    double bytes = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        // A new page for each iteration, so no box from an earlier pass is reused.
        TRepOwnerList page;
        for (TIndividual* person : *FAMtree->INDIviduals) {
            TRep* rep = page.Add(std::make_unique<TIndiRep>(person, &block, nullptr, &page, nullptr));
            double dx = 0, dy = 0;
            Calc(block, canvas.get(), canvas->dpmm(), canvas->dpmm(), *rep, false, 45, 0, dx, dy);
        }
        // Counting and freeing the boxes stay out of the measured time. Both figures are read
        // before Clear, as the display lists go with the boxes.
        state.PauseTiming();
        bytes = displayListBytes(page);
        runs = debugRenderListEntrycount;
        page.Clear();
        state.ResumeTiming();
    }
    state.counters["boxes"] = kBoxes;
    state.counters["runs"] = double(runs);
    state.counters["lists_MB"] = bytes / 1e6;
    // The library may call this function several times while it settles on an iteration count, so
    // each call leaves no tree and no cached formulas to the next.
    FreeFamTree();
    ClearFormulaCache();
    // Switched on again for whatever runs afterwards in the same process.
    setContentCachesEnabled(true);
}

void BM_LayOutPersonBoxes(benchmark::State& state)
{
    layOutPersonBoxes(state, true);
}
BENCHMARK(BM_LayOutPersonBoxes)->Unit(benchmark::kMillisecond);

// The same without the formula and width caches, for comparison.
void BM_LayOutPersonBoxesUncached(benchmark::State& state)
{
    layOutPersonBoxes(state, false);
}
BENCHMARK(BM_LayOutPersonBoxesUncached)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
