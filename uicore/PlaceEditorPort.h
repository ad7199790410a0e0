#pragma once

// What the map asks of the place editor: when a place's position is set on the map while the
// editor shows that place, the editor's coordinate fields follow. The editor implements the
// port beside its QWidget and RecordWindow (its shown record is the place).
namespace tuvo {

class PlaceEditorPort {
public:
    virtual ~PlaceEditorPort() = default;

    // Longitude first, then latitude, in degrees.
    virtual void setupLongLat(double longitude, double latitude) = 0;
};

} // namespace tuvo
