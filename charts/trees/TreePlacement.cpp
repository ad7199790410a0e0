#include "charts/output/EngineHost.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "charts/trees/TreeBoxes.h"
#include "layout/contents/LineBreaking.h"
#include "layout/template/RenderSettings.h"
#include "model/SharedStamp.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace tuvo {

namespace {

constexpr double kFar = 10000000000.0;
// Text is measured at 96 dpi whatever the device, so a tree has one size everywhere.
constexpr double kMeasureDpmm = 96.0 / 25.4;

void measure(TGraphTree& tree, TRep& rep, bool removeEmptyLines)
{
    if (tree.measurer) {
        tree.measurer(rep);
        return;
    }
    double dx = 0, dy = 0;
    Calc(*rep.contents, tree.measurecanvas, kMeasureDpmm, kMeasureDpmm, rep, removeEmptyLines, 0, 0, dx, dy);
    rep.dx = dx;
    rep.dy = dy;
}

struct OccupiedSpace {
    float x1 = 0, x2 = 0;
};

// The stretches of x taken by the person rows, left to right: where boxes overlap or meet,
// end on end, they take one stretch.
//
// The rule builds them differently: in the order of the boxes, a box inside a span adds
// nothing, a box that touches spans widens the first of them, any other begins a new span;
// then, from the last span down, a span that touches an earlier one is merged into the
// nearest of them. That comes to the same stretches. Widening and merging only join
// intervals that touch, so every span is one unbroken stretch of boxes, and together they
// cover every box. A span that, when its turn comes, touches none before it never will:
// merging later spans into earlier ones leaves the union of the earlier spans as it was.
// So no two spans left touch, and each is one of the stretches.
std::vector<OccupiedSpace> occupiedSpans(TGraphTree& tree)
{
    std::vector<OccupiedSpace> boxes;
    for (int gen = tree.genmin; gen <= tree.genmax; ++gen)
        for (int i = 0; i < tree.row(gen).Count(); ++i) {
            const TRep* box = tree.row(gen).GetItem(i);
            boxes.push_back({float(box->posx), float(box->posx + box->dx)});
        }
    std::sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return a.x1 < b.x1; });
    std::vector<OccupiedSpace> spans;
    for (const OccupiedSpace& box : boxes) {
        if (!spans.empty() && box.x1 <= spans.back().x2)
            spans.back().x2 = std::max(spans.back().x2, box.x2);
        else
            spans.push_back(box);
    }
    return spans;
}

} // namespace

void TGraphTree::PreparePage(int)
{
    // The tree is one page: once laid out, every page asked for is there.
    if (preparedpages >= 1)
        return;
    QElapsedTimer timer;
    timer.start();
    PlaceRows();
    time_layouter = timer.restart();
    Balancer();
    time_balancer = timer.restart();
    Router();
    time_router = timer.elapsed();
}

void TGraphTree::PlaceRows()
{
    TRenderSettings& layout = *rendersettings;
    // Boxes that show whether a person is living ask for the date: one reading of the clock
    // serves the whole tree.
    const TSharedStamp stamp;
    // The header may print the page count.
    numpages = 1;
    EndPagination(1);

    auto pageBox = [&](TRenderContents& block) {
        auto rep = std::make_unique<TOutputRep>(this, nullptr, &block);
        measure(*this, *rep, true);
        rep->posx = layout.LeftMargin;
        rep->posy = layout.TopMargin;
        rep->page = 1;
        return rep;
    };
    headerrep = pageBox(layout.HeaderContents());
    footerrep = pageBox(layout.FooterContents());
    backgroundrep = pageBox(layout.BackgroundContents());
    backgroundrep->posy = layout.TopMargin + headerrep->dy;
    backgroundrep->dx = 1;
    backgroundrep->dy = 1;
    width = 0;

    const double start = layout.BackgroundContents().basicframe.FPaddingLeft + layout.LeftMargin;
    const double g = gap();
    for (int gen = genmax; gen >= genmin; --gen) {
        double x = start;
        for (int i = 0; i < row(gen).Count(); ++i) {
            TRep* rep = row(gen).GetItem(i);
            // Measuring forgets the place.
            measure(*this, *rep, false);
            rep->page = 1;
            rep->posx = x;
            x += rep->dx + g;
        }
        x = start;
        for (int i = 0; i < famrow(gen).Count(); ++i) {
            TRep* rep = famrow(gen).GetItem(i);
            measure(*this, *rep, false);
            rep->page = 1;
            rep->posx = x;
            x += rep->dx + 1;
        }
    }
    numpages = 1;
    preparedpages = 1;
    CheckCrosslinks();
}

void TGraphTree::CheckCrosslinks()
{
    int counter = 0;
    for (int gen = genmin; gen <= genmax; ++gen)
        for (int i = 0; i < connectorrow(gen).Count(); ++i)
            tuvo::CheckCrosslinks(*static_cast<TConnectorRep*>(connectorrow(gen).GetItem(i)), counter);
}

void TGraphTree::Balancer()
{
    const int limit = BalancingPassLimit();
    IndexRows();
    int passes = 0;
    bool moved = false;
    do {
        moved = false;
        for (int gen = genmin; gen <= genmax; ++gen)
            moved = BalanceGeneration(gen) || moved;
        if (moved && passes < limit - 5)
            for (int gen = genmax; gen >= genmin; --gen)
                moved = BalanceGeneration(gen) || moved;
        ++passes;
        settleAllRows();
        // Balancing a large tree takes long: the window stays responsive, and a cancel
        // keeps the places reached so far.
        if (!host().yield())
            break;
    } while (moved && passes < limit);
    rowplaces.clear();
    rowstates.clear();
    balancingCount = passes;
    BalancerCleanup();
}

void TGraphTree::IndexRows()
{
    rowplaces.clear();
    rowstates.assign(std::size_t(genmax - genmin + 1), {});
    const double g = gap();
    for (int gen = genmin; gen <= genmax; ++gen) {
        const TRepOwnerList& list = row(gen);
        for (int i = 0; i < list.Count(); ++i) {
            const TRep* box = list.GetItem(i);
            rowplaces.emplace(box, RowPlace{gen, i});
            if (i > 0) {
                const TRep* before = list.GetItem(i - 1);
                if (box->posx < before->posx + before->dx + g)
                    rowstates[std::size_t(gen - genmin)].crowded.insert(i);
            }
        }
    }
    for (int gen = genmin; gen <= genmax; ++gen)
        rowstates[std::size_t(gen - genmin)].links = rowLinks(gen);
}

TGraphTree::PlacedBox TGraphTree::placed(TRep* box) const
{
    PlacedBox p{box, {0, -1}};
    if (const auto it = rowplaces.find(box); box && it != rowplaces.end())
        p.at = it->second;
    return p;
}

TGraphTree::RowLinks TGraphTree::rowLinks(int gen) const
{
    RowLinks links;
    const TRepOwnerList& families = famrow(gen);
    for (int i = 0; i < families.Count(); ++i) {
        FamilyLinks f;
        f.fam = families.GetItem(i);
        f.firstChild = links.children.size();
        const TConnectorRep* husbline = nullptr;
        const TConnectorRep* wifeline = nullptr;
        if (const TRepList* lines = BoxConnectors(f.fam)) {
            for (TRep* r : *lines) {
                auto* c = static_cast<TConnectorRep*>(r);
                if (c->linktype == ltHusbandFamily && !husbline)
                    husbline = c;
                else if (c->linktype == ltWifeFamily && !wifeline)
                    wifeline = c;
                else if (c->linktype == ltFamilyChild && c->rep1 == f.fam && !c->unusual && c->rep2
                         && !multiparents(c->rep2))
                    links.children.push_back(placed(c->rep2));
            }
        }
        f.childCount = links.children.size() - f.firstChild;
        if (husbline && wifeline && husbline->rep1 && wifeline->rep1) {
            f.husband = placed(husbline->rep1);
            f.wife = placed(wifeline->rep1);
            f.unusual = husbline->unusual || wifeline->unusual;
            f.husbandMarriages = multimarriage(f.husband.box);
            f.wifeMarriages = multimarriage(f.wife.box);
            const TRepList* husbandlines = BoxConnectors(f.husband.box);
            const TRepList* wifelines = BoxConnectors(f.wife.box);
            f.husbandOneLine = husbandlines && husbandlines->size() == 1;
            f.wifeOneLine = wifelines && wifelines->size() == 1;
        }
        links.families.push_back(f);
    }
    const TRepOwnerList& persons = row(gen);
    for (int i = 0; i < persons.Count(); ++i) {
        TRep* R = persons.GetItem(i);
        if (!dynamic_cast<TIndiRep*>(R))
            continue;
        TRep* P = findfirstdirectparent(R);
        if (!P || multiparents(R))
            continue;
        ParentLinks p{placed(P), links.children.size(), 0};
        if (const TRepList* lines = BoxConnectors(P))
            for (TRep* r : *lines)
                if (auto* c = static_cast<TConnectorRep*>(r);
                    IsDirectParentLine(c) && c->rep1 == P && c->rep2)
                    links.children.push_back(placed(c->rep2));
        p.childCount = links.children.size() - p.firstChild;
        links.persons.push_back(p);
    }
    return links;
}

void TGraphTree::settleRow(int gen, int upto)
{
    if (rowstates.empty() || gen < genmin || gen > genmax)
        return;
    RowState& state = rowstates[std::size_t(gen - genmin)];
    if (state.pushes.empty() || state.pushes.begin()->first > upto)
        return;
    const TRepOwnerList& list = row(gen);
    const double g = gap();
    const int last = std::min(upto, list.Count() - 1);
    // Pushes along one row add up to one push with the farthest left edge at each place, so
    // one walk from the first place due does them all.
    int i = state.pushes.begin()->first;
    double x = -kFar;
    while (i <= last) {
        if (const auto due = state.pushes.begin(); due != state.pushes.end() && due->first == i) {
            x = std::max(x, due->second);
            state.pushes.erase(due);
        }
        TRep* box = list.GetItem(i);
        const bool pushed = box->posx < x;
        if (pushed)
            box->posx = x;
        x = box->posx + box->dx + g;
        state.crowded.erase(i);
        ++i;
        if (pushed)
            continue;
        // A box that kept its place: up to the next crowded box or the next push due, the row
        // stands as it stood.
        int next = std::numeric_limits<int>::max();
        if (const auto crowded = state.crowded.lower_bound(i); crowded != state.crowded.end())
            next = *crowded;
        if (!state.pushes.empty())
            next = std::min(next, state.pushes.begin()->first);
        if (next == std::numeric_limits<int>::max())
            return;
        if (next > i) {
            const TRep* before = list.GetItem(next - 1);
            x = before->posx + before->dx + g;
            i = next;
        }
    }
    // The rest of the push waits at the first place not done.
    if (i < list.Count()) {
        const auto [due, added] = state.pushes.try_emplace(i, x);
        if (!added)
            due->second = std::max(due->second, x);
    }
}

void TGraphTree::settleAllRows()
{
    for (int gen = genmin; gen <= genmax && !rowstates.empty(); ++gen)
        settleRow(gen, std::numeric_limits<int>::max());
}

void TGraphTree::settle(const PlacedBox& box)
{
    if (box.at.place >= 0)
        settleRow(box.at.generation, box.at.place);
}

int TGraphTree::placeInRow(int gen, const PlacedBox& box)
{
    return box.at.place >= 0 && box.at.generation == gen ? box.at.place : -1;
}

void TGraphTree::boxMoved(const PlacedBox& box)
{
    if (box.at.place < 0)
        return;
    // Moved right, it may crowd the next box; moved left, the one before.
    auto& marks = rowstates[std::size_t(box.at.generation - genmin)].crowded;
    marks.insert(box.at.place);
    if (box.at.place + 1 < row(box.at.generation).Count())
        marks.insert(box.at.place + 1);
}

namespace {

double freespace(const TRepOwnerList& row, int a, int b, double gap)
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

// One family box between its partners.
struct FamilyPlace {
    TRep* fam = nullptr;
    TRep* husband = nullptr;
    TRep* wife = nullptr;
    TRep* left = nullptr;
    TRep* right = nullptr;
    bool unusual = false;
    bool husbandMarriages = false, wifeMarriages = false; // more than one partnership
    bool leftOneLine = false;                             // the left partner has no other line
    double parentscentre = -kFar;
};

// True when it moved the left partner.
bool CalcFamPosX(FamilyPlace& f, const TRep* previous, double gap, double start)
{
    bool partnermoved = false;
    TRep* F = f.fam;
    if (f.husbandMarriages && !f.wifeMarriages) {
        SetBoxCentre(F, BoxCentre(f.wife));
    } else if (f.wifeMarriages && !f.husbandMarriages) {
        SetBoxCentre(F, BoxCentre(f.husband));
    } else if (f.unusual) {
        F->posx = -10;
    } else {
        if (f.right->posx > f.left->posx + f.left->dx + gap && f.leftOneLine) {
            f.left->posx = f.right->posx - f.left->dx - gap;
            partnermoved = true;
        }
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
    return partnermoved;
}

} // namespace

void TGraphTree::RemoveOverlaps2(int gen, int startat)
{
    if (!HasRow(gen))
        return;
    TRepOwnerList& list = row(gen);
    if (startat < 0 || startat >= list.Count())
        return;
    const double g = gap();
    if (!rowstates.empty()) {
        // The boxes after startat are pushed when they are next looked at: one walk along
        // the row then serves every push made meanwhile.
        settleRow(gen, startat);
        if (startat + 1 < list.Count()) {
            const TRep* first = list.GetItem(startat);
            const double x = first->posx + first->dx + g;
            RowState& state = rowstates[std::size_t(gen - genmin)];
            const auto [due, added] = state.pushes.try_emplace(startat + 1, x);
            if (!added)
                due->second = std::max(due->second, x);
        }
        return;
    }
    TRep* first = list.GetItem(startat);
    double x = first->posx + first->dx + g;
    for (int i = startat + 1; i < list.Count(); ++i) {
        TRep* box = list.GetItem(i);
        if (box->posx < x)
            box->posx = x;
        x = box->posx + box->dx + g;
    }
}

bool TGraphTree::BalanceGeneration(int gen)
{
    bool moved = false;
    const double g = gap();
    const double start =
        rendersettings->BackgroundContents().basicframe.FPaddingLeft + rendersettings->LeftMargin;
    double childrenedge = 0, parentsedge = 0;
    const TRep* previous = nullptr;
    const RowLinks& links = rowstates[std::size_t(gen - genmin)].links;
    for (const FamilyLinks& family : links.families) {
        FamilyPlace f;
        f.fam = family.fam;
        const PlacedBox* leftmost = nullptr;
        double childleft = kFar, childright = -kFar;
        for (std::size_t k = 0; k < family.childCount; ++k) {
            const PlacedBox& child = links.children[family.firstChild + k];
            settle(child);
            if (!leftmost || child.box->posx < leftmost->box->posx)
                leftmost = &child;
            childleft = std::min(childleft, child.box->posx);
            childright = std::max(childright, child.box->posx + child.box->dx);
        }
        const TRep* before = previous;
        previous = f.fam;
        if (!family.husband.box)
            continue;
        f.husband = family.husband.box;
        f.wife = family.wife.box;
        f.unusual = family.unusual;
        f.husbandMarriages = family.husbandMarriages;
        f.wifeMarriages = family.wifeMarriages;
        settle(family.husband);
        settle(family.wife);
        const bool husbandLeft = f.husband->posx < f.wife->posx;
        const PlacedBox& left = husbandLeft ? family.husband : family.wife;
        const PlacedBox& right = husbandLeft ? family.wife : family.husband;
        f.left = left.box;
        f.right = right.box;
        f.leftOneLine = husbandLeft ? family.husbandOneLine : family.wifeOneLine;
        auto place = [&] {
            settle(family.husband);
            settle(family.wife);
            if (CalcFamPosX(f, before, g, start))
                boxMoved(left);
        };
        place();
        if (f.parentscentre > 0 && BoxCentre(f.fam) - f.parentscentre > 0.01) {
            settle(left);
            f.left->posx += BoxCentre(f.fam) - f.parentscentre;
            boxMoved(left);
            RemoveOverlaps2(gen, placeInRow(gen, left));
            place();
            moved = true;
        }
        double shift = 0;
        if (childleft >= childrenedge)
            shift = (childleft + childright) / 2 - BoxCentre(f.fam);
        settle(left);
        if (f.left->posx < parentsedge)
            shift = 0;
        if (shift > 0.01 && !f.unusual) {
            settle(left);
            f.left->posx += shift;
            boxMoved(left);
            RemoveOverlaps2(gen, placeInRow(gen, left));
            place();
            moved = true;
        }
        if (shift < -0.01 && leftmost) {
            settle(*leftmost);
            leftmost->box->posx += -shift;
            boxMoved(*leftmost);
            if (HasRow(gen - 1))
                RemoveOverlaps2(gen - 1, placeInRow(gen - 1, *leftmost));
            childright += -shift;
            moved = true;
        }
        childrenedge = std::max(childrenedge, childright);
        settle(right);
        parentsedge = std::max(parentsedge, f.right->posx + f.right->dx);
    }

    TRepOwnerList& persons = row(gen);
    for (const ParentLinks& person : links.persons) {
        const PlacedBox& P = person.parent;
        const PlacedBox* L = nullptr;
        const PlacedBox* M = nullptr;
        for (std::size_t k = 0; k < person.childCount; ++k)
            settle(links.children[person.firstChild + k]);
        settle(P);
        // The direct children farthest left and right, the first of them on ties.
        for (std::size_t k = 0; k < person.childCount; ++k) {
            const PlacedBox& child = links.children[person.firstChild + k];
            if (!L || child.box->posx < L->box->posx)
                L = &child;
            if (!M || child.box->posx > M->box->posx)
                M = &child;
        }
        if (!L || !M)
            continue;
        double shift = (BoxCentre(L->box) + BoxCentre(M->box)) / 2 - BoxCentre(P.box);
        if (shift > 0.01 && HasRow(gen + 1)) {
            const int at = placeInRow(gen + 1, P);
            settleRow(gen + 1, at + 1);
            shift = std::min(shift, freespace(row(gen + 1), at, at + 1, g));
            P.box->posx += shift;
            boxMoved(P);
            RemoveOverlaps2(gen + 1, 0);
            moved = true;
        }
        if (shift < -0.01) {
            settleRow(gen, placeInRow(gen, *M) + 1);
            const double free = freespace(persons, placeInRow(gen, *L), placeInRow(gen, *M) + 1, g);
            if (-shift > free)
                shift = -free;
            L->box->posx += -shift;
            boxMoved(*L);
            RemoveOverlaps2(gen, 0);
            moved = true;
        }
    }
    return moved;
}

void TGraphTree::BalancerCleanup()
{
    TRenderSettings& layout = *rendersettings;
    const auto& background = layout.BackgroundContents().basicframe;
    auto forEachBox = [&](auto each) {
        for (int gen = genmin; gen <= genmax; ++gen) {
            for (int i = 0; i < row(gen).Count(); ++i)
                each(row(gen).GetItem(i), false);
            for (int i = 0; i < famrow(gen).Count(); ++i)
                each(famrow(gen).GetItem(i), true);
        }
    };

    float leftmost = std::numeric_limits<float>::max();
    bool any = false;
    for (int gen = genmin; gen <= genmax; ++gen)
        for (TRepOwnerList* list : {&row(gen), &famrow(gen)})
            if (list->Count() > 0) {
                leftmost = std::min(leftmost, float(list->GetItem(0)->posx));
                any = true;
            }
    if (any) {
        const float shift = leftmost - float(layout.LeftMargin) - float(background.FPaddingLeft);
        if (std::fabs(shift) > 0.01f)
            forEachBox([&](TRep* box, bool) { box->posx -= shift; });
    }

    const std::vector<OccupiedSpace> spans = occupiedSpans(*this);
    // Each band wider than twice the gap between neighbouring spans closes to twice the gap:
    // the person boxes right of its left span and the family boxes from its right span on
    // move left by the excess, and so do the spans after it, so the later bands keep their
    // widths. The spans neither overlap nor meet, so the bands follow one another.
    const float twogaps = float(2 * gap());
    std::vector<float> leftends, rightstarts; // of the wide bands, left to right
    std::vector<double> moved{0};             // moved[k]: what the first k wide bands add up to
    for (std::size_t i = 0; i + 1 < spans.size(); ++i) {
        const OccupiedSpace& A = spans[i];
        const OccupiedSpace& B = spans[i + 1];
        if (B.x1 - A.x2 <= twogaps)
            continue;
        const float d = B.x1 - A.x2 - twogaps;
        leftends.push_back(A.x2);
        rightstarts.push_back(B.x1);
        moved.push_back(moved.back() + double(d));
    }
    if (leftends.empty())
        return;
    forEachBox([&](TRep* box, bool family) {
        if (!family) {
            // A person box stands in a span: it moves with every band left of it.
            const auto bands = std::lower_bound(leftends.begin(), leftends.end(), box->posx,
                                                [](float end, double x) { return end < x; });
            box->posx -= moved[std::size_t(bands - leftends.begin())];
            return;
        }
        // A family box may stand in a band and be passed by the spans closing in on it.
        for (std::size_t k = 0; k < rightstarts.size(); ++k)
            if (box->posx >= double(rightstarts[k]) - moved[k])
                box->posx -= moved[k + 1] - moved[k];
    });
}

void TGraphTree::CalcTreeSize()
{
    TRenderSettings& layout = *rendersettings;
    const auto& background = layout.BackgroundContents().basicframe;
    width = 0;
    height = 0;
    for (int gen = genmin; gen <= genmax; ++gen) {
        if (row(gen).Count() > 0) {
            const TRep* last = row(gen).GetItem(row(gen).Count() - 1);
            width = std::max(width, double(float(last->posx + last->dx + background.FPaddingRight)));
        }
        for (int i = 0; i < famrow(gen).Count(); ++i) {
            const TRep* fam = famrow(gen).GetItem(i);
            width = std::max(width, double(float(fam->posx + fam->dx + background.FPaddingRight)));
        }
    }
    for (int i = 0; i < row(genmin).Count(); ++i) {
        const TRep* box = row(genmin).GetItem(i);
        height = std::max(height, box->posy + box->dy + background.FPaddingBottom);
    }
    const int marriagebottom = layout.MarriageContents().basicframe.FMarginBottom;
    for (int i = 0; i < famrow(genmin).Count(); ++i) {
        const TRep* fam = famrow(genmin).GetItem(i);
        height = std::max(height, fam->posy + fam->dy + marriagebottom + background.FPaddingBottom);
    }
    if (!headerrep || !footerrep || !backgroundrep)
        return;
    double s = 0;
    for (const TOutputRep* band : {headerrep.get(), footerrep.get()}) {
        if (band->dx + layout.LeftMargin > width) {
            s += (band->dx + layout.LeftMargin - width) / 2;
            width = band->dx + layout.LeftMargin;
        }
    }
    if (s != 0) {
        for (int gen = genmin; gen <= genmax; ++gen) {
            for (TRepOwnerList* list : {&row(gen), &famrow(gen)})
                for (int i = 0; i < list->Count(); ++i)
                    list->GetItem(i)->posx += s;
            for (int i = 0; i < connectorrow(gen).Count(); ++i)
                for (TConnectorPoint& p :
                     static_cast<TConnectorRep*>(connectorrow(gen).GetItem(i))->pointlist)
                    p.x += s;
        }
    }
    headerrep->dx = footerrep->dx = backgroundrep->dx = width - layout.LeftMargin;
    backgroundrep->dy = height - backgroundrep->posy;
    footerrep->posy = height;
    for (TOutputRep* band : {headerrep.get(), footerrep.get()}) {
        if (!band->displaylist)
            continue;
        CalcNewlines(*band->contents, *band->displaylist, nullptr, measurecanvas,
                     band->contents->basicframe.Indent, band->dx, band->dy, kMeasureDpmm);
        CalcAlignment(*band->contents, *band->displaylist, *band);
    }
    height += footerrep->dy + layout.BottomMargin;
    width += layout.RightMargin;
}

} // namespace tuvo
