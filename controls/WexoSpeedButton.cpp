/*
 * A speed button painted by hand that can click, or latch within a group of buttons sharing a
 * parent and a group index. The mouse handlers drive m_state for the look and m_down for the
 * latch; m_dragging links a press to its release, and m_mouseInControl is the hover state of flat
 * buttons. When a button latches, updateExclusive tells its siblings, which release themselves in
 * buttonPressed. paintEvent reconciles m_state with the enabled state before drawing the face, the
 * glyph, the caption and the arrow, in that order.
 */
#include "controls/WexoSpeedButton.h"
#include "controls/WidgetShortcut.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>

namespace tuvo {

namespace {

// Blends each channel linearly; share is the part taken from b. Red of 0.8 and 0.2 at a share of
// 0.3 gives 0.56 + 0.06 = 0.62. The result is opaque whatever the alpha of a and b.
QColor mixed(const QColor& a, const QColor& b, double share)
{
    return QColor::fromRgbF(float(a.redF() * (1 - share) + b.redF() * share),
                            float(a.greenF() * (1 - share) + b.greenF() * share),
                            float(a.blueF() * (1 - share) + b.blueF() * share));
}

// A latched button must show at a glance which of its group is on: a face tinted with the
// selection colour, framed in it, and shaded along the top and left edges as pressed in.
// (A half-tone of face and highlight, the look of old, hardly differs from the face.)
void drawLatchedFace(QPainter& painter, const QRect& rect, const QPalette& palette, bool hot)
{
    const QColor accent = palette.color(QPalette::Highlight);
    const QColor fill = mixed(palette.color(QPalette::Button), accent, hot ? 0.38 : 0.3);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving in by half a pixel puts the one pixel wide pen on pixel centres, so antialiasing does
    // not smear the straight edges over two pixels.
    const QRectF frame = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(accent, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, 2.5, 2.5);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(mixed(fill, Qt::black, 0.18));
    // The shading lies just inside the frame and starts and stops short of the rounded corners.
    painter.drawLine(rect.left() + 2, rect.top() + 1, rect.right() - 2, rect.top() + 1);
    painter.drawLine(rect.left() + 1, rect.top() + 2, rect.left() + 1, rect.bottom() - 2);
    painter.restore();
}

} // namespace

TWexoSpeedButton::TWexoSpeedButton(QWidget* parent) : QWidget(parent)
{
    resize(23, 22);
    // Makes Qt repaint on entering and leaving, which the raised face needs because its style
    // option takes the mouse-over state from the widget.
    setAttribute(Qt::WA_Hover);
    // SetGlyph and SetNumGlyphs call no update themselves; the repaint for a changed picture hangs
    // on this callback.
    m_glyph.OnChange = [this] { update(); };
}

void TWexoSpeedButton::SetGroupIndex(int index)
{
    if (m_groupIndex == index)
        return;
    m_groupIndex = index;
    // A button that joins a group while down releases the one latched there, and its AllowAllUp
    // setting spreads to the members.
    updateExclusive();
}

void TWexoSpeedButton::SetDown(bool down)
{
    // Outside a group nothing can latch, so a request to go down counts as one to be up.
    if (m_groupIndex == 0)
        down = false;
    if (down == m_down)
        return;
    // The latched button of a group that may not be all up refuses to be released through here. It
    // goes up when a sibling latches, since buttonPressed writes m_down directly.
    if (m_down && !m_allowAllUp)
        return;
    m_down = down;
    if (down) {
        m_state = TButtonState::bsExclusive;
        update();
        // Must follow the assignment to m_down, because the siblings read it from this button to
        // decide whether to release.
        updateExclusive();
    } else {
        m_state = TButtonState::bsUp;
        repaint();
    }
}

void TWexoSpeedButton::SetAllowAllUp(bool allow)
{
    if (m_allowAllUp == allow)
        return;
    m_allowAllUp = allow;
    // The setting belongs to the group as a whole, so the siblings copy it from this button.
    updateExclusive();
}

void TWexoSpeedButton::SetLayout(TButtonLayout layout)
{
    if (m_layout == layout)
        return;
    m_layout = layout;
    update();
}

void TWexoSpeedButton::SetSpacing(int spacing)
{
    if (m_spacing == spacing)
        return;
    m_spacing = spacing;
    update();
}

void TWexoSpeedButton::SetMargin(int margin)
{
    // -1 stands for an automatic margin, so it is the lowest value accepted; anything below is
    // ignored.
    if (margin == m_margin || margin < -1)
        return;
    m_margin = margin;
    update();
}

void TWexoSpeedButton::SetFlat(bool flat)
{
    if (m_flat == flat)
        return;
    m_flat = flat;
    update();
}

void TWexoSpeedButton::SetTransparent(bool transparent)
{
    if (m_transparent == transparent)
        return;
    m_transparent = transparent;
    // An opaque button promises Qt to fill its whole area, and in exchange the background behind
    // it is not painted first. A transparent one needs that background, as a flat face at rest
    // then draws nothing.
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    update();
}

void TWexoSpeedButton::SetAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    update();
}

void TWexoSpeedButton::SetHasDropdownArrow(bool has)
{
    m_hasDropdownArrow = has;
    update();
}

void TWexoSpeedButton::SetCaption(const QString& caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    // The mnemonic is part of the caption, so the old key must be given up along with the old
    // text.
    updateShortcut();
    updateGeometry();
    update();
}

void TWexoSpeedButton::SetGlyph(const QImage& strip)
{
    m_glyph.SetGlyph(strip);
    updateGeometry();
}

void TWexoSpeedButton::SetNumGlyphs(int count)
{
    m_glyph.SetNumGlyphs(qMin(count, 4));
}

// Only emits. It does not touch m_down, so calling it from code, or through the shortcut, does not
// latch a group button.
void TWexoSpeedButton::Click()
{
    emit OnClick();
}

void TWexoSpeedButton::updateExclusive()
{
    if (m_groupIndex == 0 || !parentWidget())
        return;
    // Only direct children of the same parent take part; equal group indexes under different
    // parents do not affect each other.
    const auto siblings = parentWidget()->findChildren<TWexoSpeedButton*>(Qt::FindDirectChildrenOnly);
    for (TWexoSpeedButton* sibling : siblings) {
        if (sibling != this)
            sibling->buttonPressed(m_groupIndex, this);
    }
}

void TWexoSpeedButton::buttonPressed(int groupIndex, TWexoSpeedButton* sender)
{
    if (groupIndex != m_groupIndex)
        return;
    // Also reached when the sender is up, for instance from SetAllowAllUp; then nothing is
    // released and only the setting below is copied.
    if (sender->m_down && m_down) {
        m_down = false;
        m_state = TButtonState::bsUp;
        update();
    }
    m_allowAllUp = sender->m_allowAllUp;
}

void TWexoSpeedButton::updateTracking(QPoint localPos)
{
    // Only flat buttons track the pointer here.
    if (!m_flat || !isEnabled())
        return;
    const bool hot = rect().contains(localPos);
    if (hot != m_mouseInControl) {
        m_mouseInControl = hot;
        update();
    }
}

bool TWexoSpeedButton::releasedInside(QPoint pos) const
{
    // The same bounds as in mouseMoveEvent. The two must agree, or a button drawn as pressed could
    // be released without a click.
    return pos.x() >= 0 && pos.x() < width() && pos.y() >= 0 && pos.y() <= height();
}

void TWexoSpeedButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A latched button keeps its latched look while pressed, but the drag still starts, because
    // the release decides whether it goes up.
    if (!m_down) {
        m_state = TButtonState::bsDown;
        repaint();
    }
    m_dragging = true;
}

void TWexoSpeedButton::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_dragging) {
        // The look for a pointer outside the button; sliding back in presses it again as long as
        // the mouse button is held.
        TButtonState state = m_down ? TButtonState::bsExclusive : TButtonState::bsUp;
        if (pos.x() >= 0 && pos.x() < width() && pos.y() >= 0 && pos.y() <= height())
            state = m_down ? TButtonState::bsExclusive : TButtonState::bsDown;
        if (state != m_state) {
            m_state = state;
            update();
        }
    } else if (!m_mouseInControl) {
        updateTracking(pos);
    }
}

void TWexoSpeedButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Without a press that began here there is no click. Disabling the button in mid-press clears
    // m_dragging and so ends up here as well.
    if (event->button() != Qt::LeftButton || !m_dragging) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    const QPoint pos = event->position().toPoint();
    const bool inside = releasedInside(pos);
    if (m_groupIndex == 0) {
        m_state = TButtonState::bsUp;
        // Cleared so that updateTracking at the end works the hover state out anew from where the
        // pointer really is.
        m_mouseInControl = false;
        update();
    } else if (inside) {
        // A latched button of a group that may not be all up stays latched.
        SetDown(!m_down);
        update();
    } else {
        // Released outside: the latch stays as it was and the look returns to match it.
        m_state = m_down ? TButtonState::bsExclusive : TButtonState::bsUp;
        repaint();
    }
    // Comes after the latch has changed, so slots already see the new state. They must not delete
    // the button outright, as updateTracking still uses it afterwards.
    if (inside)
        Click();
    updateTracking(pos);
}

void TWexoSpeedButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is a press like the first.
    mousePressEvent(event);
    // Only a button that is already latched at the second press reports a double click; a button
    // without a group just counts two clicks.
    if (m_down)
        emit OnDblClick();
}

void TWexoSpeedButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // While a widget has grabbed the mouse, passing over this button must not light it up.
    if (m_flat && isEnabled() && !m_mouseInControl && !QWidget::mouseGrabber()) {
        m_mouseInControl = true;
        repaint();
    }
}

void TWexoSpeedButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // During a drag the hover state is kept; updateTracking settles it at the release.
    if (m_flat && m_mouseInControl && isEnabled() && !m_dragging) {
        m_mouseInControl = false;
        update();
    }
}

void TWexoSpeedButton::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
        if (!isEnabled()) {
            m_mouseInControl = false;
            // Ends a press in progress, so that the coming release neither latches nor clicks.
            m_dragging = false;
        }
        update();
        break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        // Glyph images are made for a given palette, so those already made are dropped and made
        // again at the next paint.
        m_glyph.DropImages();
        update();
        break;
    case QEvent::FontChange:
        updateGeometry();
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void TWexoSpeedButton::updateShortcut()
{
    // A caption of "&Save" yields Alt+S; one without a marked letter yields an empty key sequence.
    // The id kept in m_shortcutId is what event() compares against.
    RegrabShortcut(*this, m_shortcutId, QKeySequence::mnemonic(m_caption));
}

bool TWexoSpeedButton::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        // A hidden or disabled button leaves the shortcut event to the base class.
        if (shortcut->shortcutId() == m_shortcutId && isEnabled() && isVisible()) {
            Click();
            return true;
        }
    }
    return QWidget::event(event);
}

// Fills in the input for CalcButtonLayout and then applies left alignment to its result. Glyph and
// caption move by the same amount, so the gap between them is kept.
ButtonLayoutResult TWexoSpeedButton::layoutFor(const QRect& content, QPoint pressedOffset) const
{
    const int flags = Qt::TextShowMnemonic;
    ButtonLayoutInput in;
    in.client = content;
    in.glyph = m_glyph.FrameSize();
    in.text = measureButtonCaption(fontMetrics(), m_caption, content.width(), flags);
    in.layout = m_layout;
    in.margin = m_margin;
    in.spacing = m_spacing;
    in.rightToLeft = layoutDirection() == Qt::RightToLeft;
    in.anyNegativeSpacingIsAutomatic = false;
    in.pressedOffset = pressedOffset;
    ButtonLayoutResult result = CalcButtonLayout(in);
    if (m_alignment == TAlignment::taLeftJustify) {
        // Picture (or caption) as far from the left edge as the picture is from the top.
        const int newX = m_margin == -1 ? result.glyphPos.y() : m_margin;
        // With an automatic margin, a glyph at (20, 5) gets newX = 5 and a shift of -15; with a
        // margin of 4 the shift would be -16.
        const int shift = newX - result.glyphPos.x();
        result.glyphPos.rx() += shift;
        result.textBounds.translate(shift, 0);
    }
    return result;
}

QSize TWexoSpeedButton::sizeHint() const
{
    const QSize glyph = m_glyph.FrameSize();
    const QSize caption = measureButtonCaption(fontMetrics(), m_caption, 0x7FFF, Qt::TextShowMnemonic);
    // A 16 by 16 glyph, a caption of 40 by 13 and a spacing of 4 give 16 + 40 + 12 + 4 = 72 wide,
    // 82 with the arrow, and 16 + 8 = 24 high. A negative spacing adds nothing.
    int width = glyph.width() + caption.width() + 12;
    if (!glyph.isEmpty() && !caption.isEmpty())
        width += qMax(m_spacing, 0);
    if (m_hasDropdownArrow)
        width += 10;
    const int height = qMax(glyph.height(), caption.height()) + 8;
    return QSize(width, height).expandedTo({23, 22});
}

void TWexoSpeedButton::paintEvent(QPaintEvent*)
{
    // The disabled look is entered only while painting, so it is also left here: once enabled
    // again, the button recovers its latch from m_down, which disabling did not touch.
    if (isEnabled() && m_state == TButtonState::bsDisabled)
        m_state = m_down && m_groupIndex != 0 ? TButtonState::bsExclusive : TButtonState::bsUp;
    if (!isEnabled()) {
        m_state = TButtonState::bsDisabled;
        m_dragging = false;
    }

    QPainter painter(this);
    painter.setFont(font());
    QRect paintRect = rect();
    const bool pressed = m_state == TButtonState::bsDown || m_state == TButtonState::bsExclusive;
    const bool hot = isEnabled() && !pressed && m_mouseInControl;

    const bool latched = m_state == TButtonState::bsExclusive;
    // The latched face takes precedence over flat and raised alike. A disabled button never gets
    // it, because its state was set to bsDisabled above.
    if (latched) {
        drawLatchedFace(painter, paintRect, palette(), m_mouseInControl);
    } else if (m_flat) {
        if ((pressed || hot) && isEnabled()) {
            QStyleOptionToolButton option;
            option.initFrom(this);
            option.rect = paintRect;
            option.state |= QStyle::State_AutoRaise | QStyle::State_Raised;
            if (hot)
                option.state |= QStyle::State_MouseOver;
            if (pressed)
                option.state |= QStyle::State_Sunken;
            style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
        } else if (!m_transparent) {
            painter.fillRect(paintRect, palette().color(QPalette::Button));
        }
    } else {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = paintRect;
        // Keeps the style from drawing a focus mark on the raised face.
        option.state &= ~QStyle::State_HasFocus;
        option.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    }
    paintRect.adjust(1, 1, -1, -1);

    // Glyph and caption move one pixel down and right with a pressed or latched face.
    const QPoint offset = pressed ? QPoint(1, 1) : QPoint();

    const ButtonLayoutResult layout = layoutFor(paintRect, offset);
    if (!m_glyph.IsEmpty())
        painter.drawPixmap(layout.glyphPos, m_glyph.CreateButtonGlyph(m_state, palette()));
    const bool enabled = m_state != TButtonState::bsDisabled;
    DrawButtonText(painter, layout.textBounds, m_caption, Qt::TextShowMnemonic, enabled, palette());
    if (enabled && m_hasDropdownArrow) {
        const QRect& caption = layout.textBounds;
        // The arrow hangs on the caption, not on the button's edge. Text bounds at (30, 4) sized
        // 40 by 13 put its left corner at x = 73, y = 9 and its tip at (76, 12).
        const int x = caption.x() + caption.width() + 3;
        const int y = caption.y() + caption.height() / 2 - 1;
        const QPoint corners[] = {{x, y}, {x + 6, y}, {x + 3, y + 3}};
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.setBrush(palette().color(QPalette::ButtonText));
        painter.drawPolygon(corners, 3);
    }
}

} // namespace tuvo
