#pragma once

#include "model/FamTree.h"
#include "model/Name.h"
#include "model/Record.h"

#include <memory>
#include <vector>

namespace tuvo {

class TFamily;

enum TTempMode : std::uint8_t { tmNone, tmImporting, tmExporting, tmProcessing };

// A person with names, sex, the families in which the person is a child and the
// partnerships in which the person is husband or wife.
//
// Links kept together with TFamily: a family is in FMarriages exactly when the person is
// its Husband or Wife, and in ChildOfFamilies exactly when the person is one of its
// Children; FDistinctFrom is symmetric.
class TIndividual final : public TRecordWithEvents {
public:
    // Joins the tree's person list.
    TIndividual();
    // Takes the person out of every family (a partnership left without partners is freed),
    // out of the distinct-from lists of others, frees the tasks about the person, and
    // leaves the tree's list.
    ~TIndividual() override;

    int NameCount() const { return FNames ? int(FNames->size()) : 0; }
    // nullptr out of range.
    TName* NameGet(int index) const
    {
        return index >= 0 && index < NameCount() ? (*FNames)[size_t(index)].get() : nullptr;
    }
    // The person takes the name over.
    void NameAdd(TName* name);

    bool IsExporting() const { return tempmode == tmExporting; }

    int MarriageCount() const { return FMarriages ? FMarriages->count() : 0; }
    TFamily* GetMarriage(int index) const { return FMarriages ? FMarriages->Items(index) : nullptr; }
    // The partnership list, created on first use.
    TFamilies& Marriages();
    TIndividuals& DistinctFrom();

    std::unique_ptr<std::vector<std::unique_ptr<TName>>> FNames;
    std::unique_ptr<TFamilies> FMarriages;
    TFamilies ChildOfFamilies;
    std::unique_ptr<TIndividuals> FDistinctFrom;
    void* tempptr = nullptr;
    TTempMode tempmode = tmNone;
    TGender Fsex = sexunknown;
};

} // namespace tuvo
