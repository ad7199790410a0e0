#include "records/RecordWindowRegistration.h"

#include "records/places/PlacesRegistration.h"

namespace tuvo {

void RegisterRecordWindows(WindowRegistry& windows)
{
    RegisterPlacesWindow(windows);
}

} // namespace tuvo
