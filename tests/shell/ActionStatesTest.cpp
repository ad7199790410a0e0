/*
 * Drives computeActionStates with contexts built by hand and checks the enabled, checked, visible
 * and caption values it gives for commands, ribbon pages and saved outputs. A test fills the
 * fixture's context with a tree, fake windows, recent files or bookmarks, computes the states and
 * looks them up by name. Fake windows carry their own commands as named child actions, which the
 * ribbon's commands are expected to mirror. The result is a snapshot, so after a change to the
 * context or to a fake the states are computed again. A command without an entry is left alone,
 * which is not the same as an entry that disables it.
 */
#include "shell/ActionStates.h"
#include "shell/ActionContext.h"
#include "shell/MainRibbon.h"

#include "charts/output/Bookmarks.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "settings/Language.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/MapWindowPort.h"
#include "uicore/MediumViewerPort.h"

#include <QAction>
#include <QSet>
#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

// A window whose own commands are named child actions, as the real windows have them.
QAction* ownAction(QWidget* window, const char* name, bool enabled, bool checked = false)
{
    // The window is the action's parent, so it deletes the action, and the object name is what
    // tells the commands of one window apart.
    auto* action = new QAction(window);
    action->setObjectName(QLatin1String(name));
    // Only a checkable action can be checked, so every fake is made checkable, even where a test
    // looks at the enabled state alone.
    action->setCheckable(true);
    action->setEnabled(enabled);
    action->setChecked(checked);
    return action;
}

// One set drives both answers: a name put into the selection is selected content, and a set that
// is not empty means that frames are selected.
class StatesChart final : public FakeChartWindow {
public:
    explicit StatesChart(QStringList& log) : FakeChartWindow(QStringLiteral("chart"), log) {}
    bool IsContentSelected(const QString& name) const override { return selection.contains(name); }
    bool hasSelectedFrames() const override { return !selection.isEmpty(); }
    QSet<QString> selection;
};

// The widget is the viewer itself, so actions created with the viewer as parent are children of
// what widget() returns. The defaults are a viewer showing a picture; tests change the two fields
// to get no medium or a video.
class StatesViewer final : public QWidget, public MediumViewerPort {
public:
    QWidget* widget() override { return this; }
    bool hasMedium() const override { return medium; }
    TMediaFormStyle mediumStyle() const override { return style; }
    double MapLatitude() const override { return 0; }
    double MapLongitude() const override { return 0; }
    QString titleText() const override { return {}; }
    bool medium = true;
    TMediaFormStyle style = mfsPicture;
};

// Only the widget and the map type carry information here. The commands do nothing, because
// computing states must only read from the window.
class StatesMap final : public QWidget, public MapWindowPort {
public:
    QWidget* widget() override { return this; }
    int maptypeid() const override { return type; }
    void SetMapType(int) override {}
    void ZoomIn() override {}
    void ZoomOut() override {}
    void ZoomFit() override {}
    void ExportToFile() override {}
    void ShowMediumLocation(double, double, TMultimedia*) override {}
    void zoomto(double, double, double, double) override {}
    int type = 0;
};

class ActionStatesTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        // The update captions are compared with English texts, so the language is fixed here and
        // reset in TearDown.
        setLanguage(lngENGLISH);
        // Tests start with every window kind registered, so that a disabled command is due to the
        // tree or the open windows and not to a missing window.
        context.windowKinds.set();
        context.chartWindows = true;
    }
    void TearDown() override
    {
        // This also runs after tests that opened no tree, so FreeFamTree has to cope with there
        // being none.
        FreeFamTree();
        resetLanguage();
        TuvoTest::TearDown();
    }
    void openTree(int persons)
    {
        // The tree has to exist before the persons: they are created without naming a tree and
        // without keeping a pointer, so they count only through the tree that is current at that
        // moment.
        context.tree = NewFamTree();
        for (int i = 0; i < persons; ++i)
            new TIndividual();
    }
    TActionState stateOf(const TActionStates& states, const char* name)
    {
        // A missing entry is reported as a failure, and the default state returned then lets the
        // test run on without a null pointer. Where no entry is expected, tests therefore call
        // states.action() directly.
        const TActionState* state = states.action(QLatin1String(name));
        EXPECT_NE(state, nullptr) << name;
        return state ? *state : TActionState{};
    }
    TActionContext context;
};

// The file, record, value-index and output commands, as the program state allows them.
TEST_F(ActionStatesTest, CommandsFollowTheTreeAndItsPersons)
{
    // The row "tree with persons" expects this whole list to be enabled, so a name added here must
    // be a command that a tree with persons allows.
    const QStringList fileAndRecord = {"FileSave",           "FileSaveAs",       "FileStatus",
                                       "FileMerge",          "FileExportGedcom", "FileExportToMail",
                                       "FileExportToGo",     "EditNewIndi",      "EditMap",
                                       "EditEditIndi",       "EditDeleteIndi",   "EditMergeDuplicates",
                                       "EditFindDuplicates", "EditLocations",    "EditNotes",
                                       "EditMedia",          "EditSources",      "EditTasks",
                                       "EditmoreData",       "EditLastNames",    "EditFirstNames",
                                       "EditOccupations",    "EditReligions",    "EditNationalities",
                                       "EditEducation",      "EditTitles",       "EditIslands",
                                       "EditEventTypes",     "OutputChart",      "OutputChartWizard",
                                       "OutputList",         "OutputListWizard", "OutputBook",
                                       "OutputBookWizard",   "ChartAncestors",   "ReportFamilyBook",
                                       "BookOfPersons"};
    // What makes sense before the first person exists: saving, status, merging, adding a person
    // and the map. Exporting, lists and charts need persons.
    const QSet<QString> emptyTree = {"FileSave",  "FileSaveAs",  "FileStatus",
                                     "FileMerge", "EditNewIndi", "EditMap"};
    const QSet<QString> all(fileAndRecord.begin(), fileAndRecord.end());
    struct Row {
        const char* what;
        int persons; // -1: no tree
        bool windowsRegistered;
        QSet<QString> enabled;
    };
    const Row rows[] = {
        {"no tree", -1, true, {}},
        {"tree without persons", 0, true, emptyTree},
        {"tree with persons", 2, true, all},
        // Without window libraries only the commands that need no window stay.
        {"no windows registered",
         2,
         false,
         {"FileSave", "FileSaveAs", "FileMerge", "FileExportGedcom", "FileExportToMail", "FileExportToGo",
          "EditDeleteIndi", "EditmoreData"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The previous row's tree is freed first and the pointer in the context cleared, so the
        // row with -1 persons really has no tree and no row sees a freed one.
        FreeFamTree();
        context.tree = nullptr;
        if (row.persons >= 0)
            openTree(row.persons);
        // Nothing sets the window kinds again for a later row, so the row without windows has to
        // stay last. A row added after it would also run without windows.
        if (!row.windowsRegistered) {
            context.windowKinds.reset();
            context.chartWindows = false;
        }
        const TActionStates states = computeActionStates(context);
        QSet<QString> enabled;
        // Each listed command must have an entry in every row, even without a tree, since stateOf
        // fails otherwise. An entry that leaves the enabled state unset counts as enabled.
        for (const QString& name : fileAndRecord)
            if (stateOf(states, qPrintable(name)).enabled.value_or(true))
                enabled.insert(name);
        EXPECT_EQ(enabled, row.enabled);
    }
}

TEST_F(ActionStatesTest, HiddenValueIndexesAndUntouchedFileCommandsAreLeftAlone)
{
    openTree(1);
    const TActionStates states = computeActionStates(context);
    // The tree has a person, so these commands are not missing for want of data: they get no entry
    // at all, not even a disabled one.
    for (const char* name :
         {"FileNew", "FileOpen", "FileExit", "EditDeathCauses", "EditWitnessRoles", "EditMarriageTypes"})
        EXPECT_EQ(states.action(QLatin1String(name)), nullptr) << name;
}

TEST_F(ActionStatesTest, ContextualPagesFollowTheirWindows)
{
    QStringList log;
    StatesChart chart(log);
    StatesViewer viewer;
    StatesMap map;
    struct Row {
        const char* what;
        std::function<void()> arrange;
        std::vector<const char*> shown;
    };
    const Row rows[] = {
        {"nothing open", [] {}, {}},
        {"a viewer without medium",
         [&] {
             viewer.medium = false;
             context.viewer = &viewer;
         },
         {}},
        {"a viewer showing a medium", [&] { context.viewer = &viewer; }, {"RibbonPageMedium"}},
        {"a chart without selection", [&] { context.chart = &chart; }, {"RibbonPageLayout"}},
        {"a chart with a selected frame",
         [&] {
             chart.selection = {QStringLiteral("subheader3")};
             context.chart = &chart;
         },
         {"RibbonPageLayout", "RibbonPageFormat"}},
        {"a map window that is hidden", [&] { context.map = &map; }, {}},
        {"a map window shown",
         [&] {
             context.map = &map;
             context.mapShown = true;
         },
         {"RibbonPageMap"}},
        {"plug-in commands", [&] { context.pluginActions = 2; }, {"RibbonPageTools"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from a fresh context, without what SetUp or the row before put in. The
        // fakes are reset before arrange() runs, because it may take the medium away or select a
        // frame, and a later reset would undo that.
        context = TActionContext{};
        viewer.medium = true;
        chart.selection.clear();
        row.arrange();
        const TActionStates states = computeActionStates(context);
        // Equal sizes together with the loop below mean that each contextual page has a state and
        // no other page has one. Pages that a row does not name must be hidden.
        ASSERT_EQ(states.pages.size(), kContextualPages.size());
        for (const char* page : kContextualPages) {
            // The names are C strings, so they are compared by content; comparing the pointers
            // would depend on whether equal literals share an address.
            const bool wanted = std::find_if(row.shown.begin(), row.shown.end(),
                                             [&](const char* p) { return qstrcmp(p, page) == 0; })
                                != row.shown.end();
            EXPECT_EQ(states.pageShown(QLatin1String(page)), wanted) << page;
        }
    }
}

TEST_F(ActionStatesTest, TenOfElevenRecentFilesAreListedByName)
{
    for (int i = 1; i <= 11; ++i)
        context.recentFiles.append(QStringLiteral("/home/ann/trees/tree%1.ged").arg(i));
    // Index 1 is the second file, so it shows up as FileOpenMRU02. The ampersand is doubled in the
    // caption because a single one would mark a shortcut letter in a Qt menu.
    context.recentFiles[1] = QStringLiteral("/home/ann/Smith & Jones.ged");
    const TActionStates states = computeActionStates(context);
    EXPECT_EQ(stateOf(states, "FileOpenMRU01").caption, QStringLiteral("tree1.ged"));
    EXPECT_EQ(stateOf(states, "FileOpenMRU02").caption, QStringLiteral("Smith && Jones.ged"));
    EXPECT_EQ(stateOf(states, "FileOpenMRU10").caption, QStringLiteral("tree10.ged"));
    EXPECT_EQ(stateOf(states, "FileOpenMRU10").visible, true);
    EXPECT_EQ(states.action(QStringLiteral("FileOpenMRU11")), nullptr);

    // With one file left, the second slot gets an entry with visible set to false. No entry would
    // leave an earlier file name showing there.
    context.recentFiles = {QStringLiteral("/a/one.ged")};
    const TActionStates one = computeActionStates(context);
    EXPECT_EQ(stateOf(one, "FileOpenMRU01").visible, true);
    EXPECT_EQ(stateOf(one, "FileOpenMRU02").visible, false);
}

TEST_F(ActionStatesTest, SavedOutputsGoToTheMenuOfTheirKind)
{
    TBookmarks bookmarks;
    const auto add = [&](std::unique_ptr<TBookmark> bookmark, const char* caption) {
        bookmark->caption = QLatin1String(caption);
        bookmarks.items.push_back(std::move(bookmark));
    };
    // The kinds are chosen at the edges of the ranges: the last chart kind next to the first list
    // kind tested, and kinds on either side that belong to no menu.
    add(std::make_unique<TGraphOutputBookmark>(gtNone), "kind 0");
    add(std::make_unique<TGraphOutputBookmark>(gtAncestors), "a chart");
    add(std::make_unique<TGraphOutputBookmark>(gtAncestorsPage), "last chart kind");
    add(std::make_unique<TGraphOutputBookmark>(gtAncestorsList), "a list");
    add(std::make_unique<TGraphOutputBookmark>(gtUserDefinedPage), "last list kind");
    // A book kind held in a plain output bookmark goes to no menu, while the TGraphBookBookmark
    // below goes to the books.
    add(std::make_unique<TGraphOutputBookmark>(gtBookOfAncestors), "kind 33");
    add(std::make_unique<TGraphBookBookmark>(), "a book");
    // The context keeps a pointer to the list, so the items removed further down are seen by the
    // next computation.
    context.bookmarks = &bookmarks;
    const TActionStates states = computeActionStates(context);
    using M = TSavedOutputMenu;
    const std::vector<std::pair<QString, M>> expected = {
        {"kind 0", M::None},  {"a chart", M::Charts},       {"last chart kind", M::Charts},
        {"a list", M::Lists}, {"last list kind", M::Lists}, {"kind 33", M::None},
        {"a book", M::Books}};
    // Outputs in no menu keep their place in the result, so it has as many items as the bookmarks,
    // in the same order. The loop indexes both lists and must not run on different sizes.
    ASSERT_EQ(states.savedOutputs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(states.savedOutputs[i].caption, expected[i].first);
        EXPECT_EQ(states.savedOutputs[i].menu, expected[i].second) << i;
    }
    EXPECT_TRUE(states.favouritesShown(M::Charts));
    EXPECT_EQ(stateOf(states, "OutputBookBookmarks").visible, true);

    // Only outputs in no menu: no heading and no edit entry is revealed.
    bookmarks.items.erase(bookmarks.items.begin() + 1, bookmarks.items.end() - 2);
    // Of the seven items the erase above leaves the first and the last two. Without the book,
    // "kind 0" and "kind 33" remain.
    bookmarks.items.pop_back();
    const TActionStates none = computeActionStates(context);
    EXPECT_FALSE(none.favouritesShown(M::Charts) || none.favouritesShown(M::Lists)
                 || none.favouritesShown(M::Books));
    EXPECT_EQ(none.action(QStringLiteral("OutputChartBookmarks")), nullptr);
}

TEST_F(ActionStatesTest, UpdateCaptionsCountTheImportantUpdates)
{
    struct Row {
        bool data;
        int count;
        const char* caption; // nullptr: the caption is left alone
    };
    const Row rows[] = {
        {false, 0, nullptr},
        {true, 0, "No Updates Available"},
        {true, 1, "An Update is Available"},
        {true, 3, "3 Updates are Available"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        context.updateDataAvailable = row.data;
        context.importantUpdates = row.count;
        const TActionStates states = computeActionStates(context);
        const TActionState waiting = stateOf(states, "HelpUpdate2");
        // The Start page's button leaves with the last important update and comes back.
        EXPECT_EQ(waiting.enabled, row.count > 0);
        EXPECT_EQ(waiting.visible, row.count > 0);
        // Without update data HelpUpdate has no entry, so stateOf would fail on it. HelpUpdate2
        // has one in every row, since it must also be hidden; with data and a count of 0 it even
        // gets a caption while hidden.
        if (!row.caption) {
            EXPECT_EQ(states.action(QStringLiteral("HelpUpdate")), nullptr);
            EXPECT_FALSE(waiting.caption.has_value());
            continue;
        }
        EXPECT_EQ(stateOf(states, "HelpUpdate").caption, QLatin1String(row.caption));
        EXPECT_EQ(waiting.caption, QLatin1String(row.caption));
    }
}

TEST_F(ActionStatesTest, MediumCommandsMirrorTheViewer)
{
    StatesViewer viewer;
    ownAction(&viewer, "SlideshowNext", true);
    ownAction(&viewer, "SlideshowAuto", true, true);
    ownAction(&viewer, "ShowMap", false);
    ownAction(&viewer, "ShowPersons", true, false);
    struct Row {
        const char* action;
        bool enabled;
        std::optional<bool> checked;
    };
    // All of the viewer's fake actions are checkable, yet only the play and persons commands take
    // over a checked state. For the others it stays unset, whatever the viewer's action says.
    const Row withViewer[] = {
        {"MediaSlideNext", true, std::nullopt},  {"MediaSlidePlay", true, true},
        {"MediatoMap", false, std::nullopt},     {"MediaShowPersons", true, false},
        {"MediaSlidePrev", false, std::nullopt}, // the viewer has no such command
    };
    context.viewer = &viewer;
    const TActionStates states = computeActionStates(context);
    for (const Row& row : withViewer) {
        EXPECT_EQ(stateOf(states, row.action).enabled, row.enabled) << row.action;
        EXPECT_EQ(stateOf(states, row.action).checked, row.checked) << row.action;
    }
    // The default style is a picture, which has nothing to play; the group appears once the style
    // is video.
    EXPECT_EQ(states.groupShown(QStringLiteral("RibbonGroupMediumPlay")), false);
    viewer.style = mfsVideo;
    EXPECT_EQ(computeActionStates(context).groupShown(QStringLiteral("RibbonGroupMediumPlay")), true);

    context.viewer = nullptr;
    const TActionStates without = computeActionStates(context);
    EXPECT_EQ(stateOf(without, "MediaSlidePlay").enabled, false);
    // The play command was checked while the viewer was there. It is now set to false rather than
    // left unset, so the button does not stay pressed.
    EXPECT_EQ(stateOf(without, "MediaSlidePlay").checked, false);
}

TEST_F(ActionStatesTest, MapCommandsMirrorTheMapWindow)
{
    StatesMap map;
    map.type = 4;
    ownAction(&map, "ZoomIn", true);
    ownAction(&map, "ZoomOut", false);
    ownAction(&map, "GridOnOff", true, true);
    context.map = &map;
    context.mapShown = true;
    // The default type differs from the window's type 4 on purpose: the gallery index must come
    // from the window, and the checked map command from this default.
    context.defaultMapType = 2;
    const TActionStates states = computeActionStates(context);
    EXPECT_EQ(stateOf(states, "MapZoomIn").enabled, true);
    EXPECT_EQ(stateOf(states, "MapZoomOut").enabled, false);
    EXPECT_EQ(stateOf(states, "MapZoomFit").enabled, false);
    EXPECT_EQ(stateOf(states, "MapZoomGrid").checked, true);
    // The fake has no action for exporting, yet the command is enabled, so a shown map window is
    // enough. Zooming to fit, in contrast, is disabled because its action is missing.
    EXPECT_EQ(stateOf(states, "MapExportToFile").enabled, true);
    EXPECT_EQ(states.mapGalleryIndex, 4);
    // The default type is the one checked, whatever the window shows.
    EXPECT_EQ(stateOf(states, "MapGoogleMaps1").checked, true);
    EXPECT_EQ(stateOf(states, "MapGoogleSat").checked, false);

    // The window and its enabled actions are still there; hiding the map alone must switch the
    // mirrored commands off.
    context.mapShown = false;
    const TActionStates hidden = computeActionStates(context);
    EXPECT_EQ(stateOf(hidden, "MapZoomIn").enabled, false);
    EXPECT_EQ(stateOf(hidden, "MapZoomGrid").enabled, false);
}

TEST_F(ActionStatesTest, LayoutCommandsMirrorTheChartWindow)
{
    // Without a chart window the layout commands still get entries, and these disable them.
    const TActionStates none = computeActionStates(context);
    for (const char* name :
         {"LayoutNavigation", "LayoutPrint", "LayoutExportToPDF", "LayoutPagePortrait", "LayoutBorders"})
        EXPECT_EQ(stateOf(none, name).enabled, false) << name;

    QStringList log;
    StatesChart chart(log);
    ownAction(&chart, "PreviewToolHand", true, true);
    ownAction(&chart, "PagePortrait", true, false);
    ownAction(&chart, "PageLandscape", true, true);
    ownAction(&chart, "SaveToWord", false);
    ownAction(&chart, "EditGenerationHeaders", false);
    ownAction(&chart, "EditSortHeaders", true, true);
    context.chart = &chart;
    const TActionStates states = computeActionStates(context);
    EXPECT_EQ(stateOf(states, "LayoutNavigation").checked, true);
    EXPECT_EQ(stateOf(states, "LayoutPageLandscape").checked, true);
    EXPECT_EQ(stateOf(states, "LayoutPagePortrait").checked, false);
    EXPECT_EQ(stateOf(states, "LayoutExportToWord").enabled, false);
    EXPECT_EQ(stateOf(states, "LayoutPrint").enabled, false); // no such command in this window
    // No action named for borders was added, so this command needs only the chart window, unlike
    // printing just above.
    EXPECT_EQ(stateOf(states, "LayoutBorders").enabled, true);
    // For the two header commands the enabled state of the chart's action decides whether they are
    // visible: the generation headers are disabled and vanish, the sort headers are enabled and
    // show.
    EXPECT_EQ(stateOf(states, "LayoutGenerationHeaders").visible, false);
    EXPECT_EQ(stateOf(states, "LayoutSortHeaders").visible, true);
    EXPECT_EQ(stateOf(states, "LayoutSortHeaders").checked, true);
}

} // namespace
} // namespace tuvo::test
