#include "controls/WexoSmartEdit.h"

#include <QKeyEvent>

namespace tuvo {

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
