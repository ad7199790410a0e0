#include "records/RecordWindowRegistration.h"

#include "records/media/MediaRoutines.h"

namespace tuvo {

void RegisterRecordWindows(WindowRegistry& windows)
{
    RegisterMediaWindow(windows);
}

} // namespace tuvo
