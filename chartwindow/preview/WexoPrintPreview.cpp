/*
 * Shows the pages of a print document in a scrolling, zoomable view where the mouse picks a page,
 * drags margins or pushes the paper. m_geometry holds the zoom, the tiles and the scroll position
 * and says where pages lie; the scroll bars mirror it. A new document, option, zoom or size runs
 * checkScrollbars, which refreshes the tile count and the bars. paintView finds the visible pages,
 * draws them in turn and puts the margins on top. The mouse events meet in mouseMoved, which
 * continues a drag or lets hitTest start one. Page indexes named p count from 0, the current page
 * from 1.
 */
#include "chartwindow/preview/WexoPrintPreview.h"

#include "charts/print/WexoPrintDocument.h"
#include "controls/ribbon/WexoRibbonGallery.h"
#include "platform/TextRoutines.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace tuvo {

namespace {

// Positions in this view are rounded here, so an edge worked out in two methods from the same
// numbers lands on the same pixel. The value must fit an int.
int roundToInt(double value)
{
    return int(RoundHalfEven(static_cast<long double>(value)));
}

// The margin markers: a white double arrow with a dark outline, across or down.
void drawMarginArrow(QPainter& painter, QPoint centre, bool across)
{
    // The arrow is 20 pixels from tip to tip and 12 wide at its heads, each of which takes up the
    // outer 6 pixels.
    constexpr double half = 10.0;
    QPainterPath arrow;
    // Drawn across, then turned for up and down.
    arrow.moveTo(-half, 0);
    arrow.lineTo(-half + 6, -6);
    arrow.lineTo(-half + 6, -2.5);
    arrow.lineTo(half - 6, -2.5);
    arrow.lineTo(half - 6, -6);
    arrow.lineTo(half, 0);
    arrow.lineTo(half - 6, 6);
    arrow.lineTo(half - 6, 2.5);
    arrow.lineTo(-half + 6, 2.5);
    arrow.lineTo(-half + 6, 6);
    arrow.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel puts the origin in the middle of the centre pixel, so the arrow turns about
    // that point and stays symmetric.
    painter.translate(QPointF(centre) + QPointF(0.5, 0.5));
    if (!across)
        painter.rotate(90);
    painter.setPen(QPen(QColor(40, 40, 40), 1.2));
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
    painter.restore();
}

// Ten pixels on each side of a centre pixel. drawMargins halves this and adds 3, so the arrows are
// centred 13 pixels outside the page.
constexpr int kArrowSize = 21;

} // namespace

TWexoPrintPreview::TWexoPrintPreview(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    // Qt then no longer clears the viewport before painting, so paintView has to cover the whole
    // area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held, and neither the hover page nor
    // the cursor over a margin would follow the mouse.
    viewport()->setMouseTracking(true);
    horizontalScrollBar()->setSingleStep(50);
    verticalScrollBar()->setSingleStep(50);
    // Layout passes measure at a fixed 96 dpi; the view shows logical pixels at that rate
    // and a high-density screen draws them sharper.
    m_geometry.horzdpmm = m_geometry.vertdpmm = 96.0 / 25.4;
    m_geometry.horizontalTiles = 1;
}

// The geometry keeps the same pointer for its own calculations, so both must change together and
// before the bars are measured. With nullptr the view paints only its background.
void TWexoPrintPreview::setDocument(TWexoPrintDocument* document)
{
    m_document = document;
    m_geometry.document = document;
    checkScrollbars();
    viewport()->update();
}

// For a document that changed while its pointer stayed the same: the total size may differ, so the
// bars are measured again before the repaint.
void TWexoPrintPreview::documentChanged()
{
    checkScrollbars();
    viewport()->update();
}

int TWexoPrintPreview::viewWidth() const
{
    return viewport()->width();
}

int TWexoPrintPreview::viewHeight() const
{
    return viewport()->height();
}

// The common path of the option setters. An unchanged value costs no repaint; a changed one also
// refreshes the bars, since some of the options belong to the geometry.
template <typename T> void TWexoPrintPreview::setOption(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    checkScrollbars();
    viewport()->update();
}

void TWexoPrintPreview::SetShowMargins(bool on)
{
    setOption(m_showMargins, on);
}
void TWexoPrintPreview::SetShowMarginArrows(bool on)
{
    setOption(m_showMarginArrows, on);
}
void TWexoPrintPreview::SetShowShadow(bool on)
{
    setOption(m_showShadow, on);
}
void TWexoPrintPreview::SetShowBottomPageNumbers(bool on)
{
    setOption(m_showBottomPageNumbers, on);
}
void TWexoPrintPreview::SetShowBottomPageNumberPrefix(const QString& prefix)
{
    setOption(m_bottomPrefix, prefix);
}
void TWexoPrintPreview::SetShowBackgroundPageNumbers(bool on)
{
    setOption(m_showBackgroundPageNumbers, on);
}
void TWexoPrintPreview::SetShowFullPages(bool on)
{
    setOption(m_geometry.showFullPages, on);
}
void TWexoPrintPreview::SetShowCurrentPageBorder(bool on)
{
    setOption(m_showCurrentPageBorder, on);
}
void TWexoPrintPreview::SetTileHorizontal(bool on)
{
    setOption(m_geometry.tileHorizontal, on);
}
void TWexoPrintPreview::SetTileVertical(bool on)
{
    setOption(m_geometry.tileVertical, on);
}

// Counts the tiles for the width the view has without a vertical bar, passing the bar's extent
// separately. The result therefore doesn't flip back and forth as the bar appears and takes room.
// At least one tile remains in a very narrow view.
void TWexoPrintPreview::setHorizontalTiles()
{
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_geometry.horizontalTiles = std::max(
        m_geometry.HorizontalTilesFor(viewWidth() + (verticalScrollBar()->isVisible() ? bar : 0), bar), 1);
}

// Carries the geometry over to the scroll bars. The tile count comes first because the total width
// and height are read after it.
void TWexoPrintPreview::checkScrollbars()
{
    setHorizontalTiles();
    // Changing a range can move a bar's value, which calls scrollContentsBy. The flag keeps such a
    // half-finished state from overwriting the stored scroll position.
    m_syncingBars = true;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setRange(0, std::max(TotalPixelWidth() - viewWidth(), 0));
    // A page step covers nine tenths of the view, so a strip stays in sight: 540 of 600 pixels.
    // The minimum of 1 keeps a collapsed view from having a step of 0.
    h->setPageStep(std::max(roundToInt(viewWidth() * 0.9), 1));
    v->setRange(0, std::max(TotalPixelHeight() - viewHeight(), 0));
    v->setPageStep(std::max(roundToInt(viewHeight() * 0.9), 1));
    h->setValue(std::max(m_geometry.scrollH, 0));
    v->setValue(std::max(m_geometry.scrollV, 0));
    m_syncingBars = false;
}

// The distances Qt passes are ignored; the absolute bar values are taken instead. The setter of
// the direction that did not move returns early.
void TWexoPrintPreview::scrollContentsBy(int, int)
{
    // The bars are being set from the geometry, so there is nothing to take back from them.
    if (m_syncingBars)
        return;
    SetScrollHPosition(horizontalScrollBar()->value());
    SetScrollVPosition(verticalScrollBar()->value());
}

// Limits the position to the content, stores it and brings the bar in line. The lower limit is
// applied last, so content narrower than the view ends at 0: 500 pixels in a view of 800 gives
// -300, then 0.
void TWexoPrintPreview::SetScrollHPosition(int position)
{
    if (TotalPixelWidth() < position + viewWidth())
        position = TotalPixelWidth() - viewWidth();
    position = std::max(position, 0);
    if (position == m_geometry.scrollH)
        return;
    m_geometry.scrollH = position;
    // setValue comes back through scrollContentsBy, and the flag stops that round trip.
    m_syncingBars = true;
    horizontalScrollBar()->setValue(position);
    m_syncingBars = false;
    viewport()->update();
    emit OnScrollEvent();
}

// Works as SetScrollHPosition does, for the vertical direction.
void TWexoPrintPreview::SetScrollVPosition(int position)
{
    if (TotalPixelHeight() < position + viewHeight())
        position = TotalPixelHeight() - viewHeight();
    position = std::max(position, 0);
    if (position == m_geometry.scrollV)
        return;
    m_geometry.scrollV = position;
    m_syncingBars = true;
    verticalScrollBar()->setValue(position);
    m_syncingBars = false;
    viewport()->update();
    emit OnScrollEvent();
}

// Zero and negative factors are ignored, as the conversions back to millimetres divide by the
// zoom.
void TWexoPrintPreview::SetZoom(double zoom)
{
    if (zoom == m_geometry.zoom || zoom <= 0)
        return;
    // Must be asked before the zoom is stored, because the geometry still has to hold the old zoom
    // and scroll position for the comparison.
    const QPoint scroll = m_geometry.ScrollAfterZoom(zoom, viewWidth(), viewHeight());
    m_geometry.zoom = zoom;
    // The bars need their new ranges first; otherwise setValue in the two calls below would be cut
    // off at the ranges of the old zoom.
    checkScrollbars();
    SetScrollVPosition(scroll.y());
    SetScrollHPosition(scroll.x());
    viewport()->update();
}

// Room for the vertical bar is set aside even while it is hidden, so the fit still holds once it
// appears. With a bar of 16 pixels, a view of 800 counts as 784, the width it has when the bar
// shows.
double TWexoPrintPreview::ZoomFactorPageWidthFit(int pagesWide) const
{
    const int bar = verticalScrollBar()->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return m_geometry.ZoomFactorPageWidthFit(pagesWide, viewWidth() - bar);
}

double TWexoPrintPreview::ZoomFactorPageHeightFit(int pagesHigh) const
{
    const int bar = horizontalScrollBar()->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return m_geometry.ZoomFactorPageHeightFit(pagesHigh, viewHeight() - bar);
}

// The smaller factor satisfies both directions. Note the order of the arguments: high before wide.
double TWexoPrintPreview::ZoomFactorPageFit(int pagesHigh, int pagesWide) const
{
    return std::min(ZoomFactorPageHeightFit(pagesHigh), ZoomFactorPageWidthFit(pagesWide));
}

// Pages count from 1 and 0 means none. Negative numbers and a view without a document give 0;
// numbers past the end give the last page, so 15 of 10 becomes 10. OnPageChange is sent only for a
// real change.
void TWexoPrintPreview::SetCurrentPage(int page)
{
    if (page < 0 || !m_document)
        page = 0;
    if (m_document)
        page = std::min(page, m_document->NumPages);
    if (page == m_geometry.currentPage)
        return;
    m_geometry.currentPage = page;
    viewport()->update();
    emit OnPageChange();
}

// Counts like the current page, but -1 stands for no page. No signal is sent, only a repaint.
void TWexoPrintPreview::SetHoverPage(int page)
{
    if (page < 0 || !m_document)
        page = -1;
    if (m_document)
        page = std::min(page, m_document->NumPages);
    if (page == m_hoverPage)
        return;
    m_hoverPage = page;
    viewport()->update();
}

// Turns a view position into a page, counted from 1, and millimetres on it. The bounds are tested
// against the outer page, while the millimetres start at the content, which can lie further in
// when full sheets are shown.
void TWexoPrintPreview::ScreenToPageMM(int x, int y, int& page, double& mmx, double& mmy,
                                       bool& outofbounds) const
{
    const int p = PageAt(x, y);
    outofbounds = x > PageOffset(p).x() + m_geometry.PagePixelWidth()
                  || y > PageOffset(p).y() + m_geometry.PagePixelHeight();
    const QPoint o = ContentOffset(p);
    const double zoom = m_geometry.zoom;
    // Each of these is a divisor below, so the point falls back to 0, 0.
    if (zoom == 0 || m_geometry.horzdpmm == 0 || m_geometry.vertdpmm == 0) {
        mmx = mmy = 0;
    } else {
        // Example: 400 pixels from the content's edge at zoom 2 and 4 pixels per millimetre are 50
        // mm.
        mmx = (x - o.x()) / zoom / m_geometry.horzdpmm;
        mmy = (y - o.y()) / zoom / m_geometry.vertdpmm;
    }
    page = p + 1;
}

// Centres a point given in millimetres on a page counted from 1; page 0 is treated as the first
// page.
void TWexoPrintPreview::MoveTo(int page, double mmx, double mmy)
{
    // Where the point lies in the view now, then the scroll that brings it to the centre.
    const QPoint o = ContentOffset(std::max(page, 1) - 1);
    const int x = o.x() + roundToInt(mmx * m_geometry.horzdpmm * m_geometry.zoom);
    const int y = o.y() + roundToInt(mmy * m_geometry.vertdpmm * m_geometry.zoom);
    // Example: scrolled to 200 in a view 800 wide, a point at 1000 gives 200 + 1000 - 400 = 800,
    // and the point then shows at 400. The setters limit the result at the ends.
    const int scrollH = ScrollHPosition() + x - viewWidth() / 2;
    const int scrollV = ScrollVPosition() + y - viewHeight() / 2;
    SetScrollHPosition(scrollH);
    SetScrollVPosition(scrollV);
}

// Scrolls no further than needed to show the page with 10 pixels to spare; a page already in view
// stays put. Page 0 means none.
void TWexoPrintPreview::ScrollToViewFullPage(int page)
{
    if (page == 0)
        return;
    const QPoint o = PageOffset(page - 1);
    const int wp = m_geometry.PagePixelWidth();
    // The number under a thumbnail belongs to it: a page in view with its number cut off
    // leaves the user guessing which page is current.
    const int hp = m_geometry.PagePixelHeight() + (m_showBottomPageNumbers ? bottomBand() : 0);
    const int vw = viewWidth();
    const int vh = viewHeight();
    // Past the right edge, a page that fits is pulled in by its overhang: at 600, 300 wide, in a
    // view of 800 it moves by 110. A page too wide for view and spare room shows its left edge
    // instead.
    if (o.x() < 0)
        SetScrollHPosition(ScrollHPosition() + o.x() - 10);
    else if (o.x() + wp > vw)
        SetScrollHPosition(ScrollHPosition() + (wp + 20 > vw ? o.x() - 10 : o.x() + wp - vw + 10));
    if (o.y() < 0)
        SetScrollVPosition(ScrollVPosition() + o.y() - 10);
    else if (o.y() + hp > vh)
        SetScrollVPosition(ScrollVPosition() + (hp + 20 > vh ? o.y() - 10 : o.y() + hp - vh + 10));
}

// True when any part of the page, without the number below it, reaches the view. A page that just
// touches the edge counts as visible.
bool TWexoPrintPreview::PartialPageVisible(int page) const
{
    if (page == 0)
        return false;
    const QPoint o = PageOffset(page - 1);
    const int wp = m_geometry.PagePixelWidth();
    const int hp = m_geometry.PagePixelHeight();
    return !(o.x() + wp < 0 || o.x() > viewWidth()) && o.y() + hp >= 0 && o.y() <= viewHeight();
}

// The ranges, page steps and tile count depend on the view's size, so they are measured again
// after the base class has dealt with the event.
void TWexoPrintPreview::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    checkScrollbars();
}

void TWexoPrintPreview::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TWexoPrintPreview::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TWexoPrintPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    paintView(painter);
}

// Leaves the painted page range in drawpagemin and drawpagemax, which drawMargins uses again, and
// the time taken in m_lastPaintMs.
void TWexoPrintPreview::paintView(QPainter& painter)
{
    QElapsedTimer clock;
    clock.start();
    // Refreshed before any page position is asked for, so that the pages are laid out for the
    // present width.
    setHorizontalTiles();
    // The background is painted also without a document, so that no stale picture stays.
    painter.fillRect(QRect(0, 0, viewWidth(), viewHeight()), Color);
    if (!m_document || m_geometry.zoom == 0) {
        // An empty range, so a loop from the first to the last painted page does nothing.
        drawpagemin = 0;
        drawpagemax = -1;
        return;
    }
    // The corners of the view give the first and last page. The last is held to the document, so
    // with no pages it becomes -1 and the loop does not run.
    drawpagemin = PageAt(0, 0);
    drawpagemax = std::min(PageAt(viewWidth(), viewHeight()), m_document->NumPages - 1);
    for (int p = std::max(drawpagemin, 0); p <= drawpagemax; ++p) {
        const QPoint o = PageOffset(p);
        drawPage(painter, p, o);
        if (m_showBackgroundPageNumbers || IsMarginTracking())
            drawBackgroundNumbers(painter, p, o);
    }
    // Drawn after all pages, because a page painted later would cover the lines and arrows of its
    // neighbour.
    drawMargins(painter);
    m_lastPaintMs = clock.elapsed();
}

// Paints from back to front: border, number, shadow, sheet, content. The order matters, as the
// filled sheet covers the part of the border and shadow that lies beneath it. Here o is the corner
// of the outer page.
void TWexoPrintPreview::drawPage(QPainter& painter, int p, QPoint o)
{
    const TWexoPrintDocument& d = *m_document;
    const double zoom = m_geometry.zoom;
    const double vdpmm = m_geometry.vertdpmm;
    const double hdpmm = m_geometry.horzdpmm;
    const int wp = m_geometry.PagePixelWidth();
    const int hp = m_geometry.PagePixelHeight();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    if (m_showCurrentPageBorder) {
        const bool hover = m_hoverPage == p + 1;
        const bool current = m_geometry.currentPage == p + 1;
        if (RibbonStyle) {
            // The frame reaches down past the band with the page number, so page and number are
            // highlighted as one.
            const int band = roundToInt(kPreviewGapY * vdpmm * zoom * 2 / 3);
            const QRect frame(QPoint(o.x() - 5, o.y() - 5), QPoint(o.x() + wp + 6, o.y() + hp + band + 1));
            // The pressed look wins over hovering, and hovering over the plain selection. A page
            // that is neither hovered nor current gets no frame.
            std::optional<TGalleryElement> element;
            if (hover && m_trackDown)
                element = TGalleryElement::sbLargePressed;
            else if (hover && current)
                element = TGalleryElement::sbLargeHoverSelected;
            else if (hover)
                element = TGalleryElement::sbLargeHover;
            else if (current)
                element = TGalleryElement::sbLargeSelected;
            if (element)
                drawGalleryElement(painter, *element, frame, palette());
        } else if (current) {
            painter.setPen(QPen(Qt::blue, 3));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRect(QPoint(o.x() - 1, o.y() - 1), QPoint(o.x() + wp + 1, o.y() + hp + 1)));
            painter.setPen(QPen(Qt::black, 1));
        }
    }
    if (m_showBottomPageNumbers)
        drawBottomNumber(painter, p, o);
    // The shadow scales with the page, 10 pixels at zoom 0.5, and is left out once it rounds to
    // less than one pixel.
    const int shadow = roundToInt(20 * zoom);
    if (m_showShadow && shadow >= 1)
        painter.fillRect(
            QRect(QPoint(o.x() + shadow, o.y() + shadow), QPoint(o.x() + wp + shadow, o.y() + hp + shadow)),
            QColor(128, 128, 128));
    painter.setPen(QPen(Qt::black, 1));
    int inset = 0;
    bool outline = true;
    // When the content differs in size from the sheet, the grey sheet gets the outline. The white
    // content area is then inset by a pixel and filled without a pen, so that outline stays
    // visible.
    if (m_geometry.showFullPages && (d.Width != d.PaperWidth || d.Height != d.PaperHeight)) {
        painter.setBrush(QColor(224, 224, 224));
        painter.drawRect(QRect(o, QSize(wp, hp)));
        inset = 1;
        outline = false;
    }
    const QPoint c = ContentOffset(p);
    const QRect white(
        QPoint(c.x() + inset, c.y() + inset),
        QPoint(c.x() + roundToInt(d.Width * hdpmm * zoom), c.y() + roundToInt(d.Height * vdpmm * zoom) - 1));
    if (outline) {
        painter.setBrush(Qt::white);
        painter.drawRect(white);
    } else {
        painter.fillRect(white, Qt::white);
    }
    painter.setBrush(Qt::NoBrush);
    // Whatever Render changes in the painter, such as pen, clip or transformation, is undone
    // before the next page is drawn.
    painter.save();
    m_document->Render(this, painter, p + 1, c, hdpmm, vdpmm, zoom);
    painter.restore();
}

// The height kept for the number below a page. drawPage uses the same formula for its frame, so
// the two must be changed together.
int TWexoPrintPreview::bottomBand() const
{
    return roundToInt(kPreviewGapY * m_geometry.vertdpmm * m_geometry.zoom * 2 / 3);
}

// A page made up of several sheets shows their range: with 4 sheets each, the page with p = 1
// reads 5-8. With a single sheet it shows just one number.
void TWexoPrintPreview::drawBottomNumber(QPainter& painter, int p, QPoint o)
{
    // A QFont set in points reports a pixel size of -1, and the other way round, so the number is
    // skipped only when neither size exceeds 2.
    if (font().pointSizeF() <= 2 && font().pixelSize() <= 2)
        return;
    const int s = m_document->PagesWide() * m_document->PagesHigh();
    QString text = m_bottomPrefix + QString::number(s * p + 1);
    if (s != 1)
        text += u'-' + QString::number(s * (p + 1));
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    const int band = bottomBand();
    const int x = o.x() + roundToInt((m_geometry.PagePixelWidth() - metrics.horizontalAdvance(text)) / 2.0);
    const int y = o.y() + roundToInt((band - metrics.height()) / 2.0 + m_geometry.PagePixelHeight());
    // drawText expects the baseline, while y is the top of the text, hence the ascent.
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
    painter.setPen(QPen(Qt::black, 1));
}

// Writes the number of each sheet into the middle of its print area, shrunk where needed. Sheets
// count row by row: on page p = 1 with 2 by 2 sheets, the second row starts with 4 + 2 + 0 + 1 =
// 7.
void TWexoPrintPreview::drawBackgroundNumbers(QPainter& painter, int p, QPoint o)
{
    // QFontInfo gives the pixels really used, also for a font that was set in points.
    const double size = QFontInfo(font()).pixelSize();
    const double zoom = m_geometry.zoom;
    if (size * zoom <= 2)
        return;
    const TWexoPrintDocument& d = *m_document;
    const int wide = d.PagesWide();
    const int high = d.PagesHigh();
    const int s = wide * high;
    const double W = m_geometry.PreviewPageWidth();
    const double H = m_geometry.PreviewPageHeight();
    for (int r = 0; r < high; ++r)
        for (int c = 0; c < wide; ++c) {
            const QString text = QString::number(p * s + wide * r + c + 1);
            const double x0 = m_geometry.SubPageStartX(c + 1);
            const double y0 = m_geometry.SubPageStartY(r + 1);
            // The last sheet of a row may reach past the page, so its box ends there: 190 mm of
            // print width starting at 200 on a page of 300 leaves 100.
            const double boxw = std::min(d.PrintWidth(), W - x0) * m_geometry.horzdpmm * zoom;
            const double boxh = std::min(d.PrintHeight(), H - y0) * m_geometry.vertdpmm * zoom;
            QFont measured = font();
            measured.setPixelSize(std::max(roundToInt(size * zoom), 1));
            const QFontMetrics m1(measured);
            // The width sets the factor first, then the height may lower it further. Text 120 by
            // 40 in a box 60 by 10 gives 0.5, then 20 is still too high, so 10 / 40 = 0.25.
            double f = 1;
            if (m1.horizontalAdvance(text) > boxw)
                f = boxw / m1.horizontalAdvance(text);
            if (m1.height() * f > boxh)
                f = boxh / m1.height();
            if (size * zoom * f <= 2)
                continue;
            QFont drawn = font();
            // Rounded down so that the text doesn't outgrow its box. The check above leaves more
            // than 2 pixels, so the size is never 0.
            drawn.setPixelSize(int(std::trunc(f * size * zoom)));
            const QFontMetrics m2(drawn);
            painter.setFont(drawn);
            painter.setPen(palette().color(QPalette::Mid));
            const int x =
                o.x() + roundToInt(x0 * m_geometry.horzdpmm * zoom + (boxw - m2.horizontalAdvance(text)) / 2);
            const int y = o.y() + roundToInt(y0 * m_geometry.vertdpmm * zoom + (boxh - m2.height()) / 2);
            painter.drawText(QPoint(x, y + m2.ascent()), text);
        }
    painter.setPen(QPen(Qt::black, 1));
}

// Uses the page range of the current paint and needs a document; paintView has made sure of both
// before it calls this.
void TWexoPrintPreview::drawMargins(QPainter& painter)
{
    if (!m_showMargins && !m_showMarginArrows)
        return;
    const TWexoPrintDocument& d = *m_document;
    const double zoom = m_geometry.zoom;
    const double hd = m_geometry.horzdpmm;
    const double vd = m_geometry.vertdpmm;
    // The lines also show while a margin is being dragged, even if only the arrows are switched
    // on.
    const bool lines = m_showMargins || IsMarginTracking();
    QPen dotted(Qt::red, 1, Qt::DotLine);
    for (int p = std::max(drawpagemin, 0); p <= drawpagemax; ++p) {
        const QPoint o = PageOffset(p);
        const int right = o.x() + m_geometry.PagePixelWidth();
        const int bottom = o.y() + m_geometry.PagePixelHeight();
        for (int c = 0; c < d.PagesWide(); ++c) {
            const double start = m_geometry.SubPageStartX(c + 1);
            const int L = o.x() + roundToInt(start * hd * zoom);
            const int R = o.x() + roundToInt((start + d.PrintWidth()) * hd * zoom);
            if (m_showMarginArrows) {
                drawMarginArrow(painter, QPoint(L, o.y() - kArrowSize / 2 - 3), true);
                drawMarginArrow(painter, QPoint(R, o.y() - kArrowSize / 2 - 3), true);
            }
            if (lines) {
                painter.setPen(dotted);
                painter.drawLine(L, o.y(), L, bottom);
                // A print area that runs past the page has no right line here, though its arrow is
                // still drawn.
                if (R <= right)
                    painter.drawLine(R, o.y(), R, bottom);
            }
        }
        for (int r = 0; r < d.PagesHigh(); ++r) {
            // Each row of sheets is shifted by StepY. With a step of 200, a sheet 297 high and
            // margins of 10, the second row has its lines at 210 and 487 mm.
            const int T = o.y() + roundToInt((d.StepY() * r + d.TopMargin()) * vd * zoom);
            const int Bt = o.y() + roundToInt((r * d.StepY() + d.PaperHeight - d.BottomMargin()) * vd * zoom);
            if (m_showMarginArrows) {
                drawMarginArrow(painter, QPoint(o.x() - kArrowSize / 2 - 3, T), false);
                drawMarginArrow(painter, QPoint(o.x() - kArrowSize / 2 - 3, Bt), false);
            }
            if (lines) {
                painter.setPen(dotted);
                painter.drawLine(o.x(), T, right, T);
                if (Bt <= bottom)
                    painter.drawLine(o.x(), Bt, right, Bt);
            }
        }
    }
    painter.setPen(QPen(Qt::black, 1));
}

// The position is the starting point for pushing the paper. The flag is set before mouseMoved, so
// the page under the mouse is already painted as pressed, and that call can also start a drag.
void TWexoPrintPreview::mousePressEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    m_trackStartX = pos.x();
    m_trackStartY = pos.y();
    m_trackDown = true;
    mouseMoved(pos, event->buttons());
}

void TWexoPrintPreview::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    m_trackDown = false;
    // The released button is no longer among buttons(), so after a left drag this call ends the
    // drag instead of moving anything further.
    mouseMoved(pos, event->buttons());
    if (std::abs(pos.x() - m_trackStartX) < 4 && std::abs(pos.y() - m_trackStartY) < 4)
        SetCurrentPage(PageAt(pos.x(), pos.y()) + 1);
    viewport()->update();
}

void TWexoPrintPreview::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mouseMoveEvent(event);
    mouseMoved(event->position().toPoint(), event->buttons());
}

// Updates the hover page first, then the drag. The early exit guards the divisions below and the
// document used for the margins.
void TWexoPrintPreview::mouseMoved(QPoint pos, Qt::MouseButtons buttons)
{
    if (!m_document || m_geometry.zoom == 0 || m_geometry.horzdpmm == 0 || m_geometry.vertdpmm == 0)
        return;
    const int x = pos.x();
    const int y = pos.y();
    const int p = PageAt(x, y);
    const QPoint o = PageOffset(p);
    // Only the horizontal position is tested, with a few pixels to spare on both sides; the row
    // comes from PageAt.
    if (m_showCurrentPageBorder && o.x() - 4 < x && x < o.x() + m_geometry.PagePixelWidth() + 5) {
        SetHoverPage(p + 1);
        if (buttons)
            viewport()->update();
    } else {
        SetHoverPage(-1);
    }
    const bool left = buttons & Qt::LeftButton;
    // Without a drag, the position only chooses the cursor or starts a drag, whose effect begins
    // with the next move.
    if (m_trackMode == TTrackMode::tmNone) {
        hitTest(pos, buttons);
        return;
    }
    // Also ends a drag whose release did not reach the view.
    if (!left) {
        m_trackMode = TTrackMode::tmNone;
        viewport()->update();
        return;
    }
    if (m_trackMode == TTrackMode::tmPaper) {
        // The scroll moves against the mouse, so the paper follows it: from 100 to 90 adds 10. The
        // start is then moved along, so each event counts only its own step.
        SetScrollHPosition(ScrollHPosition() + m_trackStartX - x);
        SetScrollVPosition(ScrollVPosition() + m_trackStartY - y);
        m_trackStartX = x;
        m_trackStartY = y;
        return;
    }
    // Distance from the page's corner in millimetres, independent of the zoom. Left and top
    // margins take it directly; right and bottom ones take the rest of the sheet, so 200 on a
    // sheet of 210 gives 10.
    const double dx = (x - o.x()) / m_geometry.zoom / m_geometry.horzdpmm;
    const double dy = (y - o.y()) / m_geometry.zoom / m_geometry.vertdpmm;
    TWexoPrintDocument& d = *m_document;
    switch (m_trackMode) {
    case TTrackMode::tmLeftMargin:
        d.SetLeftMargin(dx);
        break;
    case TTrackMode::tmRightMargin:
        d.SetRightMargin(d.PaperWidth - dx);
        break;
    case TTrackMode::tmTopMargin:
        d.SetTopMargin(dy);
        break;
    case TTrackMode::tmBottomMargin:
        d.SetBottomMargin(d.PaperHeight - dy);
        break;
    case TTrackMode::tmLeftTopMargin:
        d.SetLeftMargin(dx);
        d.SetTopMargin(dy);
        break;
    case TTrackMode::tmRightTopMargin:
        d.SetRightMargin(d.PaperWidth - dx);
        d.SetTopMargin(dy);
        break;
    case TTrackMode::tmLeftBottomMargin:
        d.SetLeftMargin(dx);
        d.SetBottomMargin(d.PaperHeight - dy);
        break;
    case TTrackMode::tmRightBottomMargin:
        d.SetRightMargin(d.PaperWidth - dx);
        d.SetBottomMargin(d.PaperHeight - dy);
        break;
    default:
        break;
    }
    viewport()->update();
}

// Picks the cursor for the position and, with the left button down, the kind of drag. Margins come
// before the paper, which can be grabbed only where no margin was hit.
void TWexoPrintPreview::hitTest(QPoint pos, Qt::MouseButtons buttons)
{
    const int x = pos.x();
    const int y = pos.y();
    const bool left = buttons & Qt::LeftButton;
    const int p = PageAt(x, y);
    const QPoint o = PageOffset(p);
    std::optional<Qt::CursorShape> shape;
    std::optional<QCursor> cursor;
    bool hit = false;
    if ((m_showMargins || m_showMarginArrows) && TrackMargins) {
        const TWexoPrintDocument& d = *m_document;
        const double zoom = m_geometry.zoom;
        const double startX = m_geometry.SubPageStartX(p + 1);
        const double startY = m_geometry.SubPageStartY(p + 1);
        const int L = o.x() + roundToInt(startX * m_geometry.horzdpmm * zoom);
        const int R = o.x() + roundToInt((startX + d.PrintWidth()) * m_geometry.horzdpmm * zoom);
        const int T = o.y() + roundToInt(startY * m_geometry.vertdpmm * zoom);
        const int Bt =
            o.y()
            + roundToInt((startY - d.TopMargin() + d.PaperHeight - d.BottomMargin()) * m_geometry.vertdpmm * zoom);
        // Within 4 pixels on either side: a line at 100 is hit from 96 to 104.
        auto near = [](int a, int b) { return b - 5 < a && a < b + 5; };
        // With the lines showing, a margin can be grabbed along its whole length; with the arrows
        // alone, only above the page or to its left, where they are drawn.
        const bool across = m_showMargins || y < o.y();
        const bool down = m_showMargins || x < o.x();
        // May run twice for one position, and the later call wins. Without the left button it
        // changes only the cursor.
        auto enter = [&](Qt::CursorShape s, TTrackMode mode) {
            shape = s;
            hit = true;
            if (left)
                m_trackMode = mode;
        };
        if (across && near(x, L))
            enter(Qt::SizeHorCursor, TTrackMode::tmLeftMargin);
        else if (across && near(x, R))
            enter(Qt::SizeHorCursor, TTrackMode::tmRightMargin);
        // Tested after the left and right margins so that a corner replaces the single margin
        // already entered and moves both at once.
        if (down && near(y, T)) {
            if (near(x, L))
                enter(Qt::SizeFDiagCursor, TTrackMode::tmLeftTopMargin);
            else if (near(x, R))
                enter(Qt::SizeBDiagCursor, TTrackMode::tmRightTopMargin);
            else
                enter(Qt::SizeVerCursor, TTrackMode::tmTopMargin);
        } else if (down && near(y, Bt)) {
            if (near(x, L))
                enter(Qt::SizeBDiagCursor, TTrackMode::tmLeftBottomMargin);
            else if (near(x, R))
                enter(Qt::SizeFDiagCursor, TTrackMode::tmRightBottomMargin);
            else
                enter(Qt::SizeVerCursor, TTrackMode::tmBottomMargin);
        }
    }
    if (!hit && TrackGrab) {
        if (left) {
            m_trackMode = TTrackMode::tmPaper;
            cursor = GrabCursor2;
        } else {
            cursor = GrabCursor1;
        }
    }
    // The cursor is set or cleared each time, so none remains from an earlier position.
    if (shape)
        viewport()->setCursor(*shape);
    else if (cursor)
        viewport()->setCursor(*cursor);
    else
        viewport()->unsetCursor();
}

} // namespace tuvo
