#include "model/media/Exiv2Decoding.h"

#include <exiv2/exiv2.hpp>

namespace tuvo {

void muteExiv2Log()
{
    static const bool muted = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        return true;
    }();
    (void)muted;
}

} // namespace tuvo
