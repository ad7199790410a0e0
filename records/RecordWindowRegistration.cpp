#include "records/RecordWindowRegistration.h"

namespace tuvo {

void RegisterRecordWindows(WindowRegistry& /*windows*/)
{
}

} // namespace tuvo
