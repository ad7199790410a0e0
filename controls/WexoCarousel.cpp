/*
 * Shows pictures as a row around one big picture, with group names as tabs along the top, and
 * animates every change of choice. Mouse, wheel and keys end in SetItemIndex or SetGroupIndex,
 * which store the new target and start a timer. Each Tick then brings m_currentPosition and m_fade
 * nearer to that target and asks for a repaint. Painting first runs PlaceItems, which turns this
 * state into a rectangle and depth on each item; drawing, captions and hit testing read those
 * stored values. ItemAt therefore answers for the last placement, and PlaceItems has to run before
 * it.
 */
#include "controls/WexoCarousel.h"

#include <QAction>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace tuvo {

namespace {

// Whole pixels, halves to the even neighbour.
float roundF(double value)
{
    return float(std::nearbyint(value));
}

int roundI(double value)
{
    return int(std::nearbyint(value));
}

} // namespace

// ---------------------------------------------------------------- layout

TCarouselPlaces::TCarouselPlaces(int width, int height, int groupCount)
{
    // With 420 × 260, the big side is min(210, 156) = 156 and the small one 46.8, rounded to 47.
    // The centre place then starts at x 132, y 39, and its neighbours at x 76 and x 297, which
    // leaves 9 pixels between pictures on both sides.
    m_big = roundI(std::min(width * 0.5, height * 0.6));
    m_small = roundI(m_big * 0.3);
    const float big = float(m_big);
    const float small = float(m_small);

    TCarouselPlace& centre = at(0);
    centre = {roundF(width / 2.0 - big / 2.0), roundF(height * 0.45 - big / 2.0), big, big, 0};
    const float sideY = roundF(height / 2.0 - small / 3.0);
    at(-1) = {roundF(centre.x - small * 1.2), sideY, small, small, -1};
    at(1) = {roundF(centre.x + big + small * 0.2), sideY, small, small, -1};
    // Each further place is built from the one before it, 15 pixels outward and 30 up, so places
    // ±1 must be set first. The falling z puts farther items behind nearer ones.
    for (int k = 2; k <= 20; ++k) {
        const TCarouselPlace left = at(-(k - 1));
        const TCarouselPlace right = at(k - 1);
        at(-k) = {left.x - 15, left.y - 30, small, small, -k};
        at(k) = {right.x + 15, right.y - 30, small, small, -k};
    }
    // The outermost places lie wholly outside the widget, 1.2 small pictures beyond its edges, so
    // items can wait there or fly in from there unseen.
    at(-kOuter) = {-small * 1.2f, sideY, 10, 10, -1};
    at(kOuter) = {width + small * 1.2f, sideY, 10, 10, -1};

    // Tabs spread evenly from x 75 to 75 pixels before the right edge: three groups in a width of
    // 420 stand at 75, 210 and 345.
    const int tabs = std::min(groupCount, kMaxTabs);
    for (int j = 0; j < tabs; ++j) {
        // One group alone stands where the first of several would.
        const float x = tabs > 1 ? float(width - 150) / float(tabs - 1) * float(j) + 75 : 75;
        at(kTabs + j) = {x, 10, 10, 10, -100};
    }
}

const TCarouselPlace& TCarouselPlaces::operator[](int index) const
{
    // An index outside the range gets the nearest end place instead of reading beyond the array.
    return m_places[std::size_t(qBound(kFirst, index, kLast) - kFirst)];
}

int TCarouselPlaces::tabLeft(int group) const
{
    // A tab's place is only 10 pixels wide; the tab reaches 50 pixels beyond it on either side, so
    // a place at x 75 gives a tab from 25 to 135.
    return roundI((*this)[tabPlace(group)].x - 50);
}

int TCarouselPlaces::tabRight(int group) const
{
    return roundI((*this)[tabPlace(group)].x + 10 + 50);
}

// The weights are expected to add up to 1. Width and height are rounded separately from the
// corner, and right and bottom are exclusive until the last line, where QRect wants the last pixel
// inside. A ratio of 0.5 on a width of 100 takes 25 off each side and keeps the height; a ratio
// above 1 leaves the rectangle as it is.
QRect blendPlaces(const TCarouselPlace& a, float wA, const TCarouselPlace& b, float wB, float ratio)
{
    const int left = roundI(wA * a.x + wB * b.x);
    const int top = roundI(wA * a.y + wB * b.y);
    int right = left + roundI(wA * a.width + wB * b.width);
    const int bottom = top + roundI(wA * a.height + wB * b.height);
    int narrowedLeft = left;
    if (ratio < 0.999f) {
        const int inset = roundI((right - left) * (1 - ratio) / 2);
        narrowedLeft += inset;
        right -= inset;
    }
    return QRect(QPoint(narrowedLeft, top), QPoint(right - 1, bottom - 1));
}

QString StripEllipsis(const QString& s)
{
    // Only the first "..." counts: "Open..." becomes "Open", but "Wait...." with four dots stays,
    // because its first match starts one character too early.
    const qsizetype at = s.indexOf(QStringLiteral("..."));
    if (at >= 0 && at == s.size() - 3)
        return s.left(at);
    return s;
}

// ---------------------------------------------------------------- items

TWexoCarouselItem* TWexoCarouselItems::append(std::unique_ptr<TWexoCarouselItem> item)
{
    // Items live on the heap, so a pointer returned here stays valid while the vector grows, until
    // Clear destroys the item.
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

TWexoCarouselItem* TWexoCarouselItems::Add(const QString& shortname, const QString& description, int group,
                                           const QImage& image)
{
    auto item = std::make_unique<TWexoCarouselItem>();
    item->shortname = shortname;
    item->description = description;
    item->group = group;
    item->image = image;
    return append(std::move(item));
}

TWexoCarouselItem* TWexoCarouselItems::Add(const QString& shortname, const QString& description, int group,
                                           int imageindex)
{
    TWexoCarouselItem* item = Add(shortname, description, group, QImage());
    item->imageindex = imageindex;
    return item;
}

// Only the first "&" goes, so "&Open..." gives "Open" and "Save && Exit" gives "Save & Exit". At
// most 255 characters after the "&" are kept.
TWexoCarouselItem* TWexoCarouselItems::Add(QAction* action, const QString& description, int group,
                                           int imageindex)
{
    QString caption = action->text();
    const qsizetype amp = caption.indexOf(u'&');
    if (amp >= 0)
        caption = caption.left(amp) + caption.mid(amp + 1, 255);
    TWexoCarouselItem* item = Add(StripEllipsis(caption), description, group, imageindex);
    // The icon is turned into an image once, at this moment; a later change of the action's icon
    // does not reach the item.
    if (imageindex < 0 && !action->icon().isNull())
        item->image = action->icon().pixmap(64, 64).toImage();
    item->action = action;
    return item;
}

void TWexoCarouselItems::Clear()
{
    while (!m_items.empty())
        m_items.pop_back(); // from the last to the first
    (void)m_carousel;
}

// ---------------------------------------------------------------- carousel

TWexoCarousel::TWexoCarousel(QWidget* parent) : QWidget(parent), m_items(this)
{
    // The widget takes keys, so it accepts focus by Tab and by click. paintEvent fills the whole
    // area, which lets Qt skip erasing it first. Mouse tracking delivers moves without a pressed
    // button, which the tab hover needs.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

TWexoCarousel::~TWexoCarousel() = default;

// Runs on a change of item or group and also at each animation step, so a handler may be called
// many times for one choice. It runs before SetItemIndex has dealt with the position.
void TWexoCarousel::changed()
{
    if (OnChange)
        OnChange();
}

void TWexoCarousel::SetBackgroundGradientColor1(const QColor& color)
{
    m_color1 = color;
    update();
}

void TWexoCarousel::SetBackgroundGradientColor2(const QColor& color)
{
    m_color2 = color;
    update();
}

// Moves only the drawn row; the selection stays and OnChange is not called. While the timer runs,
// the next Tick pulls the position back towards the selected item.
void TWexoCarousel::SetCurrentPosition(float position)
{
    m_currentPosition = position;
    update();
}

// The list is held through a QPointer, which becomes null when the list is destroyed; the users of
// it test for that.
void TWexoCarousel::SetItemImages(TImageList* images)
{
    m_itemImages = images;
    update();
}

void TWexoCarousel::SetGroupBitmaps(const QImage& active, const QImage& hover, const QImage& inactive)
{
    m_groupActive = active;
    m_groupHover = hover;
    m_groupInactive = inactive;
    update();
}

// Counts the current group's items that come before index, so the result depends on m_groupIndex.
// With item groups 0, 1, 0, 1 and group 1 current, index 3 has position 1. An index of -1 gives 0.
int TWexoCarousel::VisualPosition(int index) const
{
    int position = 0;
    for (int i = 0; i < index && i < m_items.Count(); ++i) {
        if (m_items.GetItem(i)->group == m_groupIndex)
            ++position;
    }
    return position;
}

bool TWexoCarousel::IsMoving() const
{
    return m_fade < 0.99f || std::fabs(m_currentPosition - float(VisualPosition(m_itemIndex))) > 0.01f;
}

// The timer is made on first use and belongs to the widget. Starting it while it runs only begins
// its interval anew.
void TWexoCarousel::StartTimer()
{
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(kTickMs);
        connect(m_timer, &QTimer::timeout, this, &TWexoCarousel::Tick);
    }
    m_timer->start();
}

bool TWexoCarousel::TimerActive() const
{
    return m_timer && m_timer->isActive();
}

// Out-of-range values are clamped, and -1 means no selection, which is also the result for an
// empty list. The group must change first, because VisualPosition counts within the current group.
// SetGroupIndex in turn selects the group's first item through this method; that inner call finds
// the group already set, so the recursion ends there. The outer call then goes on from that first
// item to the wanted one.
void TWexoCarousel::SetItemIndex(int index)
{
    index = qBound(-1, index, m_items.Count() - 1);
    if (index >= 0)
        SetGroupIndex(m_items.GetItem(index)->group);
    if (index == m_itemIndex)
        return;
    m_itemIndex = index;
    changed();
    if (index < 0)
        return;
    const float target = float(VisualPosition(index));
    // An exact comparison works here because Tick ends a glide by storing the target itself.
    if (target == m_currentPosition)
        return;
    // -1 is the starting value of a row that has not been placed yet; real targets begin at 0.
    if (m_currentPosition == -1.0f)
        SetCurrentPosition(target); // the first selection jumps
    else
        StartTimer();
}

void TWexoCarousel::SetGroupIndex(int group)
{
    if (group == m_groupIndex)
        return;
    // The old group and item must be saved before they are overwritten, since PlaceItems needs
    // both to let the old row fly out. A fade of 0 starts that flight.
    m_fadeoutgroup = m_groupIndex;
    m_fadeoutindex = m_itemIndex;
    m_fade = 0;
    m_groupIndex = group;
    changed();
    StartTimer();
    if (m_itemIndex >= 0 && m_items.GetItem(m_itemIndex)->group == group)
        return;
    for (int i = 0; i < m_items.Count(); ++i) {
        if (m_items.GetItem(i)->group == group) {
            SetItemIndex(i);
            // SetItemIndex may have begun a glide from the old group's position. Setting the
            // position directly makes the new row arrive already centred on its first item.
            m_currentPosition = float(VisualPosition(i));
            return;
        }
    }
    // A group without items leaves nothing selected, while the old row still flies out.
    SetItemIndex(-1);
}

// Each step covers a third of the remaining way and adds 0.1 to the fade. Going from 0 to 3 passes
// 1, 1.67 and 2.11, quick at first and then slowing. A third of the rest would never quite arrive,
// so below 0.07 the position snaps to the target. The timer stops only when the fade is complete
// too, which takes about ten steps.
void TWexoCarousel::Tick()
{
    const float target = float(VisualPosition(m_itemIndex));
    const float distance = std::fabs(m_currentPosition - target);
    if (distance < 0.07f && m_fade + 0.1f > 0.99f) {
        m_fade = 1.0f;
        SetCurrentPosition(target);
        if (m_timer)
            m_timer->stop();
    } else {
        if (m_fade < 0.999f)
            m_fade += 0.1f;
        SetCurrentPosition((target + 2 * m_currentPosition) / 3);
    }
    changed();
}

// Picture sources are tried in the same order as in drawItem, so that the rectangle fits what is
// drawn. The height tests prevent a division by zero, and without a picture the place stays
// square.
float TWexoCarousel::pictureRatio(const TWexoCarouselItem& item) const
{
    if (!item.image.isNull() && item.image.height() > 0)
        return float(item.image.width()) / float(item.image.height());
    if (item.imageindex >= 0 && m_itemImages && m_itemImages->imageSize().height() > 0)
        return float(m_itemImages->imageSize().width()) / float(m_itemImages->imageSize().height());
    return 1;
}

void TWexoCarousel::PlaceItems()
{
    const TCarouselPlaces places(width(), height(), int(m_groups.size()));
    const float pos = m_currentPosition;
    // v numbers the current group's items as VisualPosition would, without counting again for each
    // item.
    int v = 0;
    for (int i = 0; i < m_items.Count(); ++i) {
        TWexoCarouselItem& item = *m_items.GetItem(i);
        int a = 0;
        int b = 0;
        float wA = 0;
        float wB = 1;
        const int tab = TCarouselPlaces::tabPlace(item.group);
        // With the fade finished, an item stands between two neighbouring places. For v = 2 and
        // pos = 0.25 the offset is 1.75: places 1 and 2 with weights 0.25 and 0.75. At a whole
        // position both places are the same and the second has the full weight. Offsets beyond ±21
        // are held at the off-screen places.
        if (item.group == m_groupIndex && m_fade > 0.999f) {
            const float offset = float(v) - pos;
            a = TCarouselPlaces::clampItemPlace(int(std::floor(offset)));
            b = TCarouselPlaces::clampItemPlace(int(std::ceil(offset)));
            wA = pos - std::floor(pos);
            wB = 1 - wA;
            ++v;
        } else if (item.group == m_groupIndex) {
            // The new row waits at its starting place until the fade reaches 0.3, then travels to
            // its own: at 0.65 it is halfway. It comes from the right when the group number rose
            // and from the left when it fell, or from its tab with m_fadeToTop.
            a = TCarouselPlaces::clampItemPlace(roundI(float(v) - pos));
            wA = std::max(0.0f, (m_fade - 0.3f) / 0.7f);
            wB = 1 - wA;
            b = m_fadeToTop                     ? tab
                : m_fadeoutgroup < m_groupIndex ? TCarouselPlaces::kOuter
                                                : -TCarouselPlaces::kOuter;
            ++v;
        } else if (item.group == m_fadeoutgroup) {
            // The old row is gone by a fade of 0.4, halfway at 0.2, and leaves on the side
            // opposite to the new row's entry. Its places come from distances in the whole list,
            // because VisualPosition already counts the new group. After the fade it stays parked
            // where it went.
            a = TCarouselPlaces::clampItemPlace(i - m_fadeoutindex);
            wA = std::max(0.0f, 1 - m_fade / 0.4f);
            wB = 1 - wA;
            b = m_fadeToTop                     ? tab
                : m_fadeoutgroup < m_groupIndex ? -TCarouselPlaces::kOuter
                                                : TCarouselPlaces::kOuter;
        } else {
            // Other groups rest at their tabs. Place 0 has no weight here but still gives the item
            // a z of 0, so paintEvent has to leave these items out by their position.
            b = tab;
        }
        item.currentR = blendPlaces(places[a], wA, places[b], wB, pictureRatio(item));
        // Between two places the nearer depth counts, so an item on its way to the centre is
        // already drawn in front of the side items.
        item.currentZ = std::max(places[a].z, places[b].z);
    }
}

int TWexoCarousel::ItemAt(const QPoint& pos) const
{
    int best = -1;
    int bestZ = -100;
    for (int i = 0; i < m_items.Count(); ++i) {
        const TWexoCarouselItem& item = *m_items.GetItem(i);
        if (item.currentR.contains(pos) && item.currentZ > bestZ) {
            best = i;
            bestZ = item.currentZ;
        }
    }
    return best;
}

TWexoCarousel::CaptionLayout TWexoCarousel::captionLayout(const TWexoCarouselItem& item) const
{
    CaptionLayout caption;
    const TCarouselPlaces places(width(), height(), int(m_groups.size()));
    const QRect r = item.currentR;
    // The caption grows and shrinks with its picture.
    const double h = r.height();
    const double small = places.small();
    const double big = places.big();
    caption.font = font();
    const double base = font().pointSizeF();
    // Up to the small size the font shrinks with the picture; from there it grows to one and a
    // half times at the big size. With a 10 point font and sizes 47 and 156, a side picture gets
    // 10 points and the centre 15. The test of big against small keeps the division from having a
    // zero divisor in a tiny widget.
    double size = h <= small || big <= small ? base * h / std::max(small, 1.0)
                                             : base * ((h - small) / (big - small) * 0.5 + 1);
    size = std::nearbyint(size);
    // Returning here leaves the text empty, which drawItem takes as no caption.
    if (size < 1)
        return caption;
    caption.font.setPointSizeF(size);
    const QFontMetrics metrics(caption.font);
    if (metrics.height() <= 3)
        return caption;
    // Item places are squares (a narrowed portrait picture keeps its place's height), and
    // the nearest neighbours stand a fifth of a small picture apart: a slot of the place's
    // width and half that gap on either side touches the next slot without overlapping it,
    // at rest and while the row glides.
    // Two pixels stay free on either side, as glyphs may ink a little beyond their advance.
    const int slot = r.height() + int(std::nearbyint(small * 0.2)) - 4;
    caption.text = metrics.elidedText(item.shortname, Qt::ElideRight, slot);
    const int textWidth = std::min(metrics.horizontalAdvance(caption.text), slot);
    // bottom() is the last row inside the picture, so + 1 steps out of it and 5 pixels stay free
    // above the text.
    caption.rect = QRect(r.center().x() - textWidth / 2, r.bottom() + 1 + 5, textWidth, metrics.height());
    return caption;
}

void TWexoCarousel::drawItem(QPainter& painter, const TWexoCarouselItem& item)
{
    const QRect r = item.currentR;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!item.image.isNull())
        painter.drawImage(r, item.image);
    else if (item.imageindex >= 0 && m_itemImages && m_itemImages->holds(item.imageindex))
        painter.drawPixmap(r, m_itemImages->pixmap(item.imageindex));
    else
        painter.fillRect(r, QColor(255, 255, 0));

    const CaptionLayout caption = captionLayout(item);
    if (caption.text.isEmpty())
        return;
    painter.setFont(caption.font);
    painter.drawText(caption.rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, caption.text);
    // The description and the tab names are drawn with the same painter, so the scaled caption
    // font must not stay set.
    painter.setFont(font());
}

void TWexoCarousel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    QLinearGradient gradient(0, 0, 0, h);
    gradient.setColorAt(0, m_color1);
    gradient.setColorAt(1, m_color2);
    painter.fillRect(rect(), gradient);

    PlaceItems();
    const TCarouselPlaces places(w, h, int(m_groups.size()));
    painter.save();
    // Items flying to or from the tabs must not paint over the tab strip. The restore further down
    // lifts this clip again so that the tabs can be drawn.
    painter.setClipRect(QRect(0, kTabBand, w, h - kTabBand));
    painter.setPen(palette().color(QPalette::WindowText));
    // Goes from back to front so that nearer pictures cover farther ones. Items deeper than -10
    // are not drawn.
    for (int z = -10; z <= 0; ++z) {
        for (int i = 0; i < m_items.Count(); ++i) {
            const TWexoCarouselItem& item = *m_items.GetItem(i);
            // Items parked at a tab lie wholly above the clip; their captions would
            // show as specks under the tabs.
            if (item.currentZ == z && item.currentR.bottom() >= kTabBand)
                drawItem(painter, item);
        }
    }
    // The description appears only at rest, since it hangs on the selected picture's final
    // rectangle. It starts 30 pixels below the picture, which leaves room for the caption.
    if (m_itemIndex >= 0 && std::fabs(m_currentPosition - float(VisualPosition(m_itemIndex))) < 0.01f
        && m_fade > 0.98f) {
        const QRect selected = m_items.GetItem(m_itemIndex)->currentR;
        const QRect area(QPoint(10, selected.bottom() + 1 + 30), QPoint(w - 10 - 1, h - 10 - 1));
        painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         m_items.GetItem(m_itemIndex)->description);
    }
    painter.restore();

    const int tabs = std::min(int(m_groups.size()), TCarouselPlaces::kMaxTabs);
    for (int j = 0; j < tabs; ++j) {
        const int left = places.tabLeft(j);
        const int right = places.tabRight(j);
        painter.setPen(Qt::white);
        painter.drawLine(left, kTabBand, right - 1, kTabBand);
        const QImage* background = nullptr;
        // The current group's tab keeps its active picture even under the pointer.
        if (j != m_groupIndex && j != m_groupHoverIndex)
            background = &m_groupInactive;
        else if (j == m_groupIndex)
            background = &m_groupActive;
        else
            background = &m_groupHover;
        if (!background->isNull())
            painter.drawImage(QPoint(left, 0), *background);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(left, 5, right - left, kTabBand - 5),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_groups[j]);
    }

    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

// Tabs and items share the pointer's position by height: above kTabBand only tabs are tested,
// below it only items. The hand appears over a tab or over an item that is not yet selected. A
// repaint is needed only when the hovered tab changes.
void TWexoCarousel::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    int hover = -1;
    bool hand = false;
    if (pos.y() < kTabBand) {
        const TCarouselPlaces places(width(), height(), int(m_groups.size()));
        const int tabs = std::min(int(m_groups.size()), TCarouselPlaces::kMaxTabs);
        for (int j = 0; j < tabs; ++j) {
            if (places.tabLeft(j) < pos.x() && pos.x() < places.tabRight(j))
                hover = j;
        }
    } else {
        const int item = ItemAt(pos);
        hand = item >= 0 && item != m_itemIndex;
    }
    if (hover != m_groupHoverIndex) {
        m_groupHoverIndex = hover;
        update();
    }
    setCursor(hover >= 0 || hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// A click with another button still takes the focus but selects nothing. A click in the tab strip
// ends there and is not tested against items.
void TWexoCarousel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    if (pos.y() < kTabBand) {
        const TCarouselPlaces places(width(), height(), int(m_groups.size()));
        const int tabs = std::min(int(m_groups.size()), TCarouselPlaces::kMaxTabs);
        for (int j = 0; j < tabs; ++j) {
            if (places.tabLeft(j) < pos.x() && pos.x() < places.tabRight(j) && j != m_groupIndex)
                SetGroupIndex(j);
        }
        return;
    }
    const int item = ItemAt(pos);
    if (item >= 0)
        SetItemIndex(item);
}

// The arrows walk through the whole list, so a step past a group's last item moves into the group
// of the next one. With nothing selected, Right picks item 0. Page keys change the group, which
// selects its first item. Other keys go to the base class.
void TWexoCarousel::keyPressEvent(QKeyEvent* event)
{
    const int group = m_itemIndex >= 0 ? m_items.GetItem(m_itemIndex)->group : m_groupIndex;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (m_itemIndex > 0)
            SetItemIndex(m_itemIndex - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (m_itemIndex < m_items.Count() - 1)
            SetItemIndex(m_itemIndex + 1);
        break;
    case Qt::Key_PageUp:
        if (group > 0)
            SetGroupIndex(group - 1);
        break;
    case Qt::Key_PageDown:
        if (group + 1 < m_groups.size())
            SetGroupIndex(group + 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
}

// One event moves one item, however large its delta. The event is accepted even at either end of
// the list, so that a surrounding scroll area does not start to move.
void TWexoCarousel::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta > 0 && m_itemIndex > 0)
        SetItemIndex(m_itemIndex - 1);
    else if (delta < 0 && m_itemIndex < m_items.Count() - 1)
        SetItemIndex(m_itemIndex + 1);
    event->accept();
}

// The focus frame depends on hasFocus(), so gaining or losing the focus needs a repaint.
void TWexoCarousel::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void TWexoCarousel::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

} // namespace tuvo
