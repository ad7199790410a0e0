/*
 * Lets the user pick one person or tick several in a modal dialog, over a sorted list of the
 * current tree that a text filter narrows. The model keeps the full list apart from the positions
 * currently shown, and rows are looked up through those positions, so filtering neither moves an
 * entry nor loses its tick. Each filter change resets the model, which makes the view forget its
 * current row; the dialog therefore notes the person first and looks it up again afterwards.
 * Entries are plain pointers read once when a dialog is made, so the tree must not lose persons
 * while it is open.
 */
#include "shell/PersonPickerStandIn.h"

#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "settings/Language.h"

#include <QAbstractListModel>
#include <QCollator>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>

namespace tuvo {

namespace {
constexpr int kTextOk = 3000;
constexpr int kTextCancel = 3001;
constexpr int kTextSearch = 5822;
} // namespace

// Every person of the tree once, sorted by its text; a filter narrows the rows shown, and
// the ticks of a multiple choice survive any filter.
class TPersonPickerModel final : public QAbstractListModel {
public:
    TPersonPickerModel(bool checkable, QObject* parent) : QAbstractListModel(parent), m_checkable(checkable)
    {
        // Without a tree the list simply stays empty.
        if (FAMtree && FAMtree->INDIviduals)
            for (TIndividual* person : *FAMtree->INDIviduals)
                m_all.push_back({getnameanddates(person), person, false});
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Sorted once, before any positions are stored: m_shown points into m_all, so sorting
        // again later would make its rows name other persons. Being stable, the sort keeps persons
        // with equal texts in tree order.
        std::stable_sort(m_all.begin(), m_all.end(), [&](const Entry& a, const Entry& b) {
            return collator.compare(a.text, b.text) < 0;
        });
        // The empty filter fills m_shown; without this call the model would start with no rows.
        setFilter({});
    }

    int rowCount(const QModelIndex& parent) const override
    {
        // A flat list: only the invalid root index has rows.
        return parent.isValid() ? 0 : int(m_shown.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(m_shown.size()))
            return {};
        // Two steps from row to person: with m_shown holding 4 and 9, row 1 reads m_all[9].
        const Entry& entry = m_all[m_shown[std::size_t(index.row())]];
        if (role == Qt::DisplayRole)
            return entry.text;
        // Answered for a multiple choice only, so a single choice shows no check boxes.
        if (role == Qt::CheckStateRole && m_checkable)
            return entry.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = QAbstractListModel::flags(index);
        if (m_checkable)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!m_checkable || role != Qt::CheckStateRole || !index.isValid())
            return false;
        // The tick is stored in the full list, not by row. Any value other than Qt::Checked, a
        // partial check included, unticks.
        m_all[m_shown[std::size_t(index.row())]].checked = value.toInt() == Qt::Checked;
        // Redraws the row and, through the dialog's connection, updates the OK button.
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }

    void setFilter(const QString& text)
    {
        // The reset pair must enclose the change to m_shown, since the view's indexes no longer
        // fit the new rows.
        beginResetModel();
        m_shown.clear();
        // Trims the ends and joins inner blanks: "  Anna   Berg " looks for "Anna Berg", and
        // blanks alone show everyone.
        const QString wanted = text.simplified();
        for (std::size_t i = 0; i < m_all.size(); ++i)
            if (wanted.isEmpty() || m_all[i].text.contains(wanted, Qt::CaseInsensitive))
                m_shown.push_back(i);
        endResetModel();
    }
    TIndividual* personAt(int row) const
    {
        // Accepts -1, the row of an invalid index, so callers can pass the current row untested.
        return row >= 0 && row < int(m_shown.size()) ? m_all[m_shown[std::size_t(row)]].person : nullptr;
    }
    int rowOf(const TIndividual* person) const
    {
        for (std::size_t row = 0; row < m_shown.size(); ++row)
            if (m_all[m_shown[row]].person == person)
                return int(row);
        // Also the answer for a person in the tree whom the filter hides.
        return -1;
    }
    void check(const TPickedPersons& persons)
    {
        // Replaces the earlier ticks as a whole and sends no dataChanged, so the caller has to
        // reset or refresh the view afterwards.
        const std::unordered_set<const TIndividual*> wanted(persons.begin(), persons.end());
        for (Entry& entry : m_all)
            entry.checked = wanted.count(entry.person) > 0;
    }
    TPickedPersons checked() const
    {
        TPickedPersons result;
        // Goes through the full list, so ticks hidden by the filter count too; the result is in
        // sorted order, not in the order of ticking.
        for (const Entry& entry : m_all)
            if (entry.checked)
                result.push_back(entry.person);
        return result;
    }

private:
    struct Entry {
        // Kept so that sorting, filtering and drawing need not compose the name again.
        QString text;
        TIndividual* person;
        bool checked;
    };
    bool m_checkable;
    std::vector<Entry> m_all;
    // Positions in m_all, ascending, so the filtered rows keep the sorted order.
    std::vector<std::size_t> m_shown;
};

TPersonPickerDialog::TPersonPickerDialog(const QString& title, bool multiple,
                                         const TPickedPersons& preselected, QWidget* parent)
    : QDialog(parent), m_multiple(multiple), m_model(new TPersonPickerModel(multiple, this))
{
    setObjectName(QStringLiteral("PersonPicker"));
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("PersonFilter"));
    m_filter->setPlaceholderText(getLNG(kTextSearch));
    m_filter->setClearButtonEnabled(true);
    layout->addWidget(m_filter);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("PersonList"));
    m_list->setModel(m_model);
    // Lets the view measure one row instead of each, which matters in a large tree.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(getLNG(kTextOk), this);
    m_ok->setObjectName(QStringLiteral("PersonPickerOk"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(getLNG(kTextCancel), this);
    cancel->setObjectName(QStringLiteral("PersonPickerCancel"));
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(420, 480);

    connect(m_filter, &QLineEdit::textChanged, this, &TPersonPickerDialog::filterChanged);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // In a multiple choice a double click must not close the dialog, as the user may still be
    // ticking.
    connect(m_list, &QListView::doubleClicked, this, [this] {
        if (!m_multiple)
            accept();
    });
    // Down and Up in the filter move through the list, as in a type-ahead field.
    m_filter->installEventFilter(this);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TPersonPickerDialog::updateOk);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TPersonPickerDialog::updateOk);

    // Ticked before filterChanged, whose model reset makes the view read the new ticks.
    if (m_multiple)
        m_model->check(preselected);
    // In a single choice this already makes the first row current; a preselected person found
    // below replaces it.
    filterChanged({});
    if (!preselected.empty()) {
        const int row = m_model->rowOf(preselected.front());
        if (row >= 0) {
            m_list->setCurrentIndex(m_model->index(row));
            m_list->scrollTo(m_model->index(row), QAbstractItemView::PositionAtCenter);
        }
    }
    // Must follow setModel, which gives the view a new selection model; a later setModel would
    // leave this connection on the old one.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TPersonPickerDialog::updateOk);
    updateOk();
    m_filter->setFocus();
}

TPersonPickerDialog::~TPersonPickerDialog() = default;

bool TPersonPickerDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The list handles the key while the focus stays in the filter, so typing can go on.
            // Returning true keeps the key from the line edit.
            QCoreApplication::sendEvent(m_list, event);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPersonPickerDialog::filterChanged(const QString& text)
{
    // Read before setFilter, because the reset clears the view's current index.
    TIndividual* current = m_model->personAt(m_list->currentIndex().row());
    m_model->setFilter(text);
    int row = m_model->rowOf(current);
    // A single choice follows the filter: the first person shown becomes current.
    if (row < 0 && !m_multiple && m_model->rowCount({}) > 0)
        row = 0;
    // If nothing matches, a single choice is left without a current row and OK goes grey.
    if (row >= 0)
        m_list->setCurrentIndex(m_model->index(row));
    // Needed although the reset has already called it: at that moment the current row was not yet
    // set again.
    updateOk();
}

void TPersonPickerDialog::updateOk()
{
    // Ticks hidden by the filter keep OK enabled in a multiple choice; a single choice needs a
    // current row.
    m_ok->setEnabled(m_multiple ? !m_model->checked().empty() : m_list->currentIndex().isValid());
}

TPickedPersons TPersonPickerDialog::chosen() const
{
    if (m_multiple)
        return m_model->checked();
    if (TIndividual* person = m_model->personAt(m_list->currentIndex().row()))
        return {person};
    return {};
}

TPickedPersons TPersonPickerDialog::shownPersons() const
{
    TPickedPersons result;
    for (int row = 0; row < m_model->rowCount({}); ++row)
        result.push_back(m_model->personAt(row));
    return result;
}

// The row counts within the filtered list, and one outside it is ignored. A single choice
// disregards the on flag and just makes the row current.
void TPersonPickerDialog::choose(int shownRow, bool on)
{
    const QModelIndex index = m_model->index(shownRow);
    if (!index.isValid())
        return;
    if (m_multiple)
        m_model->setData(index, on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    else
        m_list->setCurrentIndex(index);
    updateOk();
}

TIndividual* TPersonPickerStandIn::SelectIndi(TSelectMode mode, const QString& title,
                                              TNewGender /*presetGender*/, TIndividual* presetSelection,
                                              const QString& /*presetLastname*/, const QString& presetFilter)
{
    // Creating a person is the real picker's; the stand-in only chooses.
    if (mode == modeNew || !FAMtree)
        return nullptr;
    TPickedPersons preset;
    if (presetSelection)
        preset.push_back(presetSelection);
    TPersonPickerDialog dialog(title, false, preset, m_parent);
    // Setting the text runs filterChanged: the preselected person stays current if it matches,
    // otherwise the first match takes its place.
    if (!presetFilter.isEmpty())
        dialog.filterEdit()->setText(presetFilter);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    const TPickedPersons chosen = dialog.chosen();
    return chosen.empty() ? nullptr : chosen.front();
}

TPickedPersons TPersonPickerStandIn::SelectIndis(TSelectMode mode, const QString& title,
                                                 TNewGender /*presetGender*/,
                                                 const TPickedPersons* presetSelection,
                                                 const QString& /*presetLastname*/)
{
    if (mode == modeNew || !FAMtree)
        return {};
    // A null preselection opens the dialog with nothing ticked.
    TPersonPickerDialog dialog(title, true, presetSelection ? *presetSelection : TPickedPersons{}, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // OK needs at least one tick, so an empty result tells the caller that nothing was chosen.
    return dialog.chosen();
}

} // namespace tuvo
