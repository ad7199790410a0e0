#include "editors/event/EventAttendeesPage.h"

#include "controls/WexoListBox.h"
#include "controls/WexoSmartEdit.h"
#include "editors/event/EditWitnessForm.h"
#include "editors/PersonEditorLink.h"
#include "model/IndividualTexts.h"
#include "settings/Language.h"
#include "settings/ui/WindowPlacement.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/ScriptedPicker.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/WindowRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace tuvo {
namespace {

// The variable exists only so that its initialiser runs at program start and registers FreeFamTree
// as a reset.
const bool attendeesTreeReset = test::addGlobalReset(&FreeFamTree);

// The person editor as the page sees it: what it was asked to do, in order.
class RecordingPersonEditor final : public QWidget, public PersonEditorLink {
public:
    // One list for the different requests, so that their order can be compared and not just their
    // number.
    QStringList calls;
    TIndividual* shown = nullptr;
    TIndividual* shownPerson() const override { return shown; }
    void writeBack() override { calls << "writeBack"; }
    void showPersonAgain() override { calls << "showAgain"; }
    void showPerson(TIndividual* person, TFamily*) override
    {
        shown = person;
        calls << "show";
    }
};

class EventAttendeesPageTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        NewFamTree();
        child = test::addPerson("Ben", "Smith", male);
        christening = test::addEvent(child, evCHR, "12 MAR 1850");
        aunt = test::addPerson("Anne", "Smith", female);
        test::addEvent(aunt, evBIRT, "1820");
        uncle = test::addPerson("Tom", "Smith", male);
        test::addEvent(uncle, evDEAT, "3 JAN 1849");
        // Building the persons changes the tree; clearing the mark here means that Touched reports
        // only what the test itself does.
        TreeUntouch();
        auto fake = std::make_unique<test::ScriptedUiServices>();
        // The raw pointer is taken before ownership moves into installUiServices, as fake is empty
        // afterwards.
        ui = fake.get();
        installUiServices(std::move(fake));
        installPersonPicker(&picker);
        // The registry creates the editor through this factory, and the lambda keeps a pointer to
        // it, which lets tests read its calls. It has to be set before open asks for the window.
        windows.setFactory(TWindowKind::IndiForm, [this] {
            editor = new RecordingPersonEditor;
            return editor;
        });
        windows.open(TWindowKind::IndiForm);
        page.setWindows(&windows);
        page.setEvent(christening, child, "Christening of Ben Smith");
        page.resize(420, 220);
    }
    void TearDown() override
    {
        // The picker is a member of the fixture, so the global pointer to it must be cleared
        // before the fixture is destroyed.
        installPersonPicker(nullptr);
        installUiServices(nullptr);
        windows.close(TWindowKind::IndiForm);
        TuvoTest::TearDown();
    }

    // Runs what opens the attendee dialog while act works on it; OK unless act closes it.
    static void withDialog(const std::function<void()>& open,
                           const std::function<void(TEditWitnessForm&)>& act)
    {
        bool seen = false;
        // Queued before open, since open blocks in the modal dialog until act or the click on OK
        // ends it. A failing ASSERT_NE leaves only this lambda, not the test; seen then stays
        // false and the check after open reports that no dialog was worked on.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TEditWitnessForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            seen = true;
            act(*form);
            if (form->isVisible())
                QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
        });
        open();
        EXPECT_TRUE(seen);
    }
    static QStringList items(const QComboBox& box)
    {
        QStringList list;
        for (int i = 0; i < box.count(); ++i)
            list << box.itemText(i);
        return list;
    }
    QStringList lines() const
    {
        QStringList list;
        for (int i = 0; i < page.Witnesses->count(); ++i)
            list << page.Witnesses->item(i)->text();
        return list;
    }
    // Compares the problem list with an empty one, so a failure prints the broken links
    // themselves.
    void expectLinksHold() const { EXPECT_EQ(test::treeLinkProblems(*FAMtree), QStringList()); }

    test::ScriptedUiServices* ui = nullptr;
    test::ScriptedPicker picker;
    WindowRegistry windows;
    RecordingPersonEditor* editor = nullptr;
    TEventAttendeesPage page;
    TIndividual *child = nullptr, *aunt = nullptr, *uncle = nullptr;
    TEvent* christening = nullptr;
};

TEST_F(EventAttendeesPageTest, TheOwnerIsRefused)
{
    // The picker returns the event's own person. The refusal comes after picking, as one message
    // box, and leaves neither an attendant nor a touched tree. No dialog is expected, so
    // withDialog is not used.
    picker.singles = {child};
    QTest::mouseClick(page.ButtonAddWitness, Qt::LeftButton);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, getLNG(5089));
    EXPECT_EQ(ui->boxes[0].caption, "Tuvo!");
    EXPECT_EQ(christening->AttendantsCount(), 0);
    EXPECT_FALSE(FAMtree->Touched());
    ASSERT_EQ(picker.calls.size(), 1u);
    EXPECT_EQ(picker.calls[0].title, "Witness of Christening of Ben Smith");
}

TEST_F(EventAttendeesPageTest, AddEditAndDeleteKeepRecordAndEntryTogether)
{
    // Add: the aunt as godmother, the default role at a christening.
    picker.singles = {aunt};
    withDialog([&] { QTest::mouseClick(page.ButtonAddWitness, Qt::LeftButton); },
               [](TEditWitnessForm& form) { EXPECT_EQ(form.EditFunc->currentText(), "Godmother"); });
    ASSERT_EQ(christening->AttendantsCount(), 1);
    // This pointer is read again after the edit further down, so editing has to change the record
    // in place and not replace it.
    const TWitnessRecord* w = christening->attendants()->Items(0);
    EXPECT_EQ(w->indi, aunt);
    EXPECT_EQ(w->code, wiGodParent);
    EXPECT_EQ(lines(), QStringList{"Godmother: " + getname(aunt)});
    EXPECT_TRUE(FAMtree->Touched());
    // The order matters: the editor first writes back what is typed in it and then shows the
    // person again. The other way round, the refresh would overwrite unsaved input.
    EXPECT_EQ(editor->calls, (QStringList{"writeBack", "showAgain"}));
    expectLinksHold();

    // Cancelling the dialog changes nothing.
    TreeUntouch();
    // The uncle is picked but the dialog is cancelled, so the count stays at 1 and the tree stays
    // untouched: nothing may be stored before OK.
    picker.singles = {uncle};
    withDialog([&] { QTest::mouseClick(page.ButtonAddWitness, Qt::LeftButton); },
               [](TEditWitnessForm& form) { QTest::mouseClick(form.ButtonCancel, Qt::LeftButton); });
    EXPECT_EQ(christening->AttendantsCount(), 1);
    EXPECT_FALSE(FAMtree->Touched());

    // Edit with the list's hot key: a role in words.
    page.Witnesses->setFocus();
    withDialog([&] { QTest::keyClick(page.Witnesses, Qt::Key_Return, Qt::ControlModifier); },
               [](TEditWitnessForm& form) {
                   // Index 0 is the role in free words. Choosing it reveals the text field, whose
                   // content then replaces the role name in the line: "Informant: " instead of
                   // "Godmother: ".
                   form.EditFunc->setCurrentIndex(0);
                   EXPECT_FALSE(form.EditType->isHidden());
                   form.EditType->setText("Informant");
               });
    EXPECT_EQ(w->code, wiOther);
    EXPECT_EQ(lines(), QStringList{"Informant: " + getname(aunt)});
    EXPECT_TRUE(FAMtree->Touched());

    // Delete with the list's hot key: record, entry and link go together, no question.
    TreeUntouch();
    const int auntEvents = aunt->EventCount();
    QTest::keyClick(page.Witnesses, Qt::Key_Delete);
    EXPECT_EQ(christening->AttendantsCount(), 0);
    // An attendance is also an entry among the attendee's own events, so deleting it must lower
    // the aunt's count by exactly one. A leftover entry would point to a record that is gone.
    EXPECT_EQ(aunt->EventCount(), auntEvents - 1);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_FALSE(page.ButtonDeleteWitness->isEnabled());
    expectLinksHold();
}

TEST_F(EventAttendeesPageTest, AnAttendeeNotAliveAtTheEventIsRed)
{
    // Both get the same code; the line says Godmother or Godfather according to the person's sex.
    // The attendants go straight into the event, and the setDateText calls below bring them into
    // the list.
    christening->AddAttendant(aunt, child, wiGodParent);
    christening->AddAttendant(uncle, child, wiGodParent);
    // The red mark is a flag stored with the list item under Qt::UserRole + 2. A line that is not
    // found counts as not red.
    const auto red = [&](const QString& line) {
        const auto found = page.Witnesses->findItems(line, Qt::MatchExactly);
        return !found.isEmpty() && found[0]->data(Qt::UserRole + 2).toBool();
    };
    // The aunt has only a birth (1820) and the uncle only a death (3 JAN 1849), so each can fail
    // on one side. In 1810 the aunt is not yet born, while the uncle, whose birth is unknown,
    // stays unmarked. A date that cannot be read marks nobody.
    const struct {
        const char* date;
        bool auntRed, uncleRed;
    } cases[] = {
        {"12 MAR 1850", false, true}, // the uncle died before
        {"1 JAN 1848", false, false},
        {"1810", true, false}, // before the aunt's birth
        {"not a date at all", false, false},
    };
    for (const auto& c : cases) {
        page.setDateText(c.date);
        EXPECT_EQ(red("Godmother: " + getname(aunt)), c.auntRed) << c.date;
        EXPECT_EQ(red("Godfather: " + getname(uncle)), c.uncleRed) << c.date;
    }
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        page.setDateText("12 MAR 1850");
        page.show();
        test::saveScreenshot(page.grab().toImage(), language == lngENGLISH ? "attendees-en" : "attendees-de");
    }
}

TEST_F(EventAttendeesPageTest, RolesFollowTheEventCode)
{
    // Index 0 is the role in words; a second item appears only where the event has a role of its
    // own, and a new attendee starts on it. A burial has none, so the box holds one item, is
    // disabled, and the text field shows from the start. Without a person, as at evCHRA, the role
    // takes the male form and the label reads "unknown".
    const struct {
        TEventCode code;
        TIndividual* attendee;
        QStringList roles;
        int chosen; // for a new attendee
    } cases[] = {
        {evCHR, aunt, {"other Function", "Godmother"}, 1},
        {evBAPM, uncle, {"other Function", "Godfather"}, 1},
        {evCHRA, nullptr, {"other Function", "Godfather"}, 1},
        {evMARR, uncle, {"other Function", "Marriage Witness"}, 1},
        {evBURI, aunt, {"other Function"}, 0},
    };
    for (const auto& c : cases) {
        TWitnessRecord w;
        w.indi = c.attendee;
        TEditWitnessForm form;
        form.setWitness(w, c.code, "Event");
        EXPECT_EQ(items(*form.EditFunc), c.roles) << int(c.code);
        EXPECT_EQ(form.EditFunc->currentIndex(), c.chosen) << int(c.code);
        EXPECT_EQ(form.EditFunc->isEnabled(), c.roles.size() > 1) << int(c.code);
        // The form is never shown in this loop, so isVisible would be false for the field in each
        // case. isHidden tells whether the field itself was hidden.
        EXPECT_EQ(form.EditType->isHidden(), c.chosen != 0) << int(c.code);
        EXPECT_EQ(form.LabelPerson->text(), c.attendee ? getname(c.attendee) : QString("unknown"));
    }
    // A role in words chooses the first item and shows its text.
    TWitnessRecord w;
    w.indi = aunt;
    w.code = wiOther;
    w.witnesstype = "Informant";
    TEditWitnessForm form;
    form.setWitness(w, evCHR, "Event");
    EXPECT_EQ(form.EditFunc->currentIndex(), 0);
    EXPECT_EQ(form.EditType->text(), "Informant");
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        // Called again after the language change so that the open form takes its texts in the new
        // language.
        form.setWitness(w, evCHR, "Christening of Ben Smith");
        form.show();
        test::saveScreenshot(form.grab().toImage(),
                             language == lngENGLISH ? "attendee-dialog-en" : "attendee-dialog-de");
    }
}

// The caption names the event and its person: the window is wide enough for the title bar
// to show it whole, in either language.
TEST_F(EventAttendeesPageTest, TheAttendeeDialogShowsItsCaptionWhole)
{
    TWitnessRecord w;
    w.indi = aunt;
    const struct {
        TLanguages language;
        const char* caption;
    } kCases[] = {
        {lngENGLISH, "Christening of Maximilian Alexander Friedrich Bernard-Hohenberg"},
        {lngGERMAN, "Taufe von Maximilian Alexander Friedrich Bernard-Hohenberg"},
        {lngENGLISH, "Birth of Ernst Anton Andreas Bernard"},
    };
    for (const auto& c : kCases) {
        setLanguage(c.language);
        TEditWitnessForm form;
        form.setWitness(w, evCHR, QString::fromUtf8(c.caption));
        form.show();
        // Two lower bounds: the width the title needs, which decides for long captions, and 360,
        // below which the dialog must not shrink even when the caption is short.
        EXPECT_GE(form.width(), widthForTitle(&form)) << c.caption;
        EXPECT_GE(form.width(), 360) << c.caption;
    }
}

TEST_F(EventAttendeesPageTest, ContextMenuShowsTheAttendeeAndHidesMergingWithoutAMergeWindow)
{
    christening->AddAttendant(aunt, child, wiGodParent);
    // AddAttendant changed the event behind the page's back, so the list has to be rebuilt before
    // a row can be found.
    page.BuildWitnesses();
    page.show();
    const QPoint at = page.Witnesses->visualItemRect(page.Witnesses->item(0)).center();
    // Queued before the signal, so it runs whether the menu blocks in its own loop or returns at
    // once; in the second case the wait below gives the timer its turn. The menu is closed here
    // because an open one would hold up the test.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(page.PopupWitnesses->isVisible());
        // The fixture registers a factory for the person editor only and opens no merge window, so
        // there is nothing to send the attendee to.
        EXPECT_FALSE(page.MergeLeftItem->isVisible());
        page.GotoPersonItem->trigger();
        page.PopupWitnesses->close();
    });
    emit page.Witnesses->customContextMenuRequested(at);
    QTest::qWait(20);
    EXPECT_EQ(editor->shown, aunt);
}

} // namespace
} // namespace tuvo
