#pragma once

#include <QString>

class QAction;

// What the main window's Medium commands ask of a medium viewer: its own commands by name
// (SlideshowPrev, SlideshowNext, SlideshowAuto, FullScreen, WavPlay, WavPause, WavStop,
// EditMedium, ShowMetadata, ShowPersons, ShowMap), the position of its medium and the text
// of its title field. The viewer implements it beside its QWidget and RecordWindow.
namespace tuvo {

class MediumViewerPort {
public:
    virtual ~MediumViewerPort() = default;

    // The viewer's command of that name, or nullptr when it has none.
    virtual QAction* viewerAction(const QString& name) const = 0;
    virtual double MapLatitude() const = 0;
    virtual double MapLongitude() const = 0;
    // The text in the title field (what the user typed, not yet stored).
    virtual QString titleText() const = 0;
};

} // namespace tuvo
