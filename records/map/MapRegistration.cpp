/*
 * Gives the registry a factory that builds the map window with that same registry.
 */
#include "records/map/MapRegistration.h"

#include "records/map/MapForm.h"
#include "uicore/WindowRegistry.h"

namespace tuvo {

void RegisterMapWindow(WindowRegistry& windows)
{
    windows.setFactory(TWindowKind::MapForm, [&windows] { return new TMapForm(&windows); });
}

} // namespace tuvo
