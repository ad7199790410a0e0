#pragma once

// The small record readers: the submitter, research tasks and place records.
namespace tuvo {

class TGedcomReader;
class TIndividual;

// The first SUBM record of a file.
void READsubm(TGedcomReader& f);
// A level-0 TASK, _TASK or _TODO record (owner nullptr), or a _TODO line inside a person,
// whose task then ends with a link to that person.
void ReadTask(TGedcomReader& f, TIndividual* owner);
// A level-0 _LOC, PLAC or _PLAC record.
void ReadLocation(TGedcomReader& f);

} // namespace tuvo
