/*
 * Two list boxes that lay an explanatory text over their viewport while they hold no rows, both
 * through paintNoItemsText after the base class has painted. The plain one also turns key releases
 * into signals by way of listHotkeyFor, and keeps its tooltip in step with the row under the
 * mouse. The check list marks header rows with a data role; its delegate reads that role and the
 * list's current colours at each paint, so changing a colour only needs a repaint.
 */
#include "controls/WexoListBox.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace tuvo {

namespace {

// Set by addHeader and read by the delegate and isHeader. Other data stored under this role would
// turn an ordinary row into a header.
constexpr int kHeaderRole = Qt::UserRole + 0x7401;

// Draws header rows itself and leaves the others to the base class. The list is its QObject parent
// and so outlives it, which keeps m_list valid during painting.
class CheckListDelegate : public QStyledItemDelegate {
public:
    explicit CheckListDelegate(TWexoCheckListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A row without the role yields an invalid variant, which reads as false, so check items
        // need no mark of their own.
        if (!index.data(kHeaderRole).toBool()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The same painter goes on to the following rows; without save and restore they would
        // inherit the bold font and header colour.
        painter->save();
        painter->fillRect(option.rect, m_list->HeaderBackgroundColor());
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(m_list->HeaderColor());
        painter->drawText(option.rect.adjusted(2, 0, -2, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

private:
    TWexoCheckListBox* m_list;
};

} // namespace

// Keypad Enter with Ctrl arrives as Ctrl plus the keypad flag; the mask leaves Ctrl alone, so it
// edits just as the main Enter key does. A plus typed with Shift held still carries Shift and
// gives None.
TListHotkey listHotkeyFor(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag tells where a key sits, not a key held down.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held == Qt::NoModifier && (key == Qt::Key_Plus || key == Qt::Key_Insert))
        return TListHotkey::Add;
    if (held == Qt::NoModifier && (key == Qt::Key_Minus || key == Qt::Key_Delete))
        return TListHotkey::Delete;
    if (held == Qt::ControlModifier && (key == Qt::Key_Return || key == Qt::Key_Enter))
        return TListHotkey::Edit;
    return TListHotkey::None;
}

void paintNoItemsText(QWidget* target, const QString& text, const QFont& font)
{
    QPainter painter(target);
    const QPalette& palette = target->palette();
    const int width = target->width();
    const int height = target->height();
    painter.fillRect(0, 0, width, height, palette.color(QPalette::Base));
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::Disabled, QPalette::Text));
    const int flags = Qt::AlignHCenter | Qt::TextWordWrap;
    // Measured with practically unlimited height to learn how tall the wrapped text gets. A 200
    // pixel wide target leaves 200 - 8 - 4 = 188 for the text; qMax keeps the width positive on
    // tiny widgets.
    const QRect measured = painter.boundingRect(QRect(4, 0, qMax(width - 8 - 4, 1), 0x7FFF), flags, text);
    // With a height of 100 and a text 32 high the top is (100 - 32 - 4) / 2 = 32.
    const int top = (height - measured.height() - 4) / 2;
    painter.drawText(QRect(4, top, qMax(width - 8 - 4, 1), height - top), flags | Qt::AlignTop, text);
}

TWexoListBox::TWexoListBox(QWidget* parent) : QListWidget(parent)
{
    // Over-wide items are cut (and shown in full as a hint with HintAuto), not scrolled.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events come only while a mouse button is held, and the automatic hint
    // would not follow the pointer.
    setMouseTracking(true);
}

void TWexoListBox::SetNoItemsText(const QString& text)
{
    // The rows are painted on the viewport, so that is the widget to refresh.
    m_noItemsText = text;
    viewport()->update();
}

void TWexoListBox::keyReleaseEvent(QKeyEvent* event)
{
    // A key held down sends repeated releases; skipping them makes one press count once.
    if (!event->isAutoRepeat()) {
        const TListHotkey hotkey = listHotkeyFor(event->key(), event->modifiers());
        bool fired = false;
        switch (hotkey) {
        case TListHotkey::Add:
            // A hot key is consumed only if something is connected to its signal. Otherwise fired
            // stays false and the key goes on to OnKeyUp and the base class.
            if ((fired = isSignalConnected(QMetaMethod::fromSignal(&TWexoListBox::OnHotkeyAdd))))
                emit OnHotkeyAdd();
            break;
        case TListHotkey::Delete:
            if ((fired = isSignalConnected(QMetaMethod::fromSignal(&TWexoListBox::OnHotkeyDelete))))
                emit OnHotkeyDelete();
            break;
        case TListHotkey::Edit:
            if ((fired = isSignalConnected(QMetaMethod::fromSignal(&TWexoListBox::OnHotkeyEdit))))
                emit OnHotkeyEdit();
            break;
        case TListHotkey::None:
            break;
        }
        if (fired) {
            event->accept();
            return;
        }
        emit OnKeyUp(event->key(), event->modifiers());
    }
    QListWidget::keyReleaseEvent(event);
}

void TWexoListBox::paintEvent(QPaintEvent* event)
{
    // The base class paints first, because the explanation fills the whole viewport and must end
    // up on top.
    QListWidget::paintEvent(event);
    if (count() == 0 && !m_noItemsText.isEmpty())
        paintNoItemsText(viewport(), m_noItemsText, font());
}

void TWexoListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (m_hintAuto) {
        const QPoint pos = event->position().toPoint();
        const QListWidgetItem* item = itemAt(pos);
        const QString text = item ? item->text() : QString();
        // The tooltip doubles as the memory of the row last hinted: while it equals the text under
        // the mouse, moving within the row does not show it again.
        if (toolTip() != text) {
            // In a viewport 120 wide, a text of up to 116 pixels counts as fitting and clears the
            // hint, as does empty space below the rows.
            if (!item || fontMetrics().horizontalAdvance(text) <= viewport()->width() - 4) {
                setToolTip(QString());
                QToolTip::hideText();
            } else {
                setToolTip(text);
                QToolTip::showText(event->globalPosition().toPoint(), text, this);
            }
        }
    }
    QListWidget::mouseMoveEvent(event);
}

// The header colours are copied from the tooltip colours once, here; later palette changes do not
// reach them.
TWexoCheckListBox::TWexoCheckListBox(QWidget* parent)
    : QListWidget(parent), m_headerColor(palette().color(QPalette::ToolTipText)),
      m_headerBackgroundColor(palette().color(QPalette::ToolTipBase))
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new CheckListDelegate(this));
}

void TWexoCheckListBox::SetNoItemsText(const QString& text)
{
    m_noItemsText = text;
    viewport()->update();
}

QListWidgetItem* TWexoCheckListBox::addCheckItem(const QString& text, Qt::CheckState state)
{
    // Passing the list as parent appends the item and hands its ownership to the list.
    auto* item = new QListWidgetItem(text, this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(state);
    return item;
}

QListWidgetItem* TWexoCheckListBox::addHeader(const QString& text)
{
    auto* item = new QListWidgetItem(text, this);
    // Enabled alone means the row can be neither selected nor checked. No check state is set
    // either, so there is no box to draw.
    item->setFlags(Qt::ItemIsEnabled);
    item->setData(kHeaderRole, true);
    return item;
}

bool TWexoCheckListBox::isHeader(const QListWidgetItem* item)
{
    return item && item->data(kHeaderRole).toBool();
}

void TWexoCheckListBox::SetHeaderColor(const QColor& color)
{
    m_headerColor = color;
    viewport()->update();
}

void TWexoCheckListBox::SetHeaderBackgroundColor(const QColor& color)
{
    m_headerBackgroundColor = color;
    viewport()->update();
}

void TWexoCheckListBox::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (count() == 0 && !m_noItemsText.isEmpty())
        paintNoItemsText(viewport(), m_noItemsText, font());
}

} // namespace tuvo
