/*
 * Drives the task list window with mouse, key and menu events, then checks its rows, buttons, the
 * program settings and the tree. A test usually puts tasks into FAMtree, opens the window through
 * openList() and reads the outcome from the list's model with rows(). Work the window puts off,
 * such as the search after a pause or its own deletion, must be let run by waiting or by sending
 * posted events before anything is checked. The second fixture sets the re-check's time limits to
 * zero, so the window is still checking when openList() returns and a test can step in halfway.
 */
#include "tests/records/tasks/TaskWindowFixture.h"

#include "controls/HTMLdisplay.h"
#include "model/Event.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/RecordChanges.h"
#include "settings/DateFormat.h"
#include "settings/ProgramSettings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class TaskFormTest : public TaskWindowTest {
protected:
    // Reads the model and not the painted rows, so the titles come in list order whether or not a
    // row is scrolled into view.
    static QStringList rows(const TTaskForm* form)
    {
        QStringList titles;
        const TTaskListModel* model = form->ListBox1->taskModel();
        for (int row = 0; row < model->rowCount(); ++row)
            titles << model->task(row)->title;
        return titles;
    }
    // The point is in viewport coordinates, so a click there reaches the row only while it is
    // scrolled into view; a test with a long list has to scroll first.
    static QPoint rowCentre(const TTaskForm* form, int row)
    {
        return form->ListBox1->visualRect(form->ListBox1->taskModel()->index(row, 0)).center();
    }
    // The events go to the viewport because that is the widget of an item view that receives the
    // mouse. Without modifiers the click replaces the selection; with ControlModifier it adds the
    // row to it.
    static void clickRow(TTaskForm* form, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(form->ListBox1->viewport(), Qt::LeftButton, modifiers, rowCentre(form, row));
    }
};

TEST_F(TaskFormTest, ListsOpenTasksAndDoneOnesOnRequest)
{
    manualTask(QStringLiteral("Census"), 1);
    manualTask(QStringLiteral("Finished"), 2, 100);
    manualTask(QStringLiteral("Church book"), 2);
    TasksShowDone = false;
    TTaskForm* form = openList();
    ASSERT_NE(form, nullptr);
    // Priority 2 comes before priority 1, since SetUp() chose toPriority, and the task at progress
    // 100 is left out.
    EXPECT_EQ(rows(form), (QStringList{"Church book", "Census"}));
    EXPECT_FALSE(form->EditTask->isEnabled());
    EXPECT_FALSE(form->DeleteTask->isEnabled());

    QTest::mouseClick(form->IncludeDoneCheckbox, Qt::LeftButton);
    EXPECT_TRUE(form->ShowDoneItem->isChecked()) << "the menu item mirrors the check box";
    // "Finished" has priority 2 like "Church book" and still comes after "Census" with 1: being
    // done weighs more than the priority.
    EXPECT_EQ(rows(form), (QStringList{"Church book", "Census", "Finished"}));
    form->ShowDoneItem->trigger();
    EXPECT_FALSE(form->IncludeDoneCheckbox->isChecked());
    EXPECT_EQ(rows(form).size(), 2);

    // The action is found by its position, so an entry put above it in the menu would shift this
    // index.
    form->OrderMenu->actions().at(3)->trigger(); // alphabetical
    EXPECT_EQ(rows(form), (QStringList{"Census", "Church book"}));
    EXPECT_TRUE(form->OrderBy->text().startsWith(getLNG(5371)));
    form->close();
    // The order and the filter are read after the window has closed, as both settings outlive it.
    // The filter was switched on and off again, hence false.
    EXPECT_EQ(TasksSortOrder, int(toAlphabetical));
    EXPECT_FALSE(TasksShowDone);
}

TEST_F(TaskFormTest, SearchFindsAWordOfTheTextAfterAPause)
{
    manualTask(QStringLiteral("Birth of Anna"), 1, 0, QStringLiteral("ask the parish"));
    manualTask(QStringLiteral("Census"));
    TTaskForm* form = openList();
    // The word stands only in the description of the first task, and there in small letters, so
    // the hit shows both that the text is searched and that case does not matter.
    QTest::keyClicks(form->EditSearch, QStringLiteral("PARISH"));
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 300);
    EXPECT_EQ(rows(form).size(), 2) << "nothing happens before the pause";
    // The limit of 2000 ms is well above the pause of 300 ms; waiting also runs the event loop,
    // without which the timer could not fire.
    EXPECT_TRUE(QTest::qWaitFor([form] { return !form->Timer1->isActive(); }, 2000));
    EXPECT_EQ(rows(form), QStringList{"Birth of Anna"});
    EXPECT_EQ(form->Timer1->interval(), 3000);
}

TEST_F(TaskFormTest, DeletingThreeTasksAsksOnce)
{
    // The four tasks differ only in their titles, so they are listed in the order they were added:
    // rows 0, 1 and 3 are a, b and d, and c is the one left over.
    for (const char* title : {"a", "b", "c", "d"})
        manualTask(QString::fromLatin1(title));
    TTaskForm* form = openList();
    clickRow(form, 0);
    clickRow(form, 1, Qt::ControlModifier);
    clickRow(form, 3, Qt::ControlModifier);
    EXPECT_FALSE(form->EditTask->isEnabled()) << "editing needs exactly one task";
    EXPECT_TRUE(form->DeleteTask->isEnabled());
    // Clears the mark that adding the tasks may have left, so that Touched() at the end speaks for
    // the deletion alone.
    TreeUntouch();

    // Just one answer is scripted, the refusal for the Delete key. The question from the button
    // comes after the script has run out, and the test counts on it being accepted.
    questions.answers = {false};
    QTest::keyClick(form->ListBox1, Qt::Key_Delete);
    EXPECT_EQ(questions.asked.size(), 1);
    EXPECT_EQ(taskCount(), 4) << "declined";

    QTest::mouseClick(form->DeleteTask, Qt::LeftButton);
    EXPECT_EQ(questions.asked.size(), 2) << "one question for the three";
    // Stops the test here if the count is wrong, because the next line reads item 0.
    ASSERT_EQ(taskCount(), 1);
    EXPECT_EQ(FAMtree->TASKs->Items(0)->title, "c");
    EXPECT_EQ(rows(form), QStringList{"c"});
    EXPECT_TRUE(FAMtree->Touched());
}

TEST_F(TaskFormTest, DeletingTheEditedTaskClosesItsEditorWithoutSaving)
{
    TTask* task = manualTask(QStringLiteral("Visit"));
    TTaskForm* form = openList();
    clickRow(form, 0);
    // The double click opens the editor on the row's task; the row stays selected, which the
    // Delete button below relies on.
    QTest::mouseDClick(form->ListBox1->viewport(), Qt::LeftButton, {}, rowCentre(form, 0));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->task(), task);
    QTest::mouseClick(form->DeleteTask, Qt::LeftButton);
    // A window closed this way goes through a deferred delete, which needs an event loop or this
    // explicit call. Without it editor() could still find the old window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(taskCount(), 0);
}

TEST_F(TaskFormTest, IgnoringAndUnignoringTouchesOnlyAutomaticTasks)
{
    TTask* automatic = failingTask();
    ASSERT_NE(automatic, nullptr);
    // Progress 30 is neither of the values that ignoring (100) and unignoring (0) set, so a change
    // to the manual task would show.
    TTask* manual = manualTask(QStringLiteral("By hand"), 0, 30);
    // Ignoring sets the progress to 100, so the task would drop out of the list if done tasks were
    // hidden, and the second half could not click it.
    TasksShowDone = true;
    TTaskForm* form = openList();
    clickRow(form, 0);
    clickRow(form, 1, Qt::ControlModifier);
    // The menu item's check mark is read after this signal, which is emitted by hand so that no
    // popup has to be opened and closed.
    form->PopupMenu->aboutToShow();
    EXPECT_FALSE(form->IgnoreTaskMenuItem->isChecked());

    form->IgnoreTaskMenuItem->trigger();
    EXPECT_EQ(automatic->progress, 100);
    EXPECT_EQ(manual->progress, 30);
    EXPECT_TRUE(TaskIgnored(*automatic));
    EXPECT_EQ(rows(form), (QStringList{"By hand", automatic->title})) << "done tasks go last";

    // The ignored task has moved to row 1, behind the open one, so this click selects it alone.
    clickRow(form, 1);
    form->PopupMenu->aboutToShow();
    EXPECT_TRUE(form->IgnoreTaskMenuItem->isChecked());
    form->IgnoreTaskMenuItem->trigger();
    EXPECT_EQ(automatic->progress, 0);
    EXPECT_FALSE(TaskIgnored(*automatic));
}

// The list is refilled on many occasions (another order, a person editor closing, a search):
// the tasks the user chose stay chosen wherever their rows go, as long as they are listed.
TEST_F(TaskFormTest, TheChosenTasksStayChosenWhenTheListIsRefilled)
{
    TTask* census = manualTask(QStringLiteral("Census"), 1);
    TTask* church = manualTask(QStringLiteral("Church book"), 2);
    TTask* letter = manualTask(QStringLiteral("Letter"), 0);
    TIndividual* anna = addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    TTaskForm* form = openList();
    ASSERT_EQ(rows(form), (QStringList{"Church book", "Census", "Letter"}));
    // Rows 0 and 2 are "Church book" and "Letter", the last one clicked having the focus. Sorted
    // by title they move to rows 1 and 2, so a selection kept by row number would wrongly hold
    // "Census" and "Letter".
    clickRow(form, 0);
    clickRow(form, 2, Qt::ControlModifier);

    form->OrderMenu->actions().at(3)->trigger(); // alphabetical
    ASSERT_EQ(rows(form), (QStringList{"Census", "Church book", "Letter"}));
    EXPECT_EQ(form->selectedTasks(), (std::vector<TTask*>{church, letter}));
    EXPECT_EQ(form->focusedTask(), letter);
    EXPECT_FALSE(form->EditTask->isEnabled());
    EXPECT_TRUE(form->DeleteTask->isEnabled());

    clickRow(form, 0);
    AnnounceChanged(anna); // as a person editor does when it closes
    // Delivers what the announcement may have queued, so that the list is checked after its refill
    // and not before.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(form->selectedTasks(), std::vector<TTask*>{census});
    EXPECT_TRUE(form->EditTask->isEnabled());

    QTest::keyClicks(form->EditSearch, QStringLiteral("Letter"));
    // Waits for the rows themselves to change, since the search runs only after its pause.
    EXPECT_TRUE(QTest::qWaitFor([form] { return rows(form) == QStringList{"Letter"}; }, 2000));
    EXPECT_TRUE(form->selectedTasks().empty()) << "the chosen task is no longer listed";
    EXPECT_FALSE(form->EditTask->isEnabled());
}

TEST_F(TaskFormTest, ATaskCheckAddingATaskRebuildsTheShownList)
{
    TTaskForm* form = openList();
    EXPECT_EQ(rows(form), QStringList());
    // Otto dies in 1890, ten years before his birth in 1900, which breaks a built-in rule. The
    // window is already open, so the new task has to reach a list that was filled without it.
    personWith(QStringLiteral("Otto"), male, QStringLiteral("1900"), QStringLiteral("1890"));
    EXPECT_TRUE(TaskChecks.RunForTree());
    ASSERT_EQ(rows(form).size(), 1);
    // The model hands out the tree's own task object, not a copy.
    EXPECT_EQ(form->ListBox1->taskModel()->task(0), FAMtree->TASKs->Items(0));
}

TEST_F(TaskFormTest, ALinkInTheTextOpensItsPerson)
{
    TIndividual* anna = addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    TTask* task = manualTask(QStringLiteral("Ask"), 1, 0, QStringLiteral("Write to ") + TaskPersonLink(anna));
    TTaskForm* form = openList();
    // repaint() draws at once, where update() would only queue the drawing; the links' places are
    // read right after it.
    form->ListBox1->viewport()->repaint();
    const HTMLdisplay::TLinkList& links = form->ListBox1->linksOf(task);
    ASSERT_EQ(links.size(), 1u);
    const HTMLdisplay::TLink& link = *links.front();
    const int lineHeight = QFontMetrics(form->ListBox1->font()).height();
    const QRect row = form->ListBox1->visualRect(form->ListBox1->taskModel()->index(0, 0));
    // Turns the link's place in the text into a point of the viewport: startx counts pixels from
    // the text's left edge and startline counts lines from 0. A link on the line below the title
    // has startline 1, so the point lies one and a half line heights under the row's top. The 3
    // pixels move it inside the link.
    const QPoint at(row.left() + TTaskListView::kTextLeft + link.startx + 3,
                    row.top() + link.startline * lineHeight + lineHeight / 2);
    QTest::mouseMove(form->ListBox1->viewport(), at);
    EXPECT_EQ(form->ListBox1->hyperlink(), link.href);
    QTest::mouseClick(form->ListBox1->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(mainWindow.shownUIDs.size(), 1u);
    EXPECT_EQ(mainWindow.shownUIDs[0], QString::fromLatin1(anna->NeedUIDHex()));

    // Four pixels in from the row's lower right corner there is no link text, so the number of
    // persons shown must stay at 1.
    QTest::mouseClick(form->ListBox1->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 4, row.bottom() - 4));
    EXPECT_EQ(mainWindow.shownUIDs.size(), 1u) << "no link there";
}

TEST_F(TaskFormTest, AddingOpensTheEditorOnANewTask)
{
    TTaskForm* form = openList();
    QTest::mouseClick(form->AddTask, Qt::LeftButton);
    // The new task is in the tree as soon as the button is pressed, before anything is saved in
    // the editor.
    ASSERT_EQ(taskCount(), 1);
    TTask* added = FAMtree->TASKs->Items(0);
    EXPECT_EQ(added->priority, 1);
    EXPECT_EQ(added->progress, 0);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->task(), added);
}

TEST_F(TaskFormTest, LongLinesWrapAndTheRowGrowsToShowThem)
{
    TTask* task =
        manualTask(QStringLiteral("Kirchenbücher der reformierten Kirchgemeinde durchsehen"), 1, 0,
                   QStringLiteral("Taufrodel, Eherodel und Totenrodel von Oberdiessbach und Kiesen aus den "
                                  "Jahren 1780 bis 1875 im Staatsarchiv anfordern und abschreiben<br>"
                                  "Zweite Zeile<br>Dritte Zeile<br>Vierte Zeile"));
    manualTask(QStringLiteral("Short"));
    TTaskForm* form = openList();
    // The narrow width forces the long title and text to wrap; the events that follow let the list
    // lay out its rows for it.
    form->resize(360, 520);
    QApplication::processEvents();
    TTaskListView* list = form->ListBox1;
    const QRect row = list->visualRect(list->model()->index(0, 0));
    const QRect other = list->visualRect(list->model()->index(1, 0));
    // The heights below mean something only if row 0 is the long task. Both tasks have priority 1
    // and no date, so they keep the order in which they were added.
    ASSERT_EQ(static_cast<TTaskListModel*>(list->model())->task(0), task);
    // Measures the text at the width the row has for it, the viewport less the margin left of the
    // text. With the whole viewport width the lines would wrap later and the result could be too
    // small.
    const int needed = HTMLdisplay::HTMLdrawnTextHeight(
        list->font(), list->viewport()->width() - TTaskListView::kTextLeft, 0, TaskLines(*task));
    EXPECT_GE(row.height(), needed);
    EXPECT_GT(row.height(), other.height());
    // A row is at least four text lines high, even for a task that has a title alone.
    EXPECT_GE(other.height(), 4 * list->fontMetrics().height());
    saveScreenshot(form->grab().toImage(), QStringLiteral("task-list-long-de"));

    // The heights follow the width: wider, the long row needs fewer lines; narrow again, as
    // many as before.
    form->resize(900, 520);
    QApplication::processEvents();
    const QRect wide = list->visualRect(list->model()->index(0, 0));
    EXPECT_LT(wide.height(), row.height());
    EXPECT_GE(wide.height(), HTMLdisplay::HTMLdrawnTextHeight(
                                 list->font(), list->viewport()->width() - TTaskListView::kTextLeft, 0,
                                 TaskLines(*task)));
    form->resize(360, 520);
    QApplication::processEvents();
    // Exactly the first height must come back: a row that only ever grew, or kept the height of
    // the wide window, would fail here.
    EXPECT_EQ(list->visualRect(list->model()->index(0, 0)).height(), row.height());
}

// In a long list the last row is reached, shown and chosen by the mouse like any other.
TEST_F(TaskFormTest, ALongListReachesItsLastRow)
{
    constexpr int kTasks = 1000;
    for (int i = 0; i < kTasks; ++i)
        manualTask(QStringLiteral("Task %1").arg(i));
    TTaskForm* form = openList();
    TTaskListView* list = form->ListBox1;
    ASSERT_EQ(list->model()->rowCount(), kTasks);
    const QModelIndex last = list->model()->index(kTasks - 1, 0);
    // The scroll is repeated at each poll, as the rows' places may still change while events run.
    // It ends once the centre of the last row lies in the viewport, which is where clickRow() will
    // click.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            list->scrollTo(last);
            return list->viewport()->rect().contains(list->visualRect(last).center());
        },
        10000));
    clickRow(form, kTasks - 1);
    EXPECT_EQ(form->selectedTasks(), std::vector<TTask*>{list->taskModel()->task(kTasks - 1)});

    // Home and End must move the selection along with the view, so both the chosen task and the
    // row's visibility are checked.
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(form->selectedTasks(), std::vector<TTask*>{list->taskModel()->task(0)});
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->model()->index(0, 0)).center()));
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(form->selectedTasks(), std::vector<TTask*>{list->taskModel()->task(kTasks - 1)});
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(last).center()));
}

// A re-check too long to wait for shows the window at once and goes on in pieces while the
// user works, the bar telling how far it got; its end lists the tasks as they are by then.
class TaskFormRecheckInPieces : public TaskFormTest {
protected:
    // Each piece re-checks the few tasks it takes before it first reads the clock.
    const QScopedValueRollback<std::chrono::milliseconds> atOnce{TTaskForm::recheckAtOnce,
                                                                 std::chrono::milliseconds(0)};
    // Both limits are statics of TTaskForm. The rollbacks are members, so they take hold before
    // the test body opens a window and restore the old values when the fixture is destroyed; other
    // tests keep the normal limits.
    const QScopedValueRollback<std::chrono::milliseconds> piece{TTaskForm::recheckPiece,
                                                                std::chrono::milliseconds(0)};
    // Enough tasks that the few pieces run inside openList() cannot finish them. The tests assert
    // rechecking() right after opening, so too small a number would show up there.
    static constexpr int kTasks = 400;
    // The vector follows the order of creation, and each task has a person of its own, so mending
    // one leaves the other tasks failing.
    std::vector<TTask*> failingTasks()
    {
        std::vector<TTask*> tasks;
        for (int i = 0; i < kTasks; ++i)
            tasks.push_back(failingTask());
        return tasks;
    }
    // The person's death no longer comes before the birth: the rule passes.
    static void mend(TTask* task)
    {
        // The death in 1890 becomes 1950, after the birth in 1900. The cast holds because
        // failingTask() makes its tasks for a TIndividual.
        static_cast<TIndividual*>(task->autocheckrec)->GetEvent(1)->FDate.SetGEDstr(u"1950");
    }
    // Lets the pieces run until the re-check has ended.
    static bool recheckEnds(const TTaskForm* form)
    {
        // The wait runs the event loop, and that is what lets the pieces go on. It returns false
        // if they have not ended after 20 seconds.
        return QTest::qWaitFor([form] { return !form->rechecking(); }, 20000);
    }
};

TEST_F(TaskFormRecheckInPieces, TheListFollowsAtItsEnd)
{
    std::vector<TTask*> tasks = failingTasks();
    mend(tasks.front());
    mend(tasks.back());
    // The failing tasks come from the same rule and like-named persons, so a title of its own is
    // needed to look for this one at the end.
    tasks.front()->title = QStringLiteral("Mended first");
    TTaskForm* form = openList();
    ASSERT_TRUE(form->rechecking());
    EXPECT_TRUE(form->CheckingBar->isVisible());
    EXPECT_LT(form->CheckingBar->value(), 100);
    EXPECT_TRUE(form->CheckingBar->text().startsWith(QStringLiteral("Checking the tasks... ")))
        << form->CheckingBar->text().toStdString();
    EXPECT_EQ(rows(form), QStringList());

    // What the user asks for meanwhile waits for the end.
    QTest::mouseClick(form->IncludeDoneCheckbox, Qt::LeftButton);
    EXPECT_TRUE(form->rechecking());
    EXPECT_TRUE(recheckEnds(form));
    EXPECT_FALSE(form->CheckingBar->isVisible());
    // Of 400 tasks the first and the last are mended, so 398 stay, in the tree as well as in the
    // list.
    EXPECT_EQ(FAMtree->TASKs->count(), kTasks - 2) << "the mended persons' tasks are taken out";
    EXPECT_EQ(rows(form).size(), kTasks - 2);
    EXPECT_FALSE(rows(form).contains(QStringLiteral("Mended first")));
}

TEST_F(TaskFormRecheckInPieces, APersonMendedMeanwhileIsCheckedAgain)
{
    std::vector<TTask*> tasks = failingTasks();
    TTaskForm* form = openList();
    ASSERT_TRUE(form->rechecking());
    // The last task of the list was re-checked first: its person is mended after that.
    TTask* last = tasks.back();
    mend(last);
    // Without the announcement the run would keep its earlier result for this person, and the task
    // would stay.
    AnnounceChanged(last->autocheckrec);
    EXPECT_TRUE(recheckEnds(form));
    EXPECT_EQ(FAMtree->TASKs->count(), kTasks - 1);
    EXPECT_EQ(rows(form).size(), kTasks - 1);
}

TEST_F(TaskFormRecheckInPieces, ATaskFreedMeanwhileIsLeftOut)
{
    std::vector<TTask*> tasks = failingTasks();
    TTaskForm* form = openList();
    ASSERT_TRUE(form->rechecking());
    // The first task of the list is re-checked last: freed before its turn.
    TTask* first = tasks.front();
    // The task is taken out of the tree before it is freed, so the tree never holds a dead
    // pointer. The run, which still has the task ahead of it, must let go of it too.
    RemoveTreeTask(first);
    delete first;
    EXPECT_TRUE(recheckEnds(form));
    EXPECT_EQ(rows(form).size(), kTasks - 1);
}

TEST_F(TaskFormRecheckInPieces, ClosingTheTreeOrTheWindowEndsIt)
{
    failingTasks();
    TTaskForm* form = openList();
    ASSERT_TRUE(form->rechecking());
    AnnounceTreeClosing();
    EXPECT_FALSE(form->rechecking());
    EXPECT_FALSE(form->CheckingBar->isVisible());
    EXPECT_EQ(rows(form), QStringList());
    // Gives a piece that might still be queued the chance to run; it must find nothing to do.
    QApplication::processEvents();

    // The tree object itself is still there with its tasks, so a new run can be started in the
    // same window.
    form->BuildList();
    ASSERT_TRUE(form->rechecking());
    form->close(); // the run goes with the window
    // Frees the window while its run is unfinished; the events processed next would show a piece
    // that still reached for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(windows.window(TWindowKind::TaskForm), nullptr);
    // The persons all still fail their rule, and a run that is broken off takes no task out.
    EXPECT_EQ(FAMtree->TASKs->count(), kTasks);
}

TEST_F(TaskFormRecheckInPieces, Screenshots)
{
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    failingTasks();
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        TTaskForm* form = openList();
        form->resize(460, 520);
        QApplication::processEvents();
        saveScreenshot(form->grab().toImage(),
                       QStringLiteral("task-list-checking-") + (language == lngGERMAN ? "de" : "en"));
        // The window is closed and freed in each round, so that the next openList() builds a new
        // one in the next language.
        windows.close(TWindowKind::TaskForm);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TaskFormTest, Screenshots)
{
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    TIndividual* anna = addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    TTask* dated = manualTask(QStringLiteral("Visit the archive"), 2, 40,
                              QStringLiteral("Church book of Ulm<br>volumes 3 and 4"));
    dated->date = DateTimeToTDateTime(QDate(2030, 5, 17).startOfDay());
    manualTask(QStringLiteral("Letter to the parish"), 1, 0, QStringLiteral("About ") + TaskPersonLink(anna));
    manualTask(QStringLiteral("Census 1900"), 0, 100);
    // An automatic task at progress 100 counts as ignored, which adds that state to the picture.
    failingTask()->progress = 100;
    TasksShowDone = true;
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        SetDateFormat(language == lngGERMAN ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("M/d/yyyy"));
        TTaskForm* form = openList();
        form->resize(460, 520);
        // Row 0 is the archive visit, the open task with the highest priority, so the picture
        // shows a selected row with a due date.
        clickRow(form, 0);
        QApplication::processEvents();
        saveScreenshot(form->grab().toImage(),
                       QStringLiteral("task-list-") + (language == lngGERMAN ? "de" : "en"));
        windows.close(TWindowKind::TaskForm);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The date format belongs to the whole program and would otherwise carry over into later
    // tests.
    resetDateFormat();
}

} // namespace
} // namespace tuvo::test
