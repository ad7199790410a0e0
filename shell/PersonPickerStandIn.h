#pragma once

#include "uicore/PersonPicker.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QListView;
class QPushButton;

// The shell's small person picker, in force until the person editors bring theirs: every
// person of the open tree as "name (dates)", narrowed while the user types, one person or
// (with check boxes) several chosen, the preselection marked. It cannot create persons.
namespace tuvo {

class TPersonPickerModel;

class TPersonPickerDialog : public QDialog {
    Q_OBJECT
public:
    TPersonPickerDialog(const QString& title, bool multiple, const TPickedPersons& preselected,
                        QWidget* parent = nullptr);
    ~TPersonPickerDialog() override;

    // The chosen persons, in the list's order (single choice: at most one).
    TPickedPersons chosen() const;
    QLineEdit* filterEdit() const { return m_filter; }
    QListView* listView() const { return m_list; }
    QPushButton* okButton() const { return m_ok; }
    // The persons shown under the filter, in order.
    TPickedPersons shownPersons() const;
    // Single choice: makes the shown row current; several: ticks or unticks it.
    void choose(int shownRow, bool on = true);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void filterChanged(const QString& text);
    void updateOk();

    bool m_multiple;
    TPersonPickerModel* m_model;
    QLineEdit* m_filter;
    QListView* m_list;
    QPushButton* m_ok;
};

class TPersonPickerStandIn final : public PersonPicker {
public:
    explicit TPersonPickerStandIn(QWidget* parent = nullptr) : m_parent(parent) {}

    TIndividual* SelectIndi(TSelectMode mode, const QString& title, TNewGender presetGender,
                            TIndividual* presetSelection, const QString& presetLastname,
                            const QString& presetFilter) override;
    TPickedPersons SelectIndis(TSelectMode mode, const QString& title, TNewGender presetGender,
                               const TPickedPersons* presetSelection, const QString& presetLastname) override;

private:
    QWidget* m_parent;
};

} // namespace tuvo
