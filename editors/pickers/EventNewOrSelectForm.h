#pragma once

#include "editors/event/EventChoices.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

// Where a thing attached to several persons goes for one of them: the person itself, a
// partnership, some of their events, or a new event made here. The caller attaches the
// thing to SelectedObjects after OK; this window attaches nothing.
namespace tuvo {

class TWindowFrame;

class TWexoCheckListBox;

class TEventNewOrSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit TEventNewOrSelectForm(QWidget* parent = nullptr);
    ~TEventNewOrSelectForm() override;

    // Fills the window for one person; pos and count tell which of several persons it is.
    void SetIndividual(TIndividual* indi, bool allowjustperson, bool allowfamilyevents,
                       const TAllowFilter& allowfilter, int pos, int count);

    // After OK: the chosen records (persons, partnerships, events), in row order, or the
    // one new event.
    std::vector<TRecord*> SelectedObjects;

    TWexoCheckListBox* CheckList;
    QPushButton* SelectButton;
    QComboBox* TargetBox;
    QComboBox* KindBox;
    QPushButton* CreateButton;
    QPushButton* CancelButton;
    QLabel* Counter;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void targetChanged();
    void updateButtons();
    void SelectClick();
    void CreateClick();

    TEventChoices m_choices;
    TWindowFrame* m_frame = nullptr;
};

} // namespace tuvo
