#include "records/media/MediaCheck.h"

namespace tuvo {

bool SearchMissingMedium(TMultimedia& /*medium*/, QWidget* /*parent*/)
{
    return false;
}

void CheckAllMedia(QWidget* /*parent*/)
{
}

} // namespace tuvo
