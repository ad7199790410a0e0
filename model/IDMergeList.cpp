/*
 * Pairs up persons of one tree who share a UID. Both entry points walk the persons and their UIDs
 * and ask the tree's UID index, through one helper, whether somebody else holds the UID too. The
 * list builder also remembers first holders, so its pairs follow tree order.
 */
#include "model/IDMergeList.h"

#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"

#include <QHash>

#include <unordered_map>

namespace tuvo {

namespace {

// Whether the index holds the UID for a person other than this one.
bool sharedWithAnotherPerson(const TFamTree& tree, const TGedUID& uid, const TIndividual* person)
{
    // A record of another class under the same UID does not count as a sharer.
    for (TRecord* record : tree.RecordsWithUID(uid))
        if (record != person && dynamic_cast<TIndividual*>(record))
            return true;
    return false;
}

struct UidKeyHash {
    size_t operator()(const TGedUID& uid) const { return qHashBits(uid.data(), uid.size()); }
};

} // namespace

bool HasIDMergeCouple(const TFamTree& tree)
{
    for (const TIndividual* person : *tree.INDIviduals)
        for (int i = 0; i < person->UIDCount(); ++i)
            if (sharedWithAnotherPerson(tree, person->UID(i), person))
                return true;
    return false;
}

void CreateIDMergeList(const TFamTree& tree, TMergeList& mergelist)
{
    // The first holder in tree order of each UID that several persons share.
    std::unordered_map<TGedUID, TIndividual*, UidKeyHash> firstHolder;
    for (TIndividual* person : *tree.INDIviduals) {
        for (int i = 0; i < person->UIDCount(); ++i) {
            const TGedUID uid = person->UID(i);
            if (!sharedWithAnotherPerson(tree, uid, person))
                continue;
            // With A, B and C under one UID, A is stored and adds nothing; B then gives the pair
            // B, A and C the pair C, A, never C, B. The second test below keeps a first holder
            // that lists the UID twice from being paired with itself.
            const auto [entry, isFirst] = firstHolder.try_emplace(uid, person);
            if (isFirst || entry->second == person)
                continue;
            TMergeListEntry added;
            added.text = getnameanddates(person) + QStringLiteral(" - ") + getnameanddates(entry->second);
            added.couple.keepindi = person;
            added.couple.mergeindi = entry->second;
            added.couple.similarity = 100;
            added.couple.method = methodGUID;
            mergelist.push_back(std::move(added));
        }
    }
}

} // namespace tuvo
