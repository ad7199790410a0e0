#include "uicore/MainWindowPort.h"

namespace tuvo {

namespace {
MainWindowPort* g_mainWindowPort = nullptr;
}

MainWindowPort* mainWindowPort()
{
    return g_mainWindowPort;
}

void installMainWindowPort(MainWindowPort* port)
{
    g_mainWindowPort = port;
}

} // namespace tuvo
