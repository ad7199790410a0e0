#include "settings/ui/TaskCheckListBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

namespace tuvo {

namespace {

// The text starts a little in from the row's left and top; a row is as high as its text
// and a margin.
constexpr int kTextLeft = 4;
constexpr int kTextTop = 3;
constexpr int kRowMargin = 7;

} // namespace

class TaskCheckRowDelegate : public QStyledItemDelegate {
public:
    explicit TaskCheckRowDelegate(TTaskCheckListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        m_list->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, m_list);
        const QRect rect(option.rect.left() + kTextLeft, option.rect.top() + kTextTop, m_list->TextWidth(),
                         option.rect.height() - kTextTop);
        HTMLdisplay::TLinkList& links = m_list->m_links[index.row()];
        links.clear();
        painter->save();
        painter->setFont(m_list->font());
        // In the colours the row's background was drawn with (the list's palette, in the
        // colour group of its state), so that a selected row's links are as legible as its text.
        QPalette colours = option.palette;
        colours.setCurrentColorGroup(!(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                             : QPalette::Inactive);
        HTMLdisplay::HTMLtextoutRect(*painter, links, option.state & QStyle::State_Selected,
                                     {index.data(Qt::DisplayRole).toString()}, m_list->Indent(), rect,
                                     colours);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int height = HTMLdisplay::HTMLdrawnTextHeight(
            m_list->font(), m_list->TextWidth(), m_list->Indent(), {index.data(Qt::DisplayRole).toString()});
        return {m_list->TextWidth(), height + kRowMargin};
    }

private:
    TTaskCheckListBox* m_list;
};

TTaskCheckListBox::TTaskCheckListBox(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("TaskChecksListbox"));
    setItemDelegate(new TaskCheckRowDelegate(this));
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWordWrap(true);
    setUniformItemSizes(false);
}

void TTaskCheckListBox::SetRows(const QStringList& rows)
{
    m_links.clear();
    clear();
    addItems(rows);
    // Laid out at once, so that the caller can scroll back to where the list was.
    doItemsLayout();
}

int TTaskCheckListBox::TextWidth() const
{
    return qMax(10, viewport()->width() - 2 * kTextLeft);
}

QRect TTaskCheckListBox::TextRect(int row) const
{
    const QRect rowRect = visualItemRect(item(row));
    return {rowRect.left() + kTextLeft, rowRect.top() + kTextTop, TextWidth(), rowRect.height() - kTextTop};
}

const HTMLdisplay::TLinkList* TTaskCheckListBox::DrawnLinks(int row) const
{
    const auto it = m_links.find(row);
    return it == m_links.end() ? nullptr : &it->second;
}

const HTMLdisplay::TLink* TTaskCheckListBox::LinkAt(const QPoint& point, int* row) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return nullptr;
    const HTMLdisplay::TLinkList* links = DrawnLinks(index.row());
    if (!links)
        return nullptr;
    const QRect rect = TextRect(index.row());
    const HTMLdisplay::TLink* link =
        HTMLdisplay::HTMLgetLinkAt(font(), *links, point.x() - rect.left(), point.y() - rect.top());
    if (link && row)
        *row = index.row();
    return link;
}

QRect TTaskCheckListBox::LinkRect(int row, const HTMLdisplay::TLink& link) const
{
    const QRect rect = TextRect(row);
    const int lineHeight = QFontMetrics(font()).height();
    const int right = link.endline == link.startline ? link.endx : rect.width();
    return {rect.left() + link.startx, rect.top() + link.startline * lineHeight, qMax(right - link.startx, 1),
            lineHeight};
}

void TTaskCheckListBox::mouseMoveEvent(QMouseEvent* event)
{
    viewport()->setCursor(LinkAt(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QListWidget::mouseMoveEvent(event);
}

void TTaskCheckListBox::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    int row = -1;
    const QPoint point = event->position().toPoint();
    if (const HTMLdisplay::TLink* link = LinkAt(point, &row)) {
        const QString href = link->href;
        emit LinkClicked(row, href, viewport()->mapToGlobal(point));
    }
}

void TTaskCheckListBox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    // Rows are as high as their text needs at this width.
    doItemsLayout();
}

} // namespace tuvo
