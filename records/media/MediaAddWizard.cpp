#include "records/media/MediaAddWizard.h"

namespace tuvo {

QWidget* AddMedia(TRecordWithMMandNotes* /*linkTo*/, QWidget* /*parent*/)
{
    return nullptr;
}

} // namespace tuvo
