#pragma once

#include <QRect>

#include <functional>

class QWidget;

// Every window of the program belongs to another: record windows, editors, viewers and
// the map to the window they were opened from (the main window when that is gone or was
// none), message boxes and questions to the window that asked. A window that belongs to
// another stays above it, minimizes with it and, on a desktop with other programs, never
// covers theirs. New windows open over their owner where they hide none of the main
// window's commands. Every window's creation goes through OwnWindow(); message boxes and
// dialogs take AskingWindow() as their parent.
namespace tuvo {

// The main window and the part of it, in screen coordinates, that holds no commands (the
// area below the ribbon; empty when there is none). The shell sets them at start-up;
// nullptr lets go.
void SetOwningMainWindow(QWidget* main, std::function<QRect()> commandFreeArea = {});
QWidget* OwningMainWindow();
QRect CommandFreeArea();

// The window that asks a question now: the modal dialog in front, else the program's
// active window, else the main window while it is shown, else a shown window of the
// program (the start picture before the main window shows), else the main window (nullptr
// before there is one).
QWidget* AskingWindow();

// Makes the window belong to owner, or when none is given to the window it was opened
// from (its parent's window, else the active window of the program, else the main
// window). A window without a parent becomes a window of the main window, so that it
// lives no longer than the main window; it stays a window of its own. The window never
// stays on top of other programs. On every showing it is put above its owner, and on its
// first showing it is placed (PlaceNewWindow) unless it has a place already. Harmless to
// call more than once: the last owner counts.
void OwnWindow(QWidget* window, QWidget* owner = nullptr);

// The window that window belongs to: its recorded owner while that is open, else the
// main window; nullptr for the main window and for windows never owned.
QWidget* WindowOwner(const QWidget* window);

} // namespace tuvo
