/*
 * Runs the main window through launch, opening files, background task checks, saving and closing.
 * Most tests prepare the fresh folder, call start() and then compare the global tree, the window
 * title, the scripted message boxes and the stored settings file. A star after the file's name in
 * the title marks unsaved changes, and the title follows a change only once events have run. The
 * list of boxes grows over a whole test, so its size shows how many messages the user has seen
 * since the start.
 */
#include "shell/MainForm.h"

#include "gedcom/GedcomReader.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/Task.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "shell/FamilyFileLoader.h"
#include "shell/ProgramStart.h"
#include "shell/WelcomePanel.h"
#include "tests/shell/MainFormFixture.h"
#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <chrono>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

using test::MainFormTest;

// With no file on the command line and none in the settings there is no tree, so the panel runs
// until AnimationOff() hides and stops it.
TEST_F(MainFormTest, WithoutAFileTheWelcomePanelRuns)
{
    start();
    EXPECT_EQ(FAMtree, nullptr);
    EXPECT_TRUE(form->welcomePanel()->isVisible());
    EXPECT_TRUE(form->welcomePanel()->running());
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_FALSE(form->mobileModeLabel()->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tuvo!"));
    test::saveScreenshot(form->grab().toImage(), QStringLiteral("mainform-welcome"));
    // The animation moves on with its timer and wraps round.
    TWelcomeAnimation* animation = form->welcomePanel()->animation();
    const int before = animation->frame();
    // A full round ends on the frame it began with: with 10 frames, starting at 3, ten steps lead
    // back to 3. No events run in the loop, so the timer cannot add a step.
    for (int i = 0; i < TWelcomeAnimation::kFrameCount; ++i)
        animation->advance();
    EXPECT_EQ(animation->frame(), before);
    form->AnimationOff();
    EXPECT_FALSE(form->welcomePanel()->isVisible());
    EXPECT_FALSE(form->welcomePanel()->running());
}

TEST_F(MainFormTest, AFileOnTheCommandLineWinsOverTheLastFile)
{
    // The same family under another name, so the name of the open file tells which of the two was
    // chosen.
    const QString last = folder + QStringLiteral("/last.ged");
    QFile::copy(family, last);
    // Without the task checks, which add tasks and so change the tree as it opens.
    writeSettings("[Tuvo]\nTasksCheckOnOpen=0\nLastGedcomFile=" + last.toUtf8() + "\n");
    start(withFile(family));
    ASSERT_NE(FAMtree, nullptr);
    EXPECT_EQ(FAMtree->GEDfilename, family);
    EXPECT_GT(FAMtree->INDIviduals->count(), 10);
    EXPECT_TRUE(HaveLock());
    EXPECT_FALSE(form->welcomePanel()->isVisible());
    EXPECT_EQ(form->currentFileLabel()->text(), QStringLiteral("family"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("family \u2014 Tuvo!"));
    EXPECT_TRUE(ui->boxes.empty());
    test::saveScreenshot(form->grab().toImage(), QStringLiteral("mainform-family"));
    // The first change shows the modified mark.
    TreeTouch();
    QApplication::processEvents();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("family* \u2014 Tuvo!"));
}

TEST_F(MainFormTest, WithoutACommandLineFileTheLastFileOpens)
{
    // Has to be written before start(), which reads the settings.
    writeSettings("[Tuvo]\nLastGedcomFile=" + family.toUtf8() + "\n");
    start();
    ASSERT_NE(FAMtree, nullptr);
    EXPECT_EQ(FAMtree->GEDfilename, family);
}

TEST_F(MainFormTest, AFileLockedElsewhereWarnsOnce)
{
    FileLock other;
    // This object holds the lock for the whole test, so the window cannot get it. The tree opens
    // all the same, but HaveLock() stays false.
    ASSERT_EQ(other.tryLock(family), FileLock::Result::Locked);
    start(withFile(family));
    ASSERT_NE(FAMtree, nullptr);
    EXPECT_FALSE(HaveLock());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, wordbreak(getLNG(5780)));
    EXPECT_EQ(ui->boxes[0].caption, QStringLiteral("Tuvo!"));
    // Another round of events must not bring the warning a second time.
    QApplication::processEvents();
    EXPECT_EQ(ui->boxes.size(), 1u);
}

TEST_F(MainFormTest, AFailedReadKeepsTheOpenTree)
{
    start(withFile(family));
    // Kept to compare the address: the tree must be the same object, not the same file read again.
    TFamTree* open = FAMtree;
    const QString missing = folder + QStringLiteral("/missing.ged");
    EXPECT_FALSE(form->files().LoadFile(missing));
    EXPECT_EQ(FAMtree, open);
    EXPECT_EQ(FAMtree->GEDfilename, family);
    EXPECT_TRUE(HaveLock());
    ASSERT_EQ(ui->boxes.size(), 1u);
    // Only the start is compared, since the reason after the colon depends on the system.
    EXPECT_TRUE(ui->boxes[0].text.startsWith(QStringLiteral("Could not open ") + missing + QStringLiteral(": ")))
        << ui->boxes[0].text.toStdString();
    EXPECT_EQ(ui->boxes[0].caption, QStringLiteral("Error"));
    // A backup copy opens without its name.
    const QString backup = family + QStringLiteral(".backup");
    // The copy is called family.ged.backup. It loads, but the tree gets the placeholder name and
    // the label shows the text for it, not the backup's file name.
    QFile::copy(family, backup);
    EXPECT_TRUE(form->files().LoadFile(backup));
    EXPECT_EQ(FAMtree->GEDfilename, QStringLiteral("\\unnamed"));
    EXPECT_EQ(form->currentFileLabel()->text(), getLNG(5090));
}

TEST_F(MainFormTest, AStartFileThatCannotBeReadLeavesNoTree)
{
    // Unlike a failed read later on, there is no earlier tree to keep, so FAMtree stays null and
    // the welcome panel is shown after the one message.
    start(withFile(folder + QStringLiteral("/nothing.ged")));
    EXPECT_EQ(FAMtree, nullptr);
    EXPECT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(form->welcomePanel()->isVisible());
}

TEST_F(MainFormTest, CancelAtTheSaveQuestionKeepsTheWindow)
{
    start(withFile(family));
    int asked = 0;
    // The question is a replaceable function: false stands for Cancel and stops the closing, true
    // lets it go on.
    form->AskToSaveGEDCOM = [&] {
        ++asked;
        return false;
    };
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_NE(FAMtree, nullptr);
    // A closing that was cancelled has stored no settings either.
    EXPECT_TRUE(storedSettings().isEmpty());
    form->AskToSaveGEDCOM = [&] {
        ++asked;
        return true;
    };
    EXPECT_TRUE(form->close());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(FAMtree, nullptr);
}

// A tree whose task checks take longer than the opening may wait is shown at once; its
// checks go on while the window answers, and a command finds them done.
TEST_F(MainFormTest, TheTaskChecksOfALargeTreeGoOnOnceTheWindowShowsIt)
{
    // 300 persons, every third one dead before being born: 100 tasks to make.
    QByteArray text = "0 HEAD\r\n1 CHAR UTF-8\r\n";
    // The number decides the date of death: person 3 dies in 1890, ten years before the birth in
    // 1900, while person 4 dies in 1950 and gives no task.
    for (int i = 1; i <= 300; ++i)
        text += "0 @I" + QByteArray::number(i) + "@ INDI\r\n1 NAME P" + QByteArray::number(i)
                + " /Berg/\r\n1 BIRT\r\n2 DATE 1900\r\n1 DEAT\r\n2 DATE " + (i % 3 == 0 ? "1890" : "1950")
                + "\r\n";
    text += "0 TRLR\r\n";
    const QString large = folder + QStringLiteral("/large.ged");
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    start();
    // With no time allowed for the checks during opening, they are still pending when LoadFile()
    // returns, however fast the machine is.
    form->files().taskChecksWhileOpening = std::chrono::milliseconds(0);
    ASSERT_TRUE(form->files().LoadFile(large));
    EXPECT_EQ(FAMtree->INDIviduals->count(), 300);
    ASSERT_TRUE(form->taskChecksPending());
    // Some tasks may already be there, but not all 100.
    EXPECT_LT(FAMtree->TASKs->count(), 100);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("large \u2014 Tuvo!"));
    // The checks go on as events are processed. The limit of 1000 turns makes checks that never
    // end a failure and not a hang.
    for (int turn = 0; turn < 1000 && form->taskChecksPending(); ++turn)
        QApplication::processEvents();
    ASSERT_FALSE(form->taskChecksPending());
    EXPECT_EQ(FAMtree->TASKs->count(), 100);
    EXPECT_TRUE(FAMtree->hasnewtasks);
    // Tasks made by the checks do not count as a change by the user, so the title below has no
    // star.
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("large \u2014 Tuvo!"));

    // Opened again and saved at once: the save command finds the checks done, and the file
    // holds every task.
    ASSERT_TRUE(form->files().LoadFile(large));
    ASSERT_TRUE(form->taskChecksPending());
    // No events run between loading and this key, so the checks are still pending when the command
    // starts and it has to finish them itself.
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(form->taskChecksPending());
    EXPECT_EQ(FAMtree->TASKs->count(), 100);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The line break and the level 0 in the pattern make it match the start of a task record, so
    // each task is counted once.
    EXPECT_EQ(file.readAll().count("\r\n0 _TASK"), 100);
    file.close();
    EXPECT_TRUE(form->close());
}

TEST_F(MainFormTest, TheTasksMadeWhileOpeningLeaveTheFileUnchanged)
{
    start(withFile(family));
    QApplication::processEvents(); // a title the first change would have asked for
    ASSERT_TRUE(FAMtree->hasnewtasks);
    ASSERT_GT(FAMtree->TASKs->count(), 0);
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("family \u2014 Tuvo!"));

    // Opening another file asks nothing about the one only looked at.
    const QString other = folder + QStringLiteral("/other.ged");
    QFile::copy(family, other);
    // The answer for the open dialog that Ctrl+O brings up.
    ui->files.push_back(other);
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(FAMtree->GEDfilename, other);
    // No box at all means that the save question was not asked for the first file, although its
    // checks had added tasks.
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_FALSE(FAMtree->Touched());

    // A change of the user's marks it as ever.
    FAMtree->INDIviduals->Items(0)->Touch();
    QApplication::processEvents();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("other* \u2014 Tuvo!"));
    // Now there is a real change, so closing asks. "No" lets the window close, and this is the
    // first box of the whole test.
    ui->answers = {IDNO};
    EXPECT_TRUE(form->close());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, getLNG(8520));
}

TEST_F(MainFormTest, HandsOffStoresOnlyTheLastFile)
{
    TCommandLine cmd = withFile(family);
    cmd.HandsOffMySystem = true;
    start(cmd);
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(ui->boxes.empty());
    const QString stored = storedSettings();
    EXPECT_TRUE(stored.contains(QStringLiteral("LastGedcomFile=") + family)) << stored.toStdString();
    // An ordinary closing does store this entry, as ClosingStoresTheDefaults shows, so its absence
    // means that the other settings were held back.
    EXPECT_FALSE(stored.contains(QStringLiteral("TaskAdvisor"))) << stored.toStdString();
}

TEST_F(MainFormTest, ClosingStoresTheDefaults)
{
    start();
    EXPECT_TRUE(form->close());
    const QString stored = storedSettings();
    for (const char* line : {"TaskAdvisor=1", "TasksCheckOnOpen=1", "DontShowWelcomeForm=0", "CheckForUpdates=1",
                             "DefaultReportLayout=Standard", "DefaultChartLayout=Standard", "DefaultMapType=0",
                             "SlideshowDelay=5", "SlideshowTextDelay=3", "Slideshow.Images=1", "indi.event1=BIRT",
                             "fam.event1=MARR", "Language=English"})
        EXPECT_TRUE(stored.contains(QString::fromLatin1(line))) << line << "\n" << stored.toStdString();
    // No file was opened, so no absolute path may be stored as the last file.
    EXPECT_FALSE(stored.contains(QStringLiteral("LastGedcomFile=/")));
}

TEST_F(MainFormTest, TitlesOfFamilyFiles)
{
    // The title of an unnamed tree is a text of the current language. No window is started here,
    // so the language has to be set by hand.
    setLanguage(lngENGLISH);
    struct Case {
        const char* file;
        const char* title;
    } cases[] = {
        {"/home/a/Family.Gedcom.ged", "Family"}, {"/home/a/smith.GED", "smith"},
        {"/home/a.ged/notes.txt", ""},           {"\\unnamed", "new family tree"},
    };
    // The cases cover a double ending, where both parts go, an ending in capitals, a ".ged" that
    // stands only in the folder's name and gives an empty title, and the placeholder of an unnamed
    // tree.
    for (const Case& c : cases)
        EXPECT_EQ(TitleOfFamilyFile(QString::fromUtf8(c.file)), QString::fromUtf8(c.title)) << c.file;
    // Only the last ending counts, in capitals or not: x.ged.BACKUP is a backup, x.backup.ged is
    // not.
    EXPECT_TRUE(IsBackupFileName(QStringLiteral("/a/x.ged.BACKUP")));
    EXPECT_FALSE(IsBackupFileName(QStringLiteral("/a/x.backup.ged")));
    // A beta number of 0 leaves the plain version without the word "beta".
    EXPECT_EQ(VersionText(QStringLiteral("2.1.0"), 7), QStringLiteral("2.1.0 beta 7"));
    EXPECT_EQ(VersionText(QStringLiteral("2.1.0"), 0), QStringLiteral("2.1.0"));
}

} // namespace
} // namespace tuvo
