#pragma once

// What the relatives panels of the person editor share: the owner-drawn partner and child
// lines, their long hover hints, the refusal message of a link that cannot be made, and the
// confirmation of a removed connection.
#include "controls/WexoListBox.h"
#include "model/PersonRelations.h"

#include <QStyledItemDelegate>

#include <functional>

class QAction;
class QBoxLayout;
class QListWidget;
class QMenu;
class QListWidgetItem;
class QToolButton;

namespace tuvo {

class TIndividual;
class WindowRegistry;

// Data of a relative's line.
enum TRelativeLineRole : int {
    kRelativeRecordRole = Qt::UserRole, // the family or the person (void*)
    kRelativeHtmlRole,                  // the line's HTML row
    kRelativeRedRole,                   // an uncertain relation or status
    kRelativeMarkerRole,                // a picture number drawn at the right end, 0: none
    kRelativeHintRole,                  // the hover hint
};

// What a relative's line shows and carries.
struct TRelativeLine {
    void* record = nullptr;
    QString text;
    QString html;
    bool red = false;
    int marker = 0;
    QString hint;
};
// Appends the line to the list and returns its item.
QListWidgetItem* AddRelativeLine(QListWidget* list, const TRelativeLine& line);

// Draws a line's HTML row, red (light red when selected) for an uncertain one, and its
// marker picture 20 pixels from the right edge.
class TRelativeLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A list whose selected line can be dragged to another place when it has at least two
// lines; only its own lines are accepted, and the lines of one other list when asked.
class TRelativeList : public TWexoListBox {
    Q_OBJECT
public:
    explicit TRelativeList(QWidget* parent = nullptr);
    // Lines of that list dropped here are accepted too (foreignLineDropped).
    void acceptLinesFrom(const QListWidget* other) { m_other = other; }
    // The format of a dragged line: the address of its list.
    static QString lineFormat();

signals:
    // The selected line was dropped onto line `to` (past the end: the last).
    void lineMoved(int from, int to);
    void foreignLineDropped();

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    Qt::DropActions supportedDropActions() const override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The list a dragged line comes from, or nullptr.
    const QListWidget* sourceOf(const QMimeData* data) const;
    const QListWidget* m_other = nullptr;
};

// The partner or child list with its add, delete and go-to buttons and its menu (go to,
// add, delete, Move Up, Move Down, the two merge marks).
struct TRelativeListBlock {
    TRelativeList* list;
    QToolButton* add;
    QToolButton* remove;
    QToolButton* gotoButton;
    QMenu* menu;
    QAction* gotoItem;
    QAction* addItem;
    QAction* deleteItem;
    QAction* moveUpItem;
    QAction* moveDownItem;
    QAction* mergeLeftItem;
    QAction* mergeRightItem;
};
// What the buttons, hot keys, double click and menu items run.
struct TRelativeListCommands {
    std::function<void()> gotoRelative, add, remove, moveUp, moveDown;
    std::function<void(bool keep)> merge;
};
// Builds the block into the panel as its whole layout.
TRelativeListBlock BuildRelativeList(QWidget* panel, QBoxLayout* layout, int gotoPicture,
                                     const TRelativeListCommands& commands);
// Captions and hints from the menu's text numbers: add is `base`, go to base + 1, delete
// base + 2, the merge marks base + 5 and base + 6.
void TranslateRelativeList(const TRelativeListBlock& block, int base);
// The menu at a point of the list, after a right click selected the line under it. canMove
// (when given) tells whether the line at a row can move to another row; without it every
// line can.
void PopupRelativeMenu(const TRelativeListBlock& block, const QPoint& at, bool canAdd, bool canGoto,
                       bool canDelete, const WindowRegistry& windows,
                       const std::function<bool(int from, int to)>& canMove = {});

// Runs `forget` with the address of each record about to be freed, for as long as `owner`
// lives, so that a panel drops its pointers before they dangle.
void ForgetRemovedRecords(QObject* owner, std::function<void(const void* record)> forget);
// Takes the lines of a removed record out of the list.
void RemoveLinesOf(QListWidget* list, const void* record);

// Gives the list owner-drawn lines and hover hints that stay four times as long as usual.
void SetUpRelativeList(QListWidget* list);
// The widget's hint stays four times as long as usual.
void SetLongHint(QWidget* widget);

// The record of a line (nullptr for none).
template <typename T> T* RelativeOf(const QListWidgetItem* item);
void* RelativeRecord(const QListWidgetItem* item);
template <typename T> T* RelativeOf(const QListWidgetItem* item)
{
    return static_cast<T*>(RelativeRecord(item));
}

// Whether the merge window can be made; its marks are hidden otherwise.
bool MergingAvailable(const WindowRegistry& windows);
// Puts the person into the merge window's left (keep) or right side.
void MarkForMerging(WindowRegistry& windows, TIndividual* person, bool keep);

// Shows why the chosen person cannot be linked; false when nothing refuses.
bool ShowRefusal(TLinkRefusal refusal);

} // namespace tuvo
