#include "editors/EditorRegistration.h"

namespace tuvo {

void RegisterEditors(WindowRegistry& /*windows*/, EngineHost* /*host*/)
{
}

} // namespace tuvo
