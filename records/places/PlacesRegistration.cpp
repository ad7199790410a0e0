/*
 * Connects the places window and the place editor to the rest of the program: factories go into
 * the given window registry, functions into the shared record services. The factories keep a
 * reference to the registry, so it must live as long as they can be called.
 */
#include "records/places/PlacesRegistration.h"

#include "records/RecordWindowRegistration.h"
#include "model/FamTree.h"
#include "records/places/EditLocationForm.h"
#include "records/places/LocationsForm.h"
#include "records/places/PlaceNames.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

namespace tuvo {

void RegisterPlacesWindow(WindowRegistry& windows)
{
    windows.setFactory(TWindowKind::LocationsForm, [&windows] { return new TLocationsForm(&windows); });
    windows.setFactory(TWindowKind::EditLocationForm, [&windows] { return new TEditLocationForm(&windows); });
    RecordServices& services = recordServices();
    services.editLocation = [](const QString& placeName) {
        WindowRegistry* windows = RecordWindows();
        if (windows)
            DoEditLocation(*windows, placeName);
    };
    services.BuildLocationLookup = BuildLocationLookup;
    services.rebuildLocations = [] {
        // With no form to hand there is nothing to refill; a window made later collects its names
        // itself.
        if (auto* form = OpenRecordWindow<TLocationsForm>(TWindowKind::LocationsForm))
            form->Rebuild();
    };
}

} // namespace tuvo
