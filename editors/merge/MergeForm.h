#pragma once

#include "model/merge/MergePlan.h"
#include "model/RecordChanges.h"
#include "uicore/MergeWindowPort.h"

#include <QWidget>

class QLabel;
class QListWidgetItem;
class QPushButton;
class QToolButton;

// The merge window: the person kept (left), the person merged into it and deleted (right),
// the planned changes as a check list and "Merge !". The pair comes from the "mark" entries of
// the editors and charts, or from its own choose buttons; every activation plans again and
// keeps the rows the user unchecked.
namespace tuvo {

class TWexoCheckListBox;
class WindowRegistry;

// The hooks of a merge done by a window: the open windows hear that the merged person goes
// (the kept one taking its place) and that it has gone.
TMergeRemovalHooks AnnouncingMergeHooks();

class TMergeForm final : public QWidget, public MergeWindowPort, private TChangeObserver {
    Q_OBJECT
public:
    explicit TMergeForm(WindowRegistry* windows = nullptr, QWidget* parent = nullptr);
    ~TMergeForm() override;

    TIndividual* keepindi() const override { return m_keep; }
    TIndividual* mergeindi() const override { return m_merge; }
    void setKeepindi(TIndividual* person) override { m_keep = person; }
    void setMergeindi(TIndividual* person) override { m_merge = person; }
    void Prepare() override;

    const TMergeTasks& tasks() const { return m_tasks; }

    QLabel* LabelKeep;
    QLabel* LabelMerge;
    QToolButton* ButtonChooseKeep;
    QToolButton* ButtonChooseMerge;
    QLabel* LabelChanges;
    TWexoCheckListBox* ListChanges;
    QLabel* LabelRefusal;
    QPushButton* ButtonMerge;
    QPushButton* ButtonCancel;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    WindowRegistry* m_windows;
    TIndividual* m_keep = nullptr;
    TIndividual* m_merge = nullptr;
    TMergeTasks m_tasks;
    bool m_filling = false;

    void recordRemoved(const void* record) override;
    void treeClosing() override;
    void showPerson(QLabel* label, const TIndividual* person);
    void choose(bool keep);
    void openPerson(bool keep);
    void rowChanged(QListWidgetItem* item);
    void mergeClicked();
    void writeBackPersonEditor();
};

} // namespace tuvo
