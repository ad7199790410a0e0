#pragma once

#include "model/EventCodes.h"

// Small made-up records for pictures of layouts: a person with one name, an event with a
// GEDCOM date and a place name. They join the open tree as every new record does.
namespace tuvo {

class TIndividual;
class TRecordWithEvents;

TIndividual* NewSamplePerson(const char* given, const char* last, TGender sex);
// Nothing for an empty date.
void AddSampleEvent(TRecordWithEvents* owner, TEventCode code, const char* date, const char* place);

} // namespace tuvo
