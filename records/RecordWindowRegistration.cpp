#include "records/RecordWindowRegistration.h"

#include "records/media/MediaAddWizard.h"
#include "uicore/RecordServices.h"

#include <QApplication>

namespace tuvo {

void RegisterRecordWindows(WindowRegistry& /*windows*/)
{
    recordServices().AddMedia = [](TRecordWithMMandNotes* linkTo) {
        return AddMedia(linkTo, QApplication::activeWindow());
    };
}

} // namespace tuvo
