/*
 * Drives the dialog that changes an event's type while it runs modally, and checks the offered
 * codes, their order, the tag labels and the values handed back. Data goes in through evcode and
 * evtype before the dialog opens and comes out through the same two members, so a test can read
 * them both during the run and after it. The run helper queues the test's actions first and then
 * enters exec, because exec returns only when the dialog is closed. The offered list also depends
 * on the global LDSsupport, which the fixture switches off and later puts back. Language is set to
 * English beforehand since names are compared and typed.
 */
#include "editors/event/EditEventTypeForm.h"

#include "controls/WexoSmartEdit.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace tuvo {
namespace {

class EditEventTypeFormTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        // LDSsupport is global and outlives the fixture, so its value is kept here and put back in
        // TearDown. Without that, the table test, whose last case sets it to true, would leak into
        // tests that run later.
        ldsWas = LDSsupport;
        LDSsupport = false;
    }
    void TearDown() override
    {
        LDSsupport = ldsWas;
        TuvoTest::TearDown();
    }
    // Shows the dialog modally for the old code and lets act work on it while it is open.
    static int run(TEditEventTypeForm& form, TEventCode old, const QString& type,
                   const std::function<void()>& act)
    {
        form.evcode = old;
        form.evtype = type;
        // Queued before exec, which blocks: the timer fires in the dialog's own event loop. The
        // captures by reference stay valid because run does not return before exec does. If act
        // leaves the dialog open, done(-1) ends it with a value that is neither Accepted (1) nor
        // Rejected (0), so a test can tell this forced end from a real answer.
        QTimer::singleShot(0, &form, [&] {
            act();
            if (form.isVisible())
                form.done(-1);
        });
        return form.exec();
    }
    static std::vector<int> codes(const QComboBox& box)
    {
        std::vector<int> list;
        for (int i = 0; i < box.count(); ++i)
            list.push_back(box.itemData(i).toInt());
        return list;
    }
    static bool offers(const QComboBox& box, TEventCode code) { return box.findData(int(code)) >= 0; }
    bool ldsWas = false;
};

TEST_F(EditEventTypeFormTest, OrdinancesOfferedWithLdsOrAsTheOldCode)
{
    struct Case {
        TEventCode old;
        bool lds;
        std::vector<TEventCode> offered;
        std::vector<TEventCode> missing;
    };
    // With LDS off an ordinance gets into the list only when it is the old code: old evBAPL offers
    // evBAPL but still not evCONL, evENDL or evSLGC. With LDS on those four are there even for a
    // birth, while evSLGS and evMARR stay out.
    const Case cases[] = {
        {evBIRT, false, {evEVEN, evCENS, evBIRT, evTITL}, {evBAPL, evCONL, evENDL, evSLGC, evMARR, evWITN}},
        {evBAPL, false, {evBAPL, evBIRT}, {evCONL, evENDL, evSLGC}},
        {evSLGC, false, {evSLGC}, {evBAPL, evCONL, evENDL}},
        {evBIRT, true, {evBAPL, evCONL, evENDL, evSLGC}, {evSLGS, evMARR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "old " << int(c.old) << " lds " << c.lds);
        LDSsupport = c.lds;
        // Built anew for each case and only after LDSsupport is set, so the list reflects that
        // case's setting.
        TEditEventTypeForm form;
        run(form, c.old, {}, [&] {
            for (TEventCode code : c.offered)
                EXPECT_TRUE(offers(*form.EventCode, code)) << int(code);
            for (TEventCode code : c.missing)
                EXPECT_FALSE(offers(*form.EventCode, code)) << int(code);
            // The old code must be in the list and preselected, otherwise an event would change
            // its type by merely opening and closing the dialog.
            EXPECT_EQ(form.EventCode->currentData().toInt(), int(c.old));
            EXPECT_EQ(form.LabelOld->text(), getLNGEventName(c.old));
            EXPECT_EQ(form.LabelOldTag->text(), QString::fromLatin1(EventCodeStr[c.old]));
        });
    }
}

TEST_F(EditEventTypeFormTest, ListSortedByName)
{
    TEditEventTypeForm form;
    QStringList names;
    run(form, evBIRT, {}, [&] {
        for (int i = 0; i < form.EventCode->count(); ++i)
            names.append(form.EventCode->itemText(i));
    });
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);
    // With LDS off and an ordinary old code the list has exactly maxINDIEvent entries, so a change
    // to the range of personal events shows up here.
    EXPECT_EQ(int(names.size()), int(maxINDIEvent));
}

TEST_F(EditEventTypeFormTest, GeneralEventAsksForItsType)
{
    TEditEventTypeForm form;
    const int result = run(form, evBIRT, {}, [&] {
        EXPECT_FALSE(form.EventType->isVisible());
        EXPECT_EQ(form.LabelNewTag->text(), QStringLiteral("BIRT"));
        form.EventCode->setFocus();
        // Letters typed into the focused combo box search its entries, so typing the full name
        // ends on evEVEN. The form's evcode follows at once, before the dialog is closed.
        QTest::keyClicks(form.EventCode, getLNGEventName(evEVEN));
        EXPECT_EQ(form.evcode, evEVEN);
        EXPECT_TRUE(form.EventType->isVisible());
        QTest::keyClicks(form.EventType, QStringLiteral("Stammtisch"));
        EXPECT_EQ(form.LabelNewTag->text(), QStringLiteral("EVEN Stammtisch"));
        EXPECT_EQ(form.LabelOldTag->text(), QStringLiteral("BIRT"));
        // Escape closes the dialog inside act, so run finds it hidden and leaves the result alone
        // instead of replacing it with -1.
        QTest::keyClick(form.EventType, Qt::Key_Escape);
    });
    // Escape answers like the one button.
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(form.evcode, evEVEN);
    EXPECT_EQ(form.evtype, QStringLiteral("Stammtisch"));
}

TEST_F(EditEventTypeFormTest, OldTypeTextShownWithItsTag)
{
    TEditEventTypeForm form;
    run(form, evEVEN, QStringLiteral("Kirmes"), [&] {
        EXPECT_EQ(form.LabelOldTag->text(), QStringLiteral("EVEN Kirmes"));
        EXPECT_EQ(form.EventType->text(), QStringLiteral("Kirmes"));
        form.EventCode->setFocus();
        // Leaving evEVEN hides the type field and drops its text from the new tag: "EVEN Kirmes"
        // becomes plain "OCCU".
        QTest::keyClicks(form.EventCode, getLNGEventName(evOCCU));
        EXPECT_FALSE(form.EventType->isVisible());
        EXPECT_EQ(form.LabelNewTag->text(), QStringLiteral("OCCU"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
    });
    EXPECT_EQ(form.evcode, evOCCU);
}

TEST_F(EditEventTypeFormTest, Screenshots)
{
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        TEditEventTypeForm form;
        run(form, evEVEN, QStringLiteral("Kirmes"), [&] {
            test::saveScreenshot(form.grab().toImage(), language == lngENGLISH
                                                            ? QStringLiteral("EditEventTypeForm-en")
                                                            : QStringLiteral("EditEventTypeForm-de"));
        });
    }
}

} // namespace
} // namespace tuvo
