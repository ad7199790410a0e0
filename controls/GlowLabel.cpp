/*
 * Lays out and paints two kinds of caption label. TCustomGlowLabel sizes itself: setters that
 * affect its extent go through AdjustBounds(), which takes off the halo margin added last time,
 * measures the caption and adds the present margin, while paintEvent() shifts the text by that
 * same margin. Its measuring and painting share textFlags(), so both break lines by the same
 * rules. TAeroLabel keeps the size it is given and asks placement() for the positions at each
 * paint.
 */
#include "controls/GlowLabel.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace tuvo {

// Each round removes at least one character, so the loop ends. "one two three" is tried whole,
// then as "one two...", then as "one...".
QString shortenWordWrapped(const QString& caption, const std::function<int(const QString&)>& heightOf,
                           int clientHeight, int lineHeight)
{
    const QString dots = QStringLiteral("...");
    QString text = caption;
    bool shortened = false;
    while (!text.isEmpty()) {
        // Once something has been cut, the dots are measured along with the text, since they can
        // push the last line over.
        const int height = heightOf(shortened ? text + dots : text);
        // A single line is accepted even when the room is lower than that; cutting further could
        // not make it lower.
        if (height <= clientHeight || height <= lineHeight)
            break;
        const qsizetype cut = qMax(text.lastIndexOf(u' '), text.lastIndexOf(u'\t'));
        if (cut >= 0)
            text.truncate(cut);
        else
            text.chop(1);
        shortened = true;
    }
    if (!shortened)
        return caption;
    return text.isEmpty() ? QString() : text + dots;
}

TCustomGlowLabel::TCustomGlowLabel(QWidget* parent) : QWidget(parent)
{
    AdjustBounds();
}

// Half the glow size, rounded up, plus one pixel: 10 gives 6 and 7 gives 5. Size 0 still gives 1,
// so a label with Glow on keeps a margin even then.
int TCustomGlowLabel::GetExpansion(int glowSize)
{
    return int(std::ceil(glowSize / 2.0)) + 1;
}

void TCustomGlowLabel::SetCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    AdjustBounds();
    update();
}

void TCustomGlowLabel::SetGlow(bool glow)
{
    if (glow == m_glow)
        return;
    m_glow = glow;
    AdjustBounds();
    update();
}

void TCustomGlowLabel::SetGlowSize(int size)
{
    if (size == m_glowSize)
        return;
    m_glowSize = size;
    AdjustBounds();
    update();
}

void TCustomGlowLabel::SetAutoSize(bool on)
{
    m_autoSize = on;
    AdjustBounds();
}

void TCustomGlowLabel::SetWordWrap(bool on)
{
    m_wordWrap = on;
    AdjustBounds();
    update();
}

void TCustomGlowLabel::SetShowAccelChar(bool on)
{
    m_showAccelChar = on;
    AdjustBounds();
    update();
}

void TCustomGlowLabel::SetAlignment(Qt::Alignment alignment)
{
    // Vertical flags are dropped here because m_layout decides the vertical place. The bounds stay
    // as they are; alignment matters to them only at the next AdjustBounds(), which picks the edge
    // to hold.
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void TCustomGlowLabel::SetLayout(TTextLayout layout)
{
    m_layout = layout;
    update();
}

void TCustomGlowLabel::SetEllipsisPosition(TEllipsisPosition position)
{
    m_ellipsis = position;
    update();
}

int TCustomGlowLabel::textFlags() const
{
    int flags = m_showAccelChar ? Qt::TextShowMnemonic : 0;
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    else
        flags |= Qt::TextSingleLine;
    return flags | Qt::TextExpandTabs;
}

QSize TCustomGlowLabel::measureCaption(int width) const
{
    // An empty label keeps one line's height.
    QString text = m_caption;
    // A lone "&" is only a mnemonic mark and would show nothing, so it counts as empty too.
    if (text.isEmpty() || (text == u"&" && m_showAccelChar))
        text += u' ';
    // The width matters only when wrapping; a single line is measured in practically unlimited
    // room.
    const QRect bounds(0, 0, m_wordWrap ? qMax(width, 1) : 0x7FFF, 0x7FFF);
    return fontMetrics().boundingRect(bounds, textFlags() | Qt::AlignLeft | Qt::AlignTop, text).size();
}

// Works on the bounds without the halo and adds it back at the end. The old margin has to come off
// first, or each call would enlarge the label again.
void TCustomGlowLabel::AdjustBounds()
{
    QRect bounds = geometry();
    if (m_boundsWithGlow) {
        // Uses the size the bounds were enlarged for, not the present one: going from 10 to 14
        // takes off 6 pixels a side and later adds 8.
        const int old = GetExpansion(m_oldGlowSize);
        bounds.adjust(old, old, -old, -old);
    }
    if (m_autoSize) {
        const QSize measured = measureCaption(bounds.width());
        // A right-aligned label grows to the left. At x = 100 and 60 wide its right edge is 159;
        // measured anew at 80 wide, it moves to x = 80.
        const bool keepRight = (m_alignment & Qt::AlignRight) != 0;
        const int right = bounds.right();
        bounds.setSize(measured);
        if (keepRight)
            bounds.moveRight(right);
    }
    if (m_glow) {
        const int e = GetExpansion(m_glowSize);
        bounds.adjust(-e, -e, e, e);
        m_boundsWithGlow = true;
        // Remembered together with the flag above, so that the next call can undo exactly this
        // enlargement.
        m_oldGlowSize = m_glowSize;
    } else {
        m_boundsWithGlow = false;
    }
    if (bounds != geometry())
        setGeometry(bounds);
    // Tells a surrounding layout that sizeHint() may have changed, even where the bounds did not.
    updateGeometry();
}

QSize TCustomGlowLabel::sizeHint() const
{
    // Both sides together, unlike the one-sided `e` in AdjustBounds(): the caption is measured in
    // the inner width and the margins are added afterwards.
    const int e = m_glow ? 2 * GetExpansion(m_glowSize) : 0;
    if (!m_autoSize)
        return size();
    const QSize text = measureCaption(width() - e);
    return text + QSize(e, e);
}

void TCustomGlowLabel::changeEvent(QEvent* event)
{
    // The font decides the caption's extent, so the bounds are measured again.
    if (event->type() == QEvent::FontChange)
        AdjustBounds();
    // Enabled and disabled captions are painted differently but take the same room, so a repaint
    // is enough.
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

void TCustomGlowLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    QRect bounds = rect();
    int flags = textFlags();
    if (m_alignment & Qt::AlignRight)
        flags |= Qt::AlignRight;
    else if (m_alignment & Qt::AlignHCenter)
        flags |= Qt::AlignHCenter;
    else
        flags |= Qt::AlignLeft;
    switch (m_layout) {
    case TTextLayout::tlTop:
        flags |= Qt::AlignTop;
        break;
    case TTextLayout::tlCenter:
        flags |= Qt::AlignVCenter;
        break;
    case TTextLayout::tlBottom:
        flags |= Qt::AlignBottom;
        break;
    }
    // The text moves inwards from the edge it is aligned to; centred text needs no shift, as the
    // margins on both sides are equal.
    if (m_glow) {
        // The caption stands where it would stand with the halo round it.
        const int e = GetExpansion(m_glowSize);
        if (m_alignment & Qt::AlignRight)
            bounds.translate(-e, 0);
        else if (!(m_alignment & Qt::AlignHCenter))
            bounds.translate(e, 0);
        if (m_layout == TTextLayout::tlTop)
            bounds.translate(0, e);
        else if (m_layout == TTextLayout::tlBottom)
            bounds.translate(0, -e);
    }
    QString text = m_caption;
    // With AutoSize the bounds follow the caption, so nothing is cut.
    if (m_ellipsis != TEllipsisPosition::epNone && !m_autoSize) {
        const QFontMetrics metrics = fontMetrics();
        const bool endOrWord = m_ellipsis != TEllipsisPosition::epPathEllipsis;
        // End and word ellipsis act alike: wrapped text loses whole words where it can, a single
        // line is cut at its right. The path ellipsis cuts in the middle, and does so even with
        // word wrap on.
        if (m_wordWrap && endOrWord) {
            // Keeps the width of the dots free in each line, and at least one pixel so that the
            // wrapping width stays positive.
            const int room = qMax(bounds.width() - metrics.horizontalAdvance(QStringLiteral("...")), 1);
            const int wrapFlags = textFlags();
            text = shortenWordWrapped(
                m_caption,
                [&](const QString& candidate) {
                    return metrics.boundingRect(QRect(0, 0, room, 0x7FFF), wrapFlags, candidate).height();
                },
                height(), metrics.height());
        } else {
            text = metrics.elidedText(m_caption, endOrWord ? Qt::ElideRight : Qt::ElideMiddle, bounds.width(),
                                      m_showAccelChar ? Qt::TextShowMnemonic : 0);
        }
    }
    if (!isEnabled()) {
        // Light goes one pixel down and right first, then Dark over it, which gives the embossed
        // look of a disabled caption.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(bounds.translated(1, 1), flags, text);
        painter.setPen(palette().color(QPalette::Dark));
    } else {
        painter.setPen(palette().color(QPalette::WindowText));
    }
    painter.drawText(bounds, flags, text);
}

TAeroLabel::TAeroLabel(QWidget* parent) : QWidget(parent)
{
    resize(100, 32);
    QFont tahoma = font();
    // Only the family changes; the size and style of the inherited font stay.
    tahoma.setFamily(QStringLiteral("Tahoma"));
    setFont(tahoma);
}

void TAeroLabel::SetCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void TAeroLabel::SetImages(TImageList* images)
{
    if (m_images == images)
        return;
    m_images = images;
    update();
}

void TAeroLabel::SetImageIndex(int index)
{
    if (m_imageIndex == index)
        return;
    m_imageIndex = index;
    update();
}

void TAeroLabel::SetImagePos(TImagePos pos)
{
    if (m_imagePos == pos)
        return;
    m_imagePos = pos;
    update();
}

void TAeroLabel::SetSpacing(int spacing)
{
    if (m_spacing == spacing)
        return;
    m_spacing = spacing;
    update();
}

void TAeroLabel::SetGlowSize(int size)
{
    if (size < 0 || size > 15 || size == m_glowSize)
        return;
    m_glowSize = size;
    update();
}

bool TAeroLabel::hasImage() const
{
    // The list is held by a QPointer, so once it is destroyed it reads as null and the label falls
    // back to its caption alone. Both placement() and paintEvent() rely on this test before they
    // use the list.
    return m_images && m_images->holds(m_imageIndex);
}

// Computes everything from the present size, caption and picture and stores nothing, so setters
// need only ask for a repaint.
TAeroLabel::Placement TAeroLabel::placement() const
{
    const QRect r = rect();
    const int w = r.width();
    const int h = r.height();
    QSize caption;
    if (!m_caption.isEmpty())
        caption =
            fontMetrics().boundingRect(QRect(r.topLeft(), QSize(w, h)), Qt::TextSingleLine, m_caption).size();
    Placement result;
    result.caption = QRect(r.left(), r.top(), w, h);
    if (!hasImage()) {
        result.caption = QRect(r.left() + 7, r.top() + 6, w, h);
        return result;
    }
    const QSize image = m_images->imageSize();
    if (m_caption.isEmpty()) {
        result.image = QPoint(1, 1);
        return result;
    }
    // Picture, spacing and caption are centred as one group along the axis they share. A group
    // larger than the label gets a negative offset and starts outside it.
    switch (m_imagePos) {
    case TImagePos::ipLeft:
        // In a width of 100, a picture of 16, a spacing of 4 and a caption of 40 leave 40: the
        // picture starts at 20 and the caption at 40.
        result.image = QPoint(r.left() + (w - caption.width() - m_spacing - image.width()) / 2, r.top() + 5);
        result.caption.setLeft(result.image.x() + image.width() + m_spacing);
        result.caption.setTop(result.caption.top() + 5);
        break;
    case TImagePos::ipRight: {
        // The mirror image of ipLeft: with the same sizes the picture starts at 100 - 16 - 20 = 64
        // and the caption runs from 20 to 60.
        result.image =
            QPoint(r.left() + w - image.width() - (w - caption.width() - m_spacing - image.width()) / 2,
                   r.top() + 5);
        const int right = result.image.x() - m_spacing;
        result.caption = QRect(right - caption.width(), r.top() + 5, caption.width(), h);
        break;
    }
    case TImagePos::ipTop:
        // In a height of 60, a picture of 32, a spacing of 4 and a caption of 14 leave 10: the
        // picture starts at 5 and the caption at 41.
        result.image = QPoint(r.left() + (w - image.width()) / 2,
                              r.top() + (h - image.height() - m_spacing - caption.height()) / 2);
        result.caption.setTop(result.image.y() + image.height() + m_spacing);
        // The caption stands four pixels left of the exact centre, here and in ipBottom; change
        // both together.
        result.caption.setLeft(result.caption.left() + (w - caption.width()) / 2 - 4);
        break;
    case TImagePos::ipBottom: {
        result.image =
            QPoint(r.left() + (w - image.width()) / 2,
                   r.top() + h - image.height() - (h - image.height() - m_spacing - caption.height()) / 2);
        // Built upwards from the picture: with the sizes used for ipTop the picture starts at 23,
        // so the caption ends at 19 and starts at 5.
        const int bottom = result.image.y() - m_spacing;
        result.caption =
            QRect(r.left() + (w - caption.width()) / 2 - 4, bottom - caption.height(), w, caption.height());
        break;
    }
    }
    return result;
}

void TAeroLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    const Placement where = placement();
    if (hasImage())
        painter.drawPixmap(where.image, m_images->pixmap(m_imageIndex));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(where.caption, Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop, m_caption);
}

void TAeroLabel::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // Emitted last, so the base class has finished with the event before a slot runs, and nothing
    // here touches the label afterwards. leaveEvent() keeps the same order.
    emit OnMouseEnter();
}

void TAeroLabel::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit OnMouseLeave();
}

} // namespace tuvo
