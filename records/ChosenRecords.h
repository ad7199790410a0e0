#pragma once

#include "editors/event/EventChoices.h"

#include <functional>
#include <vector>

class QWidget;

// Attaching something to records of persons the user chooses: the person picker for several
// persons, then for each of them the event picker, offering the person, its events and its
// partnerships with their events as far as the filter allows.
namespace tuvo {

class TRecord;

// Calls attach with the records chosen for each person whose event picker ended with OK.
// Returns the number of persons chosen (0 when the person picker was cancelled).
int ChooseRecordsOfPersons(QWidget* parent, const TAllowFilter& filter,
                           const std::function<void(const std::vector<TRecord*>&)>& attach);

} // namespace tuvo
