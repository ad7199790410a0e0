#include "controls/WexoSmartEdit.h"

#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>

namespace tuvo {

namespace {

// The room QLineEdit keeps free on either side of its text.
constexpr int kTextSideMargin = 2;

} // namespace

TWexoSmartEdit::TWexoSmartEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &TWexoSmartEdit::MyChange);
}

bool TWexoSmartEdit::keyCompletes(int key, const QString& text)
{
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete || text.isEmpty())
        return false;
    return text[0].isLetterOrNumber();
}

void TWexoSmartEdit::RebuildItems(const QString& s)
{
    if (s == m_lastSearchString && !m_lastSearchString.isNull())
        return;
    m_items.clear();
    if (OnBuildItems)
        OnBuildItems(this, s);
    m_lastSearchString = s;
}

void TWexoSmartEdit::keyPressEvent(QKeyEvent* event)
{
    m_lastKeyCompletes = keyCompletes(event->key(), event->text());
    if (OnKeyDown)
        OnKeyDown(event);
    QLineEdit::keyPressEvent(event);
}

bool TWexoSmartEdit::textCut() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    return fontMetrics().horizontalAdvance(displayText()) > contents.width() - 2 * kTextSideMargin;
}

bool TWexoSmartEdit::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && textCut()) {
        const QString hint = toolTip();
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                           hint.isEmpty() ? displayText() : displayText() + u'\n' + hint, this);
        return true;
    }
    return QLineEdit::event(event);
}

void TWexoSmartEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Left for good (not for a menu or a list of suggestions): the beginning shows again.
    if (event->reason() != Qt::PopupFocusReason && textCut())
        setCursorPosition(0);
}

void TWexoSmartEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (hasFocus() || !textCut())
        return;
    // The text shown again, ending in an ellipsis where the room ends, so that the part shown
    // is not taken for the whole.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    QPainter painter(this);
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.fillRect(contents, palette().brush(group, QPalette::Base));
    const QRect room = contents.adjusted(kTextSideMargin, 0, -kTextSideMargin, 0);
    painter.setPen(palette().color(group, QPalette::Text));
    const Qt::Alignment across = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    painter.drawText(room, int(across | Qt::AlignVCenter),
                     fontMetrics().elidedText(displayText(), Qt::ElideRight, room.width()));
}

void TWexoSmartEdit::MyChange()
{
    if (m_inChange)
        return;
    if (OnBuildItems) {
        const QString typed = text();
        RebuildItems(typed);
        // Candidates begin with the typed text in any case: only the letters not typed are
        // taken from them, so "Wilson" stays "Wilson" where the tree holds "WILSON".
        if (m_autoComplete && !m_items.isEmpty() && m_lastKeyCompletes && m_items[0].size() > typed.size()
            && m_items[0].startsWith(typed, Qt::CaseInsensitive)) {
            m_inChange = true;
            const QString completed = typed + m_items[0].mid(typed.size());
            setText(completed);
            // The typed prefix stays; the completed tail is selected, so the next key
            // typed replaces it.
            setCursorPosition(int(completed.size()));
            cursorBackward(true, int(completed.size() - typed.size()));
            m_inChange = false;
        }
    }
    if (OnChange)
        OnChange();
}

} // namespace tuvo
