#include "charts/print/ChartPages.h"

#include "charts/output/GraphOutput.h"
#include "charts/print/WexoPrintDocument.h"
#include "layout/template/RenderSettings.h"
#include "model/NameTexts.h"
#include "settings/Language.h"

#include <QDir>

#include <algorithm>
#include <optional>

namespace tuvo {

void ApplyLayoutPaper(TGraphOutput& output, TWexoPrintDocument& document)
{
    const TRenderSettings& layout = *output.rendersettings;
    output.paperwidth = layout.PaperWidth;
    output.paperheight = layout.PaperHeight;
    output.printwidth = layout.PrintWidth;
    output.printheight = layout.PrintHeight;
    // The paper first, so that no margin is clamped to the last paper.
    document.PaperWidth = layout.PaperWidth;
    document.PaperHeight = layout.PaperHeight;
    document.SetTopMargin(layout.TopMargin);
    document.SetLeftMargin(layout.LeftMargin);
    document.SetBottomMargin(layout.BottomMargin);
    document.SetRightMargin(layout.RightMargin);
    document.PageOverlap = layout.Overlap;
}

bool IsTreeGraph(const TGraphOutput& output)
{
    if (!output.rendersettings)
        return false;
    return output.width != output.rendersettings->PaperWidth
           || output.height != output.rendersettings->PaperHeight;
}

double PageStartX(const TWexoPrintDocument& document, const TRenderSettings& layout, bool tree, int pageno)
{
    if (!tree)
        return layout.LeftMargin;
    const int wide = std::max(document.PagesWide(), 1);
    return document.LeftMargin() + document.StepX() * ((pageno - 1) % wide);
}

double PageStartY(const TWexoPrintDocument& document, const TRenderSettings& layout, bool tree, int pageno)
{
    if (!tree)
        return layout.TopMargin;
    const int wide = std::max(document.PagesWide(), 1);
    return document.TopMargin() + document.StepY() * ((pageno - 1) / wide);
}

int NavigablePages(const TGraphOutput& output)
{
    return output.numpages;
}

int ClampCurrentPage(int curpage, int count)
{
    if (count >= 0 && curpage > count)
        curpage = count;
    return std::max(curpage, 1);
}

bool SwappedPaperNeedsFewerSheets(const TWexoPrintDocument& document)
{
    const int now = document.PagesWide() * document.PagesHigh();
    TWexoPrintDocument swapped;
    swapped.Width = document.Width;
    swapped.Height = document.Height;
    swapped.PageOverlap = document.PageOverlap;
    swapped.PaperWidth = document.PaperHeight;
    swapped.PaperHeight = document.PaperWidth;
    // The margins stay with their sides; set the paper first so none is clamped.
    swapped.SetLeftMargin(document.LeftMargin());
    swapped.SetRightMargin(document.RightMargin());
    swapped.SetTopMargin(document.TopMargin());
    swapped.SetBottomMargin(document.BottomMargin());
    return swapped.PagesWide() * swapped.PagesHigh() < now;
}

QString PageStatusText(int curpage, int numpages)
{
    return getLNG(5635) + u' ' + QString::number(curpage) + u' ' + getLNG(8200) + u' '
           + (numpages < 0 ? QStringLiteral("?") : QString::number(numpages));
}

QString PreparingStatusText(int curpage, int preparedpages)
{
    return getLNG(5635) + u' ' + QString::number(curpage) + u' ' + getLNG(8200) + u' '
           + QString::number(preparedpages) + QStringLiteral(" ...");
}

QString ThumbnailPrefix()
{
    return getLNG(5635) + u' ';
}

QString SelectedFieldsText(int count, const QString& single)
{
    if (count <= 0)
        return {};
    if (count == 1)
        return single;
    return QString::number(count) + u' ' + getLNG(30300);
}

QString WindowCaption(TGraphOutput& output, int curpage)
{
    const QString layout = output.LayoutName + (output.LayoutModified ? QStringLiteral("*") : QString());
    // An output without a layout name (a book's title page) shows no empty brackets.
    if (layout.isEmpty())
        return NameToPlain(output.caption(curpage));
    return NameToPlain(output.caption(curpage)) + QStringLiteral(" (") + layout + u')';
}

namespace {

bool listsOnTop(TGraphType type)
{
    return (type >= gtAncestors && type <= gtFullFamily) || type == gtAncestorsPage;
}

QString secondPersonsCaption(TGraphType type)
{
    switch (type) {
    case gtAncestorsPage:
        return getLNG(5686);
    case gtAncestorsList:
    case gtAhnentafel:
    case gtRegister:
    case gtFamilyGroupSheets:
    case gtIndividualGroupList:
    case gtFamilyGrouplist:
        return getLNG(5030);
    case gtDescendantsOutline:
        return getLNG(5023);
    case gtIndiPages:
        return getLNG(5023) + u'+' + getLNG(5030);
    default:
        return getLNG(5684) + QStringLiteral(" (2)");
    }
}

void setLayoutCaptions(TRenderSettings& layout, TGraphType type)
{
    const bool tree = listsOnTop(type);
    auto area = [&](TRenderContents& contents, const QString& caption,
                    std::optional<TCaptionOrientation> side) {
        contents.caption = caption;
        if (side)
            contents.captionorientation = *side;
    };
    // "As the subheader": right, except on the trees, where the side stays as it is.
    const std::optional<TCaptionOrientation> listSide =
        tree ? std::nullopt : std::optional<TCaptionOrientation>(coRight);
    area(layout.IndiContents(), getLNG(5684), tree ? coTop : coRight);
    area(layout.IndiContents2(), secondPersonsCaption(type), listSide);
    area(layout.EventContents(), QString(), listSide);
    area(layout.MarriageContents(), getLNG(5685), tree ? coTop : coRight);
    area(layout.HeaderContents(), getLNG(5681), coTop);
    area(layout.SubHeaderContents(), getLNG(5682), listSide);
    area(layout.SubHeaderContents2(), getLNG(5682) + QStringLiteral(" 2"), listSide);
    area(layout.SubHeaderContents3(), getLNG(5682) + QStringLiteral(" 3"), listSide);
    area(layout.SubHeaderContents4(), getLNG(5682) + QStringLiteral(" 4"), listSide);
    area(layout.FooterContents(), getLNG(5683), coTop);
    area(layout.SourceContents(), getLNG(5151), listSide);
    area(layout.LocationContents(), getLNG(5101), listSide);
    area(layout.TaskContents(), getLNG(5351), listSide);
    area(layout.BackgroundContents(), getLNG(5680), coRight);
    area(layout.TOCcontents(), getLNG(5687), listSide);
    area(layout.UserDefinedContents(), getLNG(5688), listSide);
}

} // namespace

void SetContentCaptions(TGraphOutput& output)
{
    if (TGraphOutputList* sections = output.BookSections()) {
        for (const auto& section : *sections)
            SetContentCaptions(*section);
        return;
    }
    if (output.rendersettings)
        setLayoutCaptions(*output.rendersettings, output.graphtype);
}

QString LayoutResourceName(const QString& layoutName, TGraphType graphtype)
{
    QString name = layoutName;
    name.replace(u' ', u'_').replace(u'.', u'_');
    return name
           + (IsChartKind(graphtype) ? QStringLiteral("_TuvoChartLayout")
                                     : QStringLiteral("_TuvoReportLayout"));
}

QString LayoutFileName(const QString& folder, const QString& layoutName, TGraphType graphtype)
{
    return QDir(folder).filePath(layoutName
                                 + (IsChartKind(graphtype) ? QStringLiteral(".TuvoChartLayout")
                                                           : QStringLiteral(".TuvoReportLayout")));
}

} // namespace tuvo
