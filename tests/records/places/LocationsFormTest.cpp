/*
 * Drives the places window through simulated mouse and keyboard input and checks the result in its
 * lists, in the family tree and in fakes that stand in for the main window and the person picker.
 * SetUp builds a small tree, installs the fakes and registers the window factories; each test then
 * gets the window through open() and works on it with click() and search(). The tree, the
 * installed ports and the record services are global, so TearDown has to close the windows before
 * it takes those away. Rows are addressed by number, which relies on the sorted start list Aachen,
 * Berlin, Hamburg.
 */
#include "records/places/LocationsForm.h"

#include "controls/WexoListBox.h"
#include "model/IndividualTexts.h"
#include "records/RecordWindowRegistration.h"
#include "records/places/EditLocationForm.h"
#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/Screenshots.h"
#include "tests/uicore/ScriptedPicker.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/DragTags.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

// The tree made here is what the row numbers and names in the tests refer to. Changing a place or
// a person in SetUp shifts the expected lists in nearly all of them.
class LocationsFormTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        NewFamTree();
        anna = addPerson("Anna", "Zeller", female);
        bert = addPerson("Bert", "Adler", male);
        carl = addPerson("Carl", "Meier", male);
        annaBirth = addEvent(anna, evBIRT, "1900", "Berlin");
        // Lower case on purpose: the window lists it together with "Berlin" as one entry, while
        // assigning and removing treat the two spellings as different.
        bertBirth = addEvent(bert, evBIRT, "1901", "berlin");
        carlBirth = addEvent(carl, evBIRT, "1899", "Hamburg");
        // An event without a place, which gives the assignment test something to fill in for Carl.
        carlDeath = addEvent(carl, evDEAT, "1970", "");
        marriage = addFamily(carl, anna);
        // A family event counts for both partners, so Carl appears under Berlin although none of
        // his own events happened there.
        wedding = addEvent(marriage, evMARR, "1925", "Berlin");
        // The pointer is not kept because the record enters the current tree by itself; tests find
        // it again through FAMtree->Locations. No event uses Aachen, so it covers a place that
        // exists as a record alone.
        new TLocation(QStringLiteral("Aachen"));
        installMainWindowPort(&main);
        installPersonPicker(&picker);
        RegisterRecordWindows(windows);
    }
    void TearDown() override
    {
        // The place editor closes while the tree still exists, because closing it unedited removes
        // the record that was made for it from the tree.
        windows.close(TWindowKind::EditLocationForm);
        windows.close(TWindowKind::LocationsForm);
        // No event loop runs after the test body, so pending deferred deletions are carried out by
        // hand. Otherwise a closed window could still exist when the ports and the tree go away
        // below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        installPersonPicker(nullptr);
        installMainWindowPort(nullptr);
        resetRecordServices();
        FreeFamTree();
        TuvoTest::TearDown();
    }
    // Returns null when the registry yields no window of this type. The events are processed so
    // that the show has taken effect before a test reads rows or computes click positions.
    TLocationsForm* open()
    {
        auto* form = dynamic_cast<TLocationsForm*>(windows.open(TWindowKind::LocationsForm));
        if (form) {
            form->show();
            QApplication::processEvents();
        }
        return form;
    }
    static QStringList rows(const QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    static void click(QListWidget* list, int row, bool twice = false)
    {
        // visualItemRect() answers in viewport coordinates, which is why the clicks go to the
        // viewport and not to the list itself.
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Typing in the search box rebuilds once the typing stopped.
    static void search(TLocationsForm* form, const QString& text)
    {
        // Clearing first also matters for an empty text: no key is typed then, and the change from
        // the old text to nothing is what starts the timer. The field must therefore hold
        // something before search(form, "").
        form->Edit1->clear();
        QTest::keyClicks(form->Edit1, text);
        EXPECT_TRUE(form->FillTimer->isActive());
        // Waiting runs the event loop, so the timer can fire and the list is rebuilt before the
        // caller looks at it. Two seconds is the upper limit, not a fixed delay.
        EXPECT_TRUE(QTest::qWaitFor([form] { return !form->FillTimer->isActive(); }, 2000));
    }

    WindowRegistry windows;
    // Installed by address in SetUp, like the picker, so TearDown uninstalls both before these
    // members are destroyed.
    RecordingMainWindow main;
    ScriptedPicker picker;
    TIndividual *anna = nullptr, *bert = nullptr, *carl = nullptr;
    TFamily* marriage = nullptr;
    TEvent *annaBirth = nullptr, *bertBirth = nullptr, *carlBirth = nullptr, *carlDeath = nullptr,
           *wedding = nullptr;
};

TEST_F(LocationsFormTest, RegistrationOpensTheWindowAndFillsTheServices)
{
    EXPECT_TRUE(windows.hasFactory(TWindowKind::LocationsForm));
    ASSERT_TRUE(recordServices().BuildLocationLookup);
    QStringList items;
    recordServices().BuildLocationLookup(items, "ber");
    // "Berlin" and "berlin" both match, yet one item comes back, in the spelling of Anna's birth.
    EXPECT_EQ(items, QStringList{"Berlin"});

    // A hidden window rebuilds when it is shown again.
    TLocationsForm* form = open();
    ASSERT_NE(form, nullptr);
    form->hide();
    // The event changes just the tree; the window learns of it through rebuildLocations. Called
    // while the window is hidden, that leaves the old rows in place, and Kiel appears after the
    // next show.
    addEvent(bert, evDEAT, "1980", "Kiel");
    ASSERT_TRUE(recordServices().rebuildLocations);
    recordServices().rebuildLocations();
    EXPECT_FALSE(rows(form->Listbox).contains("Kiel"));
    form->show();
    QApplication::processEvents();
    EXPECT_TRUE(rows(form->Listbox).contains("Kiel"));
    EXPECT_EQ(windows.open(TWindowKind::LocationsForm), form) << "one places window";
}

TEST_F(LocationsFormTest, ListsEveryNameOnceWithItsPersons)
{
    TLocationsForm* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(rows(form->Listbox), (QStringList{"Aachen", "Berlin", "Hamburg"}));
    // The first place is selected: a place record nobody uses has no persons.
    EXPECT_EQ(form->selectedPlace(), "Aachen");
    EXPECT_TRUE(rows(form->People).isEmpty());
    EXPECT_TRUE(form->ButtonEditLocation->isEnabled());
    EXPECT_TRUE(form->ButtonAddPeople->isEnabled());
    EXPECT_FALSE(form->ButtonGotoPerson->isEnabled());
    EXPECT_FALSE(form->ButtonDeletePeople->isEnabled());

    click(form->Listbox, 1);
    EXPECT_EQ(form->selectedPlace(), "Berlin");
    // Anna and Bert come in through their births in two spellings, Carl through the wedding. The
    // order follows the displayed name, surname first.
    EXPECT_EQ(rows(form->People), (QStringList{"Adler, Bert", "Meier, Carl", "Zeller, Anna"}));
    // Choosing a place makes its first person current at once, which is what enables the two
    // person buttons.
    EXPECT_EQ(form->People->currentRow(), 0);
    EXPECT_TRUE(form->ButtonGotoPerson->isEnabled());
    EXPECT_TRUE(form->ButtonDeletePeople->isEnabled());

    // The name travels to the map with its place record, when there is one.
    const std::unique_ptr<QMimeData> dragged(
        form->Listbox->model()->mimeData({form->Listbox->model()->index(0, 0)}));
    // No drag is carried out: the data the list model makes for row 0 is decoded directly, just as
    // a drop target would read it.
    const std::optional<TDragItem> item = DroppedItem(dragged.get());
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->tag, TDragTag::Place);
    EXPECT_EQ(item->text, "Aachen");
    EXPECT_EQ(item->record, FAMtree->Locations->Find("Aachen"));
}

TEST_F(LocationsFormTest, Search)
{
    TLocationsForm* form = open();
    click(form->Listbox, 2);
    ASSERT_EQ(form->selectedPlace(), "Hamburg");
    // The cases build on each other, so their order matters. Hamburg is selected at the start and
    // survives "BURG"; "ber" filters it out and leaves no selection; the full list then returns
    // with its first row, Aachen, selected.
    const struct {
        const char* typed;
        QStringList places;
        const char* selected;
    } cases[] = {
        {"BURG", {"Hamburg"}, "Hamburg"},
        // The selected place filtered out: nothing selected, no persons.
        {"ber", {"Berlin"}, ""},
        {"*", {"Aachen", "Berlin", "Hamburg"}, "Aachen"},
        {"   ", {"Aachen", "Berlin", "Hamburg"}, "Aachen"},
        {"x", {}, ""},
    };
    for (const auto& c : cases) {
        search(form, QString::fromUtf8(c.typed));
        EXPECT_EQ(rows(form->Listbox), c.places) << c.typed;
        EXPECT_EQ(form->selectedPlace(), QString::fromUtf8(c.selected)) << c.typed;
        if (form->selectedPlace().isEmpty()) {
            EXPECT_TRUE(rows(form->People).isEmpty()) << c.typed;
            EXPECT_FALSE(form->ButtonEditLocation->isEnabled()) << c.typed;
        }
    }
}

TEST_F(LocationsFormTest, OpeningAPlaceMakesItsRecordAndOpeningAPerson)
{
    TLocationsForm* form = open();
    ASSERT_EQ(FAMtree->Locations->Find("Hamburg"), nullptr);
    // Resets the change mark that building the tree may have left, so the checks on Touched()
    // below speak about opening the editor alone.
    TreeUntouch();
    click(form->Listbox, 2, true);
    // The place editor shows a record made for it, which nothing has marked yet.
    auto* editor = qobject_cast<TEditLocationForm*>(windows.window(TWindowKind::EditLocationForm));
    ASSERT_NE(editor, nullptr);
    TLocation* hamburg = FAMtree->Locations->Find("Hamburg");
    ASSERT_NE(hamburg, nullptr);
    EXPECT_EQ(editor->location(), hamburg);
    EXPECT_FALSE(FAMtree->Touched());
    // The button shows the same record again.
    QTest::mouseClick(form->ButtonEditLocation, Qt::LeftButton);
    EXPECT_EQ(qobject_cast<TEditLocationForm*>(windows.window(TWindowKind::EditLocationForm))->location(), hamburg);
    // Aachen from SetUp plus the one made for Hamburg; pressing the button did not make another.
    EXPECT_EQ(FAMtree->Locations->count(), 2);
    // A record with a name of its own opens through the main window.
    click(form->Listbox, 0, true);
    ASSERT_FALSE(main.shown.empty());
    EXPECT_EQ(main.shown.back(), FAMtree->Locations->Find("Aachen"));
    // Closed unedited, the record made for the editor is gone again.
    windows.close(TWindowKind::EditLocationForm);
    // Hamburg remains a place name through Carl's birth; just the separate record is gone, and the
    // tree is still unmarked.
    EXPECT_EQ(FAMtree->Locations->Find("Hamburg"), nullptr);
    EXPECT_FALSE(FAMtree->Touched());

    click(form->Listbox, 2);
    click(form->People, 0, true);
    EXPECT_EQ(main.shown.back(), carl);
    form->People->setFocus();
    QTest::keyClick(form->People, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(main.shown.back(), carl);
}

TEST_F(LocationsFormTest, AssigningThePlaceToEventsOfThreePersons)
{
    TLocationsForm* form = open();
    QStringList log;
    // Plays an open person editor. Its log shows whether the window tells that editor to show its
    // record again after the events have changed.
    auto* editor = new FakeRecordWindow(QStringLiteral("person"), log);
    windows.adopt(TWindowKind::IndiForm, editor);
    click(form->Listbox, 2);
    ASSERT_EQ(form->selectedPlace(), "Hamburg");
    // One entry answers one call of the picker. The first click uses this one up, so the next
    // click finds none, which counts as nobody chosen.
    picker.multiples.push_back({anna, bert, carl});
    struct Asked {
        TIndividual* person;
        int pos, count;
        bool offersBerlin, offersHamburg;
    };
    std::vector<Asked> asked;
    // Replaces the event dialog, which is asked once for each picked person. An empty optional
    // means cancelled for that person alone: after Bert's, Carl is still asked, with position 2 of
    // 3.
    form->chooseEvents = [&](TIndividual* person, const TAllowFilter& allow, int pos, int count,
                             QWidget*) -> std::optional<std::vector<TRecord*>> {
        // The filter is probed with one event in Berlin, which may be offered, and one already in
        // Hamburg, which may not.
        asked.push_back({person, pos, count, allow(wedding), allow(carlBirth)});
        if (person == bert)
            return std::nullopt; // cancelled for him
        return std::vector<TRecord*>{person == anna ? annaBirth : carlDeath};
    };
    TreeUntouch();
    QTest::mouseClick(form->ButtonAddPeople, Qt::LeftButton);

    ASSERT_EQ(picker.calls.size(), 1u);
    EXPECT_EQ(picker.calls[0].title, getLNG(3311));
    ASSERT_EQ(asked.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(asked[size_t(i)].person, (std::vector<TIndividual*>{anna, bert, carl})[size_t(i)]);
        EXPECT_EQ(asked[size_t(i)].pos, i);
        EXPECT_EQ(asked[size_t(i)].count, 3);
        EXPECT_TRUE(asked[size_t(i)].offersBerlin);
        EXPECT_FALSE(asked[size_t(i)].offersHamburg) << "events already there are not offered";
    }
    // Anna's birth moves from Berlin, Carl's death had no place before, and Bert's birth keeps its
    // own because his choice was cancelled.
    EXPECT_EQ(annaBirth->place.name, "Hamburg");
    EXPECT_EQ(bertBirth->place.name, "berlin");
    EXPECT_EQ(carlDeath->place.name, "Hamburg");
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_TRUE(log.contains("person.showRecord"));
    // Two events changed, but the main window is told once for the whole run.
    EXPECT_EQ(main.layoutChanges, 1);
    // Rebuilt with the place still selected.
    EXPECT_EQ(form->selectedPlace(), "Hamburg");
    EXPECT_EQ(rows(form->People), (QStringList{"Meier, Carl", "Zeller, Anna"}));

    // Nobody chosen, or no event chosen: the tree stays unmarked.
    TreeUntouch();
    QTest::mouseClick(form->ButtonAddPeople, Qt::LeftButton);
    EXPECT_EQ(asked.size(), 3u);
    picker.multiples.push_back({bert});
    QTest::mouseClick(form->ButtonAddPeople, Qt::LeftButton);
    // Bert is asked a fourth time and cancels again, so nothing is assigned and the tree must not
    // be marked.
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_FALSE(FAMtree->Touched());
    windows.close(TWindowKind::IndiForm); // the fake person editor goes while its log lives
}

TEST_F(LocationsFormTest, TakingThePlaceAwayFromAPerson)
{
    TLocationsForm* form = open();
    click(form->Listbox, 1);
    ASSERT_EQ(form->selectedPlace(), "Berlin");
    click(form->People, 2);
    ASSERT_EQ(form->People->currentItem()->text(), "Zeller, Anna");
    TreeUntouch();
    form->People->setFocus();
    QTest::keyClick(form->People, Qt::Key_Delete);
    EXPECT_EQ(annaBirth->place.name, "");
    // The wedding is stored with the family, so removing Berlin from Anna clears it for Carl as
    // well. That was his sole link to Berlin, hence Bert is the one person left below.
    EXPECT_EQ(wedding->place.name, "");
    EXPECT_EQ(bertBirth->place.name, "berlin") << "another spelling stays";
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_EQ(main.layoutChanges, 1);
    EXPECT_EQ(form->selectedPlace(), "berlin") << "the entry now carries the spelling left";
    EXPECT_EQ(rows(form->People), QStringList{"Adler, Bert"});

    // Bert's spelling is the listed one now: the button takes it away, and the place goes.
    QTest::mouseClick(form->ButtonDeletePeople, Qt::LeftButton);
    EXPECT_EQ(bertBirth->place.name, "");
    // With its last event cleared the entry disappears, since no place record holds it. Aachen
    // stays without any event because it has one.
    EXPECT_EQ(rows(form->Listbox), (QStringList{"Aachen", "Hamburg"}));
    EXPECT_EQ(form->selectedPlace(), "");
}

TEST_F(LocationsFormTest, EscapeCloses)
{
    TLocationsForm* form = open();
    QTest::keyClick(form, Qt::Key_Escape);
    // Runs a pending deferred deletion first, so that the registry is asked after the window is
    // really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows.window(TWindowKind::LocationsForm), nullptr);
}

TEST_F(LocationsFormTest, Screenshots)
{
    TLocationsForm* form = open();
    form->resize(340, 520);
    click(form->Listbox, 1);
    const struct {
        TLanguages language;
        const char* name;
        const char* title;
    } languages[] = {{lngENGLISH, "en", "Locations"}, {lngGERMAN, "de", "Orte"}};
    // The window stays open while the language changes, so these checks show that it renews its
    // texts in place. getLNG() is read after the switch and yields the text of the new language.
    for (const auto& l : languages) {
        PreLanguage();
        PostLanguage(l.language);
        QApplication::processEvents();
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(l.title));
        EXPECT_EQ(form->LabelAssocIndis->text(), getLNG(5900));
        EXPECT_EQ(form->ButtonAddPeople->toolTip(), getLNG(30642));
        EXPECT_FALSE(form->ButtonAddPeople->toolTip().startsWith(u'<'));
        saveScreenshot(form->grab().toImage(), QStringLiteral("places-%1").arg(QLatin1String(l.name)));
        search(form, "zzz");
        // The empty list says where places come from; the window has no command that adds one.
        EXPECT_FALSE(form->Listbox->NoItemsText().contains(u'+'));
        saveScreenshot(form->grab().toImage(), QStringLiteral("places-empty-%1").arg(QLatin1String(l.name)));
        search(form, "");
        // Clearing the search does not bring Berlin back as the selected place, so it is clicked
        // again and the next language starts from the same state.
        click(form->Listbox, 1);
    }
    PreLanguage();
    PostLanguage(lngENGLISH);
}

} // namespace
} // namespace tuvo::test
