#pragma once

#include "controls/ImageList.h"
#include "controls/TranslatedItems.h"

#include <QFontMetrics>
#include <QFrame>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QMenu;

namespace tuvo {

enum class TWexoRibbonGalleryStyle { wrgInRibbon, wrgMenu };

// The looks of the gallery's parts; each has one drawing function, and which look a part
// gets is decided by the functions below, so the choice can be tested without pixels.
enum class TGalleryElement {
    sbLarge,
    sbLargeDisabled,
    sbLargePressed,
    sbLargeHoverSelected,
    sbLargeHover,
    sbLargeSelected,
    sgUpButton,
    sgUpButtonHover,
    sgUpButtonDisabled,
    sgMoreButton,
    sgMoreButtonHover,
    sgMoreButtonHoverDisabled,
};

TGalleryElement galleryItemElement(bool disabled, bool pressed, bool hot, bool selected);
TGalleryElement galleryScrollElement(bool disabled, bool hot);
TGalleryElement galleryMoreElement(bool everythingVisible, bool hot);
void drawGalleryElement(QPainter& painter, TGalleryElement element, const QRect& rect,
                        const QPalette& palette);

// A caption narrower than its room is centred; a wider one is left-aligned and ends in an
// ellipsis. Both sit at the cell's bottom.
struct TGalleryCaption {
    QString text;
    Qt::Alignment alignment;
};
TGalleryCaption galleryCaption(const QString& caption, const QFontMetrics& metrics, int width);

struct TOptionItem {
    QPointer<QAction> Action;
    QString Caption;
    int Tag = 0; // the caption's text number
};

// A grid of picture items, each bound to an action: one strip in the ribbon with scroll up,
// scroll down and "more" at its right edge, or the whole set in a menu or drop-down.
// Clicking an item runs its action.
class TWexoRibbonGallery : public QWidget, public TTranslatedItems {
    Q_OBJECT
public:
    // The hot part besides item indexes.
    static constexpr int kHotUp = -1;
    static constexpr int kHotDown = -2;
    static constexpr int kHotMore = -3;
    static constexpr int kHotNothing = -4;
    static constexpr int kButtonWidth = 15;

    explicit TWexoRibbonGallery(QWidget* parent = nullptr);
    ~TWexoRibbonGallery() override;

    int ItemIndex() const { return m_itemIndex; }
    void setItemIndex(int index);
    bool ItemIndexPersistent = true;
    int ImageIndexChecked = -1;
    int ImageIndexUnchecked = -1;
    const std::vector<TOptionItem>& Items() const { return m_items; }
    void setItems(const std::vector<TOptionItem>& items);
    void addItem(QAction* action, const QString& caption, int tag = 0);
    void setItemCaption(int index, const QString& caption);
    TImageList* Images() const { return m_images; }
    void setImages(TImageList* images);
    bool ImagesCentered = false;
    std::function<void(TWexoRibbonGallery*)> OnChange;
    std::function<void(TWexoRibbonGallery*, QPoint, bool&)> OnContextPopup;
    bool ShowCaptions() const { return m_showCaptions; }
    void setShowCaptions(bool show);
    bool ShowScrollbuttons() const { return m_showScrollbuttons; }
    void setShowScrollbuttons(bool show);
    TWexoRibbonGalleryStyle Style() const { return m_style; }
    void setStyle(TWexoRibbonGalleryStyle style);
    int ItemWidth() const { return m_itemWidth; }
    void setItemWidth(int width);
    // Items as wide as the widest caption needs (its 2-pixel insets and a pixel to spare),
    // within minimum and maximum: a wider caption ends in an ellipsis and shows whole in
    // the item's tooltip.
    void fitItemWidthToCaptions(int minimum, int maximum);
    // The width at which the strip shows `count` whole cells in a row beside its scroll
    // buttons (its margins and one pixel to spare).
    int widthForItems(int count) const;
    // The widest width up to `room` at which the strip shows whole cells only, and no more
    // cells than it has items: no blank stretch stays beside the last cell. Room itself when
    // not even one cell fits it, or the gallery has no items.
    int widthForWholeItems(int room) const;
    int ItemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);
    int CurrentRow() const;
    void setCurrentRow(int row);
    int PopupWidth = 0;
    QMenu* PopupMenu = nullptr;
    int PopupMenuItemIndex() const { return m_popupMenuItemIndex; }

    int IndexOf(const QString& caption) const;
    int ItemsPerRow() const;
    void PopupGallery();
    // The drop-down forgets its window and contents.
    void CloseUp();

    // The cell of each item from the first visible one on, as painting and hit-testing
    // share it; an item without a visible cell has an empty rectangle.
    std::vector<QRect> cellGrid() const;
    // The part under a point: an item index, or one of the kHot codes.
    int hitTest(QPoint point) const;
    int HotItem() const { return m_hotItem; }
    int FirstVisibleItem() const { return m_firstVisibleItem; }
    int LastVisibleItem() const { return m_lastVisibleItem; }
    bool isCapturing() const { return m_capturing; }
    TWexoRibbonGallery* floatingGallery() const { return m_floatingGallery; }

    int translatedItemCount() const override { return int(m_items.size()); }
    int translatedItemTag(int index) const override { return m_items.at(std::size_t(index)).Tag; }
    void setTranslatedItemCaption(int index, const QString& caption) override
    {
        setItemCaption(index, caption);
    }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    void trackPointer(QPoint point);
    void chooseItem(int index);
    bool everythingVisible() const;
    int lastVisibleByGrid() const;

    std::vector<TOptionItem> m_items;
    QPointer<TImageList> m_images;
    int m_itemIndex = -1;
    bool m_showCaptions = false;
    bool m_showScrollbuttons = true;
    TWexoRibbonGalleryStyle m_style = TWexoRibbonGalleryStyle::wrgInRibbon;
    int m_itemWidth = 56;
    int m_itemHeight = 56;
    int m_hotItem = kHotNothing;
    int m_pressedItem = kHotNothing;
    int m_firstVisibleItem = 0;
    mutable int m_lastVisibleItem = 0;
    QRect m_hintRect;
    bool m_popupMenuActive = false;
    int m_popupMenuItemIndex = kHotNothing;
    bool m_capturing = false;
    QPointer<TWexoRibbonGallery> m_parentGallery;
    QPointer<QFrame> m_floating;
    QPointer<TWexoRibbonGallery> m_floatingGallery;
};

} // namespace tuvo
