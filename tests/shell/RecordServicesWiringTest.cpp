#include "model/Repository.h"
#include "model/Task.h"
#include "records/tasks/EditTaskForm.h"
#include "shell/ChangeNotifications.h"
#include "tests/shell/MainFormFixture.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordServices.h"

namespace tuvo::test {
namespace {

class RecordServicesWiringTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        writeSettings("[Tuvo]\nTasksCheckOnOpen=0\n");
    }
    void TearDown() override
    {
        resetRecordServices();
        MainFormTest::TearDown();
    }
};

TEST_F(RecordServicesWiringTest, TheMainWindowOpensEditorsThroughTheInstalledServices)
{
    start(withFile(family));
    ASSERT_NE(FAMtree, nullptr);
    // The record windows' own registration installs the source and task editors and the
    // viewer of a dropped file.
    EXPECT_TRUE(form->hub().openers().editSource);
    EXPECT_TRUE(form->hub().openers().editTask);
    EXPECT_TRUE(form->hub().openers().viewNewMedium);
    const auto edited = [this]() -> TTask* {
        auto* editor = qobject_cast<TEditTaskForm*>(form->windows().window(TWindowKind::EditTaskForm));
        return editor ? editor->task() : nullptr;
    };

    auto* task = new TTask();
    FAMtree->TASKs->Add(task);
    auto* later = new TTask();
    FAMtree->TASKs->Add(later);
    mainWindowPort()->ShowObject(task);
    EXPECT_EQ(edited(), task);

    // Posted: it opens once the current event is done, and only for a record still there.
    mainWindowPort()->PostShowObject(later);
    EXPECT_EQ(edited(), task);
    QApplication::processEvents();
    EXPECT_EQ(edited(), later);
    form->windows().close(TWindowKind::EditTaskForm);
    mainWindowPort()->PostShowObject(later);
    FAMtree->TASKs->Remove(later);
    delete later;
    QApplication::processEvents();
    EXPECT_EQ(edited(), nullptr);
}

} // namespace
} // namespace tuvo::test
