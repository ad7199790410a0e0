#include "charts/output/EngineHost.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "charts/trees/LineRouter.h"
#include "charts/trees/TreeBoxes.h"
#include "layout/template/RenderSettings.h"

#include <algorithm>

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
        // A cross-link gets a track at each of its ends.
        for (int gg = genmax; gg >= genmin; --gg) {
            const TRepOwnerList& list = connectorrow(gg);
            for (int i = 0; i < list.Count(); ++i) {
                TConnectorRep* c = line(list, i);
                if (!c->unusual || c->linktype == ltUnknown)
                    continue;
                c->routerblock = nullptr;
                if (IsPartnerLine(c)) {
                    if (BoxGeneration(c->rep1) == g)
                        upper.Add(c, c->rep1, nullptr);
                    else if (BoxGeneration(c->rep2) == g)
                        upper.Add(c, c->rep2, nullptr);
                } else {
                    if (BoxGeneration(c->rep1) == g)
                        lower.Add(c, c->rep1, nullptr);
                    else if (BoxGeneration(c->rep2) == g - 1)
                        lower.Add(c, c->rep2, nullptr);
                }
            }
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
