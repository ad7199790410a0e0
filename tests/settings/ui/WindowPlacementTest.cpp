// Windows put back where they were, with their splitters, and kept on the screens.

#include "settings/ui/WindowPlacement.h"
#include "settings/WindowGeometry.h"
#include "settings/ui/WindowOwnership.h"

#include "tests/settings/ui/UiTestSupport.h"

#include <QDialog>
#include <QMainWindow>
#include <QSplitter>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace tuvo {
namespace {

const QList<QRect> kOneScreen{QRect(0, 0, 1920, 1080)};

// A window whose splitters are spread over nested layouts: k horizontal splitters stacked
// in a column, each with two panes; with `nested`, the second splitter sits inside the
// first one's right pane, turned vertical.
class SplitterWindow {
public:
    SplitterWindow(int count, bool nested)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        for (int k = 0; k < count; ++k) {
            auto* splitter = new QSplitter(Qt::Horizontal);
            splitter->addWidget(new QWidget);
            splitter->addWidget(new QWidget);
            if (nested && k == 1) {
                splitter->setOrientation(Qt::Vertical);
                auto* paneLayout = new QVBoxLayout(splitters[0]->widget(1));
                paneLayout->addWidget(splitter);
            } else {
                layout->addWidget(splitter);
            }
            splitters << splitter;
        }
        window.move(40, 30);
        window.resize(800, 600);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    int firstPane(int k) const { return splitters[k]->sizes().value(0); }
    void setFirstPane(int k, int size)
    {
        const QList<int> sizes = splitters[k]->sizes();
        splitters[k]->setSizes({size, sizes[0] + sizes[1] - size});
    }

    QWidget window;
    QList<QSplitter*> splitters;
};

class WindowPlacementTest : public test::TuvoTest {};

TEST_F(WindowPlacementTest, TheSplittersOfAWindowInChildOrder)
{
    SplitterWindow w(2, true);
    EXPECT_EQ(windowSplitters(&w.window), w.splitters);
    // A splitter of another window does not count, though it is a child.
    QWidget dialog(&w.window, Qt::Dialog);
    auto* foreign = new QSplitter(&dialog);
    EXPECT_EQ(windowSplitters(&w.window), w.splitters);
    EXPECT_EQ(windowSplitters(&dialog), QList<QSplitter*>{foreign});
    EXPECT_EQ(FindSplitterControl(foreign), nullptr); // no panes
    EXPECT_EQ(FindSplitterControl(w.splitters[0]), w.splitters[0]->widget(0));
}

TEST_F(WindowPlacementTest, TwoSplittersRecordedAndRestored)
{
    SplitterWindow w(2, true);
    w.setFirstPane(0, 200);
    w.setFirstPane(1, 150);
    SetWindowDimensions(QStringLiteral("Two"), &w.window);
    const TWindowDimension* entry = WindowDimensions.Find(QStringLiteral("Two"));
    ASSERT_NE(entry, nullptr);
    // The inside is recorded, without the frame (if the platform draws one).
    const QPoint inside = w.window.geometry().topLeft();
    EXPECT_EQ(entry->left, inside.x());
    EXPECT_EQ(entry->top, inside.y());
    EXPECT_EQ(entry->width, 800);
    EXPECT_EQ(entry->height, 600);
    EXPECT_EQ(entry->splitters, (std::array<int, 3>{200, 150, 0}));

    // Moved, resized and split otherwise, then put back.
    w.window.move(100, 100);
    w.window.resize(500, 400);
    w.setFirstPane(0, 50);
    w.setFirstPane(1, 60);
    ASSERT_TRUE(GetWindowDimensions(QStringLiteral("Two"), &w.window, kOneScreen));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.window.geometry().topLeft(), inside);
    EXPECT_EQ(w.window.pos(), QPoint(40, 30));
    EXPECT_EQ(w.window.size(), QSize(800, 600));
    EXPECT_EQ(w.firstPane(0), 200);
    EXPECT_EQ(w.firstPane(1), 150);

    EXPECT_FALSE(GetWindowDimensions(QStringLiteral("two"), &w.window, kOneScreen));
}

TEST_F(WindowPlacementTest, ASplitterWithoutARecordedSizeKeepsItsOwn)
{
    SplitterWindow w(2, false);
    w.setFirstPane(0, 321);
    TWindowDimension& entry = WindowDimensions.FindOrAdd(QStringLiteral("Editor"));
    entry = {QStringLiteral("Editor"), 40, 30, 800, 600, {0, 180, 0}};
    ASSERT_TRUE(GetWindowDimensions(QStringLiteral("Editor"), &w.window, kOneScreen));
    EXPECT_EQ(w.firstPane(0), 321);
    EXPECT_EQ(w.firstPane(1), 180);
}

TEST_F(WindowPlacementTest, OnlyTheFirstThreeOfFourSplittersCount)
{
    SplitterWindow w(4, false);
    for (int k = 0; k < 4; ++k)
        w.setFirstPane(k, 100 + 10 * k);
    SetWindowDimensions(QStringLiteral("Four"), &w.window);
    EXPECT_EQ(WindowDimensions.Find(QStringLiteral("Four"))->splitters, (std::array<int, 3>{100, 110, 120}));
    const QPoint inside = w.window.geometry().topLeft();
    EXPECT_EQ(WindowDimensionText(*WindowDimensions.Find(QStringLiteral("Four"))),
              QStringLiteral("%1,%2,800,600,100,110,120").arg(inside.x()).arg(inside.y()));

    for (int k = 0; k < 4; ++k)
        w.setFirstPane(k, 300);
    ASSERT_TRUE(GetWindowDimensions(QStringLiteral("Four"), &w.window, kOneScreen));
    EXPECT_EQ(w.firstPane(0), 100);
    EXPECT_EQ(w.firstPane(1), 110);
    EXPECT_EQ(w.firstPane(2), 120);
    EXPECT_EQ(w.firstPane(3), 300);
}

TEST_F(WindowPlacementTest, RestoredPlacesAreKeptOnTheScreens)
{
    SplitterWindow w(0, false);
    const QList<QRect> twoScreens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    // The place stored is the inside; the frame (if the platform draws one) must fit on the
    // screen too.
    const QRect frame = w.window.frameGeometry();
    const QRect inner = w.window.geometry();
    const QMargins m(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                     frame.bottom() - inner.bottom());
    const struct {
        const char* what;
        QList<QRect> screens;
        TWindowDimension stored;
        QRect expectedInside;
    } kCases[] = {
        {"left of the screen", kOneScreen, {{}, -50, 10, 640, 480, {}}, QRect(m.left(), 10, 640, 480)},
        {"wider than the screen",
         kOneScreen,
         {{}, 300, 10, 2500, 480, {}},
         QRect(m.left(), 10, 1920 - m.left() - m.right(), 480)},
        {"on the second screen", twoScreens, {{}, 2000, 500, 640, 480, {}}, QRect(2000, 500, 640, 480)},
        {"a screen that is gone",
         twoScreens,
         {{}, 4000, 100, 640, 480, {}},
         QRect(3200 - m.right() - 640, 100, 640, 480)},
        {"below the screen",
         kOneScreen,
         {{}, 10, 900, 640, 480, {}},
         QRect(10, 1080 - m.bottom() - 480, 640, 480)},
        // A stored size of 0 or less keeps the window's own.
        {"no size stored", kOneScreen, {{}, 10, 20, 0, -5, {}}, QRect(10, 20, 800, 600)},
    };
    for (const auto& c : kCases) {
        w.window.resize(800, 600);
        TWindowDimension& entry = WindowDimensions.FindOrAdd(QStringLiteral("W"));
        entry = c.stored;
        entry.name = QStringLiteral("W");
        ASSERT_TRUE(GetWindowDimensions(QStringLiteral("W"), &w.window, c.screens)) << c.what;
        EXPECT_EQ(w.window.geometry(), c.expectedInside) << c.what;
        EXPECT_EQ(frameMargins(&w.window), m) << c.what;
    }

    // Stored smaller than the window can be, it is kept on the screen at its least size.
    w.window.setMinimumSize(700, 500);
    WindowDimensions.FindOrAdd(QStringLiteral("W")) = {QStringLiteral("W"), 10, 900, 640, 480, {}};
    ASSERT_TRUE(GetWindowDimensions(QStringLiteral("W"), &w.window, kOneScreen));
    EXPECT_EQ(w.window.geometry(), QRect(10, 1080 - m.bottom() - 500, 700, 500));
    w.window.setMinimumSize(0, 0);

    // With the real screens the window ends up on one of them, frame and all.
    WindowDimensions.FindOrAdd(QStringLiteral("W")) = {QStringLiteral("W"), 50000, -50000, 300, 200, {}};
    ASSERT_TRUE(GetWindowDimensions(QStringLiteral("W"), &w.window));
    bool onAScreen = false;
    for (const QRect& area : screenWorkAreas())
        onAScreen = onAScreen || area.contains(w.window.frameGeometry());
    EXPECT_TRUE(onAScreen);
}

TEST_F(WindowPlacementTest, ABoxNotYetFramedIsKeptOnTheScreenWithTheFrameOfItsWindow)
{
    SplitterWindow w(0, false);
    const QMargins m = frameMargins(&w.window);
    // A box of the window, not shown yet: the window's frame stands in for its own.
    QWidget box(&w.window, Qt::Dialog);
    box.resize(300, 200);
    EXPECT_EQ(frameMargins(&box), m);
    WindowDimensions.FindOrAdd(QStringLiteral("Box")) = {QStringLiteral("Box"), 100, 5000, 300, 200, {}};
    ASSERT_TRUE(GetWindowDimensions(QStringLiteral("Box"), &box, kOneScreen));
    EXPECT_EQ(box.geometry(), QRect(100, 1080 - m.bottom() - 200, 300, 200));
    // Five times shown, recorded and restored: the box stays where it was.
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.move(box.pos() + QPoint(-30, -70));
    const QRect place = box.geometry();
    for (int cycle = 0; cycle < 5; ++cycle) {
        SetWindowDimensions(QStringLiteral("Box"), &box);
        box.hide();
        box.show();
        ASSERT_TRUE(GetWindowDimensions(QStringLiteral("Box"), &box, kOneScreen));
        QCoreApplication::processEvents();
        EXPECT_EQ(box.geometry(), place) << cycle;
    }
}

// A window of its own opened for the first time stands over the middle of the main window,
// the next one a step further on, and on the screen even where the main window is not.
TEST_F(WindowPlacementTest, AWindowOpensNoLargerThanASmallScreenNorBelowItsLeast)
{
    // A window whose layout needs 300x500 at least.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    content->setMinimumSize(300, 500);
    layout->addWidget(content);
    const QRect small(0, 0, 1024, 700);
    struct Case {
        QSize wanted;
        QRect workArea;
        QSize opened;
    };
    const Case cases[] = {
        {{600, 400}, small, {600, 500}}, // smaller than the screen: as asked, never below its least
        {{800, 900}, {0, 0, 1024, 450}, {800, 500}}, // a screen lower than its least: its least
        {{1200, 900}, QRect(), {1200, 900}},         // no screen known: as asked
    };
    for (const Case& c : cases)
        EXPECT_EQ(sizeOnScreen(&window, c.wanted, c.workArea), c.opened)
            << c.wanted.width() << "x" << c.wanted.height();

    // Taller and wider than the screen: the screen's size less room for a frame with a title
    // bar, even before the window manager has framed it.
    const QSize opened = sizeOnScreen(&window, {1200, 900}, small);
    EXPECT_LT(opened.width(), 1024);
    EXPECT_LE(opened.height(), 700 - window.style()->pixelMetric(QStyle::PM_TitleBarHeight));
    EXPECT_GT(opened.height(), 600);
}

TEST_F(WindowPlacementTest, ANewWindowOpensOverTheMainWindow)
{
    QMainWindow main;
    main.setGeometry(200, 150, 1200, 700);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const auto opened = [](QWidget& window) {
        window.resize(400, 300);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_FALSE(GetWindowDimensions(QStringLiteral("NeverStored"), &window, kOneScreen));
        return window.frameGeometry();
    };
    QWidget first;
    const QRect firstPlace = opened(first);
    EXPECT_LE((firstPlace.center() - main.frameGeometry().center()).manhattanLength(), 2);
    QWidget second;
    EXPECT_EQ(opened(second).topLeft(), firstPlace.topLeft() + QPoint(24, 24));

    main.move(1700, 900);
    QWidget third;
    EXPECT_TRUE(kOneScreen[0].contains(opened(third)));

    // Placed by the program, or a dialog placed over its parent by Qt: left where it is.
    QWidget placed;
    placed.move(10, 20);
    EXPECT_EQ(opened(placed).topLeft(), QPoint(10, 20));
    QDialog dialog(&first);
    dialog.resize(200, 100);
    const QPoint dialogPlace = dialog.pos();
    EXPECT_FALSE(GetWindowDimensions(QStringLiteral("NeverStored"), &dialog, kOneScreen));
    EXPECT_EQ(dialog.pos(), dialogPlace);
    // A window of another window's opens over that one.
    QWidget owned(&first, Qt::Window);
    owned.resize(200, 100);
    EXPECT_FALSE(GetWindowDimensions(QStringLiteral("NeverStored"), &owned, kOneScreen));
    EXPECT_LE((owned.frameGeometry().center() - first.frameGeometry().center()).manhattanLength(), 10);
}

// A window opened while another shows never lays itself over the other's title bar: not
// when both are too tall to be centred and begin at the screen's top, nor when the new one
// is taller and would begin above the other.
TEST_F(WindowPlacementTest, ANewWindowNeverCoversAnotherWindowsCaption)
{
    QMainWindow main;
    main.setGeometry(0, 0, 800, 500);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const auto opened = [](QWidget& window, QSize size) {
        window.resize(size);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_FALSE(GetWindowDimensions(QStringLiteral("NeverStored"), &window, kOneScreen));
        return window.frameGeometry();
    };
    const struct {
        QSize first, second;
    } cases[] = {{{500, 900}, {650, 1000}}, {{400, 300}, {600, 500}}, {{300, 200}, {700, 800}}};
    for (const auto& sizes : cases) {
        QWidget first;
        const QRect firstPlace = opened(first, sizes.first);
        QWidget second;
        const QRect secondPlace = opened(second, sizes.second);
        ASSERT_TRUE(firstPlace.intersects(secondPlace));
        EXPECT_GE(secondPlace.top(), firstPlace.top() + 12)
            << sizes.second.width() << "x" << sizes.second.height() << " opened at " << secondPlace.top()
            << " over the caption of a window at " << firstPlace.top();
    }
}

// List windows taller than the room below the main window's commands, opened one after
// another on a small screen: each begins a step below the one before, made shorter where the
// screen ends, rather than be pushed back up over the caption of the one before.
TEST_F(WindowPlacementTest, TallWindowsOnASmallScreenStepDownAndGrowShorter)
{
    const QList<QRect> small{QRect(0, 0, 1024, 700)};
    const QRect free(0, 150, 1024, 540);
    QMainWindow main;
    main.setGeometry(small[0]);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    SetOwningMainWindow(&main, [free] { return free; });
    const int widths[] = {500, 700, 600, 500};
    std::vector<std::unique_ptr<QWidget>> windows;
    QRect before;
    for (const int width : widths) {
        auto& window = windows.emplace_back(std::make_unique<QWidget>());
        window->setMinimumSize(300, 300);
        window->resize(width, 650);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_FALSE(GetWindowDimensions(QStringLiteral("NeverStored"), window.get(), small));
        const QRect place = window->frameGeometry();
        EXPECT_GE(place.top(), free.top()) << "over the commands";
        EXPECT_LE(place.bottom(), small[0].bottom()) << "beyond the screen";
        EXPECT_GE(window->height(), 300);
        if (before.isValid()) {
            EXPECT_GE(place.top(), before.top() + 12)
                << width << " wide: opened at " << place.top() << " over the caption of a window at " << before.top();
        }
        before = place;
    }
    SetOwningMainWindow(nullptr);
}

// Where the cascade has no free place left (windows that cannot grow shorter fill the room
// below the commands), a new window opens beside the others rather than over a caption.
TEST_F(WindowPlacementTest, WhereTheCascadeIsFullANewWindowOpensBesideTheOthers)
{
    const QList<QRect> small{QRect(0, 0, 1024, 700)};
    const QRect free(0, 150, 1024, 540);
    QMainWindow main;
    main.setGeometry(small[0]);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    SetOwningMainWindow(&main, [free] { return free; });
    std::vector<std::unique_ptr<QWidget>> windows;
    std::vector<QRect> places;
    for (int k = 0; k < 6; ++k) {
        auto& window = windows.emplace_back(std::make_unique<QWidget>());
        window->setMinimumSize(340, 430);
        window->resize(340, 450);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_FALSE(GetWindowDimensions(QStringLiteral("NeverStored"), window.get(), small));
        const QRect place = window->frameGeometry();
        EXPECT_TRUE(small[0].contains(place)) << k;
        EXPECT_GE(place.top(), free.top()) << k;
        for (const QRect& other : places) {
            const bool overCaption = place.left() <= other.right() && place.right() >= other.left()
                                     && place.top() < other.top() + 12 && place.bottom() > other.top();
            EXPECT_FALSE(overCaption) << "window " << k << " at " << place.left() << "," << place.top()
                                      << " over the caption of one at " << other.left() << "," << other.top();
        }
        places.push_back(place);
    }
    SetOwningMainWindow(nullptr);
}

} // namespace
} // namespace tuvo
