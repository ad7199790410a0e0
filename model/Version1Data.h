#pragma once

#include <QString>

// Files written by version 1 of the program gave the citation qualities 1 and 3 the other
// way round, and wrote a wedding as MARC and a marriage contract as MARS.
namespace tuvo {

class TFamTree;
struct TGedSourceInfo;

// The file read was written by version 1 and holds data that needs converting.
bool IsTuvo1xdata(const TGedSourceInfo& producer);

// Swaps the qualities 1 and 3 of every citation of persons (their names and events too),
// families (and their events) and places; a MARC event becomes a MARR event of the given
// type, then a MARS event becomes a MARC event (and goes no further). The modified flag
// stays as it is.
void ConvertTuvo1xdata(TFamTree& tree, const QString& newmarrtype);

} // namespace tuvo
