#include "charts/output/GraphOutput.h"

#include "charts/output/Bookmarks.h"
#include "charts/output/EngineHost.h"
#include "layout/contents/Conditions.h"
#include "layout/contents/ConnectorRep.h"
#include "layout/contents/RecordReps.h"
#include "layout/contents/RenderContents.h"
#include "layout/contents/RenderList.h"
#include "layout/template/RenderSettings.h"
#include "platform/Clock.h"
#include "settings/Language.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tuvo {

bool IsChartKind(int graphtype)
{
    return graphtype >= gtPreview && graphtype <= gtAncestorsPage;
}

bool IsReportKind(int graphtype)
{
    return graphtype >= gtAncestorsList && graphtype <= gtUserDefinedPage;
}

bool IsBookKind(int graphtype)
{
    return graphtype >= gtBookOfAncestors && graphtype <= gtBookOfPersons;
}

TGraphOutput::TGraphOutput() : rendersettings(std::make_unique<TRenderSettings>()) {}

TGraphOutput::~TGraphOutput() = default;

namespace {

// Loads into a copy, so that a failed load leaves the output's layout as it was.
template <typename Load> bool loadIntoCopy(std::unique_ptr<TRenderSettings>& layout, Load load)
{
    auto copy = std::make_unique<TRenderSettings>();
    copy->Assign(*layout);
    if (!load(*copy))
        return false;
    layout = std::move(copy);
    return true;
}

// The built-in layouts: the display name and the resource's stem. Reports have the first
// four; charts have all.
struct BuiltInLayout {
    QLatin1StringView name;
    QLatin1StringView resource;
    bool forReports;
};
constexpr BuiltInLayout kBuiltInLayouts[] = {
    {QLatin1StringView("Standard"), QLatin1StringView("Standard"), true},
    {QLatin1StringView("Standard V1.0"), QLatin1StringView("Standard_V1_0"), true},
    {QLatin1StringView("Color"), QLatin1StringView("Color"), true},
    {QLatin1StringView("Hamburg by Night"), QLatin1StringView("Hamburg_by_Night"), true},
    {QLatin1StringView("Tahiti"), QLatin1StringView("Tahiti"), false},
    {QLatin1StringView("Glow"), QLatin1StringView("Glow"), false},
    {QLatin1StringView("Pinned"), QLatin1StringView("Pinned"), false},
    {QLatin1StringView("Condensed"), QLatin1StringView("Condensed"), false},
};

} // namespace

bool TGraphOutput::LoadLayoutFromXML(const QByteArray& ALayoutXML)
{
    if (!loadIntoCopy(rendersettings, [&](TRenderSettings& s) { return s.LoadFromXML(ALayoutXML); }))
        return false;
    LayoutName.clear();
    LayoutModified = false;
    return true;
}

bool TGraphOutput::LoadLayoutFromXMLFile(const QString& ALayoutName)
{
    if (!loadIntoCopy(rendersettings, [&](TRenderSettings& s) { return s.LoadFromXMLFile(ALayoutName); }))
        return false;
    LayoutName = QFileInfo(ALayoutName).completeBaseName();
    LayoutModified = false;
    return true;
}

bool TGraphOutput::LoadLayoutFromXMLResource(const QString& AResourceName)
{
    if (!loadIntoCopy(rendersettings,
                      [&](TRenderSettings& s) { return s.LoadFromXMLResource(AResourceName); }))
        return false;
    LayoutName = AResourceName;
    LayoutModified = false;
    return true;
}

bool TGraphOutput::LoadOwnLayout(const QString& ALayoutName, const QString& ALayoutFolder)
{
    const bool chart = IsChartKind(graphtype);
    if (!chart && !IsReportKind(graphtype))
        return false;
    for (const BuiltInLayout& builtIn : kBuiltInLayouts)
        if (ALayoutName == builtIn.name && (chart || builtIn.forReports))
            return LoadLayoutFromXMLResource(
                builtIn.resource
                + (chart ? QLatin1StringView("_TuvoChartLayout") : QLatin1StringView("_TuvoReportLayout")));
    const QString extension =
        chart ? QStringLiteral(".TuvoChartLayout") : QStringLiteral(".TuvoReportLayout");
    return LoadLayoutFromXMLFile(QDir(ALayoutFolder).filePath(ALayoutName + extension));
}

bool TGraphOutput::LoadLayout(const QString& ALayoutName, const QString& ALayoutFolder)
{
    if (TGraphOutputList* sections = BookSections()) {
        bool all = true;
        for (const auto& section : *sections)
            if (!section->LoadLayout(ALayoutName, ALayoutFolder)) {
                all = false;
                break;
            }
        LayoutName.clear();
        LayoutModified = false;
        return all;
    }
    if (!LoadOwnLayout(ALayoutName, ALayoutFolder))
        return false;
    LayoutName = ALayoutName;
    LayoutModified = false;
    return true;
}

bool TGraphOutput::LoadLayout(const QString& ALayoutName)
{
    return LoadLayout(ALayoutName, LayoutDir);
}

QStringList TGraphOutput::EnumFontNames(bool seperatestyles) const
{
    QStringList names;
    tuvo::EnumFontNames(*rendersettings, names, seperatestyles);
    return names;
}

QStringList TGraphOutput::EnumColors() const
{
    QStringList colors;
    tuvo::EnumColors(*rendersettings, colors);
    return colors;
}

TIndividual* TGraphOutput::WhoIsAt(int pg, double x, double y)
{
    const auto* box = dynamic_cast<const TIndiRep*>(RepAt(pg, x, y));
    return box ? box->indi : nullptr;
}

void RepInRect(TRep& box, int pg, double ax, double ay, double adx, double ady, std::vector<TRep*>& repl,
               std::vector<TFontInRect>& fontl)
{
    TRenderContents* block = dynamic_cast<TConnectorRep*>(&box) ? nullptr : box.contents;
    auto noteFont = [&](const TRenderContent& item) {
        const TFontInRect met{RenderFont(item, &box), block};
        if (met.font && std::none_of(fontl.begin(), fontl.end(), [&](const TFontInRect& f) {
                return f.font == met.font;
            }))
            fontl.push_back(met);
    };
    if (box.FullyInRect(pg, ax, ay, adx, ady)) {
        repl.push_back(&box);
        if (block)
            for (const auto& item : block->items)
                noteFont(*item);
    } else if (box.PartiallyInRect(pg, ax, ay, adx, ady) && box.displaylist && block) {
        const TRenderList& list = *box.displaylist;
        for (int i = 0; i < list.Count(); ++i) {
            const TRenderListEntry& e = *list.GetItem(i);
            if (e.xmm >= ax - box.posx && e.ymm >= ay - box.posy && e.xmm + e.wmm <= ax - box.posx + adx
                && e.ymm + e.hmm <= ay - box.posy + ady && e.idx >= 0 && e.idx < block->Count())
                noteFont(*block->GetItem(e.idx));
        }
    }
}

void TGraphOutput::BuildCondition()
{
    parsedcondition = rendersettings->Condition;
}

bool TGraphOutput::CheckCondition(const TRep* rep) const
{
    return parsedcondition.isEmpty() || evaluate(rep, parsedcondition) == QLatin1String("TRUE");
}

QString TGraphOutput::Evaluate(const TRep* rep, const QString& expression)
{
    return evaluate(rep, expression);
}

void TGraphOutput::StartPagination()
{
    if (numpages > 0)
        lastnumpages = numpages;
    ThrowDisplayLists();
    starttime = clock().now();
    preparedpages = 0;
    numpages = -1;
}

void TGraphOutput::EndPagination(int pagecount)
{
    numpages = pagecount;
    if (pagecount > 0)
        lastnumpages = pagecount;
}

QString TGraphOutput::NumPagesText()
{
    if (book)
        return book->NumPagesText();
    const int count = numpages > 0 ? numpages : lastnumpages;
    if (count > 0)
        return QString::number(count);
    relayout = true;
    return QStringLiteral("#NA#");
}

void TGraphOutput::SetStartPersons(std::span<TIndividual* const> persons)
{
    startlist.assign(persons.begin(), persons.end());
}

void TGraphOutput::FillBookmark(TGraphOutputBookmark& bookmark) const
{
    bookmark.graphtype = graphtype;
    bookmark.caption = caption(0);
    if (!startlist.empty())
        bookmark.SetPersons(startlist);
    else if (startindi)
        bookmark.SetPersons(std::span<TIndividual* const>(&startindi, 1));
    bookmark.includeintoc = bookincludeintoc;
    bookmark.Layout.clear();
    rendersettings->SaveToXMLstring(bookmark.Layout, true);
}

EngineHost& TGraphOutput::host() const
{
    return enginehost ? *enginehost : silentEngineHost();
}

int GetGraphoutputIcon(TGraphType graphtype)
{
    switch (graphtype) {
    case gtAncestorsPage:
        return 204;
    case gtDescendantsOutline:
        return 67;
    case gtEvents:
    case gtBirthdaylist:
        return 208;
    case gtSources:
        return 205;
    case gtLocations:
        return 206;
    case gtTasks:
        return 207;
    case gtTableOfContents:
        return 209;
    default:
        return 68;
    }
}

} // namespace tuvo
