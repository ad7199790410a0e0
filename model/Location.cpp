#include "model/Location.h"

#include "model/RecordJoin.h"

namespace tuvo {

TLocation::TLocation()
{
    detail::joinTree(&TFamTree::Locations, this);
}

TLocation::~TLocation()
{
    detail::leaveTree(&TFamTree::Locations, this);
}

bool TLocation::Empty() const
{
    if (latitude != -1000.0f || longitude != -1000.0f || !zipcode.isEmpty())
        return false;
    return TRecordWithMMandNotesAndSources::Empty();
}

} // namespace tuvo
