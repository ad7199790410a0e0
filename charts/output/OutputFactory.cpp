#include "charts/output/OutputFactory.h"

#include "charts/output/Bookmarks.h"
#include "layout/template/RenderSettings.h"

#include <array>

namespace tuvo {

namespace {

// Project texts beyond the numbered originals.
constexpr int kTextCausesOfDeath = 30960; // "Causes of Death"
constexpr int kTextOccupations = 11014;

struct Makers {
    std::array<TOutputMaker, kGraphTypeCount> kinds{};
    TBookMaker book = nullptr;
};

Makers& makers()
{
    static Makers registered;
    return registered;
}

void note(QString* diagnostic, const QString& text)
{
    if (!diagnostic)
        return;
    if (!diagnostic->isEmpty())
        diagnostic->append(QLatin1Char('\n'));
    diagnostic->append(text);
}

QString kindName(int graphtype)
{
    if (graphtype > gtNone && graphtype < kGraphTypeCount)
        return GraphTypeName(TGraphType(graphtype));
    return QStringLiteral("kind ") + QString::number(graphtype);
}

TGraphType mainSectionKind(TGraphType book)
{
    switch (book) {
    case gtBookOfAncestors:
        return gtAhnentafel;
    case gtBookOfDescendants:
        return gtRegister;
    default:
        return gtFamilyGrouplist;
    }
}

void setKind(TGraphOutput& output, TGraphType graphtype)
{
    output.graphtype = graphtype;
    output.rendersettings->graphtype = graphtype;
}

std::unique_ptr<TGraphOutput> createKind(TGraphType graphtype, std::span<TIndividual* const> persons,
                                         TEventCodeSet graphevents, TGraphOutput* indexto,
                                         QString* diagnostic)
{
    const TOutputMaker maker = makers().kinds[graphtype];
    if (!maker) {
        note(diagnostic, QStringLiteral("%1 outputs cannot be made yet").arg(kindName(graphtype)));
        return nullptr;
    }
    TOutputRequest request{graphtype, persons, graphevents, indexto, 0};
    // The occupations and causes-of-death lists are event lists of fixed event kinds.
    if (graphtype == gtOccupationsList) {
        request.events = {evOCCU};
        request.captiontext = kTextOccupations;
    } else if (graphtype == gtCauseOfDeathList) {
        request.events = {evDEAT};
        request.captiontext = kTextCausesOfDeath;
    }
    std::unique_ptr<TGraphOutput> output = maker(request);
    if (!output) {
        note(diagnostic, QStringLiteral("%1 output could not be made").arg(kindName(graphtype)));
        return nullptr;
    }
    setKind(*output, graphtype);
    // The output's own copy: the caller may free its list at once.
    output->SetStartPersons(persons);
    output->indexto = indexto;
    return output;
}

// An empty book; nullptr when books cannot be made.
std::unique_ptr<TGraphOutput> emptyBook(QString* diagnostic)
{
    std::unique_ptr<TGraphOutput> book = makers().book ? makers().book() : nullptr;
    if (!book || !book->BookSections()) {
        note(diagnostic, QStringLiteral("books cannot be made yet"));
        return nullptr;
    }
    return book;
}

TGraphOutput* appendSection(TGraphOutput& book, std::unique_ptr<TGraphOutput> section)
{
    if (!section)
        return nullptr;
    section->book = &book;
    book.BookSections()->push_back(std::move(section));
    return book.BookSections()->back().get();
}

std::unique_ptr<TGraphOutput> createBook(TGraphType graphtype, std::span<TIndividual* const> persons,
                                         QString* diagnostic)
{
    std::unique_ptr<TGraphOutput> book = emptyBook(diagnostic);
    if (!book)
        return nullptr;
    if (TGraphOutput* title =
            appendSection(*book, CreateGraphOutput(gtUserDefinedPage, {}, {}, nullptr, diagnostic)))
        title->bookincludeintoc = false;
    appendSection(*book, CreateGraphOutput(gtTableOfContents, {}, {}, nullptr, diagnostic));
    TGraphOutput* main =
        appendSection(*book, CreateGraphOutput(mainSectionKind(graphtype), persons, {}, nullptr, diagnostic));
    if (main)
        appendSection(*book, CreateGraphOutput(gtEvents, persons, {evOCCU}, main, diagnostic));
    setKind(*book, graphtype);
    return book;
}

std::unique_ptr<TGraphOutput> fromOutputBookmark(const TGraphOutputBookmark& bm, QString* diagnostic)
{
    std::unique_ptr<TGraphOutput> output =
        CreateGraphOutput(bm.graphtype, bm.graphindis, bm.graphevents, nullptr, diagnostic);
    if (!output)
        return nullptr;
    if (IsReportKind(bm.graphtype))
        output->LoadLayoutFromXMLResource(QStringLiteral("Standard_TuvoReportLayout"));
    else if (IsChartKind(bm.graphtype))
        output->LoadLayoutFromXMLResource(QStringLiteral("Standard_TuvoChartLayout"));
    if (!bm.Layout.isEmpty() && !output->LoadLayoutFromXML(bm.Layout))
        note(diagnostic, QStringLiteral("the saved layout of \"%1\" could not be read").arg(bm.caption));
    output->bookincludeintoc = bm.includeintoc;
    return output;
}

std::unique_ptr<TGraphOutput> fromBookBookmark(const TGraphBookBookmark& bm, QString* diagnostic)
{
    std::unique_ptr<TGraphOutput> book = emptyBook(diagnostic);
    if (!book)
        return nullptr;
    // Items that cannot be made are left out, so item positions and section positions part.
    std::vector<int> sectionOf(bm.items.size(), -1);
    for (std::size_t i = 0; i < bm.items.size(); ++i) {
        const TGraphOutputBookmark& item = *bm.items[i];
        if (item.graphtype == gtNone || IsBookKind(item.graphtype)) {
            note(diagnostic,
                 QStringLiteral("section %1 of \"%2\" is left out: a book cannot hold %3")
                     .arg(i + 1)
                     .arg(bm.caption, item.graphtype == gtNone ? QStringLiteral("an output of no kind")
                                                               : kindName(item.graphtype)));
            continue;
        }
        if (appendSection(*book, fromOutputBookmark(item, diagnostic)))
            sectionOf[i] = int(book->BookSections()->size()) - 1;
    }
    TGraphOutputList& sections = *book->BookSections();
    for (std::size_t i = 0; i < bm.items.size(); ++i) {
        const int target = bm.items[i]->indexto;
        if (sectionOf[i] < 0 || target < 0)
            continue;
        if (std::size_t(target) < sectionOf.size() && sectionOf[std::size_t(target)] >= 0)
            sections[std::size_t(sectionOf[i])]->indexto =
                sections[std::size_t(sectionOf[std::size_t(target)])].get();
        else
            note(diagnostic, QStringLiteral("section %1 of \"%2\" indexes a section that is not there")
                                 .arg(i + 1)
                                 .arg(bm.caption));
    }
    return book;
}

} // namespace

void RegisterOutputKind(TGraphType graphtype, TOutputMaker maker)
{
    if (graphtype < kGraphTypeCount)
        makers().kinds[graphtype] = maker;
}

void RegisterBookMaker(TBookMaker maker)
{
    makers().book = maker;
}

void ClearOutputKinds()
{
    makers() = Makers{};
}

bool CanMakeOutput(TGraphType graphtype)
{
    if (graphtype <= gtNone || graphtype >= kGraphTypeCount)
        return false;
    if (IsBookKind(graphtype))
        return makers().book && makers().kinds[mainSectionKind(graphtype)];
    return makers().kinds[graphtype] != nullptr;
}

std::unique_ptr<TGraphOutput> CreateGraphOutput(TGraphType graphtype, std::span<TIndividual* const> persons,
                                                TEventCodeSet graphevents, TGraphOutput* indexto,
                                                QString* diagnostic)
{
    if (graphtype == gtNone || graphtype >= kGraphTypeCount) {
        note(diagnostic, QStringLiteral("there is no output of %1").arg(kindName(graphtype)));
        return nullptr;
    }
    if (IsBookKind(graphtype))
        return createBook(graphtype, persons, diagnostic);
    return createKind(graphtype, persons, graphevents, indexto, diagnostic);
}

std::unique_ptr<TGraphOutput> CreateFromBookmark(const TBookmark& bm, QString* diagnostic)
{
    if (const auto* book = dynamic_cast<const TGraphBookBookmark*>(&bm))
        return fromBookBookmark(*book, diagnostic);
    return fromOutputBookmark(static_cast<const TGraphOutputBookmark&>(bm), diagnostic);
}

} // namespace tuvo
