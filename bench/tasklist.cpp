// The task list over 10,000 tasks: half of them automatic (persons who died before being
// born), half entered by hand with priorities, due dates, repositories and texts. Building
// the list re-checks every automatic task, then filters and sorts; each order is measured,
// and the window's own rebuild (which also resets the list view) once.
#include "bench/BenchMain.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/Name.h"
#include "model/Repository.h"
#include "model/Task.h"
#include "model/TaskCheck.h"
#include "records/tasks/TaskForm.h"
#include "records/tasks/TaskList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

namespace {

using namespace tuvo;

constexpr int kTasks = 10'000;

void addEvent(TIndividual* person, TEventCode code, int year)
{
    auto* event = new TEvent(code);
    event->FDate.day = 1;
    event->FDate.month = 1;
    event->FDate.year = std::uint16_t(year);
    event->entrynum = person->EventCount() + 1;
    person->AddEvent(event);
}

void buildTree()
{
    NewFamTree();
    InitTaskChecks();
    FAMtree->BeginLoading();
    for (int i = 0; i < kTasks / 2; ++i) {
        auto* person = new TIndividual();
        auto* name = new TName();
        name->FFirstName = QByteArray("Given") + QByteArray::number(i % 97);
        name->FLastName = QByteArray("Family") + QByteArray::number(i % 1013);
        person->NameAdd(name);
        person->Fsex = i % 2 ? male : female;
        addEvent(person, evBIRT, 1850 + i % 100);
        addEvent(person, evDEAT, 1845 + i % 100);
    }
    std::vector<TRepository*> repositories;
    for (int i = 0; i < 20; ++i) {
        repositories.push_back(new TRepository());
        repositories.back()->name = QStringLiteral("Archive %1").arg(i);
    }
    for (int i = 0; i < kTasks / 2; ++i) {
        auto* task = new TTask();
        task->title = QStringLiteral("Research question %1").arg(i * 7919 % kTasks);
        task->Description = {QStringLiteral("Look in the church book<br>volume %1").arg(i % 50)};
        task->priority = i % 3;
        task->progress = i % 5 == 0 ? 100 : (i % 10) * 10;
        if (i % 4)
            task->date = 40000 + i % 3000;
        if (i % 3)
            task->Repository = repositories[std::size_t(i % 20)];
        AddTreeTask(task);
    }
    FAMtree->EndLoading();
    TaskChecks.RunForTree();
}

void BM_TaskListOrder(benchmark::State& state)
{
    const int order = int(state.range(0));
    for (auto _ : state) {
        TaskChecks.RunAgainAllTasks();
        benchmark::DoNotOptimize(ListTasks(*FAMtree->TASKs, QString(), true, order));
    }
    state.counters["tasks"] = double(FAMtree->TASKs->count());
}
BENCHMARK(BM_TaskListOrder)->Arg(toPriority)->Arg(toDueDate)->Arg(toRepository)->Arg(toAlphabetical)
    ->Unit(benchmark::kMillisecond);

void BM_TaskListSearch(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ListTasks(*FAMtree->TASKs, TaskSearchPattern(QStringLiteral("volume 7")), true,
                                           toPriority));
}
BENCHMARK(BM_TaskListSearch)->Unit(benchmark::kMillisecond);

void BM_TaskListWindowBuild(benchmark::State& state)
{
    TTaskForm form;
    form.resize(460, 520);
    form.show();
    QApplication::processEvents();
    for (auto _ : state) {
        form.BuildList();
        form.ListBox1->viewport()->repaint();
    }
    state.counters["rows"] = double(form.ListBox1->taskModel()->rowCount());
}
BENCHMARK(BM_TaskListWindowBuild)->Unit(benchmark::kMillisecond);

// The window as the user opens it: shown, its rows laid out and the first page drawn.
void BM_TaskListWindowOpen(benchmark::State& state)
{
    for (auto _ : state) {
        TTaskForm form;
        form.resize(460, 520);
        form.show();
        QApplication::processEvents();
        form.ListBox1->viewport()->repaint();
        benchmark::DoNotOptimize(form.ListBox1->verticalScrollBar()->maximum());
    }
}
BENCHMARK(BM_TaskListWindowOpen)->Unit(benchmark::kMillisecond);

// The first row chosen, then the last by the End key, in a window opened anew (no row out of
// view measured yet).
void BM_TaskListWindowEndKey(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TTaskForm form;
        form.resize(460, 520);
        form.show();
        QApplication::processEvents();
        form.ListBox1->setCurrentIndex(form.ListBox1->model()->index(0, 0));
        QApplication::processEvents();
        state.ResumeTiming();
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        QApplication::sendEvent(form.ListBox1, &end);
        form.ListBox1->viewport()->repaint();
        benchmark::DoNotOptimize(form.ListBox1->currentIndex().row());
    }
}
BENCHMARK(BM_TaskListWindowEndKey)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    buildTree();
    const int result = bench::runBenchmarks(argc, argv);
    FreeFamTree();
    FreeTaskChecks();
    return result;
}
