#include "tests/shell/MainFormFixture.h"

#include "model/Event.h"
#include "model/Individual.h"
#include "model/Source.h"
#include "model/Task.h"
#include "records/sources/EditSourceForm.h"
#include "settings/ui/Confirm.h"
#include "uicore/MainWindowPort.h"
#include "uicore/WindowRegistry.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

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
        ASSERT_TRUE(form->files().LoadFile(file));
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

// A title typed into the source editor while another family file is opened: the editor's
// text reaches the tree before the save question, so saving keeps it, and the editor goes
// before the tree it points into.
TEST_F(MainFormTest, OpeningAnotherFileKeepsWhatTheSourceEditorHeld)
{
    writeSettings("[Tuvo]\nTasksCheckOnOpen=0\n");
    start(withFile(family));
    ASSERT_NE(FAMtree, nullptr);
    TSource* source = FAMtree->SOURces->count() > 0 ? FAMtree->SOURces->Items(0) : nullptr;
    ASSERT_NE(source, nullptr);
    mainWindowPort()->ShowObject(source);
    QPointer<TEditSourceForm> editor =
        qobject_cast<TEditSourceForm*>(form->windows().window(TWindowKind::EditSourceForm));
    ASSERT_TRUE(editor);
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    editor->EditTitle->setFocus();
    QTest::keyClick(editor->EditTitle, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor->EditTitle, " (copy)");

    const QString second = folder + QStringLiteral("/second.ged");
    ASSERT_TRUE(QFile::copy(family, second));
    ui->answers = {IDYES}; // save the changes first
    ui->files = {second};
    form->files().FileOpenExecute();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(FAMtree->GEDfilename, second);
    QFile saved(family);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("1 TITL Kirchenbuch London 1501 (copy)"));
}

} // namespace
} // namespace tuvo
