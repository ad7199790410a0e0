/*
 * Loads real plug-in libraries from a folder of the test and checks the commands, buttons and
 * import converters that come of them. The command object works against a recording host and gets
 * two callbacks, one to load and one to unload, so the order of all steps can be read from the
 * host's list of calls. The plug-ins write what they run into a log file named by an environment
 * variable. Most tests fill the folder with offer and then load; a reload runs the unload callback
 * first and reads the folder afresh.
 */
#include "shell/PluginCommands.h"

#include "TestPlugins.h"
#include "controls/ribbon/RibbonGroup.h"
#include "settings/ui/SetupHooks.h"
#include "shell/plugins/PluginHost.h"
#include "shell/updates/Updater.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <stdexcept>

namespace tuvo::test {
namespace {

// A window with a Tools group of its own that writes down what the plug-in commands ask of
// it, in order.
class RecordingPluginHost final : public PluginCommandsHost {
public:
    QWidget window;
    // The window is the group's parent and deletes it, so it has to be declared first.
    TRibbonGroup* group = new TRibbonGroup(QStringLiteral("Tools"), &window);
    // Set to false, it makes the host report no group, although the group itself still exists and
    // can be checked for staying empty.
    bool hasGroup = true;
    QList<QAction*> actions;
    TImportFinder finder;
    QStringList calls;

    QWidget* pluginsWindow() override { return &window; }
    TRibbonGroup* pluginGroup() override { return hasGroup ? group : nullptr; }
    QList<QAction*>& pluginActions() override { return actions; }
    void pluginGroupRebuilt(TRibbonGroup* rebuilt) override
    {
        // Tells the host's own group from any other, so a call with the wrong group shows up in
        // the list.
        calls << (rebuilt == group ? QStringLiteral("measure group") : QStringLiteral("measure other"));
    }
    void statesChanged() override { calls << QStringLiteral("states"); }
    TImportFinder& importFinder() override { return finder; }
};

class PluginCommandsTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        folder = freshFolder(QStringLiteral("plugincommands"));
        log = folder + QStringLiteral("/plugin.log");
        // Set before any library is loaded, so the plug-ins find the log's path whenever a command
        // runs.
        qputenv("TUVO_TEST_PLUGIN_LOG", QFile::encodeName(log));
    }
    void TearDown() override
    {
        // The hooks lead to the command object of this fixture, so they go before it does. The
        // libraries are unloaded while the log variable is still set.
        commands.removeReloadHooks();
        Plugins().Unload();
        qunsetenv("TUVO_TEST_PLUGIN_LOG");
        TuvoTest::TearDown();
    }
    // The command object loads the plug-ins of the test's folder, as the program loads those
    // of its folders.
    void offer(const QStringList& names)
    {
        // Clears out what an earlier call placed, so the folder holds exactly the names given; an
        // empty list leaves no plug-in at all.
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.so")}, QDir::Files))
            QFile::remove(folder + u'/' + name);
        for (const QString& name : names)
            placeTestPlugin(folder, name);
    }
    QStringList captions() const
    {
        QStringList shown;
        for (int i = 0; i < host.group->itemCount(); ++i) {
            const TRibbonGroup::Item& item = host.group->item(i);
            // A separator has no button to read a text from and is written as "|".
            shown << (item.kind == TRibbonGroup::Kind::Separator
                          ? QStringLiteral("|")
                          : qobject_cast<QToolButton*>(item.widget)->text());
        }
        return shown;
    }

    QString folder;
    QString log;
    RecordingPluginHost host;
    // Declared after the host, because it is built on a reference to it and must be destroyed
    // before it. The load callback notes each call but initializes only if nothing is loaded yet,
    // so it may be called again while the plug-ins are there.
    TPluginCommands commands{host,
                             [this] {
                                 host.calls << QStringLiteral("load");
                                 if (!Plugins().loaded())
                                     Plugins().Initialize({folder});
                             },
                             [this] {
                                 host.calls << QStringLiteral("unload");
                                 Plugins().Unload();
                             }};
};

TEST_F(PluginCommandsTest, ALoadPutsTheActionPluginsCommandsInTheToolsGroupAndAClickRunsThem)
{
    offer({QStringLiteral("action_a"), QStringLiteral("import_v1"), QStringLiteral("action_b")});
    commands.LoadPlugins();
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("load"), QStringLiteral("measure group"),
                                       QStringLiteral("states")}));
    // In load order; the import plug-in adds no command, the line of "-" no action.
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("Say Hello"), QStringLiteral("|"),
                                       QStringLiteral("Shared A"), QStringLiteral("Shared B")}));
    // Four entries in the group but three actions: the separator takes a place among the items and
    // none among the actions.
    ASSERT_EQ(host.actions.size(), 3);
    for (const QAction* action : std::as_const(host.actions))
        EXPECT_EQ(action->parent(), &host.window);
    EXPECT_EQ(host.actions.at(0)->objectName(), QStringLiteral("Plugin_Hello"));
    EXPECT_FALSE(host.actions.at(0)->icon().isNull());

    host.window.show();
    QTest::mouseClick(qobject_cast<QToolButton*>(host.group->item(0).widget), Qt::LeftButton);
    // Item 3 is Shared B, the button of the second plug-in, yet the log names A.
    QTest::mouseClick(qobject_cast<QToolButton*>(host.group->item(3).widget), Qt::LeftButton);
    // A name two plug-ins offer runs in the first of them.
    EXPECT_EQ(testPluginLog(log), QStringLiteral("A:Hello\nA:Shared\n"));
}

TEST_F(PluginCommandsTest, AReloadReplacesTheCommandsByThoseOfThePluginsNowThere)
{
    offer({QStringLiteral("action_a")});
    commands.LoadPlugins();
    // The guarded pointer turns null when the action is deleted, which shows that the reload
    // removes old commands and does not merely hide them.
    const QPointer<QAction> earlier = host.actions.at(0);

    offer({QStringLiteral("action_b")});
    host.calls.clear();
    commands.ReloadPlugins();
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("unload"), QStringLiteral("load"),
                                       QStringLiteral("measure group"), QStringLiteral("states")}));
    EXPECT_TRUE(earlier.isNull());
    EXPECT_EQ(captions(), QStringList{QStringLiteral("Shared B")});
    ASSERT_EQ(host.actions.size(), 1);

    // A command that went with its plug-in runs nothing.
    commands.PluginActionExecute(QStringLiteral("Hello"));
    // Shared is now answered by the other plug-in. The log holds the name in lower case though it
    // was asked for as "Shared", so the two spellings count as one command.
    commands.PluginActionExecute(QStringLiteral("Shared"));
    EXPECT_EQ(testPluginLog(log), QStringLiteral("B:shared\n"));
}

TEST_F(PluginCommandsTest, WithoutAToolsGroupTheCommandsAreStillMade)
{
    offer({QStringLiteral("action_a")});
    host.hasGroup = false;
    commands.LoadPlugins();
    // With no group there is nothing to measure, but the states are still refreshed.
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("load"), QStringLiteral("states")}));
    EXPECT_EQ(host.actions.size(), 2);
    EXPECT_EQ(host.group->itemCount(), 0);
    host.actions.at(0)->trigger();
    EXPECT_EQ(testPluginLog(log), QStringLiteral("A:Hello\n"));
}

TEST_F(PluginCommandsTest, TheFirstLoadGivesTheOpenRoadsTheImportPluginsUnlessTheyHaveAFinder)
{
    offer({QStringLiteral("import_v1")});
    commands.LoadPlugins();
    ASSERT_TRUE(host.finder);
    // The finder gives an empty converter for a path that no loaded plug-in imports: none for the
    // .ged file, one for the .fa file.
    EXPECT_FALSE(host.finder(QStringLiteral("/x/tree.ged")));
    const TFamilyFileCommands::TImportConverter convert = host.finder(QStringLiteral("/x/Ahnen.fa"));
    ASSERT_TRUE(convert);

    const QString source = folder + QStringLiteral("/Ahnen.fa");
    const QString target = folder + QStringLiteral("/Ahnen.ged");
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write("Anna\n");
    in.close();
    // The converter was obtained for another path than the one it now runs on, so it is tied to
    // the plug-in and not to the file.
    convert(source, target);
    QFile out(target);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.readAll().contains("1 NAME Anna /V1/"));

    // The plug-in went with a reload since it was chosen: the converter fails, it does not
    // call into an unloaded library.
    offer({});
    commands.ReloadPlugins();
    EXPECT_THROW(convert(source, target), std::runtime_error);
    EXPECT_FALSE(host.finder(QStringLiteral("/x/Ahnen.fa")));

    // A finder that is already set stays.
    host.finder = [](const QString&) { return TFamilyFileCommands::TImportConverter{}; };
    offer({QStringLiteral("import_v1")});
    commands.ReloadPlugins();
    // The import plug-in is loaded again and would offer a converter for this path; the empty
    // answer therefore comes from the test's own finder, which the reload left in place.
    EXPECT_FALSE(host.finder(QStringLiteral("/x/Ahnen.fa")));
}

TEST_F(PluginCommandsTest, ThePreferencesAndTheUpdateFeedReachTheCommandsWhileTheHooksAreInstalled)
{
    offer({QStringLiteral("action_a")});
    commands.installReloadHooks();
    ASSERT_TRUE(setupFormHooks().reloadPlugins);
    ASSERT_TRUE(pluginsReloaded());
    setupFormHooks().reloadPlugins();
    // Only the first two calls are compared, since the rebuilding of the group follows them.
    EXPECT_EQ(host.calls.mid(0, 2), (QStringList{QStringLiteral("unload"), QStringLiteral("load")}));
    // The feed has loaded an installed plug-in with the others: the commands follow.
    host.calls.clear();
    // The first parentheses fetch the installed hook, the second run it. No unload is noted: the
    // plug-ins stay loaded and only the commands are made anew.
    pluginsReloaded()();
    EXPECT_EQ(host.calls.first(), QStringLiteral("load"));
    // Still two actions and not four, so the new commands take the place of the earlier ones.
    EXPECT_EQ(host.actions.size(), 2);

    // Both hooks must be empty afterwards, so that neither the preferences nor the feed can reach
    // a command object that is gone.
    commands.removeReloadHooks();
    EXPECT_FALSE(setupFormHooks().reloadPlugins);
    EXPECT_FALSE(pluginsReloaded());
}

} // namespace
} // namespace tuvo::test
