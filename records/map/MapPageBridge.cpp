/*
 * Translates between the online map page and the map window: reads and writes pass to m_host,
 * numbers written being checked first, and marker numbers are resolved against the tree's place
 * list at the time of the call. No marker list is kept, so a number holds its meaning just as long
 * as the places and their positions stay as they are. Clicks on the medium and marker moves are
 * queued until the page's call has returned, and then check the tree and the record again.
 */
#include "records/map/MapPageBridge.h"

#include "model/FamTree.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Record.h"
#include "settings/ui/ConfirmQuestions.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordServices.h"

#include <cmath>

namespace tuvo {
namespace {

// Stands for a coordinate that is not set; it lies outside the globe, so it cannot clash with a
// real one.
constexpr double kNoPosition = -1000.0;

bool hasPosition(const TLocation* place)
{
    return place->latitude != kNoPosition && place->longitude != kNoPosition;
}

// What the page sends is only believed inside the globe; NaN fails both comparisons.
bool validLatitude(double lat)
{
    return lat >= -90.0 && lat <= 90.0;
}

bool validLongitude(double lon)
{
    return lon >= -180.0 && lon <= 180.0;
}

// One marker: a place, or the medium while its marker is shown.
struct Marker {
    TLocation* place = nullptr;
    TMultimedia* medium = nullptr;
    double lat = kNoPosition;
    double lon = kNoPosition;
};

// Counts just the places with a position, so a marker's number is not its index in the list: with
// positions at indexes 0, 2 and 3, marker 1 is the place at index 2 and marker 3 the medium. A
// number that fits nothing gives null pointers and -1000 for both coordinates.
Marker findMarker(const MapPageHost* host, int i)
{
    if (!host || i < 0)
        return {};
    int n = 0;
    if (FAMtree && FAMtree->Locations)
        for (TLocation* place : FAMtree->Locations->list)
            if (hasPosition(place) && n++ == i)
                return {place, nullptr, place->latitude, place->longitude};
    // n is now the number of places with a position, which is the medium's marker number; without
    // a tree it is 0.
    if (host->mediumLocEnabled() && i == n)
        return {nullptr, host->mediumLocMM(), host->mediumLocLat(), host->mediumLocLong()};
    return {};
}

// Asked around the move question, when the place may have left the tree.
bool treeHoldsPlace(const TLocation* place)
{
    return FAMtree && FAMtree->Locations && FAMtree->Locations->contains(place);
}

bool treeHoldsMedium(const TMultimedia* medium)
{
    return medium && FAMtree && FAMtree->Multimedias && FAMtree->Multimedias->contains(medium);
}

} // namespace

MapPageBridge::MapPageBridge(QObject* parent) : QObject(parent) {}

QString MapPageBridge::Caption() const
{
    return m_host ? m_host->caption() : QString();
}

void MapPageBridge::setCaption(const QString& caption)
{
    if (m_host)
        m_host->setCaption(caption);
}

double MapPageBridge::BoundsNorth() const
{
    return m_host ? m_host->bounds().latmax : 0.0;
}

double MapPageBridge::BoundsSouth() const
{
    return m_host ? m_host->bounds().latmin : 0.0;
}

double MapPageBridge::BoundsWest() const
{
    return m_host ? m_host->bounds().lonmin : 0.0;
}

double MapPageBridge::BoundsEast() const
{
    return m_host ? m_host->bounds().lonmax : 0.0;
}

// The page's longitudes may run beyond ±180 when the world repeats; only non-numbers are
// refused there. Latitudes are held to the poles.
void MapPageBridge::setBoundsNorth(double value)
{
    if (!m_host || std::isnan(value))
        return;
    // The page writes one edge at a time, so the other three are taken over from the host's
    // present box.
    TLatLonRect box = m_host->bounds();
    box.latmax = std::min(value, 90.0);
    m_host->setBounds(box);
}

void MapPageBridge::setBoundsSouth(double value)
{
    if (!m_host || std::isnan(value))
        return;
    TLatLonRect box = m_host->bounds();
    box.latmin = std::max(value, -90.0);
    m_host->setBounds(box);
}

void MapPageBridge::setBoundsWest(double value)
{
    // Infinity is refused as well, since no clamp follows that would bring it back into range.
    if (!m_host || !std::isfinite(value))
        return;
    TLatLonRect box = m_host->bounds();
    box.lonmin = value;
    m_host->setBounds(box);
}

void MapPageBridge::setBoundsEast(double value)
{
    if (!m_host || !std::isfinite(value))
        return;
    TLatLonRect box = m_host->bounds();
    box.lonmax = value;
    m_host->setBounds(box);
}

int MapPageBridge::MapTypeId() const
{
    // Types 2 to 5 become 0 to 3 for the page, the numbering TOnlineMapView::setMode sends too;
    // without a host the answer is 0, the same as for type 2.
    return m_host ? m_host->maptypeid() - 2 : 0;
}

double MapPageBridge::Zoom() const
{
    return m_host ? m_host->zoomgoogle() : 0.0;
}

void MapPageBridge::setZoom(double zoom)
{
    if (m_host && std::isfinite(zoom))
        m_host->setZoomgoogle(zoom);
}

double MapPageBridge::MousePositionLatitude() const
{
    return m_host ? m_host->mousePositionLat() : 0.0;
}

void MapPageBridge::setMousePositionLatitude(double lat)
{
    // The host takes both coordinates at once, so the one not written is read back and passed
    // along unchanged.
    if (m_host && validLatitude(lat))
        m_host->setMousePosition(lat, m_host->mousePositionLon());
}

double MapPageBridge::MousePositionLongitude() const
{
    return m_host ? m_host->mousePositionLon() : 0.0;
}

void MapPageBridge::setMousePositionLongitude(double lon)
{
    if (m_host && validLongitude(lon))
        m_host->setMousePosition(m_host->mousePositionLat(), lon);
}

int MapPageBridge::MarkerCount() const
{
    if (!m_host)
        return 0;
    // Must count by the same rule as findMarker, or the page would ask for numbers that name no
    // marker or miss the last ones.
    int n = 0;
    if (FAMtree && FAMtree->Locations)
        for (const TLocation* place : FAMtree->Locations->list)
            n += hasPosition(place) ? 1 : 0;
    return n + (m_host->mediumLocEnabled() ? 1 : 0);
}

double MapPageBridge::MarkerLatitude(int i) const
{
    return findMarker(m_host, i).lat;
}

double MapPageBridge::MarkerLongitude(int i) const
{
    return findMarker(m_host, i).lon;
}

QString MapPageBridge::MarkerCaption(int i) const
{
    const Marker marker = findMarker(m_host, i);
    if (marker.place)
        return marker.place->name();
    // An unknown number, or a medium marker without a medium, has an empty caption.
    return marker.medium ? marker.medium->title : QString();
}

void MapPageBridge::MarkerClicked(int i)
{
    const Marker marker = findMarker(m_host, i);
    if (marker.place) {
        if (MainWindowPort* port = mainWindowPort())
            port->PostShowObject(marker.place);
        return;
    }
    if (!marker.medium)
        return;
    // As for a place: the page's handler returns before the viewer opens, and a medium
    // gone by then opens nothing.
    const TFamTree* tree = FAMtree;
    TMultimedia* medium = marker.medium;
    QMetaObject::invokeMethod(
        this,
        [tree, medium] {
            // The pointer is used only if the same tree is still open and holds the medium, since
            // the record may be deleted while the call waits.
            if (FAMtree == tree && treeHoldsMedium(medium) && recordServices().EditMedium)
                recordServices().EditMedium(medium, nullptr);
        },
        Qt::QueuedConnection);
}

void MapPageBridge::MarkerMoved(int i, double lat, double lng)
{
    // Checked first, so that nobody is asked about a position that would be refused.
    if (!validLatitude(lat) || !validLongitude(lng))
        return;
    // The marker is resolved now, while its number still means what the page meant; the
    // question waits until the page's call has returned.
    TLocation* place = findMarker(m_host, i).place;
    if (!place)
        return;
    const TFamTree* tree = FAMtree;
    // The place is looked up before the question, which shows its name, and again after it,
    // because the tree or the host may change while the question is open.
    QMetaObject::invokeMethod(
        this,
        [this, tree, place, lat, lng] {
            // With another tree open the move has lost its meaning, so nothing is asked.
            if (FAMtree != tree)
                return;
            // Yes moves the place (unless it went meanwhile); otherwise the marker goes back.
            if (treeHoldsPlace(place) && ConfirmLocationChange(place->name()) && m_host &&
                treeHoldsPlace(place))
                m_host->SetLocationCoords(*place, lat, lng);
            else if (m_refreshMarkers)
                m_refreshMarkers();
        },
        Qt::QueuedConnection);
}

void MapPageBridge::Loaded()
{
    if (m_host)
        m_host->setWebScriptLoaded();
}

} // namespace tuvo
