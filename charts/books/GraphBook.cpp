/*
 * Joins a chain of outputs into one document with running page numbers. A request to draw, caption
 * or search a page first goes to PreparePage, which lays sections out only as far as that page
 * needs, then to Locate, which turns the book page into a section and its own page. While numpages
 * is -1 the end of the book is unknown and preparedpages tells how far it can be used. The
 * relayout flags of book and sections decide what is laid out again once the total is known. HTML,
 * text and RTF are written section by section without this page mapping.
 */
#include "charts/books/GraphBook.h"

#include "charts/books/BookPages.h"
#include "charts/output/Bookmarks.h"
#include "charts/output/EngineHost.h"
#include "charts/output/OutputFactory.h"
#include "layout/template/RenderSettings.h"
#include "settings/Language.h"

#include <QBuffer>
#include <QIODevice>
#include <QScopeGuard>

#include <algorithm>
#include <climits>

namespace tuvo {

namespace {

constexpr double kDefaultPaperWidth = 210;
constexpr double kDefaultPaperHeight = 297;
constexpr int kTextNoSVG = 31141;
constexpr int kTextPreparing = 31142;
const QByteArray kByteOrderMark("\xEF\xBB\xBF");

// Names each once, compared without regard to case, in order of first occurrence.
void appendOnce(QStringList& list, const QStringList& names)
{
    // The search covers names added a moment ago too, so "Arial" followed by "ARIAL" in one call
    // adds a single entry.
    for (const QString& name : names)
        if (!list.contains(name, Qt::CaseInsensitive))
            list << name;
}

} // namespace

TGraphBook::TGraphBook()
{
    graphtype = gtNone;
}

TGraphBook::~TGraphBook()
{
    // The sections go first, while the book's other members and its base are still whole.
    sections.clear();
}

// The paper comes from the book's resolved fields, so TakePaper has to run before this. In the
// section's own settings only the four margins are overwritten.
void TGraphBook::Equip(TGraphOutput& section)
{
    const TRenderSettings& layout = *rendersettings;
    section.book = this;
    section.measurecanvas = measurecanvas;
    section.enginehost = enginehost;
    section.destcanvas = destcanvas;
    section.destHorzDpmm = destHorzDpmm;
    section.destVertDpmm = destVertDpmm;
    section.paperwidth = paperwidth;
    section.paperheight = paperheight;
    section.printwidth = printwidth;
    section.printheight = printheight;
    TRenderSettings& own = *section.rendersettings;
    own.LeftMargin = layout.LeftMargin;
    own.RightMargin = layout.RightMargin;
    own.TopMargin = layout.TopMargin;
    own.BottomMargin = layout.BottomMargin;
}

// The settings' paper counts only when both sides are positive; otherwise the size already held
// stays, and the default fills in when there is none. A print width or height that is not set is
// what the margins leave: 210 wide with margins of 20 and 15 gives 175. Margins wider than the
// paper give 0, not a negative size.
void TGraphBook::TakePaper()
{
    const TRenderSettings& layout = *rendersettings;
    if (layout.PaperWidth > 0 && layout.PaperHeight > 0) {
        paperwidth = layout.PaperWidth;
        paperheight = layout.PaperHeight;
    } else if (paperwidth <= 0 || paperheight <= 0) {
        paperwidth = kDefaultPaperWidth;
        paperheight = kDefaultPaperHeight;
    }
    printwidth = layout.PrintWidth > 0 ? layout.PrintWidth
                                       : std::max(0.0, paperwidth - layout.LeftMargin - layout.RightMargin);
    printheight = layout.PrintHeight > 0
                      ? layout.PrintHeight
                      : std::max(0.0, paperheight - layout.TopMargin - layout.BottomMargin);
}

// Each section gets its book, measuring canvas and host before its own Build. Paper and margins
// follow later through Equip, when PreparePage reaches the section.
void TGraphBook::Build()
{
    for (const auto& section : sections) {
        section->book = this;
        section->measurecanvas = measurecanvas;
        section->enginehost = enginehost;
        section->Build();
    }
    hasRTF = OffersRTF();
    numpages = -1;
    preparedpages = 0;
}

void TGraphBook::Throw()
{
    numpages = -1;
    preparedpages = 0;
    for (const auto& section : sections)
        section->Throw();
}

// With offsets, counts and the book's mark back at their start, the next PreparePage numbers the
// book from its first section again.
void TGraphBook::ThrowDisplayLists()
{
    for (const auto& section : sections) {
        section->ThrowDisplayLists();
        section->bookpageoffset = 0;
    }
    numpages = -1;
    preparedpages = 0;
    relayout = false;
}

// Ends when the section knows its page count, when upto pages are ready or when a page adds
// nothing. True therefore does not mean that the section is complete; the caller still has to look
// at numpages.
bool TGraphBook::PrepareSection(TGraphOutput& section, int upto, int index)
{
    EngineHost& engine = host();
    const bool whole = upto == INT_MAX;
    while (section.numpages < 0 && section.preparedpages < upto) {
        const int before = section.preparedpages;
        section.PreparePage(before + 1);
        // Only a run to the end reports and yields, so a request for a few pages cannot be
        // cancelled.
        if (whole) {
            engine.status(getLNG(kTextPreparing).arg(section.bookpageoffset + section.preparedpages));
            // Progress counts sections, not pages: index 2 of 5 shows 40 until that section is
            // done.
            engine.progress(int(std::size_t(index) * 100 / std::max<std::size_t>(1, sections.size())));
            if (!engine.yield())
                return false;
        }
        // A section that lays nothing out more has no further pages.
        if (section.numpages < 0 && section.preparedpages == before)
            break;
    }
    return true;
}

// Each offset is the number of pages before the section: counts of 1, 2 and 5 give 0, 1 and 3. An
// unknown count (-1) adds nothing.
bool TGraphBook::Renumber()
{
    bool changed = false;
    std::int32_t sum = 0;
    for (const auto& section : sections) {
        changed = changed || section->bookpageoffset != sum;
        section->bookpageoffset = sum;
        sum += std::max(0, int(section->numpages));
    }
    return changed;
}

// want is the number of pages still needed from the current section on, and INT_MAX stands for the
// whole book. With sections of 1, 2 and 5 pages, asking for page 4 takes want from 4 to 3 to 1, so
// the third section is laid out to its first page and preparedpages becomes 4.
void TGraphBook::PreparePage(int page)
{
    // Laying out yields to the host, which may draw the book or ask for a caption meanwhile:
    // those see the pages laid out so far.
    if (numpages >= 0 || preparedpages >= page || preparing)
        return;
    preparing = true;
    // The guard clears the mark on every return below, cancelling included; a mark left set would
    // block all later layout.
    const auto unmark = qScopeGuard([this] { preparing = false; });
    TakePaper();
    width = paperwidth;
    height = paperheight;
    int want = page;
    std::int32_t sum = 0;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        TGraphOutput& section = *sections[i];
        if (section.numpages < 0) {
            section.bookpageoffset = sum;
            Equip(section);
            // A page count shown by the section marks the book; the section remembers it.
            relayout = false;
            // A section marked in an earlier call still waits for the total, so this call goes on
            // to the end of the book.
            if (section.relayout)
                want = INT_MAX;
            const bool done = PrepareSection(section, want, int(i));
            if (relayout || section.relayout) {
                section.relayout = true;
                relayout = false;
                // The first run may have stopped at want before the mark was seen. The section is
                // now finished, and want stays at INT_MAX for those after it.
                if (done && want != INT_MAX) {
                    want = INT_MAX;
                    if (!PrepareSection(section, want, int(i)))
                        return;
                }
            }
            // Stopped partway or cancelled: the finished sections and this one's pages so far
            // remain usable.
            if (section.numpages < 0 || !done) {
                numpages = -1;
                preparedpages = sum + section.preparedpages;
                return;
            }
        }
        sum += section.numpages;
        // A later call adds up the finished sections from 0 again; the maximum keeps preparedpages
        // from falling below what an earlier call reached.
        preparedpages = std::max(preparedpages, sum);
        if (want != INT_MAX)
            want -= section.numpages;
        // After the last section the loop runs out instead of returning, since the total can be
        // settled then.
        if (want <= 0 && i + 1 < sections.size())
            return;
    }
    // Every section has its count, so the book has its own. The sections that showed a
    // count unknown then are laid out again with it; when that changes a section's count,
    // the pages after it move, and one more pass lays every section out with the new numbers.
    EndPagination(sum);
    // The limit of two passes ends the work even if the counts keep moving. If a table of contents
    // grows from 1 page to 2, the first pass finds the next offset changed from 1 to 2 and marks
    // every section for the second.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < sections.size(); ++i) {
            TGraphOutput& section = *sections[i];
            if (!section.relayout)
                continue;
            section.relayout = false;
            // PrepareSection does nothing for a section whose count is known, so its pagination is
            // started again first.
            section.StartPagination();
            Equip(section);
            const bool done = PrepareSection(section, INT_MAX, int(i));
            relayout = false;
            // Without a known count a later call is not turned away as if the book were complete.
            if (!done) {
                numpages = -1;
                return;
            }
        }
        if (!Renumber())
            break;
        // The new total is set before the second pass, whose sections show it.
        EndPagination(PageCount());
        for (const auto& section : sections)
            section->relayout = pass == 0;
    }
    preparedpages = PageCount();
    EndPagination(preparedpages);
}

std::int32_t TGraphBook::PageCount() const
{
    std::int32_t total = 0;
    for (const auto& section : sections)
        total += std::max(0, int(section->numpages));
    return total;
}

// Takes the pages of each section off until the rest fits: with counts 1, 2 and 5, page 5 leaves
// 4, then 2, giving {2, 2}. Pages below 1 count as the first page. The search stops at a section
// without a final count, because nothing after it has a settled place.
std::pair<int, int> TGraphBook::Locate(int pageno) const
{
    if (sections.empty())
        return {-1, -1};
    if (pageno <= 1)
        return {0, 1};
    int remaining = pageno;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const TGraphOutput& section = *sections[i];
        const int known = section.numpages >= 0 ? section.numpages : section.preparedpages;
        if (remaining <= known)
            return {int(i), remaining};
        if (section.numpages < 0)
            break;
        remaining -= known;
    }
    return {-1, -1};
}

// If the layout was cancelled or is already running, the page may still be out of reach and the
// answer is {-1, -1}.
std::pair<int, int> TGraphBook::PageToSection(int pageno)
{
    PreparePage(pageno);
    return Locate(pageno);
}

QString TGraphBook::caption(int page) const
{
    // Locate would take these for the first page, so they are turned away before it.
    if (page <= 0)
        return {};
    // Captions are asked of every output as of a finished one, but a book page may not be
    // laid out yet. Laying it out changes what is known of the pages, not what they show,
    // and books are made by the factory, never as const objects.
    const_cast<TGraphBook*>(this)->PreparePage(page);
    const auto [index, inSection] = Locate(page);
    return index < 0 ? QString() : sections[std::size_t(index)]->caption(inSection);
}

// The view is copied at each draw, as it may have changed since the last one. Only destpage is
// translated: the book keeps its own page number while the section gets the one within itself.
TGraphOutput* TGraphBook::SectionToDraw()
{
    const auto [index, inSection] = PageToSection(destpage);
    if (index < 0)
        return nullptr;
    TGraphOutput& section = *sections[std::size_t(index)];
    section.destpage = inSection;
    section.destcanvas = destcanvas;
    section.destHorzDpmm = destHorzDpmm;
    section.destVertDpmm = destVertDpmm;
    section.minx = minx;
    section.maxx = maxx;
    section.miny = miny;
    section.maxy = maxy;
    section.offx = offx;
    section.offy = offy;
    return &section;
}

void TGraphBook::Render(double zoom, bool showselection, bool hideshadows)
{
    if (TGraphOutput* section = SectionToDraw())
        section->Render(zoom, showselection, hideshadows);
}

void TGraphBook::RenderPDF(TPrintPDF& pdf, const QStringList& fonts)
{
    if (TGraphOutput* section = SectionToDraw())
        section->RenderPDF(pdf, fonts);
}

// Nothing is written to the device; the user gets a message instead.
void TGraphBook::RenderSVG(QIODevice&)
{
    host().message(getLNG(kTextNoSVG));
}

void TGraphBook::RenderHTML(QIODevice& out)
{
    for (const auto& section : sections)
        section->RenderHTML(out);
}

void TGraphBook::RenderTXT(QIODevice& out)
{
    out.write(kByteOrderMark);
    for (const auto& section : sections) {
        // The section writes to memory first, so that its mark can be cut off before the text
        // reaches the real device.
        QByteArray text;
        QBuffer buffer(&text);
        buffer.open(QIODevice::WriteOnly);
        section->RenderTXT(buffer);
        // Each list writes its own mark; the book has one, at its start.
        out.write(text.startsWith(kByteOrderMark) ? text.mid(kByteOrderMark.size()) : text);
    }
}

// The break stands between sections only, so three sections have two.
void TGraphBook::RenderRTF(QIODevice& out, const QStringList& fonts, const QStringList& colors)
{
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (i > 0)
            out.write("\\sect ");
        sections[i]->RenderRTF(out, fonts, colors);
    }
}

void TGraphBook::SelectIndi(TIndividual* indi)
{
    selectedindi = indi;
    for (const auto& section : sections)
        section->SelectIndi(indi);
}

TRep* TGraphBook::RepAt(int pg, double x, double y)
{
    const auto [index, inSection] = PageToSection(pg);
    return index < 0 ? nullptr : sections[std::size_t(index)]->RepAt(inSection, x, y);
}

// Leaves the list as it came, so a search by rectangle adds nothing for a book.
void TGraphBook::RepsIn(int, double, double, double, double, std::vector<TRep*>&) {}

// Items and saved grow together, so a position in one fits the other. Sections whose bookmark is
// of another type are in neither.
std::unique_ptr<TBookmark> TGraphBook::CreateBookmark()
{
    auto bookmark = std::make_unique<TGraphBookBookmark>();
    std::vector<const TGraphOutput*> saved;
    for (const auto& section : sections) {
        std::unique_ptr<TBookmark> item = section->CreateBookmark();
        auto* output = dynamic_cast<TGraphOutputBookmark*>(item.get());
        if (!output)
            continue;
        // Released only after the cast has succeeded; a bookmark of another type is still owned by
        // item and freed with it.
        item.release();
        bookmark->items.emplace_back(output);
        saved.push_back(section.get());
    }
    // An index names the position of the section it indexes.
    for (std::size_t i = 0; i < saved.size(); ++i) {
        // Positions count saved sections only: if the second of three was left out, an index to
        // the third stores 1. No target, or one that was left out, stores -1.
        const auto at = std::find(saved.begin(), saved.end(), saved[i]->indexto);
        bookmark->items[i]->indexto = saved[i]->indexto && at != saved.end() ? int(at - saved.begin()) : -1;
    }
    return bookmark;
}

QStringList TGraphBook::EnumFontNames(bool seperatestyles) const
{
    QStringList names;
    for (const auto& section : sections)
        appendOnce(names, section->EnumFontNames(seperatestyles));
    return names;
}

QStringList TGraphBook::EnumColors() const
{
    QStringList colors;
    for (const auto& section : sections)
        appendOnce(colors, section->EnumColors());
    return colors;
}

// One section with an RTF form is enough, though RenderRTF then asks all of them to write. An
// empty book offers none.
bool TGraphBook::OffersRTF() const
{
    return std::any_of(sections.begin(), sections.end(), [](const auto& s) { return s->OffersRTF(); });
}

// ---- the factory

namespace {

std::unique_ptr<TGraphOutput> makeBook()
{
    return std::make_unique<TGraphBook>();
}

template <typename Kind> std::unique_ptr<TGraphOutput> makePage(const TOutputRequest&)
{
    return std::make_unique<Kind>();
}

} // namespace

// Has to run before the factory is asked for these kinds. Books have a maker of their own, while
// the two page kinds are found by graph type.
void RegisterBookKinds()
{
    RegisterBookMaker(&makeBook);
    RegisterOutputKind(gtTableOfContents, &makePage<TTableOfContents>);
    RegisterOutputKind(gtUserDefinedPage, &makePage<TUserDefinedPage>);
}

} // namespace tuvo
