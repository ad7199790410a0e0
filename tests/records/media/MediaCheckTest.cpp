#include "model/media/MissingMediaWorkers.h"
#include "records/media/MediaCheckForm.h"

#include "controls/WexoWizardLink.h"
#include "model/FamTree.h"
#include "model/Multimedia.h"
#include "settings/DisplayFunctions.h"
#include "settings/Language.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/FormLanguage.h"
#include "tests/records/HostileFiles.h"
#include "tests/records/media/MediaTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/MainWindowPort.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// A file of the size that starts as a JPEG picture does, so that the search takes it for one.
void writeFile(const QString& file, int bytes)
{
    QByteArray content(bytes, 'x');
    if (bytes >= 4)
        content.replace(0, 4, QByteArray("\xFF\xD8\xFF\xE0", 4));
    test::writeTestFile(file, content);
}

TMultimedia* addMedium(const QString& title, const QString& file, const QString& format = QStringLiteral("JPG"))
{
    auto* medium = new TMultimedia();
    medium->title = title;
    medium->filename = file;
    medium->format = format;
    return medium;
}

class MediaCheckTest : public test::MediaDialogTest {
protected:
    // Shows the dialog (not modal, so that the test can go on) and waits for the check.
    void showAndCheck(TMediaCheckForm& dialog)
    {
        dialog.show();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.workerRunning() && dialog.pages()->currentWidget() != dialog.PanelScan,
                                 20000);
    }
    // Starts the automatic search of one folder and waits for its end.
    void searchFolder(TMediaCheckForm& dialog, const QString& where)
    {
        QTest::mouseClick(dialog.WexoWizardLink2, Qt::LeftButton);
        ASSERT_EQ(dialog.pages()->currentWidget(), dialog.PanelAutoSeek);
        dialog.Foldername->clear();
        QTest::keyClicks(dialog.Foldername, where);
        ASSERT_TRUE(dialog.FolderScan->isChecked());
        QTest::mouseClick(dialog.RunAutoScan, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.workerRunning() && dialog.pages()->currentWidget() != dialog.PanelScan,
                                 20000);
    }
};

TEST_F(MediaCheckTest, PresentFilesAreSummedAndWebAddressesNeverMissing)
{
    struct Case {
        const char* name;
        std::vector<int> sizes;
    };
    for (const Case& c : {Case{"empty tree", {}}, Case{"three files", {3, 5, 4000}}}) {
        SCOPED_TRACE(c.name);
        NewFamTree();
        std::int64_t sum = 0;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            const QString file = path(QStringLiteral("present%1.jpg").arg(i));
            writeFile(file, c.sizes[i]);
            addMedium(QStringLiteral("Picture %1").arg(i), file);
            sum += c.sizes[i];
        }
        addMedium(QStringLiteral("Home page"), QStringLiteral("https://example.org/nowhere"), QStringLiteral("URL"));
        TMediaCheckForm dialog;
        showAndCheck(dialog);
        EXPECT_EQ(dialog.pages()->currentWidget(), dialog.PanelAllOK);
        EXPECT_EQ(dialog.totalSize(), std::uint64_t(sum));
        EXPECT_EQ(dialog.LabelTotalSize->text(), FormatFileSize(sum));
        // The caption names no unit of its own: the size carries the one it is shown in.
        for (const QLabel* label : dialog.PanelAllOK->findChildren<QLabel*>()) {
            if (label != dialog.LabelTotalSize) {
                EXPECT_FALSE(label->text().contains(QStringLiteral("bytes"), Qt::CaseInsensitive))
                    << label->text().toStdString();
            }
        }
        EXPECT_TRUE(dialog.AllDone->isVisible());
        EXPECT_FALSE(dialog.Cancel->isVisible());
        if (!c.sizes.empty())
            test::saveScreenshotsInBothLanguages(dialog, QStringLiteral("media-check-all-present"));
    }
}

TEST_F(MediaCheckTest, MissingMediaAreCountedOrNamed)
{
    addMedium(QStringLiteral("Lost"), QStringLiteral("C:\\old\\lost.jpg"));
    // A folder is no file: a medium naming one is missing too.
    addMedium(QStringLiteral("Folder"), folder);
    {
        TMediaCheckForm dialog;
        showAndCheck(dialog);
        EXPECT_EQ(dialog.pages()->currentWidget(), dialog.PanelMultiFaults);
        EXPECT_EQ(dialog.LabelMultipleFaults->text(), QStringLiteral("2 media files could not be found."));
        EXPECT_EQ(dialog.ListBox1->count(), 2);
    }
    TMultimedia* single = FAMtree->Multimedias->Items(0);
    TMediaCheckForm dialog;
    dialog.SingleFile(single);
    dialog.show();
    EXPECT_FALSE(dialog.workerRunning());
    EXPECT_EQ(dialog.LabelMultipleFaults->text(), QStringLiteral("The medium \"C:\\old\\lost.jpg\" could not be found."));
    EXPECT_EQ(dialog.missingMedia(), std::vector<TMultimedia*>{single});
}

TEST_F(MediaCheckTest, OneFileRepairsEveryMediumOfItsName)
{
    TMultimedia* windows = addMedium(QStringLiteral("A"), QStringLiteral("C:\\old\\a.jpg"));
    TMultimedia* other = addMedium(QStringLiteral("A too"), QStringLiteral("D:/other/A.JPG"));
    TMultimedia* notFound = addMedium(QStringLiteral("B"), QStringLiteral("C:\\old\\b.jpg"));
    writeFile(path(QStringLiteral("photos/a.jpg")), 7);
    TreeUntouch();
    TMediaCheckForm dialog;
    showAndCheck(dialog);
    test::saveScreenshotsInBothLanguages(dialog, QStringLiteral("media-check-missing"));
    ui->answers = {IDYES};
    searchFolder(dialog, folder);

    // The user saw every link before it was made.
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(ui->boxes[0].text.contains(QStringLiteral("C:\\old\\a.jpg  \u2192  ")
                                           + path(QStringLiteral("photos/a.jpg"))))
        << ui->boxes[0].text.toStdString();
    EXPECT_TRUE(ui->boxes[0].text.contains(QStringLiteral("D:/other/A.JPG")));
    EXPECT_EQ(windows->filename, path(QStringLiteral("photos/a.jpg")));
    EXPECT_EQ(other->filename, path(QStringLiteral("photos/a.jpg")));
    EXPECT_EQ(notFound->filename, QStringLiteral("C:\\old\\b.jpg"));
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_EQ(dialog.missingMedia(), std::vector<TMultimedia*>{notFound});
    EXPECT_EQ(dialog.pages()->currentWidget(), dialog.PanelMultiFaults);
    // Each repaired medium counts its file, as the check counts every medium's file.
    EXPECT_EQ(dialog.totalSize(), 14u);
    EXPECT_EQ(dialog.Label9->text(), QStringLiteral("Scan done"));
}

TEST_F(MediaCheckTest, NearerFolderWinsAndSearchEndsWhenNothingIsMissing)
{
    TMultimedia* medium = addMedium(QStringLiteral("C"), QStringLiteral("c.jpg"));
    writeFile(path(QStringLiteral("a/deeper/c.jpg")), 10);
    writeFile(path(QStringLiteral("z/c.jpg")), 20);
    TMediaCheckForm dialog;
    showAndCheck(dialog);
    ui->answers = {IDYES};
    searchFolder(dialog, folder);
    EXPECT_EQ(medium->filename, path(QStringLiteral("z/c.jpg")));
    EXPECT_EQ(dialog.pages()->currentWidget(), dialog.PanelAllOK);
    EXPECT_EQ(dialog.LabelTotalSize->text(), FormatFileSize(20));
}

TEST_F(MediaCheckTest, LinkLoopsEndAndUntickedDrivesSearchNothing)
{
    addMedium(QStringLiteral("Nowhere"), QStringLiteral("nowhere.jpg"));
    QDir().mkpath(path(QStringLiteral("sub/inner")));
    ASSERT_TRUE(QFile::link(folder, path(QStringLiteral("sub/inner/up"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("sub")), path(QStringLiteral("sub/inner/sideways"))));
    TMediaCheckForm dialog;
    showAndCheck(dialog);
    searchFolder(dialog, folder);
    EXPECT_EQ(dialog.pages()->currentWidget(), dialog.PanelMultiFaults);
    EXPECT_EQ(dialog.missingMedia().size(), 1u);

    QTest::mouseClick(dialog.WexoWizardLink2, Qt::LeftButton);
    ASSERT_GT(dialog.DriveList->count(), 0);
    test::saveScreenshotsInBothLanguages(dialog, QStringLiteral("media-check-automatic"));
    for (int i = 0; i < dialog.DriveList->count(); ++i)
        dialog.DriveList->item(i)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(dialog.DriveScan->isChecked());
    QTest::mouseClick(dialog.RunAutoScan, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.workerRunning() && dialog.pages()->currentWidget() == dialog.PanelMultiFaults,
                             5000);
    EXPECT_EQ(dialog.missingMedia().size(), 1u);
}

TEST_F(MediaCheckTest, InterruptedSearchReportsWhatItFoundAndNoEnd)
{
    writeFile(path(QStringLiteral("a.jpg")), 10);
    writeFile(path(QStringLiteral("x/b.jpg")), 10);
    TScanThread worker({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}, {folder});
    QStringList found;
    // The first file found stops the worker, as Cancel does.
    QObject::connect(&worker, &TScanThread::found, &worker, [&](const QString& file, quint64, const QList<int>&) {
        found.append(file);
        worker.requestInterruption();
    }, Qt::DirectConnection);
    QSignalSpy ended(&worker, &TScanThread::scanned);
    worker.start();
    ASSERT_TRUE(worker.wait(20000));
    EXPECT_EQ(found, QStringList{path(QStringLiteral("a.jpg"))});
    EXPECT_EQ(ended.count(), 0);
}

// Cancel clicked while the search runs: the search stops before the click is over, the
// dialog closes as cancelled, and no medium, file or tree mark has changed.
TEST_F(MediaCheckTest, CancelDuringTheSearchStopsItAndChangesNothing)
{
    TMultimedia* lost = addMedium(QStringLiteral("Lost"), QStringLiteral("C:\\old\\lost.jpg"));
    // Enough folders that the search is still running when Cancel is clicked.
    for (int i = 0; i < 3000; ++i)
        QDir().mkpath(path(QStringLiteral("tree/%1/%2").arg(i % 60).arg(i)));
    TreeUntouch();
    TMediaCheckForm dialog;
    showAndCheck(dialog);
    QTest::mouseClick(dialog.WexoWizardLink2, Qt::LeftButton);
    dialog.Foldername->clear();
    QTest::keyClicks(dialog.Foldername, path(QStringLiteral("tree")));
    QTest::mouseClick(dialog.RunAutoScan, Qt::LeftButton);
    ASSERT_TRUE(dialog.workerRunning());
    ASSERT_TRUE(dialog.Cancel->isVisible());
    QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
    EXPECT_FALSE(dialog.workerRunning());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_NE(dialog.Label9->text(), QStringLiteral("Scan done"));
    EXPECT_EQ(lost->filename, QStringLiteral("C:\\old\\lost.jpg"));
    EXPECT_EQ(FAMtree->Multimedias->count(), 1);
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_FALSE(dialog.mediaRemoved());
    // Nothing the stopped worker could still have posted arrives later.
    QCoreApplication::processEvents();
    EXPECT_EQ(lost->filename, QStringLiteral("C:\\old\\lost.jpg"));
    EXPECT_FALSE(FAMtree->Touched());
}

// Media of a family file from someone else that name private files of the user's: the
// search neither enters hidden folders nor takes a file that is no picture, sound, video or
// document, and what it does find is linked only after the user agreed.
TEST_F(MediaCheckTest, TheSearchTakesOnlyMediaAndLinksNothingUnasked)
{
    // The hostile family file names its media as another computer's folders.
    ASSERT_FALSE(
        test::readHostileFamilyFile(QStringLiteral("hostile-media.ged"), path(QStringLiteral("family")))
            .isEmpty());
    ASSERT_EQ(FAMtree->Multimedias->count(), 4);
    QStringList stored;
    for (int i = 0; i < FAMtree->Multimedias->count(); ++i)
        stored.append(FAMtree->Multimedias->Items(i)->filename);
    // The user's home as the search finds it.
    const QString home = path(QStringLiteral("home"));
    test::writeTestFile(home + QStringLiteral("/.ssh/id_rsa"), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    test::writeTestFile(home + QStringLiteral("/Documents/passwords.kdbx"),
                        "\x03\xD9\xA2\x9A\x67\xFB\x4B\xB5");
    test::writeTestFile(home + QStringLiteral("/.cache/grandpa.jpg"),
                        QByteArray("\xFF\xD8\xFF\xE0", 4) + "hidden");
    test::writeTestFile(home + QStringLiteral("/Pictures/letter.jpg"), "a text, not a picture");
    writeFile(home + QStringLiteral("/Pictures/old/grandpa.jpg"), 100);
    TreeUntouch();

    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        ui->boxes.clear();
        ui->answers = {answer};
        TMediaCheckForm dialog;
        showAndCheck(dialog);
        ASSERT_EQ(dialog.missingMedia().size(), std::size_t(stored.size()));
        searchFolder(dialog, home);
        // One question, naming the one file of a medium's kind the search found.
        ASSERT_EQ(ui->boxes.size(), 1u);
        const QString question = ui->boxes[0].text;
        EXPECT_TRUE(question.contains(home + QStringLiteral("/Pictures/old/grandpa.jpg")))
            << question.toStdString();
        for (const char* never : {".ssh", "passwords.kdbx", ".cache", "letter.jpg"})
            EXPECT_FALSE(question.contains(QLatin1String(never))) << never;
        for (int i = 0; i < FAMtree->Multimedias->count(); ++i) {
            const QString now = FAMtree->Multimedias->Items(i)->filename;
            if (answer == IDYES && stored[i].endsWith(QLatin1String("grandpa.jpg")))
                EXPECT_EQ(now, home + QStringLiteral("/Pictures/old/grandpa.jpg"));
            else
                EXPECT_EQ(now, stored[i]);
        }
        EXPECT_EQ(FAMtree->Touched(), answer == IDYES);
    }
}

// Names with a folder part are found from the family file's folder whatever folder the program
// was started in, so nothing is missing and no repair rewrites them; the working folder's
// files of the same names are never taken.
TEST_F(MediaCheckTest, RelativeNamesAreFoundBesideTheFamilyFileWhereverTheProgramRuns)
{
    FAMtree->GEDfilename = path(QStringLiteral("family/smith.ged"));
    writeFile(path(QStringLiteral("family/documents/x.jpg")), 10);
    writeFile(path(QStringLiteral("elsewhere/.ssh/id_rsa.jpg")), 20);
    TMultimedia* beside = addMedium(QStringLiteral("X"), QStringLiteral("documents/x.jpg"));
    TMultimedia* windows = addMedium(QStringLiteral("X too"), QStringLiteral("documents\\x.jpg"));
    TMultimedia* working = addMedium(QStringLiteral("Key"), QStringLiteral(".ssh/id_rsa.jpg"));
    TreeUntouch();
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path(QStringLiteral("elsewhere"))));
    TMediaCheckForm dialog;
    showAndCheck(dialog);
    QDir::setCurrent(started);
    EXPECT_EQ(dialog.missingMedia(), std::vector<TMultimedia*>{working});
    EXPECT_EQ(beside->filename, QStringLiteral("documents/x.jpg"));
    EXPECT_EQ(windows->filename, QStringLiteral("documents\\x.jpg"));
    EXPECT_FALSE(FAMtree->Touched());
}

TEST_F(MediaCheckTest, ManualRepairOfTheLastEntryShowsAllPresent)
{
    TMultimedia* first = addMedium(QStringLiteral("First"), QStringLiteral("/gone/first.jpg"));
    TMultimedia* second = addMedium(QStringLiteral("Second"), QStringLiteral("C:\\gone\\second.png"));
    writeFile(path(QStringLiteral("new/first.jpg")), 10);
    writeFile(path(QStringLiteral("new/second.png")), 20);
    TreeUntouch();
    TMediaCheckForm dialog;
    showAndCheck(dialog);
    QTest::mouseClick(dialog.WexoWizardLink3, Qt::LeftButton);
    ASSERT_EQ(dialog.pages()->currentWidget(), dialog.PanelManualSeek);
    EXPECT_EQ(dialog.Label8->toolTip(), QStringLiteral("/gone/first.jpg"));
    test::saveScreenshotsInBothLanguages(dialog, QStringLiteral("media-check-manual"));
    ui->files = {path(QStringLiteral("new/first.jpg")), path(QStringLiteral("new/second.png"))};
    QTest::mouseClick(dialog.LocateFileButton, Qt::LeftButton);
    EXPECT_EQ(first->filename, path(QStringLiteral("new/first.jpg")));
    EXPECT_EQ(second->filename, QStringLiteral("C:\\gone\\second.png"));
    EXPECT_EQ(dialog.Label8->toolTip(), QStringLiteral("C:\\gone\\second.png"));
    EXPECT_TRUE(FAMtree->Touched());
    QTest::mouseClick(dialog.LocateFileButton, Qt::LeftButton);
    EXPECT_EQ(ui->fileStarts, (std::vector<QString>{QStringLiteral("first.jpg"), QStringLiteral("second.png")}));
    EXPECT_EQ(second->filename, path(QStringLiteral("new/second.png")));
    EXPECT_EQ(dialog.pages()->currentWidget(), dialog.PanelAllOK);
    EXPECT_EQ(dialog.totalSize(), 30u);
}

TEST_F(MediaCheckTest, RemovingAsksFirst)
{
    addMedium(QStringLiteral("Lost"), QStringLiteral("/gone/lost.jpg"));
    TMultimedia* kept = addMedium(QStringLiteral("Here"), path(QStringLiteral("here.jpg")));
    writeFile(path(QStringLiteral("here.jpg")), 1);
    TMediaCheckForm dialog;
    showAndCheck(dialog);
    ui->answers = {IDNO};
    QTest::mouseClick(dialog.WexoWizardLink1, Qt::LeftButton);
    EXPECT_EQ(FAMtree->Multimedias->count(), 2);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(ui->boxes.size(), 1u);
    ui->answers = {IDYES, IDOK};
    QTest::mouseClick(dialog.WexoWizardLink1, Qt::LeftButton);
    ASSERT_EQ(FAMtree->Multimedias->count(), 1);
    EXPECT_EQ(FAMtree->Multimedias->Items(0), kept);
    EXPECT_TRUE(dialog.mediaRemoved());
    ASSERT_EQ(ui->boxes.size(), 3u);
    EXPECT_EQ(ui->boxes.back().text, QStringLiteral("Operation done."));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
} // namespace tuvo
