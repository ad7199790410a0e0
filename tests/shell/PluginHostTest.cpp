/*
 * Tests how plug-in libraries are accepted, listed and run, with small libraries copied into a
 * plugins folder of the test's own. A typical test places libraries there, fills the list behind
 * Plugins() from the folder, and then lets the main window build its ribbon items from that list.
 * The order matters, since the window shows what is loaded at the time it asks. What an action
 * plug-in did is read back from a log file whose path travels in an environment variable.
 */
#include "shell/plugins/PluginHost.h"

#include "MainFormFixture.h"
#include "TestPlugins.h"
#include "controls/ribbon/Ribbon.h"
#include "controls/ribbon/RibbonGroup.h"
#include "model/Individual.h"
#include "settings/FileFilters.h"
#include "settings/ui/AboutPage.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/SetupForm.h"
#include "shell/MainRibbon.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>

namespace tuvo::test {
namespace {

// The test build's plug-ins copied into a folder of the test's own.
class PluginHostTest : public MainFormTest {
protected:
    // The base set-up goes first because both paths below are built on its folder. The log path is
    // put in the environment before a library is loaded, encoded the way file names are, so that
    // the libraries can find it.
    void SetUp() override
    {
        MainFormTest::SetUp();
        plugins = folder + QStringLiteral("/plugins");
        QDir().mkpath(plugins);
        log = folder + QStringLiteral("/plugin.log");
        qputenv("TUVO_TEST_PLUGIN_LOG", QFile::encodeName(log));
    }
    void TearDown() override
    {
        // The list is shared between the tests, so it is emptied here, while the folder and the
        // variable are still in place. Otherwise the next test could start with loaded() still
        // true, and its load hook would skip Initialize.
        Plugins().Unload();
        qunsetenv("TUVO_TEST_PLUGIN_LOG");
        MainFormTest::TearDown();
    }
    QString place(const QString& name) { return placeTestPlugin(plugins, name); }
    QStringList loadedNames() const
    {
        QStringList names;
        for (int i = 0; i < Plugins().count(); ++i)
            names << QFileInfo(Plugins().GetItem(i)->FDLLFileName).completeBaseName();
        return names;
    }
    QString logged() const { return testPluginLog(log); }

    QString plugins;
    QString log;
};

TEST_F(PluginHostTest, LibrariesAreClassifiedByTheirExports)
{
    struct Case {
        const char* library;
        bool accepted;
        bool import;
    };
    const Case cases[] = {
        {"import_v1", true, true},         {"import_v2", true, true},
        {"import_both", true, true},       {"import_and_action", true, true},
        {"partial_import", false, false},  {"no_version", false, false},
        {"action_a", true, false},         {"partial_action", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        TPlugIns list;
        EXPECT_EQ(list.LoadPlugin(place(QString::fromLatin1(c.library))), c.accepted);
        ASSERT_EQ(list.count(), c.accepted ? 1 : 0);
        if (c.accepted) {
            EXPECT_EQ(list.GetItem(0)->isImport(), c.import);
        }
    }
}

TEST_F(PluginHostTest, ALibraryOthersMayChangeIsSkipped)
{
    TPlugIns list;
    const QString file = place(QStringLiteral("import_v1"));
    // The write bit is 2 in an octal digit: 0757 gives it to others, 0775 and 0664 to the group
    // and 0666 to both. One such bit is enough for a refusal, whether or not the file is
    // executable.
    for (const mode_t mode : {0757, 0775, 0664, 0666}) {
        ::chmod(QFile::encodeName(file).constData(), mode);
        QString why;
        EXPECT_FALSE(IsTrustedPluginFile(file, &why)) << std::oct << mode;
        EXPECT_EQ(why, QStringLiteral("may be changed by other users"));
        EXPECT_FALSE(list.LoadPlugin(file)) << std::oct << mode;
    }
    ::chmod(QFile::encodeName(file).constData(), 0755);
    // With 0755 only the owner may write, so the same path now loads into the same list; the four
    // refusals before it left nothing behind that stands in the way.
    EXPECT_TRUE(list.LoadPlugin(file));
}

TEST_F(PluginHostTest, VersionBlockFiltersAndReleaseComments)
{
    place(QStringLiteral("import_v1"));
    place(QStringLiteral("import_v2"));
    place(QStringLiteral("unterminated"));
    Plugins().Initialize({plugins});
    // The checks below take items by index and cast them without a test of their type, so the
    // names and their order must hold first or the test stops here.
    ASSERT_EQ(loadedNames(), (QStringList{"import_v1", "import_v2", "unterminated"}));

    const auto* v1 = static_cast<TTuvoImportPlugin*>(Plugins().GetItem(0));
    EXPECT_EQ(v1->GetFilter(), QStringLiteral("Family Archive|*.fa"));
    EXPECT_EQ(v1->GetFilterMask(), QStringLiteral("*.fa"));
    EXPECT_EQ(v1->GetReleaseComment(), QString());

    // Version 2 alone: wide texts, a filter without "|" serving as name and mask, and a
    // prerelease build 12.
    const auto* v2 = static_cast<TTuvoImportPlugin*>(Plugins().GetItem(1));
    EXPECT_EQ(v2->GetFilter(), QStringLiteral("*.fb"));
    EXPECT_EQ(v2->GetFilterMask(), QStringLiteral("*.fb"));
    EXPECT_EQ(v2->GetReleaseComment(), QStringLiteral("Beta 12"));
    EXPECT_TRUE(v2->Canhandle(QStringLiteral("/x/Ahnen\u00e4.fb")));
    EXPECT_FALSE(v2->Canhandle(QStringLiteral("/x/tree.fa")));

    // Texts that fill their buffers without an ending zero are read to the buffer's end.
    const auto* open = static_cast<TTuvoImportPlugin*>(Plugins().GetItem(2));
    EXPECT_EQ(open->FFileDescription, QString(256, u'd'));
    EXPECT_EQ(open->GetFilter().size(), 256);
    EXPECT_EQ(open->GetFilterMask().size(), 254);

    // The open dialog and the About page list them.
    InstallPluginServices();
    const QString filter = BuildGEDCOMopenfilter();
    EXPECT_TRUE(filter.contains(QStringLiteral("|Family Archive|*.fa|")));
    // A filter with no bar of its own is entered twice, as name and as mask, so that the dialog's
    // list of name and mask pairs stays in step. The bars around the expected texts make sure that
    // whole entries match.
    EXPECT_TRUE(filter.contains(QStringLiteral("|*.fb|*.fb|")));
    const QString about = AboutPageHtml(shellServices().loadPlugins(), false);
    EXPECT_TRUE(about.contains(QStringLiteral("Wide import")));
    EXPECT_TRUE(about.contains(QStringLiteral("Beta 12")));
    // Asking again loads nothing twice.
    EXPECT_EQ(shellServices().loadPlugins().size(), 3);
}

TEST_F(PluginHostTest, ActionCommandsGoToTheToolsPageAndTheFirstPluginRunsASharedName)
{
    start();
    place(QStringLiteral("action_a"));
    place(QStringLiteral("action_b"));
    Plugins().Initialize({plugins});
    form->plugins().LoadPlugins();
    TRibbonGroup* group = form->ribbon()->group(QStringLiteral("RibbonGroupTools1"));
    ASSERT_NE(group, nullptr);
    // "Say Hello", a line for "-", "Shared A", "Shared B".
    ASSERT_EQ(group->itemCount(), 4);
    EXPECT_EQ(group->item(1).kind, TRibbonGroup::Kind::Separator);
    // Three actions for four items: the separator takes a place in the group but has no action.
    // Group and action indexes therefore part after item 0: "Shared A" is item 2 but action 1.
    ASSERT_EQ(form->ribbon()->pluginActions().size(), 3);
    EXPECT_FALSE(form->ribbon()->pluginActions().at(0)->icon().isNull());

    form->EnableMenusNow(false);
    auto* shared = qobject_cast<QToolButton*>(group->item(3).widget);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->text(), QStringLiteral("Shared B"));
    // Both plug-ins offer this command, spelt Shared by A and shared by B. Names are compared
    // without regard to case and the first loaded plug-in wins, so the click on B's button is
    // logged as A:Shared.
    QTest::mouseClick(shared, Qt::LeftButton);
    QTest::mouseClick(qobject_cast<QToolButton*>(group->item(0).widget), Qt::LeftButton);
    EXPECT_EQ(logged(), QStringLiteral("A:Shared\nA:Hello\n"));

    // A reload leaves none of the earlier items behind.
    QFile::remove(plugins + QStringLiteral("/action_a.so"));
    // ReLoad renews the list from the folder, and LoadPlugins then rebuilds the items from it.
    // With A's library gone, the group falls from 4 items to 1 and the actions from 3 to 1. The
    // group object stays, so the pointer taken earlier still serves.
    Plugins().ReLoad();
    form->plugins().LoadPlugins();
    ASSERT_EQ(group->itemCount(), 1);
    EXPECT_EQ(form->ribbon()->pluginActions().size(), 1);
    EXPECT_EQ(qobject_cast<QToolButton*>(group->item(0).widget)->text(), QStringLiteral("Shared B"));
    form->plugins().PluginActionExecute(QStringLiteral("Hello")); // gone: nothing runs
    form->plugins().PluginActionExecute(QStringLiteral("SHARED"));
    // The plug-in hears its own spelling of the name.
    EXPECT_EQ(logged(), QStringLiteral("A:Shared\nA:Hello\nB:shared\n"));
}

TEST_F(PluginHostTest, TheToolsTabComesWithThePluginCommandsAndAClickOnOneRunsIt)
{
    // Must be set before start(), which passes the options to the window, so that the plug-ins are
    // there when the ribbon is first filled. The loaded() check keeps a repeated call from reading
    // the folder again.
    adjustOptions = [this](TMainFormOptions& options) {
        options.loadPlugins = [this] {
            if (!Plugins().loaded())
                Plugins().Initialize({plugins});
        };
    };
    place(QStringLiteral("action_b"));
    start();
    TRibbon* ribbon = form->ribbon()->ribbon();
    TRibbonPage* tools = ribbon->page(QStringLiteral("RibbonPageTools"));
    ASSERT_TRUE(ribbon->isPageShown(tools));
    QTabBar* tabs = ribbon->tabBar();
    // The tab is looked up by its caption, since its place on the bar depends on which pages are
    // shown. -1 stands for no match and is ruled out before tabRect uses the number.
    int tab = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == tools->caption())
            tab = i;
    ASSERT_GE(tab, 0);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    ASSERT_EQ(ribbon->activePage(), tools);

    auto* button = qobject_cast<QToolButton*>(form->ribbon()->group(QStringLiteral("RibbonGroupTools1"))->item(0).widget);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("Shared B"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(logged(), QStringLiteral("B:shared\n"));

    // Without plug-in commands the page has no tab.
    QFile::remove(plugins + QStringLiteral("/action_b.so"));
    Plugins().Unload();
    form->plugins().LoadPlugins();
    form->EnableMenusNow(false);
    EXPECT_FALSE(ribbon->isPageShown(tools));
}

TEST_F(PluginHostTest, ThePreferencesReloadThePluginsAndTheToolsPageShowsThoseNowThere)
{
    ProgramLocations locations = programLocations();
    locations.programFolder = folder;
    locations.dataFolder = folder + QStringLiteral("/data");
    setProgramLocations(locations);
    adjustOptions = [](TMainFormOptions& options) {
        options.loadPlugins = [] {
            if (!Plugins().loaded())
                Plugins().Initialize(PluginFolders());
        };
        // The load hook does nothing while the list is loaded, so a reload has to pass through
        // this hook first; without it the old list would stay.
        options.unloadPlugins = [] { Plugins().Unload(); };
    };
    InstallPluginServices();
    place(QStringLiteral("action_a"));
    start();
    TRibbonGroup* group = form->ribbon()->group(QStringLiteral("RibbonGroupTools1"));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->itemCount(), 3);

    // A goes, B comes, while the program runs.
    QFile::remove(plugins + QStringLiteral("/action_a.so"));
    place(QStringLiteral("action_b"));
    CreateSetupForm(form.get());
    SetupForm->PageControl->setCurrentIndex(TSetupForm::pgAbout);
    SetupForm->show();
    QApplication::processEvents();
    EXPECT_TRUE(SetupForm->Pluginlist->text().contains(QStringLiteral("Actions A")));
    ASSERT_TRUE(SetupForm->ReloadPluginsButton->isEnabled());
    saveScreenshot(SetupForm->grab().toImage(), QStringLiteral("setup-en-about-plugins"));
    QTest::mouseClick(SetupForm->ReloadPluginsButton, Qt::LeftButton);

    EXPECT_EQ(loadedNames(), QStringList{"action_b"});
    EXPECT_FALSE(SetupForm->Pluginlist->text().contains(QStringLiteral("Actions A")));
    EXPECT_TRUE(SetupForm->Pluginlist->text().contains(QStringLiteral("Actions B")));
    // The click alone must renew the ribbon: this test never calls LoadPlugins on the window, yet
    // the group goes from A's 3 items to B's single one.
    ASSERT_EQ(group->itemCount(), 1);
    ASSERT_EQ(form->ribbon()->pluginActions().size(), 1);
    form->EnableMenusNow(false);
    auto* shared = qobject_cast<QToolButton*>(group->item(0).widget);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->text(), QStringLiteral("Shared B"));
    QTest::mouseClick(shared, Qt::LeftButton);
    form->plugins().PluginActionExecute(QStringLiteral("Hello")); // went with A
    EXPECT_EQ(logged(), QStringLiteral("B:shared\n"));

    PreLanguage();
    PostLanguage(lngGERMAN);
    QApplication::processEvents();
    EXPECT_EQ(SetupForm->ReloadPluginsButton->text(), QStringLiteral("Plug-ins neu laden"));
    saveScreenshot(SetupForm->grab().toImage(), QStringLiteral("setup-de-about-plugins"));
}

TEST_F(PluginHostTest, ForeignFilesOpenThroughEitherInterfaceVersion)
{
    start();
    place(QStringLiteral("import_v2"));
    place(QStringLiteral("import_both"));
    Plugins().Initialize({plugins});
    form->plugins().LoadPlugins();
    const QString foreignFolder = folder + QStringLiteral("/Vorfahren \u00c4\u00df");
    QDir().mkpath(foreignFolder);
    struct Case {
        const char* file;
        const char* surname;
    };
    // Both versions present: version 1 is used.
    for (const Case& c : {Case{"Stammbaum.fb", "V2"}, Case{"M\u00fcller.fc", "V1"}}) {
        SCOPED_TRACE(c.file);
        const QString file = foreignFolder + u'/' + QString::fromUtf8(c.file);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("J\xc3\xbcrgen\n");
        out.close();
        // Both answers must be queued before FileOpenExecute asks for them: the path to open and
        // the filter index chosen with it.
        ui->files.push_back(file);
        ui->filterIndexes.push_back(5);
        form->files().FileOpenExecute();
        ASSERT_NE(FAMtree, nullptr);
        // One person after the second file too: an opening replaces the tree rather than adding to
        // it.
        ASSERT_EQ(FAMtree->INDIviduals->count(), 1);
        const TIndividual* person = FAMtree->INDIviduals->Items(0);
        EXPECT_EQ(person->GetFirstName(), QStringLiteral("J\u00fcrgen"));
        EXPECT_EQ(person->GetLastName(), QLatin1String(c.surname));
    }
}

} // namespace
} // namespace tuvo::test
