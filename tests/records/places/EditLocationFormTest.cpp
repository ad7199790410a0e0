/*
 * Checks the place editor and the arithmetic under it, which turns decimal degrees into sign,
 * degrees, minutes and seconds and back. The fixture builds a tree with one recorded place, two
 * births and a wedding; the tests open the editor through the window registry, type as a user
 * would, close it and compare the place, the events and the touched flag. Name and position are
 * stored when the editor closes, while the postal code and dropped notes or sources reach the
 * place at once. Fakes stand in for the main window, the map and the person editor and record what
 * they are asked.
 */
#include "records/places/EditLocationForm.h"

#include "controls/WexoListBox.h"
#include "model/GISclasses.h"
#include "model/TreeDump.h"
#include "records/RecordWindowRegistration.h"
#include "records/places/PlaceCoordinates.h"
#include "editors/AttachmentPages.h"
#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"
#include "tests/editors/FakePersonEditor.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/Screenshots.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/DragTags.h"
#include "uicore/MainWindowPort.h"
#include "uicore/MapWindowPort.h"
#include "uicore/PlaceEditorPort.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tuvo::test {
namespace {

// 48.1372 leaves 0.1372 * 60 = 8.232, so 8 minutes, and 0.232 * 60 = 13.92, rounded to 14 seconds.
// Rounding can carry all the way up: 179.99999 is less than a second short of 180 and becomes 180,
// 0, 0. A missing coordinate gives an empty value.
TEST(PlaceCoordinates, StoredValuesSplitIntoWholeSeconds)
{
    const struct {
        double value;
        // The sign has a field of its own because -0.5 splits into 0 degrees and 30 minutes, and a
        // zero cannot show that it is negative.
        TDegrees expected;
    } cases[] = {
        {48.1372, {1, 48, 8, 14}},
        {-12.5, {-1, -12, 30, 0}},
        {0.0, {1, 0, 0, 0}},
        {-0.5, {-1, 0, 30, 0}},
        {179.99999, {1, 180, 0, 0}},
        {kNoCoordinate, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitDegrees(c.value), c.expected) << c.value;
}

// The function gets the typed text, the values shown so far and the hemisphere in force, and
// returns what all the fields should hold after the degree field is left.
TEST(PlaceCoordinates, LeavingTheDegreeField)
{
    // These stand for the minutes and seconds already in the other fields. "12" keeps them and
    // gives 12, 8, 14, while "12.25" brings its own fraction, 0.25 * 60 = 15 minutes. Text that is
    // no number gives an empty value.
    const TDegrees someMinutes{1, 3, 8, 14};
    const struct {
        const char* typed;
        bool west;
        TDegrees expected;
    } cases[] = {
        {"-12.5", false, {-1, -12, 30, 0}}, // a minus turns east into west
        {"12.5", true, {-1, -12, 30, 0}},   // west stays west
        {"-12.5", true, {1, 12, 30, 0}},    // and a minus turns west into east
        {"12", false, {1, 12, 8, 14}},      // a whole number keeps minutes and seconds
        {"12.25", false, {1, 12, 15, 0}},   // any other replaces them
        {"48° 8' 14\"", false, {1, 48, 8, 14}},
        {"", false, {}},
        {"north", false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DegreeFieldLeft(QString::fromUtf8(c.typed), someMinutes, c.west), c.expected) << c.typed;
}

// The flag selects the limit, true meaning latitude with its 90 degrees, where a single second
// more is refused. Minutes and seconds must stay below 60 whatever the degrees are. An empty value
// is valid, since a place need not have a position.
TEST(PlaceCoordinates, RangeOfStoredValues)
{
    EXPECT_TRUE(ValidDegrees({1, 90, 0, 0}, true));
    EXPECT_FALSE(ValidDegrees({1, 90, 0, 1}, true));
    EXPECT_FALSE(ValidDegrees({-1, -95, 0, 0}, true));
    EXPECT_TRUE(ValidDegrees({-1, -179, 59, 59}, false));
    EXPECT_FALSE(ValidDegrees({1, 12, 75, 0}, false));
    EXPECT_FALSE(ValidDegrees({1, 12, 0, 60}, false));
    EXPECT_TRUE(ValidDegrees({}, true));
}

// The map window as the place editor sees it: where it was asked to zoom.
class ZoomingMap final : public QWidget, public MapWindowPort {
public:
    QWidget* widget() override { return this; }
    int maptypeid() const override { return 0; }
    void SetMapType(int) override {}
    void ZoomIn() override {}
    void ZoomOut() override {}
    void ZoomFit() override {}
    void ExportToFile() override {}
    void ShowMediumLocation(double, double, TMultimedia*) override {}
    // Longitude comes before latitude in both corners, and the test of the map button reads the
    // vector by these positions.
    void zoomto(double lonmin, double latmin, double lonmax, double latmax) override
    {
        zoomed = {lonmin, latmin, lonmax, latmax};
    }
    // Empty until zoomto is called, so its size also shows whether the call came.
    std::vector<double> zoomed;
};

class EditLocationFormTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        NewFamTree();
        anna = addPerson("Anna", "Zeller", female);
        bert = addPerson("Bert", "Adler", male);
        annaBirth = addEvent(anna, evBIRT, "1900", "Munich");
        // The small first letter is intended: renaming "Munich" must leave this event alone.
        bertBirth = addEvent(bert, evBIRT, "1901", "munich");
        marriage = addFamily(bert, anna);
        wedding = addEvent(marriage, evMARR, "1925", "Munich");
        // Constructing the place is enough to have it found by name in FAMtree->Locations.
        munich = new TLocation(QStringLiteral("Munich"));
        munich->latitude = 48.1372;
        munich->longitude = 11.5755;
        installMainWindowPort(&main);
        RegisterRecordWindows(windows);
        // Comes last, because building the tree marks it as changed. After this, a touched tree is
        // the doing of the editor.
        TreeUntouch();
    }
    void TearDown() override
    {
        // The windows close while the tree and the ports are still there, as closing the editor
        // can store into the tree.
        windows.close(TWindowKind::EditLocationForm);
        windows.close(TWindowKind::IndiForm);
        // Windows closed with a deferred delete live until that event is handled. No event loop
        // runs here, so it is sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        installMainWindowPort(nullptr);
        resetRecordServices();
        FreeFamTree();
        TuvoTest::TearDown();
    }
    TEditLocationForm* open(TLocation* place)
    {
        TEditLocationForm* form = DoEditLocation(windows, place);
        if (form) {
            // Page 1 holds the coordinate fields, and a field has to be on the visible page to
            // take the focus and keys.
            form->PageControl->setCurrentIndex(1);
            QApplication::processEvents();
        }
        return form;
    }
    void closeEditor(TEditLocationForm* form)
    {
        // Escape is no cancel here: the editor closes and stores valid changes, which many of the
        // tests rely on.
        QTest::keyClick(form, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(windows.window(TWindowKind::EditLocationForm), nullptr);
    }
    // Types into the field and leaves it as a user does.
    static void type(QLineEdit* field, const QString& text)
    {
        // Leaving with Tab matters, because the degree field is interpreted when it loses the
        // focus. An empty text just clears the field.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    }
    static QStringList texts(std::initializer_list<const QLineEdit*> fields)
    {
        QStringList result;
        for (const QLineEdit* field : fields)
            result << field->text();
        return result;
    }
    static bool red(const QLineEdit* field)
    {
        // A marked field has a reddish base colour. Plain white also has 255 for red, so the low
        // green value is what tells them apart.
        const QColor base = field->palette().color(QPalette::Base);
        return base.red() == 255 && base.green() < 200;
    }

    WindowRegistry windows;
    RecordingMainWindow main;
    TIndividual* anna = nullptr;
    TIndividual* bert = nullptr;
    TFamily* marriage = nullptr;
    TEvent* annaBirth = nullptr;
    TEvent* bertBirth = nullptr;
    TEvent* wedding = nullptr;
    TLocation* munich = nullptr;
};

TEST_F(EditLocationFormTest, RegistrationFillsTheEventEditorsPlaceButton)
{
    // The service was filled by RegisterRecordWindows in SetUp. Given a name without a record, it
    // makes one for the editor to work on.
    ASSERT_TRUE(recordServices().editLocation);
    recordServices().editLocation(QStringLiteral("Hamburg"));
    auto* form = qobject_cast<TEditLocationForm*>(windows.window(TWindowKind::EditLocationForm));
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->location(), nullptr);
    EXPECT_EQ(form->location()->name(), "Hamburg");
    EXPECT_EQ(FAMtree->Locations->Find("Hamburg"), form->location()) << "made for the name";
    // Another place replaces the open editor.
    recordServices().editLocation(QStringLiteral("Munich"));
    // Fetched from the registry again, since the former editor has been replaced and its pointer
    // is no longer of use.
    form = qobject_cast<TEditLocationForm*>(windows.window(TWindowKind::EditLocationForm));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->location(), munich);
}

TEST_F(EditLocationFormTest, AnUnchangedCloseKeepsEveryDigitAndMarksNothing)
{
    TEditLocationForm* form = open(munich);
    // The fields show whole seconds, and 48, 8, 14 would read back as 48.13722 and not 48.1372. An
    // untouched position must therefore not be written back from the fields.
    EXPECT_EQ(texts({form->EditLatDeg, form->EditLatMin, form->EditLatSec}), (QStringList{"48", "8", "14"}));
    EXPECT_EQ(texts({form->EditLongDeg, form->EditLongMin, form->EditLongSec}), (QStringList{"11", "34", "32"}));
    EXPECT_EQ(form->ButtonNorthSouth->text(), "N");
    EXPECT_EQ(form->ButtonEastWest->text(), "E");
    EXPECT_TRUE(form->MapButton->isEnabled());
    // Leaving the fields without typing changes nothing either.
    form->EditLatMin->setFocus();
    // Tab makes the editor look at the field as after typing, so it has to notice that the text is
    // the same.
    QTest::keyClick(form->EditLatMin, Qt::Key_Tab);
    closeEditor(form);
    EXPECT_EQ(munich->latitude, 48.1372);
    EXPECT_EQ(munich->longitude, 11.5755);
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(annaBirth->place.name, "Munich");
}

TEST_F(EditLocationFormTest, ALongNameShowsItsBeginning)
{
    auto* place = new TLocation(QStringLiteral("Ulm, ")
                                + QStringLiteral("a district, a county, a state, ").repeated(4));
    TEditLocationForm* form = open(place);
    EXPECT_EQ(form->Edit1->text(), place->name());
    // A line edit scrolls to its cursor, which setting the text leaves at the end. At position 0
    // the beginning is visible.
    EXPECT_EQ(form->Edit1->cursorPosition(), 0);
    closeEditor(form);
}

TEST_F(EditLocationFormTest, TypedDegreesAreStoredOnClose)
{
    TEditLocationForm* form = open(munich);
    // The minus goes into the hemisphere button and not into the field: -12.5 shows as 12, 30, 0
    // with W.
    type(form->EditLongDeg, QStringLiteral("-12.5"));
    EXPECT_EQ(texts({form->EditLongDeg, form->EditLongMin, form->EditLongSec}), (QStringList{"12", "30", "0"}));
    EXPECT_EQ(form->ButtonEastWest->text(), "W");
    // The hemisphere menu turns it back east, the numbers staying.
    form->ButtonEastWest->menu()->actions().first()->trigger();
    EXPECT_EQ(form->ButtonEastWest->text(), "E");
    // Changing the seconds is enough to have the latitude computed anew from all three fields: 48
    // degrees, 8 minutes and 20 seconds.
    type(form->EditLatSec, QStringLiteral("20"));
    closeEditor(form);
    EXPECT_DOUBLE_EQ(munich->longitude, 12.5);
    EXPECT_DOUBLE_EQ(munich->latitude, 48 + 8 / 60.0 + 20 / 3600.0);
    EXPECT_TRUE(FAMtree->Touched());
    // Two coordinates have changed, but the main window is told once.
    EXPECT_EQ(main.layoutChanges, 1);
}

TEST_F(EditLocationFormTest, APositionSetOnTheMapKeepsItsDigits)
{
    TEditLocationForm* form = open(munich);
    // The map stores the dropped position, then has the open editor show it.
    munich->latitude = 50.123456;
    munich->longitude = 8.654321;
    // Called through the port, as the map would do it, with the longitude first.
    static_cast<PlaceEditorPort*>(form)->setupLongLat(8.654321, 50.123456);
    // 0.123456 * 60 = 7.407 gives 7 minutes, and 0.407 * 60 = 24.4 gives 24 seconds. Stored from
    // the fields this would be 50.12333, so the exact number has to survive the closing.
    EXPECT_EQ(texts({form->EditLatDeg, form->EditLatMin, form->EditLatSec}), (QStringList{"50", "7", "24"}));
    closeEditor(form);
    EXPECT_EQ(munich->latitude, 50.123456);
    EXPECT_EQ(munich->longitude, 8.654321);
}

TEST_F(EditLocationFormTest, OutOfRangeTurnsRedAndIsNotStored)
{
    TEditLocationForm* form = open(munich);
    // 95 is beyond the 90 degrees of latitude. Without a valid position the map has nowhere to go,
    // so its button is off.
    type(form->EditLatDeg, QStringLiteral("95"));
    EXPECT_TRUE(red(form->EditLatDeg));
    EXPECT_FALSE(form->MapButton->isEnabled());
    type(form->EditLongMin, QStringLiteral("75"));
    EXPECT_TRUE(red(form->EditLongMin));
    // The mark is set on the part that is wrong: 75 minutes are too many, while the 11 degrees
    // beside them are fine.
    EXPECT_FALSE(red(form->EditLongDeg));
    closeEditor(form);
    // Wrong input does not keep the editor open. It closes, and the place retains its former
    // position.
    EXPECT_EQ(munich->latitude, 48.1372);
    EXPECT_EQ(munich->longitude, 11.5755);
}

TEST_F(EditLocationFormTest, AClearedLatitudeIsStoredAsNone)
{
    TEditLocationForm* form = open(munich);
    // Without degrees, minutes and seconds mean nothing, so clearing the degrees empties them too.
    type(form->EditLatDeg, QString());
    EXPECT_EQ(texts({form->EditLatMin, form->EditLatSec}), (QStringList{"", ""}));
    EXPECT_FALSE(form->MapButton->isEnabled());
    // Minutes typed without degrees do not stay.
    type(form->EditLatMin, QStringLiteral("5"));
    EXPECT_EQ(form->EditLatMin->text(), "");
    closeEditor(form);
    EXPECT_EQ(munich->latitude, kNoCoordinate);
    // The two coordinates are stored independently: the latitude is gone, the longitude keeps all
    // its digits.
    EXPECT_EQ(munich->longitude, 11.5755);
}

TEST_F(EditLocationFormTest, Maidenhead)
{
    TEditLocationForm* form = open(munich);
    QTest::mouseClick(form->ConvertButton, Qt::LeftButton);
    // The button gives way to the group with the converter, which has to be visible before a
    // locator can be typed.
    EXPECT_FALSE(form->ConvertButton->isVisible());
    EXPECT_TRUE(form->ConvertGroup->isVisible());
    // Locators of four and of six characters are accepted. The result passes through fields with
    // whole seconds, so the expected value is rounded in the same way with SplitDegrees before the
    // comparison.
    for (const char* locator : {"JN58", "JN58td"}) {
        type(form->Edit2, QString::fromLatin1(locator));
        QTest::mouseClick(form->MaidenConvert, Qt::LeftButton);
        double longitude = 0;
        double latitude = 0;
        ASSERT_TRUE(MaidenheadLoc2Deg(QString::fromLatin1(locator), longitude, latitude));
        EXPECT_FALSE(red(form->Edit2)) << locator;
        EXPECT_EQ(form->editedLongitude(), SplitDegrees(longitude).value()) << locator;
        EXPECT_EQ(form->editedLatitude(), SplitDegrees(latitude).value()) << locator;
    }
    const double before = form->editedLatitude();
    // A locator of three characters is incomplete. The field turns red, and the position from the
    // conversion before stays.
    type(form->Edit2, QStringLiteral("JN5"));
    QTest::mouseClick(form->MaidenConvert, Qt::LeftButton);
    EXPECT_TRUE(red(form->Edit2));
    EXPECT_EQ(form->editedLatitude(), before);
}

TEST_F(EditLocationFormTest, ARenameReachesEventsOfExactlyThatName)
{
    QStringList log;
    auto* person = new FakePersonEditor(log);
    person->person = anna;
    // An open person editor shows the place name of its events, so a rename has to reach it too.
    windows.adopt(TWindowKind::IndiForm, person);
    TEditLocationForm* form = open(munich);
    // The blank at the end is typed on purpose; the stored name must come without it.
    type(form->Edit1, QStringLiteral("Munich-Centre "));
    closeEditor(form);
    EXPECT_EQ(munich->name(), "Munich-Centre");
    // The list must find the place under its new name, not merely hold a record whose name has
    // changed.
    EXPECT_EQ(FAMtree->Locations->Find("Munich-Centre"), munich);
    EXPECT_EQ(annaBirth->place.name, "Munich-Centre");
    EXPECT_EQ(wedding->place.name, "Munich-Centre");
    EXPECT_EQ(bertBirth->place.name, "munich") << "another spelling stays";
    // The order matters: the person editor first writes back what it holds, and then shows the
    // person again with the new name. The other way round, its input would be overwritten by the
    // display.
    EXPECT_EQ(log, (QStringList{"writeBack", "showPersonAgain"}));
    EXPECT_TRUE(FAMtree->Touched());
}

TEST_F(EditLocationFormTest, AnEmptiedNameIsRefusedAndChangesNothing)
{
    // The dump covers the whole tree, so the comparison at the end also catches changes that the
    // single checks do not name.
    const QStringList before = DumpTree(*FAMtree);
    TEditLocationForm* form = open(munich);
    form->Edit1->setFocus();
    form->Edit1->selectAll();
    QTest::keyClick(form->Edit1, Qt::Key_Delete);
    EXPECT_TRUE(red(form->Edit1));
    EXPECT_FALSE(form->Edit1->toolTip().isEmpty());
    test::saveScreenshot(form->grab().toImage(), QStringLiteral("place-editor-empty-name-en"));
    // Return closes the editor even with the name missing. The empty name is dropped and the old
    // one stays.
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows.window(TWindowKind::EditLocationForm), nullptr);
    EXPECT_EQ(munich->name(), "Munich");
    EXPECT_EQ(FAMtree->Locations->Find("Munich"), munich);
    EXPECT_EQ(annaBirth->place.name, "Munich");
    EXPECT_EQ(wedding->place.name, "Munich");
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(DumpTree(*FAMtree), before);
    // Typing a name again takes the mark away.
    form = open(munich);
    form->Edit1->selectAll();
    QTest::keyClick(form->Edit1, Qt::Key_Delete);
    // One letter is enough, and the mark goes while typing, before the field is left.
    QTest::keyClicks(form->Edit1, QStringLiteral("M"));
    EXPECT_FALSE(red(form->Edit1));
}

TEST_F(EditLocationFormTest, APlaceWithoutRecordGetsOneOnlyWhenSomethingIsStored)
{
    const int places = FAMtree->Locations->count();
    ASSERT_EQ(FAMtree->Locations->Find("Hamburg"), nullptr);
    const QStringList before = DumpTree(*FAMtree);
    // Both keys that close the editor are tried. The record made on opening must vanish with
    // either of them, without marking the tree as changed.
    for (const Qt::Key close : {Qt::Key_Return, Qt::Key_Escape}) {
        recordServices().editLocation(QStringLiteral("Hamburg"));
        auto* form = qobject_cast<TEditLocationForm*>(windows.window(TWindowKind::EditLocationForm));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Edit1->text(), "Hamburg");
        EXPECT_FALSE(FAMtree->Touched()) << "on opening";
        QTest::keyClick(form, close);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(windows.window(TWindowKind::EditLocationForm), nullptr);
        EXPECT_FALSE(FAMtree->Touched()) << "closed with key " << close;
        EXPECT_EQ(FAMtree->Locations->Find("Hamburg"), nullptr);
        EXPECT_EQ(FAMtree->Locations->count(), places);
    }
    // Another place opened meanwhile drops the unused one too.
    recordServices().editLocation(QStringLiteral("Hamburg"));
    // The editor for Hamburg is still open here, so this checks that replacing it cleans up just
    // as closing does.
    recordServices().editLocation(QStringLiteral("Munich"));
    EXPECT_EQ(FAMtree->Locations->Find("Hamburg"), nullptr);
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(DumpTree(*FAMtree), before);
    // A position typed keeps the record.
    recordServices().editLocation(QStringLiteral("Hamburg"));
    auto* form = qobject_cast<TEditLocationForm*>(windows.window(TWindowKind::EditLocationForm));
    ASSERT_NE(form, nullptr);
    form->PageControl->setCurrentIndex(1);
    QApplication::processEvents();
    // A latitude alone is enough to keep the record. 0.55 * 60 is 33 minutes and no seconds, so
    // nothing is lost in the fields.
    type(form->EditLatDeg, QStringLiteral("53.55"));
    closeEditor(form);
    TLocation* hamburg = FAMtree->Locations->Find("Hamburg");
    ASSERT_NE(hamburg, nullptr);
    EXPECT_DOUBLE_EQ(hamburg->latitude, 53.55);
    EXPECT_TRUE(FAMtree->Touched());
}

TEST_F(EditLocationFormTest, PostalCode)
{
    TEditLocationForm* form = open(munich);
    form->PageControl->setCurrentIndex(0);
    form->EditPLZ->setFocus();
    // Each key reaches the place at once, so the value is checked without leaving the field or
    // closing. The leading blank is removed.
    QTest::keyClicks(form->EditPLZ, QStringLiteral(" 80331"));
    EXPECT_EQ(munich->zipcode, "80331");
    EXPECT_TRUE(FAMtree->Touched());
}

TEST_F(EditLocationFormTest, TheMapButtonZoomsToThePlace)
{
    auto* map = new ZoomingMap;
    windows.adopt(TWindowKind::MapForm, map);
    TEditLocationForm* form = open(munich);
    // A whole number keeps the 34 minutes and 32 seconds shown before, which is where the
    // longitude computed below comes from.
    type(form->EditLongDeg, QStringLiteral("12"));
    QTest::mouseClick(form->MapButton, Qt::LeftButton);
    const double longitude = 12 + 34 / 60.0 + 32 / 3600.0;
    EXPECT_DOUBLE_EQ(munich->longitude, longitude) << "stored before the map shows it";
    ASSERT_EQ(map->zoomed.size(), 4u);
    // The map is asked for a box reaching three degrees to each side of the place. The latitude
    // was not edited and enters with its exact digits.
    EXPECT_DOUBLE_EQ(map->zoomed[0], longitude - 3);
    EXPECT_DOUBLE_EQ(map->zoomed[1], 48.1372 - 3);
    EXPECT_DOUBLE_EQ(map->zoomed[2], longitude + 3);
    EXPECT_DOUBLE_EQ(map->zoomed[3], 48.1372 + 3);
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(main.enableMenus, 1);
    // TearDown closes the place editor and the person editor but not the map, so the test does it.
    windows.close(TWindowKind::MapForm);
}

TEST_F(EditLocationFormTest, DroppedNotesAndSources)
{
    auto* note = new TNote();
    note->Text << QStringLiteral("Old town");
    auto* source = new TSource();
    TEditLocationForm* form = open(munich);
    // Sends enter and drop straight to the widget and returns whether the drop was accepted. The
    // record travels as a pointer, so it has to be alive when the drop arrives.
    const auto drop = [form](QWidget* target, TDragTag tag, void* record) {
        std::unique_ptr<QMimeData> data(MakeDragData({tag, record, QStringLiteral("text"), 0}));
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    };
    // Onto the name field: the note goes to the place, not into the text.
    EXPECT_TRUE(drop(form->Edit1, TDragTag::Note, note));
    EXPECT_EQ(form->Edit1->text(), "Munich");
    // A dropped note brings its page to the front, so the user sees where it went.
    EXPECT_EQ(form->PageControl->currentIndex(), 3);
    EXPECT_EQ(munich->NotesCount(), 1);
    // Dropped on another field, the note still goes to the place, which has it already and does
    // not get it twice.
    EXPECT_TRUE(drop(form->EditLatDeg, TDragTag::Note, note));
    EXPECT_EQ(munich->NotesCount(), 1) << "a note the place has changes nothing";
    EXPECT_EQ(form->Notes->List->count(), 1);

    EXPECT_TRUE(drop(form, TDragTag::Source, source));
    // The same source again, on purpose: unlike notes, citations are not checked for duplicates,
    // as one source may be cited more than once.
    EXPECT_TRUE(drop(form, TDragTag::Source, source));
    EXPECT_EQ(form->PageControl->currentIndex(), 2);
    EXPECT_EQ(munich->SourceCitsCount(), 2) << "each drop cites the source once more";
    EXPECT_EQ(form->Sources->List->count(), 2);

    EXPECT_FALSE(drop(form, TDragTag::Place, munich)) << "places are not taken here";
}

TEST_F(EditLocationFormTest, DeletingThePlaceClosesTheEditorUncommitted)
{
    TEditLocationForm* form = open(munich);
    // Leaves a rename waiting that closing would normally store.
    type(form->Edit1, QStringLiteral("Elsewhere"));
    FAMtree->Locations->Remove(munich);
    // The place is gone, so the editor must close without writing into it. The event keeping its
    // old name shows that the rename was not carried out.
    delete munich;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows.window(TWindowKind::EditLocationForm), nullptr);
    EXPECT_EQ(annaBirth->place.name, "Munich");
}

TEST_F(EditLocationFormTest, Screenshots)
{
    TEditLocationForm* form = open(munich);
    form->resize(420, 300);
    QTest::mouseClick(form->ConvertButton, Qt::LeftButton);
    const struct {
        TLanguages language;
        const char* name;
        const char* east;
    } languages[] = {{lngENGLISH, "en", "E"}, {lngGERMAN, "de", "O"}};
    for (const auto& l : languages) {
        // The open form is relabelled in place, with one call before the language changes and one
        // that sets it. The notes window, by contrast, is built anew in its tests.
        PreLanguage();
        PostLanguage(l.language);
        QApplication::processEvents();
        EXPECT_EQ(form->windowTitle(), getLNG(5101));
        EXPECT_EQ(form->PageControl->tabText(1), getLNG(1135));
        EXPECT_EQ(form->ButtonEastWest->menu()->actions().first()->text(), QString::fromLatin1(l.east));
        // The letter for east differs between the languages, so the button has to follow the
        // hemisphere it stands for and not keep its old letter.
        EXPECT_EQ(form->ButtonEastWest->text(), QString::fromLatin1(l.east));
        saveScreenshot(form->grab().toImage(), QStringLiteral("place-editor-%1").arg(QLatin1String(l.name)));
    }
}

} // namespace
} // namespace tuvo::test
