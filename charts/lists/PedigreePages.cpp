/*
 * Builds the ancestor grid page by page, then places it on paper when a page is asked for. Build
 * works through a queue of page starts: BuildPage appends one page's boxes to replist and its
 * lines to lines, and queues further starts. Because both lists grow page by page, pages can
 * describe each page by index ranges, which layout and drawing rely on. The slot numbers given
 * while building decide the heights LayoutPage computes later, so nothing may be inserted or
 * reordered in between.
 */
#include "charts/lists/OutlineKinds.h"

#include "charts/output/Bookmarks.h"
#include "charts/output/EngineHost.h"
#include "layout/contents/Conditions.h"
#include "layout/contents/ConnectorRep.h"
#include "layout/contents/LineBreaking.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RecordReps.h"
#include "layout/contents/RenderContents.h"
#include "layout/template/RenderSettings.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "platform/Clock.h"
#include "settings/Language.h"

#include <algorithm>
#include <deque>

namespace tuvo {

namespace {

constexpr int kTextAncestorsTitle = 10000; // "Ancestors of", then 10001 after the name
constexpr int kTextEntryCap = 31140;
constexpr double kIndentStep = 10;
constexpr double kColumnGap = 2;
constexpr double kSlotGap = 0.5;

// The caller owns the new box until replist.Add takes it; a box dropped before that is freed with
// its pointer.
std::unique_ptr<TIndiRep> personBox(TIndividual* person, TRenderContents& block, TGraphList& list)
{
    return std::unique_ptr<TIndiRep>(person->createRep(&block, &list, &list.replist, nullptr));
}

// The slotindex of one column: 2^(column - 1) of them, the gaps between them at most half the
// height, so that deep pages keep slotindex of positive height.
struct Column {
    double x = 0;
    double slot = 0;
    double gap = 0;
    // The greatest height of a box in this column. It equals slot until LayoutPage lowers it for
    // the indented columns.
    double boxlimit = 0;
};

// Column 3 with height 100 has 4 slots, a gap of 0.5 and slots of (100 - 1.5) / 4 = 24.625. Column
// 10 with height 200 has 512 slots; there the gap shrinks to 200 / 1024, about 0.195, and each
// slot keeps about as much. The column must be at least 1, as it sets the shift.
Column columnSlots(int column, double height)
{
    const double count = double(std::uint64_t(1) << (column - 1));
    Column c;
    c.gap = std::min(kSlotGap, height / (2 * count));
    c.slot = (height - (count - 1) * c.gap) / count;
    c.boxlimit = c.slot;
    return c;
}

// Reads posy and dy, so the box must be measured and placed before. Hotspots that are neither top
// nor bottom count as half the height.
double hotspotY(const TRep& rep, TConnectorHotspot hotspot, double offset)
{
    switch (hotspot) {
    case chTopLeft:
    case chTopCenter:
    case chTopRight:
        return rep.posy + offset;
    case chBottomLeft:
    case chBottomCenter:
    case chBottomRight:
        return rep.posy + rep.dy + offset;
    default:
        return rep.posy + rep.dy / 2 + offset;
    }
}

} // namespace

// With a result of 1 a page holds its start person alone: BuildPage then runs no round and queues
// no further page.
int TAncPage::GenerationsPerPage() const
{
    return std::clamp(int(rendersettings->GenerationLimitPerPage), 1, kMaxGenerationsPerPage);
}

bool TAncPage::FrameActive(const TRep& rep) const
{
    const TRenderFrame* frame = rep.contents ? Frame(*rep.contents, &rep) : nullptr;
    return frame && frame->active();
}

// ---- building

TAncPage::~TAncPage()
{
    // The boxes belong to the base class and still stand here, so the lines can leave them as in
    // Throw.
    lines.Clear();
}

void TAncPage::Throw()
{
    // The lines go first: they leave the boxes they join.
    lines.Clear();
    // These three hold list positions or bare pointers to boxes, so they must not outlive the
    // boxes that the base class throws next.
    pages.clear();
    slotindex.clear();
    expanded.clear();
    TGraphList::Throw();
}

void TAncPage::Build()
{
    StartBuild();
    BuildCondition();
    optionalfields = {ofGeneration, ofKekule};
    const TRenderSettings& layout = *rendersettings;
    // With 5 generations a page, the first 3 are indented and 2 more columns follow; with 1 or 2 a
    // page, the result stays 1. Family frames give each generation a column of its own.
    FNumInterleaved = layout.CreateFamilyFrames ? 1 : std::max(1, GenerationsPerPage() - 2);
    if (startindi) {
        std::deque<std::unique_ptr<TIndiRep>> queue;
        auto first = personBox(startindi, rendersettings->IndiContents(), *this);
        first->kekule_nr = startkekule;
        first->generation = 0;
        // Entered before any ancestor is looked up: should the tree lead back to this person, the
        // box found there points here and the search ends instead of going round.
        expanded.emplace(startindi, first.get());
        queue.push_back(std::move(first));
        bool capped = false;
        while (!queue.empty()) {
            std::unique_ptr<TIndiRep> start = std::move(queue.front());
            queue.pop_front();
            const int page = int(pages.size()) + 1;
            start->page = page;
            // The start fills the single slot of column 1, whatever slot the same person had on
            // the page before.
            slotindex.insert(start.get(), 0);
            const int startindex = replist.Count();
            const int firstline = lines.Count();
            replist.Add(std::move(start));
            // BuildPage stands left of the ||, so that it still runs for the queued starts once
            // the cap has been met.
            capped = BuildPage(page, startindex, queue) || capped;
            pages.push_back({startindex, replist.Count(), firstline, lines.Count()});
        }
        if (capped)
            host().message(getLNG(kTextEntryCap).arg(entrycap));
    }
    EndBuild();
}

// Round k fills column k + 1 with the parents of the boxes kept in round k - 1. The rounds end at
// the page's last column, at the ancestor limit or when no line goes on. With a start in
// generation 0, 4 generations a page and a limit of 2, rounds 1 and 2 run and round 3 does not.
bool TAncPage::BuildPage(int page, int startindex, std::deque<std::unique_ptr<TIndiRep>>& queue)
{
    TRenderSettings& layout = *rendersettings;
    const int perpage = GenerationsPerPage();
    auto* start = static_cast<TIndiRep*>(replist.GetItem(startindex));
    const std::int32_t g0 = start->generation;
    bool capped = false;
    std::vector<TIndiRep*> children{start};
    for (int k = 1; !children.empty() && k < perpage && g0 + k - 1 < layout.GenerationLimitAncestors; ++k) {
        TRep* header = nullptr;
        if (layout.CreateGenerationHeaders) {
            auto sub = std::make_unique<TSubHeaderRep>(0, QString::number(g0 + k),
                                                       &layout.SubHeaderContents(), this, &replist);
            sub->generation = g0 + k;
            sub->page = page;
            header = replist.Add(std::move(sub));
        }
        const bool lastcolumn = k == perpage - 1;
        TRenderContents& block = lastcolumn ? layout.IndiContents2() : layout.IndiContents();
        std::vector<TIndiRep*> parents;
        for (TIndiRep* child : children) {
            TIndiRep* parentbox[2] = {nullptr, nullptr};
            for (int side = 0; side < 2; ++side) {
                TIndividual* person = side == 0 ? child->indi->father() : child->indi->mother();
                if (!person)
                    continue;
                // Queued starts count too, since each enters replist later. Headers and
                // partnership boxes are in replist and so use up the cap as well.
                if (replist.Count() + int(queue.size()) >= entrycap) {
                    capped = true;
                    continue;
                }
                auto box = personBox(person, block, *this);
                box->page = page;
                box->generation = child->generation + 1;
                // Child 5 gives father 10 and mother 11. Without a positive number, or with one
                // above kKekuleMax, the child passes nothing on and the parent's box keeps the
                // number it was made with.
                if (child->kekule_nr > 0 && child->kekule_nr <= kKekuleMax)
                    box->kekule_nr = 2 * child->kekule_nr + side;
                // Tested after page, generation and number are set. A box that fails is freed, and
                // the line ends here: the ancestors behind it are not looked up.
                if (!CheckCondition(box.get()))
                    continue;
                // The parents take the two slots that halve the child's: slot 2 in column 3 leads
                // to slots 4 and 5 in column 4. The father is thus always above the mother, and a
                // missing parent leaves its slot empty.
                slotindex.insert(box.get(), 2 * slotindex.value(child) + std::uint32_t(side));
                auto* placed = static_cast<TIndiRep*>(replist.Add(std::move(box)));
                (side == 0 ? child->father : child->mother) = placed;
                // Set before the check for earlier boxes, so that a box which only points
                // elsewhere is still joined to its child.
                parentbox[side] = placed;
                // An ancestor reached along another line before (cousins married) keeps
                // its slot, but its ancestors are shown only where it was met first: this
                // box points there.
                if (const auto first = expanded.find(person); first != expanded.end()) {
                    placed->point_to = first->second;
                    continue;
                }
                expanded.emplace(person, placed);
                parents.push_back(placed);
                // The line goes on from this ancestor on a page of its own.
                if (lastcolumn && (person->father() || person->mother())
                    && g0 + k < layout.GenerationLimitAncestors) {
                    // The person gets a second box, the first of a later page, and the two point
                    // to each other. The entry in expanded moves to the new box, because that is
                    // where the ancestors will stand. Its page number is set when it leaves the
                    // queue.
                    auto again = personBox(person, layout.IndiContents(), *this);
                    again->kekule_nr = placed->kekule_nr;
                    again->generation = placed->generation;
                    again->point_to = placed;
                    placed->point_to = again.get();
                    expanded[person] = again.get();
                    queue.push_back(std::move(again));
                }
            }
            // Waits for both sides, since a partnership box needs both parents.
            ConnectParents(page, *child, parentbox[0], parentbox[1], k);
        }
        children = std::move(parents);
        // No line going on does not mean an empty generation: boxes that point elsewhere may
        // follow the header. It is taken out only when it is still the last entry.
        if (children.empty() && header && replist.GetItem(replist.Count() - 1) == header)
            replist.Extract(header);
    }
    return capped;
}

void TAncPage::ConnectParents(int page, TIndiRep& child, TIndiRep* father, TIndiRep* mother, int k)
{
    TRenderSettings& layout = *rendersettings;
    TRenderConnector* style = &layout.ConnectorStyle;
    // Puts the line into lines rather than replist, so the box ranges in pages stay free of lines.
    auto line = [&](auto&&... args) {
        auto connector = std::make_unique<TConnectorRep>(style, args...);
        connector->parentoutput = this;
        connector->parentlist = &lines;
        lines.Add(std::move(connector));
    };
    // With just one parent there is no partnership box, and the plain lines below are used even
    // under family frames.
    if (layout.CreateFamilyFrames && father && mother) {
        TFamily* family =
            child.indi->ChildOfFamilies.count() > 0 ? child.indi->ChildOfFamilies.Items(0) : nullptr;
        auto box = std::make_unique<TFamRep>(family, father, mother, &layout.MarriageContents(), this,
                                             &replist, nullptr);
        // The parents' generation puts this box in their column, between the two.
        box->generation = child.generation + 1;
        box->page = page;
        TRep* fambox = replist.Add(std::move(box));
        // Framed boxes all have the full column width, so their centres line up. Without frames
        // the widths follow the text, and the lines keep 5 from the left edges, which the three
        // boxes share.
        if (FrameActive(*father) && FrameActive(*mother) && FrameActive(*fambox)) {
            line(father, chBottomCenter, fambox, chTopCenter, ltHusbandFamily);
            line(mother, chTopCenter, fambox, chBottomCenter, ltWifeFamily);
        } else {
            line(father, chBottomLeft, 5.0, 0.0, fambox, chTopLeft, 5.0, 0.0, ltHusbandFamily);
            line(mother, chTopLeft, 5.0, 0.0, fambox, chBottomLeft, 5.0, 0.0, ltWifeFamily);
        }
        line(fambox, chMidLeft, &child, chMidRight, ltFamilyChild);
        return;
    }
    // The child stands in column k. From the last indented column on, its parents stand wholly to
    // the right, and the line can meet the middle of its frame. Further left they are only a small
    // indent away, so the line meets the child near its left edge.
    if (k >= FNumInterleaved && FrameActive(child)) {
        if (father)
            line(father, chMidLeft, &child, chTopCenter, ltFatherChild);
        if (mother)
            line(mother, chMidLeft, &child, chBottomCenter, ltMotherChild);
    } else {
        if (father)
            line(father, chMidLeft, 0.0, 0.0, &child, chTopLeft, 5.0, 0.0, ltFatherChild);
        if (mother)
            line(mother, chMidLeft, 0.0, 0.0, &child, chBottomLeft, 5.0, 0.0, ltMotherChild);
    }
}

// ---- laying out

void TAncPage::ThrowDisplayLists()
{
    TGraphList::ThrowDisplayLists();
    // Every box keeps the page the build gave it.
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (int i = pages[p].first; i < pages[p].end; ++i)
            replist.GetItem(i)->page = int(p) + 1;
}

void TAncPage::PreparePage(int page)
{
    if (numpages >= 0 || preparedpages >= page)
        return;
    const qint64 started = clock().now().toMSecsSinceEpoch();
    if (preparedpages == 0)
        TakePaper();
    width = paperwidth;
    height = paperheight;
    // A report without boxes still gets one page, with header and footer.
    const int last = std::max(1, int(pages.size()));
    while (preparedpages < page && numpages < 0) {
        LayoutPage(preparedpages + 1);
        ++preparedpages;
        if (preparedpages >= last)
            PaginationDone(preparedpages, page);
    }
    time_layouter = clock().now().toMSecsSinceEpoch() - started;
    time_balancer = time_router = 0;
}

// A maxheight of 0 means no limit, as for the generation headers. Framed boxes take the whole
// width, others only what their text needs.
void TAncPage::MeasureBox(TRep& rep, double maxwidth, double maxheight)
{
    const double dpmm = measurecanvas ? measurecanvas->dpmm() : TMeasureCanvas::kMeasuringDpi / 25.4;
    // What does not fit the slot is cut, not carried to a continuation.
    TRepOwnerList* list = rep.parentlist;
    // Detached for the measuring only: a continuation added to replist would shift the index
    // ranges in pages.
    rep.parentlist = nullptr;
    double dx = 0, dy = 0;
    Calc(*rep.contents, measurecanvas, dpmm, dpmm, rep, true, maxwidth, maxheight, dx, dy);
    delete rep.overflow;
    rep.parentlist = list;
    rep.dx = FrameActive(rep) ? maxwidth : std::min(dx, maxwidth);
    rep.dy = maxheight > 0 ? std::min(dy, maxheight) : dy;
}

// The order matters: headers fix where the slots begin, persons go into the slots, partnership
// boxes go between placed partners, and lines come last because they read both ends.
void TAncPage::LayoutPage(int page)
{
    TRenderSettings& layout = *rendersettings;
    const TRenderFrame& bg = layout.BackgroundContents().basicframe;
    double headerdy = 0, footerdy = 0;
    CreateHeaderAndFooter(page, headerdy, footerdy);
    if (std::size_t(page) > pages.size())
        return;
    const PageRange range = pages[std::size_t(page) - 1];

    // Columns: the first FNumInterleaved generations indented as an outline, the others
    // side by side up to the right edge of the printable width.
    const int perpage = GenerationsPerPage();
    const int interleaved = std::clamp(int(FNumInterleaved), 1, perpage);
    const double left = bg.FPaddingLeft + layout.LeftMargin;
    const double topy = layout.TopMargin + headerdy + bg.FPaddingTop;
    const double bottom = paperheight - layout.BottomMargin - footerdy - bg.FPaddingBottom;
    const double w = std::max(1.0, printwidth - bg.FPaddingLeft - bg.FPaddingRight);
    // All indents together take at most half the width: with w = 100 and 8 indented generations,
    // each step is 50 / 7, about 7.1.
    const double indent = interleaved > 1 ? std::min(kIndentStep, w / 2 / (interleaved - 1)) : 0;
    // The indented generations share one column. With w = 180, 5 generations and 3 indented by 10,
    // the width is (180 - 20) / 3 - 2, about 51.3; columns 4 and 5 then start at about 73.3 and
    // 126.7.
    const double columnwidth =
        perpage > 1
            ? std::max(1.0, (w - (interleaved - 1) * indent) / (perpage - interleaved + 1) - kColumnGap)
            : w;
    auto columnX = [&](int q) {
        return q <= interleaved ? (q - 1) * indent
                                : (columnwidth + kColumnGap) * (q - interleaved) + (interleaved - 1) * indent;
    };

    auto* start = static_cast<TIndiRep*>(replist.GetItem(range.first));
    const std::int32_t g1 = start->generation;
    auto columnOf = [&](std::int32_t generation) { return std::clamp(generation - g1 + 1, 1, perpage); };

    // Generation headers, from the last: those over the indented generations stack down.
    double stacked = 0, tallest = 0;
    for (int i = range.end - 1; i >= range.first; --i) {
        auto* header = dynamic_cast<TSubHeaderRep*>(replist.GetItem(i));
        if (!header)
            continue;
        const int column = columnOf(header->generation);
        MeasureBox(*header, columnwidth, 0);
        header->dx = columnwidth;
        header->posx = left + columnX(column);
        if (column <= interleaved) {
            header->posy = topy + stacked;
            stacked += header->dy;
        } else {
            header->posy = topy;
            tallest = std::max(tallest, header->dy);
        }
        header->page = page;
    }
    // The stack and the row of headers both start at topy, so the taller of the two decides where
    // the boxes begin.
    const double headers = std::max(stacked, tallest);
    const double firsty = topy + headers + kSlotGap;
    const double slotarea = std::max(1.0, bottom - firsty);

    // Index 0 is unused. The entry after the last column is needed for its slot height, which the
    // next loop reads when all columns are indented.
    std::vector<Column> columns(std::size_t(perpage) + 2);
    for (int q = 1; q <= perpage + 1; ++q) {
        columns[std::size_t(q)] = columnSlots(q, slotarea);
        columns[std::size_t(q)].x = left + columnX(std::min(q, perpage));
    }
    // Indented boxes overlap sideways, so their heights must not meet. With 3 indented columns the
    // 7 slot centres lie about an eighth of the area apart, which is just over a slot of column 4.
    for (int q = 1; q <= interleaved; ++q)
        columns[std::size_t(q)].boxlimit = columns[std::size_t(interleaved) + 1].slot;

    for (int i = range.first; i < range.end; ++i) {
        auto* box = dynamic_cast<TIndiRep*>(replist.GetItem(i));
        if (!box)
            continue;
        const Column& column = columns[std::size_t(columnOf(box->generation))];
        MeasureBox(*box, columnwidth, column.boxlimit);
        box->posx = column.x;
        // Centres the box in its slot: for index 3, slot 24.625, gap 0.5 and a box 10 high, this
        // is firsty + 75.375 + 7.3125.
        box->posy = firsty + slotindex.value(box) * (column.slot + column.gap) + (column.slot - box->dy) / 2;
        box->page = page;
    }
    for (int i = range.first; i < range.end; ++i) {
        auto* family = dynamic_cast<TFamRep*>(replist.GetItem(i));
        if (!family || !family->husb || !family->wife)
            continue;
        const Column& column = columns[std::size_t(columnOf(family->generation))];
        MeasureBox(*family, columnwidth, column.boxlimit);
        family->posx = family->husb->posx;
        // Centres the box between the partners' middles: with middles at 40 and 80 and a height of
        // 10, it starts at 55.
        family->posy = ((family->husb->posy + family->husb->dy / 2)
                        + (family->wife->posy + family->wife->dy / 2) - family->dy)
                       / 2;
        family->page = page;
    }
    int crosslinks = 0;
    for (int i = range.firstline; i < range.endline; ++i) {
        auto* line = static_cast<TConnectorRep*>(lines.GetItem(i));
        // No router hints the lines of a page: a style that follows hints turns at the
        // height of each end.
        line->hinty = hotspotY(*line->rep1, line->hotspot1, line->yoff1);
        line->hinty2 = hotspotY(*line->rep2, line->hotspot2, line->yoff2);
        CheckCrosslinks(*line, crosslinks);
        Calc(*line->style, *line);
        line->page = page;
    }
}

// ---- drawing

void TAncPage::AddPageBody(int page, std::vector<TRep*>& entries) const
{
    // Page 1 of an empty report has no range, so nothing is added for it.
    if (page < 1 || std::size_t(page) > pages.size())
        return;
    const PageRange range = pages[std::size_t(page) - 1];
    auto add = [&](TRep* rep) {
        if (DrawnOn(rep, page))
            entries.push_back(rep);
    };
    if (range.first < range.end)
        add(replist.GetItem(range.first));
    // The lines made last lie under those made before them.
    for (int i = range.endline - 1; i >= range.firstline; --i)
        add(lines.GetItem(i));
    for (int i = range.first + 1; i < range.end; ++i)
        add(replist.GetItem(i));
}

std::unique_ptr<TBookmark> TAncPage::CreateBookmark()
{
    return StartPersonBookmark(*this);
}

QString TAncPage::caption(int) const
{
    return TitleWithName(kTextAncestorsTitle, startindi);
}

std::vector<TRenderContents*> TAncPage::UsedContentsList()
{
    std::vector<TRenderContents*> used = TGraphList::UsedContentsList();
    TRenderSettings& layout = *rendersettings;
    // Must name each block that BuildPage and ConnectParents give to a box; a new kind of box
    // needs its block here too.
    used.insert(used.end(), {&layout.IndiContents(), &layout.IndiContents2(), &layout.SubHeaderContents(),
                             &layout.MarriageContents()});
    return used;
}

} // namespace tuvo
