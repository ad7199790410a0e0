#include "charts/trees/LineRouter.h"

#include "charts/trees/TreeBoxes.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    // The blocks that hold each linked box, in block order.
    std::unordered_map<const TRep*, std::vector<std::size_t>> holders;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (TRep* box : blocks[i]->linkedreps)
            if (auto& list = holders[box]; list.empty() || list.back() != i)
                list.push_back(i);
    std::vector<bool> merged(blocks.size(), false);
    auto firstLaterHolder = [&](const TRep* box, std::size_t after) {
        for (std::size_t j : holders[box])
            if (j > after && !merged[j])
                return j;
        return blocks.size();
    };
    auto join = [&](TRouterblock& A, std::size_t j, TRep* shared) {
        TRouterblock& B = *blocks[j];
        A.leftx = std::min(A.leftx, B.leftx);
        A.rightx = std::max(A.rightx, B.rightx);
        A.joinedby = shared;
        A.linkedreps.insert(A.linkedreps.end(), B.linkedreps.begin(), B.linkedreps.end());
        for (TConnectorRep* c : B.connectors) {
            c->routerblock = &A;
            A.connectors.push_back(c);
        }
        merged[j] = true;
    };
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
        if (merged[i])
            continue;
        TRouterblock& A = *blocks[i];
        // The first later block that shares one of A's linked boxes joins through the first
        // of them in A's order; from then on only that box joins further blocks.
        std::size_t first = blocks.size();
        for (const TRep* box : A.linkedreps)
            first = std::min(first, firstLaterHolder(box, i));
        if (first == blocks.size())
            continue;
        const std::vector<TRep*>& later = blocks[first]->linkedreps;
        TRep* shared = *std::find_if(A.linkedreps.begin(), A.linkedreps.end(), [&](TRep* box) {
            return std::find(later.begin(), later.end(), box) != later.end();
        });
        join(A, first, shared);
        for (std::size_t j : holders[shared])
            if (j > first && !merged[j])
                join(A, j, shared);
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (!merged[i]) {
            blocks[kept++] = std::move(blocks[i]);
            continue;
        }
        if (const auto it = bymain.find(blocks[i]->mainrep); it != bymain.end() && it->second == blocks[i].get())
            bymain.erase(it);
    }
    blocks.resize(kept);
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

namespace {
// The blocks still open in a pass, by their place in the router, with the least left end
// and the greatest right end of every run of places: the first open block after a given one
// whose extent overlaps a stretch is found without looking at every block.
class OverlapIndex {
public:
    explicit OverlapIndex(const std::vector<std::unique_ptr<TRouterblock>>& blocks)
    {
        while (size < blocks.size())
            size *= 2;
        lefts.assign(2 * size, kNone);
        rights.assign(2 * size, -kNone);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (blocks[i]->row != 0)
                continue;
            lefts[size + i] = blocks[i]->leftx;
            rights[size + i] = blocks[i]->rightx;
        }
        for (std::size_t n = size - 1; n > 0; --n)
            update(n);
    }

    // Leaves a block out from now on.
    void close(std::size_t i)
    {
        std::size_t n = size + i;
        lefts[n] = kNone;
        rights[n] = -kNone;
        for (n /= 2; n > 0; n /= 2)
            update(n);
    }

    // The first open block from place `from` on whose extent overlaps (left, right), ends
    // excluded; the number of places when there is none.
    std::size_t first(std::size_t from, float left, float right) const
    {
        const std::size_t found = search(1, 0, size, from, left, right);
        return found;
    }

private:
    static constexpr float kNone = std::numeric_limits<float>::infinity();

    void update(std::size_t n)
    {
        lefts[n] = std::min(lefts[2 * n], lefts[2 * n + 1]);
        rights[n] = std::max(rights[2 * n], rights[2 * n + 1]);
    }

    std::size_t search(std::size_t n, std::size_t low, std::size_t high, std::size_t from, float left,
                       float right) const
    {
        if (high <= from || !(lefts[n] < right && rights[n] > left))
            return kNotFound;
        if (high - low == 1)
            return low;
        const std::size_t middle = (low + high) / 2;
        const std::size_t found = search(2 * n, low, middle, from, left, right);
        return found != kNotFound ? found : search(2 * n + 1, middle, high, from, left, right);
    }

public:
    static constexpr std::size_t kNotFound = std::numeric_limits<std::size_t>::max();

private:
    std::size_t size = 1;
    std::vector<float> lefts, rights;
};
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
        OverlapIndex index(blocks);
        for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
            TRouterblock& A = *blocks[i];
            if (A.row != 0 || A.colliding)
                continue;
            // The open blocks after A that overlap it, in their order, until A gives way.
            for (std::size_t j = index.first(i + 1, A.leftx, A.rightx); j != OverlapIndex::kNotFound && !A.colliding;
                 j = index.first(j + 1, A.leftx, A.rightx)) {
                TRouterblock& B = *blocks[j];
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
                if (B.colliding)
                    index.close(j);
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
