#pragma once

#include "controls/WexoListBox.h"

#include <QKeyEvent>
#include <QString>
#include <QToolButton>

class QBoxLayout;
class QKeyEvent;
class QLabel;
class QSplitter;
class QWidget;

// What the record list windows (sources, notes) build alike: their small picture buttons, a
// list with its add, middle and delete buttons beside it, the users list below a heading,
// and typing to find a row.
namespace tuvo {

// A flat 16-pixel picture button.
QToolButton* MakeListButton(QWidget* parent, const char* name);

// A list view's add, delete and edit keys: emits the view's signal for the key; false when
// the key is none of them.
template <class View> bool EmitListHotkey(View* view, const QKeyEvent* event)
{
    switch (listHotkeyFor(event->key(), event->modifiers())) {
    case TListHotkey::Add:
        emit view->hotkeyAdd();
        return true;
    case TListHotkey::Delete:
        emit view->hotkeyDelete();
        return true;
    case TListHotkey::Edit:
        emit view->hotkeyEdit();
        return true;
    case TListHotkey::None:
        break;
    }
    return false;
}

// The list with its three buttons in a column beside it: the first at the top, the second in
// the middle, the third at the bottom.
QBoxLayout* ListWithButtons(QWidget* list, QToolButton* top, QToolButton* middle, QToolButton* bottom);

// The vertical splitter that fills a list window 6 pixels from its edges: the list above, the
// users panel below; neither side collapses.
QSplitter* MakeListSplitter(QWidget* window);

// The lower panel of a list window: the heading "Associated Individuals" and the list of
// records with its add, go-to and remove buttons.
struct TUsersPanel {
    QLabel* heading;
    TWexoListBox* list;
    QToolButton* add;
    QToolButton* remove;
    QToolButton* gotoPerson;
};
TUsersPanel MakeUsersPanel(QWidget* panel);
// Runs the window's commands from the users panel: add, remove and go to from the buttons and
// from the list's keys (add, delete, edit), go to from a double click, and selectionChanged
// whenever the selection moves.
template <class Window>
void WireUsersPanel(const TUsersPanel& users, Window* window, void (Window::*add)(), void (Window::*remove)(),
                    void (Window::*gotoPerson)(), void (Window::*selectionChanged)())
{
    QObject::connect(users.add, &QToolButton::clicked, window, add);
    QObject::connect(users.remove, &QToolButton::clicked, window, remove);
    QObject::connect(users.gotoPerson, &QToolButton::clicked, window, gotoPerson);
    QObject::connect(users.list, &QListWidget::itemSelectionChanged, window, selectionChanged);
    QObject::connect(users.list, &QListWidget::itemDoubleClicked, window, gotoPerson);
    QObject::connect(users.list, &TWexoListBox::OnHotkeyAdd, window, add);
    QObject::connect(users.list, &TWexoListBox::OnHotkeyDelete, window, remove);
    QObject::connect(users.list, &TWexoListBox::OnHotkeyEdit, window, gotoPerson);
}
// The users panel's heading, pictures and hints in the current language; the hints of the
// add and remove buttons are the window's own.
void TranslateUsersPanel(const TUsersPanel& users, int addHint, int removeHint);

// The pictures and hints of a record list's add, edit and delete buttons.
void ShowListButtons(QToolButton* add, QToolButton* edit, QToolButton* remove, const QString& addHint,
                     const QString& editHint, const QString& removeHint);

// Keys typed in quick succession make one search text; a pause starts a new one.
class TTypedSearch {
public:
    const QString& add(const QString& typed);

private:
    QString m_text;
    qint64 m_lastKey = 0;
};

// Whether the two texts agree over their first length characters, ignoring the case of the
// letters a to z only (other letters must be equal).
bool SameIgnoringAsciiCase(const QString& a, const QString& b, qsizetype length);

} // namespace tuvo
