// Windows belong to the window they were opened from, stay above it and open where they
// hide none of the main window's commands; questions belong to the window that asks.

#include "settings/ui/WindowOwnership.h"

#include "settings/ui/Confirm.h"
#include "settings/WindowGeometry.h"
#include "settings/ui/WindowPlacement.h"

#include "tests/settings/ui/UiTestSupport.h"

#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWindow>

namespace tuvo {
namespace {

// The ribbon's height: what lies above this is commands.
constexpr int kRibbonHeight = 140;

class WindowOwnershipTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        test::TuvoTest::SetUp();
        main.setGeometry(0, 0, 1200, 800);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        SetOwningMainWindow(&main, [this] {
            return QRect(main.mapToGlobal(QPoint(0, kRibbonHeight)),
                         QSize(main.width(), main.height() - kRibbonHeight));
        });
    }
    void TearDown() override
    {
        SetOwningMainWindow(nullptr);
        test::TuvoTest::TearDown();
    }
    // A window as the program makes one: of its own, without a parent.
    static QWidget* newWindow(QSize size = {400, 300})
    {
        auto* window = new QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->resize(size);
        return window;
    }
    // Makes the window the active one, as a click in it does.
    static bool activate(QWidget* window)
    {
        window->activateWindow();
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    }
    static QWindow* transientOf(const QWidget* window)
    {
        return window->windowHandle() ? window->windowHandle()->transientParent() : nullptr;
    }

    QMainWindow main;
};

TEST_F(WindowOwnershipTest, AWindowBelongsToTheMainWindowAndStaysAboveIt)
{
    QPointer<QWidget> window = newWindow();
    OwnWindow(window);
    // A window of its own still, living no longer than the main window, never above other
    // programs' windows.
    EXPECT_EQ(window->parentWidget(), &main);
    EXPECT_TRUE(window->isWindow());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(WindowOwner(window), &main);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(transientOf(window), main.windowHandle());
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// A command chosen in a menu opens its window while the menu still shows: the window belongs
// to the window the menu came from and opens over it, not over the menu.
TEST_F(WindowOwnershipTest, AWindowOpenedFromAMenuBelongsToTheWindowBelowTheMenu)
{
    ASSERT_TRUE(activate(&main));
    QMenu menu(&main);
    menu.addAction(QStringLiteral("New Task"));
    menu.popup(main.mapToGlobal(QPoint(5, 30)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QWidget* window = newWindow();
    OwnWindow(window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(WindowOwner(window), &main);
    const QRect free = CommandFreeArea();
    EXPECT_LE(std::abs(window->frameGeometry().center().x() - free.center().x()), 8);
    EXPECT_GE(window->frameGeometry().top(), free.top());
    menu.close();
    delete window;
}

TEST_F(WindowOwnershipTest, AWindowOpenedFromAnotherStaysAboveThatOne)
{
    QWidget* list = newWindow({500, 400});
    OwnWindow(list);
    list->show();
    ASSERT_TRUE(activate(list));

    // Opened while the list window is the active one.
    QWidget* editor = newWindow({300, 200});
    OwnWindow(editor);
    EXPECT_EQ(WindowOwner(editor), list);
    EXPECT_EQ(editor->parentWidget(), &main); // it outlives the list window
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    EXPECT_EQ(transientOf(editor), list->windowHandle());

    // The list window gone, the editor belongs to the main window again.
    delete list;
    EXPECT_EQ(WindowOwner(editor), &main);
    editor->hide();
    editor->show();
    EXPECT_EQ(transientOf(editor), main.windowHandle());
    delete editor;
}

TEST_F(WindowOwnershipTest, AShownWindowComesBackShownUnderItsOwner)
{
    // A window that showed itself before it was given to its owner.
    QWidget* viewer = newWindow();
    viewer->show();
    OwnWindow(viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->parentWidget(), &main);
    EXPECT_EQ(transientOf(viewer), main.windowHandle());
    delete viewer;
}

TEST_F(WindowOwnershipTest, NewWindowsOpenBelowTheRibbonCentredAndStepAside)
{
    const QRect free = CommandFreeArea();
    QWidget* first = newWindow({400, 300});
    OwnWindow(first);
    first->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    EXPECT_GE(first->frameGeometry().top(), free.top());
    EXPECT_LE(std::abs(first->frameGeometry().center().x() - free.center().x()), 8);
    EXPECT_LE(std::abs(first->frameGeometry().center().y() - free.center().y()), 8);

    // A second one does not hide the first exactly.
    QWidget* second = newWindow({400, 300});
    OwnWindow(second);
    second->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second));
    EXPECT_NE(second->pos(), first->pos());
    EXPECT_GE(second->frameGeometry().top(), free.top());

    // A tall window over a short owner still keeps clear of the ribbon.
    QWidget* owner = newWindow({200, 100});
    OwnWindow(owner);
    owner->show();
    owner->move(600, kRibbonHeight + 10);
    QWidget* tall = newWindow({300, 500});
    OwnWindow(tall, owner);
    tall->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tall));
    EXPECT_GE(tall->frameGeometry().top(), free.top());
    for (QWidget* window : {first, second, owner, tall})
        delete window;
}

// A window put back where it was is kept clear of the ribbon and on the screen, and a
// second one put back at the same place opens a step further on.
TEST_F(WindowOwnershipTest, RestoredWindowsKeepClearOfTheRibbonAndOfEachOther)
{
    const QRect free = CommandFreeArea();
    const QList<QRect> screen{QRect(0, 0, 1600, 1000)};
    const struct {
        const char* what;
        TWindowDimension stored;
        bool movedDown;
    } kCases[] = {
        {"over the ribbon", {{}, 300, 20, 400, 300, {}}, true},
        {"half over the ribbon", {{}, 300, kRibbonHeight - 40, 400, 300, {}}, true},
        {"below the ribbon", {{}, 300, kRibbonHeight + 60, 400, 300, {}}, false},
        {"beside the main window", {{}, 1250, 20, 300, 200, {}}, false},
        // Too tall for the room below the ribbon: made shorter, never over it.
        {"taller than the room", {{}, 300, 10, 400, 950, {}}, true},
    };
    for (const auto& c : kCases) {
        TWindowDimension& entry = WindowDimensions.FindOrAdd(QStringLiteral("Restored"));
        entry = c.stored;
        entry.name = QStringLiteral("Restored");
        QWidget* window = newWindow();
        OwnWindow(window, &main);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << c.what;
        ASSERT_TRUE(GetWindowDimensions(QStringLiteral("Restored"), window, screen)) << c.what;
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(screen[0].contains(frame)) << c.what;
        EXPECT_EQ(frame.top() >= free.top(), c.movedDown || c.stored.top >= free.top()) << c.what;
        if (c.movedDown) {
            EXPECT_EQ(frame.top(), free.top()) << c.what;
            EXPECT_EQ(window->geometry().x(), c.stored.left) << c.what;
        } else {
            EXPECT_EQ(window->geometry(), QRect(c.stored.left, c.stored.top, c.stored.width, c.stored.height))
                << c.what;
        }
        delete window;
    }

    // Two windows of one kind put back at one place: the second does not hide the first.
    WindowDimensions.FindOrAdd(QStringLiteral("Restored")) = {
        QStringLiteral("Restored"), 300, kRibbonHeight + 60, 400, 300, {}};
    QWidget* first = newWindow();
    QWidget* second = newWindow();
    for (QWidget* window : {first, second}) {
        OwnWindow(window, &main);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(GetWindowDimensions(QStringLiteral("Restored"), window, screen));
    }
    EXPECT_EQ(first->geometry().topLeft(), QPoint(300, kRibbonHeight + 60));
    EXPECT_EQ(second->frameGeometry().topLeft(), first->frameGeometry().topLeft() + QPoint(24, 24));
    EXPECT_EQ(second->size(), first->size());
    delete first;
    delete second;
}

// A window opened from another of its kind (a viewer from a viewer) does not cover it; one
// opened from a window of another kind is centred over it.
TEST_F(WindowOwnershipTest, AWindowOpenedFromOneOfItsKindStepsAside)
{
    const auto named = [](const char* name) {
        QWidget* window = newWindow({200, 150});
        window->setObjectName(QLatin1String(name));
        return window;
    };
    QWidget* first = named("Viewer");
    OwnWindow(first, &main);
    first->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    QWidget* second = named("Viewer");
    OwnWindow(second, first);
    second->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second));
    // A step (24 pixels each way) apart; over a window of another kind, nearer than a step.
    EXPECT_GE((second->frameGeometry().center() - first->frameGeometry().center()).manhattanLength(), 24);
    QWidget* other = named("Editor");
    OwnWindow(other, second);
    other->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other));
    EXPECT_LT((other->frameGeometry().center() - second->frameGeometry().center()).manhattanLength(), 24);
    for (QWidget* window : {other, second, first})
        delete window;
}

TEST_F(WindowOwnershipTest, QuestionsAndMessagesBelongToTheWindowThatAsks)
{
    QWidget* search = newWindow();
    OwnWindow(search);
    search->show();
    ASSERT_TRUE(activate(search));
    EXPECT_EQ(AskingWindow(), search);

    QWidget* boxParent = nullptr;
    QWindow* boxTransient = nullptr;
    test::ModalDriver driver([&](QWidget* box) {
        boxParent = box->parentWidget();
        boxTransient = transientOf(box);
        static_cast<QMessageBox*>(box)->accept();
    });
    MessageBox2(QStringLiteral("Done."), QStringLiteral("Tuvo!"), MB_OK);
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(boxParent, search);
    EXPECT_EQ(boxTransient, search->windowHandle());

    // A question as well.
    ASSERT_TRUE(activate(search));
    QWidget* questionParent = nullptr;
    test::ModalDriver answer([&](QWidget* question) {
        questionParent = question->parentWidget();
        QTest::keyClick(question, Qt::Key_Escape);
    });
    EXPECT_FALSE(ConfirmDlg(8541));
    EXPECT_TRUE(answer.ran());
    EXPECT_EQ(questionParent, search);
    delete search;
}

// A question the start asks before the main window shows (the file being read) shows over
// the start picture, not in a corner of the screen beside it.
TEST_F(WindowOwnershipTest, AQuestionBeforeTheMainWindowShowsBelongsToTheStartPicture)
{
    main.hide();
    QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    splash.setAttribute(Qt::WA_ShowWithoutActivating);
    splash.setGeometry(400, 300, 420, 250);
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    EXPECT_EQ(AskingWindow(), &splash);

    QWidget* boxParent = nullptr;
    test::ModalDriver driver([&](QWidget* box) {
        boxParent = box->parentWidget();
        static_cast<QMessageBox*>(box)->accept();
    });
    MessageBox2(QStringLiteral("Convert the unknown lines to notes?"), QStringLiteral("Tuvo!"), MB_YESNO);
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(boxParent, &splash);

    // Once the main window shows, it asks again.
    splash.hide();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    EXPECT_TRUE(AskingWindow() == &main || AskingWindow() == QApplication::activeWindow());
}

} // namespace
} // namespace tuvo
