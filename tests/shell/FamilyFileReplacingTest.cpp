#include "tests/shell/MainFormFixture.h"

#include "model/Event.h"
#include "model/Individual.h"
#include "model/Task.h"
#include "settings/ui/Confirm.h"

#include <QFile>

namespace tuvo {
namespace {

using test::MainFormTest;

TEST_F(MainFormTest, FilesOpenedInQuickSuccessionEachReplaceTheLastWhole)
{
    const long records = debugRECORDcounter;
    const long events = debugEVENTcounter;
    const long tasks = debugTASKcounter;
    start(withFile(family));
    ASSERT_NE(FAMtree, nullptr);
    const int persons = FAMtree->INDIviduals->count();
    const int taskCount = FAMtree->TASKs->count();
    ASSERT_GT(taskCount, 0); // the task checks ran: each replaced tree has tasks to give up
    // No event turn between the openings: each replaces a tree while the one before may
    // still be freed.
    for (const QString& name : {QStringLiteral("second.ged"), QStringLiteral("third.ged")}) {
        const QString file = folder + u'/' + name;
        ASSERT_TRUE(QFile::copy(family, file));
        ASSERT_TRUE(form->LoadFile(file));
        EXPECT_EQ(FAMtree->GEDfilename, file);
        EXPECT_EQ(FAMtree->INDIviduals->count(), persons);
        EXPECT_EQ(FAMtree->TASKs->count(), taskCount);
    }
    // The program quits while the last replaced tree may still be freed.
    ui->answers = {IDNO};
    EXPECT_TRUE(form->close());
    EXPECT_EQ(FAMtree, nullptr);
    EXPECT_EQ(debugRECORDcounter, records);
    EXPECT_EQ(debugEVENTcounter, events);
    EXPECT_EQ(debugTASKcounter, tasks);
}

} // namespace
} // namespace tuvo
