#include "shell/CommandLine.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

class CommandLineTest : public test::TuvoTest {};

TEST_F(CommandLineTest, SwitchesAndFiles)
{
    const QString cwd = QDir::currentPath();
    struct Case {
        QStringList args;
        QString file; // relative names are taken from the current folder
        bool handsOff;
        bool askInstall;
        bool askUninstall;
        bool instanceWait;
    } cases[] = {
        {{"-handsoff", "family.ged"}, cwd + "/family.ged", true, false, false, false},
        {{"family.ged", "/HANDSOFF"}, cwd + "/family.ged", true, false, false, false},
        {{"/HandsOff", "/home/anna/family.ged"}, "/home/anna/family.ged", true, false, false, false},
        // "/" followed by no switch name is a path; "-" with an unknown name is ignored.
        {{"/handsoffice", "-nonsense"}, "/handsoffice", false, false, false, false},
        // Two dashes keep the second dash in the name: no switch.
        {{"--handsoff", "a.ged", "b.ged"}, cwd + "/b.ged", false, false, false, false},
        {{"", "-Install", "en"}, {}, false, true, false, false},
        {{"/uninstall"}, {}, false, false, true, false},
        {{"/instancewait", "family.ged", "-handsoff"}, {}, false, false, false, true},
        {{"sub/../x.ged"}, cwd + "/x.ged", false, false, false, false},
    };
    for (const Case& c : cases) {
        const TCommandLine cmd = ParseParam(c.args, {});
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        EXPECT_EQ(cmd.ParamGedCom, c.file);
        EXPECT_EQ(cmd.HandsOffMySystem, c.handsOff);
        EXPECT_EQ(cmd.AskInstall, c.askInstall);
        EXPECT_EQ(cmd.AskUninstall, c.askUninstall);
        EXPECT_EQ(cmd.InstanceWait, c.instanceWait);
        EXPECT_FALSE(cmd.DoInstall);
    }
}

TEST_F(CommandLineTest, InstallWithAFolderInstallsAndReportsFailure)
{
    const TCommandLine cmd = ParseParam({"-install", "de", "/opt/tuvo", "family.ged"}, {});
    EXPECT_TRUE(cmd.DoInstall);
    EXPECT_FALSE(cmd.AskInstall);
    EXPECT_EQ(cmd.installlng, QStringLiteral("de"));
    EXPECT_EQ(cmd.installdir, QStringLiteral("/opt/tuvo"));
    EXPECT_TRUE(cmd.ParamGedCom.endsWith(QStringLiteral("/family.ged"))); // not consumed
    QStringList calls;
    for (bool succeed : {true, false}) {
        const int code = CarryOutInstallation(cmd, [&](const QString& folder, const QString& language) {
            calls.append(folder + u'|' + language);
            return succeed;
        });
        EXPECT_EQ(code, succeed ? 0 : 1);
    }
    EXPECT_EQ(calls, (QStringList{"/opt/tuvo|de", "/opt/tuvo|de"}));
    // Without an installer at hand an installation fails.
    EXPECT_EQ(CarryOutInstallation(cmd, {}), 1);
}

TEST_F(CommandLineTest, MobileCreatesThePortableSettingsOnce)
{
    const QString folder = test::freshFolder(QStringLiteral("mobile"));
    TCommandLineEnvironment environment;
    environment.portableSettingsFile = folder + QStringLiteral("/tuvo.MobileSettings");
    TCommandLine cmd = ParseParam({"-mobile"}, environment);
    EXPECT_TRUE(cmd.MobileRequested);
    EXPECT_TRUE(cmd.MobileError.isEmpty());
    ASSERT_TRUE(QFile::exists(environment.portableSettingsFile));
    // An existing file is left as it is.
    {
        QFile file(environment.portableSettingsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Tuvo]\nLanguage=Deutsch\n");
    }
    cmd = ParseParam({"/MOBILE", "-mobile"}, environment);
    EXPECT_TRUE(cmd.MobileError.isEmpty());
    QFile file(environment.portableSettingsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[Tuvo]\nLanguage=Deutsch\n"));
    // A file that cannot be created is reported; the program then runs normally.
    environment.portableSettingsFile = folder + QStringLiteral("/missing/tuvo.MobileSettings");
    cmd = ParseParam({"-mobile"}, environment);
    EXPECT_FALSE(cmd.MobileError.isEmpty());
    EXPECT_FALSE(QFile::exists(environment.portableSettingsFile));
}

TEST_F(CommandLineTest, ScreenshotOptionTakesTheNextArgument)
{
    const TCommandLine cmd = ParseParam({"--screenshot", "/tmp/x.png", "/y/family.ged"}, {});
    EXPECT_EQ(cmd.ScreenshotFile, QStringLiteral("/tmp/x.png"));
    EXPECT_EQ(cmd.ParamGedCom, QStringLiteral("/y/family.ged"));
}

} // namespace
} // namespace tuvo
