#include "controls/WexoWizardLink.h"

#include "controls/ControlColors.h"
#include "controls/WidgetShortcut.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QShortcutEvent>

namespace tuvo {

namespace {

constexpr int kImageLeft = 8;
constexpr int kImageTop = 5;
constexpr int kDefaultImageSize = 24;

QLabel* makeLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TWexoWizardLink::TWexoWizardLink(QWidget* parent)
    : QWidget(parent), m_linkText(makeLabel(this)), m_description(makeLabel(this)),
      m_brushHighlight(colorFromBgr(0x00F2DED7)), m_brushNormal(Qt::NoBrush), m_brushDisabled(Qt::NoBrush),
      m_penHighlight(QColor(0xC0, 0xC0, 0xC0)), m_penNormal(Qt::NoPen), m_penDisabled(Qt::NoPen)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    QFont title = m_linkText->font();
    title.setPointSize(11);
    m_linkText->setFont(title);
    m_linkText->setTextFormat(Qt::PlainText);
    resize(300, 60);
    SetState();
    layOut();
}

void TWexoWizardLink::SetMyEnabled(bool enabled)
{
    setEnabled(enabled);
    m_linkText->setEnabled(enabled);
    m_description->setEnabled(enabled);
    SetState();
}

QSize TWexoWizardLink::frameSize() const
{
    if (m_glyph.isNull() || m_numGlyphs == 0)
        return {kDefaultImageSize, kDefaultImageSize};
    return {m_glyph.width() / m_numGlyphs, m_glyph.height()};
}

void TWexoWizardLink::SetGlyph(const QImage& picture)
{
    if (picture.isNull()) {
        m_glyph = QImage();
        m_shownImage = QPixmap();
        m_currentImage = -1;
        layOut();
        update();
        return;
    }
    m_numGlyphs = 1;
    const int w = picture.width();
    const int h = picture.height();
    for (int frames = 2; frames <= 4; ++frames) {
        if (w == frames * h)
            m_numGlyphs = frames;
    }
    m_currentImage = -1;
    m_glyph = picture;
    layOut();
    SetState();
}

void TWexoWizardLink::SetNumGlyphs(int count)
{
    m_numGlyphs = count;
    m_currentImage = -1;
    SetState();
}

QString TWexoWizardLink::GetCaption() const
{
    return m_caption;
}

void TWexoWizardLink::SetCaption(const QString& text)
{
    m_caption = text;
    // The title shows the accelerator's letter without its "&" ("&&" is a plain "&").
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    m_linkText->setText(shown);
    updateShortcut();
    layOut();
}

QString TWexoWizardLink::GetDescription() const
{
    return m_description->text();
}

void TWexoWizardLink::SetDescription(const QString& text)
{
    m_description->setText(text);
    layOut();
}

QFont TWexoWizardLink::GetTitleFont() const
{
    return m_linkText->font();
}

void TWexoWizardLink::SetTitleFont(const QFont& font)
{
    m_linkText->setFont(font);
    layOut();
}

void TWexoWizardLink::SetBrushHighlight(const QBrush& brush)
{
    m_brushHighlight = brush;
    SetState();
}

void TWexoWizardLink::SetBrushNormal(const QBrush& brush)
{
    m_brushNormal = brush;
    SetState();
}

void TWexoWizardLink::SetBrushDisabled(const QBrush& brush)
{
    m_brushDisabled = brush;
    SetState();
}

void TWexoWizardLink::SetPenHighlight(const QPen& pen)
{
    m_penHighlight = pen;
    SetState();
}

void TWexoWizardLink::SetPenNormal(const QPen& pen)
{
    m_penNormal = pen;
    SetState();
}

void TWexoWizardLink::SetPenDisabled(const QPen& pen)
{
    m_penDisabled = pen;
    SetState();
}

void TWexoWizardLink::SetState()
{
    int frame = 0;
    if (!isEnabled()) {
        m_shapeBrush = m_brushDisabled;
        m_shapePen = m_penDisabled;
        frame = 1;
    } else if (m_highlight) {
        m_shapeBrush = m_brushHighlight;
        m_shapePen = m_penHighlight;
        frame = m_numGlyphs >= 3 ? 2 : 0;
    } else {
        m_shapeBrush = m_brushNormal;
        m_shapePen = m_penNormal;
    }
    // A one-frame strip has no disabled picture; it shows its only frame.
    if (frame >= m_numGlyphs)
        frame = 0;
    SetCurrentImage(frame);
    update();
}

void TWexoWizardLink::SetCurrentImage(int frame)
{
    if (frame == m_currentImage || m_glyph.isNull() || m_numGlyphs == 0)
        return;
    const QSize size(m_glyph.width() / m_numGlyphs, m_glyph.height());
    m_shownImage = QPixmap::fromImage(m_glyph.copy(frame * size.width(), 0, size.width(), size.height()));
    m_currentImage = frame;
}

void TWexoWizardLink::layOut()
{
    if (m_layingOut)
        return;
    m_layingOut = true;
    const QSize image = frameSize();
    // Provisional positions decide the panel's height: the title centred on the picture,
    // the description right under it.
    const int titleWidth = qMax(width() - 48, 1);
    const int titleHeight = m_linkText->heightForWidth(titleWidth);
    const int titleTop = m_glyph.isNull() ? kImageTop : (image.height() - titleHeight) / 2 + kImageTop - 4;
    const int textLeft = kImageLeft + image.width() + 8;
    const int descriptionTop = titleTop + titleHeight;
    const int descriptionWidth = qMax(width() - textLeft - 6, 1);
    const int descriptionHeight =
        m_description->text().isEmpty() ? 0 : m_description->heightForWidth(descriptionWidth);
    const int panelHeight = descriptionTop + descriptionHeight + 5;
    if (panelHeight != height())
        resize(width(), panelHeight);

    m_imageRect = QRect(QPoint(kImageLeft, kImageTop), image);
    m_linkText->setGeometry(textLeft, kImageTop, titleWidth, titleHeight);
    m_description->setGeometry(textLeft, 24, descriptionWidth, descriptionHeight);
    m_layingOut = false;
    updateGeometry();
    update();
}

QSize TWexoWizardLink::sizeHint() const
{
    return size();
}

void TWexoWizardLink::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void TWexoWizardLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setBrush(m_shapeBrush);
    painter.setPen(m_shapePen);
    const int penWidth = m_shapePen.style() == Qt::NoPen ? 0 : qMax(1, m_shapePen.width());
    painter.drawRect(rect().adjusted(0, 0, -penWidth, -penWidth));
    if (!m_shownImage.isNull())
        painter.drawPixmap(m_imageRect.topLeft(), m_shownImage);
}

void TWexoWizardLink::DoHighlight()
{
    m_highlight = true;
    SetState();
}

void TWexoWizardLink::DoLowlight()
{
    m_highlight = false;
    SetState();
}

void TWexoWizardLink::mouseMoveEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    const QPoint pos = event->position().toPoint();
    const bool inside = rect().contains(pos);
    if (inside && !m_highlight) {
        m_highlight = true;
        setFocus(Qt::MouseFocusReason);
        SetState();
    } else if (!inside && m_highlight) {
        m_highlight = false;
        SetState();
    }
}

void TWexoWizardLink::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (isEnabled() && !m_highlight) {
        m_highlight = true;
        setFocus(Qt::MouseFocusReason);
        SetState();
    }
}

void TWexoWizardLink::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_highlight && !m_pressed)
        DoLowlight();
}

void TWexoWizardLink::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    DoHighlight();
}

void TWexoWizardLink::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    DoLowlight();
}

void TWexoWizardLink::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void TWexoWizardLink::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (rect().contains(event->position().toPoint()))
        click();
}

void TWexoWizardLink::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    DoLowlight();
    emit OnDblClick();
}

void TWexoWizardLink::click()
{
    DoLowlight();
    emit OnClick();
}

void TWexoWizardLink::keyPressEvent(QKeyEvent* event)
{
    const bool noShift =
        (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool escape = event->key() == Qt::Key_Escape;
    if (noShift && isEnabled() && ((enter && (m_highlight || m_default)) || (escape && m_cancel))) {
        click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TWexoWizardLink::updateShortcut()
{
    RegrabShortcut(*this, m_shortcutId, QKeySequence::mnemonic(m_caption));
}

void TWexoWizardLink::SetDefault(bool on)
{
    m_default = on;
    RegrabShortcut(*this, m_defaultShortcutId, on ? QKeySequence(Qt::Key_Return) : QKeySequence());
}

void TWexoWizardLink::SetCancel(bool on)
{
    m_cancel = on;
    RegrabShortcut(*this, m_cancelShortcutId, on ? QKeySequence(Qt::Key_Escape) : QKeySequence());
}

bool TWexoWizardLink::event(QEvent* event)
{
    // Accelerator, and Enter or Escape on a default or cancel link, from anywhere in the
    // window.
    if (event->type() == QEvent::Shortcut) {
        const int id = static_cast<QShortcutEvent*>(event)->shortcutId();
        const bool ours =
            id != 0 && (id == m_shortcutId || id == m_defaultShortcutId || id == m_cancelShortcutId);
        if (ours && isEnabled() && isVisible()) {
            click();
            return true;
        }
    }
    return QWidget::event(event);
}

} // namespace tuvo
