/*
 * Drives a task editor through its widgets and checks what reaches the task, and when. Some values
 * are written only on closing, and others, such as the repository, notes and the automatic text
 * flag, change while the editor is open. Tests use either a manual task or one raised by a failing
 * check, whose rule can run again, rewrite its text or delete it. The inherited `editor()` is used
 * to see whether an editor is still open, since a closed form is freed later through the event
 * loop.
 */
#include "tests/records/tasks/TaskWindowFixture.h"

#include "controls/HelpPanel.h"
#include "controls/HtmlRows.h"
#include "model/Note.h"
#include "editors/AttachmentPages.h"
#include "settings/DateFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class EditTaskFormTest : public TaskWindowTest {
protected:
    // Opens the editor and runs the event loop once, so that layout and visibility are settled
    // before a test reads them.
    TEditTaskForm* edit(TTask* task)
    {
        TEditTaskForm* form = DoEditTask(task);
        QApplication::processEvents();
        return form;
    }
    // Closes by the OK button and delivers the deferred delete, so the form is gone on return and
    // the caller's pointer must not be used again. With input the editor refuses, it would stay
    // open.
    void closeEditor(TEditTaskForm* form)
    {
        QTest::mouseClick(form->OKbutton, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The values are chosen so that a careless write-back would show: 45 lies between slider steps,
// the date carries a quarter of a day that a date field cannot hold, and title and text contain
// markup characters.
TEST_F(EditTaskFormTest, AnUnchangedCloseWritesNothing)
{
    TTask* task = manualTask(QStringLiteral("Visit <Ulm> & more"), 2, 45,
                             QStringLiteral("first line\nsecond <B>bold</B> line<br>third"));
    task->date = DateTimeToTDateTime(QDate(2030, 5, 17).startOfDay()) + 0.25;
    task->expenses = 12.5;
    const QStringList description = task->Description;
    const TDateTime stamp = task->Modification();
    TreeUntouch();

    TEditTaskForm* form = edit(task);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Priority->currentIndex(), 0) << "high";
    // The slider moves in tens: 45 stands at step 4 and reads 40 %. Writing the position back
    // would turn 45 into 40, so the editor may store it only after the slider has moved.
    EXPECT_EQ(form->ProgressTrackBar->value(), 4);
    EXPECT_EQ(form->LabelProgress->text(), "40 %");
    EXPECT_TRUE(form->HasDate->isChecked());
    EXPECT_EQ(form->DueDate->date(), QDate(2030, 5, 17));
    EXPECT_EQ(form->Expenses->text(), "12.5");
    closeEditor(form);

    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(task->progress, 45) << "an unmoved slider keeps 45";
    EXPECT_EQ(task->Description, description);
    EXPECT_EQ(task->title, "Visit <Ulm> & more");
    EXPECT_EQ(task->date, DateTimeToTDateTime(QDate(2030, 5, 17).startOfDay()) + 0.25);
    EXPECT_EQ(task->Modification(), stamp);
    EXPECT_FALSE(FAMtree->Touched());
}

TEST_F(EditTaskFormTest, ChangedValuesAreWrittenAndMark)
{
    TTask* task = manualTask(QStringLiteral("Visit"), 1, 45);
    TreeUntouch();
    TEditTaskForm* form = edit(task);
    form->Pages->setCurrentIndex(1);
    form->Priority->setFocus();
    // The list runs from high to low, against the stored numbers: priority 2 is index 0 and 1 is
    // index 1, so one step up turns 1 into 2.
    QTest::keyClick(form->Priority, Qt::Key_Up); // normal -> high
    closeEditor(form);
    EXPECT_EQ(task->priority, 2);
    // Changing one field must not round another: the untouched slider leaves 45 as it was.
    EXPECT_EQ(task->progress, 45);
    EXPECT_TRUE(FAMtree->Touched());

    form = edit(task);
    form->Pages->setCurrentIndex(1);
    form->ProgressTrackBar->setFocus();
    // The last step means 100 percent, and the label then shows a text instead of a number.
    QTest::keyClick(form->ProgressTrackBar, Qt::Key_End);
    EXPECT_EQ(form->LabelProgress->text(), getLNG(5369));
    EXPECT_FALSE(form->Priority->isEnabled()) << "a done task has no priority to choose";
    QTest::mouseClick(form->HasDate, Qt::LeftButton);
    form->Expenses->setFocus();
    form->Expenses->selectAll();
    QTest::keyClicks(form->Expenses, QStringLiteral("7.25"));
    closeEditor(form);
    EXPECT_EQ(task->progress, 100);
    EXPECT_GT(task->date, 0);
    EXPECT_EQ(task->expenses, 7.25);
}

TEST_F(EditTaskFormTest, ExpensesThatAreNoNumberKeepTheEditorOpen)
{
    TTask* task = manualTask(QStringLiteral("Visit"));
    TEditTaskForm* form = edit(task);
    form->Expenses->setText(QStringLiteral("lots"));
    // `close()` returns false when the form refuses. The editor also turns to page 1, where the
    // faulty field is, so the user sees what blocks it.
    EXPECT_FALSE(form->close());
    EXPECT_EQ(form->Pages->currentIndex(), 1);
    form->Expenses->setText(QStringLiteral("3"));
    closeEditor(form);
    EXPECT_EQ(task->expenses, 3);
}

TEST_F(EditTaskFormTest, TypingProtectsTheTextOfAnAutomaticTask)
{
    const auto text = [](const TTask* task) { return task->Description.join(QString()); };
    TTask* task = failingTask();
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(task->autotext);
    TEditTaskForm* form = edit(task);
    EXPECT_FALSE(form->HTMLautotext->html().contains(QStringLiteral("AUTOTEXT_ON")));
    QTextEdit* body = form->HelpPanel1->Body();
    body->setFocus();
    body->moveCursor(QTextCursor::End);
    QTest::keyClicks(body, QStringLiteral(" Ask the parish."));
    // The flag falls while typing, not on closing, so a rule that runs in the meantime already
    // finds the text protected.
    EXPECT_FALSE(task->autotext);
    EXPECT_TRUE(form->HTMLautotext->html().contains(QStringLiteral("AUTOTEXT_ON")));

    // The rule runs again and finds the problem still there: it leaves the text alone.
    TaskChecks.RunForIndividual(static_cast<TIndividual*>(task->autocheckrec));
    closeEditor(form);
    EXPECT_TRUE(text(task).contains(QStringLiteral("Ask the parish.")));

    // Removing the protection lets the rule write its own text again.
    form = edit(task);
    // Called directly with the link's target, as a click on the link in the status text would do.
    form->statusLinkClicked(QStringLiteral("AUTOTEXT_ON"));
    EXPECT_TRUE(task->autotext);
    EXPECT_FALSE(text(task).contains(QStringLiteral("Ask the parish.")));
    EXPECT_FALSE(form->HelpPanel1->Text().contains(QStringLiteral("Ask the parish.")));
    closeEditor(form);
    // Checked again after closing, because the editor could otherwise write the typed text back
    // over the rule's new one.
    EXPECT_FALSE(text(task).contains(QStringLiteral("Ask the parish.")));
}

TEST_F(EditTaskFormTest, AnIgnoredTaskIsShownReadOnly)
{
    TTask* task = failingTask();
    // For a task raised by a check, 100 percent stands for ignored. `DoNotIgnoreClick` sets it
    // back to 0 and `IgnoreClick` to 100 again.
    task->progress = 100;
    task->expenses = 20;
    TEditTaskForm* form = edit(task);
    form->Pages->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_FALSE(form->Details->isRowVisible(form->Priority));
    EXPECT_FALSE(form->ProgressTrackBar->isVisible());
    EXPECT_FALSE(form->HasDate->isVisible());
    EXPECT_FALSE(form->Expenses->isVisible());
    // The amount stays readable as a label in place of the edit field.
    EXPECT_TRUE(form->LabelExpenses2->isVisible());
    EXPECT_TRUE(form->LabelExpenses2->text().startsWith(QStringLiteral("20 ")));
    EXPECT_FALSE(form->AddRepositoryButton->isVisible());
    EXPECT_FALSE(form->IgnoreMenuItem->isVisible());
    EXPECT_TRUE(form->DoNotIgnoreMenuItem->isVisible());
    EXPECT_TRUE(form->HTMLautotext->html().contains(getLNG(5376)));

    form->DoNotIgnoreClick();
    EXPECT_EQ(task->progress, 0);
    EXPECT_TRUE(form->Details->isRowVisible(form->Priority));
    EXPECT_TRUE(form->Expenses->isVisible());
    EXPECT_TRUE(form->IgnoreMenuItem->isVisible());
    form->IgnoreClick();
    EXPECT_EQ(task->progress, 100);
}

TEST_F(EditTaskFormTest, ARepositoryOrANoteArchivesTheTask)
{
    TTask* task = failingTask();
    ASSERT_TRUE(task->autodelete);
    auto* archive = new TRepository();
    archive->name = QStringLiteral("State archive");
    TEditTaskForm* form = edit(task);
    // Replaces the chooser, so the button attaches this repository without opening a window.
    form->chooseRepository = [archive](QWidget*) { return archive; };
    EXPECT_TRUE(form->HTMLautotext->html().contains(getLNG(5374))) << "deleted when solved";
    form->Pages->setCurrentIndex(1);
    QTest::mouseClick(form->AddRepositoryButton, Qt::LeftButton);
    EXPECT_EQ(task->Repository, archive);
    EXPECT_FALSE(task->autodelete);
    EXPECT_TRUE(form->HTMLautotext->html().contains(getLNG(5375))) << "archived when solved";
    EXPECT_TRUE(form->LabelRepository->html().contains(QStringLiteral("State archive")));
    QTest::mouseClick(form->DeleteRepository, Qt::LeftButton);
    EXPECT_EQ(task->Repository, nullptr);

    // Attaching the repository switched `autodelete` off. It is switched on again through the
    // status link, so that the note below has something to change.
    form->statusLinkClicked(QStringLiteral("#deleted"));
    EXPECT_TRUE(task->autodelete);
    auto* note = new TNote();
    note->Text = QStringList{QStringLiteral("Seen in 1901")};
    form->Pages->setCurrentIndex(2);
    form->NotesPage->attach(note);
    EXPECT_TRUE(task->HasNote(note));
    EXPECT_FALSE(task->autodelete);
}

TEST_F(EditTaskFormTest, OpeningAnotherTaskSavesTheFirst)
{
    TTask* first = manualTask(QStringLiteral("First"));
    TTask* second = manualTask(QStringLiteral("Second"));
    TEditTaskForm* form = edit(first);
    form->HelpPanel1->TitleEditor()->setFocus();
    form->HelpPanel1->TitleEditor()->selectAll();
    QTest::keyClicks(form->HelpPanel1->TitleEditor(), QStringLiteral("Renamed"));
    // The first editor is still open with unsaved typing and OK is never pressed; opening the
    // second task has to store the first.
    form = edit(second);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(first->title, "Renamed");
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->task(), second);
}

TEST_F(EditTaskFormTest, ARecheckThatDeletesTheTaskClosesTheEditor)
{
    TTask* task = failingTask();
    edit(task);
    // Fetched before the recheck, which deletes the task; after `RunAgain` the `task` pointer must
    // not be used.
    TIndividual* person = static_cast<TIndividual*>(task->autocheckrec);
    // Giving this event a date removes the problem the check complained of, so the recheck has no
    // reason to keep the task.
    person->GetEvent(1)->FDate.SetGEDstr(u"1950");
    EXPECT_TRUE(TaskChecks.RunAgain(task, true));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(taskCount(), 0);
}

TEST_F(EditTaskFormTest, AnEmptyTitleShowsWhereTheTitleGoes)
{
    TTask* task = manualTask(QString(), 2, 0, QStringLiteral("Ask the parish."));
    TEditTaskForm* form = edit(task);
    ASSERT_NE(form, nullptr);
    QLabel* title = form->HelpPanel1->TitleLabel();
    ASSERT_TRUE(title->isVisible());
    // A label without text could collapse to nothing; it has to stay at least one line high to be
    // seen and clicked.
    EXPECT_GE(title->height(), title->fontMetrics().height());
    // The grey placeholder is drawn: the line is not one plain colour.
    const QImage line = title->grab().toImage();
    // Collects the distinct pixel colours. An empty line would give just one, so more than one
    // shows that something is drawn.
    QSet<QRgb> colours;
    for (int y = 0; y < line.height(); ++y)
        for (int x = 0; x < line.width(); ++x)
            colours.insert(line.pixel(x, y));
    EXPECT_GT(colours.size(), 1);
    saveScreenshot(form->grab().toImage(), QStringLiteral("task-editor-no-title-en"));

    // A click makes it the edit line; what is typed becomes the title.
    QTest::mouseClick(title, Qt::LeftButton);
    // From here the name `edit` means this line editor and hides the fixture's method, so no
    // editor can be opened by that name further down.
    QLineEdit* edit = form->HelpPanel1->TitleEditor();
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("Title"));
    QTest::keyClicks(edit, QStringLiteral("Parish"));
    closeEditor(form);
    EXPECT_EQ(task->title, QStringLiteral("Parish"));
}

TEST_F(EditTaskFormTest, Screenshots)
{
    TTask* task = failingTask();
    // Takes the text out of the rule's hands before a line of our own is added to it.
    task->autotext = false;
    task->Description << QStringLiteral("Check the church book of <B>Ulm</B>.");
    task->date = DateTimeToTDateTime(QDate(2030, 5, 17).startOfDay());
    task->expenses = 12.5;
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        // Language and date format are set before the editor opens, so each pass builds a fresh
        // form with both in place.
        setLanguage(language);
        SetDateFormat(language == lngGERMAN ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("M/d/yyyy"));
        TEditTaskForm* form = edit(task);
        const QString suffix = language == lngGERMAN ? QStringLiteral("-de") : QStringLiteral("-en");
        for (int page = 0; page < 2; ++page) {
            form->Pages->setCurrentIndex(page);
            QApplication::processEvents();
            saveScreenshot(form->grab().toImage(), QStringLiteral("task-editor-%1").arg(page) + suffix);
        }
        // At its smallest the status lines wrap and keep their last line in sight.
        form->Pages->setCurrentIndex(0);
        form->resize(form->minimumSize());
        QApplication::processEvents();
        const QRect status = form->HTMLautotext->geometry();
        // Wrapped text needs more height the narrower it gets, so the height is compared with what
        // the label asks for at its actual width.
        EXPECT_GE(status.height(), form->HTMLautotext->heightForWidth(status.width()));
        EXPECT_LE(status.right(), form->Pages->currentWidget()->width());
        saveScreenshot(form->grab().toImage(), QStringLiteral("task-editor-smallest") + suffix);
        closeEditor(form);
    }
    // The date format is global and would otherwise carry over into later tests.
    resetDateFormat();
}

} // namespace
} // namespace tuvo::test
