#include "settings/ui/WindowOwnership.h"

#include "settings/ui/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace tuvo {

namespace {

struct MainWindowFacts {
    QPointer<QWidget> window;
    std::function<QRect()> commandFreeArea;
};

MainWindowFacts& mainWindowFacts()
{
    static MainWindowFacts facts;
    return facts;
}

const char* const kOwnershipName = "tuvoWindowOwnership";

// Rides on an owned window: remembers its owner, puts the window above it whenever it is
// shown and places it on its first showing. The show event comes after the window has its
// native window and before the window manager sees it, so the owner is known in time.
class Ownership : public QObject {
public:
    Ownership(QWidget* window, QWidget* owner) : QObject(window), m_window(window), m_owner(owner)
    {
        setObjectName(QLatin1String(kOwnershipName));
        window->installEventFilter(this);
    }

    void setOwner(QWidget* owner) { m_owner = owner; }

    // The owner while it is open and shown; else the main window.
    QWidget* owner() const
    {
        if (m_owner && m_owner != m_window && m_owner->isVisible())
            return m_owner;
        QWidget* main = OwningMainWindow();
        return main != m_window ? main : nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous()
            && m_window->isWindow()) {
            QWidget* over = owner();
            QWindow* handle = m_window->windowHandle();
            if (handle && over && over->window()->windowHandle())
                handle->setTransientParent(over->window()->windowHandle());
            if (!std::exchange(m_placed, true))
                PlaceNewWindow(m_window, screenWorkAreas());
        }
        return false;
    }

private:
    QWidget* m_window;
    QPointer<QWidget> m_owner;
    bool m_placed = false;
};

Ownership* ownershipOf(const QWidget* window)
{
    return window ? window->findChild<Ownership*>(QLatin1String(kOwnershipName), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// Whether the window goes away soon: a dialog, or a menu or other pop-up (a command chosen in
// a ribbon's menu opens its window while the menu is still shown).
bool passingWindow(const QWidget* window)
{
    return qobject_cast<const QDialog*>(window) || window->windowType() == Qt::Popup
           || window->windowType() == Qt::ToolTip;
}

// The window that opened a new one: the active window, but not one that goes away soon: the
// window that one belongs to then.
QWidget* openingWindow(const QWidget* opened)
{
    QWidget* window = QApplication::activeWindow();
    if (!window)
        window = QApplication::activePopupWidget();
    while (window && passingWindow(window) && window->parentWidget())
        window = window->parentWidget()->window();
    if (!window || window == opened || passingWindow(window))
        return OwningMainWindow();
    return window;
}

} // namespace

void SetOwningMainWindow(QWidget* main, std::function<QRect()> commandFreeArea)
{
    mainWindowFacts() = {main, main ? std::move(commandFreeArea) : std::function<QRect()>()};
}

QWidget* OwningMainWindow()
{
    return mainWindowFacts().window.data();
}

QRect CommandFreeArea()
{
    const MainWindowFacts& facts = mainWindowFacts();
    return facts.window && facts.commandFreeArea ? facts.commandFreeArea() : QRect();
}

QWidget* AskingWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    QWidget* main = OwningMainWindow();
    if (main && main->isVisible())
        return main;
    // While the program starts the main window is not shown yet: the window that is (the
    // start picture), so that the question shows over it and not in a corner below it.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowType() != Qt::Popup && top->windowType() != Qt::ToolTip)
            return top;
    return main;
}

void OwnWindow(QWidget* window, QWidget* owner)
{
    // A widget inside another window (a chart window's tab) belongs to that window.
    if (!window || !window->isWindow() || window == OwningMainWindow())
        return;
    if (!owner)
        owner = window->parentWidget() ? window->parentWidget()->window() : openingWindow(window);
    else
        owner = owner->window();

    if (Ownership* known = ownershipOf(window))
        known->setOwner(owner);
    else
        new Ownership(window, owner);

    QWidget* parent = window->parentWidget() ? window->parentWidget() : OwningMainWindow();
    Qt::WindowFlags flags = window->windowFlags() & ~Qt::WindowStaysOnTopHint;
    // The desktop keeps a window above its owner only when it is marked as belonging to it,
    // and Qt marks only dialogs and tool windows so. A plain window becomes a dialog window
    // that keeps the buttons and frame of a window of its own.
    if (parent && (flags & Qt::WindowType_Mask) == Qt::Window) {
        const bool ownButtons = flags & Qt::CustomizeWindowHint;
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
        if (!ownButtons)
            flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                     | Qt::WindowCloseButtonHint;
    }
    if (parent != window->parentWidget() || flags != window->windowFlags()) {
        // Giving a shown window a parent or new flags hides it: it is shown again.
        const bool shown = window->isVisible();
        window->setParent(parent, flags);
        if (shown)
            window->show();
    }
}

QWidget* WindowOwner(const QWidget* window)
{
    const Ownership* ownership = ownershipOf(window);
    return ownership ? ownership->owner() : nullptr;
}

} // namespace tuvo
