#include "uicore/RecordServices.h"

namespace tuvo {

RecordServices& recordServices()
{
    static RecordServices services;
    return services;
}

void resetRecordServices()
{
    recordServices() = RecordServices();
}

} // namespace tuvo
