// Research tasks: making them by hand, their texts and field paths, reading them back, and
// the life of an automatic task as the checks make, refresh, complete and delete it.

#include "model/RecordChanges.h"
#include "model/Repository.h"
#include "model/StringHashTable.h"
#include "platform/Clock.h"
#include "settings/Language.h"
#include "tests/model/TaskFixtures.h"

#include <chrono>
#include <vector>

namespace tuvo {
namespace {

using test::addEvent;
using test::parentsOf;
using test::personWith;

class TaskRecords : public test::TaskTest {};

QString linkTo(TIndividual* p, const QString& shown)
{
    return QStringLiteral("<A HREF=\"UID") + QString::fromLatin1(p->UIDHex(0)) + QStringLiteral("\">") + shown
           + QStringLiteral("</A>");
}

TEST_F(TaskRecords, APersonTaskNamesTheEventAndLinksThePerson)
{
    TIndividual* anna = test::addPerson("Anna", "Meyer", female);
    ASSERT_EQ(anna->UIDCount(), 0);
    TTask* task = CreateIndiTask(anna, evBIRT);
    ASSERT_EQ(anna->UIDCount(), 1) << "the link gave the person a UID";
    EXPECT_EQ(task->title, getLNGEventName(evBIRT) + " of Anna Meyer");
    EXPECT_EQ(task->Description, QStringList{getLNGEventName(evBIRT) + " of " + linkTo(anna, "Anna Meyer")});
    EXPECT_EQ(task->priority, 1);
    EXPECT_FALSE(task->automatic);
    EXPECT_EQ(FAMtree->TASKs->Items(0), task);

    TTask* plain = CreateIndiTask(anna, 0);
    EXPECT_EQ(plain->title, "Anna Meyer");
    EXPECT_EQ(plain->Description, QStringList{linkTo(anna, "Anna Meyer")});
}

TEST_F(TaskRecords, ANameInALinkIsEscaped)
{
    TIndividual* p = test::addPerson("Tom <b>", "A&B", male);
    p->NeedUIDHex();
    EXPECT_EQ(TaskPersonLink(p), linkTo(p, "Tom &lt;b&gt; A&amp;B"));
}

TEST_F(TaskRecords, AFamilyTaskLinksItsPartners)
{
    TIndividual* john = test::addPerson("John", "Smith", male);
    TIndividual* mary = test::addPerson("Mary", "Brown", female);
    john->NeedUIDHex();
    mary->NeedUIDHex();
    TFamily* onlyWife = test::addFamily(nullptr, mary);
    EXPECT_EQ(CreateFamilyTask(onlyWife, 0)->Description,
              QStringList{" " + linkTo(mary, "Mary Brown") + " "});

    TFamily* both = test::addFamily(john, mary);
    TTask* task = CreateFamilyTask(both, evMARR);
    EXPECT_EQ(task->Description, QStringList{getLNGEventName(evMARR) + " of " + linkTo(john, "John Smith")
                                             + " + " + linkTo(mary, "Mary Brown") + " "});
    EXPECT_TRUE(task->title.startsWith(getLNGEventName(evMARR) + " of "));
}

TEST_F(TaskRecords, FindAutoTaskIgnoresManualTasks)
{
    TIndividual* p = personWith("A", male, "1900");
    TTask* manual = CreateIndiTask(p, 0);
    manual->autochecknum = 1000;
    manual->autocheckrec = p;
    EXPECT_EQ(FindAutoTask(*FAMtree->TASKs, 1000, p), nullptr);
    manual->automatic = true;
    EXPECT_EQ(FindAutoTask(*FAMtree->TASKs, 1000, p), manual);
    EXPECT_EQ(FindAutoTask(*FAMtree->TASKs, 1001, p), nullptr);
}

TEST_F(TaskRecords, FieldPaths)
{
    TTask task;
    task.title = "Look up";
    task.Description = {"See <A HREF=\"UID1\">Anna</A>", "a &amp; b"};
    task.priority = 2;
    task.expenses = 12.5;
    EXPECT_EQ(task.GetInfo("TITLE"), "Look up");
    EXPECT_EQ(task.GetInfo("TEXT"), "See Anna\na & b\n");
    EXPECT_EQ(task.GetInfo("PRIORITY"), "2");
    EXPECT_EQ(task.GetInfo("PROGRESS"), "0");
    EXPECT_EQ(task.GetInfo("DATE"), "");
    EXPECT_EQ(task.GetInfo("EXPENSES"), "12.50");
    EXPECT_EQ(task.GetInfo("REPOSITORY.NAME"), "");
    EXPECT_EQ(task.GetInfo("UNKNOWN"), "");
    EXPECT_EQ(task.GetInfoCount("TITLE"), 0);
    EXPECT_EQ(task.GetInfoCount("TEXT"), 1);
    EXPECT_EQ(task.GetInfoCount("NOTES"), 0);

    auto* archive = new TRepository();
    archive->name = "State archive";
    task.Repository = archive;
    task.date = DateTimeToTDateTime(QDateTime(QDate(2027, 3, 4), QTime(0, 0)));
    EXPECT_EQ(task.GetInfo("REPOSITORY.NAME"), "State archive");
    EXPECT_EQ(task.GetInfo("DATE"), QLocale().toString(QDate(2027, 3, 4), QLocale::ShortFormat));
}

TEST_F(TaskRecords, ReadingResolvesTheCheckedRecordAsPersonOrFamily)
{
    TIndividual* p = personWith("A", male, "1900");
    TFamily* f = test::addFamily(p, nullptr);
    FAMtree->INDIviduals->HashPrepare();
    FAMtree->INDIviduals->IDhashTable->AddPointer(std::string_view("I1"), p);
    FAMtree->FAMilies->HashPrepare();
    FAMtree->FAMilies->IDhashTable->AddPointer(std::string_view("F1"), f);

    struct Case {
        const char* id;
        TRecord* record;
    } cases[] = {{"I1", p}, {"F1", f}, {"X9", nullptr}, {"", nullptr}};
    for (const Case& c : cases) {
        TTask task;
        task.automatic = true;
        task.XREFprepare("T1");
        task.xrec->IDAutocheckRec = c.id;
        task.xrec->HASHreferencedIndividuals.push_back(
            FAMtree->INDIviduals->IDhashTable->AddPointer(std::string_view("I1"), p));
        task.XRef();
        EXPECT_EQ(task.autocheckrec, c.record) << c.id;
        EXPECT_EQ(task.automatic, c.record != nullptr) << c.id;
        EXPECT_EQ(task.Description, QStringList{linkTo(p, "A Meyer")});
        task.XREFdone();
        EXPECT_EQ(task.xrec, nullptr);
    }
}

// ---- The life of an automatic task ----------------------------------------------------

class TaskLifeCycle : public test::TaskTest {};

TEST_F(TaskLifeCycle, MadeRefreshedCompletedAndDeleted)
{
    TIndividual* p = personWith("Anna", female, "1900", "1890");
    TTask* task = TaskChecks.RunForIndividual(p);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->autochecknum, 1000u);
    EXPECT_EQ(task->autocheckrec, p);
    EXPECT_EQ(task->priority, 2);
    EXPECT_EQ(task->title, getLNG(8420));
    EXPECT_TRUE(task->automatic && task->autotext && task->autodelete);
    EXPECT_EQ(task->Description,
              QStringList{linkTo(p, "Anna Meyer") + ": " + getLNG(5043) + " must be after " + getLNG(5041)});

    // Running again refreshes the same task.
    p->NameGet(0)->FFirstName = "Anne";
    EXPECT_EQ(TaskChecks.RunForIndividual(p), task);
    EXPECT_EQ(taskCount(), 1);
    EXPECT_TRUE(task->Description[0].contains("Anne Meyer"));

    // Fixed: the re-run completes and deletes it.
    p->GetEvent(1)->FDate.SetGEDstr(u"1950");
    EXPECT_TRUE(TaskChecks.RunAgain(task, true));
    EXPECT_EQ(taskCount(), 0);
}

TEST_F(TaskLifeCycle, ATextTheUserEditedStays)
{
    TIndividual* p = personWith("Anna", female, "1900", "1890");
    TTask* task = TaskChecks.RunForIndividual(p);
    ASSERT_NE(task, nullptr);
    const QStringList generated = task->Description;
    task->autotext = false;
    task->Description = QStringList{"my own words"};
    task->title = "mine";
    EXPECT_EQ(TaskChecks.RunForIndividual(p), task);
    EXPECT_EQ(task->Description, QStringList{"my own words"});
    EXPECT_EQ(task->title, "mine");
    EXPECT_FALSE(task->autotext);

    // The user's text came back to the generated one: the check may write it again.
    task->Description = generated;
    TaskChecks.RunForIndividual(p);
    EXPECT_TRUE(task->autotext);
}

TEST_F(TaskLifeCycle, AnIgnoredTaskDoesNotHideTheNextRule)
{
    // Fails 1000 (death before birth) and 1001 (an event before the birth).
    TIndividual* p = personWith("Anna", female, "1900", "1890");
    TTask* first = TaskChecks.RunForIndividual(p);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->autochecknum, 1000u);
    EXPECT_EQ(taskCount(), 1) << "one run, one task per person";

    // The user keeps the task as done instead of fixing the dates.
    first->autodelete = false;
    first->progress = 100;
    TTask* second = TaskChecks.RunForIndividual(p);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->autochecknum, 1001u);
    EXPECT_TRUE(first->Done());
}

TEST_F(TaskLifeCycle, AfterTheFirstRuleIsFixedTheNextOneGetsItsTask)
{
    TIndividual* p = personWith("Anna", female, "1900", "1890");
    EXPECT_TRUE(TaskChecks.RunForTree());
    ASSERT_EQ(taskCount(), 1);
    EXPECT_EQ(FAMtree->TASKs->Items(0)->autochecknum, 1000u);

    // Death fixed, but a residence before the birth remains.
    p->GetEvent(1)->FDate.SetGEDstr(u"1950");
    addEvent(p, evRESI, "1895");
    EXPECT_TRUE(TaskChecks.RunForTree());
    ASSERT_EQ(taskCount(), 1);
    EXPECT_EQ(FAMtree->TASKs->Items(0)->autochecknum, 1001u);
}

TEST_F(TaskLifeCycle, ARunOverTheTreeDeletesEveryTaskWhoseRuleNowPasses)
{
    TIndividual* a = personWith("A", male, "1900", "1890");
    TIndividual* b = personWith("B", male, "1900", "1880");
    TIndividual* c = personWith("C", male, "1900", "1870");
    EXPECT_TRUE(TaskChecks.RunForTree());
    EXPECT_TRUE(FAMtree->hasnewtasks);
    ASSERT_EQ(taskCount(), 3);

    // Nothing new: no new tasks, even though tasks exist.
    EXPECT_FALSE(TaskChecks.RunForTree());
    EXPECT_FALSE(FAMtree->hasnewtasks);
    EXPECT_EQ(taskCount(), 3);

    a->GetEvent(1)->FDate.SetGEDstr(u"1950");
    b->GetEvent(1)->FDate.SetGEDstr(u"1950");
    EXPECT_FALSE(TaskChecks.RunForTree());
    ASSERT_EQ(taskCount(), 1);
    EXPECT_EQ(FAMtree->TASKs->Items(0)->autocheckrec, c);
}

// The run after opening a large file goes on in pieces while the window answers: with a
// deadline that has passed, every piece checks a few persons only.
TEST_F(TaskLifeCycle, ARunInPiecesMakesTheTasksOfOneRunAndLeavesTheMarkAsItWas)
{
    std::vector<TIndividual*> failing;
    for (int i = 0; i < 300; ++i) {
        TIndividual* p = personWith(QString::number(i), male, "1900", i % 3 == 0 ? "1890" : "1950");
        if (i % 3 == 0)
            failing.push_back(p);
    }
    TreeUntouch();
    TTaskCheckTreeRun run(TaskChecks, true);
    int pieces = 0;
    while (!run.runUntil(std::chrono::steady_clock::time_point::min())) {
        if (++pieces == 1) {
            EXPECT_GT(taskCount(), 0);
            EXPECT_FALSE(FAMtree->Touched()) << "tasks alone do not mark the tree";
            // The user deletes a failing person the run has not reached yet.
            delete failing.back();
            failing.pop_back();
        }
    }
    EXPECT_GT(pieces, 2);
    EXPECT_TRUE(run.created());
    EXPECT_TRUE(FAMtree->hasnewtasks);
    ASSERT_EQ(taskCount(), int(failing.size()));
    for (int i = 0; i < taskCount(); ++i)
        EXPECT_EQ(FAMtree->TASKs->Items(i)->autocheckrec, failing[size_t(i)]);
    EXPECT_FALSE(TaskChecks.RunForTree()) << "the run left nothing to do";
}

// The opening guesses from the share done how long the rest of a run takes: it grows with
// every piece, through the persons and then the tasks there before, and is whole at the end.
TEST_F(TaskLifeCycle, ARunInPiecesTellsTheShareDone)
{
    for (int i = 0; i < 200; ++i)
        personWith(QString::number(i), male, "1900", i % 3 == 0 ? "1890" : "1950");
    ASSERT_TRUE(TaskChecks.RunForTree()); // tasks there before the run, checked again at its end
    ASSERT_GT(taskCount(), 0);
    TTaskCheckTreeRun run(TaskChecks, true);
    EXPECT_EQ(run.doneShare(), 0.0);
    std::vector<double> shares;
    while (!run.runUntil(std::chrono::steady_clock::time_point::min())) {
        shares.push_back(run.doneShare());
        ASSERT_LT(shares.size(), 1000u);
    }
    ASSERT_GT(shares.size(), 2u);
    EXPECT_GT(shares.front(), 0.0);
    for (std::size_t i = 1; i < shares.size(); ++i)
        EXPECT_GT(shares[i], shares[i - 1]) << "piece " << i;
    EXPECT_LT(shares.back(), 1.0);
    EXPECT_GT(shares.back(), 200.0 / (200.0 + taskCount())) << "the last piece was among the tasks";
    EXPECT_EQ(run.doneShare(), 1.0);
}

TEST_F(TaskLifeCycle, ARunInPiecesKeepsTheUsersChangeAndEndsWithTheTree)
{
    for (int i = 0; i < 200; ++i)
        personWith(QString::number(i), male, "1900", "1890");
    TreeUntouch();
    TTaskCheckTreeRun run(TaskChecks, true);
    ASSERT_FALSE(run.runUntil(std::chrono::steady_clock::time_point::min()));
    EXPECT_FALSE(FAMtree->Touched());
    FAMtree->INDIviduals->Items(0)->Touch(); // the user's change between two pieces
    ASSERT_FALSE(run.runUntil(std::chrono::steady_clock::time_point::min()));
    EXPECT_TRUE(FAMtree->Touched());

    AnnounceTreeClosing();
    EXPECT_TRUE(run.runUntil(std::chrono::steady_clock::time_point::max()));
    EXPECT_LT(taskCount(), 200) << "nothing more after the tree closed";
}

// The run keeps its index of the tasks from piece to piece; a task made or deleted between
// two pieces, by the user or by a check of one person, is seen by the pieces after.
TEST_F(TaskLifeCycle, ARunInPiecesSeesTheTasksMadeAndDeletedBetweenItsPieces)
{
    std::vector<TIndividual*> failing;
    for (int i = 0; i < 300; ++i) {
        TIndividual* p = personWith(QString::number(i), male, "1900", i % 3 == 0 ? "1890" : "1950");
        if (i % 3 == 0)
            failing.push_back(p);
    }
    TTaskCheckTreeRun run(TaskChecks, true);
    ASSERT_FALSE(run.runUntil(std::chrono::steady_clock::time_point::min()));
    ASSERT_GT(taskCount(), 0);
    // A person the run has not reached yet is checked alone (as after an edit).
    TaskChecks.RunForIndividual(failing.back());
    ASSERT_FALSE(run.runUntil(std::chrono::steady_clock::time_point::min()));
    // The user deletes the first task the run made.
    TTask* first = FAMtree->TASKs->Items(0);
    const TRecord* firstPerson = first->autocheckrec;
    DeleteTreeTask(first);
    while (!run.runUntil(std::chrono::steady_clock::time_point::min())) {
    }
    ASSERT_EQ(taskCount(), int(failing.size()) - 1);
    for (std::size_t at = 0; at < failing.size(); ++at) {
        int tasks = 0;
        for (int i = 0; i < taskCount(); ++i)
            tasks += FAMtree->TASKs->Items(i)->autocheckrec == failing[at] ? 1 : 0;
        EXPECT_EQ(tasks, failing[at] == firstPerson ? 0 : 1) << "failing person " << at;
    }
}

// A clock one minute further on every reading.
class MinuteTickingClock final : public Clock {
public:
    QDateTime now() const override { return test::kTestNow.addSecs(60 * ++readings); }
    mutable int readings = 0;
};

TEST_F(TaskLifeCycle, TheTasksOfOneRunShareTheStampOfItsStart)
{
    personWith("A", male, "1900", "1890");
    personWith("B", male, "1900", "1880");
    auto& ticking = installClock(std::make_unique<MinuteTickingClock>());
    ASSERT_TRUE(TaskChecks.RunForTree());
    ASSERT_EQ(taskCount(), 2);
    EXPECT_EQ(ticking.readings, 1) << "the clock is read once per run";
    const TDateTime start = DateTimeToTDateTime(test::kTestNow.addSecs(60));
    for (const TTask* task : *FAMtree->TASKs) {
        EXPECT_EQ(task->Creation(), start);
        EXPECT_EQ(task->Modification(), start);
    }
    // After the run the clock is read again.
    EXPECT_EQ(NowDateTime(), DateTimeToTDateTime(test::kTestNow.addSecs(120)));
}

TEST_F(TaskLifeCycle, ATaskWhoseRuleWasDeletedIsCompleted)
{
    TIndividual* p = personWith("A", male, "1900", "1890");
    TTask* task = TaskChecks.RunForIndividual(p);
    ASSERT_NE(task, nullptr);
    task->autodelete = false;
    TaskChecks.Delete(0);
    EXPECT_TRUE(TaskChecks.modified);
    EXPECT_TRUE(TaskChecks.RunAgain(task, false));
    EXPECT_TRUE(task->Done());
    EXPECT_EQ(taskCount(), 1);
}

TEST_F(TaskLifeCycle, AnAutomaticTaskWithoutRecordIsCompletedByTheTreeRun)
{
    auto* task = new TTask();
    task->automatic = true;
    task->autochecknum = 1000;
    AddTreeTask(task);
    EXPECT_FALSE(TaskChecks.RunForTree());
    EXPECT_TRUE(task->Done());
    EXPECT_EQ(taskCount(), 1);
}

TEST_F(TaskLifeCycle, TheWindowsAreToldInOrderBeforeATaskIsFreed)
{
    test::RecordingTaskWindows windows;
    setTaskWindows(&windows);
    TIndividual* p = personWith("A", male, "1900", "1890");

    windows.listVisible = windows.listExists = true;
    TTask* task = TaskChecks.RunForIndividual(p);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(windows.calls, QStringList{"rebuild"}) << "a new task shows in a visible list";

    windows.calls.clear();
    TaskChecks.RunForIndividual(p);
    EXPECT_EQ(windows.calls, QStringList()) << "a refreshed task is no news";

    p->GetEvent(1)->FDate.SetGEDstr(u"1950");
    const QString title = task->title;
    EXPECT_TRUE(TaskChecks.RunAgain(task, true));
    EXPECT_EQ(windows.calls, (QStringList{"forget " + title, "rebuild", "close " + title}));

    // Without a list window, or when not asked to, the list is not rebuilt.
    windows.calls.clear();
    windows.listExists = windows.listVisible = false;
    p->GetEvent(1)->FDate.SetGEDstr(u"1850");
    task = TaskChecks.RunForIndividual(p);
    p->GetEvent(1)->FDate.SetGEDstr(u"1950");
    EXPECT_TRUE(TaskChecks.RunAgain(task, true));
    EXPECT_EQ(windows.calls, (QStringList{"forget " + title, "close " + title}));
}

TEST_F(TaskLifeCycle, ATreeRunRebuildsTheVisibleListOnceAtTheEnd)
{
    test::RecordingTaskWindows windows;
    windows.listVisible = windows.listExists = true;
    setTaskWindows(&windows);
    for (int i = 0; i < 5; ++i)
        personWith("A", male, "1900", "1890");
    EXPECT_TRUE(TaskChecks.RunForTree());
    EXPECT_EQ(taskCount(), 5);
    EXPECT_EQ(windows.calls, QStringList{"rebuild"});
}

TEST_F(TaskLifeCycle, RunAgainAllTasksWalksTheListFromItsEnd)
{
    for (int i = 0; i < 4; ++i)
        personWith("A", male, "1900", "1890");
    TaskChecks.RunForTree();
    ASSERT_EQ(taskCount(), 4);
    const std::vector<TTask*> before = FAMtree->TASKs->list;
    // Rules that still fail find their own tasks again: none made twice, none satisfied.
    EXPECT_FALSE(TaskChecks.RunAgainAllTasks());
    EXPECT_EQ(FAMtree->TASKs->list, before);
    for (TIndividual* p : *FAMtree->INDIviduals)
        p->GetEvent(1)->FDate.SetGEDstr(u"1950");
    EXPECT_TRUE(TaskChecks.RunAgainAllTasks());
    EXPECT_EQ(taskCount(), 0);
}

// ---- Records that go away -------------------------------------------------------------

TEST_F(TaskLifeCycle, AdviceChangesNothingUntilItIsTakenUp)
{
    TIndividual* mother = personWith("Mary", female, "1890");
    TIndividual* child = personWith("Anna", female, "1895");
    parentsOf(child, nullptr, mother);
    TreeUntouch();

    // The mother was younger than fourteen; the advice links both by place, not by UID.
    TTaskAdvice advice = TaskChecks.AdviseForIndividual(child);
    ASSERT_TRUE(advice);
    ASSERT_EQ(advice.task, advice.proposed.get());
    EXPECT_EQ(advice.task->autocheckrec, child);
    EXPECT_TRUE(advice.task->Description.join(QString()).contains("<A HREF=\"INDI1\">Mary Meyer</A>"));
    EXPECT_EQ(advice.linked, (std::vector<TIndividual*>{child, mother}));
    EXPECT_EQ(taskCount(), 0);
    EXPECT_EQ(child->UIDCount() + mother->UIDCount(), 0);
    advice = {};
    EXPECT_FALSE(FAMtree->Touched());

    // A person who has a UID is linked by it.
    mother->CreateUID();
    TreeUntouch();
    advice = TaskChecks.AdviseForIndividual(child);
    EXPECT_TRUE(advice.task->Description.join(QString()).contains("UID" + mother->UIDHex(0)));

    // Taken up, the rule runs for real: the task joins the tree.
    TTask* task = TaskChecks.TakeUp(*advice.proposed);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(taskCount(), 1);
    EXPECT_EQ(task->autochecknum, advice.task->autochecknum);
    // Advised again, the tree's own task is shown as it stands.
    TTaskAdvice again = TaskChecks.AdviseForIndividual(child);
    EXPECT_EQ(again.task, task);
    EXPECT_EQ(again.proposed, nullptr);

    // Advice whose rule passes by now, or whose person has left the tree, gives no task.
    TIndividual* late = personWith("Carl", male, "1900", "1890");
    TTaskAdvice passed = TaskChecks.AdviseForIndividual(late);
    ASSERT_TRUE(passed.proposed);
    late->GetEvent(1)->FDate.SetGEDstr(u"1950");
    EXPECT_EQ(TaskChecks.TakeUp(*passed.proposed), nullptr);
    late->GetEvent(1)->FDate.SetGEDstr(u"1890");
    TTaskAdvice gone = TaskChecks.AdviseForIndividual(late);
    ASSERT_TRUE(gone.proposed);
    delete late;
    EXPECT_EQ(TaskChecks.TakeUp(*gone.proposed), nullptr);
    EXPECT_EQ(taskCount(), 1);
}

TEST_F(TaskLifeCycle, ATaskOfADeletedPersonGoesWithIt)
{
    TIndividual* p = personWith("A", male, "1900", "1890");
    TaskChecks.RunForTree();
    ASSERT_EQ(taskCount(), 1);
    delete p;
    EXPECT_EQ(taskCount(), 0);
    EXPECT_FALSE(TaskChecks.RunForTree());
}

TEST_F(TaskLifeCycle, DeletingTheTasksOfARecordLeavesTheOthers)
{
    TIndividual* p = personWith("A", male, "1900");
    TFamily* f = test::addFamily(p, nullptr);
    TTask* ofFamily = CreateFamilyTask(f, 0);
    ofFamily->automatic = true;
    ofFamily->autocheckrec = f;
    TTask* ofPerson = CreateIndiTask(p, 0);
    DeleteTasksOfRecord(f);
    EXPECT_EQ(taskCount(), 1);
    EXPECT_EQ(FAMtree->TASKs->Items(0), ofPerson);
}

// Needs the family's destructor to call DeleteTasksOfRecord.
TEST_F(TaskLifeCycle, ATaskOfADeletedFamilyGoesWithIt)
{
    TIndividual* p = personWith("A", male, "1900");
    TFamily* f = test::addFamily(p, nullptr);
    TTask* task = CreateFamilyTask(f, 0);
    task->automatic = true;
    task->autochecknum = 1000;
    task->autocheckrec = f;
    delete f;
    EXPECT_EQ(taskCount(), 0);
    // The next run must not read the freed family (AddressSanitizer watches).
    EXPECT_FALSE(TaskChecks.RunForTree());
}

} // namespace
} // namespace tuvo
