#include "model/Event.h"

namespace tuvo {

long debugEVENTcounter = 0;

TEvent::TEvent()
{
    ++debugEVENTcounter;
}

TEvent::~TEvent()
{
    --debugEVENTcounter;
}

bool TEvent::Empty() const
{
    if (code == evWITN)
        return false;
    return FDate.GetStr().isEmpty() && place.name.isEmpty() && eventtype.isEmpty() && temple.isEmpty()
           && TRecordWithMMandNotesAndSources::Empty() && !ReferenceNumbers();
}

} // namespace tuvo
