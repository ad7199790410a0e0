/*
 * Fills and paints lists made of headings and entries, told apart solely by the number under
 * kRowIcon: negative means heading. addHeadingRow and addEntryRow store that number, and sizeHint,
 * paint and isHeadingRow read it, so they have to agree on its meaning. skipHeadingsOnClick adds
 * the mouse behaviour to a list and works with the same test.
 */
#include "chartwindow/book/BookKindRows.h"

#include "controls/ImageList.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>

#include <algorithm>

namespace tuvo {

namespace {

const QColor kHeadingFill(0xDD, 0xE7, 0xEE);
const QColor kHeadingShade(0xC5, 0xC5, 0xC5);
const QColor kHeadingLight(0xFA, 0xFA, 0xFA);
// Entry text starts 10 pixels after a 32-pixel picture drawn at 2.
constexpr int kTextLeft = 44;

QFont boldFont(const QFont& font)
{
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

} // namespace

TKindRowDelegate::TKindRowDelegate(const TImageList* icons, int minimumHeight, bool tallHeadings, QObject* parent)
    : QStyledItemDelegate(parent), m_icons(icons), m_minimumHeight(minimumHeight), m_tallHeadings(tallHeadings)
{
}

QSize TKindRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int text = QFontMetrics(option.font).size(Qt::TextSingleLine, QStringLiteral("Xg")).height();
    // With a text height of 16, an entry needs 36 pixels, a tall heading 44 and a plain one 20. An
    // entry is raised to m_minimumHeight if that is more.
    const int entry = 2 * text + 4;
    if (index.data(kRowIcon).toInt() < 0)
        return {option.rect.width(), m_tallHeadings ? entry + 8 : text + 4};
    return {option.rect.width(), std::max(entry, m_minimumHeight)};
}

void TKindRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The view uses one painter for many rows, so the pen and font set here must be undone at the
    // end.
    painter->save();
    const QRect r = option.rect;
    const bool heading = index.data(kRowIcon).toInt() < 0;
    const bool selected = !heading && (option.state & QStyle::State_Selected);
    const QPalette& palette = option.palette;
    QString caption = index.data(Qt::DisplayRole).toString();
    // drawText would show the shortcut marks of menu-style captions as they are, so "&List" is
    // painted as "List".
    caption.remove(u'&');
    int textLeft = r.left() + kTextLeft;
    if (heading) {
        painter->fillRect(r, kHeadingFill);
        painter->setPen(kHeadingShade);
        painter->drawLine(r.left(), r.bottom() - 1, r.right(), r.bottom() - 1);
        painter->setPen(kHeadingLight);
        painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        textLeft = r.left() + 2;
    } else {
        painter->fillRect(r, selected ? palette.highlight() : palette.base());
        if (m_icons && m_icons->holds(index.data(kRowIcon).toInt()))
            painter->drawPixmap(r.left() + 2, r.top() + 2, m_icons->pixmap(index.data(kRowIcon).toInt()));
    }
    const QFont bold = boldFont(option.font);
    painter->setFont(bold);
    painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
    const int lineHeight = QFontMetrics(bold).height();
    const QRect textRect(textLeft, r.top() + 2, r.right() - textLeft, lineHeight);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(bold).elidedText(caption, Qt::ElideRight, textRect.width()));
    const QString longText = index.data(kRowLongText).toString();
    if (!longText.isEmpty()) {
        painter->setFont(option.font);
        painter->setPen(selected ? palette.highlightedText().color() : palette.placeholderText().color());
        painter->drawText(QRect(textLeft, textRect.bottom() + 1, textRect.width(), lineHeight),
                          Qt::AlignLeft | Qt::AlignVCenter, longText);
    }
    if ((option.state & QStyle::State_HasFocus) && selected) {
        painter->setPen(QPen(palette.highlightedText().color(), 1, Qt::DotLine));
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so it is
        // shrunk to stay inside the row.
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

// A null item counts as no heading, so callers that need a real entry must test for null as well.
// A row without an icon number reads as 0 and is an entry.
bool isHeadingRow(const QListWidgetItem* item)
{
    return item && item->data(kRowIcon).toInt() < 0;
}

QListWidgetItem* addHeadingRow(QListWidget& list, const QString& caption)
{
    auto* item = new QListWidgetItem(caption, &list);
    item->setData(kRowIcon, -1);
    // Not selectable, but still enabled, so that the list reports presses on it to
    // skipHeadingsOnClick.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

QListWidgetItem* addEntryRow(QListWidget& list, const QString& caption, int icon, const QVariant& object)
{
    auto* item = new QListWidgetItem(caption, &list);
    // A negative icon number would turn the entry into a heading, so it is raised to 0.
    item->setData(kRowIcon, std::max(icon, 0));
    item->setData(kRowObject, object);
    return item;
}

void skipHeadingsOnClick(QListWidget& list)
{
    QObject::connect(&list, &QListWidget::itemPressed, &list, [&list](QListWidgetItem* item) {
        if (!isHeadingRow(item))
            return;
        // In the composer's list, a press on the second heading, row 5, selects row 6. If no entry
        // follows, the selection stays as it was.
        for (int row = list.row(item) + 1; row < list.count(); ++row)
            if (!isHeadingRow(list.item(row))) {
                list.setCurrentRow(row);
                return;
            }
    });
}

} // namespace tuvo
