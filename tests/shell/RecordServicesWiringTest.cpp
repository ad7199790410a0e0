#include "model/Repository.h"
#include "model/Task.h"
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
    QStringList opened;
    // Installed as the record libraries install theirs, before the window starts (the
    // repository editor is the records library's own by now).
    recordServices().editTask = [&](TTask*) { opened << QStringLiteral("task"); };
    start(withFile(family));
    ASSERT_NE(FAMtree, nullptr);
    // The record windows' own registration installs the source editor and the viewer of a
    // dropped file.
    EXPECT_TRUE(form->hub().openers().editSource);
    EXPECT_TRUE(form->hub().openers().viewNewMedium);

    auto* task = new TTask();
    FAMtree->TASKs->Add(task);
    auto* later = new TTask();
    FAMtree->TASKs->Add(later);
    mainWindowPort()->ShowObject(task);
    EXPECT_EQ(opened, QStringList{QStringLiteral("task")});

    // Posted: it opens once the current event is done, and only for a record still there.
    mainWindowPort()->PostShowObject(later);
    EXPECT_EQ(opened.size(), 1);
    QApplication::processEvents();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("task"), QStringLiteral("task")}));
    mainWindowPort()->PostShowObject(later);
    FAMtree->TASKs->Remove(later);
    delete later;
    QApplication::processEvents();
    EXPECT_EQ(opened.size(), 2);
}

} // namespace
} // namespace tuvo::test
