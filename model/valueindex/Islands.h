#pragma once

#include <QString>

#include <vector>

// The unconnected parts of a tree: groups of persons linked to each other by parentage,
// partnership or attendance, but to nobody outside the group. The fill walks with a stack
// of its own, so a chain of any length fits in a small thread stack.
namespace tuvo {

class TFamTree;
class TIndividual;

namespace valueindex {

struct TIsland {
    TIndividual* startingindi = nullptr; // the group's first person in tree order
    int count = 0;
};

// One island per group, in the tree order of their first persons.
std::vector<TIsland> IslandsBuilder(const TFamTree& tree);
// The persons of the start person's group (the start person first).
std::vector<TIndividual*> IslandPersons(TIndividual* start);

// A line of the islands list: a group of one shows its person's name and dates, a larger
// one its count and the word for persons.
struct TIslandLine {
    QString text;
    TIndividual* startingindi = nullptr;
    int count = 0;
};
// The lines in list order: larger groups first, then the single persons by name (letters
// compared without regard to case).
std::vector<TIslandLine> IslandLines(const std::vector<TIsland>& islands);

} // namespace valueindex
} // namespace tuvo
