#pragma once

#include <QFrame>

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
    // nothing that is shown.
    void CheckTasks(TIndividual* person, bool closing);
    TTask* RecentlyShownTask() const;
    // The window was shown: no task counts as shown any more.
    void reset();
    // The task is going away: the bar hides when it shows that task.
    void forgetTask(TTask* task);
    void retranslate();

signals:
    void barShownOrHidden(bool visible); // the window re-arranges
};

// "Add Task": a task for the person's (or, with a partnership, the partnership's) event
// code (0: none), then the task editor on it. Returns the task.
TTask* AddTaskFor(TIndividual* person, TFamily* partnership, int eventCode);

} // namespace tuvo
