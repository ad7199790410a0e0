#pragma once

#include "charts/lists/ListOrder.h"
#include "charts/output/GraphOutput.h"
#include "charts/output/PageReps.h"
#include "layout/contents/Rep.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <unordered_set>
#include <vector>

// The base of every report that runs from top to bottom over numbered pages: the owned list
// of entries, their order under the layout's sort keys with subheaders where a key's value
// changes, the page-by-page layout with header, footer and background on every page, the
// screen and file writers, the hit tests and the bookmark. Each kind only decides which
// entries exist.
namespace tuvo {

class TGraphList;
class TIndiRep;
class TSortList;

// Puts a build's sorted entries into its list: numbers them and adds a subheader before an
// entry where the value of a subheader key changes (not where only its case does). One per
// build, so a rebuild starts with no remembered subheader values.
class TListEmitter {
public:
    explicit TListEmitter(TGraphList& list);
    // An entry with its number and the subheaders it opens.
    void AddRecord(std::unique_ptr<TRep> rep);
    // A nested entry at the insertion point, without number or subheaders.
    void InsertRecord(std::unique_ptr<TRep> rep);
    int insertPoint = 0;
    int count = 0;

private:
    TGraphList& list;
    std::vector<QString> lastSubHeader; // per key of the first sort list
    std::vector<bool> hasSubHeader;
};

class TGraphList : public TGraphOutput, public TSubHeaderSource {
public:
    TGraphList();
    ~TGraphList() override;

    void PreparePage(int page) override;
    void Throw() override;
    void ThrowDisplayLists() override;
    void Render(double zoom, bool showselection, bool hideshadows) override;
    void RenderSVG(QIODevice& out) override;
    void RenderHTML(QIODevice& out) override;
    void RenderTXT(QIODevice& out) override;
    void RenderRTF(QIODevice& out, const QStringList& fonts, const QStringList& colors) override;
    void RenderPDF(TPrintPDF& pdf, const QStringList& fonts) override;
    void SelectIndi(TIndividual* indi) override { selectedindi = indi; }
    TRep* RepAt(int pg, double x, double y) override;
    void RepsIn(int pg, double ax, double ay, double adx, double ady, std::vector<TRep*>& repl) override;
    void RepsAndFontsIn(int pg, double ax, double ay, double adx, double ady, std::vector<TRep*>& repl,
                        std::vector<TFontInRect>& fontl) override;
    std::vector<TRenderContents*> UsedContentsList() override;
    const TPersonList* GetIndexList() const override { return &indexlist; }
    std::unique_ptr<TBookmark> CreateBookmark() override;

    int EntryCount() const override { return replist.Count(); }
    const TRep* Entry(int index) const override { return replist.GetItem(index); }
    bool PageSubHeaders(int page, const TRep*& first, const TRep*& last) const override;

    // The sort values of an entry under a sort list, one per key (formulas evaluated,
    // trailing blanks and underscores removed).
    QStringList SortValues(const TSortList& sortlist, const TRep& rep) const;
    // Sorts the candidates under the first sort list and hands the survivors to add in
    // order. Candidates the condition rejects (when checked) or an empty suppressed key
    // leaves out are freed.
    template <typename Add>
    void EmitSorted(std::vector<std::unique_ptr<TRep>> candidates, bool checkcondition,
                    const TSortList& sortlist, Add add);
    // How far a build got, for the progress window: step `done` of `total`, within the
    // percents from..to of the whole build, told every so many steps; false once the user
    // cancelled (the build then stops: the list keeps what it had listed).
    bool buildGoesOn(std::size_t done, std::size_t total, int from, int to);
    // Whether the person already has an entry.
    bool inlist(const TIndividual* indi) const { return indexed.contains(indi); }
    // An x offset and width the build chose for an entry; they survive ThrowDisplayLists.
    void SetBuildPlace(TRep* rep, double x, double width);

    TRepOwnerList replist;
    std::int32_t genmax = 0;

protected:
    // Every build starts with this: entries gone, the page state reset.
    void StartBuild();
    // Every build ends with this: entries know their list, the person index is made.
    void EndBuild();
    // Appends the header, footer and background of a page; their heights in mm.
    void CreateHeaderAndFooter(int page, double& headerdy, double& footerdy);
    bool IsFurniture(const TRep* rep) const;
    // The paper of the layout, else the one given, else A4. A book section takes the book's.
    void TakePaper();
    // The last page is laid out: the page count is known (page: the page asked for;
    // onlyfurnitureaskedcount: laid out in one call, no entry showed the unknown count).
    void PaginationDone(int pagecount, int page, bool onlyfurnitureaskedcount = false);
    // Appends the entries of a laid-out page in drawing order, without its header, footer
    // and background. A kind that lays out its pages itself says where they are; lines
    // (connectors) among them are drawn as lines.
    virtual void AddPageBody(int page, std::vector<TRep*>& entries) const;
    // Whether an entry is drawn on a page: laid out there, and a box with a block or a line
    // with its style.
    static bool DrawnOn(const TRep* rep, int page);

private:
    friend class TListEmitter;
    // The header and footer of a finished page show its subheaders and page count.
    void RefreshFurniture(int page);
    void PreparedUpTo(int page);
    // Whether every page's header and footer measure as they did, now that the page count
    // is known.
    bool FurnitureKeepsItsSize();
    // The entries of a page in drawing order: the background first, header and footer last.
    // Empty for a page not laid out.
    std::vector<TRep*> PageEntries(int page) const;

    TPersonList indexlist;
    std::unordered_set<const TIndividual*> indexed;
    QHash<const TRep*, std::pair<double, double>> buildplaces;
    // The pagination state between calls.
    double rowy = 0;
    double lastx = 1e100, lasty = 1e100;
    double headerdy = 0, footerdy = 0;
    int nextentry = 0;
    int currentpage = 0;
    bool pagehasentry = false;
    // An entry showed the page count while it was still unknown.
    bool entryaskedpagecount = false;
    // Per finished page (index = page): its first and last subheader, as the page fields
    // show them; and the subheader the next page begins under.
    std::vector<std::pair<const TRep*, const TRep*>> pagesubheaders;
    const TRep* carriedsubheader = nullptr;
    // Per page (index = page): its header, footer and background.
    std::vector<std::vector<TRep*>> pagefurniture;
    // Per page (index = page): the index in replist of its first entry. A page's entries
    // lie together up to the next page's first, so drawing and writing a page walks only
    // them.
    std::vector<int> pagestart;
    bool m_buildStopped = false; // the user cancelled the build
};

template <typename Add>
void TGraphList::EmitSorted(std::vector<std::unique_ptr<TRep>> candidates, bool checkcondition,
                            const TSortList& sortlist, Add add)
{
    BuildCondition();
    std::vector<std::unique_ptr<TRep>> kept;
    TListOrder order(sortlist);
    for (std::size_t i = 0; i < candidates.size() && buildGoesOn(i, candidates.size(), 40, 80); ++i) {
        std::unique_ptr<TRep>& rep = candidates[i];
        if (checkcondition && !CheckCondition(rep.get()))
            continue;
        if (order.Add(SortValues(sortlist, *rep)))
            kept.push_back(std::move(rep));
    }
    const std::vector<int> sorted = order.Sorted();
    for (std::size_t i = 0; i < sorted.size() && buildGoesOn(i, sorted.size(), 80, 100); ++i)
        add(std::move(kept[std::size_t(sorted[i])]));
}

} // namespace tuvo
