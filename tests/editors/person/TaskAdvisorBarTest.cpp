/*
 * Tests the advice bar that shows an open rule-check task for a person and lets the user edit,
 * hide, ignore or close it. Each test builds on a fixture with two people whose dates break a rule
 * and one whose dates are in order. Calls to CheckTasks drive the bar, and the tests then read its
 * visibility, its shown task and the task list of the shared FAMtree. Jumps to people and requests
 * to edit a task end in recorders, so the tests can compare what was asked for. A task is at first
 * only proposed and joins the tree once the user takes it up.
 */
#include "editors/person/TaskAdvisorBar.h"

#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Task.h"
#include "model/TaskCheck.h"
#include "settings/Language.h"
#include "settings/ProgramFiles.h"
#include "settings/ui/SetupForm.h"
#include "settings/ui/TaskCheckListBox.h"
#include "tests/model/TaskFixtures.h"
#include "tests/settings/SettingsTestSupport.h"
#include "tests/settings/ui/UiTestSupport.h"
#include "tests/support/Screenshots.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordServices.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tuvo {
namespace {

// Forwards what the task checks tell the windows to the bar, as the shell's hook does.
struct BarTaskWindows final : TaskWindows {
    // Must be set before the struct is installed, because forgetShownTask uses it without a null
    // check.
    TTaskAdvisorBar* bar = nullptr;
    bool taskListExists() const override { return false; }
    bool taskListVisible() const override { return false; }
    void rebuildTaskList() override {}
    void forgetShownTask(TTask* task) override { bar->forgetTask(task); }
    void closeTaskEditor(TTask*) override {}
};

class TaskAdvisorBarTest : public test::TaskTest {
protected:
    void SetUp() override
    {
        TaskTest::SetUp();
        setLanguage(lngENGLISH);
        // Anna and Bert died before they were born: the first built-in rule fails for both.
        anna =
            test::personWith(QStringLiteral("Anna"), female, QStringLiteral("1900"), QStringLiteral("1850"));
        bert = test::personWith(QStringLiteral("Bert"), male, QStringLiteral("1950"), QStringLiteral("1920"));
        // Born 1900, died 1970: no rule fails for Clara, so checking her stands for the case
        // without a task.
        clara =
            test::personWith(QStringLiteral("Clara"), female, QStringLiteral("1900"), QStringLiteral("1970"));
        installMainWindowPort(&mainWindow);
        // Keeps the tasks in the order they were sent for editing, so a test can compare both
        // which tasks came and how often.
        recordServices().editTask = [this](TTask* task) { edited.push_back(task); };
        bar = std::make_unique<TTaskAdvisorBar>();
        bar->resize(520, 80);
    }
    void TearDown() override
    {
        // The bar goes first, while the services and the main window port it was built with are
        // still installed. The port is then cleared because mainWindow is a member of this fixture
        // and dies with it.
        bar.reset();
        resetRecordServices();
        installMainWindowPort(nullptr);
        TaskTest::TearDown();
    }
    // Chooses a command of the bar's menu as the user does: the button opens it, the
    // item is chosen with the keyboard.
    void choose(QAction* item)
    {
        // Queued before the click, since the open menu runs its own event loop and holds up
        // mouseClick until it closes. The timer fires inside that loop. A failed assertion here
        // leaves only the lambda, not the test.
        QTimer::singleShot(0, [item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            menu->setActiveAction(item);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mouseClick(bar->TaskCommand, Qt::LeftButton);
    }
    // Asks for the bar's own hidden flag, which does not depend on a parent being on screen.
    bool barShown() const { return !bar->isHidden(); }

    test::RecordingMainWindow mainWindow;
    std::vector<TTask*> edited;
    std::unique_ptr<TTaskAdvisorBar> bar;
    TIndividual* anna = nullptr;
    TIndividual* bert = nullptr;
    TIndividual* clara = nullptr;
};

TEST_F(TaskAdvisorBarTest, ShowsTheFirstOpenTaskWithItsLinks)
{
    EXPECT_FALSE(barShown());
    // Attached before the first check, so the one signal counted below is the one for the bar
    // appearing.
    QSignalSpy shownOrHidden(bar.get(), &TTaskAdvisorBar::barShownOrHidden);
    bar->CheckTasks(anna, false);
    ASSERT_TRUE(barShown());
    TTask* task = bar->RecentlyShownTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->autocheckrec, anna);
    // The label shows rich text, so the title has to be escaped before it is compared.
    EXPECT_TRUE(
        bar->InfoText->text().startsWith(QStringLiteral("<b>") + task->title.toHtmlEscaped() + "</b><br>"));
    ASSERT_EQ(shownOrHidden.count(), 1);
    EXPECT_TRUE(shownOrHidden.at(0).at(0).toBool());

    // Only shown, the task is not in the tree yet, and Anna got no UID for its link.
    EXPECT_FALSE(FAMtree->TASKs->contains(task));
    EXPECT_EQ(anna->UIDCount(), 0);
    EXPECT_TRUE(bar->InfoText->text().contains(QStringLiteral("HREF=\"INDI0\">Anna")));
    // The link carries a number in place of a UID. INDI0 leads to Anna; the next three, a number
    // with no person behind it, a non-number and a web address, must add nothing to the recorded
    // jumps.
    emit bar->InfoText->linkActivated(QStringLiteral("INDI0"));
    emit bar->InfoText->linkActivated(QStringLiteral("INDI1"));
    emit bar->InfoText->linkActivated(QStringLiteral("INDIx"));
    emit bar->InfoText->linkActivated(QStringLiteral("http://example.org"));
    EXPECT_EQ(mainWindow.shown, std::vector<TRecord*>{anna});

    // Editing it is taking it up: the task joins the tree, with Anna linked by her UID.
    choose(bar->EditTaskItem);
    ASSERT_EQ(edited.size(), 1u);
    // Read again from the recorder, so the test does not rely on the proposed task and the one
    // taken up being the same object.
    task = edited.front();
    EXPECT_TRUE(FAMtree->TASKs->contains(task));
    EXPECT_EQ(bar->RecentlyShownTask(), task);
    ASSERT_EQ(anna->UIDCount(), 1);
    EXPECT_TRUE(
        task->Description.join(QString()).contains(QStringLiteral("HREF=\"UID") + anna->NeedUIDHex()));
    // A new check now finds the task in the tree, so its text links Anna by UID and the click is
    // recorded as a UID without the prefix.
    bar->CheckTasks(anna, false);
    EXPECT_TRUE(bar->InfoText->text().contains(QStringLiteral("HREF=\"UID") + anna->NeedUIDHex()));
    emit bar->InfoText->linkActivated(QStringLiteral("UID") + anna->NeedUIDHex());
    EXPECT_EQ(mainWindow.shownUIDs, std::vector<QString>{QString::fromLatin1(anna->NeedUIDHex())});

    test::saveScreenshot(bar->grab().toImage(), QStringLiteral("TaskAdvisorBar-en"));
    setLanguage(lngGERMAN);
    bar->retranslate();
    EXPECT_EQ(bar->IgnoreItem->text(), getLNG(3353));
    QCoreApplication::processEvents(); // the layout takes the new captions' sizes
    test::saveScreenshot(bar->grab().toImage(), QStringLiteral("TaskAdvisorBar-de"));
}

TEST_F(TaskAdvisorBarTest, NoTaskHidesTheBar)
{
    bar->CheckTasks(clara, false);
    EXPECT_FALSE(barShown());
    bar->CheckTasks(anna, false);
    EXPECT_TRUE(barShown());
    bar->CheckTasks(clara, false);
    EXPECT_FALSE(barShown());
    EXPECT_EQ(bar->RecentlyShownTask(), nullptr);
}

TEST_F(TaskAdvisorBarTest, AHiddenTaskStaysHiddenForTheSamePersonAndReturnsForAnother)
{
    bar->CheckTasks(anna, false);
    // A proposed task is made anew at every check: the same rule on the same person is the
    // same task.
    const auto showsAnnasTask = [this, rule = bar->RecentlyShownTask()->autochecknum] {
        const TTask* shown = bar->RecentlyShownTask();
        return shown && shown->autocheckrec == anna && shown->autochecknum == rule;
    };
    // Closing hides the bar but keeps the task as the recently shown one, which is how the next
    // check for Anna can tell that it was hidden.
    QTest::mouseClick(bar->CloseButton, Qt::LeftButton);
    EXPECT_FALSE(barShown());
    EXPECT_TRUE(showsAnnasTask());

    bar->CheckTasks(anna, false);
    EXPECT_FALSE(barShown());
    bar->CheckTasks(clara, false); // no task: the hidden bar stays as it is
    bar->CheckTasks(anna, false);
    EXPECT_FALSE(barShown());

    // Bert's task takes the place of Anna's as the one remembered, so hers may appear again at the
    // next check for her.
    bar->CheckTasks(bert, false);
    EXPECT_TRUE(barShown());
    EXPECT_EQ(bar->RecentlyShownTask()->autocheckrec, bert);
    choose(bar->HideItem);
    EXPECT_FALSE(barShown());
    bar->CheckTasks(anna, false);
    EXPECT_TRUE(barShown());
    EXPECT_TRUE(showsAnnasTask());

    // The window shown anew forgets what it showed.
    QTest::mouseClick(bar->CloseButton, Qt::LeftButton);
    EXPECT_FALSE(barShown());
    bar->reset();
    bar->CheckTasks(anna, false);
    EXPECT_TRUE(barShown());
}

TEST_F(TaskAdvisorBarTest, IgnoreMarksTheTaskDoneAndSavedSoItNeverReturns)
{
    bar->CheckTasks(anna, false);
    // The number is copied because the task shown now may be gone once it is ignored; rule and
    // person together find it again.
    const std::uint32_t rule = bar->RecentlyShownTask()->autochecknum;
    // Clears the changed mark, so that Touched below can only come from ignoring the task.
    TreeUntouch();
    choose(bar->IgnoreItem);
    // Ignoring is taking the task up: it joins the tree, done.
    TTask* task = FindAutoTask(*FAMtree->TASKs, rule, anna);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->progress, 100);
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_FALSE(barShown());
    EXPECT_EQ(bar->RecentlyShownTask(), nullptr);

    // Anna breaks other rules as well; their tasks follow, the ignored one never returns.
    for (int round = 0; round < 5 && (bar->CheckTasks(anna, false), barShown()); ++round) {
        EXPECT_NE(bar->RecentlyShownTask()->autochecknum, rule);
        choose(bar->IgnoreItem);
    }
    EXPECT_FALSE(barShown());
    EXPECT_EQ(task->progress, 100);
    EXPECT_TRUE(FAMtree->TASKs->contains(task));
}

TEST_F(TaskAdvisorBarTest, ASolvedTaskGoesAwayWithTheBar)
{
    BarTaskWindows windows;
    windows.bar = bar.get();
    // Runs the same steps with windows installed and with none, as the outcome must not depend on
    // them. The null pass comes last, so after a full run nothing points at the local windows any
    // more. The casts give both list entries one type.
    for (TaskWindows* installed : {static_cast<TaskWindows*>(&windows), static_cast<TaskWindows*>(nullptr)}) {
        setTaskWindows(installed);
        const int tasks = FAMtree->TASKs->count();
        // Only proposed: the solved advice goes away with the bar, the tree had none of it.
        anna->SetPrimaryDateStr(evDEAT, QStringLiteral("1850"));
        bar->CheckTasks(anna, false);
        ASSERT_TRUE(barShown());
        anna->SetPrimaryDateStr(evDEAT, QStringLiteral("1970"));
        bar->CheckTasks(anna, false);
        EXPECT_FALSE(barShown());
        // With nothing remembered, the same rule on Anna can be shown again in the steps that
        // follow.
        EXPECT_EQ(bar->RecentlyShownTask(), nullptr);
        EXPECT_EQ(FAMtree->TASKs->count(), tasks);

        // Taken up: the solved task is deleted from the tree.
        anna->SetPrimaryDateStr(evDEAT, QStringLiteral("1850"));
        bar->CheckTasks(anna, false);
        choose(bar->EditTaskItem);
        // Proves that the task really joined the tree; otherwise the equal count at the end would
        // say nothing about deletion.
        ASSERT_EQ(FAMtree->TASKs->count(), tasks + 1);
        anna->SetPrimaryDateStr(evDEAT, QStringLiteral("1970"));
        bar->CheckTasks(anna, false);
        EXPECT_FALSE(barShown());
        EXPECT_EQ(bar->RecentlyShownTask(), nullptr);
        EXPECT_EQ(FAMtree->TASKs->count(), tasks);
    }
}

TEST_F(TaskAdvisorBarTest, ForgetTaskHidesTheBarOnlyForTheShownTask)
{
    bar->CheckTasks(bert, false);
    choose(bar->EditTaskItem); // taken up: a task of the tree
    TTask* bertsTask = bar->RecentlyShownTask();
    bar->CheckTasks(anna, false);
    choose(bar->EditTaskItem);
    TTask* annasTask = bar->RecentlyShownTask();
    ASSERT_TRUE(FAMtree->TASKs->contains(bertsTask) && FAMtree->TASKs->contains(annasTask));
    // Attached after both tasks were shown, so the count of one covers just the hiding. Forgetting
    // Bert's task must send no signal, because Anna's is the one on show.
    QSignalSpy shownOrHidden(bar.get(), &TTaskAdvisorBar::barShownOrHidden);
    bar->forgetTask(bertsTask);
    EXPECT_TRUE(barShown());
    // The bar lets go of the task before it is deleted, so it is not left with a pointer to freed
    // memory.
    bar->forgetTask(annasTask);
    DeleteTreeTask(annasTask);
    EXPECT_FALSE(barShown());
    EXPECT_EQ(bar->RecentlyShownTask(), nullptr);
    EXPECT_EQ(shownOrHidden.count(), 1);
    bar->CheckTasks(clara, false);
    // Called directly, as the hidden bar offers no menu to choose from.
    bar->IgnoreTaskClick(); // nothing shown: nothing to ignore
    bar->CheckTasks(anna, false);
    EXPECT_TRUE(barShown());
}

TEST_F(TaskAdvisorBarTest, TasksOfTheCloseFamilyComeAfterThePersonsOwn)
{
    // Clara herself is fine; her daughter Anna died before she was born.
    TFamily* family = test::parentsOf(anna, nullptr, clara);
    bar->CheckTasks(clara, false);
    ASSERT_TRUE(barShown());
    EXPECT_EQ(bar->RecentlyShownTask()->autocheckrec, anna);

    // Clara now has a death in 1800 before her birth in 1900. Anna's task is still open, but
    // Clara's own must come first.
    clara->SetPrimaryDateStr(evDEAT, QStringLiteral("1800"));
    bar->CheckTasks(clara, false);
    EXPECT_EQ(bar->RecentlyShownTask()->autocheckrec, clara);
    EXPECT_EQ(family->Children.count(), 1);
}

TEST_F(TaskAdvisorBarTest, WhileClosingNothingShownChanges)
{
    bar->CheckTasks(anna, true);
    EXPECT_FALSE(barShown());
    EXPECT_EQ(bar->RecentlyShownTask(), nullptr);
    bar->CheckTasks(anna, false);
    // Without the closing flag this check would hide the bar, since Clara has no task; with it,
    // Anna's task stays on show.
    bar->CheckTasks(clara, true);
    EXPECT_TRUE(barShown());
}

TEST_F(TaskAdvisorBarTest, ChangeRulesOpensTheRulesPageOnTheRuleOfTheShownTask)
{
    setProgramLocations(test::privateProgramLocations(QStringLiteral("advisor-rules")));
    CreateSetupForm();
    bar->CheckTasks(anna, false);
    // The rotation below relies on the shown rule being the first of the list.
    ASSERT_EQ(bar->RecentlyShownTask()->autochecknum, std::uint32_t(TaskChecks.GetItem(0)->id));
    // The rule moves down the list, so that its row cannot be the first by chance.
    std::rotate(TaskChecks.items.begin(), TaskChecks.items.begin() + 3, TaskChecks.items.end());
    const int ruleRow = TaskChecks.Count() - 3;
    // A list without a selection reports -1, so -2 shows that the row was never read.
    int row = -2;
    // Set up before the command is chosen, because the modal dialog holds up the test until it is
    // closed. A null check is used in place of an assertion that would return early, so the dialog
    // is closed even if it is the wrong one.
    test::ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<TSetupForm*>(modal);
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_EQ(dialog->PageControl->currentWidget(), dialog->TabTasks);
            row = dialog->TaskChecksListbox->currentRow();
        }
        modal->close();
    });
    choose(bar->ChangeRulesItem);
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(row, ruleRow);
    FreeSetupForm();
}

TEST_F(TaskAdvisorBarTest, AddTaskMakesATaskForTheEventAndOpensIt)
{
    TFamily* family = test::addFamily(bert, clara);
    const int before = FAMtree->TASKs->count();

    TTask* own = AddTaskFor(clara, nullptr, evBIRT);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->title.contains(QStringLiteral("Clara")));
    EXPECT_TRUE(own->Description.join(QString()).contains(QStringLiteral("UID") + clara->NeedUIDHex()));

    // For an event of the family the partner is linked as well, here Bert, though the task was
    // asked for from Clara.
    TTask* partnership = AddTaskFor(clara, family, evMARR);
    ASSERT_NE(partnership, nullptr);
    EXPECT_TRUE(
        partnership->Description.join(QString()).contains(QStringLiteral("UID") + bert->NeedUIDHex()));

    // Event 0 stands for no event, so the title is just the person's name.
    TTask* plain = AddTaskFor(clara, nullptr, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->title, getnamefirstlast(clara));

    // A witness event and a missing person give no task. The checks below show that neither call
    // opened an editor or added to the tree.
    EXPECT_EQ(AddTaskFor(clara, nullptr, evWITN), nullptr);
    EXPECT_EQ(AddTaskFor(nullptr, nullptr, evBIRT), nullptr);
    EXPECT_EQ(edited, (std::vector<TTask*>{own, partnership, plain}));
    EXPECT_EQ(FAMtree->TASKs->count(), before + 3);
}

} // namespace
} // namespace tuvo
