#pragma once

#include <QString>

#include <vector>

// The citations of one source wherever they stand in the tree, as the source editor lists
// them: one row per citation with the record that holds it (a person for its own, its
// names' and its events' citations, a family for its own and its events', a place).
namespace tuvo {

class TRecord;
class TSource;
class TSourceCit;

struct TSourceCitRef {
    TSourceCit* scit = nullptr;
    TRecord* obj = nullptr;   // the holder
    TRecord* citer = nullptr; // what has the citation in its list: the holder or its event
    QString text;
};

// The rows in alphabetical order of their texts: the holder's name, for a name's or an
// event's citation " - " and "additional Name" or the event's name, and a page in
// parentheses. Nothing for no source.
std::vector<TSourceCitRef> CollectSourceCits(const TSource* src);

// Removes and frees the citation wherever its holder has it: a person's own, its events',
// its names' and their romanized and phonetic variants'; a family's own and its events'; a
// place's own. The record that had it is stamped. False when the holder did not have it.
bool DropCitationFromHolder(const TSourceCitRef& row);

} // namespace tuvo
