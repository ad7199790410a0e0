#include "records/media/MediumViewerOpening.h"

namespace tuvo {

void SetMediumViewerWindows(WindowRegistry* /*windows*/)
{
}

QWidget* CreateMediumViewer(TMultimedia* /*medium*/, QAbstractItemView* /*slideShowList*/,
                            TRecordWithMMandNotes* /*addTo*/)
{
    return nullptr;
}

void EditMedium(TMultimedia* /*medium*/, QAbstractItemView* /*slideShowList*/)
{
}

} // namespace tuvo
