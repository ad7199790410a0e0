#pragma once

#include "charts/output/GraphOutput.h"
#include "layout/contents/Rep.h"
#include "layout/template/LayoutTypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Tree charts: persons in rows by generation, partnership boxes below the partners and the
// lines between them. Build fills the rows from the family tree; PreparePage measures,
// places and balances the rows and routes the lines; the renderers draw what stands there.
namespace tuvo {

class TIndiRep;
class TFamRep;
class TConnectorRep;
class TFamily;
class TOutputRep;

enum THint : std::uint8_t { hideAncestorsHint, hideDescendentsHint };

struct THintObject {
    THint hint = hideAncestorsHint;
    const TIndividual* obj = nullptr;
};

// The chart window's hide-hints: which persons show no ancestors or no descendants.
class THintList {
public:
    void Add(THint AHint, const TIndividual* AObject);
    void Remove(THint AHint, const TIndividual* AObject);
    int indexof(THint AHint, const TIndividual* AObject) const;
    bool HasHint(THint AHint, const TIndividual* AObject) const { return indexof(AHint, AObject) >= 0; }
    int Count() const { return int(items.size()); }

private:
    std::vector<THintObject> items;
};

enum TAddType : std::uint8_t {
    atAncestors,
    atDescendants,
    atAncAndDesc,
    atSingleFamily,
    atFullFamily,
    atFathersOnly,
    atMothersOnly,
    atNone
};

// The highest Kekule number whose parents still get numbers: doubling a larger one
// overflows 64 bits, so their parents get none (0).
inline constexpr std::int64_t kKekuleMax = 4611686018427387903LL; // 2^62 - 1
bool KekuleInRange(std::int64_t k);
// The letters that tell siblings of one number apart: "a" to "z", then "aa", "ab" and on.
QString SiblingSuffix(int n);

inline constexpr int kTreeGenerationMin = -1000;
inline constexpr int kTreeGenerationMax = 1000;
inline constexpr int kTreeRowCount = kTreeGenerationMax - kTreeGenerationMin + 1;
// Copied ancestries on data with much pedigree collapse grow exponentially; a tree stops
// growing here rather than exhaust the memory.
inline constexpr std::int64_t kTreeBoxCap = 1000000;

class TGraphTree : public TGraphOutput {
public:
    TGraphTree();
    ~TGraphTree() override;

    // ---- rows, generation g at g - kTreeGenerationMin
    TRepOwnerList& row(int g) { return (*generations)[std::size_t(g - kTreeGenerationMin)]; }
    TRepOwnerList& famrow(int g) { return (*generationfam)[std::size_t(g - kTreeGenerationMin)]; }
    TRepOwnerList& connectorrow(int g) { return (*connectors)[std::size_t(g - kTreeGenerationMin)]; }
    const TRepOwnerList& row(int g) const { return (*generations)[std::size_t(g - kTreeGenerationMin)]; }
    const TRepOwnerList& famrow(int g) const { return (*generationfam)[std::size_t(g - kTreeGenerationMin)]; }
    const TRepOwnerList& connectorrow(int g) const
    {
        return (*connectors)[std::size_t(g - kTreeGenerationMin)];
    }
    static bool HasRow(int g) { return g >= kTreeGenerationMin && g <= kTreeGenerationMax; }

    // The first person (family) box in generation and row order; nullptr when none.
    TIndiRep* findintree(const TIndividual* indi) const;
    TFamRep* findfamintree(const TFamily* fam) const;
    // A connector from rep1's bottom centre to rep2's top centre, filed under generation,
    // unless the tree holds one of the same type between the same boxes already (a link
    // reached along two lines is drawn once).
    TConnectorRep* AddConnector(int generation, TRep* rep1, TRep* rep2, TConnectorLinkType linktype);

    // ---- what every tree does alike
    void Throw() override;
    void PreparePage(int page) override;
    void ThrowDisplayLists() override;
    void Render(double zoom, bool showselection, bool hideshadows) override;
    void RenderSVG(QIODevice& out) override;
    void RenderHTML(QIODevice& out) override;
    void RenderTXT(QIODevice&) override {}
    void RenderRTF(QIODevice&, const QStringList&, const QStringList&) override {}
    void RenderPDF(TPrintPDF& pdf, const QStringList& fonts) override;
    void SelectIndi(TIndividual* indi) override { selectedindi = indi; }
    TRep* RepAt(int pg, double x, double y) override;
    void RepsIn(int pg, double ax, double ay, double adx, double ady, std::vector<TRep*>& repl) override;
    // The same, with the fonts met and the block of each (parallel lists); fonts alike in
    // face, size, style and colour count once.
    void RepsIn(int pg, double ax, double ay, double adx, double ady, std::vector<TRep*>& repl,
                QStringList& fontl, std::vector<TRenderContents*>& fontcontentsl);
    void RepsAndFontsIn(int pg, double ax, double ay, double adx, double ady, std::vector<TRep*>& repl,
                        std::vector<TFontInRect>& fontl) override;
    std::vector<TRenderContents*> UsedContentsList() override;
    const TPersonList* GetIndexList() const override;
    std::unique_ptr<TBookmark> CreateBookmark() override;

    // ---- placement, balancing and routing steps (in the order PreparePage runs them)
    // The page bands and the boxes measured and put side by side, row by row; then
    // CheckCrosslinks.
    void PlaceRows();
    void CheckCrosslinks();
    void Balancer();
    void BalancerCleanup();
    void RemoveOverlaps2(int gen, int startat);
    void Router();
    void CalcConnectorPoints();
    void CalcTreeSize();
    // The larger of the person block's left and right margins.
    double gap() const;

    std::unique_ptr<TOutputRep> headerrep, footerrep, backgroundrep;
    std::int32_t genmin = 0, genmax = 0;
    std::int32_t balancingCount = 0;
    // Boxes a build may create before it stops (tests lower it).
    std::int64_t boxcap = kTreeBoxCap;
    // Sizes a box instead of its text (tests place boxes of known sizes); empty: the text.
    std::function<void(TRep& rep)> measurer;

protected:
    // The pass limit of the balancing.
    virtual int BalancingPassLimit() const { return 1000; }

    void widen(int g);
    // Whether one more box may be made; says once through the host when the cap is reached.
    bool roomForBox();
    // Whether generation g has rows; says once through the host when it has not.
    bool rowExists(int g);
    // A person box for row g, not yet in it; nullptr without a factory or room.
    std::unique_ptr<TIndiRep> newIndiRep(TIndividual* indi, int g);
    // Puts a box into row g at index (appended when index lies beyond the end or is < 0).
    TIndiRep* placeIndi(std::unique_ptr<TIndiRep> rep, int g, int index = -1);
    TFamRep* newFamRep(TFamily* fam, TIndiRep* husb, TIndiRep* wife, int g);
    void CreateGenerationHeaders();
    // Lets the user act before the build goes on to the next generation; false once the
    // user cancelled (the build then stops and keeps the boxes made so far).
    bool nextGeneration();

    std::int64_t boxcount = 0;
    bool capreported = false, rowsreported = false, buildstopped = false;

private:
    using Rows = std::array<TRepOwnerList, kTreeRowCount>;
    std::unique_ptr<Rows> generations, generationfam, connectors;
    // The first box of each person (family) in generation and row order.
    std::unordered_map<const TIndividual*, TIndiRep*> firstindibox;
    std::unordered_map<const TFamily*, TFamRep*> firstfambox;
    struct ConnectorKey {
        const TRep* rep1;
        const TRep* rep2;
        int linktype;
        bool operator==(const ConnectorKey&) const = default;
    };
    struct ConnectorKeyHash {
        std::size_t operator()(const ConnectorKey& k) const;
    };
    std::unordered_set<ConnectorKey, ConnectorKeyHash> connectorkeys;
    mutable TPersonList indexlist;

    // While balancing (the rows keep their order, boxes move only sideways): each person
    // box's place in its row; by row, the places whose box may stand closer to the one
    // before it than the gap, and the pushes along the row not yet done (from a place, with
    // the least left edge there; each runs on to the end of the row), and what the lines of
    // its boxes say. Empty otherwise.
    struct RowPlace {
        int generation;
        int place;
    };
    // A box with its place in the rows; place -1 when it stands in none.
    struct PlacedBox {
        TRep* box = nullptr;
        RowPlace at{0, -1};
    };
    // What a family box's lines say, read once: balancing moves boxes, never lines. Partners
    // are missing when the family lacks a partner line or its box.
    struct FamilyLinks {
        TRep* fam = nullptr;
        PlacedBox husband, wife;
        bool unusual = false;                                 // a partner line is a cross-link
        bool husbandMarriages = false, wifeMarriages = false; // more than one partnership
        bool husbandOneLine = false, wifeOneLine = false;     // the partner's only line
        std::size_t firstChild = 0, childCount = 0;           // the children balanced under it
    };
    // The single parent (no family box) of a person, with the parent's direct children.
    struct ParentLinks {
        PlacedBox parent;
        std::size_t firstChild = 0, childCount = 0;
    };
    struct RowLinks {
        std::vector<FamilyLinks> families; // in the order of the family row
        std::vector<ParentLinks> persons;  // in the order of the person row
        std::vector<PlacedBox> children;   // the ranges the entries above point into
    };
    struct RowState {
        std::set<int> crowded;
        std::map<int, double> pushes;
        RowLinks links;
    };
    std::unordered_map<const TRep*, RowPlace> rowplaces;
    std::vector<RowState> rowstates;
    void IndexRows();
    // Reads the lines of generation gen's boxes (once every box has its place).
    RowLinks rowLinks(int gen) const;
    PlacedBox placed(TRep* box) const;
    // One balancing step of a generation; true when a box moved. Only while balancing.
    bool BalanceGeneration(int gen);
    // Does the push of row gen up to place upto, so that the boxes there stand where they
    // belong; settle does it up to the box.
    void settleRow(int gen, int upto);
    void settleAllRows();
    void settle(const PlacedBox& box);
    // The box's place in row gen, -1 when it stands in another row.
    static int placeInRow(int gen, const PlacedBox& box);
    // Notes that the box was moved other than by RemoveOverlaps2.
    void boxMoved(const PlacedBox& box);
};

// Ancestors, descendants, both, one family or the whole family of one person.
class TAncDescTree final : public TGraphTree {
public:
    TAncDescTree(TIndividual* _startindi, TAddType typ);
    void Build() override;
    QString caption(int page) const override;

    TAddType starttyp = atAncestors;

protected:
    int BalancingPassLimit() const override { return starttyp == atFullFamily ? 100 : 1000; }

private:
    void AddAncestorsOf(TIndiRep* rep, TAddType typ);
    void AddDescendentsOf(TIndiRep* rep, TAddType typ);
    void AddSiblingsOfStart(TIndiRep* startbox);
};

// The relationship of two persons: every path from each up to their common ancestor
// families.
class TCousinsTree final : public TGraphTree {
public:
    TCousinsTree(TIndividual* _startindi, TIndividual* _startindi2);
    void Build() override;
    QString caption(int page) const override;

    TIndividual* startindi2 = nullptr;

private:
    TFamRep* PathTo(TFamily* F, TFamily* L, int generation, std::vector<const TFamily*>& path);
    TFamRep* CreateFamilyBoxes(TFamily* F, int generation, TFamRep* parentfam, bool throughHusband);
};

// Registers the tree kinds (1 to 7) with the output factory.
void RegisterTreeKinds();

} // namespace tuvo
