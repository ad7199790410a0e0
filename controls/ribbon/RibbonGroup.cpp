/*
 * Arranges buttons, separators and widgets in a strip and works out how wide the group must be.
 * The order of m_items is the order on screen; changes to the items end in realign, which places
 * them through layoutItems and tells the parent layout that the size may differ, while
 * requiredWidth makes the same walk without moving anything. The items are children of m_content,
 * which normally sits in the group. In the collapsed variant one button stands in for it, and a
 * click moves m_content into a popup until that popup hides and hands it back.
 */
#include "controls/ribbon/RibbonGroup.h"

#include "controls/ribbon/RibbonButton.h"

#include <QAction>
#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <functional>
#include <utility>

namespace tuvo {
namespace {

constexpr int kGap = 2;
// Three rows of TRibbonButton::kSmallHeight fill the content exactly: 3 x 22 = 66, which is
// kContentHeight. The three values must change together.
constexpr int kRows = 3;

// The popup of a collapsed group; when it hides, the group takes its items back.
class CollapsedGroupPopup : public QFrame {
public:
    CollapsedGroupPopup(QWidget* parent, std::function<void()> onHide)
        : QFrame(parent, Qt::Popup), m_onHide(std::move(onHide))
    {
    }

protected:
    void hideEvent(QHideEvent* event) override
    {
        QFrame::hideEvent(event);
        // The callback takes the content back out of the popup, which must happen before the popup
        // is deleted, or the group's items would be deleted with it. It is emptied before it is
        // called, so a second hide does not run it again.
        if (m_onHide)
            std::exchange(m_onHide, nullptr)();
        deleteLater();
    }

private:
    std::function<void()> m_onHide;
};

} // namespace

TRibbonGroup::TRibbonGroup(const QString& name, QWidget* parent) : QFrame(parent)
{
    setObjectName(name);
    m_content = new QWidget(this);
    m_collapsedButton = new TRibbonButton(new QAction(this), this);
    static_cast<TRibbonButton*>(m_collapsedButton)->setLarge(true);
    m_collapsedButton->hide();
    connect(m_collapsedButton, &QToolButton::clicked, this, &TRibbonGroup::openCollapsed);
    // The group is exactly as wide as its size hint, so it changes width only through
    // updateGeometry.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TRibbonGroup::setCaption(const QString& caption)
{
    m_caption = caption;
    m_collapsedButton->defaultAction()->setText(caption);
    updateGeometry();
    update();
}

void TRibbonGroup::setGroupIcon(const QIcon& icon)
{
    m_collapsedButton->defaultAction()->setIcon(icon);
}

void TRibbonGroup::setDialogAction(QAction* action)
{
    // The launcher is made at the first call; later calls only give it another action.
    if (!m_launcher) {
        m_launcher = new QToolButton(this);
        m_launcher->setAutoRaise(true);
        m_launcher->setFocusPolicy(Qt::TabFocus);
        m_launcher->setToolButtonStyle(Qt::ToolButtonIconOnly);
        m_launcher->setArrowType(Qt::DownArrow);
    }
    m_launcher->setDefaultAction(action);
    m_launcher->setArrowType(Qt::DownArrow);
    updateGeometry();
}

QToolButton* TRibbonGroup::addButton(QAction* action, bool large)
{
    auto* button = new TRibbonButton(action, m_content);
    button->setLarge(large);
    m_items.push_back({Kind::Button, button, large, true, false});
    // A button whose action is hidden takes no room.
    connect(action, &QAction::changed, this, [this] { realign(); });
    showAdded(button);
    return button;
}

void TRibbonGroup::addSeparator()
{
    auto* line = new QFrame(m_content);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    m_items.push_back({Kind::Separator, line, false, false, false});
    showAdded(line);
}

void TRibbonGroup::addWidget(QWidget* widget, bool beginsRow)
{
    widget->setParent(m_content);
    // A widget taller than two small rows (44 pixels) counts as large and gets the full height;
    // one of 22 stacks like a small button. The hint is read once, here, so a later change of
    // height does not alter the choice.
    m_items.push_back({Kind::Widget, widget, widget->sizeHint().height() > 2 * TRibbonButton::kSmallHeight,
                       true, beginsRow});
    showAdded(widget);
}

void TRibbonGroup::showAdded(QWidget* item)
{
    // An item added to a group on screen (a rebuilt panel) is shown like those the group was
    // built with, unless it was hidden on purpose.
    if (m_content->isVisible() && !item->testAttribute(Qt::WA_WState_ExplicitShowHide))
        item->show();
    realign();
}

void TRibbonGroup::clearItems()
{
    // A button may be the one whose menu is still open (the command that asked for the
    // rebuild ran from it), so the widgets go once the event loop is back.
    for (const Item& item : m_items) {
        item.widget->hide();
        item.widget->deleteLater();
    }
    // The list is emptied before realign, so the layout no longer reaches widgets that are waiting
    // to be deleted.
    m_items.clear();
    realign();
}

int TRibbonGroup::indexOf(const QWidget* widget) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].widget == widget)
            return int(i);
    // Check for -1 before passing the result on: the setters below use at(), which throws for an
    // index out of range.
    return -1;
}

void TRibbonGroup::setItemLarge(int index, bool large)
{
    Item& it = m_items.at(std::size_t(index));
    it.large = large;
    // Only a ribbon button changes its look; for other widgets the flag just decides how
    // layoutItems places them.
    if (auto* button = qobject_cast<TRibbonButton*>(it.widget))
        button->setLarge(large);
    realign();
}

void TRibbonGroup::setItemCaption(int index, bool show)
{
    Item& it = m_items.at(std::size_t(index));
    if (it.showCaption == show)
        return;
    it.showCaption = show;
    if (auto* button = qobject_cast<TRibbonButton*>(it.widget))
        button->setShowCaption(show);
    realign();
}

void TRibbonGroup::setItemBeginsRow(int index, bool beginsRow)
{
    m_items.at(std::size_t(index)).beginsRow = beginsRow;
    realign();
}

void TRibbonGroup::setVariant(TRibbonGroupVariant variant)
{
    if (m_variant == variant)
        return;
    m_variant = variant;
    const bool collapsed = variant == TRibbonGroupVariant::rgvCollapsed;
    // Closing hides the popup, and its callback returns m_content to the group and hides it. This
    // has to come before the setVisible calls below, or content just shown would be hidden again.
    if (m_popup)
        m_popup->close();
    if (!collapsed && m_content->parentWidget() != this)
        m_content->setParent(this);
    m_content->setVisible(!collapsed);
    m_collapsedButton->setVisible(collapsed);
    if (m_launcher)
        m_launcher->setVisible(!collapsed);
    realign();
}

// Walks the items in order and gives each its place; answers the width of the content.
// With place false it only measures, so the width of any arrangement can be asked for.
int TRibbonGroup::layoutItems(bool place) const
{
    // x is where the next column starts. Two flows share it: stacked columns (columnX,
    // columnWidth, row) and runs of rows side by side (the rows variables). Small buttons 60, 70
    // and 50 wide stand at x 3 and y 3, 25 and 47; a large one of 40 then goes to 3 + 70 + 2 = 75,
    // and the answer is 117 - 2 + 3 = 118.
    int x = kPad;
    int columnX = x, columnWidth = 0, row = 0;
    bool inRows = false;
    int rowsStart = 0, rowX = 0, rowIndex = 0, rowsRight = 0;
    // Ends whichever flow is open and moves x past its widest part. With nothing open it leaves x
    // alone, so calling it twice does no harm.
    auto closeColumn = [&] {
        if (row > 0) {
            x = columnX + columnWidth + kGap;
            row = 0;
            columnWidth = 0;
        }
        if (inRows) {
            x = qMax(x, rowsRight + kGap);
            inRows = false;
        }
        columnX = x;
    };
    for (const Item& it : m_items) {
        QWidget* w = it.widget;
        // Only an item hidden on purpose (a button whose action is hidden) takes no room; one
        // merely not shown yet, on a page without a tab, is measured like the others.
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            continue;
        const QSize hint = w->sizeHint();
        // A widget with a fixed width keeps the width it has; the others get the one they hint at.
        const int width = w->minimumWidth() == w->maximumWidth() ? w->width() : hint.width();
        if (it.beginsRow) {
            // The first such item opens a run and later ones start a new row at the same left
            // edge. Widgets of 120 and 50 take x 3 and 124, so rowsRight is 175; a second row 53
            // wide does not change that, and the next column starts at 177.
            if (!inRows) {
                closeColumn();
                inRows = true;
                rowsStart = x;
                rowIndex = 0;
                rowsRight = x;
            } else {
                rowIndex = qMin(rowIndex + 1, kRows - 1);
            }
            rowX = rowsStart;
        }
        // Within a run a widget is held to the small height even if it is marked large; only a
        // separator or a large button ends the run.
        if (inRows && (it.kind == Kind::Widget || !it.large) && it.kind != Kind::Separator) {
            if (place)
                w->setGeometry(rowX, kPad + rowIndex * TRibbonButton::kSmallHeight, width,
                               TRibbonButton::kSmallHeight);
            rowX += width + 1;
            rowsRight = qMax(rowsRight, rowX);
            continue;
        }
        if (it.kind == Kind::Separator) {
            closeColumn();
            if (place)
                w->setGeometry(x, kPad, 3, kContentHeight);
            x += 3 + kGap;
            columnX = x;
            continue;
        }
        if (it.large) {
            closeColumn();
            if (place)
                w->setGeometry(x, kPad, width, kContentHeight);
            x += width + kGap;
            columnX = x;
            continue;
        }
        // A full column is closed only when a further small item arrives, so three items do not
        // leave an empty column behind.
        if (row == kRows) {
            x = columnX + columnWidth + kGap;
            columnX = x;
            row = 0;
            columnWidth = 0;
        }
        if (place)
            w->setGeometry(columnX, kPad + row * TRibbonButton::kSmallHeight, width,
                           TRibbonButton::kSmallHeight);
        columnWidth = qMax(columnWidth, width);
        ++row;
    }
    closeColumn();
    // Takes off the gap after the last column and adds the right margin. With no items x is still
    // 3, so the answer is 4.
    return x - kGap + kPad;
}

// Nothing here reads the group's own width, so a page can ask at any time, and the updateGeometry
// in realign does not set off an endless series of resizes.
int TRibbonGroup::requiredWidth() const
{
    const QFontMetrics metrics = fontMetrics();
    const int captionWidth = metrics.horizontalAdvance(m_caption) + 8 + (m_launcher ? 16 : 0);
    // Collapsed, the caption is part of the button and the items do not count: at least 40 + 6 + 1
    // = 47.
    if (m_variant == TRibbonGroupVariant::rgvCollapsed)
        return qMax(m_collapsedButton->sizeHint().width(), 40) + 2 * kPad + 1;
    return qMax(layoutItems(false), captionWidth) + 1; // the line at the right edge
}

QSize TRibbonGroup::sizeHint() const
{
    return {requiredWidth(), kHeight};
}

void TRibbonGroup::realign()
{
    const int contentWidth = layoutItems(true);
    // In the group the content is stretched to one pixel short of the right edge, which leaves the
    // dividing line visible. In the popup only its size is set, since the popup's layout decides
    // its place. The items' positions are relative to m_content, so they hold in both.
    if (m_content->parentWidget() == this)
        m_content->setGeometry(0, 0, qMax(contentWidth, width() - 1), kPad + kContentHeight + kPad);
    else
        m_content->resize(contentWidth, kPad + kContentHeight + kPad);
    m_collapsedButton->setGeometry(kPad, kPad, width() - 2 * kPad - 1, kContentHeight);
    if (m_launcher)
        m_launcher->setGeometry(width() - 16, height() - kCaptionHeight + 1, 14, kCaptionHeight - 2);
    updateGeometry();
    update();
}

void TRibbonGroup::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    realign();
}

bool TRibbonGroup::event(QEvent* event)
{
    // Sent when a direct child, such as the collapsed button, has a new size hint.
    if (event->type() == QEvent::LayoutRequest)
        realign();
    return QFrame::event(event);
}

void TRibbonGroup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    QColor line = pal.color(QPalette::Mid);
    line.setAlpha(110);
    painter.setPen(line);
    painter.drawLine(width() - 1, kPad, width() - 1, height() - kPad);
    if (m_variant == TRibbonGroupVariant::rgvCollapsed)
        return;
    QColor text = pal.color(QPalette::WindowText);
    text.setAlpha(170);
    painter.setPen(text);
    // Leaves out the same 16 pixels for the launcher that requiredWidth adds, so the caption does
    // not run under it.
    const QRect captionRect(0, height() - kCaptionHeight, width() - (m_launcher ? 16 : 0),
                            kCaptionHeight - 2);
    painter.drawText(captionRect, Qt::AlignCenter,
                     fontMetrics().elidedText(m_caption, Qt::ElideRight, captionRect.width()));
}

void TRibbonGroup::openCollapsed()
{
    if (m_popup) {
        m_popup->close();
        return;
    }
    auto* popup = new CollapsedGroupPopup(this, [this] {
        m_content->hide();
        m_content->setParent(this);
        // Lifts the fixed size set for the popup; otherwise realign could not fit the content to
        // the group again.
        m_content->setMinimumSize(0, 0);
        m_content->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    });
    popup->setFrameShape(QFrame::Box);
    popup->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(1, 1, 1, 1);
    const int contentWidth = layoutItems(true);
    m_content->setParent(popup);
    m_content->setFixedSize(contentWidth, kPad + kContentHeight + kPad);
    // Changing the parent hides a widget, so the content must be shown again explicitly.
    m_content->show();
    layout->addWidget(m_content);
    // Pressing a button inside runs it and closes the popup.
    for (const Item& it : m_items)
        if (auto* button = qobject_cast<QToolButton*>(it.widget))
            connect(button, &QToolButton::clicked, popup, &QWidget::close);
    // The click connections above have the popup as receiver and end with it, so opening the group
    // repeatedly does not pile them up.
    m_popup = popup;
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
}

} // namespace tuvo
