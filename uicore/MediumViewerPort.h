#pragma once

#include "model/EventCodes.h"

#include <QString>

class QWidget;

// What the main window asks of a medium viewer. The viewer's own commands (SlideshowPrev,
// SlideshowNext, SlideshowAuto, FullScreen, WavPlay, WavPause, WavStop, EditMedium,
// ShowMetadata, ShowPersons, ShowMap) are QActions named as the commands, direct children of
// the viewer window; the main window mirrors their states on its Medium page and runs them.
// The viewer implements the port beside its QWidget and RecordWindow.
namespace tuvo {

class MediumViewerPort {
public:
    virtual ~MediumViewerPort() = default;

    virtual QWidget* widget() = 0;
    // The viewer shows a medium (a new viewer may still be empty).
    virtual bool hasMedium() const = 0;
    // The kind of the medium shown; the play controls belong to sound and video.
    virtual TMediaFormStyle mediumStyle() const = 0;
    virtual double MapLatitude() const = 0;
    virtual double MapLongitude() const = 0;
    // The text in the title field (what the user typed, not yet stored).
    virtual QString titleText() const = 0;
};

} // namespace tuvo
