#include "shell/install/InstallForm.h"

#include "MainFormFixture.h"
#include "platform/DesktopIntegration.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/LanguageList.h"

#include <QDir>
#include <QDirIterator>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace tuvo::test {
namespace {

// Every file below a folder, relative to it, sorted.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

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
        writeFile(places.programFile, "program");
        writeFile(places.programFolder + QStringLiteral("/Dansk.lng"));
        writeFile(places.programFolder + QStringLiteral("/Dansk.lngx"));
        writeFile(places.programFolder + QStringLiteral("/tuvo-English-0-1.pdf"));
        writeFile(places.programFolder + QStringLiteral("/notes.txt"));
        writeFile(places.programFolder + QStringLiteral("/plugins/tuvo-archive.so"));
        places.dataHome = folder + QStringLiteral("/xdg-data");
        places.desktopFolder = folder + QStringLiteral("/Desktop");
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
    EXPECT_EQ(filesBelow(target),
              (QStringList{"Dansk.lng", "plugins/tuvo-archive.so", "tuvo", "tuvo-English-0-1.pdf"}));
    EXPECT_EQ(filesBelow(places.dataHome),
              (QStringList{"applications/tuvo.desktop", "icons/hicolor/scalable/apps/tuvo.svg"}));
    EXPECT_EQ(filesBelow(places.desktopFolder), QStringList{"tuvo.desktop"});
    EXPECT_EQ(RegGetStringDef({}, QStringLiteral("InstallDir"), {}), target);
    EXPECT_EQ(RegGetStringDef({}, QStringLiteral("Version"), {}), TuvoVersion);
    EXPECT_EQ(InstallRecordVersion(), TuvoVersion);

    const ProgramRun check =
        runProgram(QStringLiteral("desktop-file-validate"), {places.dataHome + QStringLiteral("/applications/tuvo.desktop")});
    EXPECT_EQ(check.exitCode, 0) << check.out.constData() << check.err.constData();

    // A family file kept in the folder stays, and with it the folder.
    writeFile(target + QStringLiteral("/family.ged"));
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
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("2")));
}

TEST_F(InstallationTest, InstallingIntoTheProgramsOwnFolderCopiesNothingOntoItself)
{
    ASSERT_TRUE(DoInstallation(places.programFolder, QStringLiteral("English"), places));
    QFile program(places.programFile);
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    EXPECT_EQ(program.readAll(), QByteArray("program"));
}

TEST_F(InstallationTest, TheCommandLineInstallsWithoutAWindowAndSaysWhenItFailed)
{
    const ProgramRun ok = runProgram(appPath(), {QStringLiteral("-install"), QStringLiteral("English"), target});
    EXPECT_EQ(ok.exitCode, 0) << ok.err.constData();
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/tuvo")));
    writeFile(folder + QStringLiteral("/a-file"));
    const ProgramRun failed = runProgram(
        appPath(), {QStringLiteral("-install"), QStringLiteral("English"), folder + QStringLiteral("/a-file/inside")});
    EXPECT_EQ(failed.exitCode, 1);
}

TEST_F(InstallationTest, TheInstallerOpensAtStartOnlyForAnInstallRecordOfAnotherVersion)
{
    int asked = 0;
    const auto startWith = [&](const QByteArray& settings) {
        form.reset();
        ResetSettingsStore();
        writeSettings(settings);
        InitProgram();
        TMainFormOptions options;
        options.version = QStringLiteral("0.1.0");
        options.splash = false;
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
    EXPECT_EQ(asked, 1);
}

TEST_F(InstallationTest, TheInstallerWindowInstallsAndStartsTheInstalledProgram)
{
    InitProgram();
    TuvoVersion = QStringLiteral("0.1.0");
    TInstallForm installer(places, false);
    QString started;
    installer.startProgram = [&](const QString& program) { started = program; };
    installer.setInstallFolder(target);
    installer.show();
    QApplication::processEvents();
    EXPECT_TRUE(installer.InstallButton->isVisible());
    EXPECT_FALSE(installer.RunMobile->isVisible());
    saveScreenshot(installer.grab().toImage(), QStringLiteral("installer-en"));
    PreLanguage();
    PostLanguage(lngGERMAN);
    QApplication::processEvents();
    saveScreenshot(installer.grab().toImage(), QStringLiteral("installer-de"));
    PreLanguage();
    PostLanguage(lngENGLISH);
    QApplication::processEvents();

    QTest::mouseClick(installer.RadioMobile, Qt::LeftButton);
    EXPECT_TRUE(installer.RunMobile->isVisible());
    QTest::mouseClick(installer.RadioStandard, Qt::LeftButton);
    QTest::mouseClick(installer.InstallButton, Qt::LeftButton);
    EXPECT_FALSE(installer.isVisible());
    EXPECT_FALSE(installer.finished);
    EXPECT_EQ(started, target + QStringLiteral("/tuvo"));
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/Dansk.lng")));

    EXPECT_EQ(TInstallForm::ShortFolder(QString(40, u'a')), QString(40, u'a'));
    EXPECT_EQ(TInstallForm::ShortFolder(QStringLiteral("/home/someone/.local/share/tuvo/program/x")),
              QStringLiteral("/home/someone/.local/share/tuvo/prog.../x"));
}

} // namespace
} // namespace tuvo::test
