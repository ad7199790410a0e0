/*
 * Drives the bridge between the map page and the program with a fake map window, a recording main
 * window and scripted answers to questions. The tests act as the page: they read and write
 * properties or call the marker methods, then look at what reached the fakes. Marker numbers are
 * positions in a list built from the tree's places that have both coordinates, followed by the
 * medium if one is shown. Opening a medium and asking about a moved marker wait until the page's
 * call has returned, so these tests call afterPageCall before they check the outcome.
 */
#include "records/map/MapPageBridge.h"

#include "settings/Language.h"
#include "tests/model/TreeFixtures.h"
#include "tests/records/map/FakeMapHost.h"
#include "tests/uicore/ScriptedQuestions.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordServices.h"

#include <QApplication>
#include <QMetaMethod>
#include <QMetaProperty>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tuvo::test {
namespace {

class MapPageBridgeTest : public TuvoTest {
protected:
    // The tree must exist before a test adds places, and the bridge needs its host before the
    // page's calls have an effect.
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        NewFamTree();
        installMainWindowPort(&main);
        bridge.setHost(&host);
        bridge.setMarkerRefresh([this] { ++refreshes; });
    }
    // The main window port points at a member of this fixture, and a test's EditMedium handler
    // captures that test's local variables. Both must be gone before the next test runs.
    void TearDown() override
    {
        installMainWindowPort(nullptr);
        resetRecordServices();
        FreeFamTree();
        TuvoTest::TearDown();
    }
    // Lets the queued work of a page call run, as the event loop does once the call returned.
    static void afterPageCall() { QApplication::processEvents(); }
    // Sets the medium up in the host alone; the bridge learns of it from there. The pointer is
    // kept so that a test can compare it or delete it.
    void showMedium(const QString& title, double lat, double lon)
    {
        medium = new TMultimedia();
        medium->title = title;
        host.m_medium = true;
        host.m_mediumLat = lat;
        host.m_mediumLon = lon;
        host.m_mediumMM = medium;
    }

    // Declared before the bridge, so that the main window and the host outlive it when the fixture
    // is destroyed.
    RecordingMainWindow main;
    FakeMapHost host;
    MapPageBridge bridge;
    TMultimedia* medium = nullptr;
    int refreshes = 0;
};

TEST_F(MapPageBridgeTest, PublishesExactlyTheSixteenMembersAndNoObject)
{
    // Reads the members from the meta-object, so a property, signal, slot or invokable method
    // added to the class fails this test until the list below is changed too.
    const QMetaObject& meta = MapPageBridge::staticMetaObject;
    QStringList members;
    // Starting at the offset leaves out what is inherited from QObject, such as objectName.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty p = meta.property(i);
        members << QStringLiteral("%1 %2%3").arg(
            QString::fromLatin1(p.name()), QString::fromLatin1(p.typeName()),
            p.isWritable() ? QStringLiteral(" rw") : QStringLiteral(" r"));
        // The page is to get plain values only; a pointer to a QObject would hand it a whole
        // object.
        EXPECT_FALSE(p.metaType().flags() & QMetaType::PointerToQObject) << p.name();
    }
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod m = meta.method(i);
        members << QStringLiteral("%1 %2").arg(QString::fromLatin1(m.methodSignature()),
                                               QString::fromLatin1(m.typeName()));
        EXPECT_FALSE(m.returnMetaType().flags() & QMetaType::PointerToQObject) << m.name().constData();
    }
    // Nine properties, then seven methods. The comparison also covers order, so moving a
    // declaration can fail it.
    const QStringList expected = {
        "Caption QString rw",
        "BoundsNorth double rw",
        "BoundsSouth double rw",
        "BoundsWest double rw",
        "BoundsEast double rw",
        "MapTypeId int r",
        "Zoom double rw",
        "MousePositionLatitude double rw",
        "MousePositionLongitude double rw",
        "MarkerCount() int",
        "MarkerLatitude(int) double",
        "MarkerLongitude(int) double",
        "MarkerCaption(int) QString",
        "MarkerClicked(int) void",
        "MarkerMoved(int,double,double) void",
        "Loaded() void",
    };
    EXPECT_EQ(members, expected);
}

TEST_F(MapPageBridgeTest, WithoutMapWindowReadsGiveNothingAndWritesAreDropped)
{
    // With a place in the tree, the marker count of 0 below comes from the missing host and not
    // from an empty tree.
    addPlace("Berlin", 52.5, 13.4);
    bridge.setHost(nullptr);
    EXPECT_EQ(bridge.Caption(), QString());
    EXPECT_EQ(bridge.BoundsNorth(), 0.0);
    EXPECT_EQ(bridge.MapTypeId(), 0);
    EXPECT_EQ(bridge.MarkerCount(), 0);
    // The same answer as for a marker number out of range.
    EXPECT_EQ(bridge.MarkerLatitude(0), -1000.0);
    EXPECT_EQ(bridge.MarkerCaption(0), QString());
    bridge.setCaption("Other");
    bridge.setBoundsNorth(10);
    bridge.Loaded();
    bridge.MarkerClicked(0);
    bridge.MarkerMoved(0, 1, 2);
    afterPageCall();
    // The detached host must still hold its starting values, which shows that the writes did not
    // reach it.
    EXPECT_EQ(host.m_caption, "Map");
    EXPECT_EQ(host.m_bounds.latmax, 75.0);
    EXPECT_FALSE(host.loaded);
    EXPECT_TRUE(main.posted.empty());
}

// Latitudes beyond a pole are cut to it, so 95 becomes 90 and -95 becomes -90, while longitudes
// are stored as written. NaN and infinity are refused and leave the box alone.
TEST_F(MapPageBridgeTest, BoundsWrittenByThePageAreHeldToThePoles)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* property;
        double written;
        double latmin, lonmin, latmax, lonmax;
    } cases[] = {
        {"BoundsNorth", 95, -75, -150, 90, 150},
        {"BoundsNorth", 40.5, -75, -150, 40.5, 150},
        {"BoundsSouth", -95, -90, -150, 75, 150},
        {"BoundsSouth", -12.25, -12.25, -150, 75, 150},
        // Beyond the date line the page's longitudes run on; they are kept.
        {"BoundsWest", -200, -75, -200, 75, 150},
        {"BoundsEast", 190, -75, -150, 75, 190},
        {"BoundsNorth", nan, -75, -150, 75, 150},
        {"BoundsWest", nan, -75, -150, 75, 150},
        {"BoundsEast", std::numeric_limits<double>::infinity(), -75, -150, 75, 150},
    };
    // Six of the nine rows hold a finite number, which gives the six scale computations expected
    // after the loop.
    for (const Case& c : cases) {
        // Starting each row from the same box shows that a write changes one edge and leaves the
        // other three.
        host.m_bounds = {-75, -150, 75, 150};
        // Goes by name through the meta-object. A misspelt name would only create a dynamic
        // property, and the box would stay unchanged.
        bridge.setProperty(c.property, c.written);
        const TLatLonRect& b = host.m_bounds;
        EXPECT_EQ(b.latmin, c.latmin) << c.property << " " << c.written;
        EXPECT_EQ(b.lonmin, c.lonmin) << c.property << " " << c.written;
        EXPECT_EQ(b.latmax, c.latmax) << c.property << " " << c.written;
        EXPECT_EQ(b.lonmax, c.lonmax) << c.property << " " << c.written;
    }
    // Each accepted write recomputes the scale; refused ones do not.
    EXPECT_EQ(host.scaleComputations, 6);
    // Four different values, so that a getter returning the wrong edge is noticed.
    host.m_bounds = {-10, -20, 30, 40};
    EXPECT_EQ(bridge.property("BoundsNorth").toDouble(), 30.0);
    EXPECT_EQ(bridge.property("BoundsSouth").toDouble(), -10.0);
    EXPECT_EQ(bridge.property("BoundsWest").toDouble(), -20.0);
    EXPECT_EQ(bridge.property("BoundsEast").toDouble(), 40.0);
}

TEST_F(MapPageBridgeTest, MapTypeZoomCaptionAndLoaded)
{
    // The host's number is not passed through as it is: 4 in the host reads as 2 on the page.
    host.m_maptypeid = 4;
    EXPECT_EQ(bridge.property("MapTypeId").toInt(), 2);
    bridge.setProperty("Zoom", 7.0);
    EXPECT_EQ(host.m_zoom, 7.0);
    EXPECT_EQ(bridge.property("Zoom").toDouble(), 7.0);
    bridge.setProperty("Caption", QStringLiteral("Karte"));
    EXPECT_EQ(host.m_caption, "Karte");
    bridge.Loaded();
    EXPECT_TRUE(host.loaded);
}

TEST_F(MapPageBridgeTest, MousePositionIsShownWhenInsideTheGlobe)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    bridge.setProperty("MousePositionLatitude", 48.25);
    bridge.setProperty("MousePositionLongitude", -11.5);
    EXPECT_EQ(host.m_mouseLat, 48.25);
    EXPECT_EQ(host.m_mouseLon, -11.5);
    EXPECT_EQ(host.positionsShown, 2);
    // Values off the globe are dropped here, not cut as the bounds are: 90.5 leaves 48.25 in place
    // instead of giving 90.
    for (double bad : {nan, 90.5, -91.0})
        bridge.setProperty("MousePositionLatitude", bad);
    for (double bad : {nan, 180.5, -181.0})
        bridge.setProperty("MousePositionLongitude", bad);
    EXPECT_EQ(host.m_mouseLat, 48.25);
    EXPECT_EQ(host.m_mouseLon, -11.5);
    // One display for each of the two accepted writes and none for the six refused.
    EXPECT_EQ(host.positionsShown, 2);
}

TEST_F(MapPageBridgeTest, MarkersArePlacesWithPositionThenTheMedium)
{
    // The two places that lack a coordinate take no number, so Quito is marker 1 and the medium,
    // coming last, is marker 2.
    addPlace("Berlin", 52.5, 13.4);
    addPlace("Latitude only", 10, -1000);
    addPlace("Longitude only", -1000, 10);
    addPlace("Quito & Co", -0.25, -78.5);
    showMedium("Harbour photo", 53.5, 10.0);

    EXPECT_EQ(bridge.MarkerCount(), 3);
    // Numbers 3 and -1 lie outside the three markers and give -1000 and an empty caption.
    struct Case {
        int i;
        double lat, lon;
        QString caption;
    } cases[] = {
        {0, 52.5, 13.4, "Berlin"}, {1, -0.25, -78.5, "Quito & Co"}, {2, 53.5, 10.0, "Harbour photo"},
        {3, -1000, -1000, ""},     {-1, -1000, -1000, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bridge.MarkerLatitude(c.i), c.lat) << c.i;
        EXPECT_EQ(bridge.MarkerLongitude(c.i), c.lon) << c.i;
        EXPECT_EQ(bridge.MarkerCaption(c.i), c.caption) << c.i;
    }
    // Without the medium the places keep their numbers, and 2 is out of range.
    host.m_medium = false;
    EXPECT_EQ(bridge.MarkerCount(), 2);
    EXPECT_EQ(bridge.MarkerCaption(2), QString());
}

TEST_F(MapPageBridgeTest, OnlyTheMediumGivesMarkerZero)
{
    // A place without a position does not push the medium back, so the medium's number is 0 here.
    addPlace("Nowhere", -1000, -1000);
    showMedium("Old map", 1, 2);
    EXPECT_EQ(bridge.MarkerCount(), 1);
    EXPECT_EQ(bridge.MarkerCaption(0), "Old map");
}

TEST_F(MapPageBridgeTest, ClickOpensThePlaceOrTheMediumAfterThePageCallReturned)
{
    TLocation* berlin = addPlace("Berlin", 52.5, 13.4);
    showMedium("Harbour photo", 53.5, 10.0);
    std::vector<TMultimedia*> opened;
    // Replaces the service that opens the editor with one that only records the medium.
    recordServices().EditMedium = [&](TMultimedia* m, QAbstractItemView*) { opened.push_back(m); };

    bridge.MarkerClicked(0);
    // The place has reached the main window port during the call itself; only the medium waits for
    // the event loop.
    EXPECT_EQ(main.posted, std::vector<TRecord*>{berlin});
    bridge.MarkerClicked(1);
    EXPECT_TRUE(opened.empty()); // not inside the page's handler
    afterPageCall();
    EXPECT_EQ(opened, std::vector<TMultimedia*>{medium});

    // The markers are 0 and 1, so both of these clicks must be ignored.
    bridge.MarkerClicked(2);
    bridge.MarkerClicked(-5);
    afterPageCall();
    EXPECT_EQ(main.posted.size(), 1u);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(MapPageBridgeTest, ClickOnAMediumDeletedBeforeThePostArrivesOpensNothing)
{
    showMedium("Harbour photo", 53.5, 10.0);
    int opened = 0;
    recordServices().EditMedium = [&](TMultimedia*, QAbstractItemView*) { ++opened; };
    bridge.MarkerClicked(0);
    // The click is still queued at this point, so the medium has to be checked again when the
    // queued work runs.
    delete medium;
    afterPageCall();
    EXPECT_EQ(opened, 0);
}

TEST_F(MapPageBridgeTest, AcceptedMoveStoresThePositionAfterTheQuestion)
{
    addPlace("Berlin", 52.5, 13.4);
    TLocation* hamburg = addPlace("Hamburg", 53.5, 10.0);
    ScriptedQuestions questions;
    questions.answers = {true};
    // Both places have positions, so marker 1 is Hamburg.
    bridge.MarkerMoved(1, 54.0, 10.5);
    EXPECT_TRUE(questions.asked.isEmpty()); // asked once the page's call has returned
    afterPageCall();
    ASSERT_EQ(questions.asked.size(), 1);
    EXPECT_EQ(questions.asked.front(), getLNG(8526));
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(host.moves[0].place, hamburg);
    EXPECT_EQ(host.moves[0].lat, 54.0);
    EXPECT_EQ(host.moves[0].lng, 10.5);
    // The page already shows the marker at its new position, so the bridge does not ask for a
    // refresh.
    EXPECT_EQ(refreshes, 0);
}

TEST_F(MapPageBridgeTest, RefusedMovePutsTheMarkerBack)
{
    TLocation* berlin = addPlace("Berlin", 52.5, 13.4);
    ScriptedQuestions questions;
    questions.answers = {false};
    bridge.MarkerMoved(0, 50, 8);
    afterPageCall();
    EXPECT_EQ(questions.asked.size(), 1);
    EXPECT_TRUE(host.moves.empty());
    // The page has already moved its marker, so it must be given the markers again to show the
    // stored position.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(berlin->latitude, 52.5);
}

TEST_F(MapPageBridgeTest, MovingTheMediumMarkerChangesNothing)
{
    addPlace("Berlin", 52.5, 13.4);
    showMedium("Harbour photo", 53.5, 10.0);
    ScriptedQuestions questions;
    // With one place on the map, marker 1 is the medium, whose position cannot be changed by
    // dragging.
    bridge.MarkerMoved(1, 40, 5);
    afterPageCall();
    EXPECT_TRUE(questions.asked.isEmpty());
    EXPECT_TRUE(host.moves.empty());
    EXPECT_EQ(host.m_mediumLat, 53.5);
}

TEST_F(MapPageBridgeTest, MoveIsResolvedWhenThePageCallsNotWhenAsked)
{
    // The place of marker 0 goes before the question: marker 0 now names another place,
    // which must not be moved; the page gets its markers again instead.
    TLocation* berlin = addPlace("Berlin", 52.5, 13.4);
    TLocation* hamburg = addPlace("Hamburg", 53.5, 10.0);
    ScriptedQuestions questions;
    bridge.MarkerMoved(0, 50, 8);
    // The move is still queued, so the bridge must notice that its place is gone before it asks.
    delete berlin;
    afterPageCall();
    EXPECT_TRUE(questions.asked.isEmpty());
    EXPECT_TRUE(host.moves.empty());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(hamburg->latitude, 53.5);
}

TEST_F(MapPageBridgeTest, BadMarkerNumbersAndPositionsAreRefused)
{
    addPlace("Berlin", 52.5, 13.4);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Three marker numbers that do not exist, then positions that are not finite or lie just off
    // the globe. Marker 1 is the nearest bad number, as Berlin is marker 0.
    struct Case {
        int i;
        double lat, lng;
    } cases[] = {
        {-1, 50, 8},   {1, 50, 8},     {1000000, 50, 8}, {0, nan, 8},      {0, 50, nan},
        {0, 90.01, 8}, {0, -90.01, 8}, {0, 50, 180.01},  {0, 50, -180.01}, {0, inf, 8},
    };
    ScriptedQuestions questions;
    for (const Case& c : cases)
        bridge.MarkerMoved(c.i, c.lat, c.lng);
    // One run of the event loop is enough for all ten calls, since a question queued by one of
    // them would show up now.
    afterPageCall();
    EXPECT_TRUE(questions.asked.isEmpty());
    EXPECT_TRUE(host.moves.empty());
    // The edges of the globe are positions like any other.
    questions.answers = {true};
    // The limits themselves are allowed: -90 and 180 pass where -90.01 and 180.01 were refused.
    bridge.MarkerMoved(0, -90, 180);
    afterPageCall();
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(host.moves[0].lat, -90.0);
    EXPECT_EQ(host.moves[0].lng, 180.0);
}

} // namespace
} // namespace tuvo::test
