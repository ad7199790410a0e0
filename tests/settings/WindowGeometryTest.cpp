// Remembered window places: the stored text, the list, and moving a place onto the screens.

#include "settings/WindowGeometry.h"
#include "settings/ProgramSettings.h"
#include "settings/RegistryFuncs.h"

#include "tests/support/TestSupport.h"

#include <limits>

namespace tuvo {
namespace {

void resetGeometry()
{
    resetWindowDimensions();
    resetProgramSettingsHooks();
}

// Runs the registration while globals are initialised, so the window list and the settings hooks
// of one test don't reach the next.
const bool geometryResetRegistered = test::addGlobalReset(&resetGeometry);

class WindowGeometryTest : public test::TuvoTest {};

TEST_F(WindowGeometryTest, StoredTextReadsEveryField)
{
    const std::optional<TWindowDimension> entry =
        ParseWindowDimension(QStringLiteral("Main"), QStringLiteral("100,50,640,480,220,0,-3"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, QStringLiteral("Main"));
    EXPECT_EQ(entry->left, 100);
    EXPECT_EQ(entry->top, 50);
    EXPECT_EQ(entry->width, 640);
    EXPECT_EQ(entry->height, 480);
    // Splitter values are plain integers here: zero and a negative number are both kept, and the
    // last check shows that they are written back unchanged.
    EXPECT_EQ(entry->splitters, (std::array<int, 3>{220, 0, -3}));
    EXPECT_EQ(WindowDimensionText(*entry), QStringLiteral("100,50,640,480,220,0,-3"));
}

// The first field decides whether an entry is kept at all. If it is empty, not a whole number,
// beyond 32 bits or the marker -32767 itself, the entry is dropped. Trouble in a later field only
// marks that field: "-5,x,640,,220" keeps left -5, width 640 and the first splitter 220, and marks
// the rest. An eighth field is ignored.
TEST_F(WindowGeometryTest, MissingOrForeignFieldsReadAsUnreadable)
{
    constexpr int u = kUnreadableGeometryField;
    const struct {
        const char* text;
        bool kept;
        TWindowDimension expected;
    } kCases[] = {
        {"100,50", true, {{}, 100, 50, u, u, {u, u, u}}},
        {"-5,x,640,,220", true, {{}, -5, u, 640, u, {220, u, u}}},
        {"1,2,3,4,5,6,7,8", true, {{}, 1, 2, 3, 4, {5, 6, 7}}},
        {"1.5,2,3,4,5,6,7", false, {}},
        {"", false, {}},
        {"left,2,3,4,5,6,7", false, {}},
        {"-32767,2,3,4,5,6,7", false, {}},
        {"99999999999,2,3,4,5,6,7", false, {}}, // beyond 32 bits
    };
    for (const auto& c : kCases) {
        const std::optional<TWindowDimension> entry = ParseWindowDimension(QStringLiteral("W"), c.text);
        ASSERT_EQ(entry.has_value(), c.kept) << c.text;
        if (!entry)
            continue;
        // The table leaves the name empty, because the name is handed to the parser separately and
        // is not part of the stored text.
        TWindowDimension expected = c.expected;
        expected.name = QStringLiteral("W");
        EXPECT_EQ(*entry, expected) << c.text;
    }
}

TEST_F(WindowGeometryTest, ListFindsByExactNameAndAppendsNewEntries)
{
    // The references are held while 50 more entries are added. A list that moved its entries on
    // growth would leave them dangling, so callers may keep a reference only as long as the list
    // holds this promise.
    TWindowDimension& main = WindowDimensions.FindOrAdd(QStringLiteral("Main"));
    main.left = 7;
    TWindowDimension& lower = WindowDimensions.FindOrAdd(QStringLiteral("main"));
    EXPECT_NE(&main, &lower);
    EXPECT_EQ(lower, (TWindowDimension{QStringLiteral("main"), 0, 0, 0, 0, {0, 0, 0}}));
    // Entries keep their place while others are added.
    for (int i = 0; i < 50; ++i)
        WindowDimensions.FindOrAdd(QString::number(i));
    EXPECT_EQ(WindowDimensions.Find(QStringLiteral("Main")), &main);
    EXPECT_EQ(main.left, 7);
    EXPECT_EQ(WindowDimensions.Find(QStringLiteral("MAIN")), nullptr);
    // "Main" and "main" count separately, and the 50 numbers make 52.
    EXPECT_EQ(WindowDimensions.count(), 52);
    EXPECT_EQ(WindowDimensions.at(1).name, QStringLiteral("main"));
}

TEST_F(WindowGeometryTest, LoadedFromAndStoredToTheSettings)
{
    // Three kinds of entry meet here: a complete one, one whose first field can't be read and
    // which loading therefore drops, and a short one that loads with its missing fields marked.
    // "Stale" exists only in memory and must vanish, since loading replaces the list instead of
    // adding to it.
    RegSetString(kWindowsSubkey, QStringLiteral("Main"), QStringLiteral("100,50,640,480,220,0,0"));
    RegSetString(kWindowsSubkey, QStringLiteral("Broken"), QStringLiteral("none"));
    RegSetString(kWindowsSubkey, QStringLiteral("Source"), QStringLiteral("1,2,3,4"));
    WindowDimensions.FindOrAdd(QStringLiteral("Stale"));

    LoadWindowDimensions();
    ASSERT_EQ(WindowDimensions.count(), 2);
    EXPECT_EQ(WindowDimensions.at(0).name, QStringLiteral("Main"));
    EXPECT_EQ(WindowDimensions.at(0).splitters[0], 220);
    EXPECT_EQ(WindowDimensions.at(1).name, QStringLiteral("Source"));
    EXPECT_EQ(WindowDimensions.at(1).splitters[0], kUnreadableGeometryField);

    // A new entry starts with zeros, so setting the width alone gives the stored text
    // "0,0,300,0,0,0,0".
    WindowDimensions.FindOrAdd(QStringLiteral("Editor")).width = 300;
    StoreWindowDimensions();
    EXPECT_EQ(RegGetStringDef(kWindowsSubkey, QStringLiteral("Editor"), {}),
              QStringLiteral("0,0,300,0,0,0,0"));
    // Storing writes seven fields each time. The three splitters missing from "1,2,3,4" come back
    // as the marker -32767, which reads as unreadable again on the next load.
    EXPECT_EQ(RegGetStringDef(kWindowsSubkey, QStringLiteral("Source"), {}),
              QStringLiteral("1,2,3,4,-32767,-32767,-32767"));
    EXPECT_EQ(RegGetStringDef(kWindowsSubkey, QStringLiteral("Main"), {}),
              QStringLiteral("100,50,640,480,220,0,0"));
}

TEST_F(WindowGeometryTest, StoredWithTheOtherSettingsOnceInitialised)
{
    // Initialising discards what was in the list before. From then on StoreProgramSettings writes
    // the window places too, with no direct call to StoreWindowDimensions.
    WindowDimensions.FindOrAdd(QStringLiteral("Before"));
    InitWindowDimensions();
    EXPECT_EQ(WindowDimensions.count(), 0);
    WindowDimensions.FindOrAdd(QStringLiteral("Source")).left = 12;
    StoreProgramSettings();
    EXPECT_EQ(RegGetStringDef(kWindowsSubkey, QStringLiteral("Source"), {}),
              QStringLiteral("12,0,0,0,0,0,0"));
}

TEST_F(WindowGeometryTest, PlacesAreMovedOntoTheNearestScreen)
{
    const QRect one(0, 0, 1920, 1080);
    const QRect rightOfOne(1920, 0, 1280, 1024);
    const QRect leftOfOne(-1280, 0, 1280, 1024);
    const QRect belowOne(0, 1080, 1920, 1080);
    const QList<QRect> single{one};
    const QList<QRect> sideBySide{one, rightOfOne};
    const QList<QRect> leftAndMain{one, leftOfOne};
    const QList<QRect> stacked{one, belowOne};
    const QList<QRect> four{one, rightOfOne, leftOfOne, belowOne};
    // The extreme row adds the largest int to itself when right edges are worked out, so the
    // calculation needs a wider type than int.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();

    // First a screen is chosen, then the size is cut to that screen, then the place is shifted
    // inside it. At 1500 with width 800, 420 pixels lie on the first screen and 380 on the second,
    // so the place moves to 1920 - 800 = 1120. At 1800 only 120 lie on the first, so it moves
    // right to 1920. A negative size becomes 0, and without screens the place is returned
    // unchanged.
    const struct {
        const char* what;
        QList<QRect> screens;
        TWindowRect place;
        TWindowRect expected;
    } kCases[] = {
        {"inside stays", single, {100, 50, 640, 480}, {100, 50, 640, 480}},
        {"left of the screen", single, {-50, 10, 640, 480}, {0, 10, 640, 480}},
        {"above the screen", single, {10, -30, 640, 480}, {10, 0, 640, 480}},
        {"past the right edge", single, {1500, 10, 640, 480}, {1280, 10, 640, 480}},
        {"past the bottom", single, {10, 900, 640, 480}, {10, 600, 640, 480}},
        {"wider than the screen", single, {300, 10, 2500, 480}, {0, 10, 1920, 480}},
        {"larger both ways", single, {-10, -10, 4000, 3000}, {0, 0, 1920, 1080}},
        {"on the second screen", sideBySide, {2000, 100, 800, 600}, {2000, 100, 800, 600}},
        {"mostly on the second", sideBySide, {1800, 100, 800, 600}, {1920, 100, 800, 600}},
        {"mostly on the first", sideBySide, {1500, 100, 800, 600}, {1120, 100, 800, 600}},
        {"below the shorter second", sideBySide, {2000, 700, 800, 600}, {2000, 424, 800, 600}},
        {"screen gone to the right", sideBySide, {5000, 100, 800, 600}, {2400, 100, 800, 600}},
        {"screen gone far below", single, {100, 4000, 800, 600}, {100, 480, 800, 600}},
        {"screen at negative x", leftAndMain, {-1000, 100, 800, 600}, {-1000, 100, 800, 600}},
        {"beyond the left screen", leftAndMain, {-3000, 100, 800, 600}, {-1280, 100, 800, 600}},
        {"gap below goes to the lower screen", stacked, {100, 2500, 800, 600}, {100, 1560, 800, 600}},
        {"four screens, right one", four, {3100, 900, 400, 300}, {2800, 724, 400, 300}},
        {"four screens, lower one", four, {-200, 1900, 400, 300}, {0, 1860, 400, 300}},
        {"extreme values", single, {kMax, kMin, kMax, kMax}, {0, 0, 1920, 1080}},
        {"negative size", single, {100, 100, -20, 0}, {100, 100, 0, 0}},
        {"no screens", {}, {-50, -50, 10, 10}, {-50, -50, 10, 10}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(clampToScreens(c.place, c.screens), c.expected) << c.what;
}

// Overlap counts first. At x 90 with width 30, 10 pixels lie on a and 20 on b, so b wins. At x 85
// each holds 15, and the one listed first wins. At y 500 neither is touched and both are equally
// far, so again the order of the list decides.
TEST_F(WindowGeometryTest, NearestScreenPrefersOverlapThenDistanceThenOrder)
{
    const QRect a(0, 0, 100, 100);
    const QRect b(100, 0, 100, 100);
    EXPECT_EQ(nearestScreen({90, 0, 30, 10}, {a, b}), b);
    EXPECT_EQ(nearestScreen({85, 0, 30, 10}, {a, b}), a);
    EXPECT_EQ(nearestScreen({50, 500, 100, 10}, {a, b}), a); // equally far: the first
    EXPECT_EQ(nearestScreen({50, 500, 100, 10}, {b, a}), b);
    // With no screens there is no answer, which callers must test for before using the result.
    EXPECT_FALSE(nearestScreen({0, 0, 1, 1}, {}));
}

} // namespace
} // namespace tuvo
