/*
 * Replaces the map window for tests of the page bridge: getters hand out plain public fields that
 * a test sets beforehand, and setters store what the bridge sends. Counters and the list of moves
 * record calls whose effect could not be seen from the fields alone.
 */
#pragma once

#include "model/Location.h"
#include "records/map/MapPageBridge.h"

#include <vector>

namespace tuvo::test {

// The map window's fields as plain values; what the bridge asks of it is noted.
class FakeMapHost final : public MapPageHost {
public:
    QString m_caption = QStringLiteral("Map");
    TLatLonRect m_bounds{-75, -150, 75, 150};
    int m_maptypeid = 3;
    double m_zoom = 0;
    double m_mouseLat = 0;
    double m_mouseLon = 0;
    bool m_medium = false;
    // -1000 marks an unknown coordinate, as for places. The flag, the position and the medium are
    // independent here; a test sets those it needs.
    double m_mediumLat = -1000;
    double m_mediumLon = -1000;
    TMultimedia* m_mediumMM = nullptr;
    bool loaded = false;
    // Counts each setBounds call, even one that sets the bounds already held.
    int scaleComputations = 0;
    int positionsShown = 0;
    struct Move {
        TLocation* place;
        double lat, lng;
    };
    std::vector<Move> moves;

    QString caption() const override { return m_caption; }
    void setCaption(const QString& caption) override { m_caption = caption; }
    TLatLonRect bounds() const override { return m_bounds; }
    void setBounds(const TLatLonRect& bounds) override
    {
        m_bounds = bounds;
        ++scaleComputations;
    }
    int maptypeid() const override { return m_maptypeid; }
    double zoomgoogle() const override { return m_zoom; }
    void setZoomgoogle(double zoom) override { m_zoom = zoom; }
    double mousePositionLat() const override { return m_mouseLat; }
    double mousePositionLon() const override { return m_mouseLon; }
    void setMousePosition(double lat, double lon) override
    {
        m_mouseLat = lat;
        m_mouseLon = lon;
        ++positionsShown;
    }
    bool mediumLocEnabled() const override { return m_medium; }
    double mediumLocLat() const override { return m_mediumLat; }
    double mediumLocLong() const override { return m_mediumLon; }
    TMultimedia* mediumLocMM() const override { return m_mediumMM; }
    void setWebScriptLoaded() override { loaded = true; }
    // Only notes the request: the place keeps its own coordinates, so a test looks in moves and
    // not at the place.
    void SetLocationCoords(TLocation& place, double lat, double lng) override
    {
        moves.push_back({&place, lat, lng});
    }
};

// A place of the open tree at a position (-1000: unknown).
inline TLocation* addPlace(const QString& name, double lat, double lon)
{
    // No list is touched here; the place reaches the tree through its constructor, so a tree must
    // be open before the call.
    auto* place = new TLocation(name);
    place->latitude = lat;
    place->longitude = lon;
    return place;
}

} // namespace tuvo::test
