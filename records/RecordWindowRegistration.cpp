#include "records/RecordWindowRegistration.h"

#include "records/sources/SourceEditorRegistration.h"

namespace tuvo {

void RegisterRecordWindows(WindowRegistry& windows)
{
    RegisterSourceEditor(windows);
}

} // namespace tuvo
