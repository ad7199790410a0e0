#pragma once

// Exiv2 decodes the EXIF and IPTC blocks of a picture; its log stays silent, because a
// damaged block is expected and simply yields less.
namespace tuvo {

void muteExiv2Log();

} // namespace tuvo
