/*
 * Accepts the request to show metadata and returns without opening anything.
 */
#include "records/media/ShowMediumMetadata.h"

namespace tuvo {

void ShowMediumMetadata(QWidget*, const QString&, QSize, const TMetadata&) {}

} // namespace tuvo
