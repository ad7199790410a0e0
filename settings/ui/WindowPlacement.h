#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

class QSplitter;
class QWidget;

// Restoring a window where it was and recording where it is, through the remembered
// places of settings/WindowGeometry.h. The place is the window's inside (without the
// window manager's frame), kept with its frame on a screen's work area. Splitter k of a
// window is its k-th QSplitter in child order (nested ones included, those of other
// windows not); its recorded size is that of its first pane. Only the first three
// splitters count.
namespace tuvo {

// The pane whose size a splitter's recorded size is: its first, when there is one that is
// not hidden.
QWidget* FindSplitterControl(QSplitter* splitter);

// The window's splitters in child order.
QList<QSplitter*> windowSplitters(QWidget* window);

// The frame the window manager draws around a window: known once the window is shown;
// before, that of the window it belongs to stands in (one manager draws both). None
// without a window manager.
QMargins frameMargins(const QWidget* window);

// The work areas of the screens, where windows are kept.
QList<QRect> screenWorkAreas();

// The frame a window will have. Before the window manager has framed it, a window's frame
// is only known from its owner's, and a maximized owner is drawn without borders: a side
// not known takes the style's.
QMargins expectedFrame(const QWidget* window);

// Where a window without a remembered place first opens: centred over its owner (the
// window it belongs to, WindowOwnership.h; over the main window: over the part below its
// commands), never higher than the top of that part (a window larger than that part made
// smaller, down to its least size), moved on by a step while another window sits at that
// place, and kept on the screens. A dialog with a parent (placed by Qt
// over it) and a window the program has moved are left alone.
void PlaceNewWindow(QWidget* window, const QList<QRect>& screens);
// The same placement for any window, a dialog with a parent or a placed one included: for
// a window that opens by itself over the main window's commands where Qt would centre it
// over the whole main window.
void PlaceOverOwner(QWidget* window, const QList<QRect>& screens);

// The size a window first opens at: the size it asks for, but with its frame no larger than
// the work area (that of its screen unless given), and never below its least.
QSize sizeOnScreen(const QWidget* window, const QSize& wanted, const QRect& workArea);
QSize sizeOnScreen(const QWidget* window, const QSize& wanted);

// The width a window needs to show its caption whole in the title bar, where the program's
// name follows it and the frame's icon and buttons take their room; at most 9/10 of its
// screen's width.
int widthForTitle(const QWidget* window);

// Applies the entry of that name: the place moved onto the nearest of the screens (a
// stored width or height of 0 or less keeps the window's own), then every splitter
// with a recorded size. A place that would cover the main window's commands goes below
// them (made shorter where the screen ends first), and while another window sits at that
// place it moves a step further on, as a new window does. False when there is no entry:
// the window is then placed as a new one (PlaceNewWindow). Call it once the window is
// shown, so that its splitters have their sizes.
bool GetWindowDimensions(const QString& name, QWidget* window, const QList<QRect>& screens);
bool GetWindowDimensions(const QString& name, QWidget* window);
// Records the window's place and its splitters' sizes in the entry of that name,
// creating it when new.
void SetWindowDimensions(const QString& name, QWidget* window);

} // namespace tuvo
