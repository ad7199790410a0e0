#pragma once

#include <QString>

// The fixed text forms in which lists, pickers, tooltips and charts show persons,
// families and events. They read the primary name and primary events and change nothing.
namespace tuvo {

class TIndividual;
class TFamily;
class TEvent;

// "Last, Given" with the call-name marks removed; ", " without a name.
QString getname(const TIndividual* p);
QString getfullname(const TIndividual* p);
QString getnamehtml(const TIndividual* p);
QString getnamefirstlast(const TIndividual* p);
// The name with life dates: " (birth-death)"; christening marked "~", a first marriage
// standing in for the birth "oo ", a burial standing in for the death "[†]".
QString getnameanddates(const TIndividual* p);
QString getnameanddateshtml(const TIndividual* p);
QString getnameanddateslastfirsthtml(const TIndividual* p);
// The life dates alone, as getnameanddates appends them: " (birth-death)" or empty.
QString getlifedates(const TIndividual* p);
// Whether the person's primary name has neither surname nor given names.
bool hasnoname(const TIndividual* p);
// "(no name)" in the user's language: what lists, pickers and titles show in place of the
// name of a person without one, so that the person can still be seen and told apart.
QString NoNameText();
// "Given Last" in plain text for titles and captions, or NoNameText() for a person without a
// name; empty without a person.
QString getnamefirstlastornoname(const TIndividual* p);
// Initials, last name and years only.
QString getnameanddatesshort(const TIndividual* p);
QString getnamedatesplaces(const TIndividual* p);
// Given names abbreviated to initials; the call name (or else the first name) stays whole.
QString getFirstnameshort(const TIndividual* p);
// The multi-line tooltip, lines joined by CR LF.
QString InfoTip(const TIndividual* p);

// "Husband & Wife" as getname gives them, "unknown" for a missing partner.
QString FamilyNames(const TFamily* f);
QString FamilyNamesAndDatesShort(const TFamily* f);

// The text of a witness pseudo-event: the role and whose event it is.
QString GetWitnessedDescription(const TEvent* e);
// One line for lists and pickers: date, kind or type, place.
QString GetDescription(const TEvent* e);

} // namespace tuvo
