#pragma once

#include "layout/contents/RenderList.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// A rep places one record (or a page element) on an output page: where, how large, which
// content block draws it and, once laid out, its display list. Reps answer the field paths
// of their records, adding what only exists on a chart (page and pedigree numbers, the boxes
// of parents and partners).
namespace tuvo {

class TParserTree;
class TRenderContents;
class TGraphOutput;
class TOverflowRep;
class TRep;
struct TRepShadow;

extern long debugREPcounter;

// A page or generation list of an output. The list owns its reps; it frees them from the
// last to the first, so the overflow reps that follow a rep go before it.
class TRepOwnerList {
public:
    TRepOwnerList() = default;
    ~TRepOwnerList() { Clear(); }
    TRepOwnerList(const TRepOwnerList&) = delete;
    TRepOwnerList& operator=(const TRepOwnerList&) = delete;

    int Count() const { return int(items.size()); }
    TRep* GetItem(int index) const { return items[std::size_t(index)].get(); }
    int IndexOf(const TRep* rep) const;
    TRep* Add(std::unique_ptr<TRep> rep);
    void Insert(int index, std::unique_ptr<TRep> rep);
    // Takes the rep out of the list and hands it to the caller; nullptr when absent.
    std::unique_ptr<TRep> Extract(const TRep* rep);
    // Every rep, in order, handed to the caller; the list is left empty.
    std::vector<std::unique_ptr<TRep>> TakeAll() { return std::exchange(items, {}); }
    void Clear();

private:
    std::vector<std::unique_ptr<TRep>> items;
};

// What a rep reads from the output that made it. The chart engine installs the reader;
// without one every output is outside a book with offset 0.
struct TOutputPageInfo {
    std::int32_t bookpageoffset = 0;
    bool inBook = false;
};
using TOutputPageReader = TOutputPageInfo (*)(const TGraphOutput* output);
void setOutputPageReader(TOutputPageReader reader);
TOutputPageInfo outputPageInfo(const TGraphOutput* output);

class TRep {
public:
    TRep(TRenderContents* Acontents, TGraphOutput* AParentOutput, TRepOwnerList* AParentList,
         TGraphOutput* AIndexedOutput);
    virtual ~TRep();
    TRep(const TRep&) = delete;
    TRep& operator=(const TRep&) = delete;

    virtual QString GetInfo(const QString& Info) const = 0;
    virtual int GetInfoCount(const QString& Info) const = 0;
    virtual void PerformMethod(TParserTree& p) const = 0;
    // Right edge inside, bottom edge outside, so that boxes stacked without a gap never
    // both answer for one point.
    virtual bool PtInRep(int _page, double x, double y) const;
    virtual bool IsOverflow() const { return false; }

    // Frees the display list and a linked overflow rep (taken out of its list first), and
    // forgets the geometry; the page stays.
    void ThrowDisplayList();
    bool FullyInRect(int _page, double ax, double ay, double adx, double ady) const;
    bool PartiallyInRect(int _page, double ax, double ay, double adx, double ady) const;
    // The rep whose record and frame conditions count: an overflow rep's first rep.
    virtual const TRep* RecordRep() const { return this; }

    std::int32_t page = -1;
    double posx = -1.0, posy = -1.0;
    double dx = -1.0, dy = -1.0;
    TRenderContents* contents = nullptr;
    TRepOwnerList* parentlist = nullptr;
    TGraphOutput* parentoutput = nullptr;
    TGraphOutput* indexedoutput = nullptr;
    std::unique_ptr<TRenderList> displaylist;
    TOverflowRep* overflow = nullptr; // owned by parentlist, or by this rep when in none
    // The blurred shadow last drawn on screen; it belongs to the display list and goes
    // with it, so repainting an unchanged box blurs nothing.
    std::unique_ptr<TRepShadow> shadow;
};

// The continuation of a rep whose runs did not fit on its page. It answers no field paths:
// whatever needs the record is asked of baserep.
class TOverflowRep final : public TRep {
public:
    // Links itself as the overflowing rep's overflow and takes the runs, each set back to
    // the top left corner.
    TOverflowRep(TRep* AoverflowingRep, std::unique_ptr<TRenderList> AOverflowlist);
    ~TOverflowRep() override;

    QString GetInfo(const QString&) const override { return {}; }
    int GetInfoCount(const QString&) const override { return 0; }
    void PerformMethod(TParserTree&) const override {}
    bool IsOverflow() const override { return true; }
    const TRep* RecordRep() const override { return baserep; }

    TRep* baserep = nullptr;
    TRep* overflowingrep = nullptr;
};

} // namespace tuvo
