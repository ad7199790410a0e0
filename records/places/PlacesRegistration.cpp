#include "records/places/PlacesRegistration.h"

#include "records/RecordWindowRegistration.h"
#include "records/places/LocationsForm.h"
#include "records/places/PlaceNames.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

namespace tuvo {

void RegisterPlacesWindow(WindowRegistry& windows)
{
    windows.setFactory(TWindowKind::LocationsForm, [&windows] { return new TLocationsForm(&windows); });
    RecordServices& services = recordServices();
    services.BuildLocationLookup = BuildLocationLookup;
    services.rebuildLocations = [] {
        if (auto* form = OpenRecordWindow<TLocationsForm>(TWindowKind::LocationsForm))
            form->Rebuild();
    };
}

} // namespace tuvo
