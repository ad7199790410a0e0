#pragma once

#include "model/RecordChanges.h"
#include "records/RecordListParts.h"
#include "uicore/RecordWindow.h"

#include <QHash>
#include <QTreeView>
#include <QWidget>

#include <vector>

class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;
class QStandardItem;
class QStandardItemModel;
class QToolButton;

// The sources window: every repository with its sources and the sources without one in one
// sorted tree, and below it the persons and places citing the selected sources.
namespace tuvo {

class TWindowFrame;

class TRecord;
class TSource;
class TWexoListBox;

// The tree of the sources window: incremental search over every node that starts over at
// each key, hot keys, and dragging sources onto repositories.
class TSourceTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit TSourceTreeView(QWidget* parent = nullptr);
    void keyboardSearch(const QString& search) override;

signals:
    void hotkeyAdd();
    void hotkeyDelete();
    void hotkeyEdit();
    // A source was dropped onto a repository that may take it.
    void sourceDropped(TSource* source, TRecord* repository);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The source a drop carries and the repository under the point, when it may go there.
    bool acceptsDrop(const QMimeData* data, const QPoint& point, TSource** source, TRecord** repository) const;
    TTypedSearch m_search;
};

// Whether the typed text matches a node's text: over the shorter length, ignoring the case
// of a to z only.
bool SourceSearchMatches(const QString& typed, const QString& text);

class TSourcesForm : public QWidget, public RecordWindow {
    Q_OBJECT
public:
    explicit TSourcesForm(QWidget* parent = nullptr);
    ~TSourcesForm() override;

    // Rebuilds the tree from the open tree's repositories and sources, keeping the focused
    // record; nothing during the window's own bulk changes.
    void BuildSources();
    // Rebuilds the list of citing persons and places for the selected nodes.
    void BuildIndis();

    void sourceChanged(TSource* source) override;
    void repositoryChanged(TRepository* repository) override;
    void personDeleted() override;
    // A merged file brings sources and repositories of its own.
    void manyRecordsChanged() override;
    // The citing persons are listed by name (refilled once the change is done).
    void personChanged(TRecord* /*record*/) override
    {
        refillOnceChangeIsDone([this] { BuildIndis(); });
    }
    void recordRemoved(const void* record) override;
    void treeClosing() override;

    // The records of the selected nodes, in display order; the focused node's record.
    std::vector<TRecord*> selectedRecords() const;
    TRecord* focusedRecord() const;
    // The record's node (invalid when it has none).
    QModelIndex nodeIndex(const TRecord* record) const;
    // Makes the record's node focused and the only one selected.
    void selectRecord(const TRecord* record);

    void AddSourceClick();
    void EditSourceClick();
    void DeleteSourceClick();
    void AddPeopleClick();
    void DeletePeopleClick();
    void GotoPersonClick();
    void MergeSourcesClick();
    void MergeAllWithSameNameClick();
    void DeleteUnusedRepositoriesClick();

    TSourceTreeView* TreeView;
    QStandardItemModel* Model;
    TWexoListBox* People;
    QLabel* LabelAssocIndis;
    QToolButton* ButtonAddSource;
    QToolButton* ButtonEditSource;
    QToolButton* ButtonDeleteSource;
    QToolButton* ButtonAddPeople;
    QToolButton* ButtonDeletePeople;
    QToolButton* ButtonGotoPerson;
    QMenu* TreeMenu;
    QAction* MergeSources;
    QAction* Mergeallwithsamename1;
    QAction* DeleteunUsedRepositories;
    QProgressBar* ProgressBar1;
    QSplitter* Splitter;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void translate();
    void TreeViewClick();
    void updatePeopleButtons();
    // Runs a bulk change with the tree hidden and the progress bar over it; rebuilds after.
    template <typename Work> void bulk(bool withProgress, Work work);
    void progress(int percent);
    TSource* focusedSource() const;

    QHash<const void*, QStandardItem*> m_items;
    const TRecord* m_lastentry = nullptr;
    bool m_setup = false;
    bool m_rebuildQueued = false;
    TWindowFrame* m_frame = nullptr;
};

} // namespace tuvo
