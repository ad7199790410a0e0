/*
 * Clicks, drags and types on the parents strip, the partner list, the child list and the status
 * button, then compares what they show with the family tree behind them. A host widget joins the
 * four: showing a person fills the strip and the partner list, and the selected partnership goes
 * on to the status and the child list. Message boxes, person picks and the chooser are answered
 * from a script that has to be ready before the triggering click, because a modal window holds
 * that click up. TreeUntouch() before a step and Touched() after it show whether the step marked
 * the tree as changed.
 */
#include "editors/person/RelativesPanels.h"

#include "controls/HtmlRows.h"
#include "controls/WexoListBox.h"
#include "editors/pickers/CoSelectForm.h"
#include "editors/PersonEditorLink.h"
#include "editors/person/RelativeLines.h"
#include "model/IndividualTexts.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "tests/model/LinkInvariants.h"
#include "tests/support/Screenshots.h"
#include "tests/uicore/ScriptedPicker.h"
#include "uicore/UiServices.h"
#include "uicore/WindowRegistry.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace tuvo::test {
namespace {

// Answers the questions and message boxes from a script (Yes when it is used up) and
// writes down which were asked.
class RelativesUi final : public UiServices {
public:
    std::vector<int> confirmed;
    QStringList messages;
    // Used from the front, one for each message box. Answers left over from one step would be
    // taken by the next box, so a test that sets them should expect exactly that many questions.
    std::deque<int> answers;
    // Agrees to every confirmation and leaves the bool it is handed unchanged; a test checks the
    // recorded ids to see what was asked.
    bool confirm(int id, bool*) override
    {
        confirmed.push_back(id);
        return true;
    }
    int messageBox(const QString& text, const QString&, int) override
    {
        messages << text;
        // The check comes before front() and pop_front(), which are undefined on an empty deque.
        if (answers.empty())
            return IDYES;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// The three panels and the status button, wired as the person editor wires them: a shown
// person fills them, the selected partnership fills the child list and the status.
class RelativesHost final : public QWidget, public PersonEditorLink {
public:
    // The widgets get the host as their Qt parent, which deletes them with it, so the plain
    // pointers are never deleted by hand. The host also passes itself as the PersonEditorLink
    // through which the panels ask for the shown person, a write back or a refresh.
    RelativesHost()
        : strip(new TParentsStrip(*this, this)), partners(new TPartnersPanel(*this, windows, this)),
          children(new TChildrenPanel(*this, windows, this)), status(new TMarriageStatusButton(this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(strip);
        layout->addWidget(partners);
        layout->addWidget(status);
        layout->addWidget(children);
        // The handler reads the person from the host and not from the signal, so the host's person
        // must be up to date before the partner list is filled. A null family goes through to both
        // receivers.
        QObject::connect(partners, &TPartnersPanel::partnershipChanged, this, [this](TFamily* family) {
            status->setFamily(family);
            children->setFamily(person, family, nullptr);
        });
        // Fills the partner list again with the same partnership kept, so that the colour of its
        // line follows the new status.
        QObject::connect(status, &TMarriageStatusButton::statusChanged, this,
                         [this] { partners->setPerson(person, partners->currentMarr()); });
        QObject::connect(strip, &TParentsStrip::showRelative, this,
                         [this](TIndividual* p, TFamily* f, TIndividual*) { showPerson(p, f); });
        // Unlike the other two panels, this one has its child argument recorded, so a test can see
        // which child should stay selected after the jump to the partner.
        QObject::connect(partners, &TPartnersPanel::showRelative, this,
                         [this](TIndividual* p, TFamily* f, TIndividual* child) {
                             showPerson(p, f);
                             shownChild = child;
                         });
        QObject::connect(children, &TChildrenPanel::showRelative, this,
                         [this](TIndividual* p, TFamily* f, TIndividual*) { showPerson(p, f); });
        partners->linkChildren(*children);
        setWindowTitle(QStringLiteral("Person"));
        resize(520, 560);
    }
    TIndividual* shownPerson() const override { return person; }
    void writeBack() override { ++writeBacks; }
    // Passes the current partnership along, as a refresh with null would leave the choice to the
    // partner list and could change the selection.
    void showPersonAgain() override { showPerson(person, partners->currentMarr()); }
    void showPerson(TIndividual* shown, TFamily* partnership) override
    {
        // Must come before the panels are filled: partners->setPerson() can lead to
        // partnershipChanged, whose handler hands this person to the child list. Set later, the
        // child list would get the person shown before.
        person = shown;
        strip->setPerson(shown);
        partners->setPerson(shown, partnership);
    }

    // Declared ahead of the panel pointers, so it is already built when the constructor's
    // initialiser list passes it to the partner and child panels.
    WindowRegistry windows;
    TIndividual* person = nullptr;
    int writeBacks = 0;
    TIndividual* shownChild = nullptr;
    TParentsStrip* strip;
    TPartnersPanel* partners;
    TChildrenPanel* children;
    TMarriageStatusButton* status;
};

// Opens a list's context menu at a line, as a right click does, and clicks an item.
void clickMenuItem(QListWidget* list, int row, QMenu* menu, QAction* item)
{
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    // Sent straight to the viewport, so the list has handled it when the call returns. The menu
    // has to stay open without waiting for a choice, since the next lines look at it and click
    // into it.
    QApplication::sendEvent(list->viewport(), &event);
    ASSERT_TRUE(menu->isVisible());
    // A click on a disabled item would do nothing and the test would fail later with a less clear
    // message. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(item->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// Clicks an item of a tool button's menu.
void clickButtonMenuItem(QToolButton* button, QAction* item)
{
    QMenu* menu = button->menu();
    ASSERT_NE(menu, nullptr);
    // Queued before the menu opens, because showMenu() does not return until the menu is closed.
    // The timer fires inside the menu's own event loop, and the click there closes it. With the
    // two steps swapped, the test would hang.
    QTimer::singleShot(0, menu, [menu, item] {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    });
    button->showMenu();
}

// Answers the chooser when it opens: ticks or selects the lines at `rows`, then OK.
void answerChooser(std::vector<int> rows, int* linesShown = nullptr)
{
    // Call this before the click that opens the chooser, as that click returns only when the
    // dialog is closed. The rows are copied into the timer's function, but linesShown is a plain
    // pointer, so its target must live until the dialog has been answered.
    QTimer::singleShot(0, [rows, linesShown] {
        auto* chooser = qobject_cast<TCoSelectForm*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        EXPECT_FALSE(chooser->ButtonOK->isEnabled());
        // The dialog has two lists and shows one of them: the plain list to select one line, the
        // other to tick several. The visible one decides how the rows are applied below; in the
        // plain list the last row given wins.
        QListWidget* list = chooser->WexoListBox1->isVisible()
                                ? static_cast<QListWidget*>(chooser->WexoListBox1)
                                : chooser->WexoCheckListBox1;
        // Read while the dialog is still open, so the caller can compare the number of lines after
        // its click has returned.
        if (linesShown)
            *linesShown = list->count();
        for (const int row : rows) {
            QListWidgetItem* item = list->item(row);
            if (list == chooser->WexoListBox1)
                list->setCurrentItem(item);
            else
                item->setCheckState(Qt::Checked);
        }
        EXPECT_TRUE(chooser->ButtonOK->isEnabled());
        saveScreenshot(chooser->grab().toImage(), QStringLiteral("co-select-form-%1").arg(list->count()));
        QTest::mouseClick(chooser->ButtonOK, Qt::LeftButton);
    });
}

class RelativesPanelsTest : public RelationTest {
protected:
    void SetUp() override
    {
        // The base sets up first, since the tree helpers and the panels rest on it. The services
        // and the picker are installed before the host is built, so they are in place for whatever
        // the panels ask.
        RelationTest::SetUp();
        setLanguage(lngENGLISH);
        auto services = std::make_unique<RelativesUi>();
        // Taken before the move, which leaves the unique_ptr empty. The test only looks through
        // this pointer and does not own the object.
        ui = services.get();
        installUiServices(std::move(services));
        installPersonPicker(&picker);
        host = std::make_unique<RelativesHost>();
        // isVisible() is true only for widgets whose window is shown, and several tests rely on
        // it.
        host->show();
    }
    void TearDown() override
    {
        // Runs against the order of SetUp(): the panels go while the picker and the services are
        // still installed, and the base comes last. The language is set back because some tests
        // switch to German.
        host.reset();
        installPersonPicker(nullptr);
        installUiServices(nullptr);
        setLanguage(lngENGLISH);
        RelationTest::TearDown();
    }
    QString html(THtmlRowLabel* label) const { return label->html(); }

    RelativesUi* ui = nullptr;
    ScriptedPicker picker;
    std::unique_ptr<RelativesHost> host;
};

// John has one partner, so a yes or no question settles the mother, where the next test's two
// partners need the chooser. On Yes, Paul joins the existing family of John and Mary instead of
// getting a new one.
TEST_F(RelativesPanelsTest, AFirstFatherWithOnePartnerBringsTheMotherOnYes)
{
    TIndividual* paul = addPerson("Paul", "Smith", male);
    TIndividual* john = addPerson("John", "Smith", male);
    TIndividual* mary = addPerson("Mary", "Brown", female);
    TFamily* couple = addFamily(john, mary);
    host->showPerson(paul, nullptr);
    EXPECT_TRUE(html(host->strip->FatherLabel).contains("unknown"));

    picker.singles = {john};
    ui->answers = {IDYES};
    QTest::mouseClick(host->strip->ButtonSelectFather, Qt::LeftButton);

    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0], "Do you also wish to link Mary Brown as mother?");
    EXPECT_EQ(paul->ChildOfFamilies.count(), 1);
    EXPECT_EQ(paul->ChildOfFamilies.Items(0), couple);
    EXPECT_TRUE(html(host->strip->FatherLabel).contains("John"));
    EXPECT_TRUE(html(host->strip->MotherLabel).contains("Mary"));
    EXPECT_EQ(html(host->strip->FatherRelation), "natural");
    // Asks for at least one write back, not an exact number, so the panel may ask for more.
    EXPECT_GE(host->writeBacks, 1);
    EXPECT_TRUE(picker.calls.at(0).title.startsWith("Select the father of Paul"));

    // One parent set: "more Parents" opens the list of sets.
    ASSERT_TRUE(host->strip->MoreParents->isVisible());
    // The list of sets and the button that opens it take turns: with one set the button shows and
    // the list is hidden, and a click swaps them.
    EXPECT_FALSE(host->strip->OtherParents->isVisible());
    QTest::mouseClick(host->strip->MoreParents, Qt::LeftButton);
    EXPECT_TRUE(host->strip->OtherParents->isVisible());
    EXPECT_FALSE(host->strip->MoreParents->isVisible());

    // The same father again reuses the family.
    picker.singles = {john};
    QTest::mouseClick(host->strip->ButtonSelectFather, Qt::LeftButton);
    // Both sides are counted: a new family would give Paul a second parent set, and a second link
    // to the same family would list him twice among its children.
    EXPECT_EQ(paul->ChildOfFamilies.count(), 1);
    EXPECT_EQ(couple->Children.count(), 1);
}

TEST_F(RelativesPanelsTest, SeveralPartnersOfTheFatherAreOfferedInTheChooser)
{
    TIndividual* paul = addPerson("Paul", "Smith", male);
    TIndividual* john = addPerson("John", "Smith", male);
    TIndividual* mary = addPerson("Mary", "Brown", female);
    TIndividual* jane = addPerson("Jane", "Grey", female);
    addFamily(john, mary);
    TFamily* second = addFamily(john, jane);
    host->showPerson(paul, nullptr);
    picker.singles = {john};
    // Rows count from 0, so 1 is the second line. It must stand for the family with Jane, which
    // the last line of the test checks.
    answerChooser({1});
    QTest::mouseClick(host->strip->ButtonSelectFather, Qt::LeftButton);
    EXPECT_EQ(paul->ChildOfFamilies.Items(0), second);
}

// The chooser of the other parent, in both languages: OK waits for a line the user selects,
// even when the list has the focus (and so a current line) already; a long name shows whole
// with the window as wide as it needs, and every line has its text as a tooltip.
TEST_F(RelativesPanelsTest, TheParentChooserShowsLongNamesWholeAndWaitsForAClickedLine)
{
    TIndividual* john = addPerson("John", "Smith", male);
    TIndividual* mary = addPerson("Mary", "Brown", female);
    TIndividual* maria =
        addPerson("Maria Theresia Josephine Walburga", "Hoffmann-Großmann von Hohenstein-Ernstthal", female);
    addFamily(john, mary);
    TFamily* second = addFamily(john, maria);
    for (TLanguages lng : {lngENGLISH, lngGERMAN}) {
        setLanguage(lng);
        const QString language = lng == lngGERMAN ? QStringLiteral("de") : QStringLiteral("en");
        // Each round needs a child without parents, as the one from the round before has been
        // linked to a family by then. With the same child, Items(0) would show the earlier choice.
        TIndividual* child = addPerson(lng == lngGERMAN ? "Peter" : "Paul", "Smith", male);
        host->showPerson(child, nullptr);
        picker.singles = {john};
        bool asked = false;
        // The captured references stay alive because the function runs inside the modal dialog,
        // while the mouse click further down has not returned yet.
        QTimer::singleShot(0, [&] {
            auto* chooser = qobject_cast<TCoSelectForm*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            asked = true;
            QListWidget* list = chooser->WexoListBox1;
            // The list taking the focus gives it a current line, selected or not.
            list->setFocus();
            // NoUpdate moves the current line without selecting it. That is the state in which OK
            // must stay disabled; a call without the flag would select the line too.
            list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
            EXPECT_FALSE(chooser->ButtonOK->isEnabled()) << qPrintable(language);
            for (int i = 0; i < list->count(); ++i) {
                QListWidgetItem* line = list->item(i);
                // The left edge of the line plus the width of its text must not pass the viewport.
                // With a left edge of 0 and a text of 400 pixels, the viewport has to be at least
                // 400 wide.
                EXPECT_LE(list->visualItemRect(line).left()
                              + list->fontMetrics().horizontalAdvance(line->text()),
                          list->viewport()->width())
                    << qPrintable(line->text());
                EXPECT_EQ(line->toolTip(), line->text());
            }
            // Compares the height the wrapped text needs at the label's present width with the
            // height it has, so a question cut off at the bottom fails.
            EXPECT_LE(chooser->Label1->heightForWidth(chooser->Label1->width()), chooser->Label1->height())
                << qPrintable(chooser->Label1->text());
            saveScreenshot(chooser->grab().toImage(), QStringLiteral("co-select-long-name-") + language);
            // A real click selects the line, unlike the change of the current row above, and so
            // enables OK.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(1)).center());
            EXPECT_TRUE(chooser->ButtonOK->isEnabled()) << qPrintable(language);
            QTest::mouseClick(chooser->ButtonOK, Qt::LeftButton);
        });
        QTest::mouseClick(host->strip->ButtonSelectFather, Qt::LeftButton);
        // Shows that the checks inside the timer's function ran against an open chooser. Without
        // it, a round in which no dialog came up would skip them unnoticed.
        EXPECT_TRUE(asked) << qPrintable(language);
        EXPECT_EQ(child->ChildOfFamilies.Items(0), second) << qPrintable(language);
    }
}

TEST_F(RelativesPanelsTest, TwoParentSetsShowTheSelectedOneAndMoveUpMakesItTheMain)
{
    SmithFamily s = buildSmithFamily();
    TIndividual* step = addPerson("Sam", "Step", male);
    // The second set has a stepfather and no mother, so the two sets differ in the father's name,
    // the relation and the mother's label.
    addChild(addFamily(step, nullptr), s.anne, csStep, csUnknown);
    host->showPerson(s.anne, nullptr);
    TWexoListBox* sets = host->strip->OtherParents;
    ASSERT_TRUE(sets->isVisible());
    ASSERT_EQ(sets->count(), 2);
    // With two sets the list is open from the start and the button is not needed, unlike with the
    // single set of the first test.
    EXPECT_FALSE(host->strip->MoreParents->isVisible());

    QTest::mouseClick(sets->viewport(), Qt::LeftButton, {}, sets->visualItemRect(sets->item(1)).center());
    EXPECT_TRUE(html(host->strip->FatherLabel).contains("Sam"));
    EXPECT_EQ(html(host->strip->FatherRelation), "stepfather");
    EXPECT_TRUE(html(host->strip->MotherLabel).contains("unknown"));

    TreeUntouch();
    // Row 1 moves to row 0. father() then returns the stepfather, so the first set counts as the
    // main one. The strip still shows Sam, as the moved set stays selected.
    clickMenuItem(sets, 1, host->strip->MenuOtherParents, host->strip->ParentsMoveUp);
    EXPECT_EQ(s.anne->father(), step);
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_TRUE(html(host->strip->FatherLabel).contains("Sam"));
}

TEST_F(RelativesPanelsTest, AnUncertainRelationIsColouredInTheStripAndTheParentsChildList)
{
    SmithFamily s = buildSmithFamily();
    host->showPerson(s.tom, nullptr);
    QMenu* menu = host->strip->FatherMenu;
    clickButtonMenuItem(host->strip->ButtonSelectFather, menu->actions().last()); // "uncertain"
    EXPECT_EQ(s.tom->getfatherrel(0), csUnsecured);
    // The strip carries the mark as a colour in its HTML, while the child list below carries it as
    // a flag in the line's data. Both have to follow the one relation set through the menu.
    EXPECT_TRUE(html(host->strip->FatherRelation).contains("#800000"));

    host->showPerson(s.john, s.parents);
    TWexoListBox* kids = host->children->Children;
    ASSERT_EQ(kids->count(), 2);
    // The test does not assume which of the two children stands first. With Tom in row 0 the other
    // is 1 - 0 = 1, with Tom in row 1 it is 1 - 1 = 0.
    const int tomAt = RelativeOf<TIndividual>(kids->item(0)) == s.tom ? 0 : 1;
    EXPECT_TRUE(kids->item(tomAt)->data(kRelativeRedRole).toBool());
    EXPECT_FALSE(kids->item(1 - tomAt)->data(kRelativeRedRole).toBool());
    // Hovering a line shows the child's hint.
    const QPoint over = kids->visualItemRect(kids->item(tomAt)).center();
    // Sending the help event by hand gives the tooltip at once, without a real mouse resting on
    // the line.
    QHelpEvent hover(QEvent::ToolTip, over, kids->viewport()->mapToGlobal(over));
    QApplication::sendEvent(kids->viewport(), &hover);
    EXPECT_EQ(QToolTip::text(), InfoTip(s.tom));
    EXPECT_EQ(host->children->NumChildren->text(), "2 Children");
}

TEST_F(RelativesPanelsTest, AddingAPartnerOffersTheChildrenOfSingleParentFamilies)
{
    const SingleMother m = buildSingleMother();
    TIndividual* mary = m.mary;
    TIndividual* john = m.john;
    TFamily* single = m.single;
    host->showPerson(mary, nullptr);

    picker.singles = {john};
    int offered = 0;
    // Ticks only the second of the two children offered. One child moves to the new couple and one
    // stays in the single parent family, so both counts below are 1.
    answerChooser({1}, &offered);
    QTest::mouseClick(host->partners->ButtonAddMarriage, Qt::LeftButton);
    EXPECT_EQ(offered, 2);

    TFamily* couple = host->partners->currentMarr();
    ASSERT_NE(couple, nullptr);
    EXPECT_EQ(couple->Husband, john);
    EXPECT_EQ(couple->Children.count(), 1);
    EXPECT_EQ(single->Children.count(), 1);
    EXPECT_EQ(host->children->Children->count(), 1);
    EXPECT_TRUE(FAMtree->Touched());
}

TEST_F(RelativesPanelsTest, RemovingAPartnerWhoSharesChildrenKeepsTheirFamily)
{
    SmithFamily s = buildSmithFamily();
    host->showPerson(s.tom, s.tomAndLucy);
    // Tom leaves the partnership after one confirmation. The family stays in the tree with Lucy as
    // wife, while Tom's own list is empty and the status button has nothing to act on.
    QTest::mouseClick(host->partners->ButtonDeleteMarriage, Qt::LeftButton);
    EXPECT_EQ(ui->confirmed, std::vector<int>{8505});
    EXPECT_TRUE(FAMtree->FAMilies->contains(s.tomAndLucy));
    EXPECT_EQ(s.tomAndLucy->Wife, s.lucy);
    EXPECT_EQ(host->partners->Marriages->count(), 0);
    EXPECT_FALSE(host->status->isEnabled());
}

TEST_F(RelativesPanelsTest, AnAncestorAsChildIsRefusedWithAMessage)
{
    SmithFamily s = buildSmithFamily();
    host->showPerson(s.tom, s.tomAndLucy);
    TreeUntouch();
    // Each inner list is one answer of the picker, so this is one pick with one person. John is
    // Tom's father, and as a child of Tom he would be his own ancestor.
    picker.multiples = {{s.john}};
    QTest::keyClick(host->children->Children, Qt::Key_Insert);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0], getLNG(30450));
    // The refusal has to come before anything is linked: the family keeps its one child, and John
    // gets no parent set.
    EXPECT_EQ(s.tomAndLucy->Children.count(), 1);
    EXPECT_EQ(s.john->ChildOfFamilies.count(), 0);

    // Lucy is a partner in this very family, which is a case of its own with a different message.
    // It goes through the button, where the first pick used the Insert key.
    picker.multiples = {{s.lucy}};
    QTest::mouseClick(host->children->ButtonAddChild, Qt::LeftButton);
    EXPECT_EQ(ui->messages.last(), getLNG(5095));
}

TEST_F(RelativesPanelsTest, AChildAddedWithoutPartnershipMakesOneAndMovesMarkTheTree)
{
    SmithFamily s = buildSmithFamily();
    TIndividual* solo = addPerson("Solo", "X", female);
    host->showPerson(solo, nullptr);
    picker.multiples = {{s.ben, s.anne}};
    QTest::mouseClick(host->children->ButtonAddChild, Qt::LeftButton);
    // The new family is read from the partner list, which shows that it was not only created but
    // also selected there. Solo is female and so stands as its wife.
    TFamily* made = host->partners->currentMarr();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Wife, solo);
    ASSERT_EQ(host->children->Children->count(), 2);
    EXPECT_TRUE(picker.calls.back().title.contains("unknown"));

    // Ben has no birth date, so the dates leave the order of the two open and the move stays.
    TreeUntouch();
    TWexoListBox* kids = host->children->Children;
    // Taken from the line before the move, since the test leaves open which of the two children
    // stands second. Afterwards the same person must still be the current one.
    TIndividual* second = RelativeOf<TIndividual>(kids->item(1));
    clickMenuItem(kids, 1, host->children->MenuEditChildren, host->children->MoveUpItem);
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_EQ(host->children->currentChild(), second);
}

TEST_F(RelativesPanelsTest, MovingPartnershipsOnlyWhereTheDatesLeaveTheOrderOpen)
{
    TIndividual* karl = addPerson("Karl", "Berger", male);
    TFamily* first = addFamily(karl, addPerson("Anna", "Ahorn", female));
    addEvent(first, evMARR, "1820");
    TFamily* second = addFamily(karl, addPerson("Berta", "Buche", female));
    addEvent(second, evMARR, "1830");
    TFamily* undated = addFamily(karl, addPerson("Clara", "Eiche", female));
    TFamily* alsoUndated = addFamily(karl, addPerson("Dora", "Linde", female));
    host->showPerson(karl, second);
    TreeUntouch();
    // A copy, not a reference, because the refused move is checked against the order as it was
    // before.
    const std::vector<TFamily*> saved(FAMtree->FAMilies->begin(), FAMtree->FAMilies->end());
    // Reads the list afresh at each call, so the result is what is shown at that moment, also
    // after the list has been filled again.
    const auto lines = [this] {
        std::vector<TFamily*> shown;
        for (int row = 0; row < host->partners->Marriages->count(); ++row)
            shown.push_back(RelativeOf<TFamily>(host->partners->Marriages->item(row)));
        return shown;
    };
    ASSERT_EQ(lines(), (std::vector<TFamily*>{first, second, undated, alsoUndated}));

    // The dates order the first two: the menu offers no move between them, and the command
    // changes nothing, not even the saved order.
    TWexoListBox* list = host->partners->Marriages;
    const QPoint at = list->visualItemRect(list->item(1)).center();
    // Sent by hand because clickMenuItem() insists on an enabled item, and here the item has to be
    // disabled.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &event);
    EXPECT_FALSE(host->partners->MoveUpItem->isEnabled());
    host->partners->MenuEditMarriages->hide();
    // Calls the command past the disabled menu item, so the refusal is tested in the command as
    // well. The current line is the one of 1830, and -1 would take it above the one of 1820.
    host->partners->moveMarriage(-1);
    EXPECT_EQ(lines(), (std::vector<TFamily*>{first, second, undated, alsoUndated}));
    EXPECT_EQ(std::vector<TFamily*>(FAMtree->FAMilies->begin(), FAMtree->FAMilies->end()), saved);
    EXPECT_FALSE(FAMtree->Touched());

    // Two undated partnerships: the move sticks and shows at once.
    clickMenuItem(list, 3, host->partners->MenuEditMarriages, host->partners->MoveUpItem);
    // Row 3 goes up by one to row 2, so the two undated partnerships change places and the dated
    // ones stay in front.
    EXPECT_EQ(lines(), (std::vector<TFamily*>{first, second, alsoUndated, undated}));
    EXPECT_EQ(host->partners->currentMarr(), alsoUndated);
}

// Drops a dragged line of `source` onto line `row` of `target` (past the end: -1).
void dropLine(QListWidget* source, QListWidget* target, int row)
{
    QMimeData data;
    // The data names only the list the line comes from, by its address written as a number. It
    // holds no row, so callers set the current row of the source first when a certain line is to
    // move.
    data.setData(TRelativeList::lineFormat(), QByteArray::number(quintptr(source)));
    // For -1 the point lies 4 pixels above the bottom edge, which is past the end only while the
    // lines do not fill the list.
    const QPoint at = row >= 0 ? target->visualItemRect(target->item(row)).center()
                               : QPoint(4, target->viewport()->height() - 4);
    // Enter, move and drop follow each other as in a real drag, but are sent directly, so no drag
    // loop has to run. All three point to the same data object, which lives until the function
    // ends.
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target->viewport(), &move);
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target->viewport(), &drop);
}

TEST_F(RelativesPanelsTest, MovingChildrenOnlyWhereTheDatesLeaveTheOrderOpen)
{
    TIndividual* father = addPerson("Karl", "Berger", male);
    TFamily* family = addFamily(father, nullptr);
    TIndividual* elder = addPerson("Elder", "Berger", male);
    addEvent(elder, evBIRT, "1820");
    TIndividual* younger = addPerson("Younger", "Berger", female);
    addEvent(younger, evBIRT, "1825");
    TIndividual* undated = addPerson("Undated", "Berger", male);
    for (TIndividual* kid : {elder, younger, undated})
        addChild(family, kid);
    host->showPerson(father, family);
    TreeUntouch();
    TWexoListBox* kids = host->children->Children;
    const auto lines = [kids] {
        std::vector<TIndividual*> shown;
        for (int row = 0; row < kids->count(); ++row)
            shown.push_back(RelativeOf<TIndividual>(kids->item(row)));
        return shown;
    };
    // Reads the family itself, where the other function reads the list, so a move that changes
    // only one of them is noticed.
    const auto saved = [family] {
        std::vector<TIndividual*> order;
        for (int i = 0; i < family->Children.count(); ++i)
            order.push_back(family->Children.Items(i));
        return order;
    };
    ASSERT_EQ(lines(), (std::vector<TIndividual*>{elder, younger, undated}));

    // The dates order the first two: the menu offers no move between them, and neither the
    // command nor a drag changes anything, not even the saved order.
    const QPoint at = kids->visualItemRect(kids->item(1)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, kids->viewport()->mapToGlobal(at));
    QApplication::sendEvent(kids->viewport(), &event);
    EXPECT_FALSE(host->children->MoveUpItem->isEnabled());
    // The same line may go down, because below it stands the undated child and no dates are there
    // to compare.
    EXPECT_TRUE(host->children->MoveDownItem->isEnabled());
    host->children->MenuEditChildren->hide();
    // Makes the elder child the dragged line. Dropped on row 1, the child of 1820 would come to
    // stand behind the one of 1825.
    kids->setCurrentRow(0);
    dropLine(kids, kids, 1);
    EXPECT_EQ(lines(), (std::vector<TIndividual*>{elder, younger, undated}));
    EXPECT_EQ(saved(), (std::vector<TIndividual*>{elder, younger, undated}));
    EXPECT_FALSE(FAMtree->Touched());

    // The undated child may stand anywhere: the move sticks and shows at once.
    clickMenuItem(kids, 2, host->children->MenuEditChildren, host->children->MoveUpItem);
    // Row 2 goes up to row 1. The undated child now stands between 1820 and 1825, and the two
    // dated ones keep their order.
    EXPECT_EQ(lines(), (std::vector<TIndividual*>{elder, undated, younger}));
    EXPECT_EQ(saved(), (std::vector<TIndividual*>{elder, undated, younger}));
    EXPECT_EQ(host->children->currentChild(), undated);
    EXPECT_TRUE(FAMtree->Touched());
}

TEST_F(RelativesPanelsTest, DraggingAChildStampsAndOnlyOwnLinesMove)
{
    TIndividual* father = addPerson("John", "Smith", male);
    TFamily* family = addFamily(father, nullptr);
    TIndividual* first = addPerson("First", "Smith", male);
    TIndividual* second = addPerson("Second", "Smith", male);
    TIndividual* third = addPerson("Third", "Smith", male);
    for (TIndividual* kid : {first, second, third})
        addChild(family, kid);
    host->showPerson(father, family);
    TWexoListBox* kids = host->children->Children;
    kids->setCurrentRow(0);
    // Set to 0 so that any new stamp can be told from the old one, whatever the time is.
    father->SetModification(0);
    dropLine(kids, kids, -1); // past the end: the last
    // First, Second, Third becomes Second, Third, First, so the dragged child has index 2 and is
    // still the current one.
    EXPECT_EQ(family->Children.Items(2), first);
    EXPECT_NE(father->Modification(), 0);
    EXPECT_EQ(host->children->currentChild(), first);

    // A line of another list moves nothing here; a child line on the partner list only
    // writes back.
    dropLine(host->partners->Marriages, kids, 0);
    EXPECT_EQ(family->Children.Items(0), second);
    // Only the difference counts, as the steps before may have asked for write backs too.
    const int writeBacks = host->writeBacks;
    dropLine(kids, host->partners->Marriages, 0);
    EXPECT_EQ(host->writeBacks, writeBacks + 1);
}

// A parent set dragged onto another line becomes the main parents; the person's partnerships
// are in date order afterwards, the tree is marked, and lines of another list are refused.
TEST_F(RelativesPanelsTest, DraggingAParentSetReordersTheParentsAndSortsThePartnerships)
{
    SmithFamily s = buildSmithFamily();
    TIndividual* step = addPerson("Sam", "Step", male);
    TFamily* stepSet = addFamily(step, nullptr);
    addChild(stepSet, s.anne, csStep, csUnknown);
    TFamily* later = addFamily(addPerson("Carl", "Late", male), s.anne);
    addEvent(later, evMARR, "1890");
    TFamily* earlier = addFamily(addPerson("Earl", "Early", male), s.anne);
    addEvent(earlier, evMARR, "1870");
    // The partnership of 1890 stands first because it was added first; adding the dates did not
    // sort the two.
    ASSERT_EQ(s.anne->GetMarriage(0), later);
    host->showPerson(s.anne, nullptr);
    TWexoListBox* sets = host->strip->OtherParents;
    ASSERT_EQ(sets->count(), 2);

    // A line of the partner list is no parent set.
    TreeUntouch();
    // Both sets have to stay where they are although a line is current here, since the data names
    // the partner list as the source.
    sets->setCurrentRow(0);
    dropLine(host->partners->Marriages, sets, 1);
    EXPECT_EQ(s.anne->ChildOfFamilies.Items(0), s.parents);
    EXPECT_FALSE(FAMtree->Touched());

    s.anne->Marriages().Exchange(0, 1); // out of date order, as an edited date leaves it
    dropLine(sets, sets, -1);           // past the end: the last
    // The dragged set was the main one. Moving it to the end leaves the stepfather's set at index
    // 0, and it is this set the strip shows afterwards, not the dragged one.
    EXPECT_EQ(s.anne->ChildOfFamilies.Items(0), stepSet);
    EXPECT_EQ(s.anne->ChildOfFamilies.Items(1), s.parents);
    EXPECT_EQ(s.anne->GetMarriage(0), earlier);
    EXPECT_EQ(s.anne->GetMarriage(1), later);
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_TRUE(html(host->strip->FatherLabel).contains("Sam"));
    EXPECT_EQ(sets->item(0)->text(), FamilyNames(stepSet));
    EXPECT_EQ(RelativeOf<TFamily>(host->partners->Marriages->item(0)), earlier);
}

TEST_F(RelativesPanelsTest, AFamilyDeletedByARemovalLeavesNoLineBehind)
{
    TIndividual* father = addPerson("John", "Smith", male);
    TFamily* alone = addFamily(father, nullptr);
    TIndividual* kid = addPerson("Kid", "Smith", male);
    addChild(alone, kid);
    host->showPerson(father, alone);
    host->partners->Marriages->setCurrentRow(0);
    RemoveChild(alone, kid); // deletes the family behind the panels' backs
    // Nobody has called showPerson() since the family was deleted, so the panels have to notice by
    // themselves that their line points to nothing.
    EXPECT_EQ(host->partners->currentMarr(), nullptr);
    EXPECT_EQ(host->children->Children->count(), 0);
    EXPECT_FALSE(host->status->isEnabled());
    QTest::keyClick(host->children->Children, Qt::Key_Insert); // no stale family is used
    host->showPerson(father, nullptr);
    EXPECT_EQ(host->partners->Marriages->count(), 0);
}

TEST_F(RelativesPanelsTest, TheStatusMenuSetsTheStatusAndColoursTheLine)
{
    SmithFamily s = buildSmithFamily();
    host->showPerson(s.tom, s.tomAndLucy);
    EXPECT_TRUE(host->status->isEnabled());
    EXPECT_EQ(host->status->text(), "unknown");
    TreeUntouch();
    // The last item of the menu is the uncertain status. Its change runs through statusChanged,
    // which fills the partner list again, and so the line gets its red flag without any further
    // call.
    clickButtonMenuItem(host->status, host->status->StatusMenu->actions().last());
    EXPECT_EQ(s.tomAndLucy->MarriageStatus, msUnsecured);
    EXPECT_EQ(host->status->text(), "uncertain");
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_TRUE(host->partners->Marriages->item(0)->data(kRelativeRedRole).toBool());
}

TEST_F(RelativesPanelsTest, GoingToRelativesShowsThemWithTheFamilySelected)
{
    SmithFamily s = buildSmithFamily();
    // No partnership is given, so the partner list picks one itself. It is the one with Lucy, as
    // the jump to her and back to this family shows.
    host->showPerson(s.tom, nullptr);
    QTest::mouseClick(host->partners->ButtonGotoMarried, Qt::LeftButton);
    EXPECT_EQ(host->person, s.lucy);
    EXPECT_EQ(host->shownChild, s.ben); // the selected child stays selected
    EXPECT_EQ(host->partners->currentMarr(), s.tomAndLucy);
    ASSERT_EQ(host->children->Children->count(), 1);
    // Ctrl+Return goes to the current child, here Ben, the only line in the list.
    QTest::keyClick(host->children->Children, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(host->person, s.ben);
    // From the child to its father by the name link.
    QTest::mouseClick(
        host->strip->FatherLabel, Qt::LeftButton, {},
        QPoint(host->strip->FatherLabel->linkLeft(QStringLiteral("#"), host->strip->FatherLabel->width()) + 2,
               host->strip->FatherLabel->height() / 2));
    // The click is aimed 2 pixels right of where the link starts and at half the label's height,
    // so it lands on the name and not beside it. The family passed along is the one Ben is a child
    // of.
    EXPECT_EQ(host->person, s.tom);
    EXPECT_EQ(host->partners->currentMarr(), s.tomAndLucy);
}

TEST_F(RelativesPanelsTest, ScreenshotsInEnglishAndGerman)
{
    SmithFamily s = buildSmithFamily();
    TIndividual* step = addPerson("Sam", "Step", male);
    // The second parent set and the uncertain child relation below bring the list of sets and a
    // red line into the pictures.
    addChild(addFamily(step, nullptr), s.tom, csStep, csUnknown);
    s.tomAndLucy->Children.Setfrel(0, csUnsecured);
    FAMtree->HomeIndividual = s.john;
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        // Changing the language leaves the fixed texts as they are, so each panel is told to fetch
        // them again. showPerson() then fills the lines anew in the new language.
        setLanguage(language);
        host->strip->retranslate();
        host->partners->retranslate();
        host->children->retranslate();
        host->status->retranslate();
        host->showPerson(s.tom, s.tomAndLucy);
        EXPECT_EQ(host->strip->MotherHeading->text(), getLNG(5001));
        // Lets waiting layout and paint events run first, so the picture does not show the sizes
        // of the language before.
        QApplication::processEvents();
        saveScreenshot(host->grab().toImage(),
                       QStringLiteral("relatives-panels-%1").arg(language == lngGERMAN ? "de" : "en"));
    }
}

} // namespace
} // namespace tuvo::test
