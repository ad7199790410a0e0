/*
 * Feeds a list view from a vector of notes that is replaced whole or loses one row. Both changes
 * stand between the matching begin and end calls, so the view drops its old indexes in step. Rows
 * hold plain pointers, so a note has to be taken out before it is freed.
 */
#include "records/notes/NoteListModel.h"

#include "uicore/DragTags.h"

#include <QMimeData>

namespace tuvo {

void TNoteListModel::setEntries(std::vector<TNoteEntry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

void TNoteListModel::forget(const void* note)
{
    // The pointer is just compared, so a record of another kind may be passed; without a match
    // nothing changes.
    for (std::size_t row = 0; row < m_entries.size(); ++row)
        if (m_entries[row].note == note) {
            beginRemoveRows({}, int(row), int(row));
            m_entries.erase(m_entries.begin() + std::ptrdiff_t(row));
            endRemoveRows();
            return;
        }
}

TNote* TNoteListModel::note(int row) const
{
    return row >= 0 && row < int(m_entries.size()) ? m_entries[std::size_t(row)].note : nullptr;
}

int TNoteListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant TNoteListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_entries.size()))
        return {};
    // A row longer than the list is elided: its hint shows it whole.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_entries[std::size_t(index.row())].text;
    return {};
}

Qt::ItemFlags TNoteListModel::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
}

QStringList TNoteListModel::mimeTypes() const
{
    return {DragMimeType(TDragTag::Note)};
}

QMimeData* TNoteListModel::mimeData(const QModelIndexList& indexes) const
{
    // The first index alone decides what is dragged; with a null result Qt starts no drag.
    if (indexes.isEmpty() || !note(indexes.first().row()))
        return nullptr;
    TDragItem item;
    item.tag = TDragTag::Note;
    item.record = note(indexes.first().row());
    item.text = indexes.first().data().toString();
    return MakeDragData(item);
}

} // namespace tuvo
