#include "charts/output/EngineHost.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "charts/trees/LineRouter.h"
#include "charts/trees/TreeBoxes.h"
#include "layout/template/RenderSettings.h"

#include <algorithm>
#include <vector>

namespace tuvo {

namespace {
constexpr double kTrackDistance = 3; // mm between two tracks

// The lower end of the rows: the largest bottom edge plus the margin, y for an empty row.
double rowBottom(const TRepOwnerList& list, double y, int marginbottom)
{
    double bottom = y;
    bool any = false;
    for (int i = 0; i < list.Count(); ++i) {
        TRep* box = list.GetItem(i);
        box->posy = y;
        const double b = box->posy + box->dy + marginbottom;
        bottom = any ? std::max(bottom, b) : b;
        any = true;
    }
    return bottom;
}

TConnectorRep* line(const TRepOwnerList& list, int i)
{
    return static_cast<TConnectorRep*>(list.GetItem(i));
}
} // namespace

void TGraphTree::Router()
{
    TRenderSettings& layout = *rendersettings;
    const auto& indiframe = layout.IndiContents().basicframe;
    const auto& marriageframe = layout.MarriageContents().basicframe;
    double y = layout.TopMargin + (headerrep ? headerrep->dy : 0)
               + layout.BackgroundContents().basicframe.FPaddingTop;
    // A cross-link gets a track at each of its ends: filed with the routers of the generation
    // of its first box and of the one its second box belongs to, in the order of the rows from
    // the top.
    struct CrossLinkEnd {
        TConnectorRep* line;
        TRep* box;
    };
    std::vector<std::vector<CrossLinkEnd>> crosslinks(std::size_t(genmax - genmin + 1));
    auto fileEnd = [&](int g, TConnectorRep* c, TRep* box) {
        if (g >= genmin && g <= genmax)
            crosslinks[std::size_t(g - genmin)].push_back({c, box});
    };
    for (int g = genmax; g >= genmin; --g) {
        const TRepOwnerList& list = connectorrow(g);
        for (int i = 0; i < list.Count(); ++i) {
            TConnectorRep* c = line(list, i);
            if (!c->unusual || c->linktype == ltUnknown)
                continue;
            const int first = BoxGeneration(c->rep1);
            // The second end of a partner line is filed in its own generation, that of a child
            // line in the generation of the parents above it.
            const int second = IsPartnerLine(c) ? BoxGeneration(c->rep2) : BoxGeneration(c->rep2) + 1;
            fileEnd(first, c, c->rep1);
            if (second != first)
                fileEnd(second, c, c->rep2);
        }
    }
    for (int g = genmax; g >= genmin; --g) {
        y = rowBottom(row(g), y, indiframe.FMarginBottom);
        TLineRouter upper(false), lower(true);
        const TRepOwnerList& own = connectorrow(g);
        for (int i = 0; i < own.Count(); ++i) {
            TConnectorRep* c = line(own, i);
            c->routerblock = nullptr;
            if (c->unusual)
                continue;
            if (IsPartnerLine(c))
                upper.Add(c, c->rep2, c->rep1);
            else
                lower.Add(c, c->rep1, c->rep2);
        }
        for (const CrossLinkEnd& end : crosslinks[std::size_t(g - genmin)]) {
            end.line->routerblock = nullptr;
            (IsPartnerLine(end.line) ? upper : lower).Add(end.line, end.box, nullptr);
        }
        upper.JoinByLinkedRep();
        upper.Route(rtTopDown);
        for (int b = 0; b < upper.Count(); ++b) {
            const TRouterblock& block = upper.Block(b);
            const double track = y + (block.row - 1) * kTrackDistance;
            for (TConnectorRep* c : block.connectors) {
                if (c->unusual && dynamic_cast<TFamRep*>(c->rep2) && BoxGeneration(c->rep2) == g)
                    c->hinty2 = track;
                else
                    c->hinty = track;
            }
        }
        y += std::max(upper.rows - 1, 0) * kTrackDistance + marriageframe.FMarginTop;
        y = rowBottom(famrow(g), y, marriageframe.FMarginBottom);
        lower.Route(rtBottomUp);
        for (int b = 0; b < lower.Count(); ++b) {
            const TRouterblock& block = lower.Block(b);
            const double track = y + (block.row - 1) * kTrackDistance;
            for (TConnectorRep* c : block.connectors) {
                if (c->unusual && dynamic_cast<TIndiRep*>(c->rep2) && BoxGeneration(c->rep2) == g - 1)
                    c->hinty2 = track;
                else
                    c->hinty = track;
            }
        }
        y += std::max(lower.rows - 1, 0) * kTrackDistance + indiframe.FMarginTop;
        // The blocks go with the routers.
        for (const TLineRouter* router : {&upper, &lower})
            for (int b = 0; b < router->Count(); ++b)
                for (TConnectorRep* c : router->Block(b).connectors)
                    c->routerblock = nullptr;
        if (!host().yield())
            break;
    }
    CalcConnectorPoints();
    CalcTreeSize();
}

void TGraphTree::CalcConnectorPoints()
{
    for (int g = genmin; g <= genmax; ++g) {
        const TRepOwnerList& list = connectorrow(g);
        for (int i = 0; i < list.Count(); ++i) {
            TConnectorRep* c = line(list, i);
            Calc(*c->style, *c);
            if (c->rep1)
                c->page = c->rep1->page;
        }
    }
}

} // namespace tuvo
