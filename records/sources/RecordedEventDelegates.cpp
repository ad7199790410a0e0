/*
 * Provides two in-place editors for grid cells: a text field with a button beside it, and a combo
 * box of event kinds sorted by name. The view creates an editor, fills it through setEditorData()
 * and stores it through setModelData(). The button delegate asks for the commit and the closing
 * itself, then runs its callback from the event loop. The kind delegate works on the code in the
 * user role and keeps the shown text in step with it.
 */
#include "records/sources/RecordedEventDelegates.h"

#include "records/sources/EditorControls.h"
#include "settings/Language.h"
#include "uicore/SharedNumbers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace tuvo {

namespace {

// The editor widget of one cell. The delegate reaches its two parts directly, so the static_cast
// in setEditorData() and setModelData() relies on createEditor() making nothing else.
class ButtonCell final : public QWidget {
public:
    explicit ButtonCell(QWidget* parent) : QWidget(parent)
    {
        text = new QLineEdit(this);
        text->setFrame(false);
        button = new QToolButton(this);
        button->setText(QStringLiteral("..."));
        button->setObjectName(QStringLiteral("CellButton"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(text, 1);
        layout->addWidget(button);
        // The view gives the focus to the whole cell; the proxy passes it on to the text field, so
        // typing works at once.
        setFocusProxy(text);
        // Without its own background the cell's painted text would show through the editor.
        setAutoFillBackground(true);
    }
    QLineEdit* text;
    QToolButton* button;
};

} // namespace

TButtonCellDelegate::TButtonCellDelegate(std::function<void(int row)> button, QObject* parent)
    : QStyledItemDelegate(parent), m_button(std::move(button))
{
}

QWidget* TButtonCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const
{
    auto* cell = new ButtonCell(parent);
    // The row is kept as a plain number because a model index should not be held beyond the call.
    const int row = index.row();
    // createEditor() is const, but the signals it has to emit later are not.
    auto* self = const_cast<TButtonCellDelegate*>(this);
    // The text ends with Enter or when the focus leaves it (not for the button, which takes
    // no focus).
    connect(cell->text, &QLineEdit::editingFinished, self, [self, cell] {
        // The commit has to come first, since closing disposes of the editor that holds the text.
        emit self->commitData(cell);
        emit self->closeEditor(cell, QAbstractItemDelegate::NoHint);
    });
    connect(cell->button, &QToolButton::clicked, self, [self, cell, row] {
        // The text goes into the grid first; the button then acts on it, after the editor
        // has closed (the action may open a window or rebuild the grid).
        emit self->commitData(cell);
        emit self->closeEditor(cell, QAbstractItemDelegate::NoHint);
        // The delegate is the timer's context, so the call is dropped if the delegate is destroyed
        // before it runs. The lambda uses only the row, never the closed cell.
        QTimer::singleShot(0, self, [self, row] { self->m_button(row); });
    });
    return cell;
}

void TButtonCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<ButtonCell*>(editor)->text->setText(index.data(Qt::EditRole).toString());
}

void TButtonCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const
{
    const QString text = static_cast<ButtonCell*>(editor)->text->text();
    // Opening and leaving a cell without a change writes nothing, and neither does a second commit
    // of the same text after a button click.
    if (text != index.data(Qt::EditRole).toString())
        model->setData(index, text, Qt::EditRole);
}

QWidget* TEventKindDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex&) const
{
    auto* box = new QComboBox(parent);
    std::vector<std::pair<QString, int>> kinds;
    // Code 1 takes the text kTextFirstEvent + 1, and so on; there is no entry for code 0.
    for (int code = 1; code <= kLastListedEvent; ++code)
        kinds.emplace_back(getLNG(kTextFirstEvent + code), code);
    FillSortedByText(box, std::move(kinds));
    return box;
}

void TEventKindDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = static_cast<QComboBox*>(editor);
    // A code that is not listed gives index -1, so the box shows no entry and setModelData() then
    // leaves the cell as it was.
    box->setCurrentIndex(box->findData(index.data(Qt::UserRole).toInt()));
}

void TEventKindDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const
{
    auto* box = static_cast<QComboBox*>(editor);
    if (box->currentIndex() < 0 || box->currentData().toInt() == index.data(Qt::UserRole).toInt())
        return;
    // The code first: the text change is what the grid reports.
    model->setData(index, box->currentData(), Qt::UserRole);
    model->setData(index, box->currentText(), Qt::EditRole);
}

} // namespace tuvo
