#pragma once

#include "controls/WexoListBox.h"

#include <QString>

#include <functional>

class QMimeData;

namespace tuvo {

class TRecordWithMMandNotes;

// Moves the medium at index from to index to (the last one when to is out of range) by
// exchanging neighbours one step at a time, so each step stamps the holder as the menu's
// Move Up and Move Down do. Returns where the medium ended, or -1 when from is no medium.
int MoveMediumTo(TRecordWithMMandNotes& holder, int from, int to);

// The media list of a record page: its items carry their media (kMediumRole), and an item
// dragged within the list moves to the item it is dropped on. Drops from elsewhere pass on
// to the widgets below unless the list was told to take them.
class TRecordMediaList : public TWexoListBox {
    Q_OBJECT
public:
    explicit TRecordMediaList(QWidget* parent = nullptr);
    // What dragging the item of that row carries: the row, which only this list takes as a
    // move, and, when the list carries media, the medium, as the other windows' media drags do.
    QMimeData* rowDragData(int row) const;
    void setCarriesMedia(bool on) { m_carriesMedia = on; }
    // Which drops from elsewhere the list takes; they are handed on by externalDrop.
    void setCanDrop(std::function<bool(const QMimeData*)> canDrop) { m_canDrop = std::move(canDrop); }

signals:
    // An item of this list was dropped at `to` (-1: below the last item).
    void rowMoved(int from, int to);
    void externalDrop(const QMimeData* data);

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int draggedRow(const QMimeData* data) const; // -1: no drag of this list
    bool takes(const QMimeData* data) const;

    std::function<bool(const QMimeData*)> m_canDrop;
    bool m_carriesMedia = false;
};

} // namespace tuvo
