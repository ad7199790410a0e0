#pragma once

#include "charts/trees/GraphTree.h"
#include "charts/trees/LineRouter.h"
#include "charts/trees/TreeBoxes.h"
#include "layout/contents/ConnectorRep.h"
#include "layout/template/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// The balancing, the clean-up and the track assignment written plainly, rule by rule, with
// no index of any kind: the fast steps of the tree must give exactly what these give.
namespace tuvo::test::reference {

constexpr double kFar = 10000000000.0;

inline void RemoveOverlaps2(TGraphTree& tree, int gen, int startat)
{
    if (!TGraphTree::HasRow(gen))
        return;
    TRepOwnerList& list = tree.row(gen);
    if (startat < 0 || startat >= list.Count())
        return;
    const double g = tree.gap();
    TRep* first = list.GetItem(startat);
    double x = first->posx + first->dx + g;
    for (int i = startat + 1; i < list.Count(); ++i) {
        TRep* box = list.GetItem(i);
        if (box->posx < x)
            box->posx = x;
        x = box->posx + box->dx + g;
    }
}

inline double freespace(const TRepOwnerList& row, int a, int b, double gap)
{
    if (a < 0 || b < 0)
        return 0;
    if (a >= row.Count() || a + 1 >= row.Count() || b >= row.Count())
        return 1000;
    if (b - 1 < a)
        return 0;
    double sum = 0;
    for (int i = a; i <= b - 1; ++i) {
        const TRep* box = row.GetItem(i);
        sum += row.GetItem(i + 1)->posx - box->posx - box->dx - gap;
    }
    return sum;
}

struct FamilyPlace {
    TRep* fam = nullptr;
    TRep* husband = nullptr;
    TRep* wife = nullptr;
    TRep* left = nullptr;
    TRep* right = nullptr;
    bool unusual = false;
    double parentscentre = -kFar;
};

inline void CalcFamPosX(FamilyPlace& f, const TRep* previous, double gap, double start)
{
    TRep* F = f.fam;
    if (multimarriage(f.husband) && !multimarriage(f.wife)) {
        SetBoxCentre(F, BoxCentre(f.wife));
    } else if (multimarriage(f.wife) && !multimarriage(f.husband)) {
        SetBoxCentre(F, BoxCentre(f.husband));
    } else if (f.unusual) {
        F->posx = -10;
    } else {
        const TRepList* leftlines = BoxConnectors(f.left);
        if (f.right->posx > f.left->posx + f.left->dx + gap && leftlines && leftlines->size() == 1)
            f.left->posx = f.right->posx - f.left->dx - gap;
        f.parentscentre = (BoxCentre(f.husband) + BoxCentre(f.wife)) / 2;
        SetBoxCentre(F, f.parentscentre);
    }
    double c = 0;
    if (start > F->posx)
        c = start - F->posx;
    if (previous && F->posx + F->dx > previous->posx && previous->posx + previous->dx + gap > F->posx)
        c = previous->posx + previous->dx + gap - F->posx;
    if (c > 0)
        F->posx += c;
}

inline bool BalanceGeneration(TGraphTree& tree, int gen)
{
    bool moved = false;
    const double g = tree.gap();
    const double start =
        tree.rendersettings->BackgroundContents().basicframe.FPaddingLeft + tree.rendersettings->LeftMargin;
    double childrenedge = 0, parentsedge = 0;
    const TRep* previous = nullptr;
    TRepOwnerList& families = tree.famrow(gen);
    for (int i = 0; i < families.Count(); ++i) {
        FamilyPlace f;
        f.fam = families.GetItem(i);
        const TConnectorRep* husbline = nullptr;
        const TConnectorRep* wifeline = nullptr;
        TRep* leftmost = nullptr;
        double childleft = kFar, childright = -kFar;
        if (const TRepList* lines = BoxConnectors(f.fam)) {
            for (TRep* r : *lines) {
                auto* c = static_cast<TConnectorRep*>(r);
                if (c->linktype == ltHusbandFamily && !husbline)
                    husbline = c;
                else if (c->linktype == ltWifeFamily && !wifeline)
                    wifeline = c;
                else if (c->linktype == ltFamilyChild && c->rep1 == f.fam && !c->unusual && c->rep2
                         && !multiparents(c->rep2)) {
                    TRep* child = c->rep2;
                    if (!leftmost || child->posx < leftmost->posx)
                        leftmost = child;
                    childleft = std::min(childleft, child->posx);
                    childright = std::max(childright, child->posx + child->dx);
                }
            }
        }
        const TRep* before = previous;
        previous = f.fam;
        if (!husbline || !wifeline || !husbline->rep1 || !wifeline->rep1)
            continue;
        f.husband = husbline->rep1;
        f.wife = wifeline->rep1;
        f.unusual = husbline->unusual || wifeline->unusual;
        f.left = f.husband->posx < f.wife->posx ? f.husband : f.wife;
        f.right = f.left == f.husband ? f.wife : f.husband;
        CalcFamPosX(f, before, g, start);
        if (f.parentscentre > 0 && BoxCentre(f.fam) - f.parentscentre > 0.01) {
            f.left->posx += BoxCentre(f.fam) - f.parentscentre;
            RemoveOverlaps2(tree, gen, tree.row(gen).IndexOf(f.left));
            CalcFamPosX(f, before, g, start);
            moved = true;
        }
        double shift = 0;
        if (childleft >= childrenedge)
            shift = (childleft + childright) / 2 - BoxCentre(f.fam);
        if (f.left->posx < parentsedge)
            shift = 0;
        if (shift > 0.01 && !f.unusual) {
            f.left->posx += shift;
            RemoveOverlaps2(tree, gen, tree.row(gen).IndexOf(f.left));
            CalcFamPosX(f, before, g, start);
            moved = true;
        }
        if (shift < -0.01 && leftmost) {
            leftmost->posx += -shift;
            if (TGraphTree::HasRow(gen - 1))
                RemoveOverlaps2(tree, gen - 1, tree.row(gen - 1).IndexOf(leftmost));
            childright += -shift;
            moved = true;
        }
        childrenedge = std::max(childrenedge, childright);
        parentsedge = std::max(parentsedge, f.right->posx + f.right->dx);
    }

    TRepOwnerList& persons = tree.row(gen);
    for (int i = 0; i < persons.Count(); ++i) {
        TRep* R = persons.GetItem(i);
        if (!dynamic_cast<TIndiRep*>(R))
            continue;
        TRep* P = findfirstdirectparent(R);
        if (!P || multiparents(R))
            continue;
        TRep* L = findleftmostdirectchild(P);
        TRep* M = findrightmostdirectchild(P);
        if (!L || !M)
            continue;
        double shift = (BoxCentre(L) + BoxCentre(M)) / 2 - BoxCentre(P);
        if (shift > 0.01 && TGraphTree::HasRow(gen + 1)) {
            const int at = tree.row(gen + 1).IndexOf(P);
            shift = std::min(shift, freespace(tree.row(gen + 1), at, at + 1, g));
            P->posx += shift;
            RemoveOverlaps2(tree, gen + 1, 0);
            moved = true;
        }
        if (shift < -0.01) {
            const double free = freespace(persons, persons.IndexOf(L), persons.IndexOf(M) + 1, g);
            if (-shift > free)
                shift = -free;
            L->posx += -shift;
            RemoveOverlaps2(tree, gen, 0);
            moved = true;
        }
    }
    return moved;
}

struct OccupiedSpace {
    float x1 = 0, x2 = 0;
};

inline bool spansTouch(const OccupiedSpace& s, float x1, float x2)
{
    return s.x1 <= x2 && s.x2 >= x1;
}

inline void BalancerCleanup(TGraphTree& tree)
{
    TRenderSettings& layout = *tree.rendersettings;
    const auto& background = layout.BackgroundContents().basicframe;
    auto forEachBox = [&](auto each) {
        for (int gen = tree.genmin; gen <= tree.genmax; ++gen) {
            for (int i = 0; i < tree.row(gen).Count(); ++i)
                each(tree.row(gen).GetItem(i), false);
            for (int i = 0; i < tree.famrow(gen).Count(); ++i)
                each(tree.famrow(gen).GetItem(i), true);
        }
    };

    float leftmost = std::numeric_limits<float>::max();
    bool any = false;
    for (int gen = tree.genmin; gen <= tree.genmax; ++gen)
        for (TRepOwnerList* list : {&tree.row(gen), &tree.famrow(gen)})
            if (list->Count() > 0) {
                leftmost = std::min(leftmost, float(list->GetItem(0)->posx));
                any = true;
            }
    if (any) {
        const float shift = leftmost - float(layout.LeftMargin) - float(background.FPaddingLeft);
        if (std::fabs(shift) > 0.01f)
            forEachBox([&](TRep* box, bool) { box->posx -= shift; });
    }

    std::vector<OccupiedSpace> spans;
    for (int gen = tree.genmin; gen <= tree.genmax; ++gen) {
        for (int i = 0; i < tree.row(gen).Count(); ++i) {
            const TRep* box = tree.row(gen).GetItem(i);
            const float x1 = float(box->posx), x2 = float(box->posx + box->dx);
            if (std::any_of(spans.begin(), spans.end(),
                            [&](const auto& s) { return s.x1 <= x1 && s.x2 >= x2; }))
                continue;
            auto it = std::find_if(spans.begin(), spans.end(),
                                   [&](const auto& s) { return spansTouch(s, x1, x2); });
            if (it != spans.end()) {
                it->x1 = std::min(it->x1, x1);
                it->x2 = std::max(it->x2, x2);
            } else {
                spans.push_back({x1, x2});
            }
        }
    }
    for (int i = int(spans.size()) - 1; i > 0; --i) {
        for (int j = i - 1; j >= 0; --j) {
            if (spansTouch(spans[std::size_t(j)], spans[std::size_t(i)].x1, spans[std::size_t(i)].x2)) {
                spans[std::size_t(j)].x1 = std::min(spans[std::size_t(j)].x1, spans[std::size_t(i)].x1);
                spans[std::size_t(j)].x2 = std::max(spans[std::size_t(j)].x2, spans[std::size_t(i)].x2);
                spans.erase(spans.begin() + i);
                break;
            }
        }
    }
    std::stable_sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) { return a.x1 < b.x1; });
    const float twogaps = float(2 * tree.gap());
    const int pairs = int(spans.size()) - 1;
    for (int i = 0; i < pairs; ++i) {
        const OccupiedSpace A = spans[std::size_t(i)];
        const OccupiedSpace B = spans[std::size_t(i) + 1];
        if (B.x1 - A.x2 <= twogaps)
            continue;
        const float d = B.x1 - A.x2 - twogaps;
        forEachBox([&](TRep* box, bool family) {
            if (family ? box->posx >= B.x1 : box->posx > A.x2)
                box->posx -= d;
        });
        for (std::size_t j = std::size_t(i) + 1; j < spans.size(); ++j) {
            spans[j].x1 -= d;
            spans[j].x2 -= d;
        }
    }
}

// The passes of the balancing and the clean-up, as the tree runs them.
inline void Balancer(TGraphTree& tree, int limit)
{
    int passes = 0;
    bool moved = false;
    do {
        moved = false;
        for (int gen = tree.genmin; gen <= tree.genmax; ++gen)
            moved = BalanceGeneration(tree, gen) || moved;
        if (moved && passes < limit - 5)
            for (int gen = tree.genmax; gen >= tree.genmin; --gen)
                moved = BalanceGeneration(tree, gen) || moved;
        ++passes;
    } while (moved && passes < limit);
    tree.balancingCount = passes;
    BalancerCleanup(tree);
}

// ---- tracks

inline void JoinByLinkedRep(TLineRouter& router)
{
    auto& blocks = router.blocks;
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
        TRouterblock& A = *blocks[i];
        for (std::size_t j = i + 1; j < blocks.size();) {
            TRouterblock& B = *blocks[j];
            const std::vector<TRep*> counting = A.joinedby ? std::vector<TRep*>{A.joinedby} : A.linkedreps;
            const auto shared = std::find_if(counting.begin(), counting.end(), [&](TRep* box) {
                return std::find(B.linkedreps.begin(), B.linkedreps.end(), box) != B.linkedreps.end();
            });
            if (shared == counting.end()) {
                ++j;
                continue;
            }
            A.leftx = std::min(A.leftx, B.leftx);
            A.rightx = std::max(A.rightx, B.rightx);
            A.joinedby = *shared;
            A.linkedreps.insert(A.linkedreps.end(), B.linkedreps.begin(), B.linkedreps.end());
            for (TConnectorRep* c : B.connectors) {
                c->routerblock = &A;
                A.connectors.push_back(c);
            }
            blocks.erase(blocks.begin() + std::ptrdiff_t(j));
        }
    }
}

inline int centresWithin(const TRouterblock& block, const TRouterblock& extent)
{
    return int(std::count_if(block.linkedreps.begin(), block.linkedreps.end(), [&](const TRep* box) {
        const double c = BoxCentre(box);
        return c >= extent.leftx && c <= extent.rightx;
    }));
}

inline float extentPerLine(const TRouterblock& block)
{
    return block.connectors.empty() ? 0.f : (block.rightx - block.leftx) / float(block.connectors.size());
}

inline void Route(TLineRouter& router, TRouteType routetype)
{
    auto& blocks = router.blocks;
    router.rows = 0;
    if (blocks.empty())
        return;
    for (auto& block : blocks)
        block->row = 0;
    int released = 0;
    do {
        router.rows += routetype == rtTopDown ? 1 : -1;
        for (auto& block : blocks)
            block->colliding = false;
        for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
            TRouterblock& A = *blocks[i];
            for (std::size_t j = i + 1; j < blocks.size() && A.row == 0 && !A.colliding; ++j) {
                TRouterblock& B = *blocks[j];
                if (B.row != 0 || B.colliding || !(A.leftx < B.rightx && A.rightx > B.leftx))
                    continue;
                const int a = centresWithin(A, B);
                const int b = centresWithin(B, A);
                if (a > b) {
                    A.colliding = (routetype == rtBottomUp) != router.MainRepIsTop;
                    B.colliding = !A.colliding;
                } else if (a < b) {
                    A.colliding = (routetype == rtTopDown) != router.MainRepIsTop;
                    B.colliding = !A.colliding;
                } else if (extentPerLine(B) > extentPerLine(A)) {
                    B.colliding = true;
                } else {
                    A.colliding = true;
                }
            }
        }
        released = 0;
        for (auto& block : blocks) {
            if (block->row != 0)
                continue;
            if (block->colliding) {
                block->colliding = false;
                ++released;
            } else {
                block->row = router.rows;
            }
        }
    } while (released > 0);
    if (routetype == rtBottomUp) {
        router.rows = -router.rows;
        for (auto& block : blocks)
            block->row += router.rows + 1;
    }
}

} // namespace tuvo::test::reference
