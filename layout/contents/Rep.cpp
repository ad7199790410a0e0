#include "layout/contents/Rep.h"
#include "layout/contents/RepShadow.h"

#include <algorithm>

namespace tuvo {

long debugREPcounter = 0;

namespace {
TOutputPageReader g_outputPageReader = nullptr;
} // namespace

void setOutputPageReader(TOutputPageReader reader)
{
    g_outputPageReader = reader;
}

TOutputPageInfo outputPageInfo(const TGraphOutput* output)
{
    return g_outputPageReader && output ? g_outputPageReader(output) : TOutputPageInfo();
}

// ---- TRepOwnerList

int TRepOwnerList::IndexOf(const TRep* rep) const
{
    // A rep is in a list once. Searched from the end, where the reps that come and go
    // (page furniture, continuations) mostly stand: a long list gives them up quickly.
    for (std::size_t i = items.size(); i-- > 0;)
        if (items[i].get() == rep)
            return int(i);
    return -1;
}

TRep* TRepOwnerList::Add(std::unique_ptr<TRep> rep)
{
    items.push_back(std::move(rep));
    return items.back().get();
}

void TRepOwnerList::Insert(int index, std::unique_ptr<TRep> rep)
{
    items.insert(items.begin() + std::clamp(index, 0, Count()), std::move(rep));
}

std::unique_ptr<TRep> TRepOwnerList::Extract(const TRep* rep)
{
    const int index = IndexOf(rep);
    if (index < 0)
        return nullptr;
    // Out of the vector before anything is freed: a freed rep may take its own overflow
    // rep out of this list.
    std::unique_ptr<TRep> taken = std::move(items[std::size_t(index)]);
    items.erase(items.begin() + index);
    return taken;
}

void TRepOwnerList::Clear()
{
    while (!items.empty()) {
        std::unique_ptr<TRep> last = std::move(items.back());
        items.pop_back();
    }
}

// ---- TRep

TRep::TRep(TRenderContents* Acontents, TGraphOutput* AParentOutput, TRepOwnerList* AParentList,
           TGraphOutput* AIndexedOutput)
    : contents(Acontents), parentlist(AParentList), parentoutput(AParentOutput), indexedoutput(AIndexedOutput)
{
    ++debugREPcounter;
}

TRep::~TRep()
{
    ThrowDisplayList();
    --debugREPcounter;
}

void TRep::ThrowDisplayList()
{
    displaylist.reset();
    shadow.reset();
    if (TOverflowRep* linked = overflow) {
        overflow = nullptr;
        linked->overflowingrep = nullptr;
        std::unique_ptr<TRep> owned = parentlist ? parentlist->Extract(linked) : nullptr;
        if (!owned)
            owned.reset(linked);
    }
    posx = posy = dx = dy = -1.0;
}

bool TRep::PtInRep(int _page, double x, double y) const
{
    return page == _page && posx <= x && x <= posx + dx && posy <= y && y < posy + dy;
}

bool TRep::FullyInRect(int _page, double ax, double ay, double adx, double ady) const
{
    return page == _page && posx >= ax && posx + dx <= ax + adx && posy >= ay && posy + dy <= ay + ady;
}

bool TRep::PartiallyInRect(int _page, double ax, double ay, double adx, double ady) const
{
    return page == _page && ax + adx >= posx && ax <= posx + dx && ay + ady >= posy && ay <= posy + dy;
}

// ---- TOverflowRep

TOverflowRep::TOverflowRep(TRep* AoverflowingRep, std::unique_ptr<TRenderList> AOverflowlist)
    : TRep(AoverflowingRep->contents, AoverflowingRep->parentoutput, AoverflowingRep->parentlist,
           AoverflowingRep->indexedoutput),
      baserep(AoverflowingRep->IsOverflow() ? static_cast<TOverflowRep*>(AoverflowingRep)->baserep
                                            : AoverflowingRep),
      overflowingrep(AoverflowingRep)
{
    AoverflowingRep->overflow = this;
    displaylist = std::move(AOverflowlist);
    if (displaylist)
        for (auto& entry : displaylist->items)
            entry->xmm = entry->ymm = 0;
}

TOverflowRep::~TOverflowRep()
{
    if (overflowingrep && overflowingrep->overflow == this)
        overflowingrep->overflow = nullptr;
    overflowingrep = nullptr;
    baserep = nullptr;
}

} // namespace tuvo
