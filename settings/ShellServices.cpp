#include "settings/ShellServices.h"

namespace tuvo {

namespace {

ShellServices& instance()
{
    static ShellServices services;
    return services;
}

} // namespace

ShellServices& shellServices()
{
    return instance();
}

void resetShellServices()
{
    instance() = ShellServices();
}

} // namespace tuvo
