/*
 * Keeps two previews of one print document on the same page. renderPage has the host paint the
 * output, lays the hand tool's buttons over it and pulls the host's page number into the range
 * just drawn. A page change in either view goes through previewPageChange to the host, while
 * showPage and markPage carry a page the other way. Page numbers count from 1, but the previews'
 * drawn range counts from 0. The output, the current page and the tool stay with the host.
 */
#include "chartwindow/ChartPageView.h"

#include "charts/lists/GraphList.h"
#include "charts/output/GraphOutput.h"
#include "charts/print/ChartPages.h"
#include "charts/trees/GraphTree.h"
#include "chartwindow/preview/WexoPrintPreview.h"
#include "layout/contents/ConnectorDrawing.h"
#include "layout/contents/ConnectorRep.h"
#include "layout/contents/RecordReps.h"
#include "layout/contents/RenderContents.h"
#include "layout/draw/QPainterCanvas.h"
#include "layout/template/RenderSettings.h"
#include "platform/TextRoutines.h"

#include <QPainter>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <climits>

namespace tuvo {

namespace {

// Hides the standard round in this code, so exact halves go to the even neighbour: 2.5 gives 2,
// where the standard function gives 3.
int round(double value)
{
    return int(RoundHalfEven(static_cast<long double>(value)));
}

} // namespace

// Qt's parent chain owns the widgets, so nothing here deletes them. The connections capture this,
// so the object has to last as long as the previews can report a page change.
TChartPageView::TChartPageView(ChartPageViewHost& host, TWexoPrintDocument& document, QWidget& window)
    : m_host(host), m_window(window)
{
    m_splitter = new QSplitter(Qt::Horizontal, &window);

    m_leftPanel = new QWidget(m_splitter);
    auto* left = new QVBoxLayout(m_leftPanel);
    left->setContentsMargins(0, 0, 0, 0);
    m_thumbnails = new TWexoPrintPreview(m_leftPanel);
    m_thumbnails->setObjectName(QStringLiteral("WexoPrintPreview2"));
    left->addWidget(m_thumbnails);
    m_thumbnails->setDocument(&document);
    m_thumbnails->SetShowCurrentPageBorder(true);
    m_thumbnails->SetShowBottomPageNumbers(true);
    m_thumbnails->SetShowBottomPageNumberPrefix(ThumbnailPrefix());
    m_thumbnails->SetTileVertical(true);
    m_thumbnails->TrackGrab = true;
    m_thumbnails->TrackMargins = false;
    m_thumbnails->RibbonStyle = true;
    m_thumbnails->SetZoom(0.14);
    m_leftPanel->setMinimumWidth(80);

    m_page = new TWexoPrintPreview(m_splitter);
    m_page->setObjectName(QStringLiteral("WexoPrintPreview1"));
    m_page->setDocument(&document);
    QFont big = m_page->font();
    big.setBold(true);
    big.setPixelSize(48);
    m_page->setFont(big);
    m_page->SetShowFullPages(true);
    m_page->SetShowShadow(true);
    m_page->SetShowMarginArrows(true);
    m_page->SetTileVertical(true);
    m_page->TrackGrab = true;
    m_page->TrackMargins = true;
    // Both widgets already have the splitter as parent; adding them in turn fixes the strip as
    // index 0 and the page view as index 1, which the stretch factors and sizes below count on.
    m_splitter->addWidget(m_leftPanel);
    m_splitter->addWidget(m_page);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({160, 640});

    QObject::connect(m_page, &TWexoPrintPreview::OnPageChange, m_page, [this] { previewPageChange(m_page); });
    QObject::connect(m_thumbnails, &TWexoPrintPreview::OnPageChange, m_thumbnails,
                     [this] { previewPageChange(m_thumbnails); });
}

void TChartPageView::retranslate()
{
    m_thumbnails->SetShowBottomPageNumberPrefix(ThumbnailPrefix());
}

// ---- drawing -------------------------------------------------------------------------------

void TChartPageView::renderPage(QObject* sender, QPainter& painter, int page, QPoint offset, double horzdpmm,
                                double vertdpmm, double zoom)
{
    auto* preview = qobject_cast<TWexoPrintPreview*>(sender);
    if (m_host.contentsDrawable()) {
        // The viewport's top left corner in page pixels is the negated offset: offset (30, -200)
        // makes the visible part start at (-30, 200). Half of INT_MAX means no limit for a device
        // that is no preview, yet keeps QRect's right and bottom sums from overflowing.
        QRect visible(-offset.x(), -offset.y(), INT_MAX / 2, INT_MAX / 2);
        if (preview)
            visible.setSize(preview->viewport()->size());
        const bool hand = m_host.handMode();
        const bool showselection = preview == m_page && !hand && m_host.anyFrameSelected();
        m_host.renderTree(painter, page, visible, offset, horzdpmm, vertdpmm, zoom, showselection, hand);
        if (preview == m_page) {
            // Scrolling can move the drawn range away from the host's page; the nearest drawn page
            // then takes over. With page 2 shown and drawpagemin 3, page 4 becomes current; with
            // page 9 shown and drawpagemax 5, page 6 does.
            const int before = m_host.shownPage();
            if (before < preview->drawpagemin + 1) {
                m_host.setShownPage(preview->drawpagemin + 1);
                m_host.PageCheck();
            } else if (before > preview->drawpagemax + 1) {
                m_host.setShownPage(preview->drawpagemax + 1);
                m_host.PageCheck();
            }
            // The commands follow the page once the painting is done.
            if (m_host.shownPage() != before)
                m_host.later([this] { m_host.SetPanels(); });
        }
        // Has to follow renderTree: the button faces cover the boxes, and renderButtons draws
        // their contents again on top.
        if (hand && preview)
            renderButtons(painter, page, offset, horzdpmm, vertdpmm, zoom,
                          QRect(QPoint(0, 0), preview->viewport()->size()));
    }
    m_host.showSelectedFields();
}

// Reached only when contentsDrawable is true, so the host must have an output whenever it says so.
void TChartPageView::renderButtons(QPainter& painter, int page, QPoint offset, double horzdpmm, double vertdpmm,
                                   double zoom, const QRect& client)
{
    TGraphOutput& output = *m_host.shownOutput();
    const THotButton hot = m_host.hotButton();
    QPainterCanvas canvas(&painter, client);
    const TDevicePlace place{horzdpmm, vertdpmm, zoom, offset.x(), offset.y()};
    QStyleOptionButton option;
    option.initFrom(&m_window);
    auto face = [&](const QRect& rect, bool isHot) {
        option.rect = rect;
        option.state = QStyle::State_Enabled;
        if (isHot)
            option.state |= QStyle::State_MouseOver;
        option.state |= isHot && hot.pushed ? QStyle::State_Sunken : QStyle::State_Raised;
        m_window.style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, &m_window);
    };
    auto person = [&](TRep* rep) {
        // The cast also gives null for a null rep, so empty slots are passed over like other kinds
        // of box.
        if (!dynamic_cast<TIndiRep*>(rep) || !rep->contents)
            return;
        // With zoom 0.5, 4 dots per unit, offset 10, posx 30 and dx 40, the button runs from 10 +
        // 60 - 2 = 68 to 10 + 140 + 2 = 152. A QRect made from two points includes both.
        const QRect button(QPoint(offset.x() + round(zoom * horzdpmm * rep->posx) - 2,
                                  offset.y() + round(zoom * vertdpmm * rep->posy) - 2),
                           QPoint(offset.x() + round(zoom * horzdpmm * (rep->posx + rep->dx)) + 2,
                                  offset.y() + round(zoom * vertdpmm * (rep->posy + rep->dy)) + 2));
        // For a tree this test alone limits the person buttons to the view, as its rows are walked
        // whole whatever the page.
        if (!button.intersects(client))
            return;
        face(button, rep == hot.rep);
        RenderDisplayList(canvas, output.measurecanvas, place, *rep, true, false, false);
    };
    if (auto* tree = dynamic_cast<TGraphTree*>(&output)) {
        for (int g = tree->genmin; g <= tree->genmax; ++g)
            for (int i = 0; i < tree->row(g).Count(); ++i)
                person(tree->row(g).GetItem(i));
        for (int g = tree->genmin; g <= tree->genmax; ++g)
            for (int i = 0; i < tree->connectorrow(g).Count(); ++i) {
                auto* line = dynamic_cast<TConnectorRep*>(tree->connectorrow(g).GetItem(i));
                if (!line || !line->unusual)
                    continue;
                for (const TConnectorPoint& point : line->pointlist) {
                    if (!point.xrefstart && !point.xrefend)
                        continue;
                    // Both ends belong to one connector, so the rep cannot tell them apart;
                    // xrefstart does, being false for a point that is only an xrefend.
                    const bool isHot = line == hot.rep && hot.xrefstart == point.xrefstart;
                    // The button reaches 2 layout units and 2 pixels past the point each way: zoom
                    // 0.5, 4 dots per unit, offset 10 and x 50 give 104 to 116.
                    face(QRect(QPoint(round(zoom * horzdpmm * (point.x - 2) + offset.x() - 2),
                                      round(zoom * vertdpmm * (point.y - 2) + offset.y() - 2)),
                               QPoint(round(offset.x() + zoom * horzdpmm * (point.x + 2) + 2),
                                      round(offset.y() + zoom * vertdpmm * (point.y + 2) + 2))),
                         isHot);
                    // The line and its number stay readable over the button.
                    RenderConnector(output.rendersettings->ConnectorStyle, canvas, output.measurecanvas,
                                    place, *line, false, true);
                }
            }
    } else if (auto* list = dynamic_cast<TGraphList*>(&output)) {
        for (int i = 0; i < list->replist.Count(); ++i) {
            TRep* rep = list->replist.GetItem(i);
            if (rep->page == page)
                person(rep);
        }
    }
}

void TChartPageView::repaintPage()
{
    m_page->viewport()->update();
}

void TChartPageView::repaintViews()
{
    m_page->viewport()->update();
    m_thumbnails->viewport()->update();
}

void TChartPageView::pagesChanged(bool pageViewToo)
{
    if (pageViewToo)
        m_page->documentChanged();
    m_thumbnails->documentChanged();
}

void TChartPageView::showThumbnails(bool on)
{
    m_leftPanel->setVisible(on);
}

void TChartPageView::fitToWindow(int windowWidth)
{
    // With a visible strip 160 wide, the page view needs a window of at least 181; a hidden strip
    // counts as 0.
    m_page->setVisible(windowWidth > (m_leftPanel->isVisible() ? m_leftPanel->width() : 0) + 20);
    zoomThumbnails();
}

void TChartPageView::showStartPerson()
{
    // A tree opens on the person it was made for, wherever the box lies on the sheets
    // (a descendant chart's start is at the top of its middle).
    auto* tree = dynamic_cast<TGraphTree*>(m_host.shownOutput());
    if (m_startShown || !tree || !m_host.showsTree() || m_host.buildCancelled() || !m_page->isVisible())
        return;
    const TIndiRep* box = tree->startindi ? tree->findintree(tree->startindi) : nullptr;
    if (!box)
        return;
    // Set only once a box is found, so a call that comes while the page view is hidden or the
    // person has no box leaves the jump to a later call.
    m_startShown = true;
    m_page->MoveTo(1, box->posx + box->dx / 2, box->posy + box->dy / 2);
}

void TChartPageView::focus()
{
    m_page->setFocus();
}

// ---- the current page ------------------------------------------------------------------------

void TChartPageView::showPage(int page, TPageSource from)
{
    markPage(page);
    // The view in which the page was chosen is not scrolled, so it does not jump under the user.
    if (from != TPageSource::Thumbnails)
        m_thumbnails->ScrollToViewFullPage(page);
    if (from != TPageSource::PageView && !m_page->PartialPageVisible(page))
        m_page->ScrollToViewFullPage(page);
}

void TChartPageView::markPage(int page)
{
    m_page->SetCurrentPage(page);
    m_thumbnails->SetCurrentPage(page);
}

void TChartPageView::previewPageChange(TWexoPrintPreview* preview)
{
    const int page = preview->CurrentPage();
    // A report of the page the host already shows ends here, so marking the views after the host
    // has taken a page starts no second round.
    if (page == m_host.shownPage() || page < 1)
        return;
    m_host.pageChosen(page, preview == m_page ? TPageSource::PageView : TPageSource::Thumbnails);
}

// ---- zoom, scrolling, margins and tools --------------------------------------------------------

void TChartPageView::setPageZoom(double zoom)
{
    m_page->SetZoom(zoom);
    // The zoom is read back from the view, so the figure shown is the one in force even if the
    // view limits the request. A zoom of 0.333 shows as 33.
    m_host.zoomShown(round(m_page->Zoom() * 100));
}

double TChartPageView::pageZoom() const
{
    return m_page->Zoom();
}

double TChartPageView::pageFitZoom() const
{
    return m_page->ZoomFactorPageFit(1, 1);
}

void TChartPageView::zoomThumbnails()
{
    // Leaves a twentieth of the width spare: a width fit of 0.2 gives 0.19. A fit of zero or less
    // keeps the zoom as it was.
    const double fit = 0.95 * m_thumbnails->ZoomFactorPageWidthFit(1);
    if (fit > 0)
        m_thumbnails->SetZoom(fit);
}

void TChartPageView::scrollPageView(int pixels)
{
    m_page->SetScrollVPosition(m_page->ScrollVPosition() + pixels);
}

void TChartPageView::showMargins(bool on)
{
    m_page->SetShowMargins(on);
    m_page->SetShowBackgroundPageNumbers(on);
}

void TChartPageView::forTool(bool hand)
{
    m_page->SetShowFullPages(!hand);
    m_page->SetShowMarginArrows(!hand);
    m_page->TrackGrab = hand;
}

bool TChartPageView::tracking() const
{
    return m_page->IsTracking();
}

bool TChartPageView::marginTracking() const
{
    return m_page->IsMarginTracking();
}

} // namespace tuvo
