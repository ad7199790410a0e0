#pragma once

#include <QString>

#include <vector>

// Persons that carry the same UID: after a second file was merged into the tree, the same
// person is there twice under one UID, and such a pair is certainly one person.
namespace tuvo {

class TFamTree;
class TIndividual;

enum TMergeMethod : unsigned char { methodGUID, methodSIM };

// One proposed pair: the person to keep and the person to merge into it.
struct TMergeCouple {
    TIndividual* keepindi = nullptr;
    TIndividual* mergeindi = nullptr;
    int similarity = 0; // 0 to 100
    TMergeMethod method = methodGUID;
    bool siblings = false;
};

// One entry of a merge list: both persons' names and dates joined by " - ", and the pair.
struct TMergeListEntry {
    QString text;
    TMergeCouple couple;
};
using TMergeList = std::vector<TMergeListEntry>;

// Appends one couple for every further person that holds a UID an earlier person (in tree
// order) holds: the later person is kept, the first holder merged into it, similarity 100.
// Only UIDs the tree's UID index lists for several persons are looked at.
void CreateIDMergeList(const TFamTree& tree, TMergeList& mergelist);

// Whether CreateIDMergeList would find any couple: stops at the first person whose UID
// another person holds.
bool HasIDMergeCouple(const TFamTree& tree);

} // namespace tuvo
