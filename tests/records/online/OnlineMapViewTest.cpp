/*
 * Runs the online map in a real browser view and checks the traffic in both directions: markers,
 * bounds, mode and zoom go to the page, positions and drops come back. The fixture swaps the map
 * tiles for an embedded image and connects a fake host to the bridge; open() then loads the page
 * and waits until it reports itself loaded. After that a test asks the page through evaluate() or
 * reads what arrived in the host. The page answers later and not within the call, so results are
 * awaited with a time limit. The request filter is checked without a browser.
 */
#include "records/map/OnlineMapView.h"

#include "records/map/MapPageBridge.h"
#include "records/map/OnlineMapTiles.h"
#include "records/map/online/MapWebProfile.h"
#include "settings/Language.h"
#include "settings/RegistryFuncs.h"
#include "tests/model/TreeFixtures.h"
#include "tests/records/map/FakeMapHost.h"
#include "tests/support/Screenshots.h"
#include "uicore/DragTags.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

// A blank tile: the page draws without the network.
const QString kBlankTile = QStringLiteral(
    "data:image/"
    "png;base64,"
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=");

class OnlineMapViewTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        // Must be set before a view loads, as the page gets its tile addresses from these
        // settings.
        for (const char* type : {"Road", "Terrain", "Satellite", "Hybrid"})
            RegSetString(kOnlineMapSection, QString::fromLatin1(type) + QStringLiteral("Tiles"), kBlankTile);
        NewFamTree();
        addPlace("Berlin", 52.5, 13.4);
        addPlace("Quito", -0.25, -78.5);
        // These values lie outside any latitude and longitude. The place stands for one without a
        // position and must not appear among the markers.
        addPlace("Nowhere", -1000, -1000);
        bridge.setHost(&host);
    }
    void TearDown() override
    {
        // The view uses the bridge and shows places of the tree, so it is destroyed before the
        // tree is freed.
        view.reset();
        FreeFamTree();
        TuvoTest::TearDown();
    }
    void open()
    {
        view = std::make_unique<TOnlineMapView>(bridge);
        view->resize(640, 400);
        view->show();
        view->load();
        // The wait runs the event loop, without which the page could not load. Starting the
        // browser can take long, hence the thirty seconds.
        ASSERT_TRUE(QTest::qWaitFor([this] { return host.loaded; }, 30000))
            << "the page never reported Loaded";
    }
    // The value of a script expression in the page.
    QVariant evaluate(const QString& expression)
    {
        // The script runs outside this call and its value comes through the callback. The wait
        // keeps the event loop going until then, which makes the call look synchronous to the
        // tests.
        QWebEnginePage* page = view->findChild<QWebEngineView*>()->page();
        QVariant answer;
        bool answered = false;
        page->runJavaScript(expression, [&](const QVariant& value) {
            answer = value;
            answered = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000)) << expression.toStdString();
        return answer;
    }

    // Members are destroyed in reverse order, so the view goes before the bridge it refers to, and
    // the bridge before its host.
    FakeMapHost host;
    MapPageBridge bridge;
    std::unique_ptr<TOnlineMapView> view;
};

TEST_F(OnlineMapViewTest, ReportsLoadedAndDrawsTheMarkers)
{
    open();
    EXPECT_TRUE(TOnlineMapView::available());
    // The page counts how often it has reported itself loaded. A refresh of the markers raises
    // this count, which the next test waits for.
    EXPECT_EQ(evaluate("tuvoMap.loadedCalls").toInt(), 1);
    // One string holds titles, latitudes and order at once, and "Nowhere" is absent from it.
    EXPECT_EQ(
        evaluate("tuvoMap.markers.map(m => m.options.title + ' ' + m.getLatLng().lat).join('|')").toString(),
        "Berlin 52.5|Quito -0.25");
    EXPECT_EQ(evaluate("tuvoMap.layers.length").toInt(), 1);
    // Gives the browser time to paint. It serves the picture alone; no check depends on it.
    QTest::qWait(500);
    saveScreenshot(view->grab().toImage(), QStringLiteral("onlinemap-markers"));
}

TEST_F(OnlineMapViewTest, MarkerRefreshFollowsTheTree)
{
    open();
    // The position of a medium becomes a marker without a title. It comes last, which explains the
    // bar at the end of the expected string.
    host.m_medium = true;
    host.m_mediumLat = 10;
    host.m_mediumLon = 20;
    addPlace("Hamburg", 53.5, 10.0);
    view->refreshMarkers();
    // The second report shows that the page has taken the new markers, so they are read after it
    // and not before.
    ASSERT_TRUE(QTest::qWaitFor([this] { return evaluate("tuvoMap.loadedCalls").toInt() == 2; }, 10000));
    EXPECT_EQ(evaluate("tuvoMap.markers.map(m => m.options.title).join('|')").toString(),
              "Berlin|Quito|Hamburg|");
}

TEST_F(OnlineMapViewTest, WritesTheBoundsItShowsBack)
{
    // Set before open(), because the page fits its view to this box as it starts.
    host.m_bounds = {40, -10, 60, 30};
    open();
    // The page fitted the box it found at its start and wrote back what it shows.
    ASSERT_TRUE(QTest::qWaitFor([this] { return host.scaleComputations > 0; }, 10000));
    const TLatLonRect shown = host.m_bounds;
    // The window seldom has the proportions of the box, so the page shows at least the box and
    // mostly more. The checks ask that it is contained, not that it is equal.
    EXPECT_LE(shown.latmin, 40.0);
    EXPECT_GE(shown.latmax, 60.0);
    EXPECT_LE(shown.lonmin, -10.0);
    EXPECT_GE(shown.lonmax, 30.0);
    EXPECT_GE(shown.latmin, -90.0);

    // Cleared so that the wait below sees what setBounds has caused and not the writes from the
    // start.
    host.scaleComputations = 0;
    view->setBounds(-5, 100, 5, 110);
    ASSERT_TRUE(QTest::qWaitFor([this] { return host.scaleComputations >= 4; }, 10000));
    EXPECT_LE(host.m_bounds.lonmin, 100.0);
    EXPECT_GE(host.m_bounds.lonmax, 110.0);
    // A view of the whole world would also contain the new box; the limit on the width rules that
    // out.
    EXPECT_LT(host.m_bounds.lonmax - host.m_bounds.lonmin, 60.0);
}

TEST_F(OnlineMapViewTest, ModeAndZoomReachThePage)
{
    // Two addresses with a space between them give two layers. The other kinds have one, so the
    // count of two proves that the mode has changed.
    RegSetString(kOnlineMapSection, QStringLiteral("HybridTiles"),
                 kBlankTile + QLatin1Char(' ') + kBlankTile);
    open();
    view->setMode(5);
    EXPECT_TRUE(QTest::qWaitFor([this] { return evaluate("tuvoMap.layers.length").toInt() == 2; }, 10000));
    view->setZoom(7);
    EXPECT_TRUE(QTest::qWaitFor([this] { return host.m_zoom == 7.0; }, 10000));
}

TEST_F(OnlineMapViewTest, APlaceNameDroppedOnTheBrowserReachesTheMap)
{
    open();
    QWebEngineView* browser = view->findChild<QWebEngineView*>();
    // The browser view passes its input on to an inner widget, which is where drag events have to
    // be sent. The view itself is the fallback.
    QWidget* target = browser->focusProxy() ? browser->focusProxy() : browser;
    QSignalSpy dropped(view.get(), &TOnlineMapView::placeDropped);
    const QPointF at(320, 100);
    // The page itself computes what lies under the point, so the test does not depend on the zoom
    // or the centre. The wrap brings the longitude into the range from -180 to 180.
    const QVariantList expected =
        evaluate("(p => [p.lat, p.lng])(tuvoMap.map.containerPointToLatLng(L.point(320, 100)).wrap())")
            .toList();
    ASSERT_EQ(expected.size(), 2);

    // The events keep a plain pointer to this data, so it has to outlive all three of them.
    std::unique_ptr<QMimeData> place(MakeDragData({TDragTag::Place, nullptr, QStringLiteral("Lima"), 0}));
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, place.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, place.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    EXPECT_TRUE(move.isAccepted());
    // While the name passes over the map, the page reports the point under it.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return std::abs(host.m_mouseLat - expected[0].toDouble()) < 1e-9; }, 10000));
    QDropEvent drop(at, Qt::CopyAction, place.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());

    // The signal may come after the drop event has been handled, so it is awaited, and then it
    // must have come once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dropped.isEmpty(); }, 10000));
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_EQ(dropped[0][0].toString(), "Lima");
    EXPECT_NEAR(dropped[0][1].toDouble(), expected[0].toDouble(), 1e-9);
    EXPECT_NEAR(dropped[0][2].toDouble(), expected[1].toDouble(), 1e-9);
}

TEST_F(OnlineMapViewTest, TilesThatCannotBeLoadedShowTheNotice)
{
    // The top-level domain "invalid" is reserved and never resolves, so loading fails with or
    // without a network.
    RegSetString(kOnlineMapSection, QStringLiteral("TerrainTiles"),
                 QStringLiteral("https://tiles.invalid/{z}/{x}/{y}.png"));
    open();
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            return evaluate("document.getElementById('notice').textContent").toString() == getLNG(30671);
        },
        20000));
}

// The host must match as a whole and without regard to case: capitals pass, while a longer name
// that begins with the listed one fails, and so does its parent domain. A listed host does not
// help a scheme such as ftp or ws, and local files are refused.
TEST(MapRequestFilterTest, OnlyThePageAndTheTileHostsAreReached)
{
    const QStringList hosts = {"tile.example.org"};
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"qrc:/onlinemap/leaflet.js", true},
        {"data:image/png;base64,AAAA", true},
        {"https://tile.example.org/3/4/5.png", true},
        {"https://TILE.example.org/3/4/5.png", true},
        {"https://tile.example.org.evil.net/3/4/5.png", false},
        {"https://example.org/", false},
        {"file:///etc/passwd", false},
        {"ftp://tile.example.org/x", false},
        {"ws://tile.example.org/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapRequestFilter::allowed(QUrl(QString::fromLatin1(c.url)), hosts), c.allowed) << c.url;
}

} // namespace
} // namespace tuvo::test
