#pragma once

#include "gedcom/WriteContext.h"
#include "model/EventCodes.h"

#include <QString>

// The structures that occur inside several kinds of GEDCOM record: an event or attribute,
// a personal name, a source citation, an address.
//
// Which values go on CONC lines when they are long: only those whose readers join CONC
// lines again (an attribute's value, TYPE, CAUS, AGNC, NAME, GIVN, PAGE, EMAIL, WWW, ABBR,
// a source's TITL, and the multi-line texts with CONT and CONC). Every other value is
// written whole on one line however long, which the readers take in full: PLAC, TEMP,
// RELA, the name parts NPFX, SPFX, SURN, NSFX and _RUFNAME, ROMN and FONE variants, ROLE,
// PHON, FAX, CALN and the plain "tag value" lines of the records.
namespace tuvo {

class TEvent;
class TName;
class TSourceCit;
class TSourceCits;
class TAddress;

// A coordinate as the file writes it: the hemisphere letter (N or E for 0 and more, S or W
// below) and the absolute value as the shortest text that reads back as the same number,
// always in fixed notation ("N53.5", "W10", "N0.00001").
QString degtoged(double value, bool latitude);

// "RESN confidential", "RESN locked" or "RESN privacy"; nothing without a restriction.
void WriteRestriction(TGedcomWriteContext& ctx, int indent, TRestrictionNotice restriction);
void WriteEvent(TGedcomWriteContext& ctx, int startindent, TEvent& e);
// maintag: "NAME", "ROMN" or "FONE". ExportAlldata: the person is not reduced.
void WriteName(TGedcomWriteContext& ctx, int startindent, QLatin1StringView maintag, const TName& name,
               bool ExportAlldata);
void WriteSourceCit(TGedcomWriteContext& ctx, int startindent, const TSourceCit& s);
// Each citation of the list that is written; nothing for nullptr.
void WriteSourceCits(TGedcomWriteContext& ctx, int startindent, const TSourceCits* cits);
// Nothing for nullptr.
void WriteAddress(TGedcomWriteContext& ctx, int startindent, const TAddress* addr);

} // namespace tuvo
