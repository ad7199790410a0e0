#pragma once

#include "charts/lists/GraphList.h"

#include <vector>

// The reports that show each person or family with its relatives: record sheets, family
// group sheets and the two family books.
namespace tuvo {

// Which of a list's entries a page belongs to, for the page titles: the first of them on
// the page, else the last one before it. The entries are in list order, so their pages
// never fall; one not yet placed stands after every placed one.
class TPageOwners {
public:
    void Clear() { entries.clear(); }
    void Add(const TRep* entry) { entries.push_back(entry); }
    bool Empty() const { return entries.empty(); }
    const TRep* First() const { return entries.empty() ? nullptr : entries.front(); }
    // The first entry at or after the page (or not yet placed), as an index; Count() for none.
    int FirstFrom(int page) const;
    int Count() const { return int(entries.size()); }
    const TRep* At(int index) const { return entries[std::size_t(index)]; }

private:
    std::vector<const TRep*> entries;
};

// A sheet per person: the person, the parents, each partnership with the partner and the
// children. The persons are sorted as in the person list.
class TIndiPages final : public TGraphList {
public:
    void Build() override;
    QString caption(int page) const override;
    std::vector<TRenderContents*> UsedContentsList() override;

private:
    TPageOwners owners; // the persons' own entries
    TIndividual* firstperson = nullptr;
};

// A sheet per family: father, mother, the partnership and the children, each under its
// heading. The families are the partnerships of the start persons, each once, else every
// family of the tree.
class TFamilyGroupSheets final : public TGraphList {
public:
    void Build() override;
    QString caption(int page) const override;
    std::vector<TRenderContents*> UsedContentsList() override;

private:
    TPageOwners owners; // the family entries
};

// The start persons in their order, each man followed by his partnerships and children.
class TIndividualGroupList final : public TGraphList {
public:
    void Build() override;
    QString caption(int page) const override;
    std::vector<TRenderContents*> UsedContentsList() override;
};

// The families sorted, each with its husband (once for consecutive partnerships of one
// man), its wife and its children, linked to the families of their parents and their
// other partnerships. The families: for each start person (every person of the tree
// without start persons) those the person is a child of, then the person's partnerships.
class TFamilyGroupList final : public TGraphList {
public:
    void Build() override;
    QString caption(int page) const override;
    std::vector<TRenderContents*> UsedContentsList() override;
};

// Makes the output factory give the sheets and the family books.
void RegisterSheetKinds();

} // namespace tuvo
