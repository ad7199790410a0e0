/*
 * Paints a push button in two layers: the widget style draws the empty bevel, then picture and
 * caption go over it at places worked out by CalcButtonLayout. The setters store a changed value
 * and ask for a repaint, and painting reads the stored values afresh through layoutFor. An
 * image-list picture takes precedence over the button's own glyph strip; hasListImage makes that
 * choice for size, layout and painting alike.
 */
#include "controls/AeroButton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace tuvo {

TAeroButton::TAeroButton(QWidget* parent) : QPushButton(parent)
{
    setAttribute(Qt::WA_Hover);
    // Callers alter the glyph through the reference from Glyph(), so this callback is what brings
    // such a change to the screen.
    m_glyph.OnChange = [this] { update(); };
}

void TAeroButton::SetImages(TImageList* images)
{
    if (m_images == images)
        return;
    m_images = images;
    update();
}

void TAeroButton::SetImageIndex(int index)
{
    if (m_imageIndex == index)
        return;
    m_imageIndex = index;
    update();
}

void TAeroButton::SetImagePos(TImagePos pos)
{
    if (m_imagePos == pos)
        return;
    m_imagePos = pos;
    update();
}

void TAeroButton::SetSpacing(int spacing)
{
    if (m_spacing == spacing)
        return;
    m_spacing = spacing;
    update();
}

void TAeroButton::SetWordWrap(bool wrap)
{
    if (m_wordWrap == wrap)
        return;
    m_wordWrap = wrap;
    updateGeometry();
    update();
}

bool TAeroButton::hasListImage() const
{
    // m_images is a QPointer and turns null when the list is destroyed; the button then falls back
    // to its glyph.
    return m_images && m_images->holds(m_imageIndex);
}

QSize TAeroButton::glyphSize() const
{
    if (hasListImage())
        return m_images->imageSize();
    return m_glyph.FrameSize();
}

int TAeroButton::textFlags() const
{
    int flags = 0;
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    // Both flags take the "&" out of the drawn caption; they differ in whether the shortcut letter
    // is underlined.
    if (style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this))
        flags |= Qt::TextShowMnemonic;
    else
        flags |= Qt::TextHideMnemonic;
    return flags;
}

ButtonLayoutResult TAeroButton::layoutFor(const QRect& content) const
{
    ButtonLayoutInput in;
    in.client = content;
    in.glyph = glyphSize();
    in.text = measureButtonCaption(fontMetrics(), text(), content.width(), textFlags());
    in.margin = -1;
    in.spacing = m_spacing;
    in.rightToLeft = layoutDirection() == Qt::RightToLeft;
    // The side setting counts only for an image-list picture.
    if (hasListImage()) {
        // Indexed by the value of TImagePos, so the order must follow that enum: ipTop is 2 and
        // picks blGlyphTop.
        static constexpr TButtonLayout kLayouts[] = {TButtonLayout::blGlyphLeft, TButtonLayout::blGlyphRight,
                                                     TButtonLayout::blGlyphTop, TButtonLayout::blGlyphBottom};
        in.layout = kLayouts[int(m_imagePos)];
    }
    return CalcButtonLayout(in);
}

QSize TAeroButton::sizeHint() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QSize glyph = glyphSize();
    // Measured without wrapping, so the hint does not depend on the current width. A 16x16
    // picture, a 40x13 caption and spacing 4 give 60x16 side by side, or 40x33 stacked.
    const QSize caption =
        measureButtonCaption(fontMetrics(), text(), 0x7FFF, textFlags() & ~Qt::TextWordWrap);
    QSize content;
    if (m_imagePos == TImagePos::ipTop || m_imagePos == TImagePos::ipBottom)
        content = QSize(qMax(glyph.width(), caption.width()), glyph.height() + caption.height() + m_spacing);
    else
        content = QSize(glyph.width() + caption.width() + m_spacing, qMax(glyph.height(), caption.height()));
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, content, this).expandedTo({75, 23});
}

void TAeroButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style gets neither text nor icon, since both are drawn below.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const ButtonLayoutResult layout = layoutFor(content);
    const bool enabled = isEnabled();
    if (hasListImage()) {
        painter.drawPixmap(layout.glyphPos, m_images->pixmap(m_imageIndex));
    } else if (!m_glyph.IsEmpty()) {
        // Disabled wins over pressed.
        TButtonState state = TButtonState::bsUp;
        if (!enabled)
            state = TButtonState::bsDisabled;
        else if (isDown())
            state = TButtonState::bsDown;
        painter.drawPixmap(layout.glyphPos, m_glyph.CreateButtonGlyph(state, palette()));
    }
    DrawButtonText(painter, layout.textBounds, text(), textFlags(), enabled, palette());

    const bool defaultLook = isDefault() || (autoDefault() && hasFocus());
    // Focus alone is not enough for the frame: the button must also be default or auto-default.
    if (defaultLook && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = content;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace tuvo
