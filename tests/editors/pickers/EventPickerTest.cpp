/*
 * Checks the event picker on two levels: first the plain data behind it, then the window itself.
 * BuildEventChoices yields rows and targets, and EventKindsFor yields the kinds of event on offer;
 * both are called without a window. The window tests fill a form with SetIndividual, show it,
 * click its buttons and then read SelectedObjects. The fixture builds a fresh Smith family before
 * a test and frees it afterwards, so a test may add events to it.
 */
#include "editors/pickers/EventNewOrSelectForm.h"

#include "controls/WexoListBox.h"
#include "model/IndividualTexts.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/Screenshots.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class EventPickerTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        // LDSsupport is a global switch. The window test expects 36 and 11 kinds, which are the
        // counts without LDS, so it has to be off before a form is filled.
        LDSsupport = false;
        NewFamTree();
        s = buildSmithFamily();
        // Tom attends Anne's wedding, and has a partnership without partner.
        TEvent* wedding = addEvent(s.anne, evBAPM, "1853");
        // Neither this attendance nor the family below may show up in the picker: the expected
        // rows for Tom hold just his birth and his marriage to Lucy, and the targets stay at two.
        wedding->AddAttendant(s.tom, s.anne, wiGodParent);
        addFamily(s.tom, nullptr);
    }
    void TearDown() override
    {
        FreeFamTree();
        TuvoTest::TearDown();
    }
    // Flattens the rows so that they compare with a plain string list; the "# " prefix tells a
    // header from a selectable row.
    static QStringList rowTexts(const TEventChoices& choices)
    {
        QStringList texts;
        for (const TEventChoiceRow& row : choices.rows)
            texts << (row.header ? QStringLiteral("# ") : QString()) + row.text;
        return texts;
    }
    SmithFamily s{};
};

TEST_F(EventPickerTest, RowsHeadersAndFilter)
{
    const QString birth = GetDescription(s.tom->GetEvent(0));
    const QString marriage = GetDescription(s.tomAndLucy->GetEvent(0));
    // Persons and families pass this filter because the cast to TEvent gives null for them, so the
    // link rows survive and the event rows go.
    const TAllowFilter noEvents = [](TRecord* rec) { return dynamic_cast<TEvent*>(rec) == nullptr; };
    const TAllowFilter noTom = [&](TRecord* rec) { return rec != s.tom; };
    const TAllowFilter nothing = [](TRecord*) { return false; };
    struct Case {
        const char* what;
        bool justPerson, familyEvents;
        TAllowFilter filter;
        QStringList rows;
    } cases[] = {
        {"everything", true, true, {},
         {"# Tom Smith", "Link to Person Directly", birth, "# Tom Smith & Lucy Miller",
          "Link to Partnership Directly", marriage}},
        {"events only", false, true, {}, {"# Tom Smith", birth, "# Tom Smith & Lucy Miller", marriage}},
        {"no partnerships", true, false, {}, {"# Tom Smith", "Link to Person Directly", birth}},
        {"filter keeps the links", true, true, noEvents,
         {"# Tom Smith", "Link to Person Directly", "# Tom Smith & Lucy Miller", "Link to Partnership Directly"}},
        {"the person's link row goes", true, true, noTom,
         {"# Tom Smith", birth, "# Tom Smith & Lucy Miller", "Link to Partnership Directly", marriage}},
        {"nothing selectable", false, true, nothing, {}},
    };
    for (const Case& c : cases) {
        const TEventChoices choices = BuildEventChoices(s.tom, c.justPerson, c.familyEvents, c.filter);
        EXPECT_EQ(rowTexts(choices), c.rows) << c.what;
        // The targets follow familyEvents, not the filter: in the last case the rows are empty,
        // yet Tom and his partnership both remain as places for a new event.
        EXPECT_EQ(choices.targets.size(), c.familyEvents ? 2u : 1u) << c.what;
    }
    // A partnership without events and without the link rows loses its header.
    const TEventChoices lucy = BuildEventChoices(s.lucy, false, true, noEvents);
    EXPECT_TRUE(lucy.rows.empty());
}

TEST_F(EventPickerTest, KindsWithAndWithoutLds)
{
    struct Case {
        bool family, lds;
        std::size_t count;
        // These are samples; the count catches a kind too many or too few. With LDS the person's
        // kinds grow from 36 to 40, matching the four codes named in the second case, and the
        // family's from 11 to 12 with evSLGS.
        std::vector<TEventCode> among, notAmong;
    } cases[] = {
        {false, false, 36, {evEVEN, evCENS, evBIRT, evTITL}, {evMARR, evBAPL, evWITN}},
        {false, true, 40, {evBAPL, evCONL, evENDL, evSLGC}, {evSLGS}},
        {true, false, 11, {evEVEN, evCENS, evANUL, evMARS}, {evBIRT, evSLGS, evWITN}},
        {true, true, 12, {evSLGS}, {evBAPL}},
    };
    for (const Case& c : cases) {
        const std::vector<TEventKind> kinds = EventKindsFor(c.family, c.lds);
        EXPECT_EQ(kinds.size(), c.count);
        const auto has = [&](TEventCode code) {
            return std::any_of(kinds.begin(), kinds.end(), [&](const TEventKind& k) { return k.code == code; });
        };
        for (TEventCode code : c.among)
            EXPECT_TRUE(has(code)) << int(code);
        for (TEventCode code : c.notAmong)
            EXPECT_FALSE(has(code)) << int(code);
        // Comparing neighbours is enough to prove the whole list sorted. Equal texts may stand
        // side by side, and the order is that of the locale, not of the codes.
        for (std::size_t i = 1; i < kinds.size(); ++i)
            EXPECT_LE(QString::localeAwareCompare(kinds[i - 1].text, kinds[i].text), 0);
    }
}

TEST_F(EventPickerTest, TheWindowCountsSelectsAndCreates)
{
    // The position goes in counted from zero and is displayed counted from one: 0, 1 and 2 give
    // "1/3", "2/3" and "3/3".
    for (int pos = 0; pos < 3; ++pos) {
        TEventNewOrSelectForm form;
        form.SetIndividual(s.tom, true, true, {}, pos, 3);
        form.show();
        EXPECT_TRUE(form.Counter->isVisible());
        EXPECT_EQ(form.Counter->text(), QStringLiteral("%1/3").arg(pos + 1));
    }
    TEventNewOrSelectForm form;
    form.SetIndividual(s.tom, true, true, {}, 0, 1);
    // A child of a hidden window is never visible, so without this call the check on the counter
    // would prove nothing.
    form.show();
    EXPECT_FALSE(form.Counter->isVisible());
    EXPECT_FALSE(form.SelectButton->isEnabled());
    EXPECT_EQ(form.KindBox->currentText(), getLNG(9101));
    EXPECT_EQ(form.KindBox->count(), 36);
    saveScreenshot(form.grab().toImage(), QStringLiteral("event-picker-en"));

    // Checking rows by click enables "Select"; it returns the checked records in row order.
    const auto check = [&](int row) {
        QListWidgetItem* item = form.CheckList->item(row);
        item->setCheckState(Qt::Checked);
    };
    // The rows are 0 Tom's header, 1 his link, 2 his birth, 3 the partnership's header, 4 its link
    // and 5 the marriage. Row 5 is checked before row 1 on purpose: the result must still be Tom
    // first and the marriage second.
    check(5);
    check(1);
    EXPECT_TRUE(form.SelectButton->isEnabled());
    QTest::mouseClick(form.SelectButton, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.SelectedObjects, (std::vector<TRecord*>{s.tom, s.tomAndLucy->GetEvent(0)}));

    // "Create" returns only the new event, added to the chosen target, even with rows checked.
    TEventNewOrSelectForm create;
    create.SetIndividual(s.tom, true, true, {}, 1, 2);
    create.show();
    create.CheckList->item(1)->setCheckState(Qt::Checked);
    // Index 1 is the partnership. Changing the target refills the kinds, hence 11 entries here
    // against 36 for the person.
    create.TargetBox->setCurrentIndex(1);
    EXPECT_EQ(create.KindBox->count(), 11);
    // The text of a kind has the number 9100 plus its code. Looking it up by text keeps the test
    // independent of the entry's place in the sorted box.
    create.KindBox->setCurrentIndex(create.KindBox->findText(getLNG(9100 + evENGA)));
    // The count before the click is also the index at which the new event is appended.
    const int events = s.tomAndLucy->EventCount();
    QTest::mouseClick(create.CreateButton, Qt::LeftButton);
    // Both checks must end the test on failure, since the lines below read the first element and
    // the event at that index.
    ASSERT_EQ(create.SelectedObjects.size(), 1u);
    ASSERT_EQ(s.tomAndLucy->EventCount(), events + 1);
    EXPECT_EQ(create.SelectedObjects.front(), s.tomAndLucy->GetEvent(events));
    EXPECT_EQ(s.tomAndLucy->GetEvent(events)->code, evENGA);

    // Cancel leaves nothing.
    TEventNewOrSelectForm cancel;
    cancel.SetIndividual(s.tom, true, true, {}, 0, 1);
    cancel.show();
    // A row is checked first so that the empty result is due to Cancel and not to an empty
    // selection.
    cancel.CheckList->item(1)->setCheckState(Qt::Checked);
    QTest::mouseClick(cancel.CancelButton, Qt::LeftButton);
    EXPECT_TRUE(cancel.SelectedObjects.empty());
}

TEST_F(EventPickerTest, NothingSelectableShowsItsTextAndGermanScreenshot)
{
    setLanguage(lngGERMAN);
    TEventNewOrSelectForm form;
    // With the link rows and partnerships switched off and a filter that rejects everything, no
    // row is left. "Create" stays enabled all the same, because it needs a target and not a row.
    form.SetIndividual(s.tom, false, false, [](TRecord*) { return false; }, 1, 3);
    form.show();
    EXPECT_EQ(form.CheckList->count(), 0);
    EXPECT_EQ(form.CheckList->NoItemsText(), getLNG(5408));
    EXPECT_FALSE(form.SelectButton->isEnabled());
    EXPECT_TRUE(form.CreateButton->isEnabled());
    EXPECT_EQ(form.windowTitle(), getLNG(5403));
    saveScreenshot(form.grab().toImage(), QStringLiteral("event-picker-empty-de"));
    TEventNewOrSelectForm full;
    full.SetIndividual(s.tom, true, true, {}, 0, 2);
    full.show();
    saveScreenshot(full.grab().toImage(), QStringLiteral("event-picker-de"));
}

} // namespace
} // namespace tuvo::test
