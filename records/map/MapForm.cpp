/*
 * Shows the places of the family tree as markers on one of two stacked pages: a drawn map,
 * PaintBox1, and a browser page, WebBrowser1, made when an online type is first chosen. SetMapType
 * switches between them, and the zoom methods and SetLocationCoords ask onlineShown() which page
 * to address. markers() gathers the positions afresh from FAMtree at each call. A position set by
 * dropping a place goes through SetLocationCoords, which also marks the tree as changed. The map
 * data in gis is loaded by the constructor and released in closeEvent.
 */
#include "records/map/MapForm.h"

#include "controls/IconSet.h"
#include "model/FamTree.h"
#include "model/GISclasses.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Record.h"
#include "records/map/MapKml.h"
#include "records/map/OnlineMapView.h"
#include "records/map/VectorMapPainter.h"
#include "settings/FileFilters.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WindowFrame.h"
#include "settings/ui/WindowPlacement.h"
#include "uicore/FileDialogStart.h"
#include "uicore/MainWindowPort.h"
#include "uicore/PlaceEditorPort.h"
#include "uicore/RecordServices.h"
#include "uicore/SharedNumbers.h"
#include "uicore/UiServices.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tuvo {

namespace {

const QString kGeometryName = QStringLiteral("Map");

constexpr int kTextSaveMap = 1026;
constexpr int kTextNoLocations = 5114;
constexpr int kTextZoomIn = 3120;
constexpr int kTextZoomOut = 3121;
constexpr int kTextZoomFit = 3122;
constexpr int kTextGrid = 3125;

constexpr int kZoomSteps = 10;
constexpr int kZoomInterval = 100; // ms between the steps of the zoom animation
constexpr int kMaxOnlineZoom = 20;

// Loads the built-in map when only the grid layer is there, in the map window's colours.
void prepareLayers()
{
    if (!gis)
        return;
    // A count of one or none means the map data was never loaded or was freed by releaseLayers;
    // otherwise the loaded layers are used again.
    if (gis->Layers().Count() <= 1)
        gis->LoadTinyRes(QStringLiteral("MAP"));
    PrepareMapLayers(*gis);
}

// Frees the map data again; the grid layer stays.
void releaseLayers()
{
    if (!gis)
        return;
    // Takes the front layer away until one is left, so the grid has to be the last layer in the
    // list.
    while (gis->Layers().Count() > 1)
        gis->Layers().Delete(0);
}

// Rejects NaN and infinity as well as values off the globe. The -1000 that markers() reads as "no
// position" fails here too, so SetLocationCoords can't store it.
bool validPosition(double lat, double lng)
{
    return std::isfinite(lat) && std::isfinite(lng) && std::fabs(lat) <= 90 && std::fabs(lng) <= 180;
}

} // namespace

TMapForm::TMapForm(WindowRegistry* windows, QWidget* parent) : QWidget(parent, Qt::Window), m_windows(windows)
{
    // translate() uses the actions and PaintBox1, so it can run only after the code below has made
    // them.
    m_frame = new TWindowFrame(this, kGeometryName, [this] { translate(); });
    m_bridge.setHost(this);
    // The browser page may not exist yet when the bridge asks for a refresh, hence the test at
    // call time.
    m_bridge.setMarkerRefresh([this] {
        if (WebBrowser1)
            WebBrowser1->refreshMarkers();
    });
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("MapForm"));
    setWindowIcon(IconSet::builtIn().actionIcon(QStringLiteral("EditMap")));
    SetTag(this, kTextMap);
    setMinimumSize(300, 200);
    resize(800, 520);

    PaintBox1 = new TVectorMap(this);
    PaintBox1->gis = gis;
    // A callback instead of a list: the map gets the markers as they are when it asks.
    PaintBox1->markers = [this] { return markers(); };
    auto* pages = new QWidget(this);
    m_pages = new QStackedLayout(pages);
    m_pages->addWidget(PaintBox1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(true);
    m_positionPanel = new QLabel(StatusBar1);
    m_positionPanel->setObjectName(QStringLiteral("PositionPanel"));
    // As wide as the widest position, so that the panel does not jump while the mouse moves.
    m_positionPanel->setMinimumWidth(
        m_positionPanel->fontMetrics().horizontalAdvance(MapPositionText(-89.9999, -179.9999)) + 12);
    m_infoPanel = new QLabel(StatusBar1);
    m_infoPanel->setMinimumWidth(0);
    StatusBar1->addWidget(m_positionPanel);
    StatusBar1->addWidget(m_infoPanel, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pages, 1);
    layout->addWidget(StatusBar1);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kZoomInterval);
    connect(Timer1, &QTimer::timeout, this, &TMapForm::zoomStep);

    const auto action = [this](const char* name, auto handler) {
        auto* made = new QAction(this);
        made->setObjectName(QLatin1String(name));
        connect(made, &QAction::triggered, this, handler);
        addAction(made);
        return made;
    };
    ZoomInAction = action("ZoomIn", &TMapForm::ZoomIn);
    ZoomOutAction = action("ZoomOut", &TMapForm::ZoomOut);
    ZoomFitAction = action("ZoomFit", &TMapForm::ZoomFit);
    ZoomInAction->setIcon(IconSet::builtIn().actionIcon(QStringLiteral("MapZoomIn")));
    ZoomOutAction->setIcon(IconSet::builtIn().actionIcon(QStringLiteral("MapZoomOut")));
    ZoomFitAction->setIcon(IconSet::builtIn().actionIcon(QStringLiteral("MapZoomFit")));
    // triggered passes the new checked state, so checking gives type 1 and unchecking type 0. The
    // action is unchecked while an online map shows; triggering it then returns to the drawn map
    // with its grid.
    GridOnOffAction = action("GridOnOff", [this](bool on) { SetMapType(on ? 1 : 0); });
    GridOnOffAction->setCheckable(true);
    ExportToFileAction = action("ExportToFile", &TMapForm::ExportToFile);

    connect(PaintBox1, &TVectorMap::mousePositionChanged, this, &TMapForm::showMousePosition);
    connect(PaintBox1, &TVectorMap::markerClicked, this, &TMapForm::openMarker);
    connect(PaintBox1, &TVectorMap::placeDropped, this, &TMapForm::dropPlace);
    // Only the sign of direction counts; 0 asks for the whole map.
    connect(PaintBox1, &TVectorMap::zoomRequested, this, [this](int direction) {
        if (direction > 0)
            ZoomIn();
        else if (direction < 0)
            ZoomOut();
        else
            ZoomFit();
    });

    prepareLayers();
    GridOnOffAction->setChecked(false);
    SetFormLanguage(this);
    ZoomFit();
}

TMapForm::~TMapForm()
{
    // The online view talks to the bridge, which goes before the window's children.
    delete WebBrowser1;
    // Cleared only after the view is gone, so the view finds a host behind the bridge as long as
    // it lives.
    m_bridge.setHost(nullptr);
}

void TMapForm::translate()
{
    ZoomInAction->setText(getLNG(kTextZoomIn));
    ZoomOutAction->setText(getLNG(kTextZoomOut));
    ZoomFitAction->setText(getLNG(kTextZoomFit));
    GridOnOffAction->setText(getLNG(kTextGrid));
    ExportToFileAction->setText(getLNG(kTextSaveMap));
    PaintBox1->setAccessibleName(getLNG(kTextMap));
}

std::vector<TMapMarker> TMapForm::markers() const
{
    std::vector<TMapMarker> shown;
    // Both coordinates must be set; -1000 in either one leaves the place off the map.
    if (FAMtree)
        for (TLocation* place : *FAMtree->Locations)
            if (place->latitude != -1000 && place->longitude != -1000)
                shown.push_back({place->latitude, place->longitude, place, nullptr, place->name()});
    // The medium's position comes last and may have no medium: the marker then has an empty title,
    // and openMarker does nothing for it.
    if (MediumLocEnabled)
        shown.push_back({MediumLocLat, MediumLocLong, nullptr, MediumLocMM,
                         MediumLocMM ? MediumLocMM->title : QString(), true});
    return shown;
}

void TMapForm::showMousePosition(double lat, double lon)
{
    m_positionPanel->setText(MapPositionText(lat, lon));
}

QString TMapForm::positionText() const
{
    return m_positionPanel->text();
}

// Both tests are needed: once made, WebBrowser1 stays in the stack while the drawn map is in
// front.
bool TMapForm::onlineShown() const
{
    return WebBrowser1 && m_pages->currentWidget() == WebBrowser1;
}

void TMapForm::setMousePosition(double lat, double lon)
{
    PaintBox1->MousePositionLat = lat;
    PaintBox1->MousePositionLon = lon;
    showMousePosition(lat, lon);
}

void TMapForm::setWebScriptLoaded()
{
    WebScriptIsLoaded = true;
}

// Types 0 and 1 are the drawn map without and with the grid, 2 to 5 the online modes; other
// numbers are clamped, so 7 becomes 5. When the browser can't start, the method returns before any
// state changes, leaving type, page and grid as they were.
void TMapForm::SetMapType(int maptype)
{
    maptype = std::clamp(maptype, 0, 5);
    const bool online = maptype >= 2;
    if (online && !TOnlineMapView::canStart()) {
        // Built without the online maps, or their browser cannot run here: the drawn map
        // stays, and the status bar says why.
        m_infoPanel->setText(TOnlineMapView::unavailableReason());
        m_infoPanel->setToolTip(m_infoPanel->text());
        return;
    }
    m_infoPanel->clear();
    m_infoPanel->setToolTip({});
    // Must be read before the page is switched below, or the drawn map would never count as the
    // one left.
    const bool wasOnline = onlineShown();
    m_maptypeid = maptype; // the page reads it while it loads
    if (online) {
        if (!WebBrowser1) {
            WebBrowser1 = new TOnlineMapView(m_bridge, this);
            connect(WebBrowser1, &TOnlineMapView::placeDropped, this, &TMapForm::dropPlace);
            m_pages->addWidget(WebBrowser1);
        }
        if (wasOnline) {
            WebBrowser1->setMode(maptype);
        } else {
            // Chosen while the drawn map shows: the page starts again in the new mode.
            WebScriptIsLoaded = false;
            WebBrowser1->setMode(maptype);
            WebBrowser1->load();
        }
    }
    m_pages->setCurrentWidget(online ? static_cast<QWidget*>(WebBrowser1) : PaintBox1);
    if (grid)
        grid->visible = maptype == 1;
    // setChecked doesn't emit triggered, so this can't call SetMapType again.
    GridOnOffAction->setChecked(maptype == 1);
    PaintBox1->invalidateLayers();
}

bool TMapForm::zooming() const
{
    return zoomstep < kZoomSteps;
}

void TMapForm::zoomto(double lonmin, double latmin, double lonmax, double latmax)
{
    if (onlineShown()) {
        WebBrowser1->setBounds(latmin, lonmin, latmax, lonmax);
        return;
    }
    // Starts from the bounds shown at this moment, so a zoom requested during a running animation
    // goes on from there without a jump.
    oldzoom = PaintBox1->Bounds();
    newzoom = {latmin, lonmin, latmax, lonmax};
    zoomstep = 0;
    Timer1->start();
    // The first step is taken at once; the other nine follow at 100 ms each, so the animation ends
    // after about 0.9 s.
    zoomStep();
}

void TMapForm::zoomStep()
{
    if (!zooming()) {
        Timer1->stop();
        return;
    }
    ++zoomstep;
    // Linear mix of start and target. From -85 to 15, step 1 gives (1 * 15 + 9 * -85) / 10 = -75,
    // and step 10 gives exactly 15, so no rounding rest remains at the end.
    const auto mix = [this](double target, double start) {
        return (zoomstep * target + (kZoomSteps - zoomstep) * start) / kZoomSteps;
    };
    PaintBox1->setBounds({mix(newzoom.latmin, oldzoom.latmin), mix(newzoom.lonmin, oldzoom.lonmin),
                          mix(newzoom.latmax, oldzoom.latmax), mix(newzoom.lonmax, oldzoom.lonmax)});
    if (!zooming())
        Timer1->stop();
}

void TMapForm::ZoomIn()
{
    if (onlineShown()) {
        // The online zoom level stays within 0 and kMaxOnlineZoom: at 20, zooming in asks for 20
        // again.
        WebBrowser1->setZoom(std::min(int(m_zoomgoogle) + 1, kMaxOnlineZoom));
        return;
    }
    const TLatLonRect box = ScaledBox(PaintBox1->Bounds(), 0.5);
    zoomto(box.lonmin, box.latmin, box.lonmax, box.latmax);
}

void TMapForm::ZoomOut()
{
    if (onlineShown()) {
        WebBrowser1->setZoom(std::max(int(m_zoomgoogle) - 1, 0));
        return;
    }
    const TLatLonRect box = ScaledBox(PaintBox1->Bounds(), 2);
    zoomto(box.lonmin, box.latmin, box.lonmax, box.latmax);
}

void TMapForm::ZoomFit()
{
    zoomto(-179, -85, 179, 85);
}

void TMapForm::ShowMediumLocation(double latitude, double longitude, TMultimedia* medium)
{
    MediumLocEnabled = true;
    MediumLocLat = latitude;
    MediumLocLong = longitude;
    MediumLocMM = medium;
    // The drawn map repaints at once; NeedRebuild makes changeEvent refresh the map in front when
    // the window is next activated.
    NeedRebuild = true;
    PaintBox1->update();
}

void TMapForm::mediaChanged(TMultimedia* medium)
{
    // A null medium stands for a change to any of them, so the marker goes in that case too.
    // Clearing the pointer keeps openMarker from using a medium that may no longer exist.
    if (!medium || medium == MediumLocMM) {
        MediumLocEnabled = false;
        MediumLocMM = nullptr;
        PaintBox1->update();
    }
}

bool TMapForm::SetLocationCoords(TLocation* place, double lat, double lng)
{
    if (!place || !validPosition(lat, lng))
        return false;
    place->latitude = lat;
    place->longitude = lng;
    // A position set on the map is a change of the tree like one typed in the place editor;
    // unmarked, it would be lost at closing without a question.
    place->SetModification(NowDateTime());
    TreeTouch();
    // An open place editor showing this very place gets the new values in its fields as well. Note
    // the order: setupLongLat takes the longitude first.
    if (m_windows)
        if (RecordWindow* editor = m_windows->recordWindow(TWindowKind::EditLocationForm))
            if (auto* fields = dynamic_cast<PlaceEditorPort*>(editor);
                fields && editor->shownRecord() == place)
                fields->setupLongLat(lng, lat);
    if (onlineShown())
        WebBrowser1->refreshMarkers();
    PaintBox1->update();
    return true;
}

void TMapForm::dropPlace(const QString& name, double lat, double lon)
{
    if (!FAMtree || !validPosition(lat, lon))
        return;
    // A null result of the lookup needs no test here, since SetLocationCoords refuses it.
    SetLocationCoords(FAMtree->Locations->GetItemByName(name), lat, lon);
}

void TMapForm::openMarker(TLocation* place, TMultimedia* medium)
{
    // A place takes precedence over a medium. EditMedium is a service that may not be set, so it
    // is tested before the call.
    if (place) {
        if (MainWindowPort* port = mainWindowPort())
            port->ShowObject(place);
    } else if (medium && recordServices().EditMedium) {
        recordServices().EditMedium(medium, nullptr);
    }
}

void TMapForm::ExportToFile()
{
    if (!FAMtree)
        return;
    // Collected before the file dialog, so that nobody is asked for a file name when there is
    // nothing to write.
    const std::vector<TKmlPlace> places = KmlPlaces(*FAMtree->Locations);
    if (places.empty()) {
        uiServices().messageBox(getLNG(kTextNoLocations), getLNG(kTextSaveMap), MB_OK | MB_ICONASTERISK);
        return;
    }
    QString file =
        uiServices().getSaveFileName(this, getLNG(kTextSaveMap), FileDialogStart(), BuildMapStoreFilter());
    if (file.isEmpty())
        return;
    // "trip" becomes "trip.kml"; a name that already has a suffix is left as typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".kml");
    QString error;
    if (!WriteKmlFile(file, places, &error))
        uiServices().showError(error);
}

void TMapForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Placement and the default map type belong to the first show only; showing the window again
    // keeps the type the user has chosen.
    if (m_frame->placed())
        return;
    m_frame->placeOnFirstShow();
    SetMapType(DefaultMapType);
    PaintBox1->setFocus();
}

void TMapForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)) {
        // After the platform has finished maximizing, which would undo a geometry set now.
        QMetaObject::invokeMethod(this, &TMapForm::maximizeBelowRibbon, Qt::QueuedConnection);
        return;
    }
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !NeedRebuild)
        return;
    if (!onlineShown()) {
        PaintBox1->update();
        NeedRebuild = false;
    } else if (WebScriptIsLoaded) {
        // Until the page's script has loaded, NeedRebuild stays set and a later activation tries
        // again.
        WebBrowser1->refreshMarkers();
        NeedRebuild = false;
    }
}

void TMapForm::maximizeBelowRibbon()
{
    // This runs queued, so the window may have left the maximized state in the meantime.
    if (!(windowState() & Qt::WindowMaximized))
        return;
    const MainWindowPort* port = mainWindowPort();
    const QRect area = port ? port->AreaBelowRibbon() : QRect();
    if (area.isEmpty())
        return; // no main window to fill: maximized as any window
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    // Leaving the maximized state causes another changeEvent, but without the maximized flag, so
    // this method isn't queued again.
    setWindowState(windowState() & ~Qt::WindowMaximized);
    // Maximized again while it fills the area: back to the size it had before.
    if (m_belowRibbon.isValid() && normal == m_belowRibbon) {
        // Forgotten, so that the next maximizing fills the area again. A window of 800 by 520 thus
        // alternates: filled, 800 by 520, filled.
        m_belowRibbon = {};
        setGeometry(m_restoredGeometry);
        return;
    }
    m_restoredGeometry = normal;
    // The frame too lies inside the area.
    m_belowRibbon = area.marginsRemoved(windowHandle() ? windowHandle()->frameMargins() : QMargins());
    setGeometry(m_belowRibbon);
}

void TMapForm::closeEvent(QCloseEvent* event)
{
    // No zoom step may draw while the layers are being freed. The window itself is deleted only
    // after this handler, so PaintBox1 also loses its pointer to the map data below.
    Timer1->stop();
    QWidget::closeEvent(event);
    releaseLayers();
    PaintBox1->gis = nullptr;
    // Queued on the application instead of this window, which WA_DeleteOnClose may have deleted by
    // then; for the same reason the lambda captures nothing and looks the port up when it runs.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            if (MainWindowPort* port = mainWindowPort())
                port->EnableMenus(false);
        },
        Qt::QueuedConnection);
}

void TMapForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tuvo
