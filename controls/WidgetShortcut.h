#pragma once

#include <QKeySequence>
#include <QWidget>

namespace tuvo {

// Gives a widget the window-wide shortcut keys in place of the one it holds under id (none
// for empty keys); the widget hears it as a QEvent::Shortcut carrying the new id.
inline void RegrabShortcut(QWidget& widget, int& id, const QKeySequence& keys)
{
    if (id != 0)
        widget.releaseShortcut(id);
    id = keys.isEmpty() ? 0 : widget.grabShortcut(keys);
}

} // namespace tuvo
