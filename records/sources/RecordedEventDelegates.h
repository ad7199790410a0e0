#pragma once

#include <QStyledItemDelegate>

#include <functional>

// The cell editors of the source editor's recorded events: a text with a "..." button (the
// place and the time range), and the list of event kinds by name.
namespace tuvo {

class TButtonCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    // button(row) runs after the cell's text was taken into the grid.
    TButtonCellDelegate(std::function<void(int row)> button, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    std::function<void(int row)> m_button;
};

// The event kinds 1 to 45 by name; the cell keeps the code in its user role.
class TEventKindDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

} // namespace tuvo
