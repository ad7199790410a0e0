#pragma once

#include "model/IDMergeList.h"
#include "model/RecordChanges.h"

#include <QWidget>

class QLabel;
class QListView;
class QProgressBar;
class QPushButton;

// The duplicate search window: persons that share a UID ("Found Duplicates"), else persons
// that look alike ("Possible Duplicates"), one pair per row. A pair is opened in the merge
// window, hidden for good (marked as two persons), or, for UID pairs, all are merged at once.
// The search runs when the window is first shown.
namespace tuvo {

class EngineHost;
class TMergeListModel;
class WindowRegistry;

class TMergeAutoForm : public QWidget, private TChangeObserver {
    Q_OBJECT
public:
    // host: where the similar search shows its progress and may be cancelled (nullptr:
    // silent).
    explicit TMergeAutoForm(WindowRegistry& windows, EngineHost* host = nullptr, QWidget* parent = nullptr);
    ~TMergeAutoForm() override;

    QLabel* Heading;
    QListView* MergeList;
    QPushButton* EditMerge;
    QPushButton* Hide;
    QPushButton* MergeAll;
    QPushButton* Cancel;
    QProgressBar* ProgressBar;

    // Same-UID pairs, else the similar pairs; the list in its order.
    void Search();
    const TMergeList& mergelist() const { return m_mergelist; }
    // What the list says while it has no row: nothing while the search goes on.
    QString emptyListText() const;
    int currentRow() const;

    void EditMergeClick();
    void HideClick();
    void MergeAllClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void recordRemoved(const void* record) override;
    void treeClosing() override;
    void translate(int headingId);
    void setButtons();
    void clearList();
    void removeRow(int row);
    // Merges one pair (rows naming the merged person then name the kept one); false when
    // the pair was refused.
    bool mergeCouple(int row);

    WindowRegistry& m_windows;
    EngineHost* m_host;
    TMergeList m_mergelist;
    TMergeListModel* m_model;
    bool m_searched = false;
    bool m_searchDone = false; // the list shows what the search found
};

} // namespace tuvo
