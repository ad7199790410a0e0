#include "records/media/PictureFacts.h"

namespace tuvo {

TPictureFacts ReadPictureFacts(const QString& /*file*/)
{
    return {};
}

} // namespace tuvo
