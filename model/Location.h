#pragma once

#include "model/Record.h"

#include <QString>

namespace tuvo {

// A place with coordinates, matched to events by its name.
class TLocation final : public TRecordWithMMandNotesAndSources {
public:
    // Joins the tree's place list.
    TLocation();
    ~TLocation() override;
    // A place with a coordinate or a postal code is never empty; the name does not count.
    bool Empty() const override;

    QString name;
    QString zipcode;
    float latitude = -1000.0f; // -1000 = none
    float longitude = -1000.0f;
    bool export_tag = false;
};

} // namespace tuvo
