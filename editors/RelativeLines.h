#pragma once

// What the relatives panels of the person editor share: the owner-drawn partner and child
// lines, their long hover hints, the refusal message of a link that cannot be made, and the
// confirmation of a removed connection.
#include "editors/PersonRelations.h"

#include <QStyledItemDelegate>

class QListWidget;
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

// Draws a line's HTML row, red (light red when selected) for an uncertain one, and its
// marker picture 20 pixels from the right edge.
class TRelativeLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Gives the list owner-drawn lines and hover hints that stay four times as long as usual.
void SetUpRelativeList(QListWidget* list);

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
// The question of a removed connection, skipped once the user chose not to be asked again.
bool ConfirmConnectionRemoval(int questionId, bool* dontAskAgain);

} // namespace tuvo
