#pragma once

// Facts other programs write without a GEDCOM tag for them: the header's SCHEMA block of
// custom event tags, one producer's note phrases and another's miscellaneous-facts block.
namespace tuvo {

class TGedcomReader;
class TIndividual;
class TNote;

// Reads the HEAD.SCHEMA block (current line: SCHEMA); its INDI and FAM sections add their
// tags to f.SchemaTagsIndi and f.SchemaTagsFam, each labelled with the tag itself.
void READschema(TGedcomReader& f);

// Splits the marker phrases of one producer's note into the person's birth, christening,
// death, communion and confirmation facts; note may come back nullptr (nothing left).
void CompatGenMasterHandleNote(TIndividual* person, TNote*& note);

// Reads a _DIVERSES block (current line: _DIVERSES) into events of the person.
void ReadAhnenforscher2000diverses(TGedcomReader& f, TIndividual* person);

} // namespace tuvo
