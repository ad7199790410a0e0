#include "controls/GlyphButton.h"

#include "controls/ButtonGlyph.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QWindow>

namespace tuvo {

bool glyphButtonHit(QPoint point, QSize size, const QImage* clipping, QRgb clippingColor)
{
    if (!QRect(QPoint(0, 0), size).contains(point))
        return false;
    if (!clipping)
        return true;
    if (!clipping->valid(point))
        return false;
    return (clipping->pixel(point) & 0x00FFFFFF) == (clippingColor & 0x00FFFFFF);
}

TGlyphButton::TGlyphButton(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    resize(150, 25);
}

void TGlyphButton::SetTransparenzfarbe(QRgb color)
{
    m_transparentColor = color;
    update();
}

void TGlyphButton::SetTransparent(bool on)
{
    m_transparent = on;
    update();
}

void TGlyphButton::SetClippingfarbe(QRgb color)
{
    m_clippingColor = color;
    update();
}

void TGlyphButton::SetBild_Button(const QImage& picture)
{
    m_button = picture;
    SetAutoSize(m_autoSize);
    update();
}

void TGlyphButton::SetBild_Disabled(const QImage& picture)
{
    m_disabled = picture;
    update();
}

void TGlyphButton::SetBild_MouseOver(const QImage& picture)
{
    m_mouseOver = picture;
    update();
}

void TGlyphButton::SetBild_Down(const QImage& picture)
{
    m_down = picture;
    update();
}

void TGlyphButton::SetBild_Clipping(const QImage& picture)
{
    m_clippingMap = picture;
    update();
}

void TGlyphButton::SetEnabled(bool on)
{
    m_enabled = on;
    m_status = on ? TStatus::normal : TStatus::disabled;
    update();
}

void TGlyphButton::SetAutoSize(bool on)
{
    m_autoSize = on;
    if (on && !m_button.isNull())
        resize(m_button.size());
    updateGeometry();
    update();
}

void TGlyphButton::SetClipping(bool on)
{
    m_clipping = on;
    update();
}

QSize TGlyphButton::sizeHint() const
{
    return m_autoSize && !m_button.isNull() ? m_button.size() : size();
}

void TGlyphButton::setStatus(TStatus status)
{
    if (status == m_status)
        return;
    m_status = status;
    update();
}

bool TGlyphButton::inside(QPoint point) const
{
    return glyphButtonHit(point, size(), m_clipping ? &m_clippingMap : nullptr, m_clippingColor);
}

void TGlyphButton::paintEvent(QPaintEvent*)
{
    if (!m_enabled)
        m_status = TStatus::disabled;
    const QImage* picture = &m_button;
    switch (m_status) {
    case TStatus::normal:
        break;
    case TStatus::disabled:
        picture = &m_disabled;
        break;
    case TStatus::over:
        picture = &m_mouseOver;
        break;
    case TStatus::down:
        picture = &m_down;
        break;
    }
    if (picture->isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_transparent ? maskedByColor(*picture, m_transparentColor) : *picture);
}

void TGlyphButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_enabled)
        return;
    // Leaving is noticed because moves keep arriving while a button is held, and by the
    // leave event otherwise.
    setStatus(inside(event->position().toPoint()) ? TStatus::over : TStatus::normal);
    QWidget::mouseMoveEvent(event);
}

void TGlyphButton::mousePressEvent(QMouseEvent* event)
{
    if (!m_enabled || event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    setStatus(TStatus::down);
}

void TGlyphButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_enabled || event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    setStatus(TStatus::normal);
    if (rect().contains(event->position().toPoint()))
        emit OnClick();
}

void TGlyphButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_enabled && !m_pressed)
        setStatus(TStatus::normal);
}

SizeGripRidges sizeGripRidges(int extent)
{
    SizeGripRidges ridges;
    const int rep = extent / 4;
    const int w1 = rep / 4;
    const int w2 = extent / 8;
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= w1; ++j)
            ridges.light.push_back(i * rep - j + 2);
        for (int j = 1; j <= w2; ++j)
            ridges.dark.push_back(i * rep - w1 - j + 2);
    }
    return ridges;
}

TSizeGrip::TSizeGrip(QWidget* parent) : QWidget(parent)
{
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    resize(extent, extent);
    setCursor(Qt::SizeFDiagCursor);
    if (parent)
        parent->installEventFilter(this);
    DoAlign();
}

void TSizeGrip::DoAlign()
{
    if (QWidget* parent = parentWidget())
        move(parent->width() - width(), parent->height() - height());
}

bool TSizeGrip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        DoAlign();
    return QWidget::eventFilter(watched, event);
}

void TSizeGrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (QWindow* handle = window()->windowHandle())
        handle->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
}

void TSizeGrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QWidget* parent = parentWidget();
    const QColor parentColor = parent ? parent->palette().color(parent->backgroundRole()) : QColor();
    if (!parent || parentColor == palette().color(QPalette::Button)) {
        QStyleOptionSizeGrip option;
        option.initFrom(this);
        option.corner = Qt::BottomRightCorner;
        style()->drawControl(QStyle::CE_SizeGrip, &option, &painter, this);
        return;
    }
    // On a coloured parent: ridges in white and in the parent's colour at half brightness.
    const QColor dark(parentColor.red() / 2, parentColor.green() / 2, parentColor.blue() / 2);
    const SizeGripRidges ridges = sizeGripRidges(qMin(width(), height()));
    const int right = width();
    const int bottom = height();
    auto diagonal = [&](int d) { painter.drawLine(right - d, bottom, right, bottom - d); };
    painter.setPen(Qt::white);
    for (int d : ridges.light)
        diagonal(d);
    painter.setPen(dark);
    for (int d : ridges.dark)
        diagonal(d);
}

} // namespace tuvo
