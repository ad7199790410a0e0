#include "model/FamTree.h"

#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/Submitter.h"
#include "model/Task.h"
#include "model/TreeObserver.h"

namespace tuvo {

TFamTree* FAMtree = nullptr;

namespace {

// Frees the records of a list from its end, then the list.
template <typename List> void freeFromEnd(std::unique_ptr<List>& list)
{
    if (!list)
        return;
    while (!list->list.empty()) {
        auto* item = list->list.back();
        list->list.pop_back();
        delete item;
    }
    list.reset();
}

} // namespace

TFamTree::TFamTree()
    : SUBMitters(std::make_unique<TSubmitters>()), INDIviduals(std::make_unique<TIndividuals>()),
      FAMilies(std::make_unique<TFamilies>()), SOURces(std::make_unique<TSources>()),
      REPOsitories(std::make_unique<TRepositories>()), Notes(std::make_unique<TNotes>()),
      Multimedias(std::make_unique<TMultimedias>()), TASKs(std::make_unique<TTasks>()),
      Locations(std::make_unique<TLocations>())
{
}

TFamTree::~TFamTree()
{
    // The bulk path: every record dies here, so no record unlinks itself from others,
    // leaves a list, stamps itself or marks the tree (a tree that goes away is not
    // "modified"; its observer belongs to the window that replaces it). The order still
    // frees what points before what is pointed at.
    Fdestroying = true;
    uidIndex.clear();
    FileSubmitter = nullptr;
    HomeIndividual = nullptr;
    freeFromEnd(FAMilies);
    freeFromEnd(INDIviduals);
    freeFromEnd(SUBMitters);
    freeFromEnd(SOURces);
    freeFromEnd(REPOsitories);
    freeFromEnd(Locations);
    freeFromEnd(TASKs);
    freeFromEnd(Notes);
    freeFromEnd(Multimedias);
    GEDSource.Corpaddr.reset();
    GEDSource.Software.clear();
    GEDSource.Version.clear();
    GEDSource.internal.clear();
    GEDSource.CorpInfo.clear();
}

void TFamTree::BeginLoading()
{
    isloading = true;
    FloadingStamp = NowDateTime();
}

void TFamTree::EndLoading()
{
    isloading = false;
    FloadingStamp = 0;
}

TDateTime TFamTree::loadingStamp()
{
    if (FloadingStamp == 0)
        FloadingStamp = NowDateTime();
    return FloadingStamp;
}

TRecord* TFamTree::FindByUID(const TGedUID& uid) const
{
    const auto found = uidIndex.find(uid);
    return found == uidIndex.end() ? nullptr : found->second;
}

std::vector<TRecord*> TFamTree::RecordsWithUID(const TGedUID& uid) const
{
    std::vector<TRecord*> records;
    const auto [first, last] = uidIndex.equal_range(uid);
    for (auto it = first; it != last; ++it)
        records.push_back(it->second);
    return records;
}

void TFamTree::registerUID(const TGedUID& uid, TRecord* record)
{
    if (!Fdestroying)
        uidIndex.emplace(uid, record);
}

void TFamTree::unregisterUIDs(TRecord* record)
{
    for (int i = 0; i < record->UIDCount(); ++i) {
        auto [first, last] = uidIndex.equal_range(record->UID(i));
        for (auto it = first; it != last; ++it)
            if (it->second == record) {
                uidIndex.erase(it);
                break;
            }
    }
}

TFamTree* NewFamTree()
{
    FreeFamTree();
    FAMtree = new TFamTree();
    return FAMtree;
}

void FreeFamTree()
{
    // Record destructors look the tree up while it is freed.
    delete FAMtree;
    FAMtree = nullptr;
}

void TreeTouch()
{
    TFamTree* tree = FAMtree;
    if (!tree || tree->isloading || tree->Ftouched || tree->Fdestroying)
        return;
    tree->Ftouched = true;
    if (tree->FormNotification)
        tree->FormNotification->treeFirstModified();
}

void TreeUntouch()
{
    if (FAMtree)
        FAMtree->Ftouched = false;
}

} // namespace tuvo
