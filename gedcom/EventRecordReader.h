#pragma once

// The reader of one event or attribute structure (BIRT, MARR, OCCU, EVEN, a custom tag),
// shared by the individual and family readers.
namespace tuvo {

class TEvent;
class TFamily;
class TGedcomReader;
class TIndividual;
class TRecordWithEvents;

// Called on the event's first line; reads every deeper line and puts the first line that
// is not deeper back. owner is the person or family the event will belong to (or
// nullptr): it receives RELI events and parent families met inside the event, and decides
// which codes the event may keep. The event comes back unattached, with its import record.
TEvent* ReadEvent(TGedcomReader& f, TRecordWithEvents* owner);
// The same for an owner whose kind the caller knows: every event of a file comes here, and
// asking the owner for its kind costs more than many a line of the event.
TEvent* ReadEvent(TGedcomReader& f, TIndividual* person);
TEvent* ReadEvent(TGedcomReader& f, TFamily* family);

} // namespace tuvo
