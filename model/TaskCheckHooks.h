#pragma once

// What the task checks ask of the windows that show tasks: the person editor (its
// information bar shows one task), the task list and the task editor. The windows
// install one implementation when they are created; without one the checks tell nobody.
namespace tuvo {

class TTask;

class TaskWindows {
public:
    virtual ~TaskWindows() = default;

    // The task list window exists / exists and is visible.
    virtual bool taskListExists() const = 0;
    virtual bool taskListVisible() const = 0;
    // Lists the tasks anew. The window re-runs the automatic tasks first
    // (TTaskCheckList::RunAgainAllTasks), so it may delete tasks.
    virtual void rebuildTaskList() = 0;

    // The task is about to be freed: the person editor hides its information bar when it
    // shows exactly this task and forgets it.
    virtual void forgetShownTask(TTask* task) = 0;
    // The same for the task editor: it closes when it edits exactly this task.
    virtual void closeTaskEditor(TTask* task) = 0;
};

// The windows in force, or nullptr. Not owned.
TaskWindows* taskWindows();
void setTaskWindows(TaskWindows* windows);

} // namespace tuvo
