#pragma once

#include <QAction>
#include <QWidget>

// A window's own command: a QAction that is a direct child of the window, named as the
// command. The main window mirrors such commands on its pages and runs them.
namespace tuvo {

inline QAction* windowAction(const QWidget* window, const QString& name)
{
    return window ? window->findChild<QAction*>(name, Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace tuvo
