/*
 * Reorders the media of a record and lets a list drag its own rows. A drag carries the process,
 * the list and the row; draggedRow accepts it only if all three fit this list, and dropEvent then
 * emits rowMoved. The list changes no record itself: the receiver of that signal has to do the
 * move, for which MoveMediumTo exists, and refill the list.
 */
#include "editors/MediaListOrder.h"

#include "model/Multimedia.h"
#include "model/Record.h"
#include "uicore/DragTags.h"
#include "uicore/RecordServices.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDropEvent>
#include <QIODevice>
#include <QMimeData>

namespace tuvo {

namespace {

// The row of an item dragged within a media list, with the program and the list it came from.
const QString kMediaRowMimeType = QStringLiteral("application/x-tuvo-media-row");

} // namespace

int MoveMediumTo(TRecordWithMMandNotes& holder, int from, int to)
{
    const int count = holder.MediaCount();
    if (from < 0 || from >= count)
        return -1;
    if (to < 0 || to >= count)
        to = count - 1;
    // Stepping through neighbours keeps the others in order, which one exchange of the two ends
    // would not. With A B C D, from 0 to 2 exchanges (0,1) and (1,2) and gives B C A D; from 3 to
    // 1 gives A D B C.
    for (int i = from; i != to; i += to > from ? 1 : -1)
        holder.ExchangeMedia(i, to > from ? i + 1 : i - 1);
    return to;
}

TRecordMediaList::TRecordMediaList(QWidget* parent) : TWexoListBox(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

QMimeData* TRecordMediaList::rowDragData(int row) const
{
    QListWidgetItem* dragged = item(row);
    if (!dragged)
        return nullptr;
    auto* medium = static_cast<TMultimedia*>(dragged->data(kMediumRole).value<void*>());
    QMimeData* data = m_carriesMedia ? MakeDragData({TDragTag::Medium, medium, QString(), 0}) : new QMimeData();
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    // The address alone would not do, since a list in another running copy of the program can have
    // the same one. draggedRow must read these fields in the same order and types.
    out << qint64(QCoreApplication::applicationPid()) << quint64(quintptr(this)) << qint32(row);
    data->setData(kMediaRowMimeType, payload);
    return data;
}

QMimeData* TRecordMediaList::mimeData(const QList<QListWidgetItem*>& items) const
{
    return items.isEmpty() ? nullptr : rowDragData(row(items.front()));
}

int TRecordMediaList::draggedRow(const QMimeData* data) const
{
    if (!data || !data->hasFormat(kMediaRowMimeType))
        return -1;
    QDataStream in(data->data(kMediaRowMimeType));
    qint64 process = 0;
    quint64 list = 0;
    qint32 row = -1;
    in >> process >> list >> row;
    const bool mine = process == QCoreApplication::applicationPid() && list == quint64(quintptr(this));
    // A payload that is too short fails the status check, and a row beyond the present count is
    // refused because the list may have shrunk since the drag began.
    return in.status() == QDataStream::Ok && mine && row < count() ? row : -1;
}

bool TRecordMediaList::takes(const QMimeData* data) const
{
    return draggedRow(data) >= 0 || (m_canDrop && m_canDrop(data));
}

void TRecordMediaList::dragEnterEvent(QDragEnterEvent* event)
{
    if (takes(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TRecordMediaList::dragMoveEvent(QDragMoveEvent* event)
{
    if (takes(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TRecordMediaList::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    // Tested before m_canDrop, because a row of this list may carry its medium too and could
    // otherwise be taken for a drop from elsewhere.
    const int from = draggedRow(data);
    // The list refills itself on the move, and the dragging window keeps what it lent: Qt
    // must take nothing out.
    if (from >= 0) {
        const QListWidgetItem* target = itemAt(event->position().toPoint());
        event->setDropAction(Qt::CopyAction);
        event->accept();
        // A drop below the last item gives -1, which MoveMediumTo turns into the last place.
        emit rowMoved(from, target ? row(target) : -1);
        return;
    }
    if (m_canDrop && m_canDrop(data)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        emit externalDrop(data);
        return;
    }
    event->ignore();
}

} // namespace tuvo
