#pragma once

#include "model/TaskCheck.h"

#include <QFrame>

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

// The task advisor of the person editor: the first open research task of the shown person
// or the close family, in a bar at the bottom of the window, from which the user edits,
// hides or ignores it, follows its links, or opens the rule settings.
namespace tuvo {

class TFamily;
class TIndividual;
class TTask;

class TTaskAdvisorBar : public QFrame {
    Q_OBJECT
public:
    explicit TTaskAdvisorBar(QWidget* parent = nullptr);
    ~TTaskAdvisorBar() override;

    // Runs the advisor on the person and shows or hides the bar; while closing, changes
    // nothing that is shown. A task the user hid stays hidden while it is the one found.
    // Showing advice changes nothing: a task the tree does not have yet joins it only when
    // the user edits or ignores it.
    void CheckTasks(TIndividual* person, bool closing);
    TTask* RecentlyShownTask() const { return m_shown; }
    // The window was shown: no task counts as shown any more.
    void reset();
    // The task is going away: the bar hides when it shows that task.
    void forgetTask(TTask* task);
    void retranslate();

    // The bar's commands (also on its menu).
    void EditTaskClick();
    void InfoBarClose(); // "Hide temporarily" and the close button
    void IgnoreTaskClick();
    void SetupTaskAdvisorClick();
    void InfoBarAnchorClick(const QString& anchor);

    QLabel* InfoText = nullptr;
    QToolButton* TaskCommand = nullptr;
    QToolButton* CloseButton = nullptr;
    QMenu* TaskMenu = nullptr;
    QAction* EditTaskItem = nullptr;
    QAction* HideItem = nullptr;
    QAction* IgnoreItem = nullptr;
    QAction* ChangeRulesItem = nullptr;

signals:
    void barShownOrHidden(bool visible); // the window re-arranges

private:
    void showTask(TTask* task);
    void hideBar();
    bool isProposal(const TTask* task) const;
    void keepProposal(TTaskAdvice& advice);
    // The shown task, made a task of the tree first when it is only proposed; nullptr when
    // its rule passes by now.
    TTask* takeUpShownTask();

    TTask* m_shown = nullptr;           // the tree's, or m_proposal
    TProposedTask m_proposal;           // advice the tree does not have yet
    std::vector<TIndividual*> m_linked; // the persons its links name by place; not owned
};

// "Add Task": a task for the person's (or, with a partnership, the partnership's) event
// code (0: none), then the task editor on it. Returns the task; nullptr without a record
// and for a witness line, which names somebody else's event.
TTask* AddTaskFor(TIndividual* person, TFamily* partnership, int eventCode);

} // namespace tuvo
