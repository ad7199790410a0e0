#include "records/map/MapForm.h"

#include "model/FamTree.h"
#include "model/GISclasses.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "records/RecordWindowRegistration.h"
#include "records/map/MapKml.h"
#include "records/map/OnlineMapView.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FormLanguage.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/DragTags.h"
#include "uicore/MainWindowPort.h"
#include "uicore/PlaceEditorPort.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <unistd.h>

namespace tuvo::test {
namespace {

// A place editor that notes the coordinates the map hands it.
class PlaceEditorStandIn final : public FakeRecordWindow, public PlaceEditorPort {
public:
    using FakeRecordWindow::FakeRecordWindow;
    // Longitude comes first and becomes x, so a recorded point reads (longitude, latitude), the
    // reverse of most helpers here.
    void setupLongLat(double longitude, double latitude) override { calls << QPointF(longitude, latitude); }
    QList<QPointF> calls;
};

class MapFormTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        // The map layers are global, so they are built anew before and after each test; otherwise
        // a layer left by one test would upset the layer counts of another.
        freeGIS();
        initGIS();
        NewFamTree();
        auto scripted = std::make_unique<ScriptedUiServices>();
        // Ownership passes to the installed services. This plain pointer stays usable until
        // TearDown installs null.
        ui = scripted.get();
        installUiServices(std::move(scripted));
        installMainWindowPort(&main);
        RegisterRecordWindows(windows);
    }
    void TearDown() override
    {
        // The windows go first and their posted deletions are run, because they still use the main
        // window port, the services and the tree that are taken away below.
        windows.close(TWindowKind::MapForm);
        windows.close(TWindowKind::EditLocationForm);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        installMainWindowPort(nullptr);
        installUiServices(nullptr);
        resetRecordServices();
        FreeFamTree();
        freeGIS();
        initGIS();
        TuvoTest::TearDown();
    }
    // The window at a fixed size, its first zoom to fit done.
    TMapForm* open(QSize size = {800, 500})
    {
        // A missing or different window gives null, which the callers assert on.
        auto* form = dynamic_cast<TMapForm*>(windows.open(TWindowKind::MapForm));
        if (!form)
            return nullptr;
        form->resize(size);
        form->show();
        // The layout has to settle before the zoom is finished, since the fit depends on the final
        // size of the paint box.
        QApplication::processEvents();
        finishZoom(form);
        return form;
    }
    static void finishZoom(TMapForm* form)
    {
        // Steps the animation by hand instead of waiting for Timer1, so the tests do not depend on
        // real time. With no zoom running the loop does nothing.
        while (form->zooming())
            form->zoomStep();
        // Paints at once, so that what is read afterwards belongs to the final bounds.
        form->PaintBox1->repaint();
    }
    static QPoint pixelOf(TMapForm* form, double lat, double lon)
    {
        // The projection takes longitude first, while this helper takes latitude first like the
        // place records.
        return form->PaintBox1->view().project(lon, lat);
    }
    static QImage picture(TMapForm* form) { return form->PaintBox1->grab().toImage(); }
    static TLocation* place(const QString& name, double lat, double lon)
    {
        auto* made = new TLocation(name);
        made->latitude = lat;
        made->longitude = lon;
        return made;
    }
    // Moves the mouse away and back, so that the map looks at what lies under it.
    static void hoverAt(TMapForm* form, QPoint at)
    {
        QTest::mouseMove(form->PaintBox1, QPoint(1, 1));
        QTest::mouseMove(form->PaintBox1, at);
    }
    // Sends the drag events straight to the paint box. As in a real drag, the drop follows only
    // when entering was accepted, and the answer is kept in accepted for the test. The data must
    // live until both events are handled.
    void dropName(TMapForm* form, const QString& name, QPoint at, TDragTag tag = TDragTag::Place)
    {
        TDragItem item;
        item.tag = tag;
        item.text = name;
        std::unique_ptr<QMimeData> data(MakeDragData(item));
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->PaintBox1, &enter);
        accepted = enter.isAccepted();
        if (!accepted)
            return;
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->PaintBox1, &drop);
    }

    QStringList log; // before the windows, which write to it until they are freed
    WindowRegistry windows;
    RecordingMainWindow main;
    ScriptedUiServices* ui = nullptr;
    bool accepted = false;
};

TEST_F(MapFormTest, RegisteredWithItsOwnActions)
{
    ASSERT_TRUE(windows.hasFactory(TWindowKind::MapForm));
    TMapForm* form = open();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Map"));
    // Only direct children count, so an action of the same name deeper in the window would not
    // satisfy the check.
    for (const char* name : {"ZoomIn", "ZoomOut", "ZoomFit", "GridOnOff", "ExportToFile"}) {
        const auto* action = form->findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(action) << name;
        EXPECT_FALSE(action->text().isEmpty()) << name;
    }
    // The built-in map is loaded before the grid layer, and freed again at closing.
    EXPECT_EQ(gis->Layers().Count(), 5);
    EXPECT_EQ(gis->Layers().GetLayer(4), grid);
    // The grid is the one layer left after closing; the four loaded before it are gone.
    form->close();
    EXPECT_EQ(gis->Layers().Count(), 1);
    // Events posted by closing are run before the calls to the main window are counted.
    QCoreApplication::processEvents();
    EXPECT_GT(main.enableMenus, 0);
}

TEST_F(MapFormTest, PaintedAtFitWithLandSeaLakesAndMarkers)
{
    place(QStringLiteral("Cairo"), 30.0444, 31.2357);
    TMapForm* form = open();
    ASSERT_TRUE(form);
    // 800 x 500 is narrower than 2.1 : 1, so the latitudes -85..85 fill the height.
    EXPECT_NEAR(form->Bounds().latmax, 85, 1e-6);
    // The zoom factor is pixels per degree, and 170 is the span from -85 to 85. A box 425 pixels
    // high would give 2.5.
    EXPECT_NEAR(form->zoomfact(), form->PaintBox1->height() / 170.0, 1e-9);
    const QImage image = picture(form);
    saveScreenshot(image, QStringLiteral("map-fit-en"));
    // The sea is painted in a palette colour, so it is read from the widget and not written as a
    // fixed value.
    const QColor sea = form->PaintBox1->palette().color(QPalette::Button);
    // The sampled points lie far from any coast, so an error of a pixel or two cannot land on an
    // outline or on the other side.
    EXPECT_EQ(image.pixelColor(pixelOf(form, 23, 15)), QColor(Qt::white)) << "the Sahara";
    EXPECT_EQ(image.pixelColor(pixelOf(form, -25, 135)), QColor(Qt::white)) << "inner Australia";
    EXPECT_EQ(image.pixelColor(pixelOf(form, 0, -120)), sea) << "the Pacific";
    EXPECT_EQ(image.pixelColor(pixelOf(form, -30, -20)), sea) << "the South Atlantic";
    const QColor marker = image.pixelColor(pixelOf(form, 30.0444, 31.2357));
    // Loose bounds are enough to tell a blue marker from white land without tying the test to an
    // exact shade.
    EXPECT_GT(marker.blue(), 150);
    EXPECT_LT(marker.red(), 100);
}

TEST_F(MapFormTest, ZoomedWithTheGridAndTheLakes)
{
    TMapForm* form = open();
    ASSERT_TRUE(form);
    // Type 0 is the drawn map, type 1 the same map with the grid; 2 to 5 are the online types.
    form->SetMapType(1);
    EXPECT_TRUE(grid->visible);
    EXPECT_TRUE(form->GridOnOffAction->isChecked());
    EXPECT_EQ(form->maptypeid(), 1);
    // East Africa: Lake Victoria is water inside the land.
    form->zoomto(25, -10, 45, 8);
    // The box was given as west, south, east, north: longitudes 25 to 45, latitudes -10 to 8.
    // Until the animation is done, the bounds are still on their way there.
    finishZoom(form);
    // The 18 degrees of height in a box of somewhat less than 500 pixels allow about 27 pixels per
    // degree at most, against fewer than 3 at fit.
    EXPECT_GT(form->zoomfact(), 20);
    const QImage image = picture(form);
    saveScreenshot(image, QStringLiteral("map-grid-en"));
    const QColor lake(166, 202, 240);
    EXPECT_EQ(image.pixelColor(pixelOf(form, -1, 33)), lake) << "Lake Victoria";
    EXPECT_EQ(image.pixelColor(pixelOf(form, 3, 37)), QColor(Qt::white)) << "Kenya";
    // The grid in 5 degree steps: the equator is drawn in grey.
    EXPECT_EQ(image.pixelColor(QPoint(form->PaintBox1->width() / 2 + 3, pixelOf(form, 0, 35).y())),
              QColor(128, 128, 128));

    form->GridOnOffAction->trigger();
    EXPECT_EQ(form->maptypeid(), 0);
    EXPECT_FALSE(grid->visible);
}

TEST_F(MapFormTest, ZoomCommandsAnimateToTheirBox)
{
    TMapForm* form = open();
    ASSERT_TRUE(form);
    const TLatLonRect fit = form->Bounds();
    form->ZoomInAction->trigger();
    // Triggering the action only starts the animation; the bounds reach their goal with the last
    // step.
    EXPECT_TRUE(form->zooming());
    EXPECT_TRUE(form->Timer1->isActive());
    finishZoom(form);
    // The last step also stops the timer, even though the steps were called by hand.
    EXPECT_FALSE(form->Timer1->isActive());
    // Zooming in halves the height, from 170 degrees at fit to 85, and zooming out doubles it
    // again.
    EXPECT_NEAR(form->Bounds().latmax - form->Bounds().latmin, (fit.latmax - fit.latmin) / 2, 1e-6);
    form->ZoomOut();
    finishZoom(form);
    EXPECT_NEAR(form->Bounds().latmax - form->Bounds().latmin, fit.latmax - fit.latmin, 1e-6);

    // The keys: plus zooms in, minus out, Home fits.
    QTest::keyClick(form->PaintBox1, Qt::Key_Plus);
    finishZoom(form);
    EXPECT_NEAR(form->Bounds().latmax - form->Bounds().latmin, (fit.latmax - fit.latmin) / 2, 1e-6);
    QTest::keyClick(form->PaintBox1, Qt::Key_Home);
    finishZoom(form);
    EXPECT_NEAR(form->Bounds().latmax, fit.latmax, 1e-6);
}

TEST_F(MapFormTest, WheelAndArrowKeys)
{
    TMapForm* form = open();
    ASSERT_TRUE(form);
    const TLatLonRect before = form->Bounds();
    const QPoint centre = form->PaintBox1->rect().center();
    // An angle of 120 is one notch of an ordinary mouse wheel, here turned away from the user.
    QWheelEvent wheel(centre, form->PaintBox1->mapToGlobal(centre), {}, {0, 120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form->PaintBox1, &wheel);
    EXPECT_TRUE(wheel.isAccepted());
    const double height = before.latmax - before.latmin;
    // One notch shrinks the height to 0.88 of what it was, from 170 to 149.6 degrees. It takes
    // effect at once, without an animation to finish.
    EXPECT_NEAR(form->Bounds().latmax - form->Bounds().latmin, height * 0.88, 1e-6);

    // Up moves the map north until the top edge is at the pole.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(form->PaintBox1, Qt::Key_Up);
    // Twenty presses are more than the way to the pole needs, so the last ones test the stop.
    EXPECT_DOUBLE_EQ(form->Bounds().latmax, 90);
    // At the pole the box is held back as a whole; cutting only its top edge would have changed
    // the scale.
    EXPECT_NEAR(form->Bounds().latmax - form->Bounds().latmin, height * 0.88, 1e-6);
    const double west = form->Bounds().lonmin;
    QTest::keyClick(form->PaintBox1, Qt::Key_Right);
    EXPECT_GT(form->Bounds().lonmin, west);
}

TEST_F(MapFormTest, DraggingPansAndStopsAtThePole)
{
    TMapForm* form = open();
    ASSERT_TRUE(form);
    const TLatLonRect before = form->Bounds();
    const QPoint centre = form->PaintBox1->rect().center();
    QTest::mousePress(form->PaintBox1, Qt::LeftButton, {}, centre);
    QTest::mouseMove(form->PaintBox1, centre + QPoint(-50, 0));
    const double width = before.lonmax - before.lonmin;
    // Dragging 50 pixels to the left moves the bounds east by 50 pixels' worth of degrees, which
    // is 20 degrees at 2.5 pixels per degree.
    EXPECT_NEAR(form->Bounds().lonmin, before.lonmin + 50 / form->zoomfact(), 1e-6);
    // The button is still down, so this continues the same drag. 200 pixels down would carry the
    // top edge far beyond the pole, where it has to stop at 90.
    QTest::mouseMove(form->PaintBox1, centre + QPoint(-50, 200));
    QTest::mouseRelease(form->PaintBox1, Qt::LeftButton, {}, centre + QPoint(-50, 200));
    EXPECT_DOUBLE_EQ(form->Bounds().latmax, 90);
    EXPECT_NEAR(form->Bounds().latmax - form->Bounds().latmin, before.latmax - before.latmin, 1e-6);
    EXPECT_NEAR(form->Bounds().lonmax - form->Bounds().lonmin, width, 1e-6);
    // A drag is no click.
    EXPECT_TRUE(main.shown.empty());
}

TEST_F(MapFormTest, TheStatusBarShowsThePositionUnderTheMouse)
{
    TMapForm* form = open();
    ASSERT_TRUE(form);
    hoverAt(form, pixelOf(form, 48.5, 11.5));
    const QString text = form->positionText();
    EXPECT_EQ(text, MapPositionText(form->PaintBox1->MousePositionLat, form->PaintBox1->MousePositionLon));
    // At fit one pixel covers about 0.4 degrees, so the position read back from a whole pixel
    // cannot be closer than this in general.
    EXPECT_NEAR(form->PaintBox1->MousePositionLat, 48.5, 0.5);
    // Minutes and seconds depend on the pixel that was hit, so only the hemisphere and the whole
    // degrees of longitude are checked.
    EXPECT_TRUE(text.contains(QStringLiteral("\"N : 11°"))) << qPrintable(text);
}

TEST_F(MapFormTest, HoverPrecedenceAndClicks)
{
    TLocation* first = place(QStringLiteral("First"), 50, 10);
    // 0.05 degrees are a fraction of a pixel at fit, so both places lie under the same mouse
    // position and the one made first has to win.
    TLocation* second = place(QStringLiteral("Second"), 50, 10.05);
    TLocation* halfKnown = place(QStringLiteral("Half known"), 20, -1000);
    TMapForm* form = open();
    ASSERT_TRUE(form);
    const QPoint at = pixelOf(form, 50, 10.02);
    hoverAt(form, at);
    EXPECT_EQ(form->PaintBox1->mousePlace(), first);
    EXPECT_EQ(form->PaintBox1->cursor().shape(), Qt::PointingHandCursor);
    // The marker under the mouse is red.
    const QColor red = picture(form).pixelColor(pixelOf(form, 50, 10));
    EXPECT_GT(red.red(), 150);
    EXPECT_LT(red.blue(), 100);

    QTest::mouseClick(form->PaintBox1, Qt::LeftButton, {}, at);
    ASSERT_EQ(main.shown.size(), 1u);
    EXPECT_EQ(main.shown[0], first);

    // The medium marker wins over both, and stays blue.
    TMultimedia medium;
    medium.title = QStringLiteral("Photo");
    // The map keeps the pointer and the window lives until TearDown, while the medium is a local
    // of this test. The marker therefore has to be taken away before the test ends, which
    // mediaChanged does below.
    form->ShowMediumLocation(50, 10.03, &medium);
    hoverAt(form, at);
    EXPECT_EQ(form->PaintBox1->mousePlace(), nullptr);
    EXPECT_EQ(form->PaintBox1->mouseMedium(), &medium);
    const QColor blue = picture(form).pixelColor(pixelOf(form, 50, 10.03));
    EXPECT_GT(blue.blue(), 150);
    std::vector<TMultimedia*> opened;
    // Notes the medium instead of opening its editor. It writes to a local list, so it may be
    // called only while this test runs; TearDown resets the services.
    recordServices().EditMedium = [&](TMultimedia* m, QAbstractItemView*) { opened.push_back(m); };
    QTest::mouseClick(form->PaintBox1, Qt::LeftButton, {}, at);
    EXPECT_EQ(opened, std::vector<TMultimedia*>{&medium});

    // The medium's change takes its marker away.
    form->mediaChanged(&medium);
    // With the medium's marker gone, the same spot belongs to the first place again.
    EXPECT_FALSE(form->MediumLocEnabled);
    hoverAt(form, at);
    EXPECT_EQ(form->PaintBox1->mousePlace(), first);

    // A place with one coordinate only has no marker and is never under the mouse.
    hoverAt(form, QPoint(pixelOf(form, 20, 0).x(), pixelOf(form, 20, 0).y()));
    EXPECT_NE(form->PaintBox1->mousePlace(), halfKnown);
    // A corner without markers: the place found before must be forgotten and the hand cursor must
    // go back to the arrow.
    hoverAt(form, QPoint(form->PaintBox1->width() - 2, form->PaintBox1->height() - 2));
    EXPECT_EQ(form->PaintBox1->mousePlace(), nullptr);
    EXPECT_EQ(form->PaintBox1->cursor().shape(), Qt::ArrowCursor);
    (void)second;
}

TEST_F(MapFormTest, DroppingAPlaceNameSetsItsPosition)
{
    TLocation* known = place(QStringLiteral("Berlin"), -1000, -1000);
    auto* editor = new PlaceEditorStandIn(QStringLiteral("Place"), log);
    editor->shown = known;
    windows.setFactory(TWindowKind::EditLocationForm, [editor] { return editor; });
    windows.open(TWindowKind::EditLocationForm);
    TMapForm* form = open();
    ASSERT_TRUE(form);
    // Making the places and opening the windows may have marked the tree as changed; after this
    // the mark can only come from the drop.
    TreeUntouch();

    const QPoint at = pixelOf(form, 52.5, 13.4);
    dropName(form, QStringLiteral("Berlin"), at);
    EXPECT_TRUE(accepted);
    // The drop lands on a whole pixel, about 0.4 degrees wide at fit, hence the tolerance of half
    // a degree.
    EXPECT_NEAR(known->latitude, 52.5, 0.5);
    EXPECT_NEAR(known->longitude, 13.4, 0.5);
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_GT(known->Modification(), 0);
    // One drop gives exactly one message, with the coordinates as they were stored in the record.
    ASSERT_EQ(editor->calls.size(), 1);
    EXPECT_EQ(editor->calls[0], QPointF(known->longitude, known->latitude));

    // A name without a place record gets one, at the drop position.
    dropName(form, QStringLiteral("Neustadt"), pixelOf(form, 49.3, 8.1));
    const TLocation* made = FAMtree->Locations->Find(QStringLiteral("Neustadt"));
    ASSERT_TRUE(made);
    EXPECT_NEAR(made->latitude, 49.3, 0.5);
    EXPECT_EQ(editor->calls.size(), 1); // the editor shows another place

    // Other drags are refused.
    dropName(form, QStringLiteral("A note"), at, TDragTag::Note);
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(FAMtree->Locations->Find(QStringLiteral("A note")));
}

TEST_F(MapFormTest, PositionsOutOfRangeAreRefused)
{
    TLocation* target = place(QStringLiteral("Target"), 10, 20);
    TMapForm* form = open();
    ASSERT_TRUE(form);
    TreeUntouch();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each pair has one bad coordinate beside a good one, so both are tested separately. NaN needs
    // its own rows because every ordering comparison with it is false, and a check for too small
    // or too large alone would let it pass.
    const std::pair<double, double> bad[] = {{nan, 0}, {0, nan}, {90.5, 0}, {-91, 0}, {0, 180.5}, {0, -181}};
    for (const auto& [lat, lng] : bad)
        EXPECT_FALSE(form->SetLocationCoords(target, lat, lng)) << lat << " " << lng;
    EXPECT_EQ(target->latitude, 10);
    EXPECT_EQ(target->longitude, 20);
    // A refusal leaves the record alone and does not mark the tree as changed either.
    EXPECT_FALSE(FAMtree->Touched());
    // The limits themselves are valid: the pole at -90 and the meridian at 180.
    EXPECT_TRUE(form->SetLocationCoords(target, -90, 180));
    EXPECT_TRUE(FAMtree->Touched());
}

TEST_F(MapFormTest, ExportWritesTheKmlFileOrSaysWhyNot)
{
    TMapForm* form = open();
    ASSERT_TRUE(form);
    const QString folder = freshFolder(QStringLiteral("map-export"));
    // A place with only one known coordinate does not count as having a position, so the export
    // still finds nothing to write.
    place(QStringLiteral("Nowhere"), 50, -1000);
    // The scripted services answer the file dialog with the names queued here.
    ui->files.push_back(folder + QStringLiteral("/none.kml"));
    form->ExportToFileAction->trigger();
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, QStringLiteral("There are no locations with known coordinates"));
    EXPECT_EQ(ui->boxes[0].caption, QStringLiteral("Save Map"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/none.kml")));

    place(QStringLiteral("Frankfurt"), 50.1109, 8.6833);
    // Makes sure that the name queued for the first export cannot be taken for this one.
    ui->files.clear();
    ui->files.push_back(folder + QStringLiteral("/places"));
    form->ExportToFile();
    // The name was given without an extension, and the export added .kml.
    QFile written(folder + QStringLiteral("/places.kml"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The expected bytes come from the same functions that build the document, so this tests the
    // writing of the file and not the content of the KML.
    EXPECT_EQ(written.readAll(), KmlDocument(KmlPlaces(*FAMtree->Locations)));

    // A file that cannot be written is reported, and none is left.
    ui->files.push_back(folder + QStringLiteral("/no/such/folder/places.kml"));
    form->ExportToFile();
    // One box from the empty export and one from this failure; the successful export in between
    // showed none.
    EXPECT_EQ(ui->boxes.size(), 2u);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/no/such/folder/places.kml")));
}

TEST_F(MapFormTest, OnlineTypesNeedTheOnlinePart)
{
    if (TOnlineMapView::available())
        GTEST_SKIP() << "built with the online part; its own test program starts the browser";
    TMapForm* form = open();
    ASSERT_TRUE(form);
    form->SetMapType(4);
    // A type that cannot be shown falls back to the drawn map, which must stay visible.
    EXPECT_EQ(form->maptypeid(), 0);
    EXPECT_TRUE(form->PaintBox1->isVisible());
}

TEST(OnlineMapStart, TheBrowserEngineRefusesRootOnlyWithItsSandboxOn)
{
    const QString none;
    const QStringList noArguments{QStringLiteral("tuvo")};
    EXPECT_FALSE(BrowserEngineRefusesRoot(false, false, none, noArguments));
    EXPECT_TRUE(BrowserEngineRefusesRoot(true, false, none, noArguments));
    // Switches are compared whole: one that merely begins with --no-sandbox does not turn the
    // sandbox off.
    EXPECT_TRUE(
        BrowserEngineRefusesRoot(true, false, QStringLiteral("--disable-gpu --no-sandboxes"), noArguments));
    EXPECT_FALSE(BrowserEngineRefusesRoot(true, true, none, noArguments));
    EXPECT_FALSE(
        BrowserEngineRefusesRoot(true, false, QStringLiteral("--disable-gpu --no-sandbox"), noArguments));
    // The switch counts on the program's command line just as it does among the browser flags.
    EXPECT_FALSE(BrowserEngineRefusesRoot(true, false, none,
                                          {QStringLiteral("tuvo"), QStringLiteral("--no-sandbox")}));
}

// Under root the browser would end the program with the user's unsaved work: the online
// types are not started, the drawn map stays and the window says why.
TEST_F(MapFormTest, AnOnlineTypeThatCannotStartSaysWhyAndTheProgramGoesOn)
{
    if (!TOnlineMapView::available() || ::getuid() != 0
        || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        GTEST_SKIP() << "shown only where the browser engine refuses to start (root, sandbox on)";
    TMapForm* form = open();
    ASSERT_TRUE(form);
    EXPECT_FALSE(TOnlineMapView::canStart());
    // Every online type is tried, since each has to end at type 0 with the drawn map still
    // showing.
    for (int type = 2; type <= 5; ++type) {
        form->SetMapType(type);
        EXPECT_EQ(form->maptypeid(), 0) << type;
        EXPECT_TRUE(form->PaintBox1->isVisible()) << type;
    }
    // Looks for a status bar label with exactly this text and also requires the text to fit into
    // the label, so that a message cut off at the edge fails the test.
    const auto said = [&](const QString& text) {
        for (const QLabel* label : form->StatusBar1->findChildren<QLabel*>())
            if (label->text() == text)
                return label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width();
        return false;
    };
    EXPECT_TRUE(said(QStringLiteral("The online map cannot start while the program runs as root.")));
    saveScreenshot(form->grab().toImage(), QStringLiteral("map-online-refused-en"));
    setLanguage(lngGERMAN);
    // The window stayed open during the change of language; asking for an online type again brings
    // the message in the new one.
    form->SetMapType(3);
    EXPECT_TRUE(
        said(QStringLiteral("Die Online-Karte kann nicht starten, solange das Programm als root läuft.")));
    saveScreenshot(form->grab().toImage(), QStringLiteral("map-online-refused-de"));
    setLanguage(lngENGLISH);
}

TEST_F(MapFormTest, EscapeCloses)
{
    TMapForm* form = open();
    ASSERT_TRUE(form);
    QPointer<TMapForm> alive(form);
    QTest::keyClick(form->PaintBox1, Qt::Key_Escape);
    // No events are processed after the key press, so a deletion posted by closing has not run yet
    // and the window can still be asked.
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MapFormTest, ScreenshotsInBothLanguages)
{
    place(QStringLiteral("München"), 48.1372, 11.5756);
    place(QStringLiteral("Köln"), 50.9375, 6.9603);
    const struct {
        TLanguages language;
        const char* suffix;
        const char* title;
    } languages[] = {{lngENGLISH, "en", "Map"}, {lngGERMAN, "de", "Karte"}};
    for (const auto& l : languages) {
        setLanguage(l.language);
        TMapForm* form = open();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->windowTitle(), QLatin1String(l.title));
        // Hovering puts the position into the status bar and colours the marker, so the picture
        // shows both.
        hoverAt(form, pixelOf(form, 48.1372, 11.5756));
        saveScreenshot(form->grab().toImage(), QStringLiteral("map-window-") + QLatin1String(l.suffix));
        form->SetMapType(1);
        // Longitudes 2 to 18 and latitudes 45 to 56, a box that holds both cities.
        form->zoomto(2, 45, 18, 56);
        finishZoom(form);
        hoverAt(form, pixelOf(form, 50.9375, 6.9603));
        saveScreenshot(form->grab().toImage(), QStringLiteral("map-grid-") + QLatin1String(l.suffix));
        // Only a build without the online part shows the same result everywhere; otherwise this
        // would try to start the browser.
        if (!TOnlineMapView::available()) {
            form->SetMapType(4);
            saveScreenshot(form->grab().toImage(), QStringLiteral("map-online-off-") + QLatin1String(l.suffix));
        }
        // The window is closed and deleted in each round, so the next language gets a new window.
        windows.close(TWindowKind::MapForm);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    setLanguage(lngENGLISH);
}

} // namespace
} // namespace tuvo::test
