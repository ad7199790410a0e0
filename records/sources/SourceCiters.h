#pragma once

#include <QString>

#include <vector>

// Who cites the sources selected in the sources window, and adding and removing their
// citations of one source.
namespace tuvo {

class TFamTree;
class TRecord;
class TSource;

struct TCiterRow {
    QString text;
    TRecord* record = nullptr; // a TIndividual or a TLocation
};

// The persons citing one of the sources themselves, through an event or through one of
// their names (not the names' variants); both partners of a family citing one itself or
// through an event; the places citing one ("Location: " and the name). Each once, sorted
// by text ignoring case.
std::vector<TCiterRow> CitingRows(const TFamTree& tree, const std::vector<TSource*>& sources);

// Whether a record may get a citation of the source: it holds citations and has none of it.
bool CanAddCitationOf(const TRecord* record, const TSource* source);

// Gives each record that may hold citations a new citation of the source; how many were
// added.
int AddCitationsOf(const std::vector<TRecord*>& records, TSource* source);

// Removes every citation of the source from the record: a person's own, those of its
// events, of its names (with their variants) and of its partnerships and their events; a
// family's own and its events'; a place's own. True when any went (the tree is marked).
bool RemoveCitationsOf(TRecord* record, const TSource* source);

} // namespace tuvo
