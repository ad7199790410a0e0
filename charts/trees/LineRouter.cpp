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
        if (const auto it = bymain.find(blocks[i]->mainrep);
            it != bymain.end() && it->second == blocks[i].get())
            bymain.erase(it);
    }
    blocks.resize(kept);
}

namespace {
// What a duel of two blocks reads, in arrays by block: the extents, the extent per line and
// the centres of the linked boxes, ascending, each block's in one stretch of one array.
struct DuelData {
    std::vector<float> lefts, rights, perline;
    std::vector<double> centres;
    std::vector<std::size_t> firstcentre; // one more than blocks: the end of the last

    explicit DuelData(const std::vector<std::unique_ptr<TRouterblock>>& blocks)
    {
        for (const auto& block : blocks) {
            lefts.push_back(block->leftx);
            rights.push_back(block->rightx);
            perline.push_back(block->connectors.empty()
                                  ? 0.f
                                  : (block->rightx - block->leftx) / float(block->connectors.size()));
            firstcentre.push_back(centres.size());
            for (const TRep* box : block->linkedreps)
                centres.push_back(BoxCentre(box));
            std::sort(centres.begin() + std::ptrdiff_t(firstcentre.back()), centres.end());
        }
        firstcentre.push_back(centres.size());
    }

    // How many of block a's centres lie within block b's extent, ends included.
    int centresWithin(std::size_t a, std::size_t b) const
    {
        const auto first = centres.begin() + std::ptrdiff_t(firstcentre[a]);
        const auto last = centres.begin() + std::ptrdiff_t(firstcentre[a + 1]);
        const auto from = std::lower_bound(first, last, double(lefts[b]));
        const auto to = std::upper_bound(first, last, double(rights[b]));
        return to > from ? int(to - from) : 0;
    }
};
} // namespace

namespace {
// The blocks still open in a pass, in their order, with the least left end
// and the greatest right end of every run of places: the first open block after a given one
// whose extent overlaps a stretch is found without looking at every block.
class OverlapIndex {
public:
    // Opens the blocks of the list, in its order, with the extents of data.
    void reset(const std::vector<std::size_t>& open, const DuelData& data)
    {
        size = 1;
        while (size < open.size())
            size *= 2;
        lefts.assign(2 * size, kNone);
        rights.assign(2 * size, -kNone);
        for (std::size_t i = 0; i < open.size(); ++i) {
            lefts[size + i] = data.lefts[open[i]];
            rights[size + i] = data.rights[open[i]];
        }
        for (std::size_t n = size - 1; n > 0; --n)
            update(n);
    }

    // Puts the blocks of the list from place `from` on anew, leaving out those closed(place)
    // names, and empties the places after the list up to `end`.
    template <typename Closed>
    void refill(std::size_t from, std::size_t end, const std::vector<std::size_t>& open, const DuelData& data,
                Closed closed)
    {
        if (from >= end)
            return;
        for (std::size_t i = from; i < end; ++i) {
            const bool in = i < open.size() && !closed(i);
            lefts[size + i] = in ? data.lefts[open[i]] : kNone;
            rights[size + i] = in ? data.rights[open[i]] : -kNone;
        }
        // The runs above those places, level by level.
        for (std::size_t low = (size + from) / 2, high = (size + end - 1) / 2; low > 0; low /= 2, high /= 2)
            for (std::size_t n = low; n <= high; ++n)
                update(n);
    }

    // Leaves a block out from now on.
    void close(std::size_t i)
    {
        std::size_t n = size + i;
        lefts[n] = kNone;
        rights[n] = -kNone;
        // Up to the first run whose ends stay as they were (another block there reaches as far).
        for (n /= 2; n > 0 && update(n); n /= 2) {
        }
    }

    // The first open block from place `from` on whose extent overlaps (left, right), ends
    // excluded; kNotFound when there is none.
    std::size_t first(std::size_t from, float left, float right) const
    {
        // Where most blocks overlap, the next places answer at once.
        const std::size_t near = std::min(from + kNear, size);
        for (std::size_t i = from; i < near; ++i)
            if (lefts[size + i] < right && rights[size + i] > left)
                return i;
        return near < size ? search(1, 0, size, near, left, right) : kNotFound;
    }

private:
    static constexpr float kNone = std::numeric_limits<float>::infinity();
    static constexpr std::size_t kNear = 8;

    // True when the run's ends changed.
    bool update(std::size_t n)
    {
        const float left = std::min(lefts[2 * n], lefts[2 * n + 1]);
        const float right = std::max(rights[2 * n], rights[2 * n + 1]);
        if (left == lefts[n] && right == rights[n])
            return false;
        lefts[n] = left;
        rights[n] = right;
        return true;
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
    const DuelData data(blocks);
    for (auto& block : blocks) {
        block->row = 0;
        block->colliding = false;
    }
    // The blocks still without a track, in their order; by place in that list: whether the
    // block gives way in this pass, the place of the block that pushed it away, the first
    // place that met it (kNobody for none).
    constexpr std::size_t kNobody = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> open(blocks.size());
    for (std::size_t i = 0; i < open.size(); ++i)
        open[i] = i;
    std::vector<char> colliding(open.size(), 0);
    std::vector<std::size_t> pushedby(open.size(), kNobody), metby(open.size(), kNobody);
    OverlapIndex index;
    index.reset(open, data);
    // A pass goes as the one before it up to the first block that kept its track there or
    // met one that did: from there on only is it played anew.
    std::size_t from = 0;
    do {
        rows += routetype == rtTopDown ? 1 : -1;
        for (std::size_t k = from; k + 1 < open.size(); ++k) {
            if (colliding[k])
                continue;
            const std::size_t a = open[k];
            const float left = data.lefts[a], right = data.rights[a];
            // The open blocks after A that overlap it, in their order, until A gives way.
            for (std::size_t m = index.first(k + 1, left, right);
                 m != OverlapIndex::kNotFound && !colliding[k]; m = index.first(m + 1, left, right)) {
                const std::size_t b = open[m];
                metby[m] = std::min(metby[m], k);
                const int within = data.centresWithin(a, b);
                const int around = data.centresWithin(b, a);
                if (within > around) {
                    colliding[k] = (routetype == rtBottomUp) != MainRepIsTop;
                    colliding[m] = !colliding[k];
                } else if (within < around) {
                    colliding[k] = (routetype == rtTopDown) != MainRepIsTop;
                    colliding[m] = !colliding[k];
                } else if (data.perline[b] > data.perline[a]) {
                    colliding[m] = true;
                } else {
                    colliding[k] = true;
                }
                if (colliding[m]) {
                    pushedby[m] = k;
                    index.close(m);
                }
            }
        }
        // The blocks that kept their place (none before `from`) get the track.
        std::size_t next = open.size();
        for (std::size_t k = from; k < open.size(); ++k) {
            if (colliding[k])
                continue;
            blocks[open[k]]->row = rows;
            next = std::min({next, k, metby[k]});
        }
        // Before `next` the next pass does what this one did; after it, only what those
        // blocks did stands.
        const std::size_t end = open.size();
        std::size_t kept = next;
        for (std::size_t k = next; k < end; ++k) {
            if (!colliding[k])
                continue;
            open[kept] = open[k];
            pushedby[kept] = pushedby[k] < next ? pushedby[k] : kNobody;
            metby[kept] = metby[k] < next ? metby[k] : kNobody;
            colliding[kept] = pushedby[kept] != kNobody;
            ++kept;
        }
        open.resize(kept);
        index.refill(next, end, open, data, [&](std::size_t i) { return pushedby[i] != kNobody; });
        from = next;
    } while (!open.empty());
    if (routetype == rtBottomUp) {
        rows = -rows;
        for (auto& block : blocks)
            block->row += rows + 1;
    }
}

} // namespace tuvo
