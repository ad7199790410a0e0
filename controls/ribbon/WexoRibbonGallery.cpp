#include "controls/ribbon/WexoRibbonGallery.h"

#include "controls/ImageList.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace tuvo {
namespace {

// The drop-down window; it tells its gallery when it closes.
class GalleryDropDown : public QFrame {
public:
    explicit GalleryDropDown(TWexoRibbonGallery* owner) : QFrame(owner, Qt::Popup), m_owner(owner)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setFrameShape(QFrame::Box);
        setLineWidth(1);
    }

protected:
    void hideEvent(QHideEvent* event) override
    {
        QFrame::hideEvent(event);
        if (m_owner)
            m_owner->CloseUp();
    }

private:
    QPointer<TWexoRibbonGallery> m_owner;
};

QColor mix(const QColor& a, const QColor& b, int percentOfB)
{
    return QColor((a.red() * (100 - percentOfB) + b.red() * percentOfB) / 100,
                  (a.green() * (100 - percentOfB) + b.green() * percentOfB) / 100,
                  (a.blue() * (100 - percentOfB) + b.blue() * percentOfB) / 100);
}

// The cell looks: flat, the highlight colour at rising strength for hover, selection and
// pressing; a disabled cell is plain.
void drawCell(QPainter& p, const QRect& r, const QPalette& pal, int fillPercent, int edgePercent)
{
    const QColor base = pal.color(QPalette::Base);
    const QColor highlight = pal.color(QPalette::Highlight);
    if (fillPercent > 0)
        p.fillRect(r, mix(base, highlight, fillPercent));
    if (edgePercent > 0) {
        p.setPen(mix(base, highlight, edgePercent));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}
void drawLarge(QPainter&, const QRect&, const QPalette&) {}
void drawLargeDisabled(QPainter&, const QRect&, const QPalette&) {}
void drawLargePressed(QPainter& p, const QRect& r, const QPalette& pal)
{
    drawCell(p, r, pal, 45, 100);
}
void drawLargeHoverSelected(QPainter& p, const QRect& r, const QPalette& pal)
{
    drawCell(p, r, pal, 35, 100);
}
void drawLargeHover(QPainter& p, const QRect& r, const QPalette& pal)
{
    drawCell(p, r, pal, 15, 60);
}
void drawLargeSelected(QPainter& p, const QRect& r, const QPalette& pal)
{
    drawCell(p, r, pal, 25, 80);
}

void drawButtonFace(QPainter& p, const QRect& r, const QPalette& pal, int fillPercent)
{
    const QColor base = pal.color(QPalette::Button);
    p.fillRect(r, mix(base, pal.color(QPalette::Highlight), fillPercent));
    p.setPen(mix(base, pal.color(QPalette::Mid), 60));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}
void drawUpButton(QPainter& p, const QRect& r, const QPalette& pal)
{
    drawButtonFace(p, r, pal, 0);
}
void drawUpButtonHover(QPainter& p, const QRect& r, const QPalette& pal)
{
    drawButtonFace(p, r, pal, 25);
}
void drawUpButtonDisabled(QPainter& p, const QRect& r, const QPalette& pal)
{
    drawButtonFace(p, r, pal, 0);
}
void drawMoreButton(QPainter& p, const QRect& r, const QPalette& pal)
{
    drawButtonFace(p, r, pal, 0);
}
void drawMoreButtonHover(QPainter& p, const QRect& r, const QPalette& pal)
{
    drawButtonFace(p, r, pal, 25);
}
void drawMoreButtonHoverDisabled(QPainter& p, const QRect& r, const QPalette& pal)
{
    drawButtonFace(p, r, pal, 0);
}

// The small arrows of the three buttons.
void drawArrow(QPainter& p, const QRect& target, bool up, bool withBar, const QColor& color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const qreal cx = target.center().x() + 0.5;
    const qreal top = target.top(), bottom = target.bottom() + 1;
    QPainterPath path;
    if (up) {
        path.moveTo(cx, top);
        path.lineTo(target.right() + 1, bottom);
        path.lineTo(target.left(), bottom);
    } else {
        const qreal arrowTop = withBar ? top + 2 : top;
        path.moveTo(target.left(), arrowTop);
        path.lineTo(target.right() + 1, arrowTop);
        path.lineTo(cx, bottom);
        if (withBar)
            p.fillRect(QRectF(target.left(), top, target.width(), 1), color);
    }
    p.drawPath(path);
    p.restore();
}

} // namespace

TGalleryCaption galleryCaption(const QString& caption, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(caption) < width)
        return {caption, Qt::AlignBottom | Qt::AlignHCenter};
    return {metrics.elidedText(caption, Qt::ElideRight, width), Qt::AlignBottom | Qt::AlignLeft};
}

TGalleryElement galleryItemElement(bool disabled, bool pressed, bool hot, bool selected)
{
    if (disabled)
        return TGalleryElement::sbLargeDisabled;
    if (pressed)
        return TGalleryElement::sbLargePressed;
    if (hot && selected)
        return TGalleryElement::sbLargeHoverSelected;
    if (hot)
        return TGalleryElement::sbLargeHover;
    if (selected)
        return TGalleryElement::sbLargeSelected;
    return TGalleryElement::sbLarge;
}

TGalleryElement galleryScrollElement(bool disabled, bool hot)
{
    if (disabled)
        return TGalleryElement::sgUpButtonDisabled;
    return hot ? TGalleryElement::sgUpButtonHover : TGalleryElement::sgUpButton;
}

TGalleryElement galleryMoreElement(bool everythingVisible, bool hot)
{
    if (everythingVisible)
        return TGalleryElement::sgMoreButtonHoverDisabled;
    return hot ? TGalleryElement::sgMoreButtonHover : TGalleryElement::sgMoreButton;
}

void drawGalleryElement(QPainter& painter, TGalleryElement element, const QRect& rect,
                        const QPalette& palette)
{
    using Draw = void (*)(QPainter&, const QRect&, const QPalette&);
    static constexpr Draw kDraw[] = {drawLarge,
                                     drawLargeDisabled,
                                     drawLargePressed,
                                     drawLargeHoverSelected,
                                     drawLargeHover,
                                     drawLargeSelected,
                                     drawUpButton,
                                     drawUpButtonHover,
                                     drawUpButtonDisabled,
                                     drawMoreButton,
                                     drawMoreButtonHover,
                                     drawMoreButtonHoverDisabled};
    kDraw[int(element)](painter, rect, palette);
}

TWexoRibbonGallery::TWexoRibbonGallery(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
}

TWexoRibbonGallery::~TWexoRibbonGallery()
{
    if (m_floating)
        delete m_floating.data();
}

void TWexoRibbonGallery::setItemIndex(int index)
{
    if (index == m_itemIndex || !ItemIndexPersistent)
        return;
    m_itemIndex = index;
    update();
}

void TWexoRibbonGallery::setItems(const std::vector<TOptionItem>& items)
{
    m_items = items;
    update();
}

void TWexoRibbonGallery::addItem(QAction* action, const QString& caption, int tag)
{
    m_items.push_back({action, caption, tag});
    update();
}

void TWexoRibbonGallery::setItemCaption(int index, const QString& caption)
{
    m_items.at(std::size_t(index)).Caption = caption;
    update();
}

void TWexoRibbonGallery::setImages(TImageList* images)
{
    m_images = images;
    update();
}

void TWexoRibbonGallery::setShowCaptions(bool show)
{
    if (show == m_showCaptions)
        return;
    m_showCaptions = show;
    update();
}

void TWexoRibbonGallery::setShowScrollbuttons(bool show)
{
    m_showScrollbuttons = show;
    update();
}

void TWexoRibbonGallery::setStyle(TWexoRibbonGalleryStyle style)
{
    m_style = style;
    update();
}

void TWexoRibbonGallery::fitItemWidthToCaptions(int minimum, int maximum)
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const TOptionItem& item : m_items)
        widest = qMax(widest, metrics.horizontalAdvance(item.Caption));
    setItemWidth(qBound(minimum, widest + 5, qMax(minimum, maximum)));
}

void TWexoRibbonGallery::setItemWidth(int width)
{
    m_itemWidth = qMax(1, width);
    update();
    update();
}

void TWexoRibbonGallery::setItemHeight(int height)
{
    m_itemHeight = qMax(1, height);
    update();
}

int TWexoRibbonGallery::widthForItems(int count) const
{
    // The cell grid takes a cell while it ends short of the buttons' margin.
    return 5 + (m_showScrollbuttons ? kButtonWidth : 0) + count * m_itemWidth;
}

int TWexoRibbonGallery::widthForWholeItems(int room) const
{
    const int fitting = (room - widthForItems(0)) / m_itemWidth;
    const int count = qMin(fitting, int(m_items.size()));
    return count >= 1 ? widthForItems(count) : room;
}

int TWexoRibbonGallery::ItemsPerRow() const
{
    return qMax(1, (width() - 4) / m_itemWidth);
}

int TWexoRibbonGallery::CurrentRow() const
{
    return m_firstVisibleItem / ItemsPerRow();
}

void TWexoRibbonGallery::setCurrentRow(int row)
{
    m_firstVisibleItem = row * ItemsPerRow();
    m_lastVisibleItem = lastVisibleByGrid();
    update();
}

int TWexoRibbonGallery::IndexOf(const QString& caption) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].Caption == caption)
            return int(i);
    return -1;
}

std::vector<QRect> TWexoRibbonGallery::cellGrid() const
{
    std::vector<QRect> cells(m_items.size());
    const int s = m_showScrollbuttons ? kButtonWidth : 0;
    int left = 2, top = 2;
    for (std::size_t i = std::size_t(qMax(0, m_firstVisibleItem)); i < m_items.size(); ++i) {
        if (left + m_itemWidth < width() - s - 2 && top + m_itemHeight <= height())
            cells[i] = QRect(left, top, m_itemWidth, m_itemHeight);
        left += m_itemWidth;
        if (left + m_itemWidth >= width() - s - 2) {
            left = 2;
            top += m_itemHeight;
        }
    }
    return cells;
}

int TWexoRibbonGallery::lastVisibleByGrid() const
{
    const std::vector<QRect> cells = cellGrid();
    int last = m_firstVisibleItem;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (!cells[i].isEmpty())
            last = int(i);
    return last;
}

int TWexoRibbonGallery::hitTest(QPoint point) const
{
    int hot = kHotNothing;
    const std::vector<QRect> cells = cellGrid();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const QRect& c = cells[i];
        // Cells reach one pixel below their height, so the line two rows share belongs to
        // the lower one (found later).
        if (!c.isEmpty() && point.x() >= c.left() && point.x() <= c.left() + m_itemWidth - 1
            && point.y() >= c.top() && point.y() <= c.top() + m_itemHeight)
            hot = int(i);
    }
    const int s = m_showScrollbuttons ? kButtonWidth : 0;
    if (point.x() >= width() - s && point.x() <= width()) {
        if (point.y() >= 0 && point.y() <= 19)
            hot = kHotUp;
        else if (point.y() >= 20 && point.y() <= 39)
            hot = kHotDown;
        else if (point.y() >= 40 && point.y() <= 59)
            hot = kHotMore;
    }
    return hot;
}

bool TWexoRibbonGallery::everythingVisible() const
{
    return m_firstVisibleItem == 0 && (m_items.empty() || m_lastVisibleItem >= int(m_items.size()) - 1);
}

QSize TWexoRibbonGallery::sizeHint() const
{
    return {widthForItems(3), 4 + m_itemHeight};
}

void TWexoRibbonGallery::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(),
               m_style == TWexoRibbonGalleryStyle::wrgMenu ? QColor(Qt::white) : pal.color(QPalette::Base));
    if (m_style == TWexoRibbonGalleryStyle::wrgInRibbon) {
        QColor edge = pal.color(QPalette::Mid);
        edge.setAlpha(120);
        p.setPen(edge);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const std::vector<QRect> cells = cellGrid();
    QFont captionFont = font();
    // A picture keeps clear of the caption below it: a taller one is drawn smaller.
    const int pictureRoom = m_itemHeight - 4 - (m_showCaptions ? QFontMetrics(captionFont).height() + 1 : 0);
    const auto fitted = [pictureRoom](const QPixmap& picture) {
        if (picture.height() <= pictureRoom || pictureRoom <= 0)
            return picture;
        return picture.scaledToHeight(pictureRoom, Qt::SmoothTransformation);
    };
    for (std::size_t i = std::size_t(qMax(0, m_firstVisibleItem)); i < m_items.size(); ++i) {
        const QRect& cell = cells[i];
        if (cell.isEmpty())
            continue;
        const TOptionItem& item = m_items[i];
        const bool enabled = !item.Action || item.Action->isEnabled();
        const bool checked = item.Action && item.Action->isChecked();
        drawGalleryElement(
            p,
            galleryItemElement(!enabled, m_pressedItem == int(i), m_hotItem == int(i), m_itemIndex == int(i)),
            cell, pal);
        if (item.Action) {
            const QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
            const QVariant imageIndex = item.Action->property(kImageIndexProperty);
            // The check mark lies on the picture's corner.
            int pictureLeft = cell.left() + 4;
            if (m_images && imageIndex.isValid() && m_images->holds(imageIndex.toInt())) {
                const QPixmap picture = fitted(m_images->pixmap(imageIndex.toInt()));
                if (ImagesCentered)
                    pictureLeft = cell.left() + (m_itemWidth - picture.width()) / 2;
                p.drawPixmap(pictureLeft, cell.top() + 4, picture);
            } else if (!item.Action->icon().isNull()) {
                // The drop-down (and a gallery without its own list) draws the action's picture.
                const QSize size(m_itemWidth - 8,
                                 m_itemHeight - 8 - (m_showCaptions ? fontMetrics().height() : 0));
                const QRect target(cell.topLeft() + QPoint(4, 4), size);
                item.Action->icon().paint(&p, target, Qt::AlignCenter, mode);
            }
            if (m_images) {
                const int mark = checked ? ImageIndexChecked : ImageIndexUnchecked;
                if (mark >= 0)
                    p.drawPixmap(pictureLeft, cell.top() + 4, fitted(m_images->pixmap(mark)));
            }
        }
        if (m_showCaptions) {
            p.setFont(captionFont);
            p.setPen(enabled ? QColor(Qt::black) : QColor(0x80, 0x80, 0x80));
            const QRect textRect = cell.adjusted(2, 0, -2, 0);
            const TGalleryCaption caption =
                galleryCaption(item.Caption, QFontMetrics(captionFont), textRect.width());
            p.drawText(textRect, int(caption.alignment) | Qt::TextSingleLine, caption.text);
        }
        m_lastVisibleItem = int(i);
    }
    if (!m_showScrollbuttons)
        return;
    const int w = width();
    const QColor arrowOn = pal.color(QPalette::ButtonText);
    const QColor arrowOff = pal.color(QPalette::Disabled, QPalette::ButtonText);
    const bool upDisabled = m_firstVisibleItem == 0;
    const bool downDisabled = m_lastVisibleItem >= int(m_items.size()) - 1;
    drawGalleryElement(p, galleryScrollElement(upDisabled, m_hotItem == kHotUp), QRect(w - 15, 0, 15, 20),
                       pal);
    drawArrow(p, QRect(w - 10, 8, 5, 3), true, false, upDisabled ? arrowOff : arrowOn);
    drawGalleryElement(p, galleryScrollElement(downDisabled, m_hotItem == kHotDown),
                       QRect(w - 15, 20, 15, 20), pal);
    drawArrow(p, QRect(w - 10, 28, 5, 3), false, false, downDisabled ? arrowOff : arrowOn);
    const bool all = everythingVisible();
    drawGalleryElement(p, galleryMoreElement(all, m_hotItem == kHotMore), QRect(w - 15, 40, 15, 20), pal);
    if (!all)
        drawArrow(p, QRect(w - 11, 47, 7, 6), false, true, arrowOn);
}

void TWexoRibbonGallery::trackPointer(QPoint point)
{
    const int before = m_hotItem;
    m_hotItem = hitTest(point);
    if (m_hotItem >= 0 && m_hotItem != before)
        m_hintRect = cellGrid()[std::size_t(m_hotItem)];
    if (m_hotItem != before)
        update();
    m_capturing = m_hotItem != kHotNothing && !m_popupMenuActive;
}

void TWexoRibbonGallery::mouseMoveEvent(QMouseEvent* event)
{
    trackPointer(event->position().toPoint());
}

void TWexoRibbonGallery::leaveEvent(QEvent*)
{
    m_hotItem = kHotNothing;
    m_capturing = false;
    update();
}

void TWexoRibbonGallery::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    trackPointer(event->position().toPoint());
    m_pressedItem = m_hotItem;
    update();
}

void TWexoRibbonGallery::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    trackPointer(event->position().toPoint());
    m_pressedItem = kHotNothing;
    m_lastVisibleItem = lastVisibleByGrid();
    if (m_hotItem >= 0) {
        const int chosen = m_hotItem;
        m_hotItem = kHotNothing;
        m_capturing = false;
        // The last thing done here: the item's command may free this gallery.
        chooseItem(chosen);
        return;
    }
    if (m_hotItem == kHotUp) {
        m_firstVisibleItem = qMax(0, m_firstVisibleItem - (width() - kButtonWidth) / m_itemWidth);
        m_lastVisibleItem = lastVisibleByGrid();
        update();
    } else if (m_hotItem == kHotDown) {
        if (m_lastVisibleItem + 1 < int(m_items.size()))
            m_firstVisibleItem = m_lastVisibleItem + 1;
        m_lastVisibleItem = lastVisibleByGrid();
        update();
    } else if (m_hotItem == kHotMore) {
        if (!everythingVisible())
            PopupGallery();
    }
    m_hotItem = kHotNothing;
    m_capturing = false;
}

void TWexoRibbonGallery::chooseItem(int index)
{
    if (index == m_itemIndex)
        return; // the selected item again does nothing
    if (ItemIndexPersistent)
        m_itemIndex = index;
    // Keep what is needed after the action ran: running it may close this drop-down.
    QPointer<TWexoRibbonGallery> self(this);
    QPointer<TWexoRibbonGallery> opener = m_parentGallery;
    if (opener && opener->ItemIndexPersistent)
        opener->m_itemIndex = index;
    if (QAction* action = m_items[std::size_t(index)].Action)
        action->trigger();
    if (self)
        update();
    if (opener) {
        opener->update();
        if (opener->OnChange)
            opener->OnChange(opener);
        opener->setFocus(Qt::OtherFocusReason);
        if (opener->m_floating)
            opener->m_floating->close();
    }
}

void TWexoRibbonGallery::PopupGallery()
{
    if (m_floating)
        return;
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const int w = PopupWidth > 0 ? PopupWidth : width();
    const int perRow = qMax(1, (w - 4) / m_itemWidth);
    const int rows = (int(m_items.size()) + perRow - 1) / perRow;
    auto* window = new GalleryDropDown(this);
    const QPoint corner(origin.x() - 3, origin.y() - 3);
    const int listHeight = rows * m_itemHeight + 6;
    // The list opens downwards and ends at the screen's bottom; a longer one scrolls, so
    // its last rows stay within reach on a low screen.
    const QScreen* shown = screen();
    const int room = shown ? shown->availableGeometry().bottom() + 1 - corner.y() - 2 : listHeight;
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(1, 1, 1, 1);
    auto* inner = new TWexoRibbonGallery(window);
    if (listHeight <= room) {
        window->setGeometry(QRect(corner, QSize(w + 2, listHeight + 2)));
        layout->addWidget(inner);
    } else {
        auto* scroller = new QScrollArea(window);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroller->setWidgetResizable(true);
        scroller->verticalScrollBar()->setSingleStep(m_itemHeight / 2);
        inner->setMinimumHeight(listHeight);
        scroller->setWidget(inner);
        layout->addWidget(scroller);
        const int bar = scroller->verticalScrollBar()->sizeHint().width();
        window->setGeometry(QRect(corner, QSize(w + 2 + bar, qMax(room, m_itemHeight) + 2)));
    }
    inner->setStyle(TWexoRibbonGalleryStyle::wrgMenu);
    inner->setItemWidth(m_itemWidth);
    inner->setItemHeight(m_itemHeight);
    inner->setShowCaptions(m_showCaptions);
    inner->setShowScrollbuttons(false);
    // The open list shows the same pictures and marks as the strip.
    inner->setImages(m_images);
    inner->ImagesCentered = ImagesCentered;
    inner->ImageIndexChecked = ImageIndexChecked;
    inner->ImageIndexUnchecked = ImageIndexUnchecked;
    inner->m_parentGallery = this;
    for (const TOptionItem& item : m_items)
        inner->m_items.push_back({item.Action, item.Caption, 0});
    inner->m_itemIndex = m_itemIndex;
    m_floating = window;
    m_floatingGallery = inner;
    window->show();
    inner->setFocus(Qt::PopupFocusReason);
    update();
}

void TWexoRibbonGallery::CloseUp()
{
    m_floating = nullptr;
    m_floatingGallery = nullptr;
}

void TWexoRibbonGallery::contextMenuEvent(QContextMenuEvent* event)
{
    m_capturing = false;
    m_popupMenuActive = true;
    m_popupMenuItemIndex = m_hotItem;
    bool handled = false;
    if (OnContextPopup)
        OnContextPopup(this, event->pos(), handled);
    if (!handled && PopupMenu)
        PopupMenu->exec(event->globalPos());
    m_popupMenuActive = false;
    event->accept();
}

bool TWexoRibbonGallery::event(QEvent* event)
{
    // A window the gallery opened came to the front: no cell stays hot below it.
    if (event->type() == QEvent::ActivationChange && QApplication::activeWindow()
        && QApplication::activeWindow() != window() && m_hotItem != kHotNothing) {
        m_hotItem = kHotNothing;
        m_capturing = false;
        update();
    }
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int hot = hitTest(help->pos());
        if (hot >= 0) {
            const QRect cell = cellGrid()[std::size_t(hot)];
            QToolTip::showText(mapToGlobal(cell.bottomLeft()), m_items[std::size_t(hot)].Caption, this, cell);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

} // namespace tuvo
