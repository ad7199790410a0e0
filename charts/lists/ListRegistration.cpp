/*
 * Hands the work to three group functions, so a caller needs just this one.
 */
#include "charts/lists/ListRegistration.h"

#include "charts/lists/AncestorKinds.h"
#include "charts/lists/ListKinds.h"
#include "charts/lists/SheetKinds.h"

namespace tuvo {

void RegisterListKinds()
{
    RegisterPlainListKinds();
    RegisterSheetKinds();
    RegisterAncestorKinds();
}

} // namespace tuvo
