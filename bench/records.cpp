// The record windows over large trees: the sources window's tree of 10,000 sources in 2,000
// repositories, the notes window listing 100,000 notes under a search, and the users of one
// note among 1,000,000 persons.
#include "bench/BenchMain.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/Name.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "records/notes/NoteUsers.h"
#include "records/notes/NotesForm.h"
#include "records/sources/SourcesForm.h"
#include "settings/Language.h"

#include <QApplication>
#include <QLineEdit>

namespace {

using namespace tuvo;

// Needs at least one repository, because the holder is picked modulo their number. The multipliers
// shuffle the numbering without repeating a number for the sizes used here: with 10,000 sources
// the titles run 0, 4729, 9458, 4187 and so on, so the records are not created in title order.
void sourcesTree(int sources, int repositories)
{
    NewFamTree();
    std::vector<TRepository*> holders;
    for (int i = 0; i < repositories; ++i) {
        auto* repository = new TRepository();
        repository->name = QStringLiteral("Archive %1").arg((i * 7919) % repositories);
        holders.push_back(repository);
    }
    for (int i = 0; i < sources; ++i) {
        auto* source = new TSource();
        source->title = QStringList{QStringLiteral("Register %1 of the parish").arg((i * 104729) % sources)};
        // Sources 4, 9, 14 and so on get no repository. As 5 divides 2,000, the holders at those
        // same positions are never picked: 8,000 sources share 1,600 repositories, five each, and
        // 400 repositories stay without a source.
        source->Repository = i % 5 == 4 ? nullptr : holders[std::size_t(i) % holders.size()];
    }
}

void BM_SourcesWindow(benchmark::State& state)
{
    sourcesTree(10'000, 2'000);
    TSourcesForm form;
    form.show();
    for (auto _ : state)
        form.BuildSources();
    state.counters["nodes"] = double(FAMtree->SOURces->count() + FAMtree->REPOsitories->count());
}
BENCHMARK(BM_SourcesWindow)->Name("sources window/10000 sources, 2000 repositories")->Unit(benchmark::kMillisecond);

void BM_NotesWindowSearch(benchmark::State& state)
{
    NewFamTree();
    for (int i = 0; i < 100'000; ++i) {
        auto* note = new TNote();
        // The numbers are shuffled as in sourcesTree; the largest product, 99,999 * 7919, still
        // fits an int. Every hundredth note gets the third line with AMERICA, which makes 1,000 of
        // them.
        note->Text = QStringList{QStringLiteral("Note %1 about the family").arg((i * 7919) % 100'000),
                                 QStringLiteral("written from the church book"),
                                 i % 100 == 0 ? QStringLiteral("emigrated to AMERICA") : QStringLiteral("stayed home")};
    }
    TNotesForm form;
    form.show();
    // The search is in small letters and the notes have capitals, so finding them depends on case
    // being ignored.
    form.Edit1->setText(QStringLiteral("america"));
    for (auto _ : state)
        form.Rebuild();
    state.counters["listed"] = form.NotesList->rowCount();
}
BENCHMARK(BM_NotesWindowSearch)->Name("notes window/100000 notes, search")->Unit(benchmark::kMillisecond);

void BM_NoteUsers(benchmark::State& state)
{
    NewFamTree();
    auto* shared = new TNote();
    shared->Text = QStringList{QStringLiteral("Shared")};
    for (int i = 0; i < 1'000'000; ++i) {
        auto* person = new TIndividual();
        auto* name = new TName();
        name->FFirstName = QByteArrayLiteral("Anna");
        name->FLastName = QByteArray::number(i % 5000);
        person->NameAdd(name);
        auto* birth = new TEvent(evBIRT);
        person->AddEvent(birth);
        // The note hangs on the birth event and not on the person, so its users are found only by
        // looking into events. Persons 0, 10,000 and so on up to 990,000 carry it, 100 in all.
        if (i % 10'000 == 0)
            birth->AddNote(shared);
    }
    std::size_t rows = 0;
    for (auto _ : state)
        rows = NoteUsers(*FAMtree, shared).size();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_NoteUsers)->Name("note users/1000000 persons")->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is constructed, so this has to come
    // first.
    tuvo::bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    setLanguage(lngENGLISH);
    const int result = tuvo::bench::runBenchmarks(argc, argv);
    FreeFamTree();
    return result;
}
