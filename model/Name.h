#pragma once

#include "model/EventCodes.h"

#include <QByteArray>

namespace tuvo {

// A personal name, owned by its person. Its parts are stored as UTF-8.
class TName final {
public:
    QByteArray FFirstName; // given names, the call name between underscores
    QByteArray FLastName;
    TNameCode FCode = namUnspecified;
    TNameCulturalOrder FCulturalOrder = namFirstLast;
};

} // namespace tuvo
