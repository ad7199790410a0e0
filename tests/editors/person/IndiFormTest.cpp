/*
 * Drives the person editor as a user would, with focus changes, keys, clicks, drops and menu
 * commands, and checks what reaches the records. Text typed into the form is written back at
 * certain moments: leaving a field, showing another person, closing, switching the language,
 * losing activation or changing the event columns. The tests take those moments one by one and
 * look at the records, their modification stamps and the tree's changed mark. The columns and the
 * language are global, so a test that alters them sets them before the form opens or watches the
 * open form follow. Further tests measure the layout in English and German and save pictures of
 * it.
 */
#include "editors/person/IndiForm.h"

#include "controls/RichEditLine.h"
#include "controls/WexoSmartEdit.h"
#include "editors/EditDateForm.h"
#include "editors/event/EditEventForm.h"
#include "editors/person/PersonRecordPages.h"
#include "editors/person/RelativesPanels.h"
#include "editors/person/TaskAdvisorBar.h"
#include "model/Date.h"
#include "model/Event.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/TaskCheck.h"
#include "model/TreeDump.h"
#include "settings/WindowGeometry.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/SetupForm.h"
#include "settings/ui/WindowOwnership.h"
#include "tests/editors/PersonEditorFixture.h"
#include "tests/settings/SettingsTestSupport.h"
#include "uicore/DragTags.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

#include <memory>

namespace tuvo {
namespace {

// Registers FreeFamTree with the test support's global resets while the program's static objects
// are initialised, before a test runs. The constant exists for that side effect; its value is not
// read here.
const bool personEditorTreeReset = test::addGlobalReset(&FreeFamTree);

class IndiFormTest : public test::PersonEditorFixture {
protected:
    // Puts the global event columns back, since several tests choose their own and the next test
    // would inherit them. Slots are counted from 1 in the form, so with these defaults
    // IndiEventEditor(1) is birth, (2) christening, (3) death and (4) burial, while
    // FamEventEditor(1) is marriage and (2) divorce. A code of 0 leaves a slot empty.
    void TearDown() override
    {
        IndiPanelEvents = {evBIRT, evCHR, evDEAT, evBURI, 0, 0, 0, 0};
        FamPanelEvents = {evMARR, evDIV, 0, 0};
        PersonEditorFixture::TearDown();
    }
    static TDateTime stampOf(const TRecord* record) { return record->Modification(); }
};

// Needs no fixture, because the parts follow from the event code alone. In these rows a slot has
// either date and place or a type field, not both: birth gives date and place, occupation gives
// the type, and code 0 gives nothing.
TEST(IndiFormSlots, PartsShownByCode)
{
    struct Row {
        int code;
        TSlotParts parts; // caption, in, date and place, type
    };
    const Row rows[] = {
        {0, {false, false, false, false}},
        {evEVEN, {true, true, false, true}},
        {evBIRT, {true, true, true, false}},
        {evMARR, {true, true, true, false}},
        {evCAST, {true, false, false, true}},
        {evOCCU, {true, false, false, true}},
        {evRESI, {true, true, true, false}},
        {evTITL, {true, false, false, true}},
        {evANUL, {true, true, true, false}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SlotParts(row.code), row.parts) << "code " << row.code;
}

TEST_F(IndiFormTest, ShowsThePersonAndThePartnershipInTheSlots)
{
    TIndiForm* form = editor(karl);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Karl Berger"));
    EXPECT_EQ(form->Lastname->text(), QStringLiteral("Berger"));
    EXPECT_EQ(form->FirstName->MarkedName(), QStringLiteral("Karl"));
    EXPECT_EQ(form->IndiEventEditor(1).Date->text(), QStringLiteral("1.8.1800"));
    EXPECT_EQ(form->IndiEventEditor(1).Field2->text(), QStringLiteral("Bern"));
    EXPECT_TRUE(form->IndiEventEditor(1).Date->isVisible());
    EXPECT_FALSE(form->IndiEventEditor(1).Type->isVisible());
    // Slot 5 has code 0 in the default columns, so not even its caption shows.
    EXPECT_FALSE(form->IndiEventEditor(5).Label->isVisible());
    // No partnership was named when opening Karl, yet the form has picked his family by itself.
    EXPECT_EQ(form->currentMarr(), family);
    EXPECT_TRUE(form->MarriagePageControl->isEnabled());
    EXPECT_EQ(form->FamEventEditor(1).Date->text(), QStringLiteral("5.5.1825"));
    EXPECT_EQ(form->FamEventEditor(1).Field2->text(), QStringLiteral("Thun"));
    EXPECT_EQ(form->IndiEventEditor(1).Label->text(), QStringLiteral("Birth"));

    // A person without partnership: the family slots are cleared and disabled.
    form->showPerson(paul, nullptr);
    EXPECT_EQ(form->currentMarr(), nullptr);
    EXPECT_FALSE(form->MarriagePageControl->isEnabled());
    EXPECT_TRUE(form->FamEventEditor(1).Date->text().isEmpty());
    test::saveScreenshot(form->grab().toImage(), QStringLiteral("person-editor-en"));
}

TEST_F(IndiFormTest, APlaceLongerThanItsFieldShowsItsTown)
{
    const QString place = QStringLiteral("Hamburg, Freie und Hansestadt Hamburg, Deutschland");
    // Death is the third default column, so this place appears in IndiEventEditor(3).
    test::addEvent(paul, evDEAT, QStringLiteral("3 MAR 1880"), place);
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        TIndiForm* form = editor(paul);
        QLineEdit* field = form->IndiEventEditor(3).Field2;
        ASSERT_EQ(field->text(), place);
        // Makes sure the place really is wider than its field; if it fitted, the caret position
        // would prove nothing about scrolling.
        ASSERT_GT(field->fontMetrics().horizontalAdvance(place), field->width());
        // The field is scrolled to where its text starts, so "Hamburg" is what shows.
        EXPECT_EQ(field->cursorPosition(), 0) << int(language);
        // Closed in each pass, so that the second language opens the editor anew and does not
        // reuse fields already scrolled.
        windows.close(TWindowKind::IndiForm);
    }
}

// At the size the editor asks for, a town with its county and country shows whole; where the
// window is narrower, a place cut by its field shows its beginning while the user is
// elsewhere (also after leaving it at its end) and its tooltip holds the whole place above
// the field's hint.
TEST_F(IndiFormTest, APlaceShowsWholeWhereThereIsRoomElseItsBeginningAndTheWholeAsTooltip)
{
    const QString town = QStringLiteral("Amsterdam, Noord-Holland, Nederland");
    const QString longer = QStringLiteral("Sankt Georgen im Schwarzwald, Landkreis Schwarzwald-Baar-Kreis, Deutschland");
    test::addEvent(paul, evBIRT, QStringLiteral("1 MAR 1830"), town);
    test::addEvent(paul, evDEAT, QStringLiteral("3 MAR 1880"), longer);
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        TIndiForm* form = editor(paul);
        TWexoSmartEdit* birthPlace = form->IndiEventEditor(1).Field2;
        TWexoSmartEdit* deathPlace = form->IndiEventEditor(3).Field2;
        form->resize(form->sizeHint());
        // A resize reaches the fields once the layouts have run, so events are processed before a
        // width is judged.
        QApplication::processEvents();
        EXPECT_FALSE(birthPlace->textCut()) << int(language) << ": " << birthPlace->width() << " px";

        // Takes the larger of the two minimums in each direction: a hint of 700 x 600 with a
        // minimum of 760 x 560 gives 760 x 600. This is the narrowest size the form should be used
        // at, and there the longer place has to be cut.
        form->resize(form->minimumSizeHint().expandedTo(form->minimumSize()));
        QApplication::processEvents();
        ASSERT_TRUE(deathPlace->textCut()) << int(language);
        deathPlace->setFocus();
        // End scrolls the field to the end of the text, so the caret at 0 after Tab can come only
        // from leaving the field.
        QTest::keyClick(deathPlace, Qt::Key_End);
        QTest::keyClick(deathPlace, Qt::Key_Tab);
        EXPECT_FALSE(deathPlace->hasFocus());
        EXPECT_EQ(deathPlace->cursorPosition(), 0) << int(language);
        EXPECT_EQ(deathPlace->text(), longer);

        // A tooltip request is sent directly instead of waiting for the mouse to rest. The
        // expected text is the whole place, a line break and then the hint stored in the field.
        QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), deathPlace->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(deathPlace, &help);
        EXPECT_EQ(QToolTip::text(), longer + u'\n' + deathPlace->toolTip()) << int(language);
        QToolTip::hideText();
        test::saveScreenshot(form->grab().toImage(), language == lngENGLISH ? QStringLiteral("person-editor-cut-place-en")
                                                                            : QStringLiteral("person-editor-cut-place-de"));
        windows.close(TWindowKind::IndiForm);
    }
}

TEST_F(IndiFormTest, FitsTheSmallestScreenInBothLanguages)
{
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        TIndiForm* form = editor(karl, family);
        const QRect room = form->screen()->availableGeometry();
        // The layout's minimum and any explicitly set minimum both count, so the larger of the two
        // is taken for width and for height.
        const QSize least = form->minimumSizeHint().expandedTo(form->minimumSize());
        EXPECT_LE(form->frameGeometry().height(), room.height()) << int(language);
        // Nothing is squeezed below what its layout needs, and that fits the smallest screen
        // the program is made for.
        EXPECT_GE(form->height(), least.height()) << int(language);
        EXPECT_LE(least.width(), 1024) << int(language);
        // Of a screen 700 pixels high, 40 are kept back, which leaves 660 for the form.
        EXPECT_LE(least.height(), 700 - 40) << int(language);
        test::saveScreenshot(form->grab().toImage(), language == lngENGLISH
                                                         ? QStringLiteral("person-editor-small-screen-en")
                                                         : QStringLiteral("person-editor-small-screen-de"));
        windows.close(TWindowKind::IndiForm);
    }
}

TEST_F(IndiFormTest, APersonWithManyChildrenAndPartnersOpensBelowTheCommandsAndFits)
{
    // Eight children with long names and four partnerships.
    for (int i = 0; i < 7; ++i) {
        // Sexes alternate, beginning with a male child. Seven are added here; the family already
        // has one, which makes the eight expected in the list below.
        TIndividual* child = test::addPerson(QStringLiteral("Johann Friedrich Wilhelm %1").arg(i + 1),
                                             QStringLiteral("Berger-Hohenzollern"), i % 2 ? female : male);
        // The counter moves day and year together, from 1 MAR 1826 for the first child to 7 MAR
        // 1832 for the seventh.
        test::addEvent(child, evBIRT, QStringLiteral("%1 MAR 18%2").arg(i + 1).arg(26 + i));
        test::addChild(family, child);
    }
    for (const char* name : {"Elisabeth", "Magdalena", "Theresia"}) {
        TFamily* other =
            test::addFamily(karl, test::addPerson(QLatin1String(name), QStringLiteral("Huber"), female));
        test::addChild(other, test::addPerson(QStringLiteral("Franz"), QStringLiteral("Berger"), male));
    }
    TreeUntouch();
    // A main window over the whole screen whose commands take its upper part: the room below
    // them is lower than the editor would like to be.
    QWidget main;
    // The window stops 20 pixels above the lower edge of the available area. With 1080 pixels
    // available it is 1060 high, and the 250 for the commands leave 810 for the editor.
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(0, 0, 0, -20));
    main.show();
    // The free area is worked out with mapToGlobal, so the window has to be on the screen before
    // its position is used.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    constexpr int kRibbonHeight = 250;
    SetOwningMainWindow(&main, [&main] {
        return QRect(main.mapToGlobal(QPoint(0, kRibbonHeight)),
                     QSize(main.width(), main.height() - kRibbonHeight));
    });
    // Asked after the owner has been set, since the area comes from the callback given there.
    const QRect free = CommandFreeArea();
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        // Opened for the first time: no place of its own yet.
        WindowDimensions.clear();
        TIndiForm* form = editor(karl, family);
        ASSERT_EQ(form->Children->Children->count(), 8);
        // The editor must want more height than there is; otherwise the checks below would pass
        // without it having been made smaller.
        ASSERT_GT(form->sizeHint().height(), free.height()) << int(language);
        // Opened below the commands, and made smaller to fit there: the lists scroll.
        EXPECT_GE(form->frameGeometry().top(), free.top()) << int(language);
        EXPECT_LE(form->frameGeometry().bottom(), free.bottom()) << int(language);
        EXPECT_GE(form->height(), form->minimumSizeHint().height()) << int(language);
        test::saveScreenshot(form->grab().toImage(), language == lngENGLISH
                                                         ? QStringLiteral("person-editor-many-children-en")
                                                         : QStringLiteral("person-editor-many-children-de"));
        windows.close(TWindowKind::IndiForm);
    }
    // The callback holds a reference to a window that lives on this function's stack, so it is
    // withdrawn before that window goes away.
    SetOwningMainWindow(nullptr);
}

TEST_F(IndiFormTest, LeavingFieldsUnchangedChangesNothing)
{
    TIndiForm* form = editor(karl);
    // Both stamps are taken after opening, so a write caused by walking the fields or by changing
    // the person would show as a difference.
    const TDateTime stamp = stampOf(karl);
    const TDateTime familyStamp = stampOf(family);
    form->Lastname->setFocus(Qt::MouseFocusReason);
    // Each round asks for the focus widget again, so the walk continues from wherever the last
    // step put the focus. Nothing is typed on the way.
    for (int i = 0; i < 6; ++i)
        leave(QApplication::focusWidget());
    form->showPerson(anna, nullptr);
    form->close();
    EXPECT_EQ(stampOf(karl), stamp);
    EXPECT_EQ(stampOf(family), familyStamp);
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(karl->GetFirstName(), QStringLiteral("Karl"));
}

TEST_F(IndiFormTest, ShowingAnotherPersonWritesThePreviousBackFirst)
{
    TIndiForm* form = editor(karl);
    form->Lastname->setText(QStringLiteral("Bürger"));
    form->IndiEventEditor(1).Field2->setText(QStringLiteral("Basel"));
    form->FamEventEditor(1).Field2->setText(QStringLiteral("Spiez"));
    // The same person again: nothing is written.
    form->showPerson(karl, family);
    // Showing the person already shown does not count as leaving, so the record still has its old
    // surname and the typed one is not stored.
    EXPECT_EQ(karl->GetLastName(), QStringLiteral("Berger"));
    // Typed once more, so that the write-back below does not depend on what the call above left in
    // the fields.
    form->Lastname->setText(QStringLiteral("Bürger"));
    form->IndiEventEditor(1).Field2->setText(QStringLiteral("Basel"));
    form->FamEventEditor(1).Field2->setText(QStringLiteral("Spiez"));
    form->showPerson(anna, nullptr);
    EXPECT_EQ(karl->GetLastName(), QStringLiteral("Bürger"));
    EXPECT_EQ(karl->GetPrimaryLocation(evBIRT), QStringLiteral("Basel"));
    EXPECT_EQ(family->GetPrimaryLocation(evMARR), QStringLiteral("Spiez"));
    EXPECT_TRUE(FAMtree->Touched());
    // Anna's surname is Berger too. The field therefore has to be loaded from her record; "Bürger"
    // here would be what was typed for Karl.
    EXPECT_EQ(form->Lastname->text(), QStringLiteral("Berger"));
}

TEST_F(IndiFormTest, DateFieldShowsTheNormalisedDateAfterLeaving)
{
    TIndiForm* form = editor(paul);
    QLineEdit* date = form->IndiEventEditor(1).Date;
    replaceText(date, QStringLiteral("1.2.1900"));
    leave(date);
    EXPECT_EQ(date->text(), QStringLiteral("1.2.1900"));
    // The field and the record give the same wording, and leaving the field was enough to create
    // the birth event, which Paul did not need to have before.
    EXPECT_EQ(paul->GetPrimaryDateStr(evBIRT), QStringLiteral("1.2.1900"));
    EXPECT_NE(paul->FindPrimary(evBIRT), nullptr);
}

TEST_F(IndiFormTest, UnreadableDateOpensTheDateDialogAndCancelKeepsTheFocus)
{
    TIndiForm* form = editor(paul);
    QLineEdit* date = form->IndiEventEditor(1).Date;
    replaceText(date, QStringLiteral("12.3.1850 xx yy 7"));
    // The dialog opens once the move out of the field is done; it is answered when it shows.
    bool asked = false;
    // Polls every 10 milliseconds for the dialog. A modal dialog runs its own event loop and can
    // hold up the code that caused it, so the answer has to come from a timer that fires inside
    // that loop.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&asked, &answer] {
        // The cast lets the timer pass over ticks with no modal window or with one of another
        // kind, and it keeps polling.
        if (auto* dialog = qobject_cast<TEditDateForm*>(QApplication::activeModalWidget())) {
            asked = true;
            answer.stop();
            QTest::mouseClick(dialog->Cancel, Qt::LeftButton);
        }
    });
    answer.start(10);
    leave(date);
    QTRY_VERIFY(asked);
    QCoreApplication::processEvents();
    // After Cancel the unreadable text stays for correction, the focus is back in the field, and
    // no birth event was made from it.
    EXPECT_EQ(date->text(), QStringLiteral("12.3.1850 xx yy 7"));
    EXPECT_EQ(form->focusWidget(), date);
    EXPECT_EQ(paul->FindPrimary(evBIRT), nullptr);
}

TEST_F(IndiFormTest, UnreadTypedDateIsShownMarkedInTheDateDialog)
{
    TIndiForm* form = editor(paul);
    QLineEdit* date = form->IndiEventEditor(1).Date;
    replaceText(date, QStringLiteral("circa 3.3.1967"));
    QString note;
    QString preset;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<TEditDateForm*>(QApplication::activeModalWidget())) {
            answer.stop();
            // The note stays empty if the dialog opens without its marker visible, and then the
            // wait below runs out and fails.
            note = dialog->Unread->isVisible() ? dialog->Unread->text() : QString();
            preset = dialog->Edit1->text();
            test::saveScreenshot(dialog->grab().toImage(), QStringLiteral("date-dialog-unread-en"));
            QTest::mouseClick(dialog->Cancel, Qt::LeftButton);
        }
    });
    answer.start(10);
    leave(date);
    EXPECT_TRUE(QTest::qWaitFor([&note] { return !note.isEmpty(); }));
    EXPECT_TRUE(note.contains(QStringLiteral("circa 3.3.1967"))) << note.toStdString();
    // The dialog takes over the part it could read, 3.3.1967, while the note quotes the whole
    // input including "circa".
    EXPECT_EQ(preset, QStringLiteral("3.3.1967"));
    QCoreApplication::processEvents();
    EXPECT_EQ(paul->FindPrimary(evBIRT), nullptr);
    EXPECT_FALSE(FAMtree->Touched());
}

TEST_F(IndiFormTest, GedcomQualifiersTypedNeedNoDialog)
{
    TIndiForm* form = editor(paul);
    QLineEdit* date = form->IndiEventEditor(1).Date;
    bool asked = false;
    QTimer watch;
    // This watch should find nothing. It cancels a dialog that does appear, so a mistake shows as
    // a failed check and not as a test that hangs.
    QObject::connect(&watch, &QTimer::timeout, [&asked] {
        if (auto* dialog = qobject_cast<TEditDateForm*>(QApplication::activeModalWidget())) {
            asked = true;
            QTest::mouseClick(dialog->Cancel, Qt::LeftButton);
        }
    });
    watch.start(10);
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"abt 1961", "about 1961"},
        {"bef 3.3.1967", "before 3.3.1967"},
        {"BET 1850 AND 1860", "between 1850 and 1860"},
        {"1999-2000", "between 1999 and 2000"},
    };
    // All cases go through the same birth slot one after the other, each replacing the date before
    // it. The range "1999-2000", for example, must be read as between 1999 and 2000, both in the
    // field and in the record.
    for (const auto& c : cases) {
        replaceText(date, QString::fromUtf8(c.typed));
        leave(date);
        // A dialog would open from the queued exit and be answered before this returns.
        QCoreApplication::processEvents();
        EXPECT_FALSE(asked) << c.typed;
        EXPECT_EQ(date->text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(paul->GetPrimaryDateStr(evBIRT), QString::fromUtf8(c.shown)) << c.typed;
    }
}

TEST_F(IndiFormTest, TypingASurnameKeepsTheLettersTyped)
{
    // Listed first, so that hers is the suggestion.
    test::addPerson(QStringLiteral("Ann"), QStringLiteral("WILSON"), female);
    TIndividual* tom = test::addPerson(QStringLiteral("Tom"), QStringLiteral("Wilson"), male);
    TreeUntouch();
    TIndiForm* form = editor(tom);
    const TDateTime stamp = stampOf(tom);
    form->Lastname->setFocus(Qt::MouseFocusReason);
    // Selecting the old name first makes the typed letters replace it instead of being inserted
    // into it.
    form->Lastname->selectAll();
    QTest::keyClicks(form->Lastname, QStringLiteral("Wilson"));
    // The suggestion comes from "WILSON", which differs in case alone. The field has to keep the
    // typed case, or closing would store the other spelling and stamp the record.
    EXPECT_EQ(form->Lastname->text(), QStringLiteral("Wilson"));
    form->close();
    EXPECT_EQ(tom->GetLastName(), QStringLiteral("Wilson"));
    // The name typed equals the one stored, so writing it back must not count as a change.
    EXPECT_EQ(stampOf(tom), stamp);
    EXPECT_FALSE(FAMtree->Touched());
}

TEST_F(IndiFormTest, ThePencilOfAnEmptySlotMakesNothingUntilSomethingIsEntered)
{
    TIndiForm* form = editor(karl);
    ASSERT_EQ(karl->FindPrimary(evCHR), nullptr);
    const int events = karl->EventCount();
    const QStringList before = DumpTree(*FAMtree);
    // Both ways of closing are tried, because Return accepts and Escape abandons; with nothing
    // entered neither may leave an event behind.
    for (const Qt::Key close : {Qt::Key_Escape, Qt::Key_Return}) {
        QTest::mouseClick(form->IndiEventEditor(2).Detail, Qt::LeftButton);
        // This pointer hides the event count of the same name inside the loop. After the loop,
        // events means the number again.
        auto* events = qobject_cast<TEditEventForm*>(windows.window(TWindowKind::EditEventForm));
        ASSERT_NE(events, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(events));
        // The window may be deleted or merely hidden by the key, so it is watched through a
        // QPointer that turns null on deletion.
        QPointer<TEditEventForm> alive(events);
        QTest::keyClick(events, close);
        EXPECT_TRUE(QTest::qWaitFor([&alive] { return alive.isNull() || !alive->isVisible(); }));
        EXPECT_FALSE(FAMtree->Touched()) << "closed with key " << close;
    }
    // The wedding slot of the partnership the same.
    QTest::mouseClick(form->FamEventEditor(2).Detail, Qt::LeftButton);
    windows.close(TWindowKind::EditEventForm);
    // Carries out deletions left pending by the close, so that anything the window does on
    // destruction has happened before the tree is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(karl->FindPrimary(evCHR), nullptr);
    EXPECT_EQ(karl->EventCount(), events);
    // Slot 2 of the partnership is the divorce column, and opening its event window must not have
    // created that event either.
    EXPECT_EQ(family->FindPrimary(evDIV), nullptr);
    EXPECT_EQ(DumpTree(*FAMtree), before);
    // Something entered makes the event.
    QTest::mouseClick(form->IndiEventEditor(2).Detail, Qt::LeftButton);
    auto* events2 = qobject_cast<TEditEventForm*>(windows.window(TWindowKind::EditEventForm));
    ASSERT_NE(events2, nullptr);
    events2->Location->setFocus();
    QTest::keyClicks(events2->Location, QStringLiteral("Thun"));
    // The place field still has the focus, so closing the window is what has to bring the typed
    // text into a new christening event.
    windows.close(TWindowKind::EditEventForm);
    ASSERT_NE(karl->FindPrimary(evCHR), nullptr);
    EXPECT_EQ(karl->FindPrimary(evCHR)->place.name, QStringLiteral("Thun"));
    EXPECT_TRUE(FAMtree->Touched());
}

TEST_F(IndiFormTest, AttributeSlotShowsItsValueInTheTypeField)
{
    // Chosen before the editor opens, so the slots are built for these codes: occupation is slot 2
    // and residence slot 3.
    IndiPanelEvents = {evBIRT, evOCCU, evRESI, evDEAT, 0, 0, 0, 0};
    // For an attribute such as occupation the value itself is kept in the event's type text, which
    // is why the slot shows the type field and hides date and place.
    test::addEvent(karl, evOCCU)->eventtype = QStringLiteral("Miller");
    TIndiForm* form = editor(karl);
    const TEventSlot& occupation = form->IndiEventEditor(2);
    EXPECT_TRUE(occupation.Type->isVisible());
    EXPECT_FALSE(occupation.Date->isVisible());
    EXPECT_FALSE(occupation.Field2->isVisible());
    EXPECT_EQ(occupation.Type->text(), QStringLiteral("Miller"));
    EXPECT_TRUE(form->IndiEventEditor(3).Date->isVisible());
    EXPECT_TRUE(form->IndiEventEditor(3).Field2->isVisible());
    occupation.Type->setText(QStringLiteral("Baker"));
    // The text was set without leaving the field, so closing has to write it back.
    form->close();
    EXPECT_EQ(karl->GetPrimaryEventType(evOCCU), QStringLiteral("Baker"));
}

TEST_F(IndiFormTest, UnderlineButtonMarksTheCallNameAndASecondClickRemovesIt)
{
    TIndiForm* form = editor(anna);
    QTextCursor caret = form->FirstName->textCursor();
    // Position 2 lies between "An" and "na", so the button has to find the whole word around the
    // caret; no text is selected.
    caret.setPosition(2); // inside "Anna"
    form->FirstName->setTextCursor(caret);
    QTest::mouseClick(form->ButtonUnderlineName, Qt::LeftButton);
    EXPECT_EQ(form->FirstName->MarkedName(), QStringLiteral("_Anna_ Maria"));
    QTest::mouseClick(form->ButtonUnderlineName, Qt::LeftButton);
    EXPECT_EQ(form->FirstName->MarkedName(), QStringLiteral("Anna Maria"));
    // The third click sets the mark again, so that the record below can be seen to receive it.
    QTest::mouseClick(form->ButtonUnderlineName, Qt::LeftButton);
    // Called directly to bring the fields into the record without closing the form or showing
    // someone else.
    form->GetIndividual();
    EXPECT_EQ(anna->GetFirstName(), QStringLiteral("_Anna_ Maria"));
}

TEST_F(IndiFormTest, ClosingStoresUnsavedGivenNamesAndEscapeCloses)
{
    TIndiForm* form = editor(paul);
    // Escape closes and deletes the form, so its end is awaited through a QPointer and the form is
    // not used again. The given names were still unsaved at that moment.
    QPointer<TIndiForm> alive(form);
    form->FirstName->setFocus();
    form->FirstName->selectAll();
    QTest::keyClicks(form->FirstName, QStringLiteral("Paul Otto"));
    QTest::keyClick(form->FirstName, Qt::Key_Escape);
    QTRY_VERIFY(alive.isNull());
    EXPECT_EQ(paul->GetFirstName(), QStringLiteral("Paul Otto"));
}

TEST_F(IndiFormTest, ChangedPlaceRefreshesThePlacesWindow)
{
    TIndiForm* form = editor(karl);
    replaceText(form->IndiEventEditor(1).Field2, QStringLiteral("Zurich"));
    leave(form->IndiEventEditor(1).Field2);
    // The places window is told to rebuild because the place differs from the stored one.
    EXPECT_TRUE(log.contains(QStringLiteral("rebuildLocations")));
    EXPECT_EQ(karl->GetPrimaryLocation(evBIRT), QStringLiteral("Zurich"));
    // Emptied so that the last check sees only what happens from here on: visiting and leaving the
    // same field without a change must not rebuild the places again.
    log.clear();
    leave(form->IndiEventEditor(2).Date);
    form->IndiEventEditor(1).Field2->setFocus(Qt::MouseFocusReason);
    leave(form->IndiEventEditor(1).Field2);
    EXPECT_FALSE(log.contains(QStringLiteral("rebuildLocations")));
}

TEST_F(IndiFormTest, PlaceDroppedOnAPlaceFieldFillsIt)
{
    TIndiForm* form = editor(paul);
    QLineEdit* place = form->IndiEventEditor(1).Field2;
    // Qt's drag events refer to the data without owning it, so it is kept here until both events
    // have been delivered.
    std::unique_ptr<QMimeData> data(MakeDragData({TDragTag::Place, nullptr, QStringLiteral("Luzern")}));
    // A drop is delivered to a widget that has accepted the enter event, so the two are sent in
    // that order, as in a real drag.
    QDragEnterEvent enter(place->rect().center(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(place, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(place->rect().center()), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(place, &drop);
    EXPECT_EQ(place->text(), QStringLiteral("Luzern"));
    // The dropped place is already in the record although the field was never left; dropping
    // writes at once.
    EXPECT_EQ(paul->GetPrimaryLocation(evBIRT), QStringLiteral("Luzern"));
    EXPECT_TRUE(log.contains(QStringLiteral("rebuildLocations")));
}

TEST_F(IndiFormTest, SexAndHomePersonFromThePersonMenu)
{
    TIndiForm* form = editor(paul);
    const TDateTime stamp = stampOf(paul);
    form->Male->trigger();
    EXPECT_EQ(stampOf(paul), stamp); // already male
    EXPECT_FALSE(FAMtree->Touched());
    form->Female->trigger();
    EXPECT_EQ(paul->getsex(), QStringLiteral("F"));
    // Clears the mark set by the change of sex, so that the last check speaks for the home person
    // alone.
    TreeUntouch();
    form->SetAsHomePerson->trigger();
    EXPECT_EQ(FAMtree->HomeIndividual, paul);
    EXPECT_TRUE(FAMtree->Touched());
}

// The number of rows is the highest slot in use, but at least four. Birth and death in slots 1 and
// 2 still give 4 rows; a code in slot 7 gives 7, with the empty slots between keeping their rows.
TEST_F(IndiFormTest, PersonRowsFollowTheHighestSlotInUse)
{
    struct Case {
        std::array<std::uint8_t, kIndiPanelEventCount> codes;
        int rows;
    };
    const Case cases[] = {
        {{evBIRT, evDEAT, 0, 0, 0, 0, 0, 0}, 4},
        {{evBIRT, evCHR, evDEAT, evBURI, 0, 0, 0, 0}, 4},
        {{evBIRT, 0, 0, 0, 0, 0, evOCCU, 0}, 7},
    };
    for (const Case& c : cases) {
        IndiPanelEvents = c.codes;
        TIndiForm* form = editor(karl);
        EXPECT_EQ(form->NumIndiEventEditors, c.rows);
        EXPECT_EQ(form->IndiSlots->height(), c.rows * form->IndiSlots->rowStep());
        // The rows are checked on a newly opened form, so it is closed before the next set of
        // columns is put in place.
        windows.close(TWindowKind::IndiForm);
    }
}

TEST_F(IndiFormTest, LongCaptionGoesToSmallWrappedType)
{
    IndiPanelEvents = {evBIRT, evNATU, 0, 0, 0, 0, 0, 0};
    TIndiForm* form = editor(karl);
    const QLabel* birth = form->IndiEventEditor(1).Label;
    const QLabel* naturalisation = form->IndiEventEditor(2).Label;
    EXPECT_FALSE(birth->wordWrap());
    // Whether the caption is too long depends on the font of the machine. Wrapping is therefore
    // demanded only where the text is wider than the caption column.
    if (naturalisation->fontMetrics().horizontalAdvance(naturalisation->text()) > form->IndiSlots->captionWidth()) {
        EXPECT_TRUE(naturalisation->wordWrap());
    }
    EXPECT_LE(naturalisation->width(), form->IndiSlots->captionWidth());
    // However its caption is shown, the second row's date has to start at the same position as the
    // first row's.
    EXPECT_EQ(form->IndiEventEditor(1).Date->x(), form->IndiEventEditor(2).Date->x());
}

TEST_F(IndiFormTest, LanguageSwitchWritesBackAndTranslatesTheSlots)
{
    TIndiForm* form = editor(karl);
    form->IndiEventEditor(1).Field2->setText(QStringLiteral("Genf"));
    // The two calls belong together in this order: the typed place has to be stored before the
    // fields are filled again in the new language.
    PreLanguage();
    PostLanguage(lngGERMAN);
    EXPECT_EQ(karl->GetPrimaryLocation(evBIRT), QStringLiteral("Genf"));
    EXPECT_EQ(form->IndiEventEditor(1).Label->text(), getLNG(5041));
    EXPECT_EQ(form->IndiEventEditor(1).Field2->text(), QStringLiteral("Genf"));
    // The picture as the user sees it: after the layouts took the new texts' widths.
    QCoreApplication::processEvents();
    test::saveScreenshot(form->grab().toImage(), QStringLiteral("person-editor-de"));
    PreLanguage();
    // The language is global, so it goes back to English, which the following tests expect. The
    // switch must also have kept the person shown.
    PostLanguage(lngENGLISH);
    EXPECT_EQ(form->IndiEventEditor(1).Label->text(), QStringLiteral("Birth"));
    EXPECT_EQ(form->currentindi(), karl);
}

// Chooses the entry of a code in a drop-down list as a user does: open it, go to the entry,
// press Enter.
void chooseCode(QComboBox* box, int code)
{
    // findData gives -1 for a code that the list does not offer. The failed check then ends this
    // helper only, and the calling test runs on.
    const int row = box->findData(code);
    ASSERT_GE(row, 0) << "code " << code;
    box->showPopup();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible());
    // The index is taken from the popup's own model, in the column the box displays, so that
    // Return chooses this very entry.
    list->setCurrentIndex(list->model()->index(row, box->modelColumn()));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
}

// Another event for a slot chosen in Preferences while a person is shown: what was typed into
// the old slot reaches the old event before the slots take their new events.
TEST_F(IndiFormTest, AnEventColumnChosenInPreferencesWritesBackAndRebuildsTheSlots)
{
    // The Preferences window works with program locations private to this test.
    setProgramLocations(test::privateProgramLocations(QStringLiteral("indi-form-columns")));
    test::addEvent(karl, evCHR, QStringLiteral("3 AUG 1800"), QStringLiteral("Bern"));
    TIndiForm* form = editor(karl);
    ASSERT_EQ(form->NumIndiEventEditors, 4);
    // The third family column has code 0 by default; it is checked here so that its appearance
    // later can be put down to the choice made below.
    ASSERT_FALSE(form->FamEventEditor(3).Date->isVisible());
    CreateSetupForm();
    SetupForm->PageControl->setCurrentIndex(TSetupForm::pgPerson);
    SetupForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(SetupForm));

    // Typed, not yet left: only the change of columns writes it.
    form->IndiEventEditor(2).Field2->setText(QStringLiteral("Thun"));
    // The arrays in Preferences count from 0 and the form's slots from 1, so IndiEventCode[1]
    // belongs to IndiEventEditor(2), until now the christening.
    chooseCode(SetupForm->IndiEventCode[1], evOCCU);
    EXPECT_EQ(IndiPanelEvents[1], evOCCU);
    EXPECT_EQ(karl->GetPrimaryLocation(evCHR), QStringLiteral("Thun"));
    // "Thun" belongs to the christening. If the slots took their new codes before writing back, it
    // would end up in a new occupation event.
    EXPECT_EQ(karl->FindPrimary(evOCCU), nullptr);
    EXPECT_EQ(form->IndiEventEditor(2).Label->text(), getLNG(9100 + evOCCU));
    EXPECT_TRUE(form->IndiEventEditor(2).Type->isVisible());
    EXPECT_FALSE(form->IndiEventEditor(2).Date->isVisible());

    // A column further down and a family column make their rows appear.
    chooseCode(SetupForm->IndiEventCode[6], evRESI);
    chooseCode(SetupForm->FamEventCode[2], evENGA);
    // Slot 7 is now the highest in use, so seven rows are there although slots 5 and 6 are empty.
    EXPECT_EQ(form->NumIndiEventEditors, 7);
    EXPECT_TRUE(form->IndiEventEditor(7).Date->isVisible());
    EXPECT_EQ(form->IndiEventEditor(7).Label->text(), getLNG(9100 + evRESI));
    EXPECT_TRUE(form->FamEventEditor(3).Date->isVisible());
    EXPECT_EQ(form->currentindi(), karl);
    EXPECT_EQ(form->currentMarr(), family);
    // The rows added take their room once the window has laid itself out again.
    QTRY_VERIFY(form->IndiEventEditor(7).Date->geometry().bottom() < form->IndiSlots->height());
    test::saveScreenshot(form->grab().toImage(), QStringLiteral("person-editor-columns-en"));
    FreeSetupForm();
}

TEST_F(IndiFormTest, DeactivationWritesBackAndRefreshesTheCharts)
{
    TIndiForm* form = editor(karl);
    // Set without leaving the field, so the name can reach the record only through the loss of
    // activation.
    form->Lastname->setText(QStringLiteral("Barger"));
    const int before = mainWindow.layoutChanges;
    QWidget other;
    other.show();
    other.activateWindow();
    // Activation changes arrive from the window system as events, so the test waits for them
    // instead of checking at once.
    QTRY_VERIFY(!form->isActiveWindow());
    EXPECT_EQ(karl->GetLastName(), QStringLiteral("Barger"));
    EXPECT_GT(mainWindow.layoutChanges, before);
}

// Going to another window and back, and closing with Escape, tell the other windows nothing
// while nothing was edited (a task list would check every task again each time); the first
// edit is told when the window is left.
TEST_F(IndiFormTest, LeavingTheWindowUneditedTellsNobody)
{
    TIndiForm* form = editor(karl);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    const int before = mainWindow.layoutChanges;
    // Hides the fixture's helper of the same name: in this test leave() means going to another
    // window and coming back.
    const auto leave = [&] {
        activateAnotherWindow(form);
        form->activateWindow();
    };
    leave();
    leave();
    EXPECT_EQ(mainWindow.layoutChanges, before);

    // Showing another person is no edit either, so the count must stay where it was.
    form->showPerson(anna, nullptr);
    leave();
    EXPECT_EQ(mainWindow.layoutChanges, before);

    QTest::keyClicks(form->Lastname, QStringLiteral("x"));
    leave();
    // One edit is told once. The second trip finds nothing new, and neither does the Escape at the
    // end, so the count stays one higher.
    EXPECT_EQ(mainWindow.layoutChanges, before + 1);
    leave();
    EXPECT_EQ(mainWindow.layoutChanges, before + 1);

    QTest::keyClick(form->Lastname, Qt::Key_Escape);
    ASSERT_FALSE(form->isVisible());
    EXPECT_EQ(mainWindow.layoutChanges, before + 1);
}

TEST_F(IndiFormTest, ClosingUneditedTellsNobody)
{
    // Opening and closing is tested here without any change of window between, unlike in the test
    // above.
    TIndiForm* form = editor(paul);
    const int before = mainWindow.layoutChanges;
    QTest::keyClick(form->Lastname, Qt::Key_Escape);
    ASSERT_FALSE(form->isVisible());
    EXPECT_EQ(mainWindow.layoutChanges, before);
    EXPECT_FALSE(FAMtree->Touched());
}

// A person who died before being born: both dates turn red and the research task about it
// shows in the bar at the bottom; pictures in English and German.
TEST_F(IndiFormTest, FullPersonWithRedDatesAndTheTaskBar)
{
    // The rules have to exist before the editor opens, since the bar and the coloured dates depend
    // on them.
    InitTaskChecks();
    // Death in 1750 lies before the birth in 1800 and before the marriage in 1825, so it is part
    // of both contradictions.
    test::addEvent(karl, evDEAT, QStringLiteral("1750"), QStringLiteral("Thun"));
    test::addEvent(karl, evOCCU)->eventtype = QStringLiteral("Miller");
    TIndiForm* form = editor(karl);
    form->resize(900, 760);
    EXPECT_TRUE(form->InfoBar->isVisible());
    // Death breaks the rules with birth and with the marriage: it alone scores highest.
    EXPECT_NE(form->IndiEventEditor(3).Date->palette().color(QPalette::Base),
              form->IndiEventEditor(2).Date->palette().color(QPalette::Base));
    // Karl has no christening, so slot 2 gives the plain background that both checks compare with.
    // Birth has the same background as that slot; death differs.
    EXPECT_EQ(form->IndiEventEditor(1).Date->palette().color(QPalette::Base),
              form->IndiEventEditor(2).Date->palette().color(QPalette::Base));
    QApplication::processEvents();
    test::saveScreenshot(form->grab().toImage(), QStringLiteral("person-editor-full-en"));
    PreLanguage();
    PostLanguage(lngGERMAN);
    QApplication::processEvents();
    test::saveScreenshot(form->grab().toImage(), QStringLiteral("person-editor-full-de"));
    PreLanguage();
    PostLanguage(lngENGLISH);
    // The editor is closed before the rules it uses are freed.
    windows.close(TWindowKind::IndiForm);
    FreeTaskChecks();
}

// The person and partner boxes are as tall as their slot rows need: no empty band below the
// last row, in English and German; slots 1 and 2 alone still give four rows, a code in slot
// 7 gives seven.
TEST_F(IndiFormTest, TheBoxesAreAsTallAsTheirRowsNeed)
{
    // Gives the free height below the rows on the first page. QRect::bottom() is the last row of
    // pixels inside, hence the 1: rows from 0 with a height of 190 end at 189, and a page 200 high
    // has a band of 10. A negative result means that the rows reach beyond the page.
    const auto bandBelowRows = [](const QTabWidget* pager, const QWidget* rows) {
        return pager->widget(0)->height() - (rows->geometry().bottom() + 1);
    };
    const struct {
        decltype(IndiPanelEvents) codes;
        int rows;
        const char* name;
    } kCases[] = {
        {{evBIRT, evDEAT, 0, 0, 0, 0, 0, 0}, 4, "person-editor-rows-4"},
        {{evBIRT, evCHR, evDEAT, evBURI, 0, 0, evRESI, 0}, 7, "person-editor-rows-7"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        IndiPanelEvents = c.codes;
        TIndiForm* form = editor(karl);
        form->resize(900, 760);
        for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
            // The language changes while the form stays open, so the heights must also be right
            // after the layout was filled with new texts.
            PreLanguage();
            PostLanguage(language);
            QApplication::processEvents();
            EXPECT_EQ(form->IndiSlots->shownRows(), c.rows);
            EXPECT_LE(bandBelowRows(form->IndiPageControl, form->IndiSlots), 8);
            EXPECT_GE(bandBelowRows(form->MarriagePageControl, form->FamSlots), 0);
            EXPECT_LE(bandBelowRows(form->MarriagePageControl, form->FamSlots), 8);
            EXPECT_GE(form->Partners->height(), form->Partners->minimumHeight());
            // The two boxes stand side by side and have to end on the same line, whichever of them
            // needs more height.
            EXPECT_EQ(form->PartnerBox->geometry().bottom(), form->PersonBox->geometry().bottom());
            test::saveScreenshot(form->grab().toImage(),
                                 QString::fromLatin1(c.name) + (language == lngGERMAN ? "-de" : "-en"));
        }
        PreLanguage();
        PostLanguage(lngENGLISH);
        windows.close(TWindowKind::IndiForm);
    }
}

TEST_F(IndiFormTest, TabFollowsTheRowsDatePlaceNextRow)
{
    TIndiForm* form = editor(karl);
    // Puts the focus into the field, presses Tab there and returns the widget that has the focus
    // afterwards. Each step is thus tested on its own and does not depend on the one before.
    const auto tabFrom = [](QWidget* field) {
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(field, Qt::Key_Tab);
        return QApplication::focusWidget();
    };
    EXPECT_EQ(tabFrom(form->Lastname), form->FirstName);
    EXPECT_EQ(tabFrom(form->IndiEventEditor(1).Date), form->IndiEventEditor(1).Field2);
    EXPECT_EQ(tabFrom(form->IndiEventEditor(1).Field2), form->IndiEventEditor(2).Date);
    EXPECT_EQ(tabFrom(form->IndiEventEditor(4).Date), form->IndiEventEditor(4).Field2);
    EXPECT_EQ(tabFrom(form->FamEventEditor(1).Date), form->FamEventEditor(1).Field2);
    EXPECT_EQ(tabFrom(form->FamEventEditor(1).Field2), form->FamEventEditor(2).Date);
    // A blank typed into the place goes into the place, not to a button.
    form->IndiEventEditor(1).Date->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(form->IndiEventEditor(1).Date, Qt::Key_Tab);
    // A line edit entered with Tab normally has its text selected, and a blank would replace it.
    // End drops the selection, so "Bern" becomes "Bern ".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(form->IndiEventEditor(1).Field2->text(), QStringLiteral("Bern "));
    // Had the blank gone to a button beside the field, a window would have opened.
    EXPECT_EQ(windows.window(TWindowKind::EditNameForm), nullptr);
}

TEST_F(IndiFormTest, TheCaptionShowsTheNameWithoutCallNameMarks)
{
    // The underscores mark the call name. The caption leaves them out, while the given-name field
    // still has to return them, or writing back would lose the mark.
    TIndividual* john = test::addPerson(QStringLiteral("_John_ Fitzgerald"), QStringLiteral("Kennedy"), male);
    TIndiForm* form = editor(john);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("John Fitzgerald Kennedy"));
    EXPECT_EQ(form->FirstName->MarkedName(), QStringLiteral("_John_ Fitzgerald"));
}

// A date read from a file as a wording with its interpretation shows the interpreted value
// in the user's words, without the wording in the file's language; a date that is only a
// wording shows it. Leaving the fields as shown keeps both dates whole and stamps nothing.
// A person without a name is called so in the caption.
TEST_F(IndiFormTest, InterpretedDatesShowTheirValueAndKeepTheirWording)
{
    TIndividual* magda = test::addPerson(QString(), QString(), female);
    test::addEvent(magda, evBIRT, QStringLiteral("INT 1596 (about 1596)"));
    test::addEvent(magda, evCHR, QStringLiteral("(in the winter after the flood)"));
    // Adding the person and her events marks the tree as changed; the mark is cleared before the
    // stamp is taken and the editor opens.
    TreeUntouch();
    const TDateTime stamp = stampOf(magda);
    TIndiForm* form = editor(magda);
    struct Case {
        TLanguages language;
        const char* caption;
    };
    // German comes first, so the loop ends in English and no further switch is needed.
    for (const Case c : {Case{lngGERMAN, "(kein Name)"}, Case{lngENGLISH, "(no name)"}}) {
        SCOPED_TRACE(int(c.language));
        PreLanguage();
        PostLanguage(c.language);
        // Needed in the second round, because the first one ends with Karl on show.
        form->showPerson(magda, nullptr);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(form->IndiEventEditor(1).Date->text(), QStringLiteral("1596"));
        EXPECT_EQ(form->IndiEventEditor(2).Date->text(), QStringLiteral("(in the winter after the flood)"));
        form->IndiEventEditor(1).Date->setFocus(Qt::MouseFocusReason);
        for (int i = 0; i < 6; ++i)
            leave(QApplication::focusWidget());
        // Another person shown writes the fields back.
        form->showPerson(karl, family);
        // The field showed just "1596". Had that text been written back as a new date, the wording
        // in brackets would be gone, so the stored form is compared in full.
        EXPECT_EQ(magda->FindPrimary(evBIRT)->FDate.GetGEDstr(), QStringLiteral("INT 1596 (about 1596)"));
        EXPECT_EQ(magda->FindPrimary(evCHR)->FDate.GetGEDstr(), QStringLiteral("(in the winter after the flood)"));
        EXPECT_EQ(stampOf(magda), stamp);
        EXPECT_FALSE(FAMtree->Touched());
    }
    form->close();
}

TEST_F(IndiFormTest, DateFieldsHoldARangeInBothLanguages)
{
    TIndiForm* form = editor(karl);
    // The second size may be smaller than the layout allows; the form then takes what it needs,
    // and the fields must still be wide enough for a range.
    for (const QSize size : {QSize(1024, 700), QSize(760, 560)}) {
        form->resize(size);
        for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
            PreLanguage();
            PostLanguage(language);
            QApplication::processEvents();
            TDate range;
            range.notreetouch = true;
            range.SetStr(QStringLiteral("BET 1850 AND 1860"));
            // The first row of each grid is tested; slot() counts from 0, unlike IndiEventEditor
            // and FamEventEditor.
            for (TEventSlotGrid* grid : {form->IndiSlots, form->FamSlots}) {
                QLineEdit* date = grid->slot(0).Date;
                // The range is put into the field as text in the current language, since the words
                // for "between" and "and" decide how wide it is.
                date->setText(range.GetStr());
                // The text, the frame and margins (about 10 pixels) and the caret.
                EXPECT_GT(date->width(), date->fontMetrics().horizontalAdvance(range.GetStr()) + 12)
                    << range.GetStr().toStdString() << " at " << size.width();
                // The date may not take its room at the place's expense: a date 200 pixels wide
                // asks for a place of at least 100.
                EXPECT_GE(grid->slot(0).Field2->width(), date->width() / 2);
                EXPECT_LE(form->width(), 1024);
            }
            test::saveScreenshot(form->grab().toImage(), QStringLiteral("person-editor-range-%1-%2")
                                                             .arg(size.width())
                                                             .arg(language == lngGERMAN ? "de" : "en"));
        }
    }
    PreLanguage();
    PostLanguage(lngENGLISH);
}

TEST_F(IndiFormTest, ADateTypedIntoASlotShowsInTheFactsAtOnce)
{
    TIndiForm* form = editor(paul);
    QListWidget* facts = form->IndiPages->Events;
    // Paul starts with no facts, so the single entry found later must be the christening typed
    // here.
    ASSERT_EQ(facts->count(), 0);
    QLineEdit* christening = form->IndiEventEditor(2).Date;
    replaceText(christening, QStringLiteral("3.4.1830"));
    leave(christening);
    ASSERT_EQ(facts->count(), 1);
    EXPECT_EQ(facts->item(0)->text(), GetDescription(paul->FindPrimary(evCHR)));

    // The pointer is taken before Karl is shown and used after it: the slots belong to the form
    // and are filled anew for each person, not replaced.
    QLineEdit* marriage = form->FamEventEditor(1).Date;
    form->showPerson(karl, family);
    replaceText(marriage, QStringLiteral("6.5.1825"));
    leave(marriage);
    // The family already had a marriage dated 5.5.1825. Typing another date has to change that
    // event, so the list still holds one entry.
    ASSERT_EQ(form->MarriagePages->Events->count(), 1);
    EXPECT_EQ(form->MarriagePages->Events->item(0)->text(), GetDescription(family->FindPrimary(evMARR)));
}

TEST_F(IndiFormTest, RemovedPersonIsForgotten)
{
    TIndiForm* form = editor(paul);
    delete paul;
    // The fixture's pointer is cleared, because the record it named no longer exists.
    paul = nullptr;
    // The form has to drop its pointer when the record goes and hide itself. Otherwise a later
    // write-back would reach into freed memory.
    EXPECT_EQ(form->currentindi(), nullptr);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(IndiFormTest, RegisteredAsThePersonEditor)
{
    EXPECT_TRUE(windows.hasFactory(TWindowKind::IndiForm));
    PersonEditorLink* link = PersonEditor(windows);
    ASSERT_NE(link, nullptr);
    link->showPerson(anna, family);
    // The window is reached through its RecordWindow side here, by a cast across its base classes.
    // Both ways of access must agree on the person shown.
    EXPECT_EQ(dynamic_cast<RecordWindow*>(windows.window(TWindowKind::IndiForm))->shownRecord(), anna);
    // With the editor already open, asking to open it gives back the same one and not a second
    // window.
    EXPECT_EQ(OpenPersonEditor(windows), link);
    // A family shown as a record shows its husband with it selected.
    dynamic_cast<RecordWindow*>(windows.window(TWindowKind::IndiForm))->showRecord(family);
    // Anna was on show before, so Karl can be here only because the family was turned into its
    // husband.
    EXPECT_EQ(link->shownPerson(), karl);
}

} // namespace
} // namespace tuvo
