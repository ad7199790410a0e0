#pragma once

#include "charts/print/PreviewGeometry.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QElapsedTimer>

// A scrollable, zoomable view of the pages of one print document: each page a white sheet
// on a coloured background with an optional shadow, the paper margins as dotted red lines
// or draggable arrow markers, an optional current-page frame and page numbers under or
// across the pages. It draws the frames itself and asks the document for the contents.
// Clicking selects a page, dragging the paper scrolls, dragging a margin sets it.
namespace tuvo {

class TWexoPrintDocument;

enum class TTrackMode {
    tmNone,
    tmPaper,
    tmLeftMargin,
    tmRightMargin,
    tmTopMargin,
    tmBottomMargin,
    tmLeftTopMargin,
    tmRightTopMargin,
    tmLeftBottomMargin,
    tmRightBottomMargin
};

class TWexoPrintPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TWexoPrintPreview(QWidget* parent = nullptr);

    TWexoPrintDocument* Document() const { return m_document; }
    void setDocument(TWexoPrintDocument* document);
    // The document's paper or page count changed: the scroll bars take its new extent and
    // the view is drawn again.
    void documentChanged();

    double Zoom() const { return m_geometry.zoom; }
    // Keeps the point at the centre of the view where it is; zoom must be positive.
    void SetZoom(double zoom);
    double ZoomFactorPageWidthFit(int pagesWide) const;
    double ZoomFactorPageHeightFit(int pagesHigh) const;
    double ZoomFactorPageFit(int pagesHigh, int pagesWide) const;

    int ScrollHPosition() const { return m_geometry.scrollH; }
    int ScrollVPosition() const { return m_geometry.scrollV; }
    void SetScrollHPosition(int position);
    void SetScrollVPosition(int position);

    int CurrentPage() const { return m_geometry.currentPage; }
    void SetCurrentPage(int page);
    int HoverPage() const { return m_hoverPage; }
    void SetHoverPage(int page);

    // Drawing options; each repaints when it changes.
    void SetShowMargins(bool on);
    void SetShowMarginArrows(bool on);
    void SetShowShadow(bool on);
    void SetShowBottomPageNumbers(bool on);
    void SetShowBottomPageNumberPrefix(const QString& prefix);
    void SetShowBackgroundPageNumbers(bool on);
    void SetShowFullPages(bool on);
    void SetShowCurrentPageBorder(bool on);
    void SetTileHorizontal(bool on);
    void SetTileVertical(bool on);
    bool ShowMargins() const { return m_showMargins; }
    bool ShowMarginArrows() const { return m_showMarginArrows; }
    bool ShowBackgroundPageNumbers() const { return m_showBackgroundPageNumbers; }
    bool TrackGrab = true;
    bool TrackMargins = false;
    // Page frames in the ribbon's skin instead of a blue line.
    bool RibbonStyle = false;
    QCursor GrabCursor1{Qt::OpenHandCursor};
    QCursor GrabCursor2{Qt::ClosedHandCursor};
    QColor Color{0x74, 0x95, 0xC2};

    // Geometry of the current state (page indexes from 0).
    const TPreviewGeometry& geometry() const { return m_geometry; }
    QPoint PageOffset(int pageno) const { return m_geometry.PageOffset(pageno); }
    QPoint ContentOffset(int pageno) const { return m_geometry.ContentOffset(pageno); }
    int PageAt(int x, int y) const { return m_geometry.PageAt(x, y); }
    int TotalPixelWidth() const { return m_geometry.TotalPixelWidth(); }
    // With the bottom page numbers, the last page's number is part of the extent.
    int TotalPixelHeight() const
    {
        return m_geometry.TotalPixelHeight() + (m_showBottomPageNumbers && m_document ? bottomBand() : 0);
    }
    double horzdpmm() const { return m_geometry.horzdpmm; }
    double vertdpmm() const { return m_geometry.vertdpmm; }

    // A view pixel as page (from 1) and millimetres on it.
    void ScreenToPageMM(int x, int y, int& page, double& mmx, double& mmy, bool& outofbounds) const;
    // Scrolls so that the point (mm on page, from 1) lies in the middle of the view.
    void MoveTo(int page, double mmx, double mmy);
    void ScrollToViewFullPage(int page);
    bool PartialPageVisible(int page) const;

    TTrackMode TrackMode() const { return m_trackMode; }
    bool IsTracking() const { return m_trackMode != TTrackMode::tmNone; }
    bool IsMarginTracking() const { return m_trackMode >= TTrackMode::tmLeftMargin; }

    // The first and last page index drawn by the last paint.
    int drawpagemin = 0;
    int drawpagemax = -1;
    // How long the last paint took, in milliseconds.
    qint64 lastPaintMs() const { return m_lastPaintMs; }

    // Draws the view as it stands onto painter (the paint event and pictures of the view).
    void paintView(QPainter& painter);

signals:
    void OnPageChange();
    void OnScrollEvent();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void checkScrollbars();
    void setHorizontalTiles();
    void mouseMoved(QPoint pos, Qt::MouseButtons buttons);
    void hitTest(QPoint pos, Qt::MouseButtons buttons);
    void drawPage(QPainter& painter, int p, QPoint o);
    // The band under a page that holds its bottom number, in pixels at the zoom.
    int bottomBand() const;
    void drawBottomNumber(QPainter& painter, int p, QPoint o);
    void drawBackgroundNumbers(QPainter& painter, int p, QPoint o);
    void drawMargins(QPainter& painter);
    int viewWidth() const;
    int viewHeight() const;
    template <typename T> void setOption(T& field, T value);

    TWexoPrintDocument* m_document = nullptr;
    TPreviewGeometry m_geometry;
    int m_hoverPage = 0;
    bool m_showMargins = false;
    bool m_showMarginArrows = false;
    bool m_showShadow = false;
    bool m_showBottomPageNumbers = false;
    QString m_bottomPrefix;
    bool m_showBackgroundPageNumbers = false;
    bool m_showCurrentPageBorder = false;
    TTrackMode m_trackMode = TTrackMode::tmNone;
    int m_trackStartX = 0, m_trackStartY = 0;
    bool m_trackDown = false;
    bool m_syncingBars = false;
    qint64 m_lastPaintMs = 0;
};

} // namespace tuvo
