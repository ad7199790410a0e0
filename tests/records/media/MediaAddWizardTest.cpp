#include "records/media/MediaAddWizardForm.h"

#include "controls/AeroWizardButton.h"
#include "controls/WexoWizardLink.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/Multimedia.h"
#include "records/media/ImageScanner.h"
#include "records/media/MediaAddWizard.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FormLanguage.h"
#include "tests/model/TreeFixtures.h"
#include "tests/records/media/MediaTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace tuvo {
namespace {

TMultimedia* addMedium(const QString& title, const QByteArray& id = {})
{
    auto* medium = new TMultimedia(id);
    medium->title = title;
    medium->filename = title + QStringLiteral(".jpg");
    medium->format = QStringLiteral("JPG");
    return medium;
}

class MediaAddWizardTest : public test::MediaDialogTest {
protected:
    void SetUp() override
    {
        MediaDialogTest::SetUp();
        person = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    }
    static void screenshot(TMediaAddWizardForm& wizard, const QString& name)
    {
        test::saveScreenshotsInBothLanguages(wizard, name);
    }
    TIndividual* person = nullptr;
};

TEST_F(MediaAddWizardTest, LinkingNeedsARecordAndMediaOfTheTree)
{
    {
        TMediaAddWizardForm wizard(person);
        EXPECT_FALSE(wizard.StartLinkOnly->Enabled()) << "a tree without media";
    }
    addMedium(QStringLiteral("Wedding"));
    TMediaAddWizardForm fromMediaWindow(nullptr);
    EXPECT_FALSE(fromMediaWindow.StartLinkOnly->Enabled());
    EXPECT_TRUE(fromMediaWindow.AddFromFile->Enabled());
    TMediaAddWizardForm fromEditor(person);
    EXPECT_TRUE(fromEditor.StartLinkOnly->Enabled());
}

TEST_F(MediaAddWizardTest, ChosenMediumIsLinkedOnceAndNoViewerOpens)
{
    TMultimedia* wedding = addMedium(QStringLiteral("Wedding"));
    TMultimedia* baptism = addMedium(QStringLiteral("Baptism"));
    addMedium(QStringLiteral("Unaccepted"), "@TEMPORARY@");
    addMedium(QStringLiteral("Dropped"))->usage = -1;
    person->AddMedium(wedding);
    TMediaAddWizardForm wizard(person);
    wizard.show();
    QTest::mouseClick(wizard.StartLinkOnly, Qt::LeftButton);
    ASSERT_EQ(wizard.pages()->currentWidget(), wizard.PanelLinkOnly);
    ASSERT_EQ(wizard.ListMedia->count(), 2);
    EXPECT_EQ(wizard.ListMedia->item(0)->text(), QStringLiteral("Baptism"));
    EXPECT_EQ(wizard.ListMedia->item(1)->text(), QStringLiteral("Wedding"));
    EXPECT_EQ(wizard.ListMedia->currentRow(), 0);
    EXPECT_TRUE(wizard.LinkDone->isEnabled());
    screenshot(wizard, QStringLiteral("add-medium-link"));

    wizard.ListMedia->setCurrentRow(1);
    QTest::mouseClick(wizard.LinkDone, Qt::LeftButton);
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(person->MediaCount(), 1);
    EXPECT_TRUE(person->HasMedium(wedding));
    EXPECT_FALSE(person->HasMedium(baptism));
    EXPECT_EQ(wizard.newform, nullptr);
}

TEST_F(MediaAddWizardTest, BackReturnsToTheStartPage)
{
    addMedium(QStringLiteral("Wedding"));
    TMediaAddWizardForm wizard(person);
    wizard.show();
    EXPECT_FALSE(wizard.WizardButton->BackEnabled());
    QTest::mouseClick(wizard.StartLinkOnly, Qt::LeftButton);
    EXPECT_TRUE(wizard.WizardButton->BackEnabled());
    QTest::mouseClick(wizard.WizardButton, Qt::LeftButton,
                      {}, wizard.WizardButton->GetButtonRect(TButtonPart::bpBack).toQRect().center());
    EXPECT_EQ(wizard.pages()->currentWidget(), wizard.PanelStart);
    EXPECT_FALSE(wizard.LinkDone->isVisible());
    EXPECT_FALSE(wizard.WizardButton->BackEnabled());
}

TEST_F(MediaAddWizardTest, WebAddressesFromTheLinksFolder)
{
    LinksFolder = path(QStringLiteral("links"));
    test::writeTestFile(path(QStringLiteral("links/Parish register.url")),
              "[InternetShortcut]\r\nURL=https://example.org/register\r\n");
    test::writeTestFile(path(QStringLiteral("links/notes.txt")), "just text\n");
    test::writeTestFile(path(QStringLiteral("links/Archives/Town archive.desktop")),
              "[Desktop Entry]\nType=Link\nName=Town archive\nURL=https://archive.example.org/\n");
    test::writeTestFile(path(QStringLiteral("links/Archives/Editor.desktop")),
              "[Desktop Entry]\nType=Application\nName=Editor\nExec=/usr/bin/editor\nURL=https://not.a.link/\n");
    TMediaAddWizardForm wizard(person);
    wizard.show();
    QTest::mouseClick(wizard.AddFromURL, Qt::LeftButton);
    ASSERT_EQ(wizard.pages()->currentWidget(), wizard.PanelHTTPlink);
    EXPECT_EQ(wizard.TreeView1->topLevelItemCount(), 3);
    // Entering again after going back lists each favorite once.
    QTest::mouseClick(wizard.WizardButton, Qt::LeftButton,
                      {}, wizard.WizardButton->GetButtonRect(TButtonPart::bpBack).toQRect().center());
    QTest::mouseClick(wizard.AddFromURL, Qt::LeftButton);
    ASSERT_EQ(wizard.TreeView1->topLevelItemCount(), 3);

    const auto topItem = [&](const QString& text) {
        const auto found = wizard.TreeView1->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    };
    QTreeWidgetItem* archives = topItem(QStringLiteral("Archives"));
    ASSERT_NE(archives, nullptr);
    archives->setExpanded(true);
    ASSERT_EQ(archives->childCount(), 2);

    wizard.TreeView1->setCurrentItem(topItem(QStringLiteral("notes")));
    EXPECT_EQ(wizard.Edit1->text(), QStringLiteral("notes"));
    EXPECT_EQ(wizard.Edit2->text(), QString());
    EXPECT_FALSE(wizard.URLdone->isEnabled());
    QTest::keyClicks(wizard.Edit2, QStringLiteral("https://typed.example.org"));
    EXPECT_TRUE(wizard.URLdone->isEnabled());

    for (int i = 0; i < archives->childCount(); ++i) {
        wizard.TreeView1->setCurrentItem(archives->child(i));
        const bool link = archives->child(i)->text(0) == QLatin1String("Town archive");
        EXPECT_EQ(wizard.Edit2->text(), link ? QStringLiteral("https://archive.example.org/") : QString())
            << "a desktop entry gives an address only as a link";
    }
    wizard.TreeView1->setCurrentItem(topItem(QStringLiteral("Parish register")));
    EXPECT_EQ(wizard.Edit2->text(), QStringLiteral("https://example.org/register"));
    screenshot(wizard, QStringLiteral("add-medium-web"));
    QTest::mouseClick(wizard.URLdone, Qt::LeftButton);

    ASSERT_EQ(person->MediaCount(), 1);
    const TMultimedia* medium = person->Medium(0);
    EXPECT_EQ(medium->xref_id, QByteArray("@TEMP@"));
    EXPECT_EQ(medium->title, QStringLiteral("Parish register"));
    EXPECT_EQ(medium->filename, QStringLiteral("https://example.org/register"));
    EXPECT_EQ(medium->format, QStringLiteral("URL"));
    EXPECT_EQ(wizard.newform, nullptr);
}

TEST_F(MediaAddWizardTest, FromFileAddsTheChosenFilesToTheRecord)
{
    ui->fileLists.push_back({path(QStringLiteral("a.jpg")), path(QStringLiteral("b.jpg"))});
    TMediaAddWizardForm wizard(person);
    wizard.show();
    screenshot(wizard, QStringLiteral("add-medium-start"));
    ASSERT_TRUE(wizard.AddFromFile->Enabled());
    QTest::mouseClick(wizard.AddFromFile, Qt::LeftButton);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(wizard.newform, nullptr); // several files open no viewer
    ASSERT_EQ(person->MediaCount(), 2);
    EXPECT_EQ(person->Medium(0)->xref_id, QByteArrayLiteral("@ADDED@"));
}

TEST(ScanNames, TitlesAndFiles)
{
    const QString folder = test::freshFolder(QStringLiteral("scan-names"));
    const auto exists = [&](const QString& name) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    EXPECT_EQ(ScanFileName(folder, QStringLiteral("Scan"), 1, true).title, QStringLiteral("Scan"));
    EXPECT_EQ(ScanFileName(folder, QStringLiteral("Scan"), 1, true).file, folder + QStringLiteral("/Scan.bmp"));
    EXPECT_EQ(ScanFileName(folder, QStringLiteral("Scan"), 1, false).title, QStringLiteral("Scan (1)"));
    exists(QStringLiteral("Scan.bmp"));
    EXPECT_EQ(ScanFileName(folder, QStringLiteral("Scan"), 1, true).title, QStringLiteral("Scan (2)"));
    exists(QStringLiteral("Scan (2).bmp"));
    exists(QStringLiteral("Scan (3).bmp"));
    EXPECT_EQ(ScanFileName(folder, QStringLiteral("Scan"), 1, true).title, QStringLiteral("Scan (4)"));
    EXPECT_EQ(ScanFileName(folder, QStringLiteral("Scan"), 2, false).title, QStringLiteral("Scan (4)"));

    EXPECT_EQ(ScannerCaption({QStringLiteral("test:0"), QStringLiteral("Noname"), QStringLiteral("virtual device"),
                              QStringLiteral("frontend-tester")}),
              QStringLiteral("frontend-tester\nNoname virtual device"));
    EXPECT_EQ(ScannerCaption({QStringLiteral("cam"), QStringLiteral(" Standard "), QStringLiteral("camera"),
                              QStringLiteral("Webcam")}),
              QStringLiteral("Webcam"));
}

// Keeps SANE's test backend mapped after the library unloads it, so that the leak checker
// can name the memory the backend keeps (see lsan.supp).
void keepSaneTestBackendLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf('/');
        if (at >= 0 && line.contains("libsane-test.so")) {
            dlopen(line.mid(at).constData(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return;
        }
    }
}

// SANE's "test" backend stands in for a scanner: a flatbed gives one picture, its document
// feeder ten.
class MediaAddWizardScanTest : public MediaAddWizardTest {
protected:
    void SetUp() override
    {
        MediaAddWizardTest::SetUp();
        if (!ScannersAvailable())
            GTEST_SKIP() << "built without scanner support";
        saneConfig = test::freshFolder(QStringLiteral("sane-config"));
        test::writeTestFile(saneConfig + QStringLiteral("/dll.conf"), "test\n");
        qputenv("SANE_CONFIG_DIR", saneConfig.toLocal8Bit());
        useFeeder(false);
        {
            const ScannerSession session;
            session.devices();
            keepSaneTestBackendLoaded();
        }
        scans = path(QStringLiteral("scans"));
        QDir().mkpath(scans);
    }
    void TearDown() override
    {
        qunsetenv("SANE_CONFIG_DIR");
        MediaAddWizardTest::TearDown();
    }
    void useFeeder(bool feeder, bool slow = false, bool jammed = false)
    {
        QByteArray conf = "number_of_devices 1\nmode Gray\ndepth 8\nresolution 25.0\nbr_x 40.0\nbr_y 50.0\n";
        if (feeder)
            conf += "scan-source \"Automatic Document Feeder\"\n";
        // A byte at a time, a tenth of a second each: the scan runs until it is cancelled.
        if (slow)
            conf += "read-limit true\nread-limit-size 1\nread-delay true\nread-delay-duration 100000\n";
        if (jammed)
            conf += "enable-test-options true\nread-status-code \"SANE_STATUS_JAMMED\"\n";
        test::writeTestFile(saneConfig + QStringLiteral("/test.conf"), conf);
    }
    // Runs a scan through the wizard as a user does and waits until the wizard closes.
    void scan(const char* screenshotName = nullptr)
    {
        TMediaAddWizardForm wizard(person);
        wizard.show();
        QTest::mouseClick(wizard.AddFromTwain, Qt::LeftButton);
        ASSERT_EQ(wizard.pages()->currentWidget(), wizard.PanelTwainSource);
        ASSERT_EQ(wizard.ListTwainSourcesLV->count(), 1);
        EXPECT_EQ(wizard.ListTwainSourcesLV->item(0)->text(), QStringLiteral("frontend-tester\nNoname virtual device"));
        if (screenshotName)
            screenshot(wizard, QString::fromLatin1(screenshotName));
        QTest::mouseClick(wizard.TwainNext, Qt::LeftButton);
        ASSERT_EQ(wizard.pages()->currentWidget(), wizard.PanelTwainFolder);
        EXPECT_EQ(wizard.EditTwainTitle->text(), QStringLiteral("Scan"));
        wizard.EditTwainFolder->setEditText(scans);
        QTest::mouseClick(wizard.TwainNext2, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!wizard.isVisible(), 30000);
        EXPECT_EQ(wizard.result(), QDialog::Accepted);
        // A single scan opens its picture in a viewer, a batch none.
        auto* viewer = dynamic_cast<RecordWindow*>(wizard.newform);
        EXPECT_EQ(viewer != nullptr, wizard.newform != nullptr);
        viewedMedium = viewer ? viewer->shownMedium() : nullptr;
        delete wizard.newform;
        ASSERT_FALSE(MRUmediaFolders.isEmpty());
        EXPECT_EQ(MRUmediaFolders.front(), scans);
        EXPECT_EQ(MRUmediaFolders.count(scans), 1);
    }
    QStringList titles() const
    {
        QStringList result;
        for (int i = 0; i < person->MediaCount(); ++i)
            result.append(person->Medium(i)->title);
        return result;
    }

    QString saneConfig;
    QString scans;
    TMultimedia* viewedMedium = nullptr; // what the viewer of the last scan showed
};

TEST_F(MediaAddWizardScanTest, SingleScansAndABatchNameTheirFiles)
{
    scan("add-medium-scanner");
    ASSERT_EQ(person->MediaCount(), 1);
    EXPECT_EQ(viewedMedium, person->Medium(0));
    scan();
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Scan"), QStringLiteral("Scan (2)")}));
    EXPECT_EQ(viewedMedium, person->Medium(1));
    const TMultimedia* first = person->Medium(0);
    EXPECT_EQ(first->xref_id, QByteArray("@TEMP@"));
    EXPECT_EQ(first->format, QStringLiteral("BMP"));
    EXPECT_EQ(first->filename, scans + QStringLiteral("/Scan.bmp"));
    QImage picture(first->filename);
    EXPECT_FALSE(picture.isNull());
    EXPECT_TRUE(QFileInfo::exists(scans + QStringLiteral("/Scan (2).bmp")));

    useFeeder(true);
    scan();
    EXPECT_EQ(viewedMedium, nullptr);
    // Ten pages; numbers already taken are skipped.
    QStringList batch = titles().mid(2);
    ASSERT_EQ(batch.size(), 10);
    EXPECT_EQ(batch.front(), QStringLiteral("Scan (1)"));
    EXPECT_EQ(batch[1], QStringLiteral("Scan (3)"));
    EXPECT_EQ(batch.back(), QStringLiteral("Scan (11)"));
    for (const QString& title : batch)
        EXPECT_TRUE(QFileInfo::exists(scans + QLatin1Char('/') + title + QStringLiteral(".bmp"))) << title.toStdString();
}

TEST_F(MediaAddWizardScanTest, CancelStopsTheScanAndReturnsToTheStart)
{
    useFeeder(false, true);
    TMediaAddWizardForm wizard(person);
    wizard.show();
    QTest::mouseClick(wizard.AddFromTwain, Qt::LeftButton);
    QTest::mouseClick(wizard.TwainNext, Qt::LeftButton);
    wizard.EditTwainFolder->setEditText(scans);
    QTest::mouseClick(wizard.TwainNext2, Qt::LeftButton);
    ASSERT_TRUE(wizard.scanning());
    EXPECT_FALSE(wizard.TwainNext2->isEnabled());
    QTest::mouseClick(wizard.Cancel, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!wizard.scanning(), 30000);
    QTRY_COMPARE(wizard.pages()->currentWidget(), wizard.PanelStart);
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_EQ(person->MediaCount(), 0);
    EXPECT_TRUE(QDir(scans).isEmpty());
}

TEST_F(MediaAddWizardScanTest, FailingDeviceReturnsToTheDevices)
{
    useFeeder(false, false, true);
    TMediaAddWizardForm wizard(person);
    wizard.show();
    QTest::mouseClick(wizard.AddFromTwain, Qt::LeftButton);
    QTest::mouseClick(wizard.TwainNext, Qt::LeftButton);
    wizard.EditTwainFolder->setEditText(scans);
    QTest::mouseClick(wizard.TwainNext2, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!wizard.scanning(), 30000);
    QTRY_COMPARE(wizard.pages()->currentWidget(), wizard.PanelTwainSource);
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_TRUE(wizard.TwainNext->isVisible());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(ui->boxes.front().text.startsWith(QStringLiteral("The scan failed:"))) << ui->boxes.front().text.toStdString();
    EXPECT_EQ(person->MediaCount(), 0);
}

} // namespace
} // namespace tuvo
