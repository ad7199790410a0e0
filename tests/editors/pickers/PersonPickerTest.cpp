/*
 * Drives the person picker both through TIndiSelect, which opens it modally and returns the chosen
 * persons, and by building TIndiNewOrSelectForm directly. For a modal call the test first queues
 * its clicks with onPicker, then makes the call, which returns once those clicks have closed the
 * window. A form built directly goes through Prepare, show and, where the list matters,
 * FillListBox before rows are read. Questions the picker asks end up in PickerUi, which answers
 * from queues set by the test and notes the question numbers. The fixture supplies a fresh Smith
 * family of six persons.
 */
#include "editors/pickers/IndiNewOrSelectForm.h"

#include "chartwindow/condition/ConditionCodeEdit.h"
#include "chartwindow/condition/ConditionEditorFrame.h"
#include "controls/WexoSmartEdit.h"
#include "model/IndividualTexts.h"
#include "settings/Language.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/Screenshots.h"
#include "uicore/UiServices.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace tuvo::test {
namespace {

// Answers the picker's questions and records which were asked.
class PickerUi final : public UiServices {
public:
    // Questions from confirm and inputText share this one list in the order they came. It keeps
    // growing until a test clears it.
    std::vector<int> asked;
    std::deque<bool> answers; // yes when empty
    std::deque<QString> inputs;
    // Answers are used up from the front, so {false, true} means No to the first question and Yes
    // to the second. After that the default Yes applies again.
    bool confirm(int id, bool*) override
    {
        asked.push_back(id);
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Without a prepared input this acts like a cancelled prompt: it returns false and leaves
    // value untouched.
    bool inputText(int id, QString& value) override
    {
        asked.push_back(id);
        if (inputs.empty())
            return false;
        value = inputs.front();
        inputs.pop_front();
        return true;
    }
};

class PersonPickerTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        NewFamTree();
        s = buildSmithFamily();
        auto services = std::make_unique<PickerUi>();
        // The plain pointer has to be taken before the move, since services is empty afterwards.
        // Ownership goes to installUiServices; ui only borrows the object.
        ui = services.get();
        installUiServices(std::move(services));
    }
    void TearDown() override
    {
        // Takes the test's services out again; ui must not be used after this.
        installUiServices(nullptr);
        FreeFamTree();
        TuvoTest::TearDown();
    }

    // Runs `act` on the picker once it shows modally and its list is filled.
    static void onPicker(std::function<void(TIndiNewOrSelectForm&)> act)
    {
        // The zero timer does not fire here but in the next event loop, which is the one the modal
        // picker runs. So onPicker has to be called before SelectIndi or SelectIndis; afterwards
        // would be too late, as those calls block until the window closes.
        QTimer::singleShot(0, [act = std::move(act)] {
            auto* form = qobject_cast<TIndiNewOrSelectForm*>(QApplication::activeModalWidget());
            // On failure this leaves the lambda only, not the test that queued it.
            ASSERT_TRUE(form);
            // The list is filled at once so that act can rely on its rows. In modeNew there is no
            // list to fill, and the call is left out.
            if (form->mode() != modeNew)
                form->FillListBox();
            act(*form);
            if (form->isVisible()) // a failed step must not leave the test waiting
                form->reject();
        });
    }
    static int rowOf(TIndiNewOrSelectForm& form, TIndividual* person) { return form.rows().IndexOfObject(person); }
    // Clicks a row as a user would. The row is scrolled into view first, because visualRect is in
    // viewport coordinates and a click outside the viewport would miss it. With the Control
    // modifier a click adds to the selection instead of replacing it.
    static void clickRow(TIndiNewOrSelectForm& form, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QListView* list = form.ListView1;
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(index).center());
    }

    SmithFamily s{};
    PickerUi* ui = nullptr;
    TIndiSelect picker;
};

TEST_F(PersonPickerTest, TheModesDecidePanelsMultipleChoiceAndDefaultButton)
{
    struct Case {
        TSelectMode mode;
        bool selectPanel, newPanel, multiple;
        // A pointer to the member, so that the table can name a button before a form exists. Null
        // means the case makes no claim about the default button.
        QPushButton* TIndiNewOrSelectForm::*defaultButton;
    } cases[] = {
        {modeBoth, true, true, false, nullptr},
        {modeNew, false, true, false, &TIndiNewOrSelectForm::CreateButton},
        {modeSelect, true, false, false, &TIndiNewOrSelectForm::SelectButton},
        {modeBothMulti, true, true, true, nullptr},
        {modeSelectMulti, true, false, true, &TIndiNewOrSelectForm::SelectButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        TIndiNewOrSelectForm form(c.mode);
        form.Prepare({}, genderDontCare, {}, {});
        form.show();
        EXPECT_EQ(form.SelectPanel->isVisible(), c.selectPanel);
        EXPECT_EQ(form.NewPanel->isVisible(), c.newPanel);
        EXPECT_EQ(form.MarkButton->isVisible(), c.multiple);
        EXPECT_EQ(form.ListView1->selectionMode() == QAbstractItemView::ExtendedSelection, c.multiple);
        if (c.defaultButton) {
            // Both buttons are compared, so the test also fails when the other one is a default
            // button too.
            for (QPushButton* button : {form.SelectButton, form.CreateButton})
                EXPECT_EQ(button->isDefault(), button == form.*c.defaultButton);
        }
        if (c.mode == modeNew) {
            EXPECT_EQ(form.rows().count(), 0) << "the list is never filled";
        }
        form.reject();
    }
}

TEST_F(PersonPickerTest, SelectIndiReturnsTheChosenPersonAndNobodyOnCancelOrEscape)
{
    onPicker([&](TIndiNewOrSelectForm& form) {
        EXPECT_EQ(form.selectedRowPersons(), TPickedPersons{s.tom}) << "the preset person is preselected";
        // Lucy replaces the preselected Tom, which shows that the click decides the result and not
        // the preset.
        clickRow(form, rowOf(form, s.lucy));
        QTest::mouseClick(form.SelectButton, Qt::LeftButton);
    });
    EXPECT_EQ(picker.SelectIndi(modeSelect, QStringLiteral("Father"), genderMale, s.tom, {}, {}), s.lucy);

    onPicker([&](TIndiNewOrSelectForm& form) { QTest::mouseClick(form.CancelButton, Qt::LeftButton); });
    // Tom was preset and is still selected when Cancel is clicked, yet the result must be null and
    // not the preset person.
    EXPECT_EQ(picker.SelectIndi(modeSelect, {}, genderDontCare, s.tom, {}, {}), nullptr);

    onPicker([&](TIndiNewOrSelectForm& form) {
        clickRow(form, 0);
        // The key goes to the list, which has a chosen row by now; Escape must still close the
        // window and drop that choice.
        QTest::keyClick(form.ListView1, Qt::Key_Escape);
    });
    EXPECT_EQ(picker.SelectIndi(modeBoth, {}, genderDontCare, nullptr, {}, {}), nullptr);

    // A preset condition narrows the list.
    onPicker([&](TIndiNewOrSelectForm& form) {
        // One Brown and one Miller match out of six persons. The rows are sorted by surname, so
        // row 1 is Lucy Miller.
        EXPECT_EQ(form.rows().count(), 2);
        clickRow(form, 1);
        QTest::mouseClick(form.SelectButton, Qt::LeftButton);
    });
    EXPECT_EQ(picker.SelectIndi(modeSelect, {}, genderDontCare, nullptr, {},
                                QStringLiteral("OR(LASTNAME = \"Brown\", LASTNAME = \"Miller\")")),
              s.lucy);
}

TEST_F(PersonPickerTest, SelectIndisReturnsEveryChosenPersonInRowOrder)
{
    const TPickedPersons preset{s.tom, s.mary};
    onPicker([&](TIndiNewOrSelectForm& form) {
        EXPECT_TRUE(form.multiSelect());
        // The preset names Tom before Mary, but the selection is read in row order, where Mary
        // comes first.
        EXPECT_EQ(form.selectedRowPersons(), (TPickedPersons{s.mary, s.tom}));
        EXPECT_EQ(form.CountLabel->text(), QStringLiteral("2 / 6"));
        // Control keeps the two preset persons chosen, so the count goes from 2 to 3. Anne is
        // chosen last and still comes back between Mary and Tom.
        clickRow(form, rowOf(form, s.anne), Qt::ControlModifier);
        EXPECT_EQ(form.CountLabel->text(), QStringLiteral("3 / 6"));
        QTest::mouseClick(form.SelectButton, Qt::LeftButton);
    });
    EXPECT_EQ(picker.SelectIndis(modeSelect, {}, genderDontCare, &preset, {}), (TPickedPersons{s.mary, s.anne, s.tom}));

    // This time Escape goes to the window itself, and the preset persons must not come back as a
    // result.
    onPicker([&](TIndiNewOrSelectForm& form) { QTest::keyClick(&form, Qt::Key_Escape); });
    EXPECT_TRUE(picker.SelectIndis(modeBoth, {}, genderDontCare, &preset, {}).empty());
}

TEST_F(PersonPickerTest, TypingInTheListGoesToTheFirstMatchingName)
{
    TIndiNewOrSelectForm form(modeSelect);
    form.Prepare({}, genderDontCare, {}, {});
    form.show();
    form.FillListBox();
    form.ListView1->setFocus();
    // The keys add up to one search text, compared without regard to case with names written
    // surname first, so "smith, t" ends at Tom Smith.
    QTest::keyClicks(form.ListView1, QStringLiteral("smith, t"));
    EXPECT_EQ(form.selectedRowPersons(), TPickedPersons{s.tom});
    // Waits a little longer than the interval in which keys belong together. Without the pause the
    // "m" would be appended to "smith, t" instead of starting a new search that finds Miller.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(form.ListView1, QStringLiteral("m"));
    EXPECT_EQ(form.selectedRowPersons(), TPickedPersons{s.lucy});
}

// Coming back to the picker, the row the keyboard stands on is chosen, unless rows are
// chosen already; hovering a row shows the person's information text.
TEST_F(PersonPickerTest, ActivationChoosesTheFocusedRowAndHoverShowsTheInfoText)
{
    TIndiNewOrSelectForm form(modeSelectMulti);
    form.Prepare({}, genderDontCare, {}, {});
    form.show();
    form.FillListBox();
    QItemSelectionModel* selection = form.ListView1->selectionModel();
    // Another window has to become active first, as the form receives an activation only if it was
    // inactive before. Waiting for both changes keeps the checks from running too early.
    const auto activate = [&form] {
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    };

    selection->clearSelection();
    // NoUpdate moves the keyboard position to Anne without selecting her, so the selection is
    // empty until the window is activated.
    selection->setCurrentIndex(form.ListView1->model()->index(rowOf(form, s.anne), 0), QItemSelectionModel::NoUpdate);
    activate();
    EXPECT_EQ(form.selectedRowPersons(), TPickedPersons{s.anne});

    clickRow(form, rowOf(form, s.tom), Qt::ControlModifier);
    // Anne and Tom are chosen now, and the keyboard position moves to Lucy. A count of two after
    // the activation shows that she was not added.
    selection->setCurrentIndex(form.ListView1->model()->index(rowOf(form, s.lucy), 0), QItemSelectionModel::NoUpdate);
    activate();
    EXPECT_EQ(form.selectedRowPersons().size(), 2u);

    const QRect row = form.ListView1->visualRect(form.ListView1->model()->index(rowOf(form, s.tom), 0));
    // The event is built by hand and sent straight to the viewport, so the test need not wait for
    // the hover delay. It carries the position twice, in viewport and in screen coordinates.
    QHelpEvent hover(QEvent::ToolTip, row.center(), form.ListView1->viewport()->mapToGlobal(row.center()));
    QApplication::sendEvent(form.ListView1->viewport(), &hover);
    EXPECT_EQ(QToolTip::text(), InfoTip(s.tom));
}

TEST_F(PersonPickerTest, APersonWithoutANameGetsARowThatSaysSo)
{
    TIndividual* nameless = addPerson("", "", female);
    addEvent(nameless, evBIRT, "1901");
    TIndiNewOrSelectForm form(modeSelect);
    form.Prepare({}, genderDontCare, {}, {});
    form.show();
    form.FillListBox();
    const int row = rowOf(form, nameless);
    // The index and the click below need a real row, so the test ends here if the nameless person
    // was left out of the list.
    ASSERT_GE(row, 0);
    const QModelIndex index = form.ListView1->model()->index(row, 0);
    // The years follow the placeholder as they would follow a name; the end stays open because
    // only a birth was added.
    EXPECT_EQ(index.data(Qt::DisplayRole).toString(), QStringLiteral("(no name) (1901-)"));
    // Chosen by a click as any other row.
    clickRow(form, row);
    EXPECT_EQ(form.selectedRowPersons(), TPickedPersons{nameless});
    saveScreenshot(form.grab().toImage(), QStringLiteral("person-picker-no-name-en"));
}

// The list's one column is as wide as the list: enough persons for a vertical scroll bar
// bring no horizontal one, at any width the window is given, and each row still spans the
// visible width.
TEST_F(PersonPickerTest, TheListScrollsDownOnlyAndItsRowsFillItsWidth)
{
    // With the family's six this makes 86 rows, more than fit even the tallest window tried below.
    for (int i = 0; i < 80; ++i)
        addPerson(QStringLiteral("Given%1").arg(i), QStringLiteral("Surname"), i % 2 ? male : female);
    TIndiNewOrSelectForm form(modeSelect);
    form.Prepare({}, genderDontCare, {}, {});
    form.show();
    form.FillListBox();
    for (const QSize size : {QSize(550, 350), QSize(620, 520), QSize(1000, 700)}) {
        SCOPED_TRACE(size.width());
        form.resize(size);
        // The new size reaches the list through layout events; without handling them the
        // rectangles could still be those of the previous size.
        QApplication::processEvents();
        QListView* list = form.ListView1;
        EXPECT_TRUE(list->verticalScrollBar()->isVisible());
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        const QRect first = list->visualRect(list->model()->index(0, 0));
        // Two pixels of slack are allowed on the width, while the right edge may not pass the
        // viewport, or a part of the row would be out of sight.
        EXPECT_GE(first.width(), list->viewport()->width() - 2);
        EXPECT_LE(first.right(), list->viewport()->width());
    }
    saveScreenshot(form.grab().toImage(), QStringLiteral("person-picker-long-list-en"));
}

// The new person's surname field suggests the tree's surnames from the third character on,
// and only while there are fewer than twenty.
TEST_F(PersonPickerTest, TheSurnameFieldSuggestsTheTreesSurnames)
{
    test::addPerson(QStringLiteral("Ann"), QStringLiteral("Miller"), female);
    test::addPerson(QStringLiteral("Bob"), QStringLiteral("Milner"), male);
    // Differs from Miller in case only. Together with Lucy and Ann this surname occurs three
    // times, yet the suggestions must hold it once, in the spelling "Miller".
    test::addPerson(QStringLiteral("Cy"), QStringLiteral("MILLER"), male);
    const auto typeInto = [](const QString& text) {
        TIndiNewOrSelectForm form(modeNew);
        form.Prepare({}, genderDontCare, {}, {});
        form.show();
        form.Lastname->setFocus();
        QTest::keyClicks(form.Lastname, text);
        // The items and the text are returned by value, because the form is destroyed when the
        // lambda ends.
        return std::pair(form.Lastname->Items(), form.Lastname->text());
    };
    // Two characters are one short of the limit, so nothing is suggested although matching
    // surnames exist.
    EXPECT_EQ(typeInto(QStringLiteral("Mi")).first, QStringList());
    const auto [three, completed] = typeInto(QStringLiteral("mil"));
    EXPECT_EQ(three, QStringList({QStringLiteral("Miller"), QStringLiteral("Milner")}));
    // The suggestion completes the letters not typed; those typed stay as typed.
    EXPECT_EQ(completed, QStringLiteral("miller"));
    // Adds Miloa to Milot, twenty surnames that start with "Mil". With Miller and Milner that
    // makes 22, too many to suggest, so the typed text must stay without a completion.
    for (int i = 0; i < 20; ++i)
        test::addPerson(QStringLiteral("Dan"), QStringLiteral("Milo%1").arg(QChar(u'a' + i)), male);
    const auto [many, typed] = typeInto(QStringLiteral("Mil"));
    EXPECT_TRUE(many.isEmpty());
    EXPECT_EQ(typed, QStringLiteral("Mil"));
}

TEST_F(PersonPickerTest, CreateAsksAboutAnUnknownSexOnly)
{
    // The number of persons in the tree shows whether somebody was really created, whatever the
    // window returns.
    const int before = FAMtree->INDIviduals->count();
    // Unknown sex: the question comes; No keeps the window open and creates nobody.
    onPicker([&](TIndiNewOrSelectForm& form) {
        EXPECT_TRUE(form.UnknownButton->isChecked());
        EXPECT_EQ(form.Lastname->text(), QStringLiteral("Smith"));
        // The first click on "Create" is answered with No and the second with Yes, so one run of
        // the window covers both ways.
        ui->answers = {false, true};
        QTest::mouseClick(form.CreateButton, Qt::LeftButton);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(FAMtree->INDIviduals->count(), before);
        QTest::keyClicks(form.Firstname, QStringLiteral("Paul"));
        // In modeBoth no default button is expected at the start; once a name is typed for the new
        // person, "Create" must be the default.
        EXPECT_TRUE(form.CreateButton->isDefault());
        QTest::mouseClick(form.CreateButton, Qt::LeftButton);
    });
    TIndividual* paul = picker.SelectIndi(modeBoth, {}, genderDontCare, nullptr, QStringLiteral("Smith"), {});
    // Two entries mean that the question came again at the second click; the earlier No is not
    // remembered.
    EXPECT_EQ(ui->asked, (std::vector<int>{8512, 8512}));
    ASSERT_TRUE(paul);
    EXPECT_EQ(FAMtree->INDIviduals->count(), before + 1);
    EXPECT_EQ(getname(paul), QStringLiteral("Smith, Paul"));
    EXPECT_EQ(paul->getsex(), QStringLiteral("-"));
    EXPECT_TRUE(FAMtree->Touched());

    // Male: no question; empty names still give the new person.
    ui->asked.clear();
    onPicker([&](TIndiNewOrSelectForm& form) {
        EXPECT_TRUE(form.MaleButton->isChecked());
        QTest::mouseClick(form.CreateButton, Qt::LeftButton);
    });
    TIndividual* nameless = picker.SelectIndi(modeNew, {}, genderMale, nullptr, {}, {});
    EXPECT_TRUE(ui->asked.empty());
    ASSERT_TRUE(nameless);
    EXPECT_EQ(nameless->getsex(), QStringLiteral("M"));
    EXPECT_TRUE(nameless->GetLastName().isEmpty());
}

TEST_F(PersonPickerTest, TheMarkMenuSelectsBranchesAndListsEverybody)
{
    TIndiNewOrSelectForm form(modeSelectMulti);
    // The condition limits the list to the four Smiths at first, so that marking a branch can be
    // seen to widen it.
    form.Prepare({s.tom}, genderDontCare, {}, QStringLiteral("LASTNAME = \"Smith\""));
    form.show();
    form.FillListBox();
    EXPECT_EQ(form.rows().count(), 4);
    EXPECT_EQ(form.selectedRowPersons(), TPickedPersons{s.tom});

    // Queued before the click, because the click opens the menu and comes back only when the menu
    // is closed. The keys must therefore be sent from within the menu's own event loop.
    QTimer::singleShot(0, [&] {
        QTest::keyClick(form.MarkMenu, Qt::Key_Down);
        QTest::keyClick(form.MarkMenu, Qt::Key_Down);
        QTest::keyClick(form.MarkMenu, Qt::Key_Down); // "Descendants"
        saveScreenshot(form.grab().toImage(), QStringLiteral("person-picker-mark-en"));
        QTest::keyClick(form.MarkMenu, Qt::Key_Return);
    });
    QTest::mouseClick(form.MarkButton, Qt::LeftButton);
    // Marking replaces the condition by one that matches everybody, since a branch may hold
    // persons the old condition hid. The rows grow from four to six, and Lucy Miller can be
    // selected.
    EXPECT_EQ(form.ConditionEditor->codeText().trimmed(), QStringLiteral("NAMEMATCH(\"\")"));
    EXPECT_EQ(form.rows().count(), 6);
    EXPECT_EQ(form.selectedRowPersons(), (TPickedPersons{s.lucy, s.ben, s.tom}));

    // Of the six persons Lucy, Ben and Tom were chosen, so inverting leaves the other three.
    form.Mark(TIndiNewOrSelectForm::markInvert);
    EXPECT_EQ(form.selectedRowPersons(), (TPickedPersons{s.mary, s.anne, s.john}));
    ui->inputs = {QStringLiteral("BOSTON")};
    // Asks for a place through inputText and gets the text queued above. The matches are added to
    // the selection: the three stay and Tom joins them.
    form.Mark(TIndiNewOrSelectForm::markByLocation);
    EXPECT_EQ(form.selectedRowPersons(), (TPickedPersons{s.mary, s.anne, s.john, s.tom}));
    form.Mark(TIndiNewOrSelectForm::markAll);
    EXPECT_EQ(form.selectedRowPersons().size(), 6u);
}

TEST_F(PersonPickerTest, AConditionTypedRefillsTheListAfterAPause)
{
    TIndiNewOrSelectForm form(modeSelect);
    form.Prepare({}, genderDontCare, {}, {});
    form.show();
    form.FillListBox();
    EXPECT_EQ(form.rows().count(), 6);
    form.ConditionEditor->Code->setPlainText(QStringLiteral("LASTNAME = \"Smith\""));
    // Setting the text alone is not relied on; this call hands the typed code on to the editor's
    // tree.
    form.ConditionEditor->CodeToTree();
    // The refill comes only after a pause, so the count is polled while events keep running
    // instead of being read once.
    QTRY_COMPARE(form.rows().count(), 4);
}

TEST_F(PersonPickerTest, TheEmptySearchAreaLeavesTheRoomToTheList)
{
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        for (const TSelectMode mode : {modeSelect, modeBothMulti}) {
            TIndiNewOrSelectForm form(mode);
            form.Prepare({}, genderDontCare, {}, {});
            form.show();
            // The heights below are only meaningful after the window has been laid out and put on
            // the screen.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            form.FillListBox();
            TConditionEditorFrame* search = form.ConditionEditor;
            // As high as its empty condition needs, and the list has the most of the room.
            EXPECT_LE(search->height(), search->minimumSizeHint().height() + 8) << int(language) << mode;
            EXPECT_LE(search->height(), 140) << int(language) << mode;
            // The limits above bound the search area itself; this one makes sure that the room
            // saved really goes to the list.
            EXPECT_GE(form.ListView1->height(), 2 * search->height()) << int(language) << mode;
            // Every page's tab is in sight and opens its page at a click.
            QTabBar* tabs = search->AdvOfficePager2->tabBar();
            for (int page = 0; page < tabs->count(); ++page)
                EXPECT_LE(tabs->tabRect(page).right(), tabs->width()) << int(language) << mode;
            // A click at the middle of the tab proves that the tab can be reached, which setting
            // the page by code would not.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
            EXPECT_EQ(search->AdvOfficePager2->currentIndex(), 1);
            EXPECT_TRUE(search->DeleteQuery->isVisible()) << int(language) << mode;
            // Maps the button's lower edge into the coordinates of the search area. A button can
            // count as visible and still be cut off at the bottom, which the check before would
            // not notice.
            EXPECT_LE(search->DeleteQuery->mapTo(search, QPoint(0, search->DeleteQuery->height())).y(),
                      search->height())
                << int(language) << mode;
            // Goes back to the first page, so that the picture shows the window as it opens.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
            if (mode == modeSelect)
                saveScreenshot(form.grab().toImage(), language == lngENGLISH
                                                          ? QStringLiteral("person-picker-select-en")
                                                          : QStringLiteral("person-picker-select-de"));
        }
    }
}

TEST_F(PersonPickerTest, ScreenshotsInEnglishAndGerman)
{
    // The home person is set before a form is built, so both languages are pictured with the same
    // one.
    FAMtree->SetHomeIndividual(s.john);
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        // The language has to change before the forms are built, as the button texts compared
        // below are looked up in the current language.
        setLanguage(language);
        const QString suffix = language == lngGERMAN ? QStringLiteral("-de") : QStringLiteral("-en");
        TIndiNewOrSelectForm both(modeBothMulti);
        both.setWindowTitle(getLNG(5829));
        both.Prepare({s.tom}, genderFemale, QStringLiteral("Smi"), {});
        both.show();
        both.FillListBox();
        EXPECT_EQ(both.MarkButton->text(), getLNG(3014));
        EXPECT_EQ(both.CreateButton->text(), getLNG(3010));
        saveScreenshot(both.grab().toImage(), QStringLiteral("person-picker") + suffix);
        TIndiNewOrSelectForm create(modeNew);
        create.Prepare({}, genderMale, {}, {});
        create.show();
        saveScreenshot(create.grab().toImage(), QStringLiteral("person-picker-new") + suffix);
    }
}

} // namespace
} // namespace tuvo::test
