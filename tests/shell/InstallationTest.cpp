/*
 * Drives installation and removal of the program against throwaway folders, through direct calls,
 * the installer window, the command line and the main form's start. The fixture lays out a shipped
 * program folder and hands its paths to the code under test in one places structure, so source,
 * target, desktop and manifest all lie below the test's folder. Results are judged by listing
 * files, reading the settings back and looking at the recorded message boxes. A second fixture
 * builds on the first, points the updater at a local HTTP server with a signed feed, and must do
 * so before an installer window asks for languages.
 */
#include "shell/install/InstallForm.h"

#include "LocalHttpServer.h"
#include "MainFormFixture.h"
#include "platform/DesktopIntegration.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/LanguageList.h"
#include "shell/ProgramStart.h"
#include "shell/updates/Updater.h"

#include <QAbstractItemView>
#include <QDir>
#include <QDirIterator>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <sodium.h>

namespace tuvo::test {
namespace {

// Every file below a folder, relative to it, sorted.
QStringList filesBelow(const QString& folder)
{
    // Only files are listed, so an empty folder leaves no trace here, and a folder that does not
    // exist gives an empty list too. Sorting makes the result comparable, since the iterator
    // promises no order.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Makes the parent folders as needed and replaces a file that is already there. The ASSERT leaves
// only this helper: a test that calls it carries on after a failure, though it is marked as
// failed.
void writeFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class InstallationTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        // A program folder with companion files and some that are not the program's.
        places.programFolder = folder + QStringLiteral("/shipped");
        places.programFile = places.programFolder + QStringLiteral("/tuvo");
        // This content differs from the one-byte default of the other files, so a test can tell
        // whether the program file survived an installation.
        writeFile(places.programFile, "program");
        writeFile(places.programFolder + QStringLiteral("/Dansk.lng"));
        // The extension is one letter longer than that of a language file, which catches matching
        // by prefix. Together with notes.txt it is what an installation has to leave behind.
        writeFile(places.programFolder + QStringLiteral("/Dansk.lngx"));
        writeFile(places.programFolder + QStringLiteral("/tuvo-English-0-1.pdf"));
        writeFile(places.programFolder + QStringLiteral("/notes.txt"));
        writeFile(places.programFolder + QStringLiteral("/plugins/tuvo-archive.so"));
        places.dataHome = folder + QStringLiteral("/xdg-data");
        places.desktopFolder = folder + QStringLiteral("/Desktop");
        // The desktop folder is there beforehand. The folders below dataHome and the target are
        // not made here, so the installation has to create them.
        QDir().mkpath(places.desktopFolder);
        places.manifestFile = folder + QStringLiteral("/config/install-manifest.txt");
        target = folder + QStringLiteral("/Programs/Tuvo");
    }

    TInstallPlaces places;
    QString target;
};

TEST_F(InstallationTest, InstallingAndRemovingTouchExactlyTheProgramsFiles)
{
    QString error;
    ASSERT_TRUE(DoInstallation(target, QStringLiteral("English"), places, &error)) << qPrintable(error);
    // Four of the six shipped files arrive: Dansk.lngx and notes.txt stay behind, and the plugin
    // keeps its subfolder.
    EXPECT_EQ(filesBelow(target),
              (QStringList{"Dansk.lng", "plugins/tuvo-archive.so", "tuvo", "tuvo-English-0-1.pdf"}));
    EXPECT_EQ(filesBelow(places.dataHome),
              (QStringList{"applications/tuvo.desktop", "icons/hicolor/scalable/apps/tuvo.svg"}));
    EXPECT_EQ(filesBelow(places.desktopFolder), QStringList{"tuvo.desktop"});
    EXPECT_EQ(RegGetStringDef({}, QStringLiteral("InstallDir"), {}), target);
    // The running version; before the main window has set it, the program's own.
    const QString version = TuvoVersion.isEmpty() ? ProgramVersion() : TuvoVersion;
    // Without this check the two comparisons below would also pass if both sides were empty.
    EXPECT_FALSE(version.isEmpty());
    EXPECT_EQ(RegGetStringDef({}, QStringLiteral("Version"), {}), version);
    EXPECT_EQ(InstallRecordVersion(), version);

    // The freedesktop validator judges the menu entry, so this test needs that tool on the
    // machine. Its output goes into the failure message because the exit code alone does not name
    // the bad key.
    const ProgramRun check =
        runProgram(QStringLiteral("desktop-file-validate"), {places.dataHome + QStringLiteral("/applications/tuvo.desktop")});
    EXPECT_EQ(check.exitCode, 0) << check.out.constData() << check.err.constData();

    // A family file kept in the folder stays, and with it the folder.
    writeFile(target + QStringLiteral("/family.ged"));
    // Removal is not told the target. It has to find the folder and its files from what the
    // installation left on record.
    ASSERT_TRUE(DoUninstallation(places, &error)) << qPrintable(error);
    EXPECT_EQ(filesBelow(target), QStringList{"family.ged"});
    EXPECT_TRUE(filesBelow(places.dataHome).isEmpty());
    EXPECT_TRUE(filesBelow(places.desktopFolder).isEmpty());
    EXPECT_FALSE(QFile::exists(places.manifestFile));
    // Shipped files are never touched.
    EXPECT_EQ(filesBelow(places.programFolder).size(), 6);

    // Without anything else the folder goes too.
    ASSERT_TRUE(DoInstallation(target + QStringLiteral("2"), QStringLiteral("English"), places));
    ASSERT_TRUE(DoUninstallation(places));
    // The first target still holds family.ged, hence the sibling folder Tuvo2 for this round. The
    // folder itself is asked for, because filesBelow would return an empty list for an empty
    // folder as well as for a missing one.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("2")));
}

TEST_F(InstallationTest, TheUninstallButtonRemovesTheRecordAndSaysWhatItRemoved)
{
    InitProgram();
    // Set before installing, because the install record takes the running version from here.
    TuvoVersion = QStringLiteral("0.1.0");
    ASSERT_TRUE(DoInstallation(target, QStringLiteral("English"), places));
    ASSERT_EQ(InstallRecordVersion(), QStringLiteral("0.1.0"));
    // The second argument opens the window for removal; the tests that install pass false.
    TInstallForm remover(places, true);
    remover.show();
    QApplication::processEvents();
    ASSERT_TRUE(remover.UninstallButton->isVisible());
    QTest::mouseClick(remover.UninstallButton, Qt::LeftButton);
    // This flag is what the portable test hands back to the main form to let the start go on.
    // After a removal there is nothing to go on with, so it stays false.
    EXPECT_FALSE(remover.finished);
    EXPECT_TRUE(InstallRecordVersion().isEmpty());
    EXPECT_TRUE(RegGetStringDef({}, QStringLiteral("InstallDir"), {}).isEmpty());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(ui->boxes[0].text.startsWith(getLNG(31381))) << qPrintable(ui->boxes[0].text);
    // The line break pins the match to the program file itself. Without it the path of
    // tuvo-English-0-1.pdf, which begins the same way, would satisfy the check.
    EXPECT_TRUE(ui->boxes[0].text.contains(target + QStringLiteral("/tuvo\n")));
    EXPECT_FALSE(QFileInfo::exists(target));

    // Again, with nothing installed: it says so.
    TInstallForm again(places, true);
    again.show();
    QTest::mouseClick(again.UninstallButton, Qt::LeftButton);
    // Boxes pile up over the whole test, so the second window's message is at index 1.
    ASSERT_EQ(ui->boxes.size(), 2u);
    EXPECT_EQ(ui->boxes[1].text, getLNG(31382));
}

// Source and destination are the same files here. Opening the destination for writing would empty
// the source before it was read, so the test compares the content and not just the file's
// existence.
TEST_F(InstallationTest, InstallingIntoTheProgramsOwnFolderCopiesNothingOntoItself)
{
    ASSERT_TRUE(DoInstallation(places.programFolder, QStringLiteral("English"), places));
    QFile program(places.programFile);
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    EXPECT_EQ(program.readAll(), QByteArray("program"));
}

TEST_F(InstallationTest, TheCommandLineInstallsWithoutAWindowAndSaysWhenItFailed)
{
    // The program run writes its settings and desktop files into this test's folders.
    const QByteArray config = (folder + QStringLiteral("/cli-config")).toUtf8();
    const QByteArray data = (folder + QStringLiteral("/cli-data")).toUtf8();
    // The child process inherits this process's environment, so the variables are changed around
    // the run alone. They are put back before the first check, so that a failing ASSERT cannot
    // leave later tests with the wrong folders.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", config);
    qputenv("XDG_DATA_HOME", data);
    const ProgramRun ok = runProgram(appPath(), {QStringLiteral("-install"), QStringLiteral("English"), target});
    qputenv("XDG_CONFIG_HOME", oldConfig);
    qputenv("XDG_DATA_HOME", oldData);
    EXPECT_EQ(ok.exitCode, 0) << ok.err.constData();
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/tuvo")));
    // The install record names the version that was installed.
    QFile record(QString::fromUtf8(config) + QStringLiteral("/tuvo/tuvo.ini"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QByteArray stored = record.readAll();
    // The leading line break ties the match to a key at the start of a line. The number is that of
    // the program that was built, so it has to change here when the program's version does.
    EXPECT_TRUE(stored.contains("\nVersion=0.1.0")) << stored.constData();
    // A plain file stands where the target path needs a folder, so a-file/inside cannot be created
    // whoever runs the test.
    writeFile(folder + QStringLiteral("/a-file"));
    const ProgramRun failed = runProgram(
        appPath(), {QStringLiteral("-install"), QStringLiteral("English"), folder + QStringLiteral("/a-file/inside")});
    EXPECT_EQ(failed.exitCode, 1);
}

TEST_F(InstallationTest, TheInstallerOpensAtStartOnlyForAnInstallRecordOfAnotherVersion)
{
    int asked = 0;
    // Each call is a fresh program start. The old form goes before the settings store is reset
    // under it, and the new settings are on disk before InitProgram runs and the form is created.
    const auto startWith = [&](const QByteArray& settings) {
        form.reset();
        ResetSettingsStore();
        writeSettings(settings);
        InitProgram();
        TMainFormOptions options;
        options.version = QStringLiteral("0.1.0");
        options.splash = false;
        // Returning true lets FormCreate succeed, so the start can be checked the same way whether
        // or not the installer was asked for.
        options.runInstaller = [&] {
            ++asked;
            return true;
        };
        form = std::make_unique<TMainForm>(options);
        EXPECT_TRUE(form->FormCreate());
    };
    startWith("");
    EXPECT_EQ(asked, 0);
    startWith("[Tuvo]\nVersion=0.1.0\n");
    EXPECT_EQ(asked, 0);
    startWith("[Tuvo]\nVersion=0.0.9\n");
    // The counter is never reset between starts: 0.1.0 against a running 0.1.0 leaves it at 0, and
    // 0.0.9 raises it to 1.
    EXPECT_EQ(asked, 1);
}

TEST_F(InstallationTest, TheInstallerWindowInstallsAndStartsTheInstalledProgram)
{
    InitProgram();
    TuvoVersion = QStringLiteral("0.1.0");
    TInstallForm installer(places, false);
    QString started;
    // Replaces the launch with a note of the path, so no second program starts during the test.
    installer.startProgram = [&](const QString& program) { started = program; };
    installer.setInstallFolder(target);
    installer.show();
    QApplication::processEvents();
    EXPECT_TRUE(installer.InstallButton->isVisible());
    EXPECT_FALSE(installer.RunMobile->isVisible());
    saveScreenshot(installer.grab().toImage(), QStringLiteral("installer-en"));
    // A language change takes both calls in this order. The events are processed before the
    // picture is taken so that the open window has its new texts.
    PreLanguage();
    PostLanguage(lngGERMAN);
    QApplication::processEvents();
    saveScreenshot(installer.grab().toImage(), QStringLiteral("installer-de"));
    PreLanguage();
    PostLanguage(lngENGLISH);
    QApplication::processEvents();

    // The portable choice brings up its own button; going back to the standard choice is needed
    // before the install button is clicked.
    QTest::mouseClick(installer.RadioMobile, Qt::LeftButton);
    EXPECT_TRUE(installer.RunMobile->isVisible());
    QTest::mouseClick(installer.RadioStandard, Qt::LeftButton);
    QTest::mouseClick(installer.InstallButton, Qt::LeftButton);
    EXPECT_FALSE(installer.isVisible());
    // The installed copy takes over from here, so this process is not to go on.
    EXPECT_FALSE(installer.finished);
    EXPECT_EQ(started, target + QStringLiteral("/tuvo"));
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/Dansk.lng")));

    // Forty characters pass unchanged. The path below has 41, and the cut falls on the folder
    // before the last part: program becomes prog... while /x stays whole.
    EXPECT_EQ(TInstallForm::ShortFolder(QString(40, u'a')), QString(40, u'a'));
    EXPECT_EQ(TInstallForm::ShortFolder(QStringLiteral("/home/someone/.local/share/tuvo/program/x")),
              QStringLiteral("/home/someone/.local/share/tuvo/prog.../x"));
}

TEST_F(InstallationTest, RunGoesOnInPortableModeWithTheSettingsBesideTheProgram)
{
    const QString programFolder = QFileInfo(programLocations().programFile).absolutePath();
    // The portable settings file is created beside the program, so this folder must exist. The
    // next test leaves it out to make the same click fail.
    QDir().mkpath(programFolder);
    adjustOptions = [&](TMainFormOptions& options) {
        options.commandLine.AskInstall = true;
        options.runInstaller = [&] {
            TInstallForm installer(places, false);
            // exec() blocks until the window closes, so the clicks are queued beforehand and run
            // inside its event loop.
            QTimer::singleShot(0, &installer, [&] {
                QTest::keyClick(installer.LangCombo, Qt::Key_Home); // Deutsch
                QTest::mouseClick(installer.RadioMobile, Qt::LeftButton);
                QTest::mouseClick(installer.RunMobile, Qt::LeftButton);
                if (installer.isVisible())
                    installer.reject(); // Run failed: the test goes on to say so
            });
            installer.exec();
            EXPECT_TRUE(installer.chosePortable);
            // True here lets the main form carry on starting in the same process, now with the
            // portable settings.
            return installer.finished;
        };
    };
    start();
    EXPECT_TRUE(IsMobile);
    EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("MobileMode"))->isVisible());
    EXPECT_TRUE(form->close());

    QFile portable(programFolder + QStringLiteral("/tuvo.MobileSettings"));
    ASSERT_TRUE(portable.open(QIODevice::ReadOnly));
    const QByteArray stored = portable.readAll();
    EXPECT_TRUE(stored.contains("Language=Deutsch")) << stored.constData();
    EXPECT_TRUE(stored.contains("TaskAdvisor=1")) << stored.constData();
    // The ordinary settings file must not appear as well, or the run would have left traces
    // outside the program's folder.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/config/tuvo.ini")));
}

TEST_F(InstallationTest, RunWithoutRoomForThePortableSettingsKeepsTheInstallerOpen)
{
    // The program's folder does not exist: nothing can be created beside the program.
    InitProgram();
    TInstallForm installer(places, false);
    installer.show();
    QTest::mouseClick(installer.RadioMobile, Qt::LeftButton);
    QTest::mouseClick(installer.RunMobile, Qt::LeftButton);
    EXPECT_TRUE(installer.isVisible());
    EXPECT_FALSE(installer.finished);
    // A failed attempt must not leave the settings store switched over, since the user can still
    // choose a standard installation in the open window.
    EXPECT_FALSE(IsPortableStore());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(ui->boxes[0].text.startsWith(getLNG(30805)));
}

QByteArray languageItem(const QString& base, const char* title, const char* file, const QByteArray& flag = {},
                        const QByteArray& signature = {})
{
    // The base address must end in a slash, as files/ is appended directly. Title and file name go
    // in unescaped, and the length of 60 is fixed, not measured from the served bytes.
    return QByteArray("<item><category>language</category><title>") + title
           + "</title><updateinfo:version>1.0</updateinfo:version><updateinfo:author>Bo</updateinfo:author>"
             "<updateinfo:icon>"
           + flag + "</updateinfo:icon><updateinfo:signature>" + signature
           + "</updateinfo:signature><enclosure url=\"" + base.toUtf8() + "files/" + file
           + "\" length=\"60\"/></item>";
}

// The publisher's signature of a download (base64), with a key made for the test.
class TestPublisher {
public:
    // Every object makes a new key pair, so the public key given to the updater and the signatures
    // in the feed must come from the same object.
    TestPublisher()
    {
        // The library must be initialised before a key is made. It returns 0 the first time and 1
        // when that was already done, so only a negative value is a failure.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(m_public, m_secret);
    }
    QString publicKey() const
    {
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(m_public), sizeof m_public).toBase64());
    }
    QByteArray sign(const QByteArray& bytes) const
    {
        unsigned char signature[crypto_sign_BYTES];
        // The signature is detached and of fixed size, 64 bytes, so the length output is not asked
        // for. In base64 it becomes 88 characters.
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(bytes.constData()),
                             std::size_t(bytes.size()), m_secret);
        return QByteArray(reinterpret_cast<const char*>(signature), sizeof signature).toBase64();
    }

private:
    unsigned char m_public[crypto_sign_PUBLICKEYBYTES];
    unsigned char m_secret[crypto_sign_SECRETKEYBYTES];
};

// A red flag with a blue cross edged in white, 15 by 9.
QByteArray crossFlag()
{
    // One character per pixel and no row separators: 3 + 1 + 1 + 1 + 3 rows of 15 give 135 bytes.
    // The upright bar is at index 5 in each row, so all the row strings have to keep the same
    // offsets.
    const QByteArray red = "9999FCF99999999";
    return red + red + red + "FFFFFCFFFFFFFFF" + QByteArray(15, 'C') + "FFFFFCFFFFFFFFF" + red + red + red;
}

// The installer's language list with a feed served on this computer.
class InstallerLanguagesTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        ResetUpdater();
        ProgramLocations locations = programLocations();
        locations.programFolder = QFileInfo(locations.programFile).absolutePath();
        locations.dataFolder = folder + QStringLiteral("/data");
        // The changed locations must be in force before InitProgram and the updater use them.
        setProgramLocations(locations);
        QDir().mkpath(locations.programFolder);
        InitProgram();
        TuvoVersion = QStringLiteral("0.1.0");
        InstallUpdaterServices();
        updaterSettings().baseAddress = server.base();
        // Two seconds bound the wait, so a download that never answers fails the test and does not
        // hang it.
        updaterSettings().timeoutMilliseconds = 2000;
        updaterSettings().publicKey = publisher.publicKey();
        // The letter after the two UTF-8 bytes is a k, which is no hex digit and so ends the
        // escape. Entry 5701 is the label text the test looks for after the switch.
        const QByteArray norsk =
            "[Customizer]\r\nEncoding=UTF-8\r\n1=Norsk\r\n5701=Velg ditt favorittspr\xc3\xa5k\r\n";
        // This content is signed correctly further down, so its refusal can only come from what is
        // in it, not from the signature.
        const QByteArray suomi = "no language file";
        const QByteArray feed =
            "<?xml version=\"1.0\"?><rss version=\"2.0\" xmlns:updateinfo=\"urn:x\"><channel>"
            + languageItem(server.base(), "Norsk", "Norsk.lng", crossFlag(), publisher.sign(norsk))
            + languageItem(server.base(), "Svenska", "Svenska.lng")
            + languageItem(server.base(), "Suomi", "Suomi.lng", {}, publisher.sign(suomi))
            + "</channel></rss>";
        // Only the German address has a feed, so a test must switch to German before it fetches
        // the list.
        server.answer(QStringLiteral("/de/updateinfo"), {200, feed, {}, false});
        server.answer(QStringLiteral("/files/Norsk.lng"), {200, norsk, {}, false});
        server.answer(QStringLiteral("/files/Suomi.lng"), {200, suomi, {}, false});
        // Svenska.lng is missing: the download fails.
    }
    void TearDown() override
    {
        // The updater is reset while the server and the key, members of this fixture, still exist.
        ResetUpdater();
        InstallationTest::TearDown();
    }
    QStringList rows(const TLanguageCombo* combo) const
    {
        QStringList texts;
        for (int row = 0; row < combo->count(); ++row)
            texts << combo->itemText(row);
        return texts;
    }
    QString dataFile(const char* name) const
    {
        return programLocations().dataFolder + u'/' + QLatin1String(name);
    }
    void photographList(TLanguageCombo* combo, const char* name)
    {
        combo->showPopup();
        QApplication::processEvents();
        // An open list is a window of its own, so a picture of the installer would not contain it.
        saveScreenshot(combo->view()->window()->grab().toImage(), QLatin1String(name));
        combo->hidePopup();
    }

    LocalHttpServer server;
    TestPublisher publisher;
};

TEST_F(InstallerLanguagesTest, TheListFetchesTheFeedsLanguagesAndInstallsOnlyWhatArrivesWhole)
{
    TInstallForm installer(places, false);
    installer.show();
    TLanguageCombo* combo = installer.LangCombo;
    combo->setFocus();
    ASSERT_EQ(rows(combo), (QStringList{"Deutsch", "English", getLNG(5745)}));
    photographList(combo, "installer-en-languages");
    saveScreenshot(installer.grab().toImage(), QStringLiteral("installer-en-page"));

    QTest::keyClick(combo, Qt::Key_Home);
    ASSERT_EQ(LNG, lngGERMAN);
    EXPECT_EQ(combo->itemText(2), QStringLiteral("... weitere Sprachen (Internetverbindung erforderlich)"));
    photographList(combo, "installer-de-languages");

    // The last row fetches the list, asked in the language in force, and opens it again.
    QTest::keyClick(combo, Qt::Key_End);
    // The request is already complete when the key press returns, so no waiting is needed here.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests()[0].startsWith(QStringLiteral("/de/updateinfo?product=tuvo&version=0.1.0")));
    EXPECT_TRUE(combo->view()->isVisible());
    EXPECT_FALSE(installer.LanguageProgress->isVisible());
    saveScreenshot(combo->view()->window()->grab().toImage(),
                   QStringLiteral("installer-de-languages-fetched"));
    combo->hidePopup();
    // The fetching row has given way to the feed's languages. They are in alphabetical order,
    // although the feed names Svenska before Suomi.
    ASSERT_EQ(rows(combo), (QStringList{"Deutsch", "English", "Norsk", "Suomi", "Svenska"}));

    // Norsk arrives, lands in the user's folder and is switched to.
    QTest::keyClick(combo, Qt::Key_Down); // English
    QTest::keyClick(combo, Qt::Key_Down); // Norsk
    EXPECT_EQ(LNG, lngEXTERNAL);
    EXPECT_EQ(LNGfile, QStringLiteral("Norsk.lng"));
    EXPECT_TRUE(QFile::exists(dataFile("Norsk.lng")));
    EXPECT_FALSE(installer.LanguageMessage->isVisible());
    // All labels are searched, so the check does not depend on which widget shows the text. A
    // match also shows that the file was read as UTF-8.
    QStringList labels;
    for (const QLabel* label : installer.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Velg ditt favorittspr\u00e5k")));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Norsk"));
    EXPECT_TRUE(ui->boxes.empty());

    // Suomi is no language file: refused with a word to the user, nothing installed.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_FALSE(QFileInfo::exists(dataFile("Suomi.lng")));
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, getLNG(30800));
    EXPECT_TRUE(installer.LanguageMessage->isVisible());
    EXPECT_TRUE(installer.LanguageMessage->text().contains(QStringLiteral("Suomi")));
    EXPECT_EQ(LNGfile, QStringLiteral("Norsk.lng"));
    // After a refusal the selection returns to the language in force, so the next key press starts
    // from Norsk again.
    EXPECT_EQ(combo->currentText(), QStringLiteral("Norsk"));

    // Svenska does not arrive.
    QTest::keyClick(combo, Qt::Key_End);
    EXPECT_FALSE(QFileInfo::exists(dataFile("Svenska.lng")));
    EXPECT_TRUE(installer.LanguageMessage->text().contains(QStringLiteral("Svenska")));
    EXPECT_EQ(LNGfile, QStringLiteral("Norsk.lng"));
    // Neither failure may leave a partial or temporary file behind, so the whole folder is
    // compared.
    EXPECT_EQ(QDir(programLocations().dataFolder).entryList(QDir::Files), QStringList{"Norsk.lng"});
    saveScreenshot(installer.grab().toImage(), QStringLiteral("installer-no-download-failed"));

    // The installation records the language file, and the installed program starts in it.
    installer.startProgram = [](const QString&) {};
    installer.setInstallFolder(target);
    QTest::mouseClick(installer.InstallButton, Qt::LeftButton);
    EXPECT_EQ(RegGetStringDef({}, QStringLiteral("LanguageFile"), {}), QStringLiteral("Norsk.lng"));
    // Switching away first makes the next check mean something: otherwise Norsk would simply still
    // be in force, whatever InitLanguage read from the settings.
    setLanguage(lngENGLISH);
    InitLanguage();
    EXPECT_EQ(LNG, lngEXTERNAL);
    EXPECT_EQ(LNGfile, QStringLiteral("Norsk.lng"));
}

} // namespace
} // namespace tuvo::test
