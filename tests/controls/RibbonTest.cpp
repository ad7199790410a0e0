/*
 * Drives the ribbon from outside, by clicks, key strokes and public calls, and checks the button's
 * static helpers for tooltip, caption and menu position directly. Tests that need a whole ribbon
 * build a RibbonFixtureWindow, which puts one above a line edit holding the focus, and then read
 * back the active page, the focus widget or the fired actions. No state passes from one test to
 * the next: windows, menus and actions live on the stack of one test or belong to its window.
 * Layout, focus and window activation arrive through events, so many tests let these run before
 * they look.
 */
#include "controls/ribbon/Ribbon.h"
#include "controls/ribbon/RibbonButton.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// The window is the one member held by value and owns the rest: the layout hands it the ribbon and
// the edit, and the actions name it as parent. The plain pointers are therefore good as long as
// the fixture lives, and nothing has to be deleted by hand.
struct RibbonFixtureWindow {
    QWidget window;
    QLineEdit* edit = nullptr;
    TRibbon* ribbon = nullptr;
    TRibbonPage* start = nullptr;
    TRibbonPage* map = nullptr;
    TRibbonPage* layout = nullptr;
    QAction* newPerson = nullptr;
    QAction* editPerson = nullptr;
    QAction* deletePerson = nullptr;

    RibbonFixtureWindow()
    {
        auto* box = new QVBoxLayout(&window);
        ribbon = new TRibbon;
        edit = new QLineEdit;
        box->addWidget(ribbon);
        box->addWidget(edit);
        start = ribbon->addPage(QStringLiteral("Start"), QStringLiteral("Start"));
        map = ribbon->addPage(QStringLiteral("Map"), QStringLiteral("Map"));
        layout = ribbon->addPage(QStringLiteral("Layout"), QStringLiteral("Layout"));
        // The group and popup tests address these items by index, so the order of the addButton
        // calls below matters: 0 is New Person, 1 is Edit Person, 2 is Delete. The first two are
        // large, the third is small.
        TRibbonGroup* people = start->addGroup(QStringLiteral("People"), QStringLiteral("Persons"));
        newPerson = new QAction(QStringLiteral("&New Person"), &window);
        editPerson = new QAction(QStringLiteral("Edit Person"), &window);
        deletePerson = new QAction(QStringLiteral("Delete"), &window);
        people->addButton(newPerson, true);
        people->addButton(editPerson, true);
        people->addButton(deletePerson, false);
        map->addGroup(QStringLiteral("Zoom"), QStringLiteral("Zoom"))
            ->addButton(new QAction(QStringLiteral("Fit"), &window), true);
        window.resize(800, 200);
        window.show();
        // The keyboard tests start from here: F10 and Alt go to this edit, and the last Escape has
        // to bring the focus back to it.
        edit->setFocus();
        // Delivers the pending show, layout and focus events, so that a test finds real sizes and
        // a focus widget.
        QApplication::processEvents();
    }
};

// A page that is not shown loses its tab altogether, so the count drops from 3 to 2 and later tabs
// move up by one. The active page must therefore be kept as a page, not as a tab index: Layout
// goes from index 2 to 1 and back to 2 while it stays active.
TEST(Ribbon, ContextualPagesComeAndGoWithoutMovingTheUser)
{
    RibbonFixtureWindow f;
    f.ribbon->setActivePage(f.layout);
    f.ribbon->setPageShown(f.map, false);
    EXPECT_EQ(f.ribbon->activePage(), f.layout);
    EXPECT_EQ(f.ribbon->tabBar()->count(), 2);
    f.ribbon->setPageShown(f.map, true);
    EXPECT_EQ(f.ribbon->tabBar()->tabText(1), u"Map"); // back in its place
    EXPECT_EQ(f.ribbon->activePage(), f.layout);
    // Hiding the active page has to choose another one. Start and Map are both still there, and
    // the first is expected, not the neighbour.
    f.ribbon->setPageShown(f.layout, false);
    EXPECT_EQ(f.ribbon->activePage(), f.start);
}

TEST(Ribbon, ApplicationMenuListsRecentDocumentsUnderItsCaption)
{
    RibbonFixtureWindow f;
    // The heading is itself an action of the menu. Inserting before it keeps ordinary commands
    // above the recent documents.
    f.ribbon->applicationMenu()->insertAction(f.ribbon->recentDocumentsHeading(),
                                              new QAction(QStringLiteral("Open"), &f.window));
    f.ribbon->setRecentDocumentsCaption(QStringLiteral("Recent Documents"));
    // These live on the stack and are declared after the fixture, so they go first; a QAction
    // takes itself out of the widgets it was added to when it is destroyed.
    QAction a(QStringLiteral("a.ged")), b(QStringLiteral("b.ged")), c(QStringLiteral("c.ged"));
    f.ribbon->setRecentDocuments({&a, &b});
    f.ribbon->setRecentDocuments({&c}); // replaces the list
    const QList<QAction*> entries = f.ribbon->applicationMenu()->actions();
    // Open, the heading and c.ged. Had the second call added to the list instead of replacing it,
    // there would be 5.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[1]->text(), u"Recent Documents");
    EXPECT_TRUE(entries[1]->isSeparator());
    EXPECT_EQ(entries[2], &c);
}

TEST(Ribbon, AStartPageCommandRunsFromTheKeyboardAlone)
{
    RibbonFixtureWindow f;
    QSignalSpy triggered(f.editPerson, &QAction::triggered);
    // F10 goes to the line edit, not to the ribbon, so the ribbon must notice the key although
    // another widget has the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    ASSERT_EQ(QApplication::focusWidget(), f.ribbon->tabBar());
    // Down leaves the tab row for the page and Right goes one button on. Together they must end on
    // the second item of the first group, Edit Person.
    QTest::keyClick(f.ribbon->tabBar(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_EQ(qobject_cast<QToolButton*>(QApplication::focusWidget())->defaultAction(), f.editPerson);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(triggered.count(), 1);
    // Escape goes back to the tab row, and from there to where the user was.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), f.ribbon->tabBar());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), f.edit);
}

// Press and release follow each other with no other key between, which is what tells Alt alone
// from a shortcut with Alt. Both events are sent to the line edit, so the ribbon has to pick them
// up from there.
TEST(Ribbon, AltAloneEntersTheTabRow)
{
    RibbonFixtureWindow f;
    QTest::keyPress(f.edit, Qt::Key_Alt);
    QTest::keyRelease(f.edit, Qt::Key_Alt);
    EXPECT_EQ(QApplication::focusWidget(), f.ribbon->tabBar());
}

TEST(RibbonGroup, VariantsNeedLessRoomAndButtonsFollowTheirAction)
{
    RibbonFixtureWindow f;
    TRibbonGroup* people = f.start->groups().first();
    const int large = people->requiredWidth();
    // Items 0 and 1 are the large ones; Delete was added small, so after these two calls no item
    // is large.
    people->setItemLarge(0, false);
    people->setItemLarge(1, false);
    const int medium = people->requiredWidth();
    for (int i = 0; i < people->itemCount(); ++i)
        people->setItemCaption(i, false);
    // Without captions the items need the least room of the three steps. The chain large > medium
    // > small is what makes it worthwhile to step a group down when the ribbon gets narrow.
    const int small = people->requiredWidth();
    EXPECT_GT(large, medium);
    EXPECT_GT(medium, small);
    people->setVariant(TRibbonGroupVariant::rgvCollapsed);
    // isVisibleTo asks whether the button would show if the group did, so the answer does not
    // depend on the windows above the group.
    EXPECT_TRUE(people->collapsedButton()->isVisibleTo(people));
    people->setVariant(TRibbonGroupVariant::rgvLarge);

    f.deletePerson->setVisible(false);
    // Widths are whole pixels, so less than small + 1 means at most small: a hidden action must
    // not make the group ask for more.
    EXPECT_LT(people->requiredWidth(), small + 1);
    f.editPerson->setEnabled(false);
    // The test disables the action, not the widget; the button has to follow it.
    EXPECT_FALSE(people->item(1).widget->isEnabled());
}

TEST(RibbonGroup, TheCollapsedGroupOpensItsItemsInAPopup)
{
    RibbonFixtureWindow f;
    TRibbonGroup* people = f.start->groups().first();
    people->setVariant(TRibbonGroupVariant::rgvCollapsed);
    // Lets the collapsed layout take effect before its button is clicked.
    QApplication::processEvents();
    QSignalSpy triggered(f.newPerson, &QAction::triggered);
    people->collapsedButton()->click();
    QWidget* first = people->item(0).widget;
    // The click must return with the popup already open, since no events are processed in between.
    // The widget is the same one the group holds otherwise: the popup borrows the items, it does
    // not copy them.
    ASSERT_TRUE(first->isVisible());
    static_cast<QToolButton*>(first)->click();
    EXPECT_EQ(triggered.count(), 1);
    // Closing the popup and giving the items back may need another turn of the event loop.
    QApplication::processEvents();
    EXPECT_FALSE(first->isVisible()); // the popup closed and the group has its items back
    // window() names the top-level widget above the item, so this fails if the item is still a
    // child of the popup.
    EXPECT_EQ(first->window(), &f.window);
}

TEST(Ribbon, APageTooNarrowScrollsSoNoCommandIsOutOfReach)
{
    RibbonFixtureWindow f;
    // Eight groups of three large buttons add 24 commands to the 3 of the fixture, far more than
    // 300 pixels can hold even when groups give up room.
    for (int i = 0; i < 8; ++i) {
        TRibbonGroup* g = f.start->addGroup(QStringLiteral("G%1").arg(i), QStringLiteral("Group %1").arg(i));
        for (int j = 0; j < 3; ++j)
            g->addButton(new QAction(QStringLiteral("Command %1").arg(j), &f.window), true);
    }
    f.window.resize(300, 200);
    QApplication::processEvents();
    QScrollBar* bar = f.start->scrollArea()->horizontalScrollBar();
    // A maximum above 0 means that the content is wider than the viewport and can be scrolled.
    EXPECT_GT(bar->maximum(), 0);
    QWidget* last = f.start->groups().last()->item(2).widget;
    f.start->scrollArea()->ensureWidgetVisible(last);
    // Measured in viewport coordinates, the left edge of the last button must not be below 0 and
    // its right edge not beyond the viewport width: the whole button is in sight, not just a part.
    const QPoint inViewport = last->mapTo(f.start->scrollArea()->viewport(), QPoint(0, 0));
    EXPECT_GE(inViewport.x(), 0);
    EXPECT_LE(inViewport.x() + last->width(), f.start->scrollArea()->viewport()->width());
}

// The caption loses its accelerator mark and the trailing dots, so "&Edit Person..." becomes "Edit
// Person" in bold. Status tip and shortcut follow it. The text comes from the action alone, with
// no button needed.
TEST(RibbonButton, TooltipShowsCaptionHintAndShortcut)
{
    QAction action(QStringLiteral("&Edit Person..."));
    action.setStatusTip(QStringLiteral("Edit the selected person"));
    action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    const QString tip = TRibbonButton::tooltipText(&action);
    EXPECT_TRUE(tip.startsWith(u"<b>Edit Person</b>")) << qPrintable(tip);
    EXPECT_TRUE(tip.contains(u"Edit the selected person"));
    EXPECT_TRUE(tip.contains(u"Ctrl+E"));
}

TEST(RibbonButton, AButtonWhoseMenuClosedElsewhereIsNoLongerHighlighted)
{
    QAction action(QStringLiteral("Reports"));
    QMenu menu;
    menu.addAction(QStringLiteral("Ancestors"));
    action.setMenu(&menu);
    tuvo::TRibbonButton button(&action);
    button.resize(button.sizeHint());
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QTest::mouseMove(&button, button.rect().center());
    EXPECT_TRUE(button.isHot());
    // The menu took the pointer's leaving with it: the button still thinks it is under it.
    QCursor::setPos(button.mapToGlobal(QPoint(button.width() + 300, button.height() + 300)));
    // Moving the pointer may deliver a leave event that clears this attribute. Setting it again
    // recreates the state in question: Qt says under the mouse, the real pointer is 300 pixels
    // away. isHot must not go by the attribute alone.
    button.setAttribute(Qt::WA_UnderMouse, true);
    EXPECT_FALSE(button.isHot());
}

// Here the pointer stays where it is and the active window changes. The opened window is declared
// first, so it outlives the action whose handler refers to it.
TEST(RibbonButton, AButtonIsNoLongerHighlightedOnceTheWindowItOpenedIsInFront)
{
    QWidget opened;
    opened.resize(200, 120);
    QAction action(QStringLiteral("Sources"));
    QObject::connect(&action, &QAction::triggered, [&] {
        opened.show();
        opened.activateWindow();
    });
    QWidget main;
    auto* button = new tuvo::TRibbonButton(&action, &main);
    button->resize(button->sizeHint());
    main.resize(300, 100);
    main.show();
    main.activateWindow();
    // Activation is up to the window system and comes later, so the test waits for it instead of
    // checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }));
    QTest::mouseMove(button, button->rect().center());
    EXPECT_TRUE(button->isHot());

    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &opened; }));
    // The pointer never left the button as far as it knows, yet the new window is in front.
    EXPECT_FALSE(button->isHot());

    // Back in the main window with the pointer still there, the button is hot again.
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }));
    QTest::mouseMove(button, button->rect().center());
    EXPECT_TRUE(button->isHot());
}

TEST(RibbonButton, LargeCaptionsBreakAtTheMiddleBlank)
{
    const QFontMetrics metrics(QApplication::font());
    // The caption has 22 characters, so its middle is at 11. The blanks are at 4 and 14; 14 is
    // nearer, which puts two words on the first line. A caption without a blank stays one line.
    EXPECT_EQ(TRibbonButton::captionLines(QStringLiteral("Find Duplicate Persons"), metrics, 40),
              (QStringList{QStringLiteral("Find Duplicate"), QStringLiteral("Persons")}));
    EXPECT_EQ(TRibbonButton::captionLines(QStringLiteral("Map"), metrics, 40),
              QStringList{QStringLiteral("Map")});
}

// The button covers x 300 to 360 and y 40 to 106, which leaves 594 pixels below it and 40 above.
// In the last two checks, 622 + 300 would pass the bottom at 700, so the menu starts at 600 - 300
// = 300; and a menu 100 wide has to start at 1024 - 100 = 924.
TEST(RibbonButton, DropDownMenusNeverOpenOverTheButton)
{
    const QRect screen(0, 0, 1024, 700);
    const QRect button(300, 40, 60, 66); // a large button on the ribbon
    struct Case {
        QSize menu;
        QPoint expected;
    };
    // Worked out: 106 + 300 = 406 fits below. A height of 640 fits neither below nor above, but
    // beside the button it ends at 680. A height of 700 fits only from y 0. With a width of 800
    // the right side would end at 1160, so the left is taken: 300 - 800 = -500.
    const Case cases[] = {
        {{200, 300}, {300, 106}}, // room below
        {{200, 640}, {360, 40}},  // taller than the room below and above: beside it
        {{200, 700}, {360, 0}},   // as tall as the screen: beside it, from the top
        {{800, 640}, {-500, 40}}, // no room on the right: on the left (the screen may clip it)
    };
    for (const Case& c : cases) {
        const QPoint at = TRibbonButton::menuPosition(button, c.menu, screen);
        EXPECT_EQ(at, c.expected) << c.menu.width() << "x" << c.menu.height();
        // The rule behind the cases: wherever the menu goes, it must not cover the button, or the
        // release of the opening click would land on an entry.
        EXPECT_FALSE(QRect(at, c.menu).intersects(button));
    }
    // Near the bottom of the screen: above.
    EXPECT_EQ(TRibbonButton::menuPosition(QRect(10, 600, 60, 22), {100, 300}, screen), QPoint(10, 300));
    // Near the right edge: moved left to stay on the screen.
    EXPECT_EQ(TRibbonButton::menuPosition(QRect(1000, 40, 20, 22), {100, 300}, screen), QPoint(924, 62));
}

TEST(RibbonButton, AClickOnlyOpensATallMenuAndTheReleaseChoosesNothing)
{
    QWidget window;
    QAction reports(QStringLiteral("Reports"));
    QMenu menu;
    QList<QAction*> entries;
    for (int i = 0; i < 40; ++i)
        entries << menu.addAction(QStringLiteral("Report %1").arg(i));
    reports.setMenu(&menu);
    auto* button = new TRibbonButton(&reports, &window);
    button->setLarge(true);
    button->move(200, 40);
    window.resize(600, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy chosen(&menu, &QMenu::triggered);
    // A default QRect is invalid, so the isValid check below also proves that the timer ran.
    QRect opened;
    // Must be set up before the press: the press returns after the menu has closed, so what
    // happens while it is open has to run from a timer inside it.
    QTimer::singleShot(0, &menu, [&] {
        opened = menu.geometry();
        // The release of the opening click, where the pointer still is.
        const QPoint pointer = button->mapToGlobal(button->rect().center());
        QTest::mouseRelease(&menu, Qt::LeftButton, {}, menu.mapFromGlobal(pointer));
        // Ends the menu, and with it the press that is waiting below.
        menu.close();
    });
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_TRUE(opened.isValid());
    EXPECT_FALSE(opened.contains(button->mapToGlobal(button->rect().center())));
    EXPECT_EQ(chosen.count(), 0);
    // The button got a press but no release, as that went to the menu, and still it must not stay
    // down.
    EXPECT_FALSE(button->isDown());
}

// Qt passes a context menu event that a widget ignores on to its parent. The window is set to emit
// a signal when asked, so the test sees whether the event got through; the ribbon has to accept it
// to stop it there.
TEST(Ribbon, HasNoContextMenu)
{
    RibbonFixtureWindow f;
    bool parentAsked = false;
    f.window.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&f.window, &QWidget::customContextMenuRequested, [&] { parentAsked = true; });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 40), f.ribbon->mapToGlobal(QPoint(5, 40)));
    QApplication::sendEvent(f.ribbon, &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_FALSE(parentAsked);
}

} // namespace
} // namespace tuvo
