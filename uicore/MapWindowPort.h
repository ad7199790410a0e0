#pragma once

class QWidget;

// What the main window asks of the map window. The window's own commands (ZoomIn, ZoomOut,
// ZoomFit, GridOnOff) are QActions named as the commands, direct children of the window;
// the main window mirrors their states on its Map page.
namespace tuvo {

class MapWindowPort {
public:
    virtual ~MapWindowPort() = default;

    virtual QWidget* widget() = 0;
    // The map type shown: 0 vector map, 1 with grid, 2 street map, 3 topographic map,
    // 4 satellite, 5 hybrid.
    virtual int maptypeid() const = 0;
};

} // namespace tuvo
