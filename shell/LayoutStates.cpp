// The Layout page's share of the command states: the layout options and frame-select
// commands the current output offers, the layout gallery's family and selection, and the
// paper sizes of the printer.
#include "charts/books/GraphBook.h"
#include "charts/output/GraphOutput.h"
#include "charts/trees/GraphTree.h"
#include "chartwindow/ContentPresets.h"
#include "layout/template/RenderSettings.h"
#include "shell/ActionContext.h"
#include "shell/ActionStates.h"
#include "shell/LayoutPanels.h"
#include "uicore/ChartWindowPort.h"
#include "uicore/LayoutList.h"
#include "uicore/WindowActions.h"

namespace tuvo {

namespace {

TActionState offered(bool on)
{
    TActionState state;
    state.enabled = on;
    state.visible = on;
    return state;
}

// A command that runs the window's own command can be used while the window has that one.
bool windowHas(const TActionContext& x, const char* own)
{
    const QAction* action = windowAction(x.chart->widget(), QLatin1String(own));
    return action && action->isEnabled();
}

// Shown for the output's kind, usable while the window has the dialog's command.
TActionState option(const TActionContext& x, bool offer, const char* own)
{
    TActionState state;
    state.visible = offer;
    state.enabled = offer && windowHas(x, own);
    return state;
}

void layoutOptions(const TActionContext& x, TActionStates& s)
{
    const TGraphOutput* output = x.output;
    // A report turned into a book in the composer is a book of no kind of its own.
    const bool book = output && (IsBookKind(output->graphtype) || dynamic_cast<const TGraphBook*>(output));
    const bool tree = dynamic_cast<const TGraphTree*>(output) != nullptr;
    const TLayoutOptionsOffer offer = layoutOptionsOffer(book, tree, x.section ? int(x.section->graphtype) : 0);
    s.set(QStringLiteral("LayoutBookConvert"), option(x, offer.convertToBook, "LayoutBookChapters"));
    s.set(QStringLiteral("LayoutBookChapters"), option(x, offer.editBook, "LayoutBookChapters"));
    s.set(QStringLiteral("LayoutSortAndGroup"), option(x, offer.sortAndGroup, "EditSortAndGroup"));
    s.set(QStringLiteral("LayoutDistances"), option(x, offer.distances, "EditDistances"));
    s.set(QStringLiteral("LayoutLines"), option(x, offer.lines, "EditLines"));
    s.set(QStringLiteral("LayoutOptions"), option(x, offer.options, "EditGenerationLimits"));
    for (const auto& [command, own] : {std::pair{"LayoutSave", "SaveLayout"}, std::pair{"LayoutManage", "ManageLayouts"},
                                       std::pair{"LayoutAddBookmark", "AddBookmark"},
                                       std::pair{"LayoutFamFrames", "EditCreateFamilyFrames"}}) {
        TActionState state;
        state.enabled = windowHas(x, own);
        s.set(QLatin1String(command), state);
    }
    TActionState autoOrientation;
    autoOrientation.visible = tree;
    if (tree && output->rendersettings)
        autoOrientation.checked = output->rendersettings->AutoOrientation;
    s.set(QStringLiteral("LayoutPageOrientationAuto"), autoOrientation);
}

// Each area's command is offered while the output of the page shown uses the area, and
// checked while the area is selected.
void layoutFrameSelection(const TActionContext& x, TActionStates& s)
{
    ChartWindowPort& chart = *x.chart;
    QWidget* window = chart.widget();
    const auto ownVisible = [&](const char* name) {
        const QAction* own = windowAction(window, QLatin1String(name));
        return own && own->isVisible();
    };
    for (const TFrameSelectDef& def : frameSelectCommands()) {
        if (!def.area)
            continue;
        const QString area = QLatin1String(def.area);
        bool present = chart.HasContent(area);
        if (area == u"family")
            present = present || ownVisible("FrameSelectFam");
        if (area == u"subheader")
            present = present || ownVisible("FrameSelectSubHeader");
        TActionState state = offered(present);
        state.checked = present && chart.IsContentSelected(area);
        s.set(QLatin1String(def.action), state);
    }
    // The single subheaders follow the areas the layout uses, and take their captions.
    static const char* const kSubheaders[] = {"subheader", "subheader2", "subheader3", "subheader4"};
    const TGraphOutput* section = x.section;
    for (int i = 0; i < 4; ++i) {
        TActionState state;
        state.visible = chart.HasContent(QLatin1String(kSubheaders[i]));
        if (section && section->rendersettings)
            if (const TRenderContents* contents = GetRendercontentsbyName(QLatin1String(kSubheaders[i]),
                                                                          *section->rendersettings))
                if (!contents->caption.isEmpty())
                    state.caption = contents->caption;
        s.set(QStringLiteral("FrameSelectSubheader%1").arg(i + 1), state);
    }
    if (section && section->rendersettings)
        if (const TRenderContents* indi2 = GetRendercontentsbyName(QStringLiteral("indi2"), *section->rendersettings))
            if (!indi2->caption.isEmpty()) {
                TActionState state;
                state.caption = indi2->caption;
                s.set(QStringLiteral("FrameSelectIndi2"), state);
            }
}

// The gallery lists the family of the page's output: charts for kinds 1 to 8, reports for
// 9 to 32; it is listed again when it shows another family or a full rebuild is asked.
void layoutGallery(const TActionContext& x, TActionStates& s)
{
    s.rebuildPanels = x.fullRebuild;
    const TGraphOutput* section = x.section;
    if (!section) {
        s.layoutGallerySelection = QString();
        return;
    }
    const int type = int(section->graphtype);
    if (type >= 1 && type <= 8)
        s.layoutGalleryFamily = kChartLayoutFamily;
    else if (type >= 9 && type <= 32)
        s.layoutGalleryFamily = kReportLayoutFamily;
    s.rebuildGallery = !s.layoutGalleryFamily.isEmpty()
                       && (x.fullRebuild || x.layoutGallerySection != s.layoutGalleryFamily);
    s.layoutGallerySelection = section->LayoutModified ? QString() : section->LayoutName;
}

// The paper-size menu is made again only for another printer.
void paperSizes(const TActionContext& x, TActionStates& s)
{
    if (x.printerName == x.lastPrinterDevice)
        return;
    std::vector<TActionStates::TPaperEntry> entries;
    entries.reserve(std::size_t(x.printerPapers.size()));
    for (const QPageSize& paper : x.printerPapers)
        entries.push_back({paper.name(), int(paper.id()), paper.id() == x.printerPaper.id()});
    s.paperMenu = std::move(entries);
    s.printerDevice = x.printerName;
}

} // namespace

void layoutPageStates(const TActionContext& context, TActionStates& s)
{
    if (!context.chart)
        return;
    paperSizes(context, s);
    layoutOptions(context, s);
    layoutFrameSelection(context, s);
    layoutGallery(context, s);
}

} // namespace tuvo
