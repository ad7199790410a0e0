#pragma once

#include "records/notes/NoteUsers.h"

#include <QAbstractListModel>

#include <vector>

namespace tuvo {

// The listed notes for a list view that asks only for the rows it shows; dragged rows carry
// their note (the drag tag of the notes window's list).
class TNoteListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setEntries(std::vector<TNoteEntry> entries);
    // Takes the note's row out (a note being freed).
    void forget(const void* note);
    TNote* note(int row) const;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

private:
    std::vector<TNoteEntry> m_entries;
};

} // namespace tuvo
