#pragma once

#include "controls/ImageList.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QTimer;

namespace tuvo {

// One place of the carousel's layout.
struct TCarouselPlace {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    int z = 0;
};

// The places of a carousel of a given size, indexed -50 to 99: -21 to 21 item places
// around the centre (0 the big one, ±21 off-screen), 90 + j the tab of group j (at most
// ten groups). Recomputed at every paint.
class TCarouselPlaces {
public:
    static constexpr int kFirst = -50;
    static constexpr int kLast = 99;
    static constexpr int kOuter = 21; // the off-screen item places are ±kOuter
    static constexpr int kTabs = 90;  // place of the first group's tab
    static constexpr int kMaxTabs = 10;

    TCarouselPlaces(int width, int height, int groupCount);
    const TCarouselPlace& operator[](int index) const;
    int big() const { return m_big; }
    int small() const { return m_small; }
    // Horizontal span of group j's tab.
    int tabLeft(int group) const;
    int tabRight(int group) const;
    static int tabPlace(int group) { return kTabs + qBound(0, group, kMaxTabs - 1); }
    static int clampItemPlace(int place) { return qBound(-kOuter, place, kOuter); }

private:
    TCarouselPlace& at(int index) { return m_places[std::size_t(index - kFirst)]; }
    std::array<TCarouselPlace, kLast - kFirst + 1> m_places{};
    int m_big = 0;
    int m_small = 0;
};

// The rectangle between two places weighted wA and wB, narrowed symmetrically for a
// picture whose width / height ratio is below 1.
QRect blendPlaces(const TCarouselPlace& a, float wA, const TCarouselPlace& b, float wB, float ratio);

// Removes "..." from the end of s when its first "..." is at the end.
QString StripEllipsis(const QString& s);

struct TWexoCarouselItem {
    QRect currentR;
    int currentZ = 0;
    QImage image;
    int imageindex = -1;
    QString shortname;
    QString description;
    int group = 0;
    QAction* action = nullptr;
};

class TWexoCarousel;

class TWexoCarouselItems {
public:
    explicit TWexoCarouselItems(TWexoCarousel* carousel) : m_carousel(carousel) {}

    TWexoCarouselItem* Add(const QString& shortname, const QString& description, int group,
                           const QImage& image);
    TWexoCarouselItem* Add(const QString& shortname, const QString& description, int group, int imageindex);
    // Caption from the action's text without its accelerator "&" and a trailing "...";
    // with a negative index the picture is the action's icon.
    TWexoCarouselItem* Add(QAction* action, const QString& description, int group, int imageindex);
    TWexoCarouselItem* GetItem(int index) const { return m_items[std::size_t(index)].get(); }
    int Count() const { return int(m_items.size()); }
    void Clear();

private:
    TWexoCarouselItem* append(std::unique_ptr<TWexoCarouselItem> item);
    TWexoCarousel* m_carousel;
    std::vector<std::unique_ptr<TWexoCarouselItem>> m_items;
};

// An animated chooser: the items of the current group stand around a big picture in the
// middle, the group names are tabs along the top. Choosing another item glides the row
// to it; choosing another group flies the old group's items out and the new ones in.
class TWexoCarousel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTickMs = 70;
    static constexpr int kTabBand = 25; // height of the tab strip

    explicit TWexoCarousel(QWidget* parent = nullptr);
    ~TWexoCarousel() override;

    TWexoCarouselItems& Items() { return m_items; }
    QStringList& Groups() { return m_groups; }
    const QStringList& Groups() const { return m_groups; }

    QColor BackgroundGradientColor1() const { return m_color1; }
    void SetBackgroundGradientColor1(const QColor& color);
    QColor BackgroundGradientColor2() const { return m_color2; }
    void SetBackgroundGradientColor2(const QColor& color);
    float CurrentPosition() const { return m_currentPosition; }
    void SetCurrentPosition(float position);
    float Fade() const { return m_fade; }
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int group);
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index);
    TImageList* ItemImages() const { return m_itemImages; }
    void SetItemImages(TImageList* images);
    bool FadeToTop() const { return m_fadeToTop; }
    void SetFadeToTop(bool on) { m_fadeToTop = on; }
    void SetGroupBitmaps(const QImage& active, const QImage& hover, const QImage& inactive);
    int GroupHoverIndex() const { return m_groupHoverIndex; }

    bool IsMoving() const;
    int VisualPosition(int index) const;
    // One step of the animation; the timer calls it every 70 ms while it runs.
    void Tick();
    bool TimerActive() const;

    // Places every item for the current state into its currentR and currentZ.
    void PlaceItems();
    // The topmost item under a point below the tabs, or -1.
    int ItemAt(const QPoint& pos) const;
    // An item's caption as it is drawn under the item's currentR: the font (scaled with the
    // picture), the text, elided to the item's own slot (the picture's width and half the
    // gap to each neighbour) so that neighbouring captions never run into each other, and
    // the rectangle the text fills. No text when the caption is too small to show.
    struct CaptionLayout {
        QFont font;
        QString text;
        QRect rect;
    };
    CaptionLayout captionLayout(const TWexoCarouselItem& item) const;

    std::function<void()> OnChange;

    QSize sizeHint() const override { return {420, 260}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void StartTimer();
    void changed();
    float pictureRatio(const TWexoCarouselItem& item) const;
    void drawItem(QPainter& painter, const TWexoCarouselItem& item);

    TWexoCarouselItems m_items;
    QStringList m_groups;
    QColor m_color1{255, 255, 255};
    QColor m_color2{128, 128, 128};
    float m_currentPosition = -1.0f;
    float m_fade = 1.0f;
    int m_fadeoutgroup = -1;
    int m_fadeoutindex = -1;
    int m_groupIndex = 0;
    int m_groupHoverIndex = -1;
    int m_itemIndex = -1;
    QPointer<TImageList> m_itemImages;
    QTimer* m_timer = nullptr;
    bool m_fadeToTop = false;
    QImage m_groupActive;
    QImage m_groupHover;
    QImage m_groupInactive;
};

} // namespace tuvo
