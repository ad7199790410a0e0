#pragma once

#include <QObject>

#include <functional>

class QListWidget;

namespace tuvo {

class TRecordWithMMandNotes;

// Moves the medium at index from to index to (the last one when to is out of range) by
// exchanging neighbours one step at a time, so each step stamps the holder as the menu's
// Move Up and Move Down do. Returns where the medium ended, or -1 when from is no medium.
int MoveMediumTo(TRecordWithMMandNotes& holder, int from, int to);

// Lets the user drag a medium within a media list to put it elsewhere in its holder's order.
// A drop calls move with the dragged row and the row under the mouse (the last row when
// there is none); the list is expected to be rebuilt by it. Drags from other windows pass
// through untouched. Owned by the list.
class TMediaListReorder final : public QObject {
public:
    TMediaListReorder(QListWidget* list, std::function<void(int from, int to)> move);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* m_list;
    QObject* m_viewport;
    std::function<void(int, int)> m_move;
};

} // namespace tuvo
