// The person editor: showing a person with 40 events, 8 partnerships and 60 children, and
// switching persons in a generated tree of 100,000 persons, everything the window runs on a
// switch included (write-back, slots, lists, date check, task advisor). Both stay within
// 20 ms.
#include "bench/BenchMain.h"
#include "bench/GeneratedTree.h"
#include "editors/person/IndiForm.h"
#include "model/Event.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Name.h"
#include "uicore/WindowRegistry.h"

#include <QApplication>
#include <QFile>

#include <memory>

namespace {

using namespace tuvo;

// Times TIndiForm::SetIndividual, once with a single person who has many links and once with
// persons picked across a generated tree. The first tree is built by hand in largeFamily, the
// second is read from a generated file, and both live in the global FAMtree. Each pass ends with
// processEvents, so that work posted by the switch is measured with it. The window is closed and
// its events are processed before the tree is freed.
TIndividual* person(const QString& given, TGender sex)
{
    auto* p = new TIndividual();
    auto* name = new TName();
    name->FFirstName = given.toUtf8();
    name->FLastName = QByteArrayLiteral("Berger");
    p->NameAdd(name);
    p->Fsex = sex;
    return p;
}

TEvent* event(TRecordWithEvents* owner, TEventCode code, int year)
{
    auto* e = new TEvent(code);
    e->FDate.SetGEDstr(QString::number(year));
    e->place.name = QStringLiteral("Bern");
    // Numbers start at 1; the count is taken before the event is added, or each number would be
    // one too high.
    e->entrynum = owner->EventCount() + 1;
    owner->AddEvent(e);
    return e;
}

// A person with 40 events, 8 partnerships and 60 children among them.
TIndividual* largeFamily()
{
    NewFamTree();
    TIndividual* p = person(QStringLiteral("Karl"), male);
    const TEventCode codes[] = {evBIRT, evCHR, evOCCU, evRESI, evEDUC, evCENS, evEMIG, evIMMI};
    // The eight codes repeat five times over the years 1800 to 1839; event 9, for example, is an
    // evCHR in 1809.
    for (int i = 0; i < 40; ++i)
        event(p, codes[i % 8], 1800 + i);
    for (int m = 0; m < 8; ++m) {
        auto* f = new TFamily();
        f->Husband = p;
        // Links are set in both directions by hand: the family names its partners and children,
        // and each of them lists the family.
        p->Marriages().Add(f);
        TIndividual* wife = person(QStringLiteral("Anna %1").arg(m), female);
        f->Wife = wife;
        wife->Marriages().Add(f);
        event(f, evMARR, 1825 + m);
        // Four families with 8 children and four with 7 make the 60.
        for (int c = 0; c < (m < 4 ? 8 : 7); ++c) {
            TIndividual* child = person(QStringLiteral("Kind %1 %2").arg(m).arg(c), c % 2 ? female : male);
            event(child, evBIRT, 1826 + m + c);
            f->Children.Add(child, csGenetic, csGenetic);
            child->ChildOfFamilies.Add(f);
        }
    }
    return p;
}

void BM_ShowLargePerson(benchmark::State& state)
{
    setLanguage(lngENGLISH);
    TIndividual* p = largeFamily();
    WindowRegistry windows;
    auto* form = new TIndiForm(windows);
    form->show();
    QApplication::processEvents();
    for (auto _ : state) {
        // The same person is shown in each pass, so the editor is emptied in between to make it a
        // real change. The time covers both steps.
        form->SetIndividual(nullptr);
        form->SetIndividual(p);
        QApplication::processEvents();
    }
    form->close();
    QApplication::processEvents();
    FreeFamTree();
}
BENCHMARK(BM_ShowLargePerson)->Name("person editor/show 40 events 8 partnerships 60 children")
    ->Unit(benchmark::kMillisecond);

void BM_SwitchPersons(benchmark::State& state)
{
    bench::GeneratedGedcom file;
    const bool ok = bench::readGeneratedTree(100'000, file);
    // Removed before the result is checked, so the file goes after a failed read too.
    QFile::remove(file.name);
    if (!ok) {
        state.SkipWithError("the family file could not be generated or read");
        return;
    }
    WindowRegistry windows;
    auto* form = new TIndiForm(windows);
    form->show();
    QApplication::processEvents();
    const int count = FAMtree->INDIviduals->count();
    int next = 0;
    for (auto _ : state) {
        // Jumps through the tree instead of walking to neighbours: 0, 7919, 15838 and so on. As
        // 7919 shares no factor with 100,000, a tree of that size has every index used once before
        // one repeats.
        form->SetIndividual(bench::withParents((next * 7919) % count, 1));
        QApplication::processEvents();
        ++next;
    }
    state.counters["persons"] = double(count);
    form->close();
    QApplication::processEvents();
    FreeFamTree();
}
BENCHMARK(BM_SwitchPersons)->Name("person editor/switch persons among 100,000")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    tuvo::bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    return tuvo::bench::runBenchmarks(argc, argv);
}
