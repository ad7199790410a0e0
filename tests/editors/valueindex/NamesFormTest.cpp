/*
 * Drives the index windows that list the surnames, occupations, roles, event kinds or islands of a
 * tree, through real clicks and keys on the form's widgets. The fixture fills a small family tree,
 * opens an index through windows and reads its two lists back as texts: Listbox holds the values,
 * People the persons who have the chosen one. Answers to questions, prompts and person picks are
 * queued in ui and picker before the click that needs them. The tests then check the rows, the
 * changed records and whether the tree counts as touched.
 */
#include "editors/valueindex/NamesForm.h"
#include "model/valueindex/Islands.h"

#include "editors/event/EditEventTypeForm.h"
#include "editors/person/PersonRecordPages.h"
#include "model/Event.h"
#include "model/IndividualTexts.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WindowOwnership.h"
#include "tests/editors/PersonEditorFixture.h"
#include "tests/uicore/ScriptedPicker.h"
#include "uicore/DragTags.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

using namespace valueindex;

// Gives the tests a tree with two spellings of a surname, shared and single occupations and two
// godparents, plus helpers that work the lists as a user would. Row texts in the tests depend on
// exactly this data, so a new event or name in SetUp can change the expected rows and counts of
// several tests.
class NamesFormTest : public PersonEditorFixture {
protected:
    void SetUp() override
    {
        // Has to run first, because the lines below already use the persons karl, paul and anna.
        PersonEditorFixture::SetUp();
        installPersonPicker(&picker);
        // A further name beside the one Paul has: he is found under Bergher while his row still
        // reads "Berger, Paul".
        paul->NameAdd(namUnspecified, u"Paulus /Bergher/");
        // Farmer is shared by Karl and Anna and Miller is Paul's alone, so there are two
        // occupation rows but three occupation events.
        addEvent(karl, evOCCU)->eventtype = QStringLiteral("Farmer");
        addEvent(paul, evOCCU)->eventtype = QStringLiteral("Miller");
        addEvent(anna, evOCCU)->eventtype = QStringLiteral("Farmer");
        addEvent(paul, evCENS, QStringLiteral("1850"));
        TEvent* baptism = addEvent(paul, evBAPM, QStringLiteral("1830"));
        // Both attendants get the same role code. The role index still shows two rows, Godfather
        // for Karl and Godmother for Anna, because the person's sex decides the wording.
        baptism->AddAttendant(karl, paul, wiGodParent);
        baptism->AddAttendant(anna, paul, wiGodParent);
        // Building the data counts as a change too. Clearing the mark here lets the tests read
        // Touched() as the effect of the index alone.
        TreeUntouch();
    }
    void TearDown() override
    {
        // Walks the enumerators as numbers, so it relies on the index kinds standing next to each
        // other in TWindowKind. A kind placed outside these two ends would not be closed here.
        for (int k = int(TWindowKind::LastNamesForm); k <= int(TWindowKind::MarriageTypesForm); ++k)
            windows.close(TWindowKind(k));
        // The picker is a member of this fixture, so the installed pointer is taken back before
        // the object goes away.
        installPersonPicker(nullptr);
        PersonEditorFixture::TearDown();
    }
    // Opens an index, or fetches the one already open. It returns a value, so it can use EXPECT
    // but not ASSERT: after a failed cast the failure is recorded and the caller receives nullptr.
    TNamesForm* index(TWindowKind kind)
    {
        auto* form = dynamic_cast<TNamesForm*>(windows.open(kind));
        EXPECT_TRUE(form && form->isVisible());
        return form;
    }
    // Keeps the order of the list, so comparing the result with a QStringList checks the sorting
    // as well as the texts.
    static QStringList rows(const QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    // Clicks the row showing text, as a user does.
    static void clickRow(QListWidget* list, const QString& text, bool twice = false)
    {
        // A text that is missing or listed twice fails here. ASSERT leaves clickRow only, so the
        // calling test runs on with its former selection.
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        // visualItemRect answers in viewport coordinates, which is why the click goes to the
        // viewport and not to the list itself.
        const QPoint at = list->visualItemRect(found.front()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        // The double click follows the single one, so it lands on a row that is already current.
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Saves a picture of the form in English and in German, retranslating the open form by sending
    // it the event directly instead of opening it anew.
    static void shoot(QWidget* form, const QString& name)
    {
        for (TLanguages language : {lngENGLISH, lngGERMAN}) {
            setLanguage(language);
            QEvent translated(kAfterTranslationEvent);
            QApplication::sendEvent(form, &translated);
            QApplication::processEvents(); // the laying out the new texts asked for
            saveScreenshot(form->grab().toImage(),
                           name + (language == lngENGLISH ? QStringLiteral("-en") : QStringLiteral("-de")));
        }
        // Back to English, and the form with it, because the tests go on comparing English row
        // texts after the pictures.
        setLanguage(lngENGLISH);
        QEvent translated(kAfterTranslationEvent);
        QApplication::sendEvent(form, &translated);
    }
    ScriptedPicker picker;
};

// The buttons shown follow from what an index can do. Surnames can be added, edited and converted,
// event kinds can only be edited, and islands and causes of death offer none of the three.
TEST_F(NamesFormTest, EachKindOpensOnceWithItsTitleAndButtons)
{
    struct Case {
        TWindowKind kind;
        QString title;
        bool add, edit, convert;
    };
    const Case cases[] = {
        {TWindowKind::LastNamesForm, "Surnames", true, true, true},
        {TWindowKind::OccupationsForm, "Occupations", true, true, false},
        {TWindowKind::IslandsForm, "unconnected Subtrees", false, false, false},
        {TWindowKind::DeathCausesForm, "Causes of Death", false, false, false},
        {TWindowKind::EventTypesForm, "Events", false, true, false},
        {TWindowKind::MarriageTypesForm, "Wedding", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        TNamesForm* form = index(c.kind);
        // Opening a kind that is already open must hand back the same form and not build a second
        // one.
        EXPECT_EQ(windows.open(c.kind), form);
        EXPECT_EQ(form->windowTitle(), c.title);
        EXPECT_EQ(form->TitleLabel->text(), c.title);
        EXPECT_EQ(form->AddButton->isVisible(), c.add);
        EXPECT_EQ(form->AddPersonButton->isVisible(), c.add);
        EXPECT_EQ(form->EditButton->isVisible(), c.edit);
        EXPECT_EQ(form->ConvertButton->isVisible(), c.convert);
        EXPECT_FALSE(form->Listbox->NoItemsText().startsWith(QLatin1Char('<')));
    }
    // Nobody in the fixture's tree has a cause of death, so this index opens empty.
    EXPECT_EQ(rows(index(TWindowKind::DeathCausesForm)->Listbox), QStringList());
}

// An index opens above the main window in one showing: owning it after it was shown would hide
// it and map it again, which a window manager can miss, so that the index never appears.
TEST_F(NamesFormTest, AnIndexIsOwnedByTheMainWindowBeforeItFirstShows)
{
    // A local window serves as owner, so it has to outlive the forms that become its children in
    // the loop.
    QWidget main;
    SetOwningMainWindow(&main);
    main.show();
    struct Counter : QObject {
        int shows = 0;
        int hides = 0;
        // Installed on the application, it sees the events of other objects too, hence the cast.
        // Returning false lets the event go on to its receiver, so counting does not disturb the
        // showing.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (qobject_cast<TNamesForm*>(watched)) {
                shows += event->type() == QEvent::Show ? 1 : 0;
                hides += event->type() == QEvent::Hide ? 1 : 0;
            }
            return false;
        }
    } counter;
    // The filter sits on the application because the form is created and shown inside
    // windows.open, before the test has a pointer to it.
    qApp->installEventFilter(&counter);
    for (const TWindowKind kind :
         {TWindowKind::LastNamesForm, TWindowKind::OccupationsForm, TWindowKind::IslandsForm}) {
        // Counts start again for each kind, so one show and no hide is demanded of every form by
        // itself.
        counter.shows = counter.hides = 0;
        TNamesForm* form = index(kind);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->parentWidget(), &main) << int(kind);
        EXPECT_EQ(counter.shows, 1) << int(kind);
        EXPECT_EQ(counter.hides, 0) << int(kind);
        // Closed while main still exists, since main is the form's parent.
        windows.close(kind);
    }
    qApp->removeEventFilter(&counter);
    // main is a local variable, so the stored owner must be cleared before the test returns.
    SetOwningMainWindow(nullptr);
}

// Bergher is renamed to Berger, a surname that is already listed. The two rows become one, and
// Paul, who was found under both spellings, appears once among its three persons.
TEST_F(NamesFormTest, RenamingASurnameByTheEditButtonMergesIt)
{
    TNamesForm* form = index(TWindowKind::LastNamesForm);
    EXPECT_EQ(rows(form->Listbox), QStringList({"Berger", "Bergher"}));
    clickRow(form->Listbox, "Bergher");
    EXPECT_EQ(rows(form->People), QStringList({"Berger, Paul"}));
    EXPECT_TRUE(form->GotoPersonButton->isEnabled());
    shoot(form, QStringLiteral("NamesForm-Surnames"));
    // Queued before the click, because the prompt is answered while the click is still being
    // handled.
    ui->inputs = {QStringLiteral("Berger")};
    QTest::mouseClick(form->EditButton, Qt::LeftButton);
    EXPECT_EQ(ui->inputsAsked, std::vector<int>({1140}));
    EXPECT_EQ(rows(form->Listbox), QStringList({"Berger"}));
    // The selection follows the renamed value to the row it was merged into, and People is filled
    // for that row.
    EXPECT_EQ(form->Listbox->currentItem()->text(), "Berger");
    EXPECT_EQ(rows(form->People), QStringList({"Berger, Anna Maria", "Berger, Karl", "Berger, Paul"}));
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_GT(mainWindow.layoutChanges, 0);

    // The go-to button opens the chosen person.
    clickRow(form->People, "Berger, Karl");
    QTest::mouseClick(form->GotoPersonButton, Qt::LeftButton);
    EXPECT_EQ(mainWindow.shown, std::vector<TRecord*>({karl}));
}

// The question counts persons, not rows or names: there are two surname rows, and Paul has two
// names, yet the text says 3 persons. No leaves the tree untouched; Yes converts both spellings,
// which stay apart as BERGER and BERGHER.
TEST_F(NamesFormTest, ConvertingAllSurnamesAsksWithTheirNumber)
{
    TNamesForm* form = index(TWindowKind::LastNamesForm);
    QAction* upper = form->ConvertMenu->actions().front();
    EXPECT_EQ(upper->text(), "UPPERCASE");
    ui->answers = {IDNO};
    // Triggering the action directly does the work of the menu entry without opening a popup.
    upper->trigger();
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(ui->boxes[0].text.contains(QLatin1String("3 persons")));
    EXPECT_FALSE(FAMtree->Touched());
    ui->answers = {IDYES};
    upper->trigger();
    EXPECT_EQ(rows(form->Listbox), QStringList({"BERGER", "BERGHER"}));
    EXPECT_TRUE(FAMtree->Touched());
}

// The same click is answered first with No, which keeps both rows, and then with Yes, which
// removes Farmer from Karl and Anna.
TEST_F(NamesFormTest, DeletingAnOccupationAsksAndTakesItFromEveryone)
{
    TNamesForm* form = index(TWindowKind::OccupationsForm);
    clickRow(form->Listbox, "Farmer");
    EXPECT_EQ(rows(form->People), QStringList({"Berger, Anna Maria", "Berger, Karl"}));
    ui->answers = {IDNO};
    QTest::mouseClick(form->DeleteButton, Qt::LeftButton);
    EXPECT_EQ(rows(form->Listbox), QStringList({"Farmer", "Miller"}));
    ui->answers = {IDYES};
    QTest::mouseClick(form->DeleteButton, Qt::LeftButton);
    EXPECT_EQ(rows(form->Listbox), QStringList({"Miller"}));
    // The whole event is gone from Karl, not merely its text. His birth remains, which shows that
    // the deletion keeps to occupations.
    EXPECT_EQ(karl->FindPrimary(evOCCU), nullptr);
    EXPECT_NE(karl->FindPrimary(evBIRT), nullptr);
}

TEST_F(NamesFormTest, AddingAValueAndPersonsThroughThePicker)
{
    TNamesForm* form = index(TWindowKind::OccupationsForm);
    // A value already listed is only chosen.
    ui->inputs = {QStringLiteral("farmer")};
    // "farmer" finds "Farmer" regardless of case, so the existing row becomes current and no
    // picker opens.
    QTest::mouseClick(form->AddButton, Qt::LeftButton);
    EXPECT_TRUE(picker.calls.empty());
    EXPECT_EQ(form->Listbox->currentItem()->text(), "Farmer");

    ui->inputs = {QStringLiteral("Weaver")};
    // The outer list holds one entry for each picker call, the inner one the persons chosen in
    // that call.
    picker.multiples = {{paul}};
    QTest::mouseClick(form->AddButton, Qt::LeftButton);
    ASSERT_EQ(picker.calls.size(), 1u);
    EXPECT_EQ(picker.calls[0].mode, modeBoth);
    EXPECT_EQ(picker.calls[0].title, "Weaver");
    EXPECT_EQ(form->Listbox->currentItem()->text(), "Weaver");
    EXPECT_EQ(rows(form->People), QStringList({"Berger, Paul"}));

    picker.multiples = {{karl}};
    form->People->setFocus();
    // Only a pick is queued here, no text: the key pressed in People adds persons to the value
    // that is already chosen, Weaver.
    QTest::keyClick(form->People, Qt::Key_Plus);
    EXPECT_EQ(rows(form->People), QStringList({"Berger, Karl", "Berger, Paul"}));
    clickRow(form->People, "Berger, Paul");
    // Paul is taken off Weaver only. The row stays, since Karl still has the value.
    QTest::mouseClick(form->RemovePersonButton, Qt::LeftButton);
    EXPECT_EQ(rows(form->People), QStringList({"Berger, Karl"}));
}

// Renaming works on the role as listed. Karl moves from Godfather to Sponsor, while Anna stays
// Godmother although both were entered with the same role code.
TEST_F(NamesFormTest, RenamingGodfatherTurnsMaleGodparentsIntoOtherRoles)
{
    TNamesForm* form = index(TWindowKind::WitnessRolesForm);
    EXPECT_EQ(rows(form->Listbox), QStringList({"Godfather", "Godmother"}));
    // Confirming the text unchanged changes nothing.
    ui->inputs = {QStringLiteral("Godfather")};
    // A double click starts the same renaming as the edit button. The queued text equals the old
    // one, so the tree must stay untouched.
    clickRow(form->Listbox, "Godfather", true);
    EXPECT_FALSE(FAMtree->Touched());
    ui->inputs = {QStringLiteral("Sponsor")};
    QTest::mouseClick(form->EditButton, Qt::LeftButton);
    EXPECT_EQ(rows(form->Listbox), QStringList({"Godmother", "Sponsor"}));
    EXPECT_EQ(rows(form->People), QStringList({"Berger, Karl"}));
}

TEST_F(NamesFormTest, EventKinds)
{
    TNamesForm* form = index(TWindowKind::EventTypesForm);
    QStringList kinds;
    // Baptism, census and occupation were added in SetUp; birth and marriage are already in the
    // base tree.
    for (TEventCode code : {evBAPM, evBIRT, evCENS, evMARR, evOCCU})
        kinds << getLNGEventName(code);
    QStringList listed = rows(form->Listbox);
    // Both sides are sorted, so this compares which kinds are listed and not their order.
    kinds.sort();
    listed.sort();
    EXPECT_EQ(listed, kinds);
    shoot(form, QStringLiteral("NamesForm-EventTypes"));

    // Census may belong to a partnership: nothing opens, nothing changes.
    bool dialogShown = false;
    // If a dialog did open, its modal loop would block the test, so the timer is there to note it
    // and close it again.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<TEditEventTypeForm*>(QApplication::activeModalWidget())) {
            dialogShown = true;
            dialog->accept();
        }
    });
    clickRow(form->Listbox, getLNGEventName(evCENS));
    QTest::mouseClick(form->EditButton, Qt::LeftButton);
    // Gives the event loop a turn, so that the timer is not left waiting when no dialog has
    // opened.
    QTest::qWait(0);
    EXPECT_FALSE(dialogShown);
    EXPECT_FALSE(FAMtree->Touched());

    // Occupation becomes Title: asked with the count, values kept.
    clickRow(form->Listbox, getLNGEventName(evOCCU));
    // Queued before the click because mouseClick does not return until the modal dialog is closed.
    // The timer fires inside the dialog's own loop and operates it there.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TEditEventTypeForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Finds the entry by its stored event code, so the test does not depend on the wording or
        // order of the box.
        dialog->EventCode->setCurrentIndex(dialog->EventCode->findData(int(evTITL)));
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    });
    ui->answers = {IDYES};
    QTest::mouseClick(form->EditButton, Qt::LeftButton);
    ASSERT_EQ(ui->boxes.size(), 1u);
    // Three is the number of occupation events: Farmer twice and Miller once.
    EXPECT_TRUE(ui->boxes[0].text.contains(QLatin1String("3 events")));
    EXPECT_TRUE(FAMtree->Touched());
    // The kind changes but the text stays with its person, so Farmer and Miller are now titles.
    EXPECT_EQ(karl->GetPrimaryEventType(evTITL), "Farmer");
    EXPECT_EQ(paul->GetPrimaryEventType(evTITL), "Miller");
    EXPECT_TRUE(rows(form->Listbox).contains(getLNGEventName(evTITL)));
    EXPECT_FALSE(rows(form->Listbox).contains(getLNGEventName(evOCCU)));
}

// Larger islands come first and are named by their size; an island of one is named by its person.
// The fixture's family gives the 3, Al and Bea the 2, and Zoe stands alone.
TEST_F(NamesFormTest, IslandsListTheirPersons)
{
    TIndividual* lone = addPerson(QStringLiteral("Zoe"), QStringLiteral("Alone"), female);
    TIndividual* a = addPerson(QStringLiteral("Al"), QStringLiteral("Cole"), male);
    addFamily(a, addPerson(QStringLiteral("Bea"), QStringLiteral("Cole"), female));
    TNamesForm* form = index(TWindowKind::IslandsForm);
    EXPECT_EQ(rows(form->Listbox), QStringList({"3 Persons", "2 Persons", getnameanddates(lone)}));
    clickRow(form->Listbox, "2 Persons");
    EXPECT_EQ(rows(form->People), QStringList({"Cole, Al", "Cole, Bea"}));
    // Nothing is added to islands.
    QTest::keyClick(form->Listbox, Qt::Key_Plus);
    EXPECT_TRUE(ui->inputsAsked.empty());

    // An island whose persons were deleted elsewhere lists nobody until it is built again.
    for (TIndividual* cole : IslandPersons(a))
        delete cole;
    // Moving to another row and back makes the form fill People again. The row "2 Persons" is
    // still there, because deleting the records did not rebuild the list.
    clickRow(form->Listbox, "3 Persons");
    clickRow(form->Listbox, "2 Persons");
    EXPECT_EQ(rows(form->People), QStringList());
    // Telling the form about the deletion builds the islands again, and the emptied one
    // disappears.
    form->personDeleted();
    EXPECT_EQ(rows(form->Listbox), QStringList({"3 Persons", getnameanddates(lone)}));
}

TEST_F(NamesFormTest, AnIslandRowWiderThanTheListIsElidedAndItsHintShowsItWhole)
{
    TIndividual* lone = addPerson(QStringLiteral("Maximiliane Friederike Wilhelmine Theodora"),
                                  QStringLiteral("von Hohenzollern-Sigmaringen"), female);
    addEvent(lone, evBIRT, QStringLiteral("12 MAR 1850"));
    addEvent(lone, evDEAT, QStringLiteral("3 APR 1921"));
    // The name with its dates is worded by language, so both the expected text and the form are
    // made anew in each round.
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        TNamesForm* form = index(TWindowKind::IslandsForm);
        const QString whole = getnameanddates(lone);
        const QList<QListWidgetItem*> found = form->Listbox->findItems(whole, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << int(language);
        const QRect row = form->Listbox->visualItemRect(found.front());
        // Checks the premise: the text really is wider than the list, otherwise the elision checks
        // would prove nothing.
        ASSERT_GT(form->Listbox->fontMetrics().horizontalAdvance(whole), form->Listbox->viewport()->width());
        // The row ends inside the list, where its text is elided rather than cut off.
        EXPECT_LE(row.right(), form->Listbox->viewport()->width()) << int(language);
        EXPECT_EQ(form->Listbox->textElideMode(), Qt::ElideRight);
        // The hint of the row under the pointer shows the whole text.
        const QModelIndex under = form->Listbox->indexAt(row.center());
        EXPECT_EQ(under.data(Qt::ToolTipRole).toString(), whole) << int(language);
        // So do the islands of several persons.
        EXPECT_EQ(form->Listbox->item(0)->toolTip(), form->Listbox->item(0)->text());
        saveScreenshot(form->grab().toImage(), language == lngENGLISH
                                                   ? QStringLiteral("islands-long-name-en")
                                                   : QStringLiteral("islands-long-name-de"));
        // Without closing it, the next round would get this same form back instead of one opened
        // in the new language.
        windows.close(TWindowKind::IslandsForm);
    }
}

TEST_F(NamesFormTest, APersonWithoutANameGetsRowsThatSaySo)
{
    // An island of four, two of them without a name, and a lone person without one.
    TIndividual* nameless = addPerson(QString(), QString(), sexunknown);
    // The birth year does not stand in for the missing name: in People this person's row is
    // exactly the text for no name.
    addEvent(nameless, evBIRT, QStringLiteral("1850"));
    TFamily* couple = addFamily(nameless, addPerson(QStringLiteral("Ida"), QStringLiteral("Kurz"), female));
    addChild(couple, addPerson(QString(), QString(), male));
    addChild(couple, addPerson(QStringLiteral("Max"), QStringLiteral("Kurz"), male));
    addPerson(QString(), QString(), female);
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        TNamesForm* form = index(TWindowKind::IslandsForm);
        const QString noName = getLNG(31427);
        // This row comes from the lone person. The nameless ones in the island of four are hidden
        // behind its count here.
        EXPECT_TRUE(rows(form->Listbox).contains(noName)) << qPrintable(rows(form->Listbox).join(u'|'));
        EXPECT_FALSE(rows(form->Listbox).contains(QString())) << int(language);
        // The first row is the largest island, four persons against the fixture's three.
        clickRow(form->Listbox, form->Listbox->item(0)->text());
        const QStringList persons = rows(form->People);
        // Two of the four have no name, and both get a row of their own instead of being merged or
        // left out.
        EXPECT_EQ(persons.count(noName), 2) << qPrintable(persons.join(u'|'));
        EXPECT_TRUE(persons.contains(QStringLiteral("Kurz, Ida"))) << qPrintable(persons.join(u'|'));
        windows.close(TWindowKind::IslandsForm);
    }
}

// Takes the data a drag would carry from the list's model and sends the enter and drop events by
// hand, because a real drag would run its own blocking loop.
TEST_F(NamesFormTest, AValueDraggedOntoThePersonEditorIsGivenToItsPerson)
{
    TIndiForm* editorForm = editor(paul);
    TNamesForm* form = index(TWindowKind::OccupationsForm);
    clickRow(form->Listbox, "Farmer");
    const QModelIndex row = form->Listbox->currentIndex();
    // mimeData hands over a new object that the caller owns, hence the unique_ptr. It must live
    // until the drop has been handled, as the events merely point to it.
    std::unique_ptr<QMimeData> data(form->Listbox->model()->mimeData({row}));
    ASSERT_TRUE(data);
    // The viewport is the widget that receives drag and drop events in a scrolling view.
    QWidget* target = editorForm->IndiPages->Events->viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Gathers the values again, so that Paul is listed under Farmer after the drop.
    form->Rebuild();
    EXPECT_EQ(rows(form->People), QStringList({"Berger, Anna Maria", "Berger, Karl", "Berger, Paul"}));

    // A surname travels as a name value.
    TNamesForm* surnames = index(TWindowKind::LastNamesForm);
    clickRow(surnames->Listbox, "Bergher");
    std::unique_ptr<QMimeData> name(
        surnames->Listbox->model()->mimeData({surnames->Listbox->currentIndex()}));
    const std::optional<TDragItem> item = DroppedItem(name.get());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->tag, TDragTag::NameValue);
    EXPECT_EQ(item->text, "Bergher");
    // Event kinds cannot be dragged.
    EXPECT_FALSE(index(TWindowKind::EventTypesForm)->Listbox->dragEnabled());
}

} // namespace
} // namespace tuvo::test
