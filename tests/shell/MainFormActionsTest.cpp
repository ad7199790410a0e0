/*
 * Drives the main form with fake charts and replaceable shell services, and checks which commands,
 * ribbon pages and menu entries follow from that state. A test changes an input, such as the
 * selection, the update count or the saved outputs, has a pass run and reads the ribbon.
 * EnableMenusNow() takes effect before it returns, whereas EnableMenus() only asks for a pass that
 * the event loop runs later. The fake charts write to a log local to the test, so graphs are
 * closed before that log goes out of scope.
 */
#include "tests/shell/MainFormFixture.h"

#include "controls/ribbon/Ribbon.h"
#include "controls/ribbon/RibbonGroup.h"
#include "settings/ui/FormLanguage.h"
#include "shell/MainRibbon.h"

#include <QMenu>
#include <QSet>
#include <QTabBar>

namespace tuvo::test {
namespace {

// The test sets the selection directly, and both queries read that one set, so they cannot
// disagree. Changing it notifies nobody; the form learns of it at the next pass or call.
class SelectingChart final : public FakeChartWindow {
public:
    explicit SelectingChart(QStringList& log) : FakeChartWindow(QStringLiteral("chart"), log) {}
    bool IsContentSelected(const QString& name) const override { return selection.contains(name); }
    bool hasSelectedFrames() const override { return !selection.isEmpty(); }
    QSet<QString> selection;
};

// Counts the changes of every command of the main window.
class ChangeCounter {
public:
    // Only actions that exist at this moment are watched, so the counter is made after the window
    // has been filled. An action that changes twice is listed once, and one without a name still
    // enters as an empty string, so the set does not stay empty.
    explicit ChangeCounter(QWidget* window)
    {
        for (QAction* action : window->findChildren<QAction*>())
            QObject::connect(action, &QAction::changed, &m_receiver,
                             [this, action] { changed.insert(action->objectName()); });
    }
    // Declared before the receiver and therefore destroyed after it, so no connection can write to
    // a set that is gone.
    QSet<QString> changed;

private:
    QObject m_receiver; // the connections end with the counter
};

// The list takes over the bookmark. Its position there is the index that bookmarkChosen reports.
void addSavedOutput(TBookmarks& bookmarks, TGraphType type, const char* caption)
{
    auto bookmark = std::make_unique<TGraphOutputBookmark>(type);
    bookmark->caption = QLatin1String(caption);
    bookmarks.items.push_back(std::move(bookmark));
}

TRibbonPage* page(TMainForm& form, const char* name)
{
    return form.ribbon()->ribbon()->page(QLatin1String(name));
}

TEST_F(MainFormTest, ASecondPassOverTheSameStateChangesNothing)
{
    start(withFile(family));
    QStringList log;
    auto* chart = new SelectingChart(log);
    chart->selection = {QStringLiteral("indi")};
    form->AddGraphForm(chart);
    // Gives three lists (i = 0, 2, 4) and two ancestor charts (i = 1, 3), all with the same
    // caption.
    for (int i = 0; i < 5; ++i)
        addSavedOutput(form->bookmarks(), i % 2 ? gtAncestors : gtIndiList, "saved");
    MRUfiles = {family, folder + QStringLiteral("/other.ged")};
    shellServices().importantUpdates = [] { return 2; };
    shellServices().updaterDataAvailable = [] { return true; };
    form->EnableMenusNow(false);
    // Makes sure the first pass has really acted on the selection; otherwise two passes without
    // effect would also agree.
    ASSERT_TRUE(form->ribbon()->ribbon()->isPageShown(page(*form, "RibbonPageFormat")));

    // Made after the first pass, whose changes are expected and must not be counted.
    ChangeCounter counter(form.get());
    QSignalSpy pages(form->ribbon()->ribbon(), &TRibbon::activePageChanged);
    // The lists are compared by pointer, so the second pass has to keep the action objects, not
    // just their captions.
    const QList<QAction*> savedBefore = form->ribbon()->savedOutputActions();
    form->EnableMenusNow(false);
    EXPECT_TRUE(counter.changed.isEmpty())
        << qPrintable(QStringList(counter.changed.begin(), counter.changed.end()).join(u' '));
    EXPECT_EQ(pages.size(), 0);
    EXPECT_EQ(form->ribbon()->savedOutputActions(), savedBefore);
    form->windows().closeGraphs(); // before the chart's log goes
}

TEST_F(MainFormTest, CallsOfOneTurnMakeOnePass)
{
    start(withFile(family));
    // Lets a pass still queued from start() run now, so that it is not counted below.
    QApplication::processEvents();
    const int before = form->actionStatePasses();
    MRUfiles = {family};
    // The arguments are false, true, false: calls with different values must still merge into one
    // pass.
    for (int i = 0; i < 3; ++i)
        form->EnableMenus(i == 1);
    EXPECT_EQ(form->actionStatePasses(), before);
    QApplication::processEvents();
    EXPECT_EQ(form->actionStatePasses(), before + 1);
    // The recent files were set before the calls, and the label shows that the single pass picked
    // them up.
    EXPECT_EQ(form->findChild<QAction*>(QStringLiteral("FileOpenMRU01"))->text(),
              QStringLiteral("family.ged"));
}

TEST_F(MainFormTest, FormatPageNeedsASelectionAndStartTakesOverWhenItGoes)
{
    start(withFile(family));
    TRibbon* ribbon = form->ribbon()->ribbon();
    QStringList log;
    auto* chart = new SelectingChart(log);
    form->AddGraphForm(chart);
    form->EnableMenusNow(false);
    // An open chart is enough for the Layout page, while Format also needs something selected in
    // it.
    EXPECT_TRUE(ribbon->isPageShown(page(*form, "RibbonPageLayout")));
    EXPECT_FALSE(ribbon->isPageShown(page(*form, "RibbonPageFormat")));

    chart->selection = {QStringLiteral("family")};
    form->EnableMenusNow(false);
    ASSERT_TRUE(ribbon->isPageShown(page(*form, "RibbonPageFormat")));
    // Format has to be active here, or hiding it would not force the ribbon to choose another
    // page.
    ribbon->setActivePage(page(*form, "RibbonPageFormat"));

    chart->selection.clear();
    form->EnableMenusNow(false);
    EXPECT_FALSE(ribbon->isPageShown(page(*form, "RibbonPageFormat")));
    EXPECT_EQ(ribbon->activePage(), page(*form, "RibbonPageStart"));
    EXPECT_EQ(ribbon->tabBar()->count(), 2); // Start and Layout

    // With no graph left, the next pass has to take the Layout page away too.
    form->windows().closeGraphs();
    form->EnableMenusNow(false);
    EXPECT_FALSE(ribbon->isPageShown(page(*form, "RibbonPageLayout")));
}

TEST_F(MainFormTest, AChartSelectionByMouseShowsFormatAndItsEndShowsLayout)
{
    start(withFile(family));
    TRibbon* ribbon = form->ribbon()->ribbon();
    QStringList log;
    auto* chart = new SelectingChart(log);
    form->AddGraphForm(chart);
    chart->selection = {QStringLiteral("family")};
    // No pass is requested by the test between the selection and this call, so the call itself
    // must bring Format to the front. When the selection ends the same way, Layout takes over, not
    // Start as after a plain pass.
    form->ShowSelectionPage(true);
    EXPECT_EQ(ribbon->activePage(), page(*form, "RibbonPageFormat"));
    chart->selection.clear();
    form->ShowSelectionPage(false);
    EXPECT_EQ(ribbon->activePage(), page(*form, "RibbonPageLayout"));
    form->windows().closeGraphs(); // the window writes to the log as it goes
}

TEST_F(MainFormTest, HelpGroupLeavesWithTheLastUpdateAndComesBack)
{
    start();
    int updates = 0;
    // The callback reads the local variable by reference, so assigning to it is enough for the
    // next pass to see a new count.
    shellServices().importantUpdates = [&] { return updates; };
    shellServices().updaterDataAvailable = [] { return true; };
    TRibbonGroup* help = form->ribbon()->group(QStringLiteral("RibbonGroupStartHelp"));
    QAction* button = form->ribbon()->action(QStringLiteral("HelpUpdate2"));
    // The order matters: the second 0 hides a group that was shown, and the 3 must bring it back.
    for (int count : {0, 1, 0, 3}) {
        SCOPED_TRACE(count);
        updates = count;
        form->EnableMenusNow(false);
        EXPECT_EQ(help->isVisible(), count > 0);
        EXPECT_EQ(button->isEnabled(), count > 0);
    }
    EXPECT_EQ(button->text(), QStringLiteral("3 Updates are Available"));
}

TEST_F(MainFormTest, TheUpdateButtonKeepsItsCountAcrossALanguageChange)
{
    start();
    shellServices().importantUpdates = [] { return 3; };
    shellServices().updaterDataAvailable = [] { return true; };
    form->EnableMenusNow(false);
    QAction* button = form->ribbon()->action(QStringLiteral("HelpUpdate2"));
    // The event loop carries the change to the button. The test asks for no further pass, so the
    // count must survive the switch by itself.
    PostLanguage(lngGERMAN);
    QApplication::processEvents();
    // Read after the switch, so it is the German text. Its %s, which must be present, is replaced
    // by the count, as the button has to do.
    QString german = getLNG(5795);
    german.replace(german.indexOf(u"%s"), 2, QStringLiteral("3"));
    EXPECT_EQ(button->text(), german);
}

TEST_F(MainFormTest, SavedOutputsAreListedUnderFavouritesAndChosenByIndex)
{
    start(withFile(family));
    TBookmarks& bookmarks = form->bookmarks();
    // This one appears in none of the three menus checked below, yet it takes index 0 and so moves
    // the other two to 1 and 2.
    addSavedOutput(bookmarks, gtNone, "nothing");
    addSavedOutput(bookmarks, gtDescendants, "my chart");
    addSavedOutput(bookmarks, gtIndiList, "my list");
    form->EnableMenusNow(false);
    // Collects the visible entries below the Favorites heading. The heading is itself a separator
    // with a text, so the next visible separator with another text ends the collecting, while
    // hidden separators are passed over.
    const auto listed = [&](const char* button) {
        QStringList entries;
        bool favourites = false;
        for (QAction* action : form->ribbon()->menuOf(QLatin1String(button))->actions()) {
            if (action->isSeparator() && action->isVisible())
                favourites = action->text() == u"Favorites";
            else if (favourites && action->isVisible())
                entries.append(action->text());
        }
        return entries;
    };
    EXPECT_EQ(listed("OutputChart"), (QStringList{"Edit Favorites", "my chart"}));
    EXPECT_EQ(listed("OutputList"), (QStringList{"Edit Favorites", "my list"}));
    // No saved output here belongs to this menu, and then even the edit entry is absent.
    EXPECT_EQ(listed("OutputBook"), QStringList{});

    QSignalSpy chosen(form->ribbon(), &TMainRibbon::bookmarkChosen);
    // The actions are indexed like the bookmarks, the unlisted one included, so [2] is "my list"
    // and the signal must carry 2.
    form->ribbon()->savedOutputActions()[2]->trigger();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 2);

    // A removed output leaves its menu; the heading stays.
    bookmarks.items.pop_back();
    form->EnableMenusNow(false);
    EXPECT_EQ(listed("OutputList"), QStringList{"Edit Favorites"});
}

TEST_F(MainFormTest, RibbonScreenshots)
{
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    for (TLanguages lng : {lngENGLISH, lngGERMAN}) {
        const QString suffix = lng == lngGERMAN ? QStringLiteral("-de") : QStringLiteral("-en");
        // Without settings, so that no last family file opens.
        QDir(folder + QStringLiteral("/config")).removeRecursively();
        start();
        setLanguage(lng);
        // The ribbon was built by start() before the language was set, so it has to be told to
        // take over the new texts.
        form->ribbon()->PostLanguageChange();
        form->resize(1280, 800);
        form->EnableMenusNow(false);
        QApplication::processEvents();
        saveScreenshot(form->ribbon()->grab().toImage(), QStringLiteral("mainform-ribbon-notree") + suffix);
        // The pictures before this point show the form without a family; the same form now loads
        // one for the rest.
        ASSERT_TRUE(form->files().LoadFile(family));
        addSavedOutput(form->bookmarks(), gtAncestors, "Ancestors of Ann");
        shellServices().importantUpdates = [] { return 1; };
        shellServices().updaterDataAvailable = [] { return true; };
        form->EnableMenusNow(false);
        QApplication::processEvents();
        saveScreenshot(form->ribbon()->grab().toImage(), QStringLiteral("mainform-ribbon-tree") + suffix);
        QMenu* charts = form->ribbon()->menuOf(QStringLiteral("OutputChart"));
        // popup() returns at once, whereas exec() would wait until the menu closes and leave no
        // chance to grab it.
        charts->popup(QPoint(0, 0));
        QApplication::processEvents();
        saveScreenshot(charts->grab().toImage(), QStringLiteral("mainform-menu-charts") + suffix);
        charts->close();
        QMenu* more = form->ribbon()->menuOf(QStringLiteral("EditmoreData"));
        more->popup(QPoint(0, 0));
        QApplication::processEvents();
        saveScreenshot(more->grab().toImage(), QStringLiteral("mainform-menu-more") + suffix);
        more->close();
        // The form goes first, while the global state it was started with still exists. Clearing
        // that state afterwards lets start() begin afresh for the next language.
        form.reset();
        FreeFamTree();
        ClearLock();
        resetShellServices();
    }
}

} // namespace
} // namespace tuvo::test
