// The person editor's task advisor shows what the research-task rules find for the shown
// person and changes nothing: no task, no UID, no changed mark until the user acts on the
// advice.
#include "editors/person/IndiForm.h"

#include "controls/RichEditLine.h"
#include "editors/person/TaskAdvisorBar.h"

#include "gedcom/GedcomReader.h"
#include "gedcom/ReaderDispatch.h"
#include "model/Individual.h"
#include "model/Task.h"
#include "model/TaskCheck.h"
#include "model/TreeDump.h"
#include "tests/editors/PersonEditorFixture.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace tuvo {
namespace {

// Sets up the task rules and turns the advisor on for each test. Tasks that the editor wants to
// open for editing land in a list instead of a window, so a test can look at them afterwards.
class IndiFormTaskAdvisorTest : public test::PersonEditorFixture {
protected:
    void SetUp() override
    {
        PersonEditorFixture::SetUp();
        InstallGedcomReading();
        InitTaskChecks();
        UseTaskAdvisor = true;
        // The callback captures the fixture and appends to its list, so the pointers can be
        // checked once the menu command has run.
        recordServices().editTask = [this](TTask* task) { edited.push_back(task); };
    }
    void TearDown() override
    {
        // Undoes InitTaskChecks() from SetUp() before the base fixture takes down the rest.
        FreeTaskChecks();
        PersonEditorFixture::TearDown();
    }
    static void read(const QString& file)
    {
        // Frees the current tree itself, so a test can call this directly on top of the one the
        // fixture made.
        FreeFamTree();
        NewFamTree();
        TGedcomReadOptions options;
        options.filename = file;
        options.ExceptionsToNotesSetting = etnNoNotes;
        ASSERT_TRUE(READgedcomFile(options).ok());
        TreeUntouch();
    }
    // Returns the first person whose given name matches exactly. With no match it records a
    // failure and returns null, and the test continues.
    static TIndividual* person(const QString& given)
    {
        for (TIndividual* candidate : *FAMtree->INDIviduals)
            if (candidate->GetFirstName() == given)
                return candidate;
        ADD_FAILURE() << given.toStdString();
        return nullptr;
    }
    // Opens the person editor on the person and closes it as a user does, by Escape.
    bool showAndClose(TIndividual* shown)
    {
        TIndiForm* form = editor(shown);
        QPointer<TIndiForm> alive(form);
        // Read before the Escape, because the form is deleted in the course of closing and must
        // not be touched afterwards.
        const bool advised = !form->InfoBar->isHidden();
        QTest::keyClick(form->FirstName, Qt::Key_Escape);
        // Waits with the event loop running until the form is really gone, so the next person gets
        // a new editor.
        EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
        return advised;
    }
    // Chooses a command of the bar's menu as the user does: the button opens it, the item
    // is chosen with the keyboard.
    static void choose(TTaskAdvisorBar* bar, QAction* item)
    {
        // Queued before the click: the click can stay inside the open menu's own event loop until
        // an item is chosen, and this runs from within that loop. Placed after the click it could
        // come too late to answer the menu.
        QTimer::singleShot(0, [item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            menu->setActiveAction(item);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mouseClick(bar->TaskCommand, Qt::LeftButton);
    }

    std::vector<TTask*> edited;
};

class ShowingPersons : public IndiFormTaskAdvisorTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShowingPersons, WithTheTaskRulesChangesNothing)
{
    read(test::sourcePath(QString::fromLatin1(GetParam())));
    const QStringList before = DumpTree(*FAMtree);
    const int tasks = FAMtree->TASKs->count();
    int advised = 0;
    // At most 20 people, or fewer in a smaller file: 7 people give 7 rounds, 300 give 20.
    const int shown = std::min<int>(FAMtree->INDIviduals->count(), 20);
    for (int i = 0; i < shown; ++i)
        advised += showAndClose(FAMtree->INDIviduals->Items(i)) ? 1 : 0;
    // Without at least one piece of advice the checks below would pass without having tested the
    // advisor.
    EXPECT_GT(advised, 0) << "no rule fired: the file does not show the fault";
    EXPECT_EQ(FAMtree->TASKs->count(), tasks);
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(DumpTree(*FAMtree).join(u'\n').toStdString(), before.join(u'\n').toStdString());
}

INSTANTIATE_TEST_SUITE_P(Files, ShowingPersons,
                         ::testing::Values("tests/data/editors/task-rules.ged",
                                           "resources/samples/family.ged"));

TEST_F(IndiFormTaskAdvisorTest, EditingTheAdvisedTaskAddsIt)
{
    read(test::sourcePath(QStringLiteral("tests/data/editors/task-rules.ged")));
    TIndividual* dora = person(QStringLiteral("Dora"));
    TIndividual* clara = person(QStringLiteral("Clara"));
    const QStringList before = DumpTree(*FAMtree);
    TIndiForm* form = editor(dora);
    ASSERT_FALSE(form->InfoBar->isHidden());
    // Dora's mother was younger than fourteen: the advice links her, though she has no UID.
    const QString advice = form->InfoBar->InfoText->text();
    EXPECT_TRUE(advice.contains(QStringLiteral("Clara Mutter</A>"))) << advice.toStdString();
    // Activates the link by signal instead of by a click at a text position. Following it must
    // show Clara once and still leave the tree as it was.
    emit form->InfoBar->InfoText->linkActivated(QStringLiteral("INDI1"));
    EXPECT_EQ(mainWindow.shown, std::vector<TRecord*>{clara});
    test::saveScreenshot(form->grab().toImage(), QStringLiteral("IndiForm-task-advice"));
    EXPECT_EQ(DumpTree(*FAMtree).join(u'\n').toStdString(), before.join(u'\n').toStdString());
    EXPECT_FALSE(FAMtree->Touched());

    choose(form->InfoBar, form->InfoBar->EditTaskItem);
    ASSERT_EQ(edited.size(), 1u);
    TTask* task = edited.front();
    // Choosing the edit command is what puts the advised task into the tree; until then the dump
    // was unchanged.
    EXPECT_TRUE(FAMtree->TASKs->contains(task));
    EXPECT_EQ(task->autocheckrec, dora);
    EXPECT_TRUE(task->automatic);
    // Acting on the advice gives Clara a UID, and the stored description names her by it instead
    // of by the link used in the bar.
    EXPECT_TRUE(task->Description.join(QString()).contains(QStringLiteral("UID") + clara->UIDHex(0)));
    EXPECT_NE(DumpTree(*FAMtree).join(u'\n').toStdString(), before.join(u'\n').toStdString());
    EXPECT_EQ(form->InfoBar->RecentlyShownTask(), task);
}

TEST_F(IndiFormTaskAdvisorTest, IgnoringTheAdvisedTaskStoresItDone)
{
    read(test::sourcePath(QStringLiteral("tests/data/editors/task-rules.ged")));
    TIndividual* anna = person(QStringLiteral("Anna"));
    TIndiForm* form = editor(anna);
    ASSERT_FALSE(form->InfoBar->isHidden());
    // The rule number is noted before the command, since the stored task is looked up by rule and
    // person and the bar may show something else afterwards.
    const std::uint32_t rule = form->InfoBar->RecentlyShownTask()->autochecknum;
    choose(form->InfoBar, form->InfoBar->IgnoreItem);
    TTask* task = FindAutoTask(*FAMtree->TASKs, rule, anna);
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(task->Done());
    EXPECT_TRUE(FAMtree->Touched());

    // Shown again, the ignored task stays away.
    QPointer<TIndiForm> alive(form);
    QTest::keyClick(form->FirstName, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
    form = editor(anna);
    const TTask* shown = form->InfoBar->RecentlyShownTask();
    // Anna may still have advice from another rule, so both an empty bar and a task with a
    // different rule number are accepted.
    EXPECT_TRUE(!shown || shown->autochecknum != rule);
}

} // namespace
} // namespace tuvo
