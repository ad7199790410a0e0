#include "tests/shell/MainFormFixture.h"

#include "model/Multimedia.h"
#include "model/TreeObserver.h"
#include "shell/ChangeNotifications.h"
#include "shell/FamilyFileCommands.h"
#include "shell/FamilyFileSaving.h"
#include "uicore/SavedOutputs.h"

#include <QProgressBar>
#include <QWidget>

// The family-file commands on their own: a window of the test's stands in for the main
// window and notes what the commands ask of it.
namespace tuvo::test {
namespace {

class RecordingHost final : public FamilyFileCommandsHost, public FamilyFileSavingHost, public TreeObserver {
public:
    QStringList log;
    bool goOn = true; // the save question's answer
    QWidget window;
    QProgressBar bar{&window};
    SavedOutputs outputs;

    QWidget* filesWindow() override { return &window; }
    bool askToSaveBeforeReplacing() override
    {
        log << QStringLiteral("ask");
        return goOn;
    }
    void welcomeOff() override {}
    void closeTreeWindows() override { log << QStringLiteral("close windows"); }
    void closeStatusWindow() override {}
    void showFileStatus() override { log << QStringLiteral("status"); }
    void openRecordWindow(TWindowKind kind) override
    {
        log << (kind == TWindowKind::MediaForm ? QStringLiteral("media window")
                                               : QStringLiteral("other window"));
    }
    TreeObserver* treeObserver() override { return this; }
    ProgressSink* splashProgress() override { return nullptr; }
    QProgressBar* filesProgressBar() override { return &bar; }
    SavedOutputs& filesOutputs() override { return outputs; }
    void showCheckingTasks() override {}
    void continueTaskChecksLater(std::unique_ptr<TTaskCheckTreeRun>) override {}
    void finishPendingChecks() override { log << QStringLiteral("finish checks"); }
    void titleChanged() override {}
    void statesChanged() override {}
    // The saving roads' side (only the recent files are used here).
    QWidget* savingWindow() override { return &window; }
    QProgressBar* savingProgressBar() override { return &bar; }
    SavedOutputs& savingOutputs() override { return outputs; }
    void warnIfUnlocked() override {}
    void treeFirstModified() override {}
};

class FamilyFileCommandsTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        writeSettings("[Tuvo]\nTasksCheckOnOpen=0\n");
        InitProgram();
    }
    QString fileWith(const QString& name, const QByteArray& bytes)
    {
        const QString file = folder + u'/' + name;
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file;
    }

    RecordingHost host;
    TFamilyFileSaving saving{host};
    TEditorOpeners openers;
    TFamilyFileCommands commands{host, saving, openers};
};

TEST_F(FamilyFileCommandsTest, OpeningDroppingAndAFailedOpeningGoThroughTheHost)
{
    ASSERT_TRUE(commands.LoadFile(family));
    ASSERT_NE(FAMtree, nullptr);
    EXPECT_EQ(FAMtree->GEDfilename, family);
    EXPECT_EQ(FAMtree->FormNotification, &host);
    EXPECT_EQ(MRUfiles.value(0), family);
    EXPECT_EQ(host.log, (QStringList{"finish checks", "close windows"}));
    EXPECT_TRUE(ui->boxes.empty());

    // Two pictures become media of the open tree, listed in the media window.
    host.log.clear();
    const int media = FAMtree->Multimedias->count();
    commands.DropFiles({fileWith(QStringLiteral("a.jpg"), "\xff\xd8\xff\xe0"),
                        fileWith(QStringLiteral("b.jpg"), "\xff\xd8\xff\xe0")});
    EXPECT_EQ(FAMtree->Multimedias->count(), media + 2);
    EXPECT_EQ(host.log, (QStringList{"media window", "media window"}));

    // A family file that cannot be read leaves the open tree as it was, says so, and shows
    // no status.
    host.log.clear();
    const TFamTree* opened = FAMtree;
    commands.DropFiles({folder + QStringLiteral("/missing.ged")});
    EXPECT_EQ(FAMtree, opened);
    EXPECT_EQ(FAMtree->GEDfilename, family);
    EXPECT_EQ(FAMtree->Multimedias->count(), media + 2);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(ui->boxes[0].text.contains(QStringLiteral("missing.ged")));
    EXPECT_EQ(host.log, (QStringList{"ask", "finish checks", "close windows"}));

    // Kept by the user at the save question: nothing is read and no window closes.
    host.log.clear();
    host.goOn = false;
    commands.DropFiles({family});
    EXPECT_EQ(FAMtree, opened);
    EXPECT_EQ(host.log, (QStringList{"ask"}));
}

} // namespace
} // namespace tuvo::test
