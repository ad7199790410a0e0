#pragma once

#include "model/EventCodes.h"

class QWidget;

// What the main window asks of a medium viewer. The viewer's own commands (slide show,
// playing, editing, the map) are QActions named as the commands, direct children of the
// viewer window; the main window mirrors their states on its Medium page.
namespace tuvo {

class MediumViewerPort {
public:
    virtual ~MediumViewerPort() = default;

    virtual QWidget* widget() = 0;
    // The viewer shows a medium (a new viewer may still be empty).
    virtual bool hasMedium() const = 0;
    // The kind of the medium shown; the play controls belong to sound and video.
    virtual TMediaFormStyle mediumStyle() const = 0;
};

} // namespace tuvo
