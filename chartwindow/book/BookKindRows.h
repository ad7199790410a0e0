#pragma once

#include <QStyledItemDelegate>

class QListWidget;
class QListWidgetItem;

// The rows of the composer's kinds list and of the index choice: an icon and a bold caption
// (with the second line under it in grey), or a heading on a light blue band. A click on a
// heading moves on to the next row below it.
namespace tuvo {

class TImageList;

enum TKindRowRole {
    kRowIcon = Qt::UserRole + 1, // index in the 32-pixel icons; -1 for a heading
    kRowLongText,
    kRowObject, // what the row stands for (a kind, a section, a choice)
};

class TKindRowDelegate : public QStyledItemDelegate {
public:
    // minimumHeight: the least height of an entry row (two text lines otherwise);
    // tallHeadings: a heading is an entry row's height and 8 more, else one text line.
    TKindRowDelegate(const TImageList* icons, int minimumHeight, bool tallHeadings, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const TImageList* m_icons;
    int m_minimumHeight;
    bool m_tallHeadings;
};

bool isHeadingRow(const QListWidgetItem* item);
// A heading row (not selectable) with the caption, or an entry row with its icon.
QListWidgetItem* addHeadingRow(QListWidget& list, const QString& caption);
QListWidgetItem* addEntryRow(QListWidget& list, const QString& caption, int icon, const QVariant& object);
// A press on a heading selects the first entry row below it.
void skipHeadingsOnClick(QListWidget& list);

} // namespace tuvo
