/*
 * Drives the merge window through its buttons, list rows and keys, then compares the window, the
 * tree and the recorded messages. SetUp gives the tree a duplicate of Karl with a death, a partner
 * and a child of its own; formWith scripts the picker and chooses a pair, which fills ListChanges
 * with the planned steps. A test may then toggle rows and answer the question that ButtonMerge
 * raises. Two tests reach the window from context menus of other lists instead. The picker is
 * shared by the whole fixture and must be installed before a choose button is clicked.
 */
#include "editors/merge/MergeForm.h"

#include "controls/WexoListBox.h"
#include "editors/event/EventAttendeesPage.h"
#include "editors/person/RelativesPanels.h"
#include "tests/editors/PersonEditorFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/uicore/ScriptedPicker.h"
#include "tests/uicore/ScriptedQuestions.h"
#include "settings/ui/FormLanguage.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// The merge window of the editors' registry, with Karl Berger recorded a second time: the
// copy knows his death and a partnership with Berta, whom the first record does not know.
class MergeFormTest : public test::PersonEditorFixture {
protected:
    void SetUp() override
    {
        PersonEditorFixture::SetUp();
        installPersonPicker(&picker);
        copy = test::addPerson("Karl", "Berger", male);
        test::addEvent(copy, evBIRT, "1 AUG 1800");
        test::addEvent(copy, evDEAT, "3 MAR 1870", "Bern");
        berta = test::addPerson("Berta", "Huber", female);
        // The marriage gives this partnership an event row of its own, which the first test
        // expects right below the "add partner" row.
        second = test::addFamily(copy, berta);
        test::addEvent(second, evMARR, "1840", "Thun");
        lena = test::addPerson("Lena", "Berger", female);
        test::addChild(second, lena);
    }
    void TearDown() override
    {
        // The window goes first, while the picker it may ask is still installed. The picker is a
        // member of this fixture, so its address has to be withdrawn before the fixture is
        // destroyed.
        windows.close(TWindowKind::MergeForm);
        installPersonPicker(nullptr);
        PersonEditorFixture::TearDown();
    }

    TMergeForm* form()
    {
        // EXPECT is used because a failing ASSERT returns without a value, which a function
        // returning a pointer cannot do.
        auto* window = dynamic_cast<TMergeForm*>(windows.open(TWindowKind::MergeForm));
        EXPECT_TRUE(window && window->isVisible());
        return window;
    }
    // Chooses both persons with the window's own buttons.
    TMergeForm* formWith(TIndividual* keep, TIndividual* merge)
    {
        TMergeForm* window = form();
        // The answers are taken in order, the first click getting the person to keep and the
        // second the one to merge, so both must be set before the clicks.
        picker.singles = {keep, merge};
        QTest::mouseClick(window->ButtonChooseKeep, Qt::LeftButton);
        QTest::mouseClick(window->ButtonChooseMerge, Qt::LeftButton);
        return window;
    }
    // Compares only the beginning, so callers can leave out how a row's text goes on. The first
    // match wins; -1 means that no row fits.
    static int rowOf(const TMergeForm* window, const QString& start)
    {
        for (int i = 0; i < window->ListChanges->count(); ++i)
            if (window->ListChanges->item(i)->text().startsWith(start))
                return i;
        return -1;
    }
    // The row must exist: QListWidget::item gives null for a row outside the list, -1 included.
    static bool checked(const TMergeForm* window, int row)
    {
        return window->ListChanges->item(row)->checkState() == Qt::Checked;
    }
    // Toggles a row's check box from the keyboard, as a user does.
    static void toggle(TMergeForm* window, int row)
    {
        window->ListChanges->setFocus();
        // Space acts on the current row, so the row is made current before the key is sent.
        window->ListChanges->setCurrentRow(row);
        QTest::keyClick(window->ListChanges->viewport(), Qt::Key_Space);
    }
    // Opens a list's context menu and clicks the entry with that text.
    static void clickMenuEntry(QListWidget* list, QMenu* menu, int row, const QString& entry)
    {
        // A failing ASSERT in here leaves only this helper; the calling test goes on and meets the
        // missing result in its own checks.
        list->setCurrentRow(row);
        // The signal carries a position in the viewport's coordinates, which is what
        // visualItemRect yields. The handler has to show the menu without waiting for a choice,
        // since the click on the entry comes from the lines below.
        emit list->customContextMenuRequested(list->visualItemRect(list->item(row)).center());
        ASSERT_TRUE(menu->isVisible());
        QAction* action = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == entry)
                action = a;
        // A click on a hidden or disabled entry would have no effect, so that case is reported
        // here rather than as a puzzling failure later.
        ASSERT_TRUE(action && action->isVisible() && action->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }

    test::ScriptedPicker picker;
    TIndividual* copy = nullptr;
    TIndividual* berta = nullptr;
    TIndividual* lena = nullptr;
    TFamily* second = nullptr;
};

TEST_F(MergeFormTest, ChosenPairListsThePlanAndMergesWhatStaysChecked)
{
    TMergeForm* window = formWith(karl, copy);
    EXPECT_EQ(window->keepindi(), karl);
    EXPECT_EQ(window->mergeindi(), copy);
    ASSERT_EQ(picker.calls.size(), 2u);
    EXPECT_EQ(picker.calls[0].title, "Person");
    const int partner = rowOf(window, "add partner: Huber, Berta");
    const int child = rowOf(window, "add a child: Berger, Lena");
    ASSERT_GE(partner, 0);
    // The partnership's event row stands between the two: with the partner at row 2, the event is
    // row 3 and the child row 4 or later.
    ASSERT_GT(child, partner + 1);
    EXPECT_TRUE(window->ListChanges->item(partner + 1)->text().startsWith("-  add event: "));
    EXPECT_TRUE(window->ButtonMerge->isEnabled());

    // Unchecking "add partner" unchecks the rows of that partnership, not the child.
    toggle(window, partner);
    EXPECT_FALSE(checked(window, partner));
    EXPECT_FALSE(checked(window, partner + 1));
    EXPECT_TRUE(checked(window, child));

    // Another window comes to the front and the merge window back: the plan is made again
    // and the unchecked rows stay unchecked.
    editor(paul);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The rows are looked up again by text, because the positions found earlier belong to the plan
    // before it was rebuilt.
    EXPECT_FALSE(checked(window, rowOf(window, "add partner: Huber, Berta")));
    EXPECT_TRUE(checked(window, rowOf(window, "add a child: Berger, Lena")));

    test::ScriptedQuestions questions;
    // The answer must be ready before the click, as the question is asked while the click is being
    // handled.
    questions.answers = {true};
    QTest::mouseClick(window->ButtonMerge, Qt::LeftButton);
    ASSERT_EQ(questions.asked.size(), 1);
    EXPECT_TRUE(questions.asked[0].contains("Merge these records ?"));
    // From here on copy serves only as an address to search for; the record behind it has been
    // merged away.
    EXPECT_EQ(FAMtree->INDIviduals->IndexOf(copy), -1);
    EXPECT_EQ(window->keepindi(), karl);
    EXPECT_EQ(window->mergeindi(), nullptr);
    EXPECT_EQ(window->LabelMerge->text(), "-");
    EXPECT_FALSE(window->ButtonMerge->isEnabled());
    EXPECT_EQ(window->ListChanges->count(), 0);
    // Berta and Lena keep their partnership; the death arrived; the report says so.
    EXPECT_EQ(lena->ChildOfFamilies.Items(0), second);
    EXPECT_EQ(second->Wife, berta);
    // The unchecked partner row kept Karl out of this partnership and the copy that held the place
    // is gone, so the place is empty.
    EXPECT_EQ(second->Husband, nullptr);
    EXPECT_NE(karl->FindPrimary(evDEAT), nullptr);
    ASSERT_FALSE(ui->boxes.empty());
    EXPECT_TRUE(ui->boxes.back().text.startsWith("What stayed behind:"));
    EXPECT_TRUE(ui->boxes.back().text.contains("Not carried out: add partner: Huber, Berta"));
    EXPECT_TRUE(ui->boxes.back().text.contains("The partnership"));
    ASSERT_EQ(mainWindow.deletions.size(), 1u);
    EXPECT_EQ(mainWindow.deletions[0].second, karl);
    EXPECT_EQ(test::treeLinkProblems(*FAMtree), QStringList());
}

TEST_F(MergeFormTest, NoAnswerMergesNothing)
{
    TMergeForm* window = formWith(karl, copy);
    test::ScriptedQuestions questions;
    questions.answers = {false};
    QTest::mouseClick(window->ButtonMerge, Qt::LeftButton);
    EXPECT_EQ(questions.asked.size(), 1);
    EXPECT_NE(FAMtree->INDIviduals->IndexOf(copy), -1);
    // Declining leaves the chosen pair in the window, so the user can change the rows and try
    // again.
    EXPECT_EQ(window->mergeindi(), copy);
}

TEST_F(MergeFormTest, PartnersAndRelativesAreRefusedWithAReason)
{
    struct Case {
        const char* name;
        TIndividual* keep;
        TIndividual* merge;
        QString reason;
    };
    // The pairs rely on the base fixture's family, in which Anna is Karl's partner and Paul his
    // son.
    const std::vector<Case> cases = {
        {"partners", karl, anna, "Partners cannot be merged."},
        {"father and son", karl, paul, "A person cannot be merged with an ancestor or descendant."},
        {"the same person", karl, karl, "A person cannot be merged with itself."},
    };
    // Nothing closes the window between the cases, so each pair also has to replace the reason
    // shown for the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMergeForm* window = formWith(c.keep, c.merge);
        EXPECT_FALSE(window->ButtonMerge->isEnabled());
        EXPECT_EQ(window->ListChanges->count(), 0);
        EXPECT_TRUE(window->LabelRefusal->isVisible());
        EXPECT_EQ(window->LabelRefusal->text(), c.reason);
    }
}

TEST_F(MergeFormTest, CancelAndEscapeCloseTheWindow)
{
    for (const bool byKey : {false, true}) {
        TMergeForm* window = formWith(karl, copy);
        if (byKey) {
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            // The key goes to a button inside the window, so Escape must work while a child has
            // the focus.
            QTest::keyClick(window->ButtonMerge, Qt::Key_Escape);
        }
        else
            QTest::mouseClick(window->ButtonCancel, Qt::LeftButton);
        // Closing leaves the deletion to a posted event. No event loop runs here, so it is
        // delivered by hand before the registry is asked for the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(windows.window(TWindowKind::MergeForm), nullptr) << (byKey ? "Escape" : "Cancel");
        EXPECT_NE(FAMtree->INDIviduals->IndexOf(copy), -1);
    }
}

TEST_F(MergeFormTest, MarksOfThePersonEditorReachTheWindow)
{
    TIndiForm* indi = editor(karl);
    clickMenuEntry(indi->Partners->Marriages, indi->Partners->MenuEditMarriages, 0,
                   getLNG(4245)); // the partner, left side
    clickMenuEntry(indi->Children->Children, indi->Children->MenuEditChildren, 0,
                   getLNG(4256)); // the child, right side
    // The test does not open the merge window itself; the menu entries must have done so, and the
    // second mark must land in the same window as the first.
    auto* window = dynamic_cast<TMergeForm*>(windows.window(TWindowKind::MergeForm));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->keepindi(), anna);
    EXPECT_EQ(window->mergeindi(), paul);
    EXPECT_TRUE(window->LabelKeep->text().contains("Berger"));
}

TEST_F(MergeFormTest, MarksOfTheAttendeeListReachTheWindow)
{
    TEvent* birth = karl->FindPrimary(evBIRT);
    birth->AddAttendant(copy, karl, wiGodParent);
    TEventAttendeesPage page;
    // The page stands alone here, so it gets the registry by hand; without it the menu entry could
    // not reach the merge window.
    page.setWindows(&windows);
    page.setEvent(birth, karl, "Birth of Karl Berger");
    page.BuildWitnesses();
    // The list needs a size and must be shown, so that the row has a real rectangle for the menu
    // position.
    page.resize(420, 220);
    page.show();
    // The entry's text is read from the action itself, which keeps the test independent of the
    // language.
    clickMenuEntry(page.Witnesses, page.PopupWitnesses, 0, page.MergeRightItem->text());
    auto* window = dynamic_cast<TMergeForm*>(windows.window(TWindowKind::MergeForm));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->mergeindi(), copy);
    // Only the right side was marked, so the person to keep is still open.
    EXPECT_EQ(window->keepindi(), nullptr);
}

TEST_F(MergeFormTest, TranslatedWithItsPlanAndScreenshots)
{
    TMergeForm* window = formWith(karl, copy);
    toggle(window, rowOf(window, "add partner"));
    // The window starts in English, as the row text above shows, so German first makes both turns
    // a real change of language.
    for (const TLanguages language : {lngGERMAN, lngENGLISH}) {
        setLanguage(language);
        SetFormLanguage(window);
        const bool german = language == lngGERMAN;
        EXPECT_EQ(window->windowTitle(), german ? "Doppelte Person zusammenführen" : "Merge duplicate person");
        EXPECT_EQ(window->ButtonMerge->text(), german ? "Zusammenführen!" : "Merge !");
        // The rows are made anew in the chosen language, so the partner is searched by its
        // translated text, and the user's unchecking has to survive that.
        const int partner = rowOf(window, german ? "Partner hinzufügen: Huber, Berta" : "add partner: Huber, Berta");
        ASSERT_GE(partner, 0);
        EXPECT_FALSE(checked(window, partner)); // still unchecked
        test::saveScreenshot(window->grab().toImage(), german ? "merge-window-de" : "merge-window-en");
    }
}

TEST_F(MergeFormTest, APersonsLinkOpensItsEditor)
{
    TMergeForm* window = formWith(karl, copy);
    // Emitting the signal takes the place of a click on the linked name; the request is then read
    // from the recording main window.
    emit window->LabelMerge->linkActivated(QStringLiteral("person"));
    ASSERT_EQ(mainWindow.shown.size(), 1u);
    EXPECT_EQ(mainWindow.shown[0], copy);
}

} // namespace
} // namespace tuvo
