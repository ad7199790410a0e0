#include "charts/trees/LineRouter.h"

#include "charts/trees/TreeBoxes.h"

#include <algorithm>

namespace tuvo {

namespace {
void widenTo(TRouterblock& block, const TRep* box)
{
    block.leftx = std::min(block.leftx, float(box->posx));
    block.rightx = std::max(block.rightx, float(box->posx + box->dx));
}
} // namespace

void TLineRouter::Add(TConnectorRep* conn, TRep* mainrep, TRep* LinkedRep)
{
    TRouterblock* block = nullptr;
    if (const auto it = bymain.find(mainrep); it != bymain.end()) {
        block = it->second;
        widenTo(*block, mainrep);
        if (!LinkedRep) {
            const double centre = BoxCentre(mainrep);
            block->leftx = std::min(block->leftx, float(centre - 15));
            block->rightx = std::max(block->rightx, float(centre + 15));
        }
    } else {
        blocks.push_back(std::make_unique<TRouterblock>());
        block = blocks.back().get();
        block->mainrep = mainrep;
        bymain.emplace(mainrep, block);
        if (LinkedRep) {
            block->leftx = float(mainrep->posx);
            block->rightx = float(mainrep->posx + mainrep->dx);
        } else {
            const double centre = BoxCentre(mainrep);
            block->leftx = float(centre - 15);
            block->rightx = float(centre + 15);
        }
    }
    if (LinkedRep) {
        widenTo(*block, LinkedRep);
        block->linkedreps.push_back(LinkedRep);
    }
    block->connectors.push_back(conn);
    conn->routerblock = block;
}

void TLineRouter::JoinByLinkedRep()
{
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
            if (const auto it = bymain.find(B.mainrep); it != bymain.end() && it->second == &B)
                bymain.erase(it);
            blocks.erase(blocks.begin() + std::ptrdiff_t(j));
        }
    }
}

namespace {
int centresWithin(const TRouterblock& block, const TRouterblock& extent)
{
    return int(std::count_if(block.linkedreps.begin(), block.linkedreps.end(), [&](const TRep* box) {
        const double c = BoxCentre(box);
        return c >= extent.leftx && c <= extent.rightx;
    }));
}

float extentPerLine(const TRouterblock& block)
{
    return block.connectors.empty() ? 0.f : (block.rightx - block.leftx) / float(block.connectors.size());
}
} // namespace

void TLineRouter::Route(TRouteType routetype)
{
    rows = 0;
    if (blocks.empty())
        return;
    for (auto& block : blocks)
        block->row = 0;
    int released = 0;
    do {
        rows += routetype == rtTopDown ? 1 : -1;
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
                    A.colliding = (routetype == rtBottomUp) != MainRepIsTop;
                    B.colliding = !A.colliding;
                } else if (a < b) {
                    A.colliding = (routetype == rtTopDown) != MainRepIsTop;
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
                block->row = rows;
            }
        }
    } while (released > 0);
    if (routetype == rtBottomUp) {
        rows = -rows;
        for (auto& block : blocks)
            block->row += rows + 1;
    }
}

} // namespace tuvo
