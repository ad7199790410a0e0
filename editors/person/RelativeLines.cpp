/*
 * Builds lists of relatives with their buttons and menu, draws the lines, and turns clicks, keys
 * and drags into the caller's commands or signals. AddRelativeLine() stores record, markup and
 * hint in the item, where the delegate, the hint filter and RelativeRecord() find them. The menu
 * built by BuildRelativeList() has no texts until TranslateRelativeList() runs. A drop only emits
 * a signal and leaves the lines as they are. The items hold bare record pointers, so lines must go
 * when their record does, which ForgetRemovedRecords() and RemoveLinesOf() are for.
 */
#include "editors/person/RelativeLines.h"

#include "controls/HtmlRows.h"
#include "controls/ProgramImages.h"
#include "editors/ListButtons.h"
#include "model/RecordChanges.h"
#include "settings/Language.h"
#include "settings/ui/Confirm.h"
#include "uicore/MergeWindowPort.h"
#include "uicore/ProgramImages.h"
#include "uicore/UiServices.h"
#include "uicore/WindowRegistry.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace tuvo {

namespace {
constexpr int kTextSelfLink = 5095;
constexpr int kTextCycle = 30450;
// Space cut from the right of the text for the marker. With a right edge at 199 the picture starts
// at 179 and the text ends at 177.
constexpr int kMarkerWidth = 22;
constexpr int kTextMoveUp = 1926;
constexpr int kTextMoveDown = 1927;

// Hover hints of the list's lines, shown four times as long as a hint usually stays.
// Hints that stay four times as long as a hint usually does: the widget's own hint, or for
// a list the hint of the line under the mouse (none between lines).
class TLongHints : public QObject {
public:
    TLongHints(QWidget* widget, QListWidget* list) : QObject(widget), m_widget(widget), m_list(list) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* help = static_cast<QHelpEvent*>(event);
        const QListWidgetItem* item = m_list ? m_list->itemAt(help->pos()) : nullptr;
        const QString hint =
            m_list ? (item ? item->data(kRelativeHintRole).toString() : QString()) : m_widget->toolTip();
        if (hint.isEmpty()) {
            QToolTip::hideText();
        } else {
            // In milliseconds: a hint of 50 characters gives 10000 + 40 * 50 = 12000 and is shown
            // for 48 seconds. It goes earlier if the mouse leaves the rectangle passed along,
            // which for a list is that of its line.
            const int usual = 10000 + 40 * int(hint.size());
            QToolTip::showText(help->globalPos(), hint, m_widget,
                               item ? m_list->visualItemRect(item) : m_widget->rect(), 4 * usual);
        }
        return true;
    }

private:
    QWidget* m_widget;
    QListWidget* m_list;
};

class TRemovalForwarder : public QObject, public TChangeObserver {
public:
    TRemovalForwarder(QObject* owner, std::function<void(const void*)> forget)
        : QObject(owner), m_forget(std::move(forget))
    {
        observeChanges();
    }
    void recordRemoved(const void* record) override { m_forget(record); }

private:
    std::function<void(const void*)> m_forget;
};
} // namespace

void ForgetRemovedRecords(QObject* owner, std::function<void(const void* record)> forget)
{
    // The owner deletes the forwarder as its child, so no pointer is kept here. The owner must not
    // be null, and each call for the same owner adds one more callback.
    new TRemovalForwarder(owner, std::move(forget));
}

void RemoveLinesOf(QListWidget* list, const void* record)
{
    // From the end, because taking a line moves the later ones up: with the record in rows 1 and
    // 2, going forward would take row 1, then look at row 2 and miss the one that slid into row 1.
    for (int i = list->count() - 1; i >= 0; --i)
        if (RelativeRecord(list->item(i)) == record) {
            // Taking a line can change the current one, and the blocker keeps that quiet. Buttons
            // that depend on the selection must be updated by the caller.
            const QSignalBlocker blocker(list);
            delete list->takeItem(i);
        }
}

TRelativeList::TRelativeList(QWidget* parent) : TWexoListBox(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
}

QString TRelativeList::lineFormat()
{
    return QStringLiteral("application/x-tuvo-relative-line");
}

QStringList TRelativeList::mimeTypes() const
{
    return {lineFormat()};
}

QMimeData* TRelativeList::mimeData(const QList<QListWidgetItem*>&) const
{
    auto* data = new QMimeData;
    // The drag carries the address of its list as decimal text, not the row. The receiving list
    // uses it to tell the two lists apart and, for its own lines, takes the row from the current
    // line.
    data->setData(lineFormat(), QByteArray::number(quintptr(this)));
    return data;
}

Qt::DropActions TRelativeList::supportedDropActions() const
{
    return Qt::MoveAction;
}

void TRelativeList::startDrag(Qt::DropActions actions)
{
    if (currentItem() && count() >= 2)
        TWexoListBox::startDrag(actions);
}

const QListWidget* TRelativeList::sourceOf(const QMimeData* data) const
{
    if (!data || !data->hasFormat(lineFormat()))
        return nullptr;
    // The number is only compared with known lists, never used as a pointer. Text that is no
    // number becomes 0 and matches neither.
    const quintptr address = data->data(lineFormat()).toULongLong();
    if (address == quintptr(this))
        return this;
    return m_other && address == quintptr(m_other) ? m_other : nullptr;
}

void TRelativeList::dragEnterEvent(QDragEnterEvent* event)
{
    if (sourceOf(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TRelativeList::dragMoveEvent(QDragMoveEvent* event)
{
    if (sourceOf(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TRelativeList::dropEvent(QDropEvent* event)
{
    const QListWidget* source = sourceOf(event->mimeData());
    if (!source) {
        event->ignore();
        return;
    }
    // The list's own move is not wanted: the model decides the order.
    event->setDropAction(Qt::IgnoreAction);
    // After a drag that ends as a move, Qt's item view deletes the dragged rows at its source.
    // IgnoreAction prevents that, while accept() still marks the drop as dealt with.
    event->accept();
    if (source != this) {
        emit foreignLineDropped();
        return;
    }
    const int from = currentRow();
    if (from < 0 || count() < 2)
        return;
    const QListWidgetItem* target = itemAt(event->position().toPoint());
    // Below the last line counts as the last place: with four lines, row 0 dropped on empty space
    // gives lineMoved(0, 3). Both numbers are rows as they stand before the move.
    const int to = target ? row(target) : count() - 1;
    if (to != from)
        emit lineMoved(from, to);
}

void TRelativeLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    QPalette palette = option.palette;
    if (selected)
        painter->fillRect(option.rect, option.palette.highlight());
    if (index.data(kRelativeRedRole).toBool()) {
        palette.setColor(QPalette::Text, Qt::red);
        palette.setColor(QPalette::HighlightedText, QColor(0xFF, 0xA0, 0xA0));
    }
    QRect text = option.rect.adjusted(2, 0, 0, 0);
    if (const int marker = index.data(kRelativeMarkerRole).toInt()) {
        const QPixmap picture = programImageLists().Images16x16N.pixmap(marker);
        const int x = option.rect.right() - 20;
        painter->drawPixmap(x, option.rect.top() + (option.rect.height() - picture.height()) / 2, picture);
        text.setRight(text.right() - kMarkerWidth);
    }
    drawHtmlRow(*painter, text, index.data(kRelativeHtmlRole).toString(), option.font, palette, selected);
}

QSize TRelativeLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), option.fontMetrics.height() + 6));
    return size;
}

// The commands are copied into the connections, so the struct may be a temporary, but each one
// must be set: calling an empty function throws. The caller still has to connect the list's
// context menu signal to PopupRelativeMenu().
TRelativeListBlock BuildRelativeList(QWidget* panel, QBoxLayout* layout, int gotoPicture,
                                     const TRelativeListCommands& commands)
{
    TRelativeListBlock b{};
    b.list = new TRelativeList(panel);
    SetUpRelativeList(b.list);
    b.add = ListPictureButton(panel, lpAdd);
    b.remove = ListPictureButton(panel, lpDelete);
    b.gotoButton = ListPictureButton(panel, gotoPicture);
    b.menu = new QMenu(panel);
    const auto item = [&](const std::function<void()>& run) {
        return b.menu->addAction(QString(), panel, run);
    };
    b.gotoItem = item(commands.gotoRelative);
    b.addItem = item(commands.add);
    b.deleteItem = item(commands.remove);
    b.menu->addSeparator();
    b.moveUpItem = item(commands.moveUp);
    b.moveDownItem = item(commands.moveDown);
    b.menu->addSeparator();
    b.mergeLeftItem = item([run = commands.merge] { run(true); });
    b.mergeRightItem = item([run = commands.merge] { run(false); });

    auto* buttons = new QVBoxLayout;
    for (QToolButton* button : {b.add, b.remove, b.gotoButton})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(b.list, 1);
    row->addLayout(buttons);
    layout->addLayout(row, 1);

    QObject::connect(b.add, &QToolButton::clicked, panel, commands.add);
    QObject::connect(b.remove, &QToolButton::clicked, panel, commands.remove);
    QObject::connect(b.gotoButton, &QToolButton::clicked, panel, commands.gotoRelative);
    QObject::connect(b.list, &TWexoListBox::OnHotkeyAdd, panel, commands.add);
    QObject::connect(b.list, &TWexoListBox::OnHotkeyDelete, panel, commands.remove);
    QObject::connect(b.list, &TWexoListBox::OnHotkeyEdit, panel, commands.gotoRelative);
    QObject::connect(b.list, &QListWidget::itemDoubleClicked, panel, commands.gotoRelative);
    QWidget::setTabOrder(b.list, b.add);
    QWidget::setTabOrder(b.add, b.remove);
    QWidget::setTabOrder(b.remove, b.gotoButton);
    return b;
}

void TranslateRelativeList(const TRelativeListBlock& b, int base)
{
    // The ids count from base: with base 100, add is 100, go to 101, delete 102 and the merges 105
    // and 106. The two move texts have fixed ids that do not depend on base.
    b.gotoItem->setText(getLNG(base + 1));
    b.addItem->setText(getLNG(base));
    b.deleteItem->setText(getLNG(base + 2));
    b.moveUpItem->setText(getLNG(kTextMoveUp));
    b.moveDownItem->setText(getLNG(kTextMoveDown));
    b.mergeLeftItem->setText(getLNG(base + 5));
    b.mergeRightItem->setText(getLNG(base + 6));
    b.add->setToolTip(b.addItem->text());
    b.remove->setToolTip(b.deleteItem->text());
    b.gotoButton->setToolTip(b.gotoItem->text());
}

void PopupRelativeMenu(const TRelativeListBlock& b, const QPoint& at, bool canAdd, bool canGoto,
                       bool canDelete, const WindowRegistry& windows,
                       const std::function<bool(int from, int to)>& canMove)
{
    if (QListWidgetItem* item = b.list->itemAt(at))
        b.list->setCurrentItem(item);
    const int row = b.list->currentRow();
    const bool selected = row >= 0;
    b.gotoItem->setEnabled(selected && canGoto);
    b.addItem->setEnabled(canAdd);
    b.deleteItem->setEnabled(selected && canDelete);
    // An empty canMove allows every move inside the list. It is asked only after the bounds are
    // checked, so it never gets a row outside the list: with three lines, row 2 has none below it
    // and the question is skipped.
    const auto movable = [&](int to) { return !canMove || canMove(row, to); };
    b.moveUpItem->setEnabled(row > 0 && movable(row - 1));
    b.moveDownItem->setEnabled(selected && row + 1 < b.list->count() && movable(row + 1));
    const bool merging = MergingAvailable(windows);
    for (QAction* mark : {b.mergeLeftItem, b.mergeRightItem}) {
        mark->setVisible(merging);
        mark->setEnabled(selected);
    }
    b.menu->popup(b.list->viewport()->mapToGlobal(at));
}

void SetUpRelativeList(QListWidget* list)
{
    list->setItemDelegate(new TRelativeLineDelegate(list));
    // Qt sends the tool tip events of a list to its viewport, and the position in them then fits
    // itemAt().
    list->viewport()->installEventFilter(new TLongHints(list->viewport(), list));
    list->setContextMenuPolicy(Qt::CustomContextMenu);
}

void SetLongHint(QWidget* widget)
{
    widget->installEventFilter(new TLongHints(widget, nullptr));
}

QListWidgetItem* AddRelativeLine(QListWidget* list, const TRelativeLine& line)
{
    auto* item = new QListWidgetItem(line.text, list);
    item->setData(kRelativeRecordRole, QVariant::fromValue(line.record));
    item->setData(kRelativeHtmlRole, line.html);
    item->setData(kRelativeRedRole, line.red);
    item->setData(kRelativeMarkerRole, line.marker);
    item->setData(kRelativeHintRole, line.hint);
    return item;
}

void* RelativeRecord(const QListWidgetItem* item)
{
    return item ? item->data(kRelativeRecordRole).value<void*>() : nullptr;
}

bool MergingAvailable(const WindowRegistry& windows)
{
    return windows.hasFactory(TWindowKind::MergeForm);
}

void MarkForMerging(WindowRegistry& windows, TIndividual* person, bool keep)
{
    if (!person || !MergingAvailable(windows))
        return;
    // Opening can fail or give a window that is no MergeWindowPort; the mark is then dropped
    // without a message.
    auto* merge = dynamic_cast<MergeWindowPort*>(windows.open(TWindowKind::MergeForm));
    if (!merge)
        return;
    if (keep)
        merge->setKeepindi(person);
    else
        merge->setMergeindi(person);
    merge->Prepare();
}

bool ShowRefusal(TLinkRefusal refusal)
{
    if (refusal == TLinkRefusal::None)
        return false;
    // Every refusal other than None and Self gets the cycle text, so a new kind of refusal would
    // need its own case here. The result true tells the caller that the link was refused and the
    // user has been told.
    uiServices().messageBox(getLNG(refusal == TLinkRefusal::Self ? kTextSelfLink : kTextCycle),
                            QStringLiteral("Tuvo!"), MB_OK | MB_ICONEXCLAMATION);
    return true;
}

} // namespace tuvo
