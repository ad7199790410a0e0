#pragma once

#include "model/RecordChanges.h"
#include "uicore/RecordWindow.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QTabWidget;
class QToolButton;

// The task editor: title and text with links to persons and sources, priority, due date,
// progress, repository, expenses and notes of one research task; for a task a check made,
// whether it is deleted or archived once solved, whether it is ignored and whether the
// check may still rewrite its text. One editor at a time (DoEditTask). It writes back only
// the values that changed, when it closes and before actions that need them.
namespace tuvo {

class TWindowFrame;

class TTask;
class TRepository;
class TRecordNotesPage;
class THelpPanel;
class THtmlRowLabel;

class TEditTaskForm : public QWidget, public RecordWindow {
    Q_OBJECT
public:
    explicit TEditTaskForm(QWidget* parent = nullptr);
    ~TEditTaskForm() override;

    // Shows the task's values.
    void setTask(TTask* task);
    TTask* task() const { return m_task; }
    // Refreshes the status text, the details and the notes from the task.
    void Build();
    // Writes the values that changed back; true when something was written.
    bool SaveData();

    // The repository chooser (tests put a scripted one in).
    std::function<TRepository*(QWidget* parent)> chooseRepository;

    void writeBack() override { SaveData(); }
    void noteChanged(TNote*) override { Build(); }
    void repositoryChanged(TRepository*) override { Build(); }
    void recordRemoved(const void* record) override;
    void treeClosing() override;

    // The status text's anchors and the task menu's items.
    void statusLinkClicked(const QString& href);
    void IgnoreClick();
    void DoNotIgnoreClick();
    void ChangeRulesClick();
    void AddPersonLinkClick();
    void AddSourceLinkClick();
    void AddRepositoryClick();
    void DeleteRepositoryClick();

    QTabWidget* Pages;
    THelpPanel* HelpPanel1;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;
    THtmlRowLabel* HTMLautotext;
    QToolButton* TaskCommand;
    QMenu* TaskMenu;
    QAction* IgnoreMenuItem;
    QAction* DoNotIgnoreMenuItem;
    QAction* ChangeRulesItem;
    QMenu* SolutionMenu;
    QFormLayout* Details;
    QComboBox* Priority;
    QCheckBox* HasDate;
    QDateEdit* DueDate;
    QLabel* DueDate2;
    QSlider* ProgressTrackBar;
    QLabel* LabelProgress;
    THtmlRowLabel* LabelRepository;
    QToolButton* AddRepositoryButton;
    QToolButton* DeleteRepository;
    QLineEdit* Expenses;
    QLabel* LabelCurr;
    QLabel* LabelExpenses2;
    TRecordNotesPage* NotesPage;
    QPushButton* OKbutton;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void translate();
    void loadTopic();
    void textChanged();
    void progressChanged(int position);
    void normaliseExpenses();
    bool ignored() const;
    void touch();
    void rebuildOtherWindows();
    // Lets a task made for this editor go again when the editor closes with nothing entered.
    void dropUntouchedNewTask();

    friend TEditTaskForm* DoAddTask();

    QLabel* m_rowLabels[4] = {}; // priority, progress, repository, expenses
    TTask* m_task = nullptr;
    QString m_loadedText;   // the text as the panel gave it back right after loading
    QString m_loadedTitle;
    int m_loadedProgress = 0; // the slider's position after loading
    QPoint m_lastMouse;       // where the status text's menus drop down
    bool m_loading = false;
    TWindowFrame* m_frame = nullptr;
    bool m_newTask = false; // made by DoAddTask and not yet stamped by an entry
};

// Opens the editor on the task: an open editor closes first (saving its task).
TEditTaskForm* DoEditTask(TTask* task);
// Makes a task and opens the editor on it. The task leaves no mark until something is entered
// into it; closed untouched, it goes again.
TEditTaskForm* DoAddTask();

} // namespace tuvo
