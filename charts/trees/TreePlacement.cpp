#include "charts/output/EngineHost.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "charts/trees/TreeBoxes.h"
#include "layout/contents/LineBreaking.h"
#include "layout/template/RenderSettings.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <limits>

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

bool spansTouch(const OccupiedSpace& s, float x1, float x2)
{
    return s.x1 <= x2 && s.x2 >= x1;
}

} // namespace

void TGraphTree::PreparePage(int)
{
    // The tree is one page: once laid out, every page asked for is there.
    if (preparedpages >= 1)
        return;
    QElapsedTimer timer;
    timer.start();
    TRenderSettings& layout = *rendersettings;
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
    time_layouter = timer.restart();
    Balancer();
    time_balancer = timer.restart();
    Router();
    time_router = timer.elapsed();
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
        // Balancing a large tree takes long: the window stays responsive, and a cancel
        // keeps the places reached so far.
        if (!host().yield())
            break;
    } while (moved && passes < limit);
    balancingCount = passes;
    BalancerCleanup();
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
    double parentscentre = -kFar;
};

void CalcFamPosX(FamilyPlace& f, const TRep* previous, double gap, double start)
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

} // namespace

void TGraphTree::RemoveOverlaps2(int gen, int startat)
{
    if (!HasRow(gen))
        return;
    TRepOwnerList& list = row(gen);
    if (startat < 0 || startat >= list.Count())
        return;
    const double g = gap();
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
    TRepOwnerList& families = famrow(gen);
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
            RemoveOverlaps2(gen, row(gen).IndexOf(f.left));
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
            RemoveOverlaps2(gen, row(gen).IndexOf(f.left));
            CalcFamPosX(f, before, g, start);
            moved = true;
        }
        if (shift < -0.01 && leftmost) {
            leftmost->posx += -shift;
            if (HasRow(gen - 1))
                RemoveOverlaps2(gen - 1, row(gen - 1).IndexOf(leftmost));
            childright += -shift;
            moved = true;
        }
        childrenedge = std::max(childrenedge, childright);
        parentsedge = std::max(parentsedge, f.right->posx + f.right->dx);
    }

    TRepOwnerList& persons = row(gen);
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
        if (shift > 0.01 && HasRow(gen + 1)) {
            const int at = row(gen + 1).IndexOf(P);
            shift = std::min(shift, freespace(row(gen + 1), at, at + 1, g));
            P->posx += shift;
            RemoveOverlaps2(gen + 1, 0);
            moved = true;
        }
        if (shift < -0.01) {
            const double free = freespace(persons, persons.IndexOf(L), persons.IndexOf(M) + 1, g);
            if (-shift > free)
                shift = -free;
            L->posx += -shift;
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

    std::vector<OccupiedSpace> spans;
    for (int gen = genmin; gen <= genmax; ++gen) {
        for (int i = 0; i < row(gen).Count(); ++i) {
            const TRep* box = row(gen).GetItem(i);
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
    const float twogaps = float(2 * gap());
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
