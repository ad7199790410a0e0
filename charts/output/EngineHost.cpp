#include "charts/output/EngineHost.h"

namespace tuvo {

EngineHost& silentEngineHost()
{
    static SilentEngineHost host;
    return host;
}

} // namespace tuvo
