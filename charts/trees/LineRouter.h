#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// Tracks for the lines between two rows of a tree: lines that would run over the same
// stretch get different tracks, so that no two lines lie on top of each other.
namespace tuvo {

class TRep;
class TConnectorRep;

// Lines that share one track.
struct TRouterblock {
    TRep* mainrep = nullptr;       // the box every line starts or ends at
    std::vector<TRep*> linkedreps; // the boxes at the other ends
    std::vector<TConnectorRep*> connectors;
    TRep* joinedby = nullptr;    // the shared box another block was merged through
    float leftx = 0, rightx = 0; // mm; the stretch the track must keep free
    std::int32_t row = 0;        // the track, 0 while unassigned
    bool colliding = false;      // postponed to a later track in this pass
};

enum TRouteType : std::uint8_t { rtTopDown, rtBottomUp };

class TLineRouter {
public:
    // AMainRepIsTop: the main boxes stand above the tracks, the linked boxes below.
    explicit TLineRouter(bool AMainRepIsTop) : MainRepIsTop(AMainRepIsTop) {}

    // Files a line with the block of its main box (a new block for a new main box). Without
    // a linked box the track keeps 15 mm either side of the main box's centre free.
    void Add(TConnectorRep* conn, TRep* mainrep, TRep* LinkedRep);
    // Merges blocks that share a linked box (partners with several partnerships).
    void JoinByLinkedRep();
    // Gives every block a track; rows is then the number of tracks.
    void Route(TRouteType routetype);

    int Count() const { return int(blocks.size()); }
    const TRouterblock& Block(int i) const { return *blocks[std::size_t(i)]; }

    std::int32_t rows = 0;
    bool MainRepIsTop = false;
    // In the order they were made; merged blocks are gone.
    std::vector<std::unique_ptr<TRouterblock>> blocks;

private:
    // The block of each main box.
    std::unordered_map<const TRep*, TRouterblock*> bymain;
};

} // namespace tuvo
