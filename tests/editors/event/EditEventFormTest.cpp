/*
 * Exercises the event editor on a small tree of a couple, Anna and Karl, and their family. Tests
 * open it through the fixture's edit, fill fields and close the window, which is what saves, then
 * look at the event, its Modification stamp and the tree's Touched mark. A new event, opened with
 * add set, joins its owner once it holds something. The person editor, message boxes, browser and
 * the source and place editors are reached through recording or scripted objects, so a test can
 * tell what was asked of them.
 */
#include "editors/event/EditEventForm.h"

#include "controls/WexoListBox.h"
#include "controls/WexoSmartEdit.h"
#include "editors/EditDateForm.h"
#include "editors/EditorRegistration.h"
#include "editors/NoteCommands.h"
#include "model/TempleFile.h"
#include "settings/DateFormat.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/FormLanguage.h"
#include "tests/editors/FakePersonEditor.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/Screenshots.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/MainWindowPort.h"
#include "uicore/DragTags.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace tuvo {
namespace {

// Run once for its effect: TearDown below frees the temple table but leaves the tree to this
// registered reset.
const bool eventEditorTreeReset = test::addGlobalReset(&FreeFamTree);

class EditEventFormTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        SetDateFormat(QStringLiteral("d.M.yyyy"));
        NewFamTree();
        // The temple list is part of the editor, so its table has to exist before a window opens;
        // TearDown frees it again.
        CreateLDSTempleTable();
        anna = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
        test::addEvent(anna, evBIRT, QStringLiteral("10 JAN 1800"));
        karl = test::addPerson(QStringLiteral("Karl"), QStringLiteral("Berger"), male);
        test::addEvent(karl, evBIRT, QStringLiteral("1 AUG 1800"));
        family = test::addFamily(karl, anna);
        // The people and events above are the starting state, so Touched must be false from here.
        TreeUntouch();
        installMainWindowPort(&mainWindow);
        auto fake = std::make_unique<test::ScriptedUiServices>();
        ui = fake.get();
        installUiServices(std::move(fake));
        RegisterEditors(windows);
        // Set after RegisterEditors, so that the fake and not the real person editor is opened;
        // what is asked of it goes into log.
        windows.setFactory(TWindowKind::IndiForm, [this] { return new test::FakePersonEditor(log); });
    }
    void TearDown() override
    {
        // The windows go first: a closing event editor saves into the tree and calls the person
        // editor and the main window, which therefore must still be there.
        windows.close(TWindowKind::EditEventForm);
        windows.close(TWindowKind::IndiForm);
        SetNoteEditorWindows(nullptr);
        resetRecordServices();
        installUiServices(nullptr);
        installMainWindowPort(nullptr);
        FreeLDStempleTable();
        // A global switch that some tests turn on; left on, it would change the code lists of
        // later tests.
        LDSsupport = false;
        resetDateFormat();
        TuvoTest::TearDown();
    }

    TEditEventForm* edit(TEvent* e, TRecordWithEvents* owner, bool add = false, bool canmodifycode = true)
    {
        // The owner's type tells the editor whether it works on a person's or a family's event.
        // The caption stays Anna Berger even for Karl or the family, so titles are checked against
        // that one name.
        TEditEventForm* form = DoEditEvent(windows, e, dynamic_cast<TIndividual*>(owner) != nullptr,
                                           canmodifycode, QStringLiteral("Anna Berger"), owner, add);
        form->activateWindow();
        // Focus moves between fields only while the window is active, so the wait comes before a
        // test touches them.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return form;
    }
    static void replaceText(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        // Typing an empty text sends no key, so emptying a field needs the Delete key on the
        // selection.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
    }
    static bool tabShown(const TEditEventForm& form, QWidget* page)
    {
        // Also false for a page that is not in the tab widget at all, since indexOf then gives -1.
        return form.PageControl->isTabVisible(form.PageControl->indexOf(page));
    }
    static QList<TEventCode> offeredCodes(const TEditEventForm& form)
    {
        QList<TEventCode> codes;
        // The codes are kept as int item data, so they can be read without depending on the
        // language of the captions.
        for (int i = 0; i < form.EventCode->count(); ++i)
            codes.append(TEventCode(form.EventCode->itemData(i).toInt()));
        return codes;
    }
    // The window in English and German, on its data page or on another one.
    void shoot(TEvent* e, TRecordWithEvents* owner, const QString& name,
               QWidget* TEditEventForm::*page = nullptr)
    {
        for (TLanguages language : {lngENGLISH, lngGERMAN}) {
            setLanguage(language);
            // Opening the event again for each language builds the window with that language's
            // texts.
            TEditEventForm* form = edit(e, owner);
            form->resize(520, 560);
            // The page is a pointer to member because the form does not exist yet when the caller
            // names the page; null leaves the data page in front.
            if (page)
                form->PageControl->setCurrentWidget(form->*page);
            test::saveScreenshot(form->grab().toImage(),
                                 name + (language == lngENGLISH ? QStringLiteral("-en") : QStringLiteral("-de")));
        }
        setLanguage(lngENGLISH);
    }

    WindowRegistry windows;
    test::RecordingMainWindow mainWindow;
    test::ScriptedUiServices* ui = nullptr;
    // The fake person editor keeps a reference to this list, so TearDown closes it while the list
    // still lives.
    QStringList log;
    TIndividual* anna = nullptr;
    TIndividual* karl = nullptr;
    TFamily* family = nullptr;
};

TEST_F(EditEventFormTest, ShowsTheControlsOfItsCode)
{
    struct Case {
        TEventCode code;
        bool familyOwner;
        // Each flag is the expected visibility of one control or tab. Address has no flag of its
        // own, as it is checked against cause.
        bool type, phone, media, temple, agency, cause, age1, age2;
    };
    // The owner matters as well as the code: evEVEN shows one age row for a person and two for a
    // family, while evRESI shows none for either. The LDS codes evBAPL and evSLGS have the temple
    // in place of agency, cause and media.
    const Case cases[] = {
        {evEVEN, false, true, false, true, false, true, true, true, false},
        {evEVEN, true, true, false, true, false, true, true, true, true},
        {evOCCU, false, true, false, true, false, true, true, true, false},
        {evRESI, false, true, true, true, false, false, true, false, false},
        {evRESI, true, true, true, true, false, false, true, false, false},
        {evMARR, true, true, false, true, false, true, true, true, true},
        {evBIRT, false, false, false, true, false, true, true, false, false},
        {evBAPL, false, false, false, false, true, false, false, true, false},
        {evSLGS, true, false, false, false, true, false, false, true, true},
        {evDEAT, false, false, false, true, false, true, true, true, false},
        {evDIV, true, false, false, true, false, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << int(c.code) << (c.familyOwner ? " family" : " person"));
        TRecordWithEvents* owner = c.familyOwner ? static_cast<TRecordWithEvents*>(family) : anna;
        // The event is new and stays empty, so closing must not attach it; the counts after the
        // loop rely on that.
        TEditEventForm* form = edit(new TEvent(c.code), owner, true);
        EXPECT_EQ(form->EventType->isVisibleTo(form), c.type);
        EXPECT_EQ(tabShown(*form, form->PhoneAndWeb), c.phone);
        EXPECT_EQ(tabShown(*form, form->SheetMedia), c.media);
        EXPECT_TRUE(tabShown(*form, form->SheetSources) && tabShown(*form, form->SheetNotes)
                    && tabShown(*form, form->SheetWitnesses));
        EXPECT_EQ(form->LDSTemple->isVisibleTo(form), c.temple);
        EXPECT_EQ(form->Agency->isVisibleTo(form), c.agency);
        EXPECT_EQ(form->Cause->isVisibleTo(form), c.cause);
        EXPECT_EQ(form->Address->isVisibleTo(form), c.cause);
        EXPECT_EQ(form->Age1.row->isVisibleTo(form), c.age1);
        EXPECT_EQ(form->Age2.row->isVisibleTo(form), c.age2);
        EXPECT_EQ(form->PageControl->currentWidget(), form->SheetDates);
        windows.close(TWindowKind::EditEventForm);
    }
    EXPECT_EQ(anna->EventCount(), 1); // empty new events never joined their owners
    EXPECT_EQ(family->EventCount(), 0);
}

TEST_F(EditEventFormTest, TitleFollowsCodeAndType)
{
    TEditEventForm* form = edit(test::addEvent(anna, evBIRT), anna);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Birth of Anna Berger"));
    // After the switch to the general event the type text names the event; while that text is
    // empty, the name of the code stands in the title.
    form->EventCode->setCurrentIndex(form->EventCode->findData(int(evEVEN)));
    replaceText(form->EventType, QStringLiteral("Voyage"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Voyage of Anna Berger"));
    replaceText(form->EventType, QString());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("other Event of Anna Berger"));
    windows.close(TWindowKind::EditEventForm);

    // A new event of no type yet is named by its kind.
    form = edit(new TEvent(evEVEN), anna, true);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("other Event of Anna Berger"));
}

TEST_F(EditEventFormTest, CodeListByOwnerAndLdsSupport)
{
    TEvent* birth = anna->FindPrimary(evBIRT);
    TEditEventForm* form = edit(birth, anna);
    QList<TEventCode> codes = offeredCodes(*form);
    EXPECT_TRUE(codes.contains(evCENS) && codes.contains(evTITL) && codes.contains(evADOP));
    EXPECT_FALSE(codes.contains(evBAPL) || codes.contains(evMARR) || codes.contains(evWITN));
    EXPECT_EQ(form->EventCode->currentData().toInt(), int(evBIRT));
    EXPECT_TRUE(form->EventCode->isEnabled());

    TEvent* baptism = test::addEvent(anna, evBAPL);
    form = edit(baptism, anna, false, false);
    codes = offeredCodes(*form);
    // LDS support is off, so the baptism's code is listed only because the event has it; the other
    // LDS codes stay out.
    EXPECT_TRUE(codes.contains(evBAPL));
    EXPECT_FALSE(codes.contains(evCONL) || codes.contains(evENDL) || codes.contains(evSLGC));
    // canmodifycode was passed as false, which locks the list without emptying it.
    EXPECT_FALSE(form->EventCode->isEnabled());

    LDSsupport = true;
    form = edit(test::addEvent(family, evMARR), family);
    codes = offeredCodes(*form);
    // With support on, a family is offered its own LDS code evSLGS, while evBAPL belongs to
    // persons and stays out.
    EXPECT_TRUE(codes.contains(evSLGS) && codes.contains(evRESI) && codes.contains(evENGA));
    EXPECT_FALSE(codes.contains(evBIRT) || codes.contains(evBAPL) || codes.contains(evWITN));

    // A code the list does not offer shows no item and is kept.
    TEvent* odd = test::addEvent(anna, evDIV);
    form = edit(odd, anna);
    // A divorce on a person is such a case: index -1 must be read as no choice and not be saved as
    // a code.
    EXPECT_EQ(form->EventCode->currentIndex(), -1);
    EXPECT_TRUE(form->Age1.row->isVisibleTo(form));
    form->close();
    EXPECT_EQ(odd->code, evDIV);
}

// Each edit against the stored value: whether the event is stamped and the tree marked.
TEST_F(EditEventFormTest, SavesOnlyRealChanges)
{
    struct Case {
        const char* what;
        TEventCode code;
        std::function<void(TEditEventForm&)> edit;
        std::function<bool(const TEvent&)> stored;
        // True when both the event's stamp and the tree's mark must be set after closing; false
        // demands that neither is.
        bool changes;
    };
    // For rows whose entry equals the stored value: the check then rests on the stamp and the mark
    // alone.
    const auto same = [](const TEvent&) { return true; };
    const Case cases[] = {
        {"nothing", evRESI, [](TEditEventForm&) {}, same, false},
        {"nothing, LDS", evBAPL, [](TEditEventForm&) {}, same, false},
        {"the agency left unchanged", evOCCU, [](TEditEventForm& f) { f.Agency->setFocus(); f.Date->setFocus(); },
         same, false},
        {"date", evOCCU, [](TEditEventForm& f) { replaceText(f.Date, QStringLiteral("3.4.1850")); },
         [](const TEvent& e) { return e.FDate.GetGEDstr() == QStringLiteral("3 APR 1850"); }, true},
        {"date retyped the same", evOCCU, [](TEditEventForm& f) { replaceText(f.Date, QStringLiteral("12.3.1850")); },
         same, false},
        {"place", evOCCU, [](TEditEventForm& f) { replaceText(f.Location, QStringLiteral("Ulm")); },
         [](const TEvent& e) { return e.place.name == QStringLiteral("Ulm"); }, true},
        {"agency", evOCCU, [](TEditEventForm& f) { replaceText(f.Agency, QStringLiteral("Guild")); },
         [](const TEvent& e) { return e.Agency() == QStringLiteral("Guild"); }, true},
        {"cause", evOCCU, [](TEditEventForm& f) { replaceText(f.Cause, QStringLiteral("Fire")); },
         [](const TEvent& e) { return e.Cause() == QStringLiteral("Fire"); }, true},
        {"type", evOCCU, [](TEditEventForm& f) { replaceText(f.EventType, QStringLiteral("Miller")); },
         [](const TEvent& e) { return e.eventtype == QStringLiteral("Miller"); }, true},
        {"code", evOCCU,
         [](TEditEventForm& f) { f.EventCode->setCurrentIndex(f.EventCode->findData(int(evEDUC))); },
         [](const TEvent& e) { return e.code == evEDUC; }, true},
        {"confidential", evOCCU, [](TEditEventForm& f) { f.Confidential->setFocus(); QTest::keyClick(f.Confidential, Qt::Key_Space); },
         [](const TEvent& e) { return e.restriction == resConfidential; }, true},
        {"address", evOCCU,
         [](TEditEventForm& f) { f.Address->setFocus(); QTest::keyClicks(f.Address, QStringLiteral("Mill Lane 2")); },
         [](const TEvent& e) { return e.address() && e.address()->postal == QStringList{QStringLiteral("Mill Lane 2")}; },
         true},
        {"phone", evRESI,
         [](TEditEventForm& f) {
             // The phone fields sit on another page, which must be in front before they can take
             // the focus.
             f.PageControl->setCurrentWidget(f.PhoneAndWeb);
             replaceText(f.Phone1, QStringLiteral("0731 1234"));
         },
         [](const TEvent& e) { return e.address() && e.address()->phones == QStringList{QStringLiteral("0731 1234")}; },
         true},
        {"web", evRESI,
         [](TEditEventForm& f) {
             f.PageControl->setCurrentWidget(f.PhoneAndWeb);
             replaceText(f.WebURL, QStringLiteral("mill.example"));
         },
         [](const TEvent& e) { return e.address() && e.address()->WebURL == QStringList{QStringLiteral("mill.example")}; },
         true},
        {"age", evOCCU, [](TEditEventForm& f) { replaceText(f.Age1.years, QStringLiteral("50")); },
         [](const TEvent& e) { return e.Age() && e.Age()->GetGEDstr() == QStringLiteral("50y"); }, true},
        {"temple", evBAPL, [](TEditEventForm& f) { f.LDSTemple->setCurrentIndex(3); },
         [](const TEvent& e) { return !e.temple().isEmpty(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets an event of its own, so no row sees the edits of another. Its date is
        // shown as 12.3.1850, which the row "date retyped the same" types again: values have to be
        // compared, not key strokes counted.
        TEvent* e = test::addEvent(anna, c.code, QStringLiteral("12 MAR 1850"), QStringLiteral("Bern"));
        // Adding the event may stamp it and mark the tree, so both are cleared just before the
        // editor opens.
        e->SetModification(0);
        TreeUntouch();
        TEditEventForm* form = edit(e, anna);
        c.edit(*form);
        // Closing is the save; the event outlives the form and is read afterwards.
        form->close();
        EXPECT_TRUE(c.stored(*e));
        EXPECT_EQ(e->Modification() != 0, c.changes);
        EXPECT_EQ(FAMtree->Touched(), c.changes);
    }
}

TEST_F(EditEventFormTest, NewEventJoinsItsOwnerOnlyWithContent)
{
    auto* empty = new TEvent(evEVEN);
    TreeUntouch();
    TEditEventForm* form = edit(empty, anna, true);
    form->close();
    // The one event is Anna's birth from SetUp; the empty event leaves neither an entry nor a
    // mark.
    EXPECT_EQ(anna->EventCount(), 1);
    EXPECT_FALSE(FAMtree->Touched());

    form = edit(new TEvent(evEVEN), anna, true);
    replaceText(form->Location, QStringLiteral("Ulm"));
    // The pointer is taken while the form still exists; comparing it below shows that the very
    // event edited was attached, not a copy.
    TEvent* added = form->currentEvent;
    form->close();
    ASSERT_EQ(anna->EventCount(), 2);
    EXPECT_EQ(anna->GetEvent(1), added);
}

TEST_F(EditEventFormTest, AddingACitationOrAMediumAttachesANewEvent)
{
    auto* source = new TSource();
    // The choice of a source is answered at once with this one, and the call for the citation
    // editor only notes which citation it was made for.
    recordServices().chooseSource = [source](QWidget*) { return source; };
    std::vector<TSourceCit*> opened;
    recordServices().editSource = [&](TSource*, TSourceCit* cit) { opened.push_back(cit); };
    TEditEventForm* form = edit(new TEvent(evCENS), anna, true);
    TEvent* census = form->currentEvent;
    form->PageControl->setCurrentWidget(form->SheetSources);
    // The counts below are read while the window is still open: adding the citation attaches the
    // event at once, without waiting for the save on closing.
    QTest::mouseClick(form->AddSource, Qt::LeftButton);
    ASSERT_EQ(anna->EventCount(), 2);
    EXPECT_EQ(anna->GetEvent(1), census);
    ASSERT_EQ(census->SourceCitsCount(), 1);
    EXPECT_EQ(opened, std::vector<TSourceCit*>{census->SourceCit(0)});
    EXPECT_EQ(form->SourceCits->count(), 1);
    form->close();

    // Takes the place of the media dialog: it links a medium to the record it is given and returns
    // no window.
    recordServices().AddMedia = [](TRecordWithMMandNotes* linkTo) -> QWidget* {
        auto* medium = new TMultimedia();
        medium->filename = QStringLiteral("letter.jpg");
        medium->format = QStringLiteral("JPG");
        linkTo->AddMedium(medium);
        return nullptr;
    };
    form = edit(new TEvent(evEMIG), anna, true);
    TEvent* emigration = form->currentEvent;
    form->PageControl->setCurrentWidget(form->SheetMedia);
    QTest::mouseClick(form->ButtonAddMedium, Qt::LeftButton);
    // Birth, census and emigration make three; the new one is again attached while the window is
    // open.
    EXPECT_EQ(anna->EventCount(), 3);
    EXPECT_EQ(anna->GetEvent(2), emigration);
    EXPECT_EQ(form->Documents->count(), 1);
}

TEST_F(EditEventFormTest, CancelAfterAnUnreadableDateKeepsTheText)
{
    TEvent* e = test::addEvent(anna, evOCCU, QStringLiteral("12 MAR 1850"));
    TEditEventForm* form = edit(e, anna);
    // The text begins like a valid date, but the rest cannot be read, so leaving the field opens
    // the date dialog instead of quietly taking 12.3.1850.
    replaceText(form->Date, QStringLiteral("12.3.1850 xx yy 7"));
    bool asked = false;
    // Queued before Tab is sent, because the dialog is modal and its own loop has to run this
    // step. The flag shows that the dialog really came up.
    QTimer::singleShot(0, [&asked] {
        auto* dialog = qobject_cast<TEditDateForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        asked = true;
        QTest::mouseClick(dialog->Cancel, Qt::LeftButton);
    });
    QTest::keyClick(form->Date, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked);
    // Cancel neither shortens nor empties the field: the whole text remains to be corrected, with
    // the focus back on it.
    EXPECT_EQ(form->Date->text(), QStringLiteral("12.3.1850 xx yy 7"));
    EXPECT_EQ(form->focusWidget(), form->Date);
}

TEST_F(EditEventFormTest, ContactPageKeepsWhatItDoesNotShow)
{
    TEvent* e = test::addEvent(anna, evRESI);
    // The reference is read again after the editor has closed, so saving has to change this
    // address in place and not replace it.
    TAddress& address = e->NeedAddress();
    // The fourth phone and the second mail and web entries have no field on the page, so they must
    // survive a save that cannot see them.
    address.phones = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    address.eMail = {QStringLiteral("a@x.org"), QStringLiteral("b@x.org")};
    address.WebURL = {QStringLiteral("x.org"), QStringLiteral("y.org")};
    TEditEventForm* form = edit(e, anna);
    EXPECT_EQ(form->Phone3->text(), QStringLiteral("3"));
    form->PageControl->setCurrentWidget(form->PhoneAndWeb);
    replaceText(form->Phone2, QString());
    replaceText(form->eMail, QStringLiteral("c@x.org"));
    form->close();
    // Emptying the second phone removes its entry and closes the gap: 1, 2, 3, 4 becomes 1, 3, 4,
    // with the hidden fourth still last.
    EXPECT_EQ(address.phones, (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_EQ(address.eMail, (QStringList{QStringLiteral("c@x.org"), QStringLiteral("b@x.org")}));
    EXPECT_EQ(address.WebURL, (QStringList{QStringLiteral("x.org"), QStringLiteral("y.org")}));
}

// Texts longer than their fields show their beginning (a place its town), not their end.
TEST_F(EditEventFormTest, LongTextsShowTheirBeginning)
{
    // Three copies of 54 characters give a tail of 162, well above the 100 demanded below.
    const QString tail = QStringLiteral(", a district, a county, a state and a country far away").repeated(3);
    TEvent* e = test::addEvent(anna, evRESI);
    e->place.name = QStringLiteral("Ulm") + tail;
    e->eventtype = QStringLiteral("Type") + tail;
    e->SetCause(QStringLiteral("Cause") + tail);
    e->NeedAddress().eMail = {QStringLiteral("mail.") + QStringLiteral("x").repeated(200) + QStringLiteral("@x.org")};
    e->NeedAddress().WebURL = {QStringLiteral("x.org/") + QStringLiteral("page/").repeated(40)};
    TEditEventForm* form = edit(e, anna);
    // The element type is spelled out so that fields of different QLineEdit subclasses fit one
    // list.
    for (QLineEdit* field : std::initializer_list<QLineEdit*>{form->Location, form->EventType, form->Cause,
                                                              form->eMail, form->WebURL}) {
        // Guards the next check: in an empty or shortened field a cursor at 0 would say nothing.
        EXPECT_GT(field->text().size(), 100) << field->objectName().toStdString();
        EXPECT_EQ(field->cursorPosition(), 0) << field->objectName().toStdString();
    }
}

TEST_F(EditEventFormTest, HiddenFieldsAndUnknownTemplesAreKept)
{
    TEvent* e = test::addEvent(anna, evENDL);
    // The endowment page has no use for a cause, and ZZZ is not a temple of the table; neither may
    // be lost or replaced when the window closes.
    e->SetCause(QStringLiteral("read from a file"));
    e->SetTemple("ZZZ");
    e->SetModification(0);
    TreeUntouch();
    TEditEventForm* form = edit(e, anna);
    // The unknown temple is shown by its bare code, so the list still has an item that matches the
    // stored value.
    EXPECT_EQ(form->LDSTemple->currentText(), QStringLiteral("ZZZ"));
    form->close();
    EXPECT_EQ(e->Cause(), QStringLiteral("read from a file"));
    EXPECT_EQ(e->temple(), QByteArray("ZZZ"));
    EXPECT_EQ(e->Modification(), 0);
    EXPECT_FALSE(FAMtree->Touched());
}

TEST_F(EditEventFormTest, OpensWebAndMailAddressesSafely)
{
    struct Case {
        QString field;
        bool mail;
        bool enabled;
        QString opened; // empty: nothing opened
        bool asked;
    };
    const Case cases[] = {
        {QStringLiteral("www.mill.example"), false, true, QStringLiteral("http://www.mill.example"), false},
        {QStringLiteral("http://mill.example"), false, true, QStringLiteral("http://mill.example"), false},
        {QStringLiteral("https://mill.example"), false, true, QStringLiteral("https://mill.example"), false},
        {QString(), false, false, QString(), false},
        {QStringLiteral("file:///tmp/letter.pdf"), false, true, QString(), true},
        {QStringLiteral("anna@mill.example"), true, true, QStringLiteral("mailto:anna@mill.example"), false},
        {QStringLiteral("anna b@mill.example"), true, true, QStringLiteral("mailto:anna%20b@mill.example"), false},
        {QStringLiteral("anna.mill.example"), true, false, QString(), false},
    };
    TEvent* e = test::addEvent(anna, evRESI);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        ui->opened.clear();
        ui->boxes.clear();
        // The answer is No, so the file address must open nothing although its button is enabled
        // and one box appears.
        ui->answers = {IDNO};
        TEditEventForm* form = edit(e, anna);
        form->PageControl->setCurrentWidget(form->PhoneAndWeb);
        replaceText(c.mail ? form->eMail : form->WebURL, c.field);
        QToolButton* button = c.mail ? form->ButtonRunEMail : form->ButtonRunBrowser;
        EXPECT_EQ(button->isEnabled(), c.enabled);
        // Clicked in every row: a greyed button ignores the click, which leaves both records
        // empty.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(ui->boxes.size(), c.asked ? 1u : 0u);
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(ui->opened.empty());
        } else {
            ASSERT_EQ(ui->opened.size(), 1u);
            // Compared in encoded form, since a decoded URL would not show whether the blank
            // became %20.
            EXPECT_EQ(ui->opened.front().toString(QUrl::FullyEncoded), c.opened);
        }
        // All rows share one event; the field is emptied so that closing stores no address for the
        // next row to start with.
        replaceText(c.mail ? form->eMail : form->WebURL, QString());
        form->close();
    }
}

TEST_F(EditEventFormTest, AgeRowsEstimateAndConvert)
{
    TEvent* e = test::addEvent(anna, evOCCU, QStringLiteral("12 MAR 1850"));
    TEvent* marriage = test::addEvent(family, evMARR);
    TreeUntouch();
    TEditEventForm* form = edit(e, anna);
    // From the birth on 10 January 1800 to 12 March 1850 it is 50 years, 2 months and 2 days. The
    // estimate is only a placeholder and not an entered age, so the way from age to date stays
    // disabled.
    EXPECT_EQ(form->Age1.years->placeholderText(), QStringLiteral("50"));
    EXPECT_EQ(form->Age1.months->placeholderText(), QStringLiteral("2"));
    EXPECT_EQ(form->Age1.days->placeholderText(), QStringLiteral("2"));
    EXPECT_TRUE(form->Age1.dateToAge->isEnabled());
    EXPECT_FALSE(form->Age1.ageToDate->isEnabled());
    // The button turns the estimate into real text; the event itself is not written yet, so the
    // tree stays unmarked.
    QTest::mouseClick(form->Age1.dateToAge, Qt::LeftButton);
    EXPECT_EQ(form->Age1.years->text(), QStringLiteral("50"));
    EXPECT_EQ(form->Age1.days->text(), QStringLiteral("2"));
    EXPECT_FALSE(FAMtree->Touched());

    // A date without a day estimates nothing.
    replaceText(form->Date, QStringLiteral("3.1850"));
    EXPECT_TRUE(form->Age1.years->placeholderText().isEmpty());
    EXPECT_FALSE(form->Age1.dateToAge->isEnabled());
    // Nor does an age above 200 years.
    replaceText(form->Date, QStringLiteral("1.1.2050"));
    // Anna would be 249 years old. The estimate is withheld, but the date is complete, so the
    // button stays enabled, unlike with 3.1850.
    EXPECT_TRUE(form->Age1.years->placeholderText().isEmpty());
    EXPECT_TRUE(form->Age1.dateToAge->isEnabled());

    // 30 years and 6 months from a birth on 1 AUG 1800.
    form->close();
    // Closing the first editor saves its changed date, so the mark is cleared again for the second
    // half.
    TreeUntouch();
    // For a family event the first age row is the husband's, so the reckoning starts at Karl's
    // birth.
    form = edit(marriage, family);
    replaceText(form->Age1.years, QStringLiteral("30"));
    replaceText(form->Age1.months, QStringLiteral("6"));
    ASSERT_TRUE(form->Age1.ageToDate->isEnabled());
    QTest::mouseClick(form->Age1.ageToDate, Qt::LeftButton);
    TDate shown;
    // Reading the shown text back into a TDate allows a check in GEDCOM form: August 1800 plus 30
    // years and 6 months is February 1831, with CAL for a calculated date.
    shown.SetStr(form->Date->text());
    EXPECT_EQ(shown.GetGEDstr(), QStringLiteral("CAL 1 FEB 1831"));
    EXPECT_FALSE(FAMtree->Touched());
}

TEST_F(EditEventFormTest, RelationMenuByOwnerAndCode)
{
    // Both rows use the one menu PopupMenu1, so its texts are read before the next click changes
    // them. The click returns while the menu is open, which is why it is hidden by hand.
    const auto offered = [](TEditEventForm* form, int row) {
        QTest::mouseClick(row == 1 ? form->Age1.label : form->Age2.label, Qt::LeftButton);
        QStringList texts;
        for (QAction* action : form->PopupMenu1->actions())
            texts.append(action->text());
        form->PopupMenu1->hide();
        return texts;
    };
    TEditEventForm* form = edit(test::addEvent(anna, evDEAT), anna);
    EXPECT_EQ(offered(form, 1), (QStringList{"Age of Person", "Person was older than", "Person was younger than",
                                              "as a child", "as Infant", "Stillborn"}));
    form = edit(test::addEvent(anna, evOCCU), anna);
    // Five items against six for a death; AgeRelationsAreSaved relies on item 1 being "older than"
    // and item 3 "as a child".
    EXPECT_EQ(offered(form, 1).size(), 5);
    form = edit(test::addEvent(family, evMARR), family);
    // A family's rows name husband and wife and offer none of the fixed words such as child or
    // infant.
    EXPECT_EQ(offered(form, 1), (QStringList{"Age of Husband", "Husband was older than", "Husband was younger than"}));
    EXPECT_EQ(offered(form, 2), (QStringList{"Age of Wife", "Wife was older than", "Wife was younger than"}));
}

TEST_F(EditEventFormTest, AgeRelationsAreSaved)
{
    // The click fills the menu for that row, so it must come before an item is looked up; items
    // count from 0.
    const auto choose = [](TEditEventForm* form, QToolButton* label, int item) {
        QTest::mouseClick(label, Qt::LeftButton);
        form->PopupMenu1->actions().at(item)->trigger();
    };
    TEvent* occupation = test::addEvent(anna, evOCCU);
    TEditEventForm* form = edit(occupation, anna);
    choose(form, form->Age1.label, 1);
    EXPECT_EQ(form->Age1.label->text(), QStringLiteral("Person was older than"));
    replaceText(form->Age1.years, QStringLiteral("30"));
    form->close();
    ASSERT_NE(occupation->Age(), nullptr);
    // The relation becomes the sign in front: "older than" with 30 years is stored as > 30y.
    EXPECT_EQ(occupation->Age()->GetGEDstr(), QStringLiteral("> 30y"));

    TEvent* census = test::addEvent(anna, evCENS);
    form = edit(census, anna);
    choose(form, form->Age1.label, 3);
    // "As a child" is a complete value in itself, so no years can be entered beside it.
    EXPECT_FALSE(form->Age1.years->isEnabled());
    form->close();
    ASSERT_NE(census->Age(), nullptr);
    EXPECT_EQ(census->Age()->GetGEDstr(), QStringLiteral("CHILD"));

    TEvent* marriage = test::addEvent(family, evMARR);
    form = edit(marriage, family);
    replaceText(form->Age2.years, QStringLiteral("abc"));
    form->close();
    ASSERT_NE(marriage->WifeAge(), nullptr);
    // Text that is no number still creates the wife's age, with 0 years, while the untouched
    // husband's row creates none.
    EXPECT_EQ(marriage->WifeAge()->years, 0);
    EXPECT_EQ(marriage->HusbAge(), nullptr);
}

TEST_F(EditEventFormTest, OpeningAnotherEventSavesTheOpenOne)
{
    TEvent* first = test::addEvent(anna, evOCCU);
    QPointer<TEditEventForm> form = edit(first, anna);
    replaceText(form->Agency, QStringLiteral("Guild"));
    // This call ends the first editor, so the agency typed there has to be saved before the window
    // goes.
    edit(test::addEvent(anna, evEDUC), anna);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(first->Agency(), QStringLiteral("Guild"));
}

TEST_F(EditEventFormTest, PersonEditorWritesBackAndShowsAgain)
{
    // The cast holds because the factory set in SetUp makes the fakes. Setting person directly,
    // and not through showPerson, leaves no entry in the log.
    auto* editor = static_cast<test::FakePersonEditor*>(windows.open(TWindowKind::IndiForm));
    editor->person = anna;
    TEvent* e = test::addEvent(family, evMARR);
    TEditEventForm* form = edit(e, family);
    replaceText(form->Agency, QStringLiteral("Registry"));
    // Opening and typing may have been logged, so the list is cleared to hold only what closing
    // asks for.
    log.clear();
    form->close();
    // The order counts: asked to write back only after showing the person again, the person editor
    // might have lost entries not yet saved.
    EXPECT_EQ(log, (QStringList{"writeBack", "showPersonAgain"}));

    form = edit(e, family);
    log.clear();
    QTest::mouseClick(form->ButtonGotoPerson, Qt::LeftButton);
    EXPECT_EQ(log, QStringList{"showPerson"});
    // For a family event the button goes to the husband, so Karl replaces Anna, with the family
    // passed along.
    EXPECT_EQ(editor->person, karl);
    EXPECT_EQ(editor->family, family);
}

TEST_F(EditEventFormTest, ClosesUnsavedWhenItsEventGoes)
{
    TEvent* e = test::addEvent(anna, evOCCU);
    QPointer<TEditEventForm> form = edit(e, anna);
    replaceText(form->Agency, QStringLiteral("Guild"));
    // The event leaves its owner before it is deleted. The typed agency is still unsaved here, and
    // the editor must not write it into an event that is gone.
    anna->RemoveEvent(e);
    delete e;
    // A deletion by deleteLater takes effect only when its event is delivered; this delivers such
    // events now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(EditEventFormTest, FollowsALanguageChange)
{
    TEvent* e = test::addEvent(anna, evOCCU, QStringLiteral("12 MAR 1850"));
    TEditEventForm* form = edit(e, anna);
    replaceText(form->Date, QStringLiteral("3.4.1851"));
    // The new date is only typed so far. It has to reach the event in the course of the change, or
    // the refreshed window would show the old one.
    PreLanguage();
    PostLanguage(lngGERMAN);
    // The event names are texts numbered 9100 plus the code, so the German word need not be
    // spelled out here.
    EXPECT_EQ(form->EventCode->currentText(), getLNG(9100 + evOCCU));
    EXPECT_EQ(form->windowTitle(), getLNG(9100 + evOCCU) + QStringLiteral(" von Anna Berger"));
    EXPECT_EQ(form->Date->text(), e->FDate.GetStr());
    EXPECT_EQ(e->FDate.GetGEDstr(), QStringLiteral("3 APR 1851"));
    PreLanguage();
    PostLanguage(lngENGLISH);
}

// The window opens wide enough for its whole tab bar: no tab hides behind scroll arrows or
// shows a shortened caption, in either language.
TEST_F(EditEventFormTest, EveryTabShowsWholeAtTheOpeningSize)
{
    // A residence has every page, the phone page included, so all six tabs count for the width.
    TEvent* e = test::addEvent(anna, evRESI, QStringLiteral("12 MAR 1850"));
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        SCOPED_TRACE(language == lngENGLISH ? "English" : "German");
        setLanguage(language);
        TEditEventForm* form = edit(e, anna);
        QTabBar* bar = form->PageControl->tabBar();
        ASSERT_EQ(bar->count(), 6);
        // Qt keeps the scroll arrows as tool buttons inside the bar and shows them only when the
        // tabs do not fit.
        for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
            EXPECT_FALSE(arrow->isVisible());
        // Mapped to window coordinates, as a bar could be wide enough in itself and still stick
        // out of the window.
        const QRect barInWindow(bar->mapTo(form, QPoint(0, 0)), bar->size());
        EXPECT_TRUE(form->rect().contains(barInWindow)) << barInWindow.right() << " " << form->width();
        // Its natural width: no tab squeezed or its caption shortened.
        EXPECT_GE(bar->width(), bar->sizeHint().width());
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            EXPECT_TRUE(bar->rect().contains(tab)) << bar->tabText(i).toStdString() << " " << tab.right();
        }
        // The next language needs a new window, since the opening size is what is tested.
        windows.close(TWindowKind::EditEventForm);
    }
    setLanguage(lngENGLISH);
}

TEST_F(EditEventFormTest, NoteAndMediumListsRemoveAsTheirHoldersAllow)
{
    TEvent* e = test::addEvent(anna, evOCCU);
    auto* note = new TNote();
    note->Text = {QStringLiteral("Apprenticed to a miller")};
    e->AddNote(note);
    auto* shared = new TMultimedia();
    shared->filename = QStringLiteral("mill.jpg");
    auto* own = new TMultimedia();
    own->filename = QStringLiteral("guild.jpg");
    // One medium has two holders, the event and Anna, and the other only the event, so their
    // removal ends differently.
    e->AddMedium(shared);
    e->AddMedium(own);
    anna->AddMedium(shared);
    QPointer<TEditEventForm> form = edit(e, anna);

    form->PageControl->setCurrentWidget(form->SheetNotes);
    ASSERT_EQ(form->Notes->count(), 1);
    form->Notes->setFocus();
    // The Delete key and the button lead to the same question; it is declined once and then
    // accepted, as this event is the note's last holder.
    ui->answers = {IDNO};
    QTest::keyClick(form->Notes, Qt::Key_Delete);
    EXPECT_TRUE(e->HasNote(note)); // the question declined
    ui->answers = {IDYES};
    QTest::mouseClick(form->ButtonDeleteNote, Qt::LeftButton);
    EXPECT_EQ(e->NotesCount(), 0);
    EXPECT_EQ(form->Notes->count(), 0);

    form->PageControl->setCurrentWidget(form->SheetMedia);
    ASSERT_EQ(form->Documents->count(), 2);
    form->Documents->setCurrentRow(0);
    QTest::mouseClick(form->ButtonDeleteMedium, Qt::LeftButton);
    EXPECT_EQ(e->MediaCount(), 1);
    EXPECT_TRUE(anna->HasMedium(shared)); // still used by Anna, so kept
    // With the shared medium gone from the list, row 0 is now guild.jpg.
    form->Documents->setCurrentRow(0);
    QTest::mouseClick(form->ButtonDeleteMedium, Qt::LeftButton);
    EXPECT_EQ(e->MediaCount(), 0);
    EXPECT_EQ(FAMtree->Multimedias->count(), 1); // the medium nobody uses is gone
    EXPECT_TRUE(form); // removing asks nothing and keeps the editor open
}

// Each list page shows a picture whether its list is empty or not, and another one once it
// has entries.
TEST_F(EditEventFormTest, ListPagesShowAPictureEmptyAndFilled)
{
    TEvent* marriage = test::addEvent(family, evMARR);
    TEditEventForm* form = edit(marriage, family);
    // Each icon is drawn at 16 pixels, so that two of them can be compared as images.
    const auto tabImage = [form](QWidget* page) {
        return form->PageControl->tabIcon(form->PageControl->indexOf(page)).pixmap(16).toImage();
    };
    QWidget* TEditEventForm::*pages[] = {&TEditEventForm::SheetWitnesses, &TEditEventForm::SheetSources,
                                         &TEditEventForm::SheetNotes, &TEditEventForm::SheetMedia};
    std::vector<QImage> empty;
    for (QWidget* TEditEventForm::*page : pages) {
        empty.push_back(tabImage(form->*page));
        EXPECT_FALSE(empty.back().isNull()) << (form->*page)->objectName().toStdString();
    }

    // These additions go straight to the event, past the editor, so the Build calls below are
    // needed before its lists and tab pictures can show them.
    marriage->AddAttendant(test::addPerson(QStringLiteral("Hans"), QStringLiteral("Keller"), male), family,
                           wiMarriageWitness);
    auto* cit = new TSourceCit();
    cit->SetSource(new TSource());
    marriage->AddSourceCit(cit);
    auto* note = new TNote();
    note->Text = {QStringLiteral("In the town hall")};
    marriage->AddNote(note);
    marriage->AddMedium(new TMultimedia());
    form->BuildWitnesses();
    form->BuildSourceCits();
    form->BuildNotes();
    form->BuildMedia();
    // The empty pictures were collected in the order of pages, so index i names the same page in
    // both.
    for (std::size_t i = 0; i < std::size(pages); ++i) {
        const QImage filled = tabImage(form->*pages[i]);
        EXPECT_FALSE(filled.isNull()) << i;
        // Breeze draws notes with and without content alike.
        if (pages[i] != &TEditEventForm::SheetNotes) {
            EXPECT_NE(filled, empty[i]) << i;
        }
    }
}

// The place button opens the place editor through the record services: greyed while no
// place editor is there to open, and while the place field is empty.
TEST_F(EditEventFormTest, PlaceButtonIsEnabledOnlyWithAPlaceAndAPlaceEditor)
{
    TEvent* e = test::addEvent(anna, evOCCU);
    e->place.name = QStringLiteral("Bern");
    QStringList opened;
    const struct {
        const char* what;
        bool editor;
        const char* place;
        bool enabled;
    } cases[] = {
        {"no place editor", false, "Bern", false},
        {"place editor and place", true, "Bern", true},
        {"place editor, empty field", true, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty handler means that there is no place editor; it is set before the window opens.
        if (c.editor)
            recordServices().editLocation = [&opened](const QString& name) { opened << name; };
        else
            recordServices().editLocation = nullptr;
        TEditEventForm* form = edit(e, anna);
        replaceText(form->Location, QString::fromUtf8(c.place));
        EXPECT_TRUE(form->LocationButton->isVisible());
        EXPECT_EQ(form->LocationButton->isEnabled(), c.enabled);
        // Clicked in every row, but only the second has both handler and place, so Bern is
        // recorded exactly once.
        QTest::mouseClick(form->LocationButton, Qt::LeftButton);
        windows.close(TWindowKind::EditEventForm);
    }
    EXPECT_EQ(opened, QStringList{QStringLiteral("Bern")});
}

// Dragging a medium within the list reorders only the event's own media, stamping the event
// as the menu's moves do; onto no item it goes last.
TEST_F(EditEventFormTest, DraggingAMediumWithinTheListReordersTheEventsMedia)
{
    TEvent* e = test::addEvent(anna, evOCCU);
    std::vector<TMultimedia*> media;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        auto* medium = new TMultimedia();
        medium->filename = QLatin1String(name);
        e->AddMedium(medium);
        media.push_back(medium);
    }
    // Anna holds c and a in this order, unlike the event, so a reordering that touched the wrong
    // list would show.
    anna->AddMedium(media[2]);
    anna->AddMedium(media[0]);
    TreeUntouch();
    e->SetModification(0);
    TEditEventForm* form = edit(e, anna);
    form->PageControl->setCurrentWidget(form->SheetMedia);
    QListWidget* list = form->Documents;
    ASSERT_EQ(list->count(), 3);
    const auto dragRow = [list](int row, QPoint at) {
        list->setCurrentRow(row);
        // mimeData hands over a new object that the caller must delete. Taken from the list's own
        // model, it is the data a real drag of this row would carry.
        std::unique_ptr<QMimeData> data(list->model()->mimeData({list->model()->index(row, 0)}));
        // Enter, move and drop are sent by hand in the order Qt delivers them, to the viewport,
        // where an item view receives its drag events.
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
        EXPECT_TRUE(move.isAccepted());
        QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drop);
        EXPECT_TRUE(drop.isAccepted());
    };
    mainWindow.mediaChanged.clear();
    // Dragging a onto c at row 2 gives b, c, a: the moved medium ends at the row it was dropped
    // on, and the others close up.
    dragRow(0, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(e->Medium(0), media[1]);
    EXPECT_EQ(e->Medium(1), media[2]);
    EXPECT_EQ(e->Medium(2), media[0]);
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_NE(e->Modification(), 0);
    EXPECT_TRUE(FAMtree->Touched());
    // The other media lists hear of it; no medium is named, so no viewer of one closes.
    EXPECT_EQ(mainWindow.mediaChanged, std::vector<TMultimedia*>{nullptr});
    // The owner's own media keep their order.
    EXPECT_EQ(anna->Medium(0), media[2]);
    EXPECT_EQ(anna->Medium(1), media[0]);

    // Upwards it works alike: a from row 2 onto row 0 restores a, b, c.
    dragRow(2, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(e->Medium(0), media[0]);
    EXPECT_EQ(e->Medium(1), media[1]);
    dragRow(0, QPoint(2, list->viewport()->height() - 2)); // below the last item
    EXPECT_EQ(e->Medium(2), media[0]);
    EXPECT_EQ(list->count(), 3);

    // Dropped where it was, nothing changes.
    TreeUntouch();
    e->SetModification(0);
    // The order is b, c, a here, so row 1 is c, dropped on itself.
    dragRow(1, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(e->Medium(1), media[2]);
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(e->Modification(), 0);
}

TEST_F(EditEventFormTest, TakesDroppedPlacesNotesMediaAndSources)
{
    auto* note = new TNote();
    note->Text = {QStringLiteral("Witnessed by the mayor")};
    auto* medium = new TMultimedia();
    medium->filename = QStringLiteral("register.jpg");
    auto* source = new TSource();
    TreeUntouch();
    TEditEventForm* form = edit(new TEvent(evCENS), anna, true);
    TEvent* census = form->currentEvent;
    // Dropped on a field: the window takes what the field does not.
    const auto drop = [form](const TDragItem& item) {
        std::unique_ptr<QMimeData> data(MakeDragData(item));
        const QPoint at = form->Date->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->Date, &enter);
        // A drag refused on entering gets no drop, so the helper stops here as Qt would.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->Date, &dropped);
        return dropped.isAccepted();
    };
    // The editor has no use for a repository, and the refusal comes before the accepted kinds are
    // tried.
    EXPECT_FALSE(drop({TDragTag::Repository, nullptr, QString(), 0}));
    EXPECT_TRUE(drop({TDragTag::Place, nullptr, QStringLiteral("Ulm"), 0}));
    EXPECT_EQ(census->place.name, QStringLiteral("Ulm"));
    EXPECT_TRUE(drop({TDragTag::Note, note, QString(), 0}));
    EXPECT_TRUE(census->HasNote(note));
    EXPECT_EQ(form->PageControl->currentWidget(), form->SheetNotes);
    EXPECT_TRUE(drop({TDragTag::Medium, medium, QString(), 0}));
    EXPECT_TRUE(census->HasMedium(medium));
    EXPECT_EQ(anna->EventCount(), 2); // holding a medium, the new event joined its owner
    EXPECT_TRUE(drop({TDragTag::Source, source, QString(), 0}));
    ASSERT_EQ(census->SourceCitsCount(), 1);
    // A dropped source is not held directly: the event gets a citation that points to it.
    EXPECT_EQ(census->SourceCit(0)->source(), source);
    EXPECT_EQ(form->SourceCits->count(), 1);
}

TEST_F(EditEventFormTest, Screenshots)
{
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    TEvent* birth = anna->FindPrimary(evBIRT);
    birth->place.name = QStringLiteral("Bern");
    birth->SetAgency(QStringLiteral("Parish of St. Peter"));
    shoot(birth, anna, QStringLiteral("event-birth"));

    TEvent* residence = test::addEvent(anna, evRESI, QStringLiteral("FROM 1830 TO 1850"), QStringLiteral("Ulm"));
    residence->NeedAddress().postal = {QStringLiteral("Mill Lane 2"), QStringLiteral("89073 Ulm")};
    residence->NeedAddress().phones = {QStringLiteral("0731 1234")};
    shoot(residence, anna, QStringLiteral("event-residence"));
    shoot(residence, anna, QStringLiteral("event-residence-phone"), &TEditEventForm::PhoneAndWeb);

    LDSsupport = true;
    TEvent* endowment = test::addEvent(anna, evENDL, QStringLiteral("5 MAY 1890"));
    // Taking the code from the table's first entry avoids naming a temple that the table may not
    // have.
    endowment->SetTemple(LDSTemples->Items(0)->abbr.toLatin1());
    shoot(endowment, anna, QStringLiteral("event-lds"));

    TEvent* marriage = test::addEvent(family, evMARR, QStringLiteral("12 MAR 1825"), QStringLiteral("Bern"));
    marriage->NeedHusbAge().years = 26;
    TIndividual* witness = test::addPerson(QStringLiteral("Hans"), QStringLiteral("Keller"), male);
    marriage->AddAttendant(witness, family, wiMarriageWitness);
    shoot(marriage, family, QStringLiteral("event-marriage"));
    shoot(marriage, family, QStringLiteral("event-marriage-attendants"), &TEditEventForm::SheetWitnesses);
}

} // namespace
} // namespace tuvo
