/*
 * Shows the tasks of the open tree as painted rows with links, and lets the user search, order,
 * add, edit, delete and ignore them. BuildList re-checks the automatic tasks before listing; a run
 * that does not finish at once is kept in m_recheck and continued by a timer, while the old rows
 * stay on show. listTasks then hands fresh entries to the model, whose reset makes the view and
 * its delegate forget the row heights and measure again. Painting a row records its links in the
 * view, where the mouse handlers look them up. Rows, links and heights are all keyed by task
 * address, so they have to go when a task or the tree goes.
 */
#include "records/tasks/TaskForm.h"

#include "controls/MenuTextButton.h"
#include "controls/ProgramImages.h"
#include "editors/PanelHeading.h"
#include "model/FamTree.h"
#include "model/Task.h"
#include "model/TaskCheck.h"
#include "records/RecordListParts.h"
#include "records/tasks/EditTaskForm.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/ConfirmQuestions.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowFrame.h"
#include "uicore/MainWindowPort.h"
#include "uicore/ProgramImages.h"
#include "uicore/RecordServices.h"
#include "uicore/SharedNumbers.h"
#include "uicore/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace tuvo {

namespace {

constexpr int kTextTasks = 5350;
constexpr int kTextOrderBy = 5360;
constexpr int kTextShowDone = 5368;
constexpr int kTextChecking = 30881; // the bar of a long re-check ("%1": its percent)
constexpr int kHintAdd = 4350;
constexpr int kHintEdit = 4351;
constexpr int kHintDelete = 4352;
constexpr int kImageAdd = 16;
constexpr int kImageEdit = 20;
constexpr int kImageDelete = 17;
// Must stay at 1000 or more, since searchTimer takes any shorter interval for a pending search.
constexpr int kIdleIntervalMs = 3000;
// The longest the list measures rows out of view before it looks for the user's input again.
constexpr int kMeasureSliceMs = 10;

// The text of each order, by order number.
constexpr int kOrderTexts[kTaskOrderCount] = {5361, 5362, 5131, 5371};
// The order menus list them in this order.
constexpr int kMenuOrders[kTaskOrderCount] = {toPriority, toRepository, toDueDate, toAlphabetical};

// The state picture with the progress bar below it, and the room below a row's last line.
constexpr int kPictureAndBar = 42;
constexpr int kRowGap = 6;

// Draws a task: its state picture, a progress bar below it while open, then its lines with
// their links (recorded in the view for the mouse).
class TaskRowDelegate final : public QStyledItemDelegate {
public:
    explicit TaskRowDelegate(TTaskListView* view) : QStyledItemDelegate(view), m_view(view) {}

    // As tall as the task's lines need at the list's width once wrapped (in German they
    // often take more), and never lower than four lines, the picture and its bar. Worked out
    // once per task for the list's width and font: wrapping the lines takes long, and the
    // list lays its rows out anew for every change of its size, font or rows.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int width = m_view->viewport()->width();
        // With a line height of 15 the least is 60; with one of 10 the four lines need only 40,
        // and the picture with its bar decides at 42.
        const int least = std::max(4 * option.fontMetrics.height(), kPictureAndBar);
        const auto* model = static_cast<const TTaskListModel*>(index.model());
        const TListedTask* entry = model->entry(index.row());
        // Without an entry, or with no room right of the picture, there is nothing to wrap; the
        // least height is returned but not remembered.
        if (!entry || width <= TTaskListView::kTextLeft)
            return {width, least};
        // The remembered heights hold for one width and font only. This test has to come before
        // the lookup, or a height wrapped at the old width would be returned.
        if (width != m_heightsWidth || option.font != m_heightsFont) {
            m_heights.clear();
            m_heightsWidth = width;
            m_heightsFont = option.font;
        }
        if (const auto known = m_heights.find(entry->task); known != m_heights.end())
            return {width, known->second};
        // Lines that wrap to 70 pixels give a row of 76 with the gap; lines of 20 give 26, so a
        // least of 60 wins.
        const int height =
            std::max(least, HTMLdisplay::HTMLdrawnTextHeight(option.font, width - TTaskListView::kTextLeft, 0,
                                                             TaskLines(*entry->task))
                                + kRowGap);
        // Keyed by address, not by row. A task made later may get the address of a deleted one, so
        // the heights must be forgotten when a row goes.
        m_heights.emplace(entry->task, height);
        return {width, height};
    }

    // The rows were refilled (a task may have other lines now) or one went.
    void forgetHeights() { m_heights.clear(); }

    // Besides drawing, this fills the view's link list for the task, so linkAt finds nothing in a
    // row that has not been painted yet.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* model = static_cast<const TTaskListModel*>(index.model());
        const TListedTask* entry = model->entry(index.row());
        if (!entry)
            return;
        // Emptied before every painting, so that the list holds just the links at the places where
        // they are drawn now.
        HTMLdisplay::TLinkList& links = m_view->linksOf(entry->task);
        links.clear();
        const TTask& task = *entry->task;
        const bool selected = option.state & QStyle::State_Selected;
        const QRect r = option.rect;
        painter->save();
        painter->fillRect(r, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        painter->drawPixmap(r.left() + 2, r.top() + 2,
                            programImageLists().Images32x32N.pixmap(TaskStateImage(task, entry->ignored)));
        // A done task, or one with no progress, shows its picture alone; its row keeps the bar's
        // room all the same.
        if (!task.Done() && task.progress > 0) {
            painter->setPen(Qt::white);
            painter->setBrush(QColor(0xc0, 0xc0, 0xc0));
            // Both corner points belong to the rectangle and the pen's outline reaches one pixel
            // further, so the frame ends at pixel row 41, the last of the 42 that kPictureAndBar
            // reserves.
            painter->drawRect(QRect(QPoint(r.left() + 1, r.top() + 35), QPoint(r.left() + 35, r.top() + 40)));
            // The full bar is 32 pixels: progress 50 gives 16, and 150 is capped to 100 and gives
            // 32. Progress 1 gives 0.32, which rounds to 0, and then no green is drawn.
            const int filled = int(std::nearbyint(std::min(task.progress, 100) * 0.32));
            if (filled > 0) {
                const QColor green(0x00, 0x80, 0x00);
                painter->setPen(green);
                painter->setBrush(green);
                painter->drawRect(
                    QRect(QPoint(r.left() + 2, r.top() + 36), QPoint(r.left() + 1 + filled, r.top() + 39)));
            }
        }
        painter->setFont(option.font);
        // The text starts kTextLeft from the row's left edge. sizeHint wraps at the width less the
        // same amount and linkAt subtracts it from the mouse position; the three have to agree.
        HTMLdisplay::HTMLtextoutRect(*painter, links, selected, TaskLines(task), 0,
                                     r.adjusted(TTaskListView::kTextLeft, 0, 0, 0), option.palette);
        painter->restore();
    }

private:
    TTaskListView* m_view;
    // The row heights worked out, for this width and font.
    mutable std::unordered_map<const TTask*, int> m_heights;
    // No list has this width, so the first measurement sets width and font. The fields are mutable
    // because sizeHint is const and fills them.
    mutable int m_heightsWidth = -1;
    mutable QFont m_heightsFont;
};

} // namespace

// ---- the rows ----------------------------------------------------------------------------

void TTaskListModel::setEntries(std::vector<TListedTask> entries)
{
    // The reset makes the view drop its selection and current row, so whoever wants to keep them
    // must read them before calling this, as listTasks does.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

// Takes any record's address and only compares it, so a record that is no listed task changes
// nothing.
void TTaskListModel::forget(const void* task)
{
    for (std::size_t row = 0; row < m_entries.size(); ++row)
        if (m_entries[row].task == task) {
            // The view has to hear of the removal before the entry goes. The loop ends right after
            // it, as the erase shifts the later entries.
            beginRemoveRows({}, int(row), int(row));
            m_entries.erase(m_entries.begin() + std::ptrdiff_t(row));
            endRemoveRows();
            return;
        }
}

// The pointer leads into m_entries and holds only until setEntries or forget is called. Row -1,
// which an invalid index has, gives null, so callers need not test the index first.
const TListedTask* TTaskListModel::entry(int row) const
{
    return row >= 0 && row < int(m_entries.size()) ? &m_entries[std::size_t(row)] : nullptr;
}

TTask* TTaskListModel::task(int row) const
{
    const TListedTask* listed = entry(row);
    return listed ? listed->task : nullptr;
}

// Rows have no children; without the parent test the tree view would find the whole list again
// below each row.
int TTaskListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

// The delegate paints from the entry itself. This text, the title and the description lines
// joined, serves the view's search by typing and screen readers.
QVariant TTaskListModel::data(const QModelIndex& index, int role) const
{
    const TTask* listed = task(index.row());
    if (!listed || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    return (QStringList(listed->title) + listed->Description).join(QLatin1Char('\n'));
}

// ---- the list ----------------------------------------------------------------------------

TTaskListView::TTaskListView(QWidget* parent) : QTreeView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One column as wide as the list, no header, no branches.
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setTextElideMode(Qt::ElideNone);
    // Rows are as tall as their wrapped lines: measured as they come into view (scrolling by
    // rows needs no heights of the rows out of view).
    setUniformRowHeights(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events would come only with a button held down, and the hand cursor
    // would not appear over links.
    setMouseTracking(true);
    auto* rows = new TaskRowDelegate(this);
    setItemDelegate(rows);
    setModel(new TTaskListModel(this));
    m_measuring = new QTimer(this);
    // Fires once per start with no delay; measureSlice starts it again while rows are left, so
    // that waiting input gets its turn between slices.
    m_measuring->setSingleShot(true);
    m_measuring->setInterval(0);
    connect(m_measuring, &QTimer::timeout, this, &TTaskListView::measureSlice);
    // Heights and the measuring position are both given up, because a reset or a removal changes
    // which task a row number stands for.
    const auto forget = [this, rows] {
        rows->forgetHeights();
        remeasureRows();
    };
    connect(model(), &QAbstractItemModel::modelReset, this, forget);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, forget);
}

// Lays the rows out later, so that several changes in a row cost one layout, and begins measuring
// again at the first row.
void TTaskListView::remeasureRows()
{
    scheduleDelayedItemsLayout();
    m_measuredRows = 0;
    m_measuring->start();
}

// Fills the delegate's height cache ahead of need, so that scrolling to rows further down finds
// their heights ready. A hidden list stops here until remeasureRows starts the timer again.
void TTaskListView::measureSlice()
{
    // Measured at the width the list is shown with.
    if (!isVisible())
        return;
    QElapsedTimer spent;
    spent.start();
    const int rows = model()->rowCount();
    // The size returned is dropped: asking for it makes the delegate remember it. The time is
    // looked at before each row, so a slice can run over by one row's wrapping.
    while (m_measuredRows < rows && spent.elapsed() < kMeasureSliceMs)
        indexRowSizeHint(model()->index(m_measuredRows++, 0));
    if (m_measuredRows < rows)
        m_measuring->start();
}

// The cast relies on the model that the constructor sets; a model of another type must not take
// its place.
TTaskListModel* TTaskListView::taskModel() const
{
    return static_cast<TTaskListModel*>(model());
}

// Finds the row, then the links its last painting recorded, then the link at the point measured
// from the text's corner. With a row at left 0 and top 120, the point (kTextLeft + 10, 130) is
// looked up as (10, 10). No row, or a row without links, gives an empty string.
QString TTaskListView::linkAt(QPoint point) const
{
    const QModelIndex index = indexAt(point);
    const TTask* task = taskModel()->task(index.row());
    if (!task)
        return {};
    const auto found = m_links.find(task);
    if (found == m_links.end() || found->second.empty())
        return {};
    const QRect row = visualRect(index);
    return HTMLdisplay::HTMLgetHREFAt(font(), found->second, point.x() - row.left() - kTextLeft,
                                      point.y() - row.top());
}

// Called for every mouse move, so it touches the cursor only when the link changes. An empty href
// means no link.
void TTaskListView::setHyperlink(const QString& href)
{
    if (href == m_hyperlink)
        return;
    m_hyperlink = href;
    if (href.isEmpty())
        viewport()->unsetCursor();
    else
        viewport()->setCursor(Qt::PointingHandCursor);
}

// A key that EmitListHotkey takes goes no further, or the tree view would act on it as well.
void TTaskListView::keyPressEvent(QKeyEvent* event)
{
    if (EmitListHotkey(this, event))
        return;
    QTreeView::keyPressEvent(event);
}

void TTaskListView::mouseMoveEvent(QMouseEvent* event)
{
    setHyperlink(linkAt(event->position().toPoint()));
    QTreeView::mouseMoveEvent(event);
}

// The base class finishes with the release before the link is announced, since the receiver may
// open or change something else. The link under the point of release counts, whatever was pressed.
void TTaskListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QString href = linkAt(event->position().toPoint());
    setHyperlink(href);
    if (!href.isEmpty())
        emit linkClicked(href);
}

// No move event follows once the mouse is outside, so the remembered link is cleared here.
void TTaskListView::leaveEvent(QEvent* event)
{
    setHyperlink({});
    QTreeView::leaveEvent(event);
}

void TTaskListView::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
    // The rows' heights follow the font.
    if (event->type() == QEvent::FontChange)
        remeasureRows();
}

void TTaskListView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    // The lines wrap at the list's width.
    if (event->size().width() != event->oldSize().width())
        remeasureRows();
}

QRegion TTaskListView::visualRegionForSelection(const QItemSelection& selection) const
{
    // Only rows in view are drawn anew; where a row far out of view lies would be found by
    // measuring every row in between (a jump to the end of a long list).
    QRegion region;
    const QRect view = viewport()->rect();
    const QModelIndex top = indexAt(view.topLeft());
    // Walks down from the first row in view. In an empty list the top index is invalid, and the
    // region stays empty.
    for (int row = top.row(); top.isValid() && row < model()->rowCount(); ++row) {
        const QModelIndex index = model()->index(row, 0);
        const QRect rect = visualRect(index);
        // With the view ending at 399, a selected row starting at 390 still counts, and one
        // starting at 430 ends the walk.
        if (rect.top() > view.bottom())
            break;
        if (selection.contains(index))
            region += rect;
    }
    return region;
}

// ---- the window --------------------------------------------------------------------------

TTaskForm::TTaskForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // The frame keeps translate as a callback. It writes to widgets and menu items created further
    // down, so it may run only once they exist.
    m_frame = new TWindowFrame(this, QStringLiteral("Tasks"), [this] { translate(); });
    setObjectName(QStringLiteral("TaskForm"));
    // Closing deletes the window, so closeEvent puts the order and the done choice into the
    // settings, where the next window finds them.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(400, 350);
    resize(460, 520);

    Label1 = new QLabel(this);
    CheckingBar = new QProgressBar(this);
    CheckingBar->setObjectName(QStringLiteral("CheckingBar"));
    CheckingBar->setRange(0, 100);
    CheckingBar->hide();
    m_recheckTimer = new QTimer(this);
    m_recheckTimer->setInterval(0); // a piece whenever the program has nothing else to do
    connect(m_recheckTimer, &QTimer::timeout, this, &TTaskForm::recheckNextPiece);
    EditSearch = new QLineEdit(this);
    EditSearch->setObjectName(QStringLiteral("EditSearch"));
    EditSearch->setClearButtonEnabled(true);
    EditSearch->addAction(QIcon(programImageLists().Images16x16N.pixmap(kImageSearch)),
                          QLineEdit::TrailingPosition);
    ListBox1 = new TTaskListView(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    m_model = ListBox1->taskModel();
    AddTask = MakeListButton(this, "AddTask");
    EditTask = MakeListButton(this, "EditTask");
    DeleteTask = MakeListButton(this, "DeleteTask");
    OrderbyLabel = new QLabel(this);
    OrderBy = new TMenuTextButton(this);
    OrderBy->setObjectName(QStringLiteral("OrderBy"));
    OrderBy->setPopupMode(QToolButton::InstantPopup);
    OrderBy->setAutoRaise(true);
    OrderMenu = new QMenu(OrderBy);
    OrderBy->setMenu(OrderMenu);
    OrderbyLabel->setBuddy(OrderBy);
    IncludeDoneCheckbox = new QCheckBox(this);
    IncludeDoneCheckbox->setObjectName(QStringLiteral("IncludeDoneCheckbox"));
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(kIdleIntervalMs);

    PopupMenu = new QMenu(this);
    AddTaskItem = PopupMenu->addAction(QString(), this, &TTaskForm::AddTaskClick);
    EditTaskItem = PopupMenu->addAction(QString(), this, &TTaskForm::EditTaskClick);
    DeleteTaskItem = PopupMenu->addAction(QString(), this, &TTaskForm::DeleteTaskClick);
    IgnoreTaskMenuItem = PopupMenu->addAction(QString());
    IgnoreTaskMenuItem->setCheckable(true);
    connect(IgnoreTaskMenuItem, &QAction::triggered, this, &TTaskForm::IgnoreTaskClick);
    PopupMenu->addSeparator();
    OrderSubMenu = PopupMenu->addMenu(QString());
    PopupMenu->addSeparator();
    ShowDoneItem = PopupMenu->addAction(QString());
    ShowDoneItem->setCheckable(true);
    connect(ShowDoneItem, &QAction::triggered, this, &TTaskForm::ShowDoneClick);

    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(OrderbyLabel);
    orderRow->addWidget(OrderBy);
    orderRow->addStretch(1);
    orderRow->addWidget(IncludeDoneCheckbox);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Label1);
    layout->addWidget(EditSearch);
    layout->addWidget(CheckingBar);
    layout->addLayout(ListWithButtons(ListBox1, AddTask, EditTask, DeleteTask), 1);
    layout->addLayout(orderRow);

    // Each keystroke starts the wait again, so the list is searched once the typing pauses.
    connect(EditSearch, &QLineEdit::textChanged, this, [this] {
        Timer1->stop();
        Timer1->setInterval(kSearchDelayMs);
        Timer1->start();
    });
    connect(Timer1, &QTimer::timeout, this, &TTaskForm::searchTimer);
    connect(AddTask, &QToolButton::clicked, this, &TTaskForm::AddTaskClick);
    connect(EditTask, &QToolButton::clicked, this, &TTaskForm::EditTaskClick);
    connect(DeleteTask, &QToolButton::clicked, this, &TTaskForm::DeleteTaskClick);
    // clicked comes from the user alone, not from setChecked, so the check box and the menu item
    // can set each other without going round in a loop.
    connect(IncludeDoneCheckbox, &QCheckBox::clicked, this, [this](bool checked) {
        ShowDoneItem->setChecked(checked);
        ShowDoneClick();
    });
    // This is the selection model made with the list's model; setting another model on the list
    // would leave this connection behind.
    connect(ListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TTaskForm::updateButtons);
    connect(ListBox1, &QAbstractItemView::doubleClicked, this, &TTaskForm::EditTaskClick);
    connect(ListBox1, &TTaskListView::hotkeyAdd, this, &TTaskForm::AddTaskClick);
    connect(ListBox1, &TTaskListView::hotkeyDelete, this, &TTaskForm::DeleteTaskClick);
    connect(ListBox1, &TTaskListView::hotkeyEdit, this, &TTaskForm::EditTaskClick);
    connect(ListBox1, &TTaskListView::linkClicked, this, &TTaskForm::followLink);
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { PopupMenu->popup(ListBox1->viewport()->mapToGlobal(at)); });
    connect(PopupMenu, &QMenu::aboutToShow, this, &TTaskForm::popupAboutToShow);
    CloseOnEscape(this);

    setTabOrder(EditSearch, ListBox1);
    setTabOrder(ListBox1, AddTask);
    setTabOrder(AddTask, EditTask);
    setTabOrder(EditTask, DeleteTask);
    setTabOrder(DeleteTask, OrderBy);
    setTabOrder(OrderBy, IncludeDoneCheckbox);

    // The stored order is used as an index into kOrderTexts, so it is brought into range before
    // translate needs it: with four orders a stored 9 becomes 3.
    m_sortby = std::clamp(TasksSortOrder, 0, kTaskOrderCount - 1);
    ShowDoneItem->setChecked(TasksShowDone);
    IncludeDoneCheckbox->setChecked(TasksShowDone);
    translate();
    BuildList();
}

TTaskForm::~TTaskForm() = default;

// Each item carries its order number, not its place in the menu, so kMenuOrders can be rearranged
// freely. The tick is set only here, so the menu must be filled anew when the order changes.
void TTaskForm::fillOrderMenu(QMenu* menu)
{
    menu->clear();
    for (int order : kMenuOrders) {
        QAction* action = menu->addAction(getLNG(kOrderTexts[order]), this, [this, order] { setSortOrder(order); });
        action->setCheckable(true);
        action->setChecked(order == m_sortby);
    }
}

void TTaskForm::translate()
{
    setWindowTitle(getLNG(kTextTasks));
    Label1->setText(getLNG(kTextTasks));
    EditSearch->setPlaceholderText(getLNG(kTextSearch));
    OrderbyLabel->setText(getLNG(kTextOrderBy));
    OrderBy->setText(getLNG(kOrderTexts[m_sortby]));
    IncludeDoneCheckbox->setText(getLNG(kTextShowDone));
    // The text's %1 becomes %p, which the progress bar itself replaces with its percent while it
    // runs.
    CheckingBar->setFormat(getLNG(kTextChecking).arg(QStringLiteral("%p")));
    ShowListButtons(AddTask, EditTask, DeleteTask, getLNG(kHintAdd), getLNG(kHintEdit), getLNG(kHintDelete));
    const TImageList& images = programImageLists().Images16x16N;
    AddTaskItem->setText(getLNG(kHintAdd));
    AddTaskItem->setIcon(images.pixmap(kImageAdd));
    EditTaskItem->setText(getLNG(kHintEdit));
    EditTaskItem->setIcon(images.pixmap(kImageEdit));
    DeleteTaskItem->setText(getLNG(kHintDelete));
    DeleteTaskItem->setIcon(images.pixmap(kImageDelete));
    IgnoreTaskMenuItem->setText(getLNG(kTextIgnore));
    OrderSubMenu->setTitle(getLNG(kTextOrderBy));
    ShowDoneItem->setText(getLNG(kTextShowDone));
    fillOrderMenu(OrderMenu);
    fillOrderMenu(OrderSubMenu);
}

void TTaskForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Done at every showing, unlike the font and the placing below, which belong to the first one
    // only.
    if (FAMtree)
        FAMtree->hasnewtasks = false;
    if (m_frame->placed())
        return;
    setFont(DialogFont(QApplication::font()));
    // Comes after setFont, as the heading's font is made from the window's.
    SetPanelHeadingFont({Label1}, font(), true);
    m_frame->placeOnFirstShow();
}

void TTaskForm::closeEvent(QCloseEvent* event)
{
    TasksShowDone = ShowDoneItem->isChecked();
    TasksSortOrder = m_sortby;
    QWidget::closeEvent(event);
}

// translate renews the button's text and the ticks in both order menus, all of which depend on
// m_sortby.
void TTaskForm::setSortOrder(int order)
{
    m_sortby = std::clamp(order, 0, kTaskOrderCount - 1);
    translate();
    listAnew();
}

void TTaskForm::BuildList()
{
    // A re-check below may close the task editor, which saves and asks for a rebuild.
    if (m_building)
        return;
    // Asked while a re-check goes on in pieces: something may have changed in what it
    // already checked, so it runs once more when it ends.
    if (m_recheck) {
        // Only noted here; recheckNextPiece reads the flag when the run ends and starts the next
        // one. Several requests during one run lead to a single further run.
        m_recheckAgain = true;
        return;
    }
    const QScopedValueRollback building(m_building, true);
    TWaitCursor wait;
    if (FAMtree && FAMtree->TASKs) {
        auto run = std::make_unique<TTaskCheckTreeRun>(TaskChecks, false, TTaskRunScope::AutomaticTasks);
        // True means the run finished within recheckAtOnce, and the list is filled straight away.
        // Otherwise the run object is kept, because it knows how far it got.
        if (!run->runUntil(std::chrono::steady_clock::now() + recheckAtOnce)) {
            m_recheck = std::move(run);
            // doneShare is a fraction: 0.374 shows as 37 percent.
            CheckingBar->setValue(int(m_recheck->doneShare() * 100));
            CheckingBar->show();
            m_recheckTimer->start();
            return;
        }
    }
    listTasks();
}

// Does one timed piece of the run. While it is unfinished the timer simply keeps firing; at the
// end either a new run starts or the tasks are listed.
void TTaskForm::recheckNextPiece()
{
    {
        // The guard lives only in this inner block. Were it still set at the BuildList call below,
        // that call would return at once and the requested run would be lost.
        const QScopedValueRollback building(m_building, true);
        if (m_recheck && !m_recheck->runUntil(std::chrono::steady_clock::now() + recheckPiece)) {
            CheckingBar->setValue(int(m_recheck->doneShare() * 100));
            return;
        }
    }
    // Read before stopRecheck, which clears the flag.
    const bool again = m_recheckAgain;
    stopRecheck();
    if (again) {
        BuildList();
        return;
    }
    const QScopedValueRollback building(m_building, true);
    TWaitCursor wait;
    listTasks();
}

// Drops the run together with any request for another one, both at its end and when the tree
// closes.
void TTaskForm::stopRecheck()
{
    m_recheckTimer->stop();
    m_recheck.reset();
    m_recheckAgain = false;
    CheckingBar->hide();
}

// Meant for a change in what is shown, such as search text, order or done tasks. Unlike BuildList
// it does not ask for a further run, since such a change leaves the results already found valid.
void TTaskForm::listAnew()
{
    // A re-check going on in pieces lists the tasks at its end, as they are chosen then.
    if (!m_recheck)
        BuildList();
}

void TTaskForm::listTasks()
{
    OrderBy->setText(getLNG(kOrderTexts[m_sortby]));
    // isVisibleTo asks whether the field would show with its window, so the answer is right even
    // in the constructor, before the window is on screen.
    const QString pattern = TaskSearchPattern(EditSearch->text(), EditSearch->isVisibleTo(this));
    if (FAMtree && FAMtree->TASKs) {
        // The tasks chosen stay chosen where the new rows still list them (a re-check may
        // have freed some: they are only compared, never followed).
        const std::vector<TTask*> chosen = selectedTasks();
        const TTask* current = focusedTask();
        // Link lists are keyed by task address and go before the rows change; the next painting
        // records them anew.
        ListBox1->forgetLinks();
        m_model->setEntries(ListTasks(*FAMtree->TASKs, pattern, ShowDoneItem->isChecked(), m_sortby));
        reselect(chosen, current);
    }
    updateButtons();
    // The list now reflects the current search text, so a search still waiting is called off.
    Timer1->setInterval(kIdleIntervalMs);
    Timer1->stop();
}

void TTaskForm::reselect(const std::vector<TTask*>& tasks, const TTask* current)
{
    if (tasks.empty() && !current) {
        ListBox1->scrollToTop();
        return;
    }
    // The addresses may belong to tasks already freed; they are compared with the new rows' tasks
    // and must not be followed.
    const std::unordered_set<const TTask*> wanted(tasks.begin(), tasks.end());
    QItemSelection selection;
    QModelIndex currentIndex;
    int runStart = -1; // of the chosen rows before this one
    const int rowCount = m_model->rowCount();
    // Goes one step past the last row, where the missing task closes a run that reaches the end.
    // With rows 2, 3, 4 and 7 of 8 chosen, the ranges are 2 to 4 and, closed at step 8, 7 to 7.
    for (int row = 0; row <= rowCount; ++row) {
        const TTask* task = row < rowCount ? m_model->task(row) : nullptr;
        if (task && task == current)
            currentIndex = m_model->index(row);
        const bool chosen = task && wanted.contains(task);
        if (chosen && runStart < 0)
            runStart = row;
        else if (!chosen && runStart >= 0) {
            selection.select(m_model->index(runStart), m_model->index(row - 1));
            runStart = -1;
        }
    }
    QItemSelectionModel* selectionModel = ListBox1->selectionModel();
    // NoUpdate moves the current row without touching the selection, which the next call replaces
    // as a whole. An empty selection there clears what was selected.
    if (currentIndex.isValid())
        selectionModel->setCurrentIndex(currentIndex, QItemSelectionModel::NoUpdate);
    selectionModel->select(selection, QItemSelectionModel::ClearAndSelect);
    if (currentIndex.isValid())
        ListBox1->scrollTo(currentIndex);
    else
        ListBox1->scrollToTop();
}

void TTaskForm::searchTimer()
{
    Timer1->stop();
    // Read before any listing, because listTasks sets the interval back to the idle one.
    const bool searching = Timer1->interval() < 1000;
    if (!FAMtree || !FAMtree->TASKs)
        return;
    // A search lists anew, which re-checks the tasks first; otherwise the list changes only
    // where a re-check satisfied a task.
    if (searching)
        listAnew();
    else if (TaskChecks.RunAgainAllTasks())
        BuildList();
}

// The selection model gives rows in the order they were selected; sorting brings them into list
// order. The result is a copy, so it outlasts changes to the selection but not the deletion of its
// tasks.
std::vector<TTask*> TTaskForm::selectedTasks() const
{
    QModelIndexList rows = ListBox1->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<TTask*> tasks;
    for (const QModelIndex& index : rows)
        if (TTask* task = m_model->task(index.row()))
            tasks.push_back(task);
    return tasks;
}

// The current row, which need not be among the selected ones; null when there is none.
TTask* TTaskForm::focusedTask() const
{
    const QModelIndex index = ListBox1->currentIndex();
    return index.isValid() ? m_model->task(index.row()) : nullptr;
}

void TTaskForm::updateButtons()
{
    const std::size_t selected = selectedTasks().size();
    EditTask->setEnabled(selected == 1);
    EditTaskItem->setEnabled(selected == 1);
    DeleteTask->setEnabled(selected > 0);
    DeleteTaskItem->setEnabled(selected > 0);
    IgnoreTaskMenuItem->setEnabled(selected > 0);
}

// The item is ticked only if every selected task is ignored. With two of three ignored it shows
// unticked, so a click ignores all three.
void TTaskForm::popupAboutToShow()
{
    updateButtons();
    const std::vector<TTask*> tasks = selectedTasks();
    bool allIgnored = !tasks.empty();
    for (const TTask* task : tasks)
        allIgnored = allIgnored && TaskIgnored(*task);
    IgnoreTaskMenuItem->setChecked(allIgnored);
}

void TTaskForm::followLink(const QString& href)
{
    updateButtons();
    // The identifier is the 36 characters after the prefix; anything behind them is cut off. Links
    // with another prefix do nothing here.
    if (href.startsWith(QLatin1String("UID")))
        if (MainWindowPort* port = mainWindowPort())
            port->ShowObjectByUID(href.mid(3, 36));
}

void TTaskForm::AddTaskClick()
{
    DoAddTask();
}

void TTaskForm::EditTaskClick()
{
    // The double click and the hotkey come here whatever the button's state, so a missing row is
    // tested for here.
    if (TTask* task = focusedTask(); task && recordServices().editTask)
        recordServices().editTask(task);
}

void TTaskForm::DeleteTaskClick()
{
    const std::vector<TTask*> tasks = selectedTasks();
    if (tasks.empty() || !FAMtree)
        return;
    for (const TTask* task : tasks)
        if (task->automatic)
            TaskChecks.RunById(int(task->autochecknum), task->autocheckrec);
    if (!ConfirmDeleteTask())
        return;
    // Also drops the current row, so the rebuild below does not try to restore tasks that have
    // just been deleted.
    ListBox1->selectionModel()->clear();
    // Goes from the lowest row upwards. Deleting one task may have taken another with it, so each
    // address is looked up in the tree before it is used.
    for (auto it = tasks.rbegin(); it != tasks.rend(); ++it)
        if (FAMtree->TASKs->contains(*it))
            DeleteTreeTask(*it); // the task editor on it closes without saving
    TreeTouch();
    BuildList();
}

void TTaskForm::IgnoreTaskClick()
{
    // The item toggled itself before this runs.
    const bool ignore = IgnoreTaskMenuItem->isChecked();
    bool changed = false;
    for (TTask* task : selectedTasks()) {
        if (!task->automatic)
            continue;
        // RunById returns true for a satisfied check, so failing is its opposite. Tasks entered by
        // hand have no check and were skipped above.
        const bool failing = !TaskChecks.RunById(int(task->autochecknum), task->autocheckrec);
        // Ignoring a task whose check fails sets 100; with a satisfied check a progress of 40
        // stays 40. Ending the ignoring sets 0 in either case.
        const int progress = ignore ? (failing ? 100 : task->progress) : 0;
        if (progress != task->progress) {
            task->progress = progress;
            changed = true;
        }
    }
    // Choosing the state the tasks already have leaves the tree unmarked.
    if (changed)
        TreeTouch();
    BuildList();
}

void TTaskForm::ShowDoneClick()
{
    // The menu item toggled itself (the check box sets it before calling).
    IncludeDoneCheckbox->setChecked(ShowDoneItem->isChecked());
    listAnew();
}

// Called for records of any kind. All link lists are dropped, not just this record's, and painting
// fills them again.
void TTaskForm::recordRemoved(const void* record)
{
    ListBox1->forgetLinks();
    m_model->forget(record);
}

// The run stops first, or its timer would go on checking tasks of a tree that is going away. Links
// and rows follow, so no task address is left in the list.
void TTaskForm::treeClosing()
{
    stopRecheck();
    ListBox1->forgetLinks();
    m_model->setEntries({});
}

} // namespace tuvo
