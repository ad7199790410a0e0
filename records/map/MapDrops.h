#pragma once

#include <QString>

class QDropEvent;

// Place names dragged onto either map: only the places window's list carries them.
namespace tuvo {

// The drag carries a place name (from enter to drop, before its data is read).
bool CarriesPlaceName(const QDropEvent* event);
// The dragged place's name, or empty when the drop is no place name of this program.
QString DroppedPlaceName(const QDropEvent* event);

} // namespace tuvo
