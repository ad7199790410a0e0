#pragma once

#include "charts/lists/GraphList.h"
#include "charts/trees/GraphTree.h"

#include <QHash>

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

// The two reports between lists and trees. Pedigree pages show the start person's
// ancestors as a grid of generation columns, a few generations a page, and go on with each
// ancestor of a page's last column on a page of its own. The descendant outline lists the
// start person's descendants and their partners, indented by generation.
namespace tuvo {

class TFamRep;

class TAncPage final : public TGraphList {
public:
    // The largest number of generations a page holds, and the number of boxes after which
    // building stops, with a message.
    static constexpr int kMaxGenerationsPerPage = 10;
    static constexpr int kMaxEntries = 1'000'000;

    ~TAncPage() override;
    void Build() override;
    void PreparePage(int page) override;
    void Throw() override;
    void ThrowDisplayLists() override;
    QString caption(int page) const override;
    std::vector<TRenderContents*> UsedContentsList() override;
    std::unique_ptr<TBookmark> CreateBookmark() override;

    // Generations a page holds: the layout's, within 1 to 10.
    int GenerationsPerPage() const;
    // The lines between the boxes, page by page.
    const TRepOwnerList& Lines() const { return lines; }
    // Where building stops; tests lower it.
    int entrycap = kMaxEntries;
    // How many leading generations of a page stand indented as an outline.
    std::int32_t FNumInterleaved = 1;

private:
    struct PageRange {
        int first = 0, end = 0;         // the page's boxes in replist: [first, end)
        int firstline = 0, endline = 0; // its lines in lines
    };
    // The ancestors of a page's first box, round by round; queues the page starts of the
    // lines that go on. True when the cap on boxes left some out.
    bool BuildPage(int page, int startindex, std::deque<std::unique_ptr<TIndiRep>>& queue);
    // The lines (and with family frames the partnership box) from a child to its parents.
    void ConnectParents(int page, TIndiRep& child, TIndiRep* father, TIndiRep* mother, int k);
    void LayoutPage(int page);
    // Measures a box within width and height; what does not fit is cut.
    void MeasureBox(TRep& rep, double maxwidth, double maxheight);
    bool FrameActive(const TRep& rep) const;
    // A page's first box, its lines, then its other boxes: the lines go under the boxes
    // they join.
    void AddPageBody(int page, std::vector<TRep*>& entries) const override;

    std::vector<PageRange> pages; // index = page - 1
    // The lines between the boxes, page by page. They are kept apart from the boxes, so
    // that the writers of text and RTF, which have no lines, never meet them.
    TRepOwnerList lines;
    // Where a box stands within its column, from the top: computed from the page's first
    // box down, so it is right at any depth, whatever the pedigree numbers.
    QHash<const TRep*, std::uint32_t> slotindex;
    // The box of each person whose ancestors the pages show: the first box of the person,
    // or the page start where its line goes on. Later boxes of the person point to it.
    std::unordered_map<const TIndividual*, TIndiRep*> expanded;
};

class TDescOutline final : public TGraphList {
public:
    TDescOutline();
    void Build() override;
    void PreparePage(int page) override;
    void ThrowDisplayLists() override;
    QString caption(int page) const override;
    std::vector<TRenderContents*> UsedContentsList() override;
    std::unique_ptr<TBookmark> CreateBookmark() override;

    // Adds the person and, depth first, the descendants below.
    void Add(std::int32_t gen, const QString& saragossa, TIndividual* indi, TAddType typ);

    TAddType starttyp = atDescendants;

private:
    // Indents the entries by generation, narrower where the deepest would have too little
    // width left.
    void PlaceByGeneration();
    bool placed = false;
    std::unordered_set<const TIndividual*> added;
};

// A title text, the person's name (given names first) and the text after it (text + 1).
QString TitleWithName(int text, const TIndividual* person);

// The bookmark of a list that starts from one person: it keeps that person.
std::unique_ptr<TBookmark> StartPersonBookmark(TGraphList& list);

// Makes the factory give pedigree pages and descendant outlines.
void RegisterOutlineKinds();

} // namespace tuvo
