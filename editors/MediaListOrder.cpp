#include "editors/MediaListOrder.h"

#include "model/Record.h"

#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>

namespace tuvo {

int MoveMediumTo(TRecordWithMMandNotes& holder, int from, int to)
{
    const int count = holder.MediaCount();
    if (from < 0 || from >= count)
        return -1;
    if (to < 0 || to >= count)
        to = count - 1;
    for (int i = from; i != to; i += to > from ? 1 : -1)
        holder.ExchangeMedia(i, to > from ? i + 1 : i - 1);
    return to;
}

TMediaListReorder::TMediaListReorder(QListWidget* list, std::function<void(int from, int to)> move)
    : QObject(list), m_list(list), m_move(std::move(move))
{
    list->setDragEnabled(true);
    list->setDragDropMode(QAbstractItemView::DragDrop);
    list->setDefaultDropAction(Qt::MoveAction);
    m_viewport = list->viewport();
    m_viewport->installEventFilter(this);
}

bool TMediaListReorder::eventFilter(QObject* watched, QEvent* event)
{
    // Only the type and the watched object are looked at before a drag: the filter also
    // sees the viewport's last events while the list is being destroyed.
    const QEvent::Type type = event->type();
    if ((type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        || watched != m_viewport)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    // Only the list's own items: the first of its model's formats is the item data.
    if (drop->source() != m_list && drop->source() != nullptr)
        return false;
    if (!drop->mimeData()->hasFormat(m_list->model()->mimeTypes().value(0)))
        return false;
    if (type != QEvent::Drop) {
        drop->acceptProposedAction();
        return true;
    }
    const QModelIndex target = m_list->indexAt(drop->position().toPoint());
    const int from = m_list->currentRow();
    drop->setDropAction(Qt::CopyAction); // the items are rebuilt, none is taken away
    drop->accept();
    if (from >= 0)
        m_move(from, target.isValid() ? target.row() : m_list->count() - 1);
    return true;
}

} // namespace tuvo
