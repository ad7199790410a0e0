/*
 * Returns the keyboard focus to where it was in a window once a widget shown over it hides.
 * rememberWhile notes the focus and starts watching that widget; its Hide event runs restore,
 * which ends the watch, so each showing needs a new call.
 */
#include "shell/FocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace tuvo {

TFocusReturn::TFocusReturn(QWidget& window, std::function<bool()> closing)
    : m_window(window)
    , m_closing(std::move(closing))
{
}

void TFocusReturn::rememberWhile(QWidget* over)
{
    QWidget* focus = QApplication::focusWidget();
    // Focus in another window counts as none; restore then focuses the window itself.
    m_before = focus && focus->window() == &m_window ? focus : nullptr;
    if (m_returnsFrom)
        m_returnsFrom->removeEventFilter(this);
    m_returnsFrom = over;
    over->installEventFilter(this);
}

void TFocusReturn::restore()
{
    m_returnsFrom->removeEventFilter(this);
    m_returnsFrom = nullptr;
    // Set while the window is still inactive: its activation gives the focus to this one.
    if (m_before && m_before->isVisible() && m_before->isEnabled())
        m_before->setFocus(Qt::ActiveWindowFocusReason);
    else
        m_window.setFocus(Qt::ActiveWindowFocusReason);
    m_before = nullptr;
}

bool TFocusReturn::eventFilter(QObject* watched, QEvent* event)
{
    // While m_closing returns true, a hide moves no focus.
    if (watched == m_returnsFrom && event->type() == QEvent::Hide && !m_closing())
        restore();
    return QObject::eventFilter(watched, event);
}

} // namespace tuvo
