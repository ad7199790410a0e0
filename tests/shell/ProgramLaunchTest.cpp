/*
 * Checks what the program does from its creation to the first showing of its window, with a host
 * that logs the requests instead of a real main window. create() runs the first half, from the
 * services to the portable mark; windowShown() reports the first showing at once and leaves the
 * rest to the event loop. Whether a file was opened decides if that second half shows the file
 * status or the welcome.
 */
#include "shell/ProgramLaunch.h"

#include "model/FamTree.h"
#include "tests/shell/MainFormFixture.h"

namespace tuvo::test {
namespace {

// Writes down what the start asks of the main window, in order.
class RecordingLaunchHost final : public ProgramLaunchHost {
public:
    QWidget window;
    QStringList log;
    QWidget* launchWindow() override { return &window; }
    void installServices() override { log << QStringLiteral("services"); }
    void settingsLoaded() override { log << QStringLiteral("settings"); }
    void loadPlugins() override { log << QStringLiteral("plug-ins"); }
    void loadIcons() override { log << QStringLiteral("icons"); }
    void openStartFile(const QString& fname) override
    {
        log << QStringLiteral("open ") + QFileInfo(fname).fileName();
        // Leaves a named tree behind, as a real opening would, without reading the file, so the
        // later steps find one.
        NewFamTree()->GEDfilename = fname;
    }
    void showPortableMark(bool portable) override
    {
        log << (portable ? QStringLiteral("portable") : QStringLiteral("not portable"));
    }
    void windowFirstShown() override { log << QStringLiteral("first shown"); }
    void warnIfUnlocked() override { log << QStringLiteral("lock warning"); }
    void showFileStatus() override { log << QStringLiteral("status"); }
    void startWelcome() override { log << QStringLiteral("welcome"); }
    void updatesFetched() override { log << QStringLiteral("updates"); }
    void launchDone() override { log << QStringLiteral("launched"); }
};

// In the fresh settings folder of the main window's tests, without the main window.
class ProgramLaunchTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        // No update check at the start.
        writeSettings("[Tuvo]\nCheckForUpdates=0\n");
        InitProgram();
        options.version = QStringLiteral("0.1.0");
        options.splash = false;
    }

    std::string steps() const { return host.log.join(u'|').toStdString(); }

    TMainFormOptions options;
    RecordingLaunchHost host;
    // Built before a test changes the options, yet it sees the changes: AskInstall is set later
    // and still takes effect. It must stay below host and options, which it is built from.
    TProgramLaunch launch{host, options};
};

TEST_F(ProgramLaunchTest, TheStartAsksInItsOrderAndLaunchesOnceWhenFirstShown)
{
    const struct {
        const char* name;
        bool withFile;
        const char* created;
        const char* launched;
    } cases[] = {
        {"without a file", false, "services|settings|plug-ins|icons|not portable", "lock warning|welcome|launched"},
        {"with a file on the command line", true, "services|settings|plug-ins|icons|open family.ged|not portable",
         "lock warning|status|launched"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        options.commandLine.ParamGedCom = c.withFile ? family : QString();
        // A new launch for each case, hiding the fixture's, because the steps after the first
        // showing run once per launch.
        TProgramLaunch launch{host, options};
        host.log.clear();
        ASSERT_TRUE(launch.create());
        EXPECT_EQ(steps(), c.created);
        EXPECT_TRUE(host.window.windowState() & Qt::WindowMaximized);

        host.log.clear();
        host.window.show();
        launch.windowShown();
        // The second call must add nothing: "first shown" is logged once, and the remaining steps
        // wait for processEvents.
        launch.windowShown();
        EXPECT_TRUE(launch.launching());
        EXPECT_EQ(steps(), "first shown");
        QApplication::processEvents();
        EXPECT_FALSE(launch.launching());
        EXPECT_EQ(steps(), "first shown|" + std::string(c.launched));
        host.window.hide();
        // The tree is shared by the whole program, so it is freed before the next case, which must
        // start without one.
        FreeFamTree();
    }
}

TEST_F(ProgramLaunchTest, AnInstallationWindowEndedUnfinishedEndsTheProgramBeforeAnything)
{
    options.commandLine.AskInstall = true;
    int asked = 0;
    options.runInstaller = [&] {
        ++asked;
        return false;
    };
    EXPECT_FALSE(launch.create());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_FALSE(launch.launching());
}

} // namespace
} // namespace tuvo::test
