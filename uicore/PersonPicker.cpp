#include "uicore/PersonPicker.h"

namespace tuvo {

namespace {
PersonPicker* g_personPicker = nullptr;
}

PersonPicker* personPicker()
{
    return g_personPicker;
}

void installPersonPicker(PersonPicker* picker)
{
    g_personPicker = picker;
}

} // namespace tuvo
