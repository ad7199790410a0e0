/*
 * Runs the window that shows repositories and sources as a tree, above a list of the records
 * citing the selected sources. BuildSources fills the tree and ends in TreeViewClick, which sets
 * the buttons and has BuildIndis fill the lower list; a change of selection enters the same chain
 * at TreeViewClick. While m_setup is set, BuildSources returns at once and selection signals are
 * dropped, so whoever sets it must rebuild afterwards. Tree nodes and list rows hold bare record
 * pointers, which recordRemoved and treeClosing clear when records go away.
 */
#include "records/sources/SourcesForm.h"
#include "model/RecordChanges.h"

#include "controls/ProgramImages.h"
#include "controls/WexoListBox.h"
#include "editors/PanelHeading.h"
#include "model/FamTree.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "records/ChosenRecords.h"
#include "records/RecordListParts.h"
#include "records/RecordWindowRegistration.h"
#include "records/sources/RepositoryCommands.h"
#include "records/sources/SourceCiters.h"
#include "records/sources/SourceCommands.h"
#include "records/sources/SourceTree.h"
#include "settings/Language.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/ConfirmQuestions.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowFrame.h"
#include "uicore/DragTags.h"
#include "uicore/MainWindowPort.h"
#include "uicore/ProgramImages.h"
#include "uicore/RecordServices.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDrag>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QSplitter>
#include <QStandardItemModel>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace tuvo {

namespace {

constexpr int kTextCaption = 5150;
constexpr int kHintAddSource = 4320;
constexpr int kHintEditSource = 4321;
constexpr int kHintDeleteSource = 4322;
constexpr int kTextMerge = 30560;
constexpr int kTextMergeAll = 30561;
constexpr int kTextDeleteUnused = 30562;
constexpr int kTextMergeAllQuestion = 30563;
constexpr int kTextMergeOneQuestion = 31323;
constexpr int kHintAddPeople = 30570;
constexpr int kHintDeletePeople = 30571;
constexpr int kImageRepository = 84;
constexpr int kImageSource = 43;
constexpr int kRecordRole = Qt::UserRole + 1;

// Gives null for an invalid index and for a node whose record was cleared. The cast back from
// void* is right only because makeItem stores a TRecord*; storing a TSource* directly would not be
// the same conversion.
TRecord* recordOf(const QModelIndex& index)
{
    return static_cast<TRecord*>(index.data(kRecordRole).value<void*>());
}

// The nodes in display order (a repository before its sources).
template <typename Visit> void forEachNode(const QStandardItemModel& model, Visit visit)
{
    // Two levels are all that BuildSources makes, so there is no recursion. The visitor must not
    // add or remove rows, since the row counts are read during the walk.
    for (int r = 0; r < model.rowCount(); ++r) {
        QStandardItem* root = model.item(r);
        visit(root);
        for (int c = 0; c < root->rowCount(); ++c)
            visit(root->child(c));
    }
}

} // namespace

// Compares only as many characters as the shorter text has. Typed "par" finds "Parish book" on
// three characters, and typed "parish" also matches a node that reads just "Par".
bool SourceSearchMatches(const QString& typed, const QString& text)
{
    return SameIgnoringAsciiCase(typed, text, std::min(typed.size(), text.size()));
}

// ---- the tree ----------------------------------------------------------------------------

TSourceTreeView::TSourceTreeView(QWidget* parent)
    : QTreeView(parent)
{
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setAutoScrollMargin(10);
}

void TSourceTreeView::keyboardSearch(const QString& search)
{
    // Every search starts over at the first node.
    const QString& text = m_search.add(search);
    auto* source = qobject_cast<QStandardItemModel*>(model());
    if (!source || text.isEmpty())
        return;
    QStandardItem* found = nullptr;
    // The walk cannot be stopped early, so the test of found keeps the first match in display
    // order. Without a match the current node stays as it is.
    forEachNode(*source, [&](QStandardItem* item) {
        if (!found && SourceSearchMatches(text, item->text()))
            found = item;
    });
    if (found)
        setCurrentIndex(found->index());
}

void TSourceTreeView::keyPressEvent(QKeyEvent* event)
{
    // A key that was taken as a list hotkey must not reach the base class as well, which would
    // treat it as navigation or as typed search text.
    if (EmitListHotkey(this, event))
        return;
    QTreeView::keyPressEvent(event);
}

// Drags the focused node alone, even when several are selected. The base class is not called and
// the result of exec is not used: Qt's own version would remove the dragged rows after a move,
// while here the tree changes only through sourceDropped.
void TSourceTreeView::startDrag(Qt::DropActions)
{
    TRecord* record = recordOf(currentIndex());
    if (!record)
        return;
    TDragItem item;
    item.record = record;
    item.text = currentIndex().data().toString();
    item.tag = dynamic_cast<TRepository*>(record) ? TDragTag::Repository : TDragTag::Source;
    auto* drag = new QDrag(this);
    drag->setMimeData(MakeDragData(item));
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

// Fills source and repository only when it returns true. A source of repository A may be dropped
// on repository B, but not on A itself, on another source or on the empty area, where the target
// is null.
bool TSourceTreeView::acceptsDrop(const QMimeData* data, const QPoint& point, TSource** source,
                                  TRecord** repository) const
{
    const std::optional<TDragItem> item = DroppedItem(data);
    if (!item || item->tag != TDragTag::Source || !item->record)
        return false;
    // The tag vouches for the type: startDrag gives the Source tag only to records that are not
    // repositories.
    auto* dragged = static_cast<TSource*>(item->record);
    auto* target = dynamic_cast<TRepository*>(recordOf(indexAt(point)));
    if (!target || dragged->Repository == target)
        return false;
    *source = dragged;
    *repository = target;
    return true;
}

void TSourceTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    // Any dragged record is let in here, whatever lies under the pointer, because Qt sends no move
    // events to a widget that refused the enter event. The target itself is judged in
    // dragMoveEvent and again in dropEvent.
    if (DroppedItem(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSourceTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    // The base class scrolls near the edges; whether the drop may happen is ours.
    QTreeView::dragMoveEvent(event);
    TSource* source = nullptr;
    TRecord* repository = nullptr;
    if (acceptsDrop(event->mimeData(), event->position().toPoint(), &source, &repository))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSourceTreeView::dropEvent(QDropEvent* event)
{
    TSource* source = nullptr;
    TRecord* repository = nullptr;
    if (!acceptsDrop(event->mimeData(), event->position().toPoint(), &source, &repository)) {
        event->ignore();
        return;
    }
    // The event is settled before the signal goes out, because the window's handler rebuilds the
    // whole model. The base class is not called, so Qt moves no rows of its own.
    event->acceptProposedAction();
    emit sourceDropped(source, repository);
}

// ---- the window --------------------------------------------------------------------------

TSourcesForm::TSourcesForm(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    // Translating alone would not do: the nodes store their texts, among them those for untitled
    // records, so the tree is built anew after it.
    m_frame = new TWindowFrame(this, QStringLiteral("Sources"), [this] { translate(); BuildSources(); });
    setObjectName(QStringLiteral("SourcesForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(275, 320);
    resize(360, 480);

    Splitter = MakeListSplitter(this);
    auto* upper = new QWidget(Splitter);
    upper->setMinimumHeight(100);
    TreeView = new TSourceTreeView(upper);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    Model = new QStandardItemModel(this);
    TreeView->setModel(Model);
    ProgressBar1 = new QProgressBar(TreeView);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    ButtonAddSource = MakeListButton(upper, "ButtonAddSource");
    ButtonEditSource = MakeListButton(upper, "ButtonEditSource");
    ButtonDeleteSource = MakeListButton(upper, "ButtonDeleteSource");
    QBoxLayout* upperLayout = ListWithButtons(TreeView, ButtonAddSource, ButtonEditSource, ButtonDeleteSource);
    upper->setLayout(upperLayout);
    upperLayout->setContentsMargins(0, 0, 0, 0);

    const TUsersPanel users = MakeUsersPanel(new QWidget(Splitter));
    LabelAssocIndis = users.heading;
    People = users.list;
    ButtonAddPeople = users.add;
    ButtonDeletePeople = users.remove;
    ButtonGotoPerson = users.gotoPerson;
    WireUsersPanel(users, this, &TSourcesForm::AddPeopleClick, &TSourcesForm::DeletePeopleClick,
                   &TSourcesForm::GotoPersonClick, &TSourcesForm::updatePeopleButtons);

    TreeMenu = new QMenu(this);
    MergeSources = TreeMenu->addAction(QString());
    Mergeallwithsamename1 = TreeMenu->addAction(QString());
    TreeMenu->addSeparator();
    DeleteunUsedRepositories = TreeMenu->addAction(QString());
    TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TreeView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& point) { TreeMenu->popup(TreeView->viewport()->mapToGlobal(point)); });
    connect(MergeSources, &QAction::triggered, this, &TSourcesForm::MergeSourcesClick);
    connect(Mergeallwithsamename1, &QAction::triggered, this, &TSourcesForm::MergeAllWithSameNameClick);
    connect(DeleteunUsedRepositories, &QAction::triggered, this, &TSourcesForm::DeleteUnusedRepositoriesClick);

    connect(ButtonAddSource, &QToolButton::clicked, this, &TSourcesForm::AddSourceClick);
    connect(ButtonEditSource, &QToolButton::clicked, this, &TSourcesForm::EditSourceClick);
    connect(ButtonDeleteSource, &QToolButton::clicked, this, &TSourcesForm::DeleteSourceClick);
    connect(TreeView, &QTreeView::doubleClicked, this, &TSourcesForm::EditSourceClick);
    connect(TreeView, &TSourceTreeView::hotkeyAdd, this, &TSourcesForm::AddSourceClick);
    connect(TreeView, &TSourceTreeView::hotkeyDelete, this, &TSourcesForm::DeleteSourceClick);
    connect(TreeView, &TSourceTreeView::hotkeyEdit, this, &TSourcesForm::EditSourceClick);
    // Must come after setModel, which gives the view its selection model; before that there is
    // nothing to connect to. Signals that arrive during a rebuild would see a half-filled tree and
    // are dropped.
    connect(TreeView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_setup)
            TreeViewClick();
    });
    connect(TreeView, &TSourceTreeView::sourceDropped, this, [this](TSource* source, TRecord* repository) {
        // The cast holds because acceptsDrop hands out only a target that it found to be a
        // TRepository.
        source->Repository = static_cast<TRepository*>(repository);
        TreeTouch();
        BuildSources();
        AnnounceChanged(source);
    });
    CloseOnEscape(this);

    SetTabChain({TreeView, ButtonAddSource, ButtonEditSource, ButtonDeleteSource, People, ButtonAddPeople,
                 ButtonGotoPerson, ButtonDeletePeople});

    translate();
    BuildSources();
}

TSourcesForm::~TSourcesForm() = default;

void TSourcesForm::translate()
{
    setWindowTitle(getLNG(kTextCaption));
    ShowListButtons(ButtonAddSource, ButtonEditSource, ButtonDeleteSource, getLNG(kHintAddSource),
                    getLNG(kHintEditSource), getLNG(kHintDeleteSource).remove(QStringLiteral("<br>")));
    TranslateUsersPanel({LabelAssocIndis, People, ButtonAddPeople, ButtonDeletePeople, ButtonGotoPerson},
                        kHintAddPeople, kHintDeletePeople);
    MergeSources->setText(getLNG(kTextMerge));
    Mergeallwithsamename1->setText(getLNG(kTextMergeAll));
    DeleteunUsedRepositories->setText(getLNG(kTextDeleteUnused));
}

void TSourcesForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_frame->placed())
        return;
    setFont(DialogFont(QApplication::font()));
    SetPanelHeadingFont({LabelAssocIndis}, font(), true);
    // The equal sizes work as a ratio, which QSplitter fits to the room it has: a height of 480
    // gives 240 and 240, half for each part. Once the frame is placed, later shows no longer come
    // here, so a splitter the user has moved stays put.
    Splitter->setSizes({height() / 2, height() / 2});
    m_frame->placeOnFirstShow();
}

// ---- building ----------------------------------------------------------------------------

void TSourcesForm::BuildSources()
{
    // A call during a rebuild or a bulk command does nothing, so notifications sent from inside
    // one cannot delete the items being worked with.
    if (m_setup || !FAMtree)
        return;
    TWaitCursor wait;
    // This rebuild also serves one that recordRemoved has queued; the queued call finds the flag
    // down and does nothing.
    m_rebuildQueued = false;
    // Read before the model is cleared. It serves only as an address to find the same record's new
    // node and is not dereferenced.
    const TRecord* focused = focusedRecord();
    m_setup = true;
    TreeView->setUpdatesEnabled(false);
    Model->clear();
    // Clearing the model deletes its items, so the map from records to items must be emptied along
    // with it.
    m_items.clear();
    const QIcon repositoryIcon(programImageLists().Images16x16N.pixmap(kImageRepository));
    const QIcon sourceIcon(programImageLists().Images16x16N.pixmap(kImageSource));
    QStandardItem* focus = nullptr;
    const auto makeItem = [&](TRecord* record, const QIcon& icon) {
        auto* item = new QStandardItem(icon, SourceNodeText(record));
        // A long title is cut at the tree's edge; the pointer shows it whole.
        item->setToolTip(item->text());
        item->setData(QVariant::fromValue(static_cast<void*>(record)), kRecordRole);
        item->setEditable(false);
        m_items.insert(record, item);
        if (record == focused)
            focus = item;
        return item;
    };
    QStandardItem* root = Model->invisibleRootItem();
    for (const TSourceTreeNode& node : BuildSourceTree(*FAMtree)) {
        const bool repository = dynamic_cast<TRepository*>(node.record) != nullptr;
        QStandardItem* item = makeItem(node.record, repository ? repositoryIcon : sourceIcon);
        if (!node.sources.empty()) {
            QList<QStandardItem*> children;
            children.reserve(qsizetype(node.sources.size()));
            for (TSource* source : node.sources)
                children.append(makeItem(source, sourceIcon));
            // The children are added before the repository's item joins the model, so the view
            // hears of one insertion for the whole branch.
            item->appendRows(children);
        }
        root->appendRow(item);
    }
    // One level below the repositories: every source in sight.
    TreeView->expandAll();
    // When the focused record has gone, the first node takes the focus; an empty tree has none.
    if (!focus && Model->rowCount() > 0)
        focus = Model->item(0);
    if (focus) {
        TreeView->setCurrentIndex(focus->index());
        // Leaves exactly this row selected, whatever setCurrentIndex made of the selection.
        TreeView->selectionModel()->select(focus->index(),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        TreeView->scrollTo(focus->index(), QAbstractItemView::PositionAtTop);
    }
    TreeView->setUpdatesEnabled(true);
    m_lastentry = nullptr;
    m_setup = false;
    // The selection signals were dropped during the rebuild, so the buttons and the lower list are
    // brought up to date by this one call.
    TreeViewClick();
}

// Returns the records in display order, not in the order they were clicked: with C clicked first
// and A added, the result is A, C. Merging relies on this, as the first source is the one kept.
// Nodes whose record was cleared are left out.
std::vector<TRecord*> TSourcesForm::selectedRecords() const
{
    std::vector<TRecord*> records;
    const QItemSelectionModel* selection = TreeView->selectionModel();
    forEachNode(*Model, [&](QStandardItem* item) {
        if (selection->isSelected(item->index()))
            if (TRecord* record = recordOf(item->index()))
                records.push_back(record);
    });
    return records;
}

TRecord* TSourcesForm::focusedRecord() const
{
    return recordOf(TreeView->currentIndex());
}

TSource* TSourcesForm::focusedSource() const
{
    return dynamic_cast<TSource*>(focusedRecord());
}

QModelIndex TSourcesForm::nodeIndex(const TRecord* record) const
{
    const QStandardItem* item = m_items.value(record);
    return item ? item->index() : QModelIndex();
}

void TSourcesForm::selectRecord(const TRecord* record)
{
    // A record without a node leaves the selection as it was.
    if (QStandardItem* item = m_items.value(record)) {
        TreeView->setCurrentIndex(item->index());
        TreeView->selectionModel()->select(item->index(),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void TSourcesForm::TreeViewClick()
{
    const std::size_t selected = TreeView->selectionModel()->selectedRows().size();
    ButtonEditSource->setEnabled(selected == 1);
    ButtonDeleteSource->setEnabled(selected >= 1);
    // A repository can be edited and deleted like a source, but citations can be added only to a
    // single source.
    ButtonAddPeople->setEnabled(selected == 1 && focusedSource());
    BuildIndis();
}

void TSourcesForm::BuildIndis()
{
    if (!FAMtree)
        return;
    std::vector<TSource*> sources;
    for (TRecord* record : selectedRecords()) {
        if (auto* source = dynamic_cast<TSource*>(record)) {
            // Keeps a source from being counted twice when both it and its repository are
            // selected: with repository R and its source S chosen, S is listed once, together with
            // the others that R holds.
            if (std::find(sources.begin(), sources.end(), source) == sources.end())
                sources.push_back(source);
        } else if (auto* repository = dynamic_cast<TRepository*>(record)) {
            for (TSource* held : *FAMtree->SOURces)
                if (held->Repository == repository
                    && std::find(sources.begin(), sources.end(), held) == sources.end())
                    sources.push_back(held);
        }
    }
    // The remembered record is read before clear(), which deletes the row holding it.
    const QListWidgetItem* current = People->currentItem();
    void* remembered = current ? current->data(kRecordRole).value<void*>() : nullptr;
    People->clear();
    People->setVisible(!sources.empty());
    for (const TCiterRow& row : CitingRows(*FAMtree, sources)) {
        auto* item = new QListWidgetItem(row.text, People);
        item->setData(kRecordRole, QVariant::fromValue(static_cast<void*>(row.record)));
        // The first row becomes current as a fallback and gives way when the remembered record
        // turns up: with rows A, B, C and B remembered, A is current first, then B.
        if (row.record == remembered || People->count() == 1)
            People->setCurrentItem(item);
    }
    m_lastentry = focusedRecord();
    updatePeopleButtons();
}

void TSourcesForm::updatePeopleButtons()
{
    // Asks for visibility relative to this window. Plain isVisible() would be false while the
    // constructor builds the lists, since the window is not on screen yet.
    const bool row = People->isVisibleTo(this) && People->currentItem() && People->currentItem()->isSelected();
    // A citation is removed from one particular source, so a focused repository is not enough,
    // though its citing records are listed. Going to the record needs no source.
    ButtonDeletePeople->setEnabled(row && focusedSource());
    ButtonGotoPerson->setEnabled(row);
}

// ---- notifications -----------------------------------------------------------------------

void TSourcesForm::sourceChanged(TSource*)
{
    BuildSources();
}

void TSourcesForm::repositoryChanged(TRepository*)
{
    BuildSources();
}

void TSourcesForm::personDeleted()
{
    // Persons have no nodes in the tree, so only the lower list needs refilling.
    BuildIndis();
}

void TSourcesForm::manyRecordsChanged()
{
    BuildSources();
    RecordWindow::manyRecordsChanged();
}

// Compares the record by address only and never reads it. Its node and rows stay on screen until
// the rebuild but lose their pointer, so a click in between finds null and the commands do nothing
// with it.
void TSourcesForm::recordRemoved(const void* record)
{
    QStandardItem* item = m_items.take(record);
    bool listed = false;
    for (int i = 0; i < People->count(); ++i)
        if (People->item(i)->data(kRecordRole).value<void*>() == record) {
            People->item(i)->setData(kRecordRole, QVariant::fromValue(static_cast<void*>(nullptr)));
            listed = true;
        }
    // A record this window does not show causes no rebuild.
    if (!item && !listed)
        return;
    if (item)
        item->setData(QVariant::fromValue(static_cast<void*>(nullptr)), kRecordRole);
    if (m_lastentry == record)
        m_lastentry = nullptr;
    // The record is still in its list: the tree is rebuilt once it has gone.
    if (!m_rebuildQueued) {
        // Many removals in a row share one rebuild: the first posts it, and the others find the
        // flag already set. With this window as the context object, Qt drops the call if the
        // window is destroyed first.
        m_rebuildQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_rebuildQueued)
                    BuildSources();
            },
            Qt::QueuedConnection);
    }
}

void TSourcesForm::treeClosing()
{
    // The views are emptied rather than rebuilt, so that no node, row or map entry keeps pointing
    // at a record of the closing tree.
    m_items.clear();
    Model->clear();
    People->clear();
    m_lastentry = nullptr;
}

// ---- commands ----------------------------------------------------------------------------

void TSourcesForm::AddSourceClick()
{
    if (recordServices().editSource)
        recordServices().editSource(nullptr, nullptr);
    TreeView->setFocus();
}

void TSourcesForm::EditSourceClick()
{
    TRecord* record = focusedRecord();
    // The focus can rest on one node while several are selected, so the count is checked as well;
    // double-click and hotkey come here without passing through the button's enabled state.
    if (record && TreeView->selectionModel()->selectedRows().size() == 1)
        if (MainWindowPort* port = mainWindowPort())
            port->ShowObject(record);
}

// Runs work with m_setup set, so that change notices sent for each record neither rebuild the tree
// nor refresh the lower list in the middle of it. One rebuild at the end covers all changes.
template <typename Work> void TSourcesForm::bulk(bool withProgress, Work work)
{
    m_setup = true;
    TreeView->hide();
    if (withProgress) {
        ProgressBar1->setValue(0);
        ProgressBar1->show();
    }
    work();
    ProgressBar1->hide();
    TreeView->show();
    // Must be reset before BuildSources, which otherwise returns at once and leaves nodes for
    // records that are gone.
    m_setup = false;
    BuildSources();
}

void TSourcesForm::progress(int percent)
{
    ProgressBar1->setValue(percent);
    ProgressBar1->repaint();
}

void TSourcesForm::DeleteSourceClick()
{
    // A copy of the selection, taken before anything is deleted; the loop below works from it and
    // not from the nodes.
    const std::vector<TRecord*> records = selectedRecords();
    if (records.empty() || !FAMtree)
        return;
    // The questions come first, each at the first record of its kind, while the window still
    // shows everything; a No keeps what stands before that record in the walk.
    std::size_t stop = records.size();
    bool sourceAsked = false;
    bool repositoryAsked = false;
    for (std::size_t i = 0; i < records.size() && stop == records.size(); ++i) {
        const bool source = dynamic_cast<TSource*>(records[i]) != nullptr;
        bool& asked = source ? sourceAsked : repositoryAsked;
        // The exchange marks the kind as asked and tells whether it was asked before, so each kind
        // is confirmed at most once. For repository R and sources S1 and S2, a Yes at R and a No
        // at S1 set stop to 1: R is deleted, both sources stay, and S2 raises no further question.
        if (!std::exchange(asked, true) && !(source ? ConfirmDeleteSource() : ConfirmDeleteRepository()))
            stop = i;
    }
    if (stop == 0)
        return;
    bulk(false, [&] {
        for (std::size_t i = 0; i < stop; ++i) {
            if (auto* source = dynamic_cast<TSource*>(records[i]))
                DoDeleteSource(source);
            else if (auto* repository = dynamic_cast<TRepository*>(records[i]))
                DoDeleteRepository(repository);
        }
    });
}

void TSourcesForm::AddPeopleClick()
{
    TSource* source = focusedSource();
    if (!source || TreeView->selectionModel()->selectedRows().size() != 1)
        return;
    // The filter offers only records that can take a citation of this source; the second function
    // receives the chosen ones and adds the citations.
    const auto filter = [source](TRecord* record) { return CanAddCitationOf(record, source); };
    const int chosen = ChooseRecordsOfPersons(this, filter, [source](const std::vector<TRecord*>& records) {
        AddCitationsOf(records, source);
    });
    // When nothing was added, the tree is not rebuilt and no change is announced.
    if (chosen == 0)
        return;
    BuildSources();
    AnnounceChanged(source);
}

void TSourcesForm::DeletePeopleClick()
{
    TSource* source = focusedSource();
    QListWidgetItem* row = People->currentItem();
    auto* record = row ? static_cast<TRecord*>(row->data(kRecordRole).value<void*>()) : nullptr;
    // The row's record is null once recordRemoved has cleared it. The row itself is not used after
    // this point, since the rebuild below deletes it.
    if (!source || !record)
        return;
    RemoveCitationsOf(record, source);
    AnnounceChanged(source);
    BuildSources();
}

void TSourcesForm::GotoPersonClick()
{
    QListWidgetItem* row = People->currentItem();
    auto* record = row ? static_cast<TRecord*>(row->data(kRecordRole).value<void*>()) : nullptr;
    if (record)
        if (MainWindowPort* port = mainWindowPort())
            port->ShowObject(record);
}

void TSourcesForm::MergeSourcesClick()
{
    std::vector<TSource*> sources;
    // Selected repositories are skipped, and the display order carries over: with R, S1 and S2
    // selected, S1 is kept and S2 is merged into it.
    for (TRecord* record : selectedRecords())
        if (auto* source = dynamic_cast<TSource*>(record))
            sources.push_back(source);
    if (sources.size() < 2)
        return;
    bulk(true, [&] { DoSourceMerge(sources); });
}

void TSourcesForm::MergeAllWithSameNameClick()
{
    if (!FAMtree)
        return;
    // Counting first lets the question name the number of sources that will disappear, and spares
    // the user a question when no names coincide.
    const int count = SameNameMergeCount(*FAMtree);
    if (count == 0)
        return;
    const QString question = getLNG(count == 1 ? kTextMergeOneQuestion : kTextMergeAllQuestion).arg(count);
    if (uiServices().messageBox(question, getLNG(kTextMergeAll), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    bulk(true, [&] { MergeAllWithSameName(*FAMtree, [this](int percent) { progress(percent); }); });
}

void TSourcesForm::DeleteUnusedRepositoriesClick()
{
    if (!FAMtree)
        return;
    // Open editors write back first, so that a repository just chosen in one counts as used.
    if (WindowRegistry* windows = RecordWindows()) {
        windows->close(TWindowKind::EditTaskForm);
        windows->close(TWindowKind::EditSourceForm);
        for (QWidget* editor : windows->multi(TMultiWindowKind::RepositoryEditor))
            closeAndFree(editor);
    }
    bulk(true, [&] {
        // The question is handed over as a function instead of being asked up front, because the
        // unused repositories are found only inside this call.
        DeleteUnusedRepositories(*FAMtree, [] { return ConfirmDeleteRepository(); },
                                 [this](int percent) { progress(percent); });
    });
}

} // namespace tuvo
