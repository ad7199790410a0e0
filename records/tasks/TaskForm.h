#pragma once

#include "controls/HTMLdisplay.h"
#include "model/RecordChanges.h"
#include "records/tasks/TaskList.h"
#include "uicore/RecordWindow.h"

#include <QAbstractListModel>
#include <QTreeView>
#include <QWidget>

#include <chrono>
#include <memory>
#include <unordered_map>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTimer;
class QToolButton;

// The task list: the research tasks of the tree, searched, filtered to open ones and sorted
// four ways; each drawn with its state picture, progress, due date, title and text, whose
// links open the linked person or source. Tasks are added, edited, deleted and ignored here.
namespace tuvo {

class TTaskCheckTreeRun;
class TWindowFrame;

class TTaskListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setEntries(std::vector<TListedTask> entries);
    // Takes the task's row out (a task being freed).
    void forget(const void* task);
    const TListedTask* entry(int row) const;
    TTask* task(int row) const;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<TListedTask> m_entries;
};

// The list itself: four text lines a row, the links each row drew, the hand over a link.
// Rows are as tall as their wrapped lines; a row's height is worked out when it comes into
// view, and the list scrolls a row at a time, so a list of many thousand tasks opens at once.
class TTaskListView : public QTreeView {
    Q_OBJECT
public:
    explicit TTaskListView(QWidget* parent = nullptr);
    TTaskListModel* taskModel() const;

    // The link target under the mouse ("" for none).
    const QString& hyperlink() const { return m_hyperlink; }
    // The link target at a viewport point, from what the row drew last.
    QString linkAt(QPoint point) const;
    // The links a row drew, kept per task (emptied when the rows are refilled).
    HTMLdisplay::TLinkList& linksOf(const TTask* task) const { return m_links[task]; }
    void forgetLinks() { m_links.clear(); }
    // Where the text of a row starts (its pictures stand left of it).
    static constexpr int kTextLeft = 36;

signals:
    void hotkeyAdd();
    void hotkeyDelete();
    void hotkeyEdit();
    // A click on a link (after the row's selection was updated).
    void linkClicked(const QString& href);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;

private:
    void setHyperlink(const QString& href);
    // The rows' heights are worked out anew: those in view at the next layout, those out of
    // view a slice at a time while the program waits for the user, so that what needs the
    // heights of all rows between (a click far down after dragging the scroll bar, Shift far
    // from where the choice began) finds them measured.
    void remeasureRows();
    void measureSlice();
    QString m_hyperlink;
    mutable std::unordered_map<const TTask*, HTMLdisplay::TLinkList> m_links;
    QTimer* m_measuring;
    int m_measuredRows = 0;
};

class TTaskForm : public QWidget, public RecordWindow {
    Q_OBJECT
public:
    explicit TTaskForm(QWidget* parent = nullptr);
    ~TTaskForm() override;

    // Re-checks the automatic tasks, then lists the matching tasks in the current order. A
    // re-check that takes longer than recheckAtOnce goes on in pieces of recheckPiece while
    // the program answers, the bar telling how far it got; its end lists the tasks, or
    // re-checks once more when a rebuild was asked for meanwhile (a record changed).
    void BuildList();
    // Whether a re-check goes on in pieces.
    bool rechecking() const { return m_recheck != nullptr; }
    static inline std::chrono::milliseconds recheckAtOnce{250};
    static inline std::chrono::milliseconds recheckPiece{30};
    int sortOrder() const { return m_sortby; }
    void setSortOrder(int order);
    std::vector<TTask*> selectedTasks() const;
    TTask* focusedTask() const;

    void personDeleted() override { BuildList(); }
    // A task's line names its person (refilled once the change is done).
    void personChanged(TRecord* /*record*/) override
    {
        refillOnceChangeIsDone([this] { BuildList(); });
    }
    void recordRemoved(const void* record) override;
    void treeClosing() override;

    void AddTaskClick();
    void EditTaskClick();
    void DeleteTaskClick();
    void IgnoreTaskClick();
    void ShowDoneClick();

    QLabel* Label1;
    QLineEdit* EditSearch;
    QProgressBar* CheckingBar; // shown while a re-check goes on in pieces
    QToolButton* AddTask;
    QToolButton* EditTask;
    QToolButton* DeleteTask;
    QLabel* OrderbyLabel;
    QToolButton* OrderBy;
    QCheckBox* IncludeDoneCheckbox;
    TTaskListView* ListBox1;
    QTimer* Timer1;
    QMenu* OrderMenu;
    QMenu* PopupMenu;
    QAction* AddTaskItem;
    QAction* EditTaskItem;
    QAction* DeleteTaskItem;
    QAction* IgnoreTaskMenuItem;
    QAction* ShowDoneItem;
    QMenu* OrderSubMenu;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void translate();
    void fillOrderMenu(QMenu* menu);
    void updateButtons();
    void popupAboutToShow();
    void searchTimer();
    // Lists the matching tasks (the re-check done).
    void listTasks();
    // Lists anew after the search, order or filter changed: at once, or at the end of the
    // re-check going on.
    void listAnew();
    void recheckNextPiece();
    void stopRecheck();
    void followLink(const QString& href);
    // Chooses these tasks again in the refilled rows and shows the current one, or the
    // first row when the rows no longer list it.
    void reselect(const std::vector<TTask*>& tasks, const TTask* current);

    TTaskListModel* m_model;
    int m_sortby = toPriority;
    TWindowFrame* m_frame = nullptr;
    bool m_building = false;
    std::unique_ptr<TTaskCheckTreeRun> m_recheck; // while it goes on in pieces
    bool m_recheckAgain = false;                  // a rebuild was asked for meanwhile
    QTimer* m_recheckTimer;
};

} // namespace tuvo
