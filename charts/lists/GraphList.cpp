#include "charts/lists/GraphList.h"

#include "charts/output/Bookmarks.h"
#include "charts/output/EngineHost.h"
#include "layout/contents/Conditions.h"
#include "layout/contents/ConnectorDrawing.h"
#include "layout/contents/ConnectorRep.h"
#include "layout/contents/LineBreaking.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RecordReps.h"
#include "layout/contents/RenderContents.h"
#include "layout/export/ConnectorExport.h"
#include "layout/export/ContentsExport.h"
#include "layout/export/ShadowsAhead.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/CSS.h"
#include "layout/template/RenderSettings.h"
#include "model/NameTexts.h"
#include "platform/Clock.h"

#include <QIODevice>
#include <QScopeGuard>

#include <cmath>

namespace tuvo {

namespace {

constexpr double kListPaperWidth = 210;
constexpr double kListPaperHeight = 297;

TRenderContents& subHeaderBlock(TRenderSettings& layout, int number)
{
    switch (number) {
    case 2:
        return layout.SubHeaderContents2();
    case 3:
        return layout.SubHeaderContents3();
    case 4:
        return layout.SubHeaderContents4();
    default:
        return layout.SubHeaderContents();
    }
}

// A sort or subheader value: a formula in double quotes ("=...") evaluated, else the field.
QString keyValue(const TRep& rep, const QString& infostr)
{
    if (infostr.size() >= 3 && infostr.startsWith(QLatin1String("\"=")) && infostr.endsWith(QLatin1Char('"')))
        return TGraphOutput::Evaluate(&rep, infostr.mid(2, infostr.size() - 3));
    return rep.GetInfo(infostr);
}

QString trimmedRight(QString value)
{
    qsizetype end = value.size();
    while (end > 0 && value[end - 1].isSpace())
        --end;
    value.truncate(end);
    return value;
}

const TRenderFrame& basicFrame(const TRenderContents& block)
{
    return block.basicframe;
}

} // namespace

// ---- the order

// Here rather than with the rest of the order, which knows nothing of layouts and is also
// compiled on its own with the standard library's checked containers.
TListOrder::TListOrder(const TSortList& list)
{
    for (const auto& entry : list.items)
        keys.push_back({entry->nullhandling, entry->ascending});
}

// ---- the emitter

TListEmitter::TListEmitter(TGraphList& list_) : list(list_)
{
    const TSortList& keys = list.rendersettings->SortList;
    lastSubHeader.assign(std::size_t(keys.Count()), QString());
    hasSubHeader.assign(std::size_t(keys.Count()), false);
}

void TListEmitter::AddRecord(std::unique_ptr<TRep> rep)
{
    ++count;
    TRenderSettings& layout = *list.rendersettings;
    for (int k = 0; k < layout.SortList.Count(); ++k) {
        const TSortEntry& key = *layout.SortList.GetItem(k);
        if (!key.createsubheader)
            continue;
        const QString value = keyValue(*rep, key.infostr).trimmed();
        // The first entry always opens its subheader, even under an empty value.
        // The order puts values that differ only in case together, under one subheader.
        if (hasSubHeader[std::size_t(k)]
            && QString::compare(value, lastSubHeader[std::size_t(k)], Qt::CaseInsensitive) == 0)
            continue;
        hasSubHeader[std::size_t(k)] = true;
        lastSubHeader[std::size_t(k)] = value;
        list.replist.Add(std::make_unique<TSubHeaderRep>(0, value, &subHeaderBlock(layout, key.subheadernum),
                                                         &list, &list.replist));
    }
    if (auto* indi = dynamic_cast<TIndiRep*>(rep.get()))
        indi->indi_nr = QString::number(count);
    else if (auto* location = dynamic_cast<TLocationRep*>(rep.get()))
        location->locno = count;
    else if (auto* family = dynamic_cast<TFamRep*>(rep.get()))
        family->famno = count;
    rep->parentlist = &list.replist;
    list.replist.Add(std::move(rep));
}

void TListEmitter::InsertRecord(std::unique_ptr<TRep> rep)
{
    rep->parentlist = &list.replist;
    list.replist.Insert(insertPoint++, std::move(rep));
}

// ---- the list

TGraphList::TGraphList()
{
    hasRTF = true;
}

TGraphList::~TGraphList()
{
    Throw();
}

void TGraphList::StartBuild()
{
    Throw();
    genmax = 0;
    m_buildStopped = false;
    rendersettings->SortList.ClearTemp();
}

bool TGraphList::buildGoesOn(std::size_t done, std::size_t total, int from, int to)
{
    // A step is an entry: told every thousand, a long list moves the bar several times a
    // second and the window answers the Cancel button.
    constexpr std::size_t kStepsBetween = 1000;
    if (m_buildStopped)
        return false;
    if (done % kStepsBetween != 0 || total < kStepsBetween)
        return true;
    EngineHost& engine = host();
    engine.progress(from + int(std::int64_t(to - from) * std::int64_t(done) / std::int64_t(total)));
    m_buildStopped = !engine.yield();
    return !m_buildStopped;
}

void TGraphList::EndBuild()
{
    for (int i = 0; i < replist.Count(); ++i) {
        TRep* rep = replist.GetItem(i);
        rep->parentlist = &replist;
        if (const auto* indi = dynamic_cast<const TIndiRep*>(rep))
            if (indi->indi && indexed.insert(indi->indi).second)
                indexlist.push_back(indi->indi);
    }
    preparedpages = 0;
    numpages = -1;
    currentpage = 0;
}

void TGraphList::Throw()
{
    replist.Clear();
    indexlist.clear();
    indexed.clear();
    buildplaces.clear();
    currentpage = 0;
    pagesubheaders.clear();
    pagefurniture.clear();
    pagestart.clear();
    carriedsubheader = nullptr;
}

bool TGraphList::IsFurniture(const TRep* rep) const
{
    // Only the page furniture draws with these blocks; comparing them is cheaper than
    // asking for the class of every entry.
    const TRenderContents* block = rep->contents;
    const TRenderSettings& layout = *rendersettings;
    return block && (block == &layout.Area(5) || block == &layout.Area(10) || block == &layout.Area(0));
}

void TGraphList::SetBuildPlace(TRep* rep, double x, double width)
{
    rep->posx = x;
    rep->dx = width;
    buildplaces.insert(rep, {x, width});
}

void TGraphList::ThrowDisplayLists()
{
    for (int i = replist.Count() - 1; i >= 0; --i) {
        TRep* rep = replist.GetItem(i);
        if (IsFurniture(rep) || rep->IsOverflow()) {
            replist.Extract(rep);
            continue;
        }
        rep->ThrowDisplayList();
        const auto place = buildplaces.value(rep, {-1.0, -1.0});
        rep->posx = place.first;
        rep->dx = place.second;
        rep->posy = -1;
        rep->dy = -1;
        rep->page = -1;
    }
    preparedpages = 0;
    numpages = -1;
    relayout = false;
    currentpage = 0;
    pagesubheaders.clear();
    pagefurniture.clear();
    pagestart.clear();
    carriedsubheader = nullptr;
}

std::vector<TRenderContents*> TGraphList::UsedContentsList()
{
    TRenderSettings& layout = *rendersettings;
    return {&layout.HeaderContents(), &layout.FooterContents(), &layout.BackgroundContents()};
}

QStringList TGraphList::SortValues(const TSortList& sortlist, const TRep& rep) const
{
    QStringList values;
    for (const auto& key : sortlist.items)
        values << NameToPlain(trimmedRight(keyValue(rep, key->infostr)));
    return values;
}

// ---- pagination

void TGraphList::CreateHeaderAndFooter(int page, double& hdy, double& fdy)
{
    TRenderSettings& layout = *rendersettings;
    const double dpmm = measurecanvas ? measurecanvas->dpmm() : TMeasureCanvas::kMeasuringDpi / 25.4;
    auto furniture = [&](TRenderContents& block) {
        auto rep = std::make_unique<TOutputRep>(this, &replist, &block);
        rep->page = page;
        double dx = 0, dy = 0;
        Calc(block, measurecanvas, dpmm, dpmm, *rep, false, printwidth, 0, dx, dy, printwidth);
        rep->posx = layout.LeftMargin;
        return rep;
    };
    auto header = furniture(layout.HeaderContents());
    header->posy = layout.TopMargin;
    hdy = header->dy;
    if (pagefurniture.size() <= std::size_t(page))
        pagefurniture.resize(std::size_t(page) + 1);
    pagefurniture[std::size_t(page)] = {header.get()};
    replist.Add(std::move(header));
    auto footer = furniture(layout.FooterContents());
    fdy = footer->dy;
    footer->posy = paperheight - layout.BottomMargin - fdy;
    pagefurniture[std::size_t(page)].push_back(footer.get());
    replist.Add(std::move(footer));
    auto background = furniture(layout.BackgroundContents());
    background->posy = layout.TopMargin + hdy;
    background->dy = paperheight - layout.TopMargin - layout.BottomMargin - hdy - fdy;
    // Laid out again at its full height when drawn. It is drawn before the page's other
    // entries wherever it stands in the list.
    tuvo::ThrowDisplayList(*background);
    pagefurniture[std::size_t(page)].push_back(background.get());
    replist.Add(std::move(background));
}

bool TGraphList::PageSubHeaders(int page, const TRep*& first, const TRep*& last) const
{
    first = last = nullptr;
    if (page >= 1 && std::size_t(page) < pagesubheaders.size()) {
        first = pagesubheaders[std::size_t(page)].first;
        last = pagesubheaders[std::size_t(page)].second;
    }
    return true;
}

void TGraphList::RefreshFurniture(int page)
{
    // The entries of the page lie together just before the next one to place.
    int end = std::min(nextentry, replist.Count());
    while (end > 0 && IsFurniture(replist.GetItem(end - 1)))
        --end;
    int start = end;
    while (start > 0) {
        const TRep* rep = replist.GetItem(start - 1);
        if (IsFurniture(rep) || rep->page < page)
            break;
        --start;
    }
    const TRep* first = nullptr;
    const TRep* last = nullptr;
    for (int i = start; i < end; ++i) {
        const TRep* rep = replist.GetItem(i);
        if (rep->page != page)
            break;
        if (!dynamic_cast<const TSubHeaderRep*>(rep)) {
            // A page that begins with entries stands under the subheader carried over.
            if (!first)
                first = carriedsubheader;
            continue;
        }
        if (!first)
            first = rep;
        else
            last = rep;
        carriedsubheader = rep;
    }
    if (pagesubheaders.size() <= std::size_t(page))
        pagesubheaders.resize(std::size_t(page) + 1);
    pagesubheaders[std::size_t(page)] = {first, last};

    // Header and footer were laid out when the page began; what they show of the page's
    // subheaders and of the page count is only known now. Their size stays.
    if (std::size_t(page) < pagefurniture.size())
        for (TRep* rep : pagefurniture[std::size_t(page)])
            tuvo::ThrowDisplayList(*rep);
}

bool TGraphList::FurnitureKeepsItsSize()
{
    const double dpmm = measurecanvas ? measurecanvas->dpmm() : TMeasureCanvas::kMeasuringDpi / 25.4;
    // Measured as when its page began: none of the page's own subheaders known yet.
    const std::vector<std::pair<const TRep*, const TRep*>> known = pagesubheaders;
    bool same = true;
    for (std::size_t page = 1; page < pagefurniture.size() && same; ++page) {
        if (page < pagesubheaders.size())
            pagesubheaders[page] = {nullptr, nullptr};
        for (const TRep* rep : pagefurniture[page]) {
            // The background takes the height the header and footer leave.
            if (rep->contents == &rendersettings->BackgroundContents())
                continue;
            TOutputRep probe(this, nullptr, rep->contents);
            probe.page = int(page);
            double dx = 0, dy = 0;
            Calc(*rep->contents, measurecanvas, dpmm, dpmm, probe, false, printwidth, 0, dx, dy, printwidth);
            if (probe.dy != rep->dy) {
                same = false;
                break;
            }
        }
        if (page < pagesubheaders.size())
            pagesubheaders[page] = known[page];
    }
    // Measuring asked for nothing to be laid out again: the count is known.
    relayout = false;
    return same;
}

void TGraphList::TakePaper()
{
    const TRenderSettings& layout = *rendersettings;
    // Layout files keep no paper: without one from the layout or the caller, A4 upright.
    if (!book && layout.PaperWidth > 0 && layout.PaperHeight > 0) {
        paperwidth = layout.PaperWidth;
        paperheight = layout.PaperHeight;
        printwidth = layout.PrintWidth;
    } else if (paperwidth <= 0 || paperheight <= 0) {
        paperwidth = kListPaperWidth;
        paperheight = kListPaperHeight;
        printwidth = 0;
    }
    if (printwidth <= 0)
        printwidth = std::max(0.0, paperwidth - layout.LeftMargin - layout.RightMargin);
}

void TGraphList::PaginationDone(int pagecount, int page, bool onlyfurnitureaskedcount)
{
    EndPagination(pagecount);
    // Page fields that showed the unknown page count are laid out once more with it; a book
    // does that for its sections once it knows its own count. When only the furniture showed
    // it, and it keeps its size with the count, a second layout would put every entry where it
    // stands: the furniture, which is laid out anew when drawn, is all that changes.
    if (relayout && !book) {
        relayout = false;
        if (!onlyfurnitureaskedcount || !FurnitureKeepsItsSize()) {
            StartPagination();
            PreparePage(page);
        }
        relayout = false;
    }
}

void TGraphList::PreparePage(int page)
{
    if (numpages >= 0 || preparedpages >= page)
        return;
    const qint64 started = clock().now().toMSecsSinceEpoch();
    TRenderSettings& layout = *rendersettings;
    const TRenderFrame& bg = basicFrame(layout.BackgroundContents());
    const double dpmm = measurecanvas ? measurecanvas->dpmm() : TMeasureCanvas::kMeasuringDpi / 25.4;
    const bool fromfirstpage = currentpage == 0;
    if (fromfirstpage) {
        TakePaper();
        currentpage = 1;
        pagehasentry = false;
        entryaskedpagecount = false;
        CreateHeaderAndFooter(1, headerdy, footerdy);
        rowy = layout.TopMargin + headerdy + bg.FPaddingTop;
        nextentry = 0;
        pagestart.assign(2, 0);
        lastx = lasty = 1e100;
    }
    width = paperwidth;
    height = paperheight;
    const double maxheight = paperheight - layout.TopMargin - layout.BottomMargin - headerdy - footerdy
                             - bg.FPaddingTop - bg.FPaddingBottom;
    const double usablewidth = printwidth - bg.FPaddingLeft - bg.FPaddingRight;
    while (nextentry < replist.Count() && currentpage <= page) {
        TRep* rep = replist.GetItem(nextentry);
        if (IsFurniture(rep) || !rep->contents) {
            ++nextentry;
            continue;
        }
        if (rep->posx < 0)
            rep->posx = 0;
        // Calculation forgets the geometry; the offset the build chose counts.
        const double x = rep->posx;
        const double w = rep->dx > 0 ? rep->dx : usablewidth - x;
        double mdx = 0, mdy = 0;
        const bool furnitureaskedpagecount = relayout;
        relayout = false;
        Calc(*rep->contents, measurecanvas, dpmm, dpmm, *rep, true, w, maxheight, mdx, mdy, w);
        // A first line taller than the body cannot be split: the entry keeps all of itself
        // rather than handing everything on to a continuation without end.
        if (rep->overflow && (!rep->displaylist || rep->displaylist->Count() == 0)) {
            rep->ThrowDisplayList();
            Calc(*rep->contents, measurecanvas, dpmm, dpmm, *rep, true, w, 0, mdx, mdy, w);
        }
        entryaskedpagecount = entryaskedpagecount || relayout;
        relayout = relayout || furnitureaskedpagecount;
        rep->dx = w;
        rep->posx = bg.FPaddingLeft + layout.LeftMargin + x;
        const bool samerow = rep->posx >= lastx;
        rep->posy = samerow ? lasty : rowy;
        rep->page = currentpage;
        const TRenderFrame* frame = Frame(*rep->contents, rep->RecordRep());
        const double bottom = paperheight - layout.BottomMargin - footerdy - bg.FPaddingBottom;
        const bool breakbefore = frame && frame->pagebreakbefore == pbbAlways && !rep->IsOverflow();
        // A tiny tolerance: an entry that fits exactly must not move for rounding.
        if ((pagehasentry && rep->posy + rep->dy > bottom + 1e-9) || (breakbefore && pagehasentry)) {
            ++currentpage;
            const double oldy = rep->posy;
            CreateHeaderAndFooter(currentpage, headerdy, footerdy);
            rowy = layout.TopMargin + headerdy + bg.FPaddingTop;
            int first = nextentry;
            for (int j = nextentry - 1; j >= 0; --j) {
                TRep* before = replist.GetItem(j);
                if (IsFurniture(before) || before->page != currentpage - 1 || before->posy != oldy)
                    break;
                before->posy = rowy;
                before->page = currentpage;
                first = j;
            }
            pagestart.push_back(first);
            rep->posy = rowy;
            rep->page = currentpage;
            RefreshFurniture(currentpage - 1);
        }
        pagehasentry = true;
        lasty = rep->posy;
        lastx = rep->posx + rep->dx;
        rowy = std::max(rowy, rep->posy + rep->dy);
        ++nextentry;
    }
    preparedpages = currentpage - 1;
    if (nextentry >= replist.Count()) {
        RefreshFurniture(currentpage);
        preparedpages = currentpage;
        // Pages laid out over several calls may have measured their entries against other
        // heights, so they are laid out again once the count is known.
        PaginationDone(currentpage, page, fromfirstpage && !entryaskedpagecount);
    }
    time_layouter = clock().now().toMSecsSinceEpoch() - started;
    time_balancer = time_router = 0;
}

// ---- drawing and writing

namespace {

QByteArray cssNumber(double value)
{
    // Locale-free: the file reads the same whatever the user's number format.
    return QByteArray::number(value, 'f', 2);
}

} // namespace

void TGraphList::PreparedUpTo(int page)
{
    if (numpages < 0 && preparedpages < page)
        PreparePage(page);
}

bool TGraphList::DrawnOn(const TRep* rep, int page)
{
    if (const auto* line = dynamic_cast<const TConnectorRep*>(rep))
        return line->page == page && line->style;
    return rep->page == page && rep->dx > -1 && rep->contents;
}

void TGraphList::AddPageBody(int page, std::vector<TRep*>& entries) const
{
    if (std::size_t(page) >= pagestart.size())
        return;
    const int end = std::size_t(page) + 1 < pagestart.size() ? pagestart[std::size_t(page) + 1] : nextentry;
    for (int i = pagestart[std::size_t(page)]; i < std::min(end, replist.Count()); ++i) {
        TRep* rep = replist.GetItem(i);
        if (DrawnOn(rep, page) && !IsFurniture(rep))
            entries.push_back(rep);
    }
}

std::vector<TRep*> TGraphList::PageEntries(int page) const
{
    std::vector<TRep*> entries;
    if (page < 1 || std::size_t(page) >= pagefurniture.size())
        return entries;
    // The background first, then the page's own entries, then header and footer.
    const std::vector<TRep*>& furniture = pagefurniture[std::size_t(page)];
    const TRenderContents* background = &rendersettings->Area(0);
    for (TRep* rep : furniture)
        if (rep->contents == background && DrawnOn(rep, page))
            entries.push_back(rep);
    AddPageBody(page, entries);
    for (TRep* rep : furniture)
        if (rep->contents != background && DrawnOn(rep, page))
            entries.push_back(rep);
    return entries;
}

void TGraphList::Render(double zoom, bool showselection, bool hideshadows)
{
    PreparedUpTo(destpage);
    if (!destcanvas)
        return;
    const TDevicePlace place{destHorzDpmm, destVertDpmm, zoom, offx, offy};
    for (TRep* rep : PageEntries(destpage)) {
        if (const auto* line = dynamic_cast<const TConnectorRep*>(rep))
            RenderConnector(*line->style, *destcanvas, measurecanvas, place, *line, showselection, false);
        else
            tuvo::Render(*destcanvas, measurecanvas, place, rep, true, showselection, hideshadows);
    }
}

void TGraphList::RenderSVG(QIODevice&) {}

void TGraphList::RenderPDF(TPrintPDF& pdf, const QStringList&)
{
    PreparedUpTo(destpage);
    const std::vector<TRep*> entries = PageEntries(destpage);
    // The page's shadows are made ahead of the writing.
    TShadowsAhead ahead(TShadowFormat::Pdf, measurecanvas, pdf.Compress,
                        [&pdf](const QByteArray& name) { return pdf.HasImage(QString::fromLatin1(name)); });
    std::vector<TRep*> boxes;
    for (TRep* rep : entries)
        if (!dynamic_cast<const TConnectorRep*>(rep))
            boxes.push_back(rep);
    ahead.expect(boxes, true);
    pdf.DrawingsAhead = [&ahead](const QString& name, QSize size) { return ahead.drawing(name, size); };
    const auto forget = qScopeGuard([&pdf] { pdf.DrawingsAhead = nullptr; });
    for (TRep* rep : entries) {
        if (const auto* line = dynamic_cast<const TConnectorRep*>(rep))
            RenderConnectorPDF(*line->style, pdf, *line);
        else
            tuvo::RenderPDF(pdf, *rep, measurecanvas, true, &ahead);
    }
}

void TGraphList::RenderHTML(QIODevice& out)
{
    PreparedUpTo(destpage);
    const int pages = std::max(1, int(numpages));
    EngineHost& engine = host();
    for (int page = 1; page <= pages; ++page) {
        engine.progress((page - 1) * 100 / pages);
        if (!engine.yield())
            return;
        // Each page is a block of its own size; the entries are placed within it.
        out.write("<div class=\"page\" style=\"position:relative;width:" + cssNumber(width)
                  + "mm;height:" + cssNumber(height) + "mm;page-break-after:always\">");
        // Lines have no HTML form: only boxes are written.
        for (TRep* rep : PageEntries(page))
            if (!dynamic_cast<const TConnectorRep*>(rep))
                tuvo::RenderHTML(out, *rep, measurecanvas);
        out.write("</div>");
    }
}

void TGraphList::RenderTXT(QIODevice& out)
{
    TRenderSettings& layout = *rendersettings;
    out.write("\xEF\xBB\xBF");
    TOutputRep header(this, nullptr, &layout.HeaderContents());
    tuvo::RenderTXT(out, header, layout.LeftMargin);
    for (int i = 0; i < replist.Count(); ++i) {
        const TRep* rep = replist.GetItem(i);
        if (rep->contents && !IsFurniture(rep))
            tuvo::RenderTXT(out, *rep, layout.LeftMargin);
    }
    TOutputRep footer(this, nullptr, &layout.FooterContents());
    tuvo::RenderTXT(out, footer, layout.LeftMargin);
}

void TGraphList::RenderRTF(QIODevice& out, const QStringList& fonts, const QStringList& colors)
{
    TRenderSettings& layout = *rendersettings;
    const TRenderFrame& bg = layout.BackgroundContents().basicframe;
    if (bg.line) {
        const QByteArray border =
            "\\brdrs\\brdrcf" + QByteArray::number(colors.indexOf(ColorToStr(bg.linecolor)) + 1) + "\\brdrw"
            + QByteArray::number(qRound(double(bg.linewidth) / 10 * 1440 / 25.4));
        auto twips = [](double mm) { return QByteArray::number(qRound(mm * 1440 / 25.4)); };
        out.write("\\pgbrdrt\\brsp" + twips(bg.FPaddingTop) + border);
        out.write("\\pgbrdrb\\brsp" + twips(bg.FPaddingBottom) + border);
        out.write("\\pgbrdrl\\brsp0" + border);
        out.write("\\pgbrdrr\\brsp0" + border);
    }
    const double right = printwidth - layout.RightMargin;
    TOutputRep header(this, nullptr, &layout.HeaderContents());
    out.write("{\\header \\pard\\plain {");
    tuvo::RenderRTF(out, fonts, colors, header, true, layout.LeftMargin, right, true, false);
    out.write("}}");
    TOutputRep footer(this, nullptr, &layout.FooterContents());
    out.write("{\\footer \\pard\\plain {");
    tuvo::RenderRTF(out, fonts, colors, footer, true, layout.LeftMargin, right, true, false);
    out.write("}}");
    const double left = layout.LeftMargin + bg.FPaddingLeft;
    double previousy = -1;
    for (int i = 0; i < replist.Count(); ++i) {
        const TRep* rep = replist.GetItem(i);
        if (rep->contents && !IsFurniture(rep)) {
            out.write("\\pard\\plain {");
            tuvo::RenderRTF(out, fonts, colors, *rep, true, layout.LeftMargin, right - bg.FPaddingRight,
                            rep->posx == left, rep->posy == previousy);
            out.write("}");
        }
        previousy = rep->posy;
    }
}

TRep* TGraphList::RepAt(int pg, double x, double y)
{
    TRep* furniture = nullptr;
    for (int i = 0; i < replist.Count(); ++i) {
        TRep* rep = replist.GetItem(i);
        if (rep->page != pg
            || !(rep->posx < x && x < rep->posx + rep->dx && rep->posy < y && y < rep->posy + rep->dy))
            continue;
        if (!IsFurniture(rep))
            return rep;
        furniture = rep;
    }
    return furniture;
}

void TGraphList::RepsIn(int pg, double ax, double ay, double adx, double ady, std::vector<TRep*>& repl)
{
    for (int i = 0; i < replist.Count(); ++i) {
        TRep* rep = replist.GetItem(i);
        if (rep->FullyInRect(pg, ax, ay, adx, ady))
            repl.push_back(rep);
    }
}

void TGraphList::RepsAndFontsIn(int pg, double ax, double ay, double adx, double ady,
                                std::vector<TRep*>& repl, std::vector<TFontInRect>& fontl)
{
    for (int i = 0; i < replist.Count(); ++i)
        RepInRect(*replist.GetItem(i), pg, ax, ay, adx, ady, repl, fontl);
}

std::unique_ptr<TBookmark> TGraphList::CreateBookmark()
{
    auto bookmark = std::make_unique<TGraphOutputBookmark>();
    FillBookmark(*bookmark);
    // The lists of chosen persons keep them, the lists of a person's relatives the person.
    switch (graphtype) {
    case gtIndiList:
    case gtEvents:
    case gtIndiPages:
    case gtFamilyGroupSheets:
    case gtIndividualGroupList:
    case gtFamilyGrouplist:
    case gtBirthdaylist:
        break;
    case gtAncestorsList:
    case gtAhnentafel:
    case gtDescendantsList:
    case gtRegister:
    case gtTopOfLineList:
    case gtFathersLineList:
    case gtMothersLineList:
        bookmark->graphindis.clear();
        if (startindi)
            bookmark->SetPersons(std::span<TIndividual* const>(&startindi, 1));
        break;
    default:
        bookmark->graphindis.clear();
    }
    return bookmark;
}

} // namespace tuvo
